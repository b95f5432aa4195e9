/*
 * Answers no both to whether the cell can be edited and to a request to start editing, and leaves
 * the rest to CGXControl.
 */
#pragma once
// Shows its text; never edits.
#include "gridkit/CGXControl.h"

class CGXStatic : public CGXControl {
public:
    using CGXControl::CGXControl;
    const char* GetControlClass() const override { return "CGXStatic"; }
    BOOL CanEdit() const override { return FALSE; }
    BOOL OnStartEditing() override { return FALSE; }
};
