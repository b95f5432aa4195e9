#pragma once
// Turns a cell value into display text. One object serves every grid of the
// process (GXSetDaFTools); a subclass may handle formats of its own and hand
// the rest back to this base.
#include "gridkit/CGXStyle.h"

#include <string>

class CGXGridCore;
class CGXControl;

class CGXDrawingAndFormatting {
public:
    virtual ~CGXDrawingAndFormatting() = default;

    // `value` may be null: the style's value and value type are used then.
    virtual std::string GXFormatText(const CGXStyle& style, const char* value, int valueType, CGXGridCore* grid,
                                     CGXControl* control);
};
