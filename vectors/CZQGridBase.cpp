/*
 * Turns numbers into cell text and cell text back into numbers for the grids built on this class.
 * FormatValue goes outward and puts the user's separator in last; ParseValue and GetValue go
 * inward, swap that separator for "." and end in ToNumber. IsValidNumber only judges syntax and
 * converts nothing. The separator is read once, in the constructor, and all of these methods rely
 * on it not being empty.
 */
#include "vectors/CZQGridBase.h"

#include "common/WindowUtils.h"
#include "gridkit/CGXUserAttribute.h"

#include <cctype>
#include <charconv>

namespace {

// An empty `from` would match at every position and never end the loop. The search goes on behind
// the inserted text, so a replacement that itself contains `from` is not replaced again.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty() || from == to) return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

CZQGridBase::CZQGridBase()
    : m_imageList(::ImageList_Create(16, 16, ILC_COLOR32, 0, 4)), m_strDecimalSeparator(GetLocaleDecimalSeparator()) {
    // A locale without a separator still needs one for the cell text.
    if (m_strDecimalSeparator.empty()) m_strDecimalSeparator = ".";
}

CZQGridBase::~CZQGridBase() {
    if (m_imageList) ::ImageList_RemoveAll(m_imageList.get());
}

double CZQGridBase::ToNumber(const std::string& text) { return GXTextToNumber(text); }

double CZQGridBase::GetValue(ROWCOL row, ROWCOL col) {
    std::string text = GetValueRowCol(row, col);
    CleanNumberText(text);
    return ToNumber(text);
}

std::string CZQGridBase::FormatValue(double value, int digits) const {
    // The largest double has 309 digits before the point; 330 leaves room for sign and point, and
    // the requested decimals are added on top.
    std::string text(330 + size_t(digits > 0 ? digits : 0), '\0');
    char* first = text.data();
    char* last = first + text.size();
    const auto result = digits > -1 ? std::to_chars(first, last, value, std::chars_format::fixed, digits)
                                    : std::to_chars(first, last, value, std::chars_format::general, 6);
    // A failed conversion gives an empty text. With "," as separator, 1234.5 becomes "1234,50" for
    // 2 digits and "1234,5" for -1.
    text.resize(result.ec == std::errc() ? size_t(result.ptr - first) : 0);
    ToLocaleSeparator(text);
    return text;
}

double CZQGridBase::ParseValue(const std::string& text) const {
    std::string plain = text;
    ReplaceAll(plain, m_strDecimalSeparator, ".");
    return ToNumber(plain);
}

bool CZQGridBase::IsValidNumber(const std::string& text, bool useLocaleSeparator) const {
    const std::string sep = useLocaleSeparator ? m_strDecimalSeparator : std::string(".");
    if (text.empty()) return false;
    auto separatorAt = [&](size_t i) { return text.compare(i, sep.size(), sep) == 0; };
    bool seenSeparator = false;
    size_t i = 0;
    if (IsDigit(text[0]) || text[0] == '-') {
        i = 1;
    } else if (separatorAt(0) && !m_bIntegerOnly) {
        seenSeparator = true;
        i = sep.size();
    } else {
        return false;
    }
    // A second separator ends the check: "1.2.3" is refused at the second point. An exponent is
    // refused too, and so is a "-" anywhere but in front.
    while (i < text.size()) {
        if (IsDigit(text[i])) {
            ++i;
        } else if (!seenSeparator && !m_bIntegerOnly && separatorAt(i)) {
            seenSeparator = true;
            i += sep.size();
        } else {
            return false;
        }
    }
    return true;
}

void CZQGridBase::SetCellTooltip(ROWCOL row, ROWCOL col, const std::string& text) {
    if (row == GX_INVALID || col == GX_INVALID) return;
    // Tips are switched on at the first text set, through a virtual that does nothing in this
    // class.
    if (!GetParam()->IsEnableCellTips()) EnableCellTips();
    WriteUnlocked([&] {
        SetStyleRange(CGXRange(row, col), CGXStyle().SetUserAttribute(GX_IDS_UA_TOOLTIPTEXT, text), gxOverride,
                      GX_SMART);
    });
}

void CZQGridBase::ToLocaleSeparator(std::string& text) const { ReplaceAll(text, ".", m_strDecimalSeparator); }

void CZQGridBase::CleanNumberText(std::string& text) const {
    // The separator is swapped first so that the prefix loop below stops at a leading point. With
    // "," as separator, "$ 12,5" becomes "$ 12.5", then "  12.5" once the "$" is blanked, then
    // "12.5".
    ReplaceAll(text, m_strDecimalSeparator, ".");
    // The prefix a formatted cell shows: each of its characters is blanked wherever it occurs.
    for (size_t i = 0; i < text.size() && !IsDigit(text[i]) && text[i] != '.' && text[i] != '-'; ++i) {
        const char prefix = text[i];
        for (char& c : text)
            if (c == prefix) c = ' ';
    }
    // A text of nothing but blanks is erased whole.
    text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
    if (text == ".") text = "0";
}
