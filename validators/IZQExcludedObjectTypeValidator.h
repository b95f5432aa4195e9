#pragma once
// A type validator with an exclusion list. Custom interface, not in the type library:
// C++ clients only.
#include "ZQControls.h"
#include "framework/GuidLiteral.h"

struct IZQExcludedObjectTypeValidator : public IZQTypeValidator {
    virtual HRESULT STDMETHODCALLTYPE AddExcludedObject(IMORBComparable* pObj) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveExcludedObject(IMORBComparable* pObj) = 0;
};
__CRT_UUID_DECL(IZQExcludedObjectTypeValidator, 0x7821f7d8, 0xa11e, 0x462b, 0xa5, 0x7c, 0xf3, 0x57, 0x0b, 0x88, 0x16,
                0x59)

inline constexpr IID IID_IZQExcludedObjectTypeValidator = fw::Guid("{7821F7D8-A11E-462B-A57C-F3570B881659}");
