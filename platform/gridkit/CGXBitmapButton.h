#pragma once
// A cell showing one bitmap, loaded from a module's resources, in every state of the
// cell (current, selected, disabled, header); it never edits.
#include "framework/UniqueAny.h"
#include "gridkit/CGXControl.h"

class CGXBitmapButton : public CGXControl {
public:
    CGXBitmapButton(CGXGridCore* grid, HINSTANCE module, UINT bitmapId);
    ~CGXBitmapButton() override;
    const char* GetControlClass() const override { return "CGXBitmapButton"; }
    BOOL CanEdit() const override { return FALSE; }
    BOOL OnStartEditing() override { return FALSE; }
    // The cell's background, then the bitmap centred in it (clipped to the cell).
    void Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
              const CGXStyle* standardStyle) override;
    // Null when the module holds no such bitmap: the cell shows its background only.
    HBITMAP GetBitmap() const { return m_bitmap.get(); }

private:
    fw::UniqueBitmap m_bitmap;
    SIZE m_size{0, 0};
    // The bitmap selected into a memory DC once, for every cell it draws (a DC made per
    // cell cost each bitmap cell 80 us of a paint).
    fw::UniqueHdc m_memory;
    HGDIOBJ m_memoryOld = nullptr;
};
