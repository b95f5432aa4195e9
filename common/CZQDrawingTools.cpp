/*
 * Formats cells of format 19 by the cell type stored in a user attribute, taking text and value
 * type from the style when no value is passed, and hands cells of other formats to the base class.
 */
#include "common/CZQDrawingTools.h"

std::string CZQDrawingTools::GXFormatText(const CGXStyle& style, const char* value, int valueType, CGXGridCore*,
                                          CGXControl*) {
    if (style.GetFormat() != kNumericCellFormat)
        return CGXDrawingAndFormatting::GXFormatText(style, value, valueType, nullptr, nullptr);

    const std::string text = value ? value : style.GetValue();
    if (!value) valueType = style.GetValueType();

    // Cell types compare exactly: "3dvec" is no vector cell.
    const std::string cellType = style.GetUserAttribute(kCellTypeAttribute).GetValue();
    if (cellType == "3DVec") {
        // With prefix "X", a numeric "12.5" becomes "X  12.5", while text of another value type is
        // shown without the prefix.
        if (valueType != GX_VT_NUMERIC) return text;
        return style.GetUserAttribute(kPrefixAttribute).GetValue() + "  " + text;
    }
    if (cellType == "Locator") return style.GetUserAttribute(kPrefixAttribute).GetValue() + "  " + text;
    if (cellType == "1DVec")
        return CGXDrawingAndFormatting::GXFormatText(style, text.c_str(), valueType, nullptr, nullptr);
    // A format 19 cell with an unlisted type shows as empty.
    return {};
}
