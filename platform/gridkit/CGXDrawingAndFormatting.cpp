#include "gridkit/CGXDrawingAndFormatting.h"

#include <charconv>
#include <algorithm>

namespace {
// Number formatting of the kit's formats: C locale, never the user's.
std::string FormatNumber(double v, std::chars_format fmt, int places) {
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, fmt, places);
    return ec == std::errc{} ? std::string(buf, end) : std::string();
}
}  // namespace

std::string CGXDrawingAndFormatting::GXFormatText(const CGXStyle& style, const char* value, int valueType, CGXGridCore*,
                                                  CGXControl*) {
    std::string text = value ? value : style.GetValue();
    if (!value) valueType = style.GetValueType();
    if (valueType != GX_VT_NUMERIC || text.empty()) return text;

    // A text that is not wholly a number ("12,5", "12abc") is shown as it stands.
    double v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc{} || ptr != end) return text;
    const int places = std::clamp(style.GetPlaces(), 0, 30);
    switch (style.GetFormat()) {
    case GX_FMT_FIXED: return FormatNumber(v, std::chars_format::fixed, places);
    case GX_FMT_SCIENTIFIC: return FormatNumber(v, std::chars_format::scientific, places);
    case GX_FMT_GEN: return FormatNumber(v, std::chars_format::general, std::max(places, 1));
    default: return text;
    }
}
