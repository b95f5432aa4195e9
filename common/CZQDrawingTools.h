#pragma once
// The library's drawing-and-formatting object: renders the numeric cells of
// format 19 (vector, locator and one-value cells) and leaves every other
// format to the grid kit.
#include "gridkit/CGXDrawingAndFormatting.h"

class CZQDrawingTools : public CGXDrawingAndFormatting {
public:
    // Format of the library's numeric cells.
    static constexpr int kNumericCellFormat = 19;
    // User attributes read: the cell type ("3DVec", "Locator", "1DVec") and the prefix.
    static constexpr WORD kCellTypeAttribute = 101;
    static constexpr WORD kPrefixAttribute = 102;

    CZQDrawingTools() = default;
    ~CZQDrawingTools() override = default;

    std::string GXFormatText(const CGXStyle& style, const char* value, int valueType, CGXGridCore* grid,
                             CGXControl* control) override;
};
