#pragma once
// A type validator that makes the object of an accepted name from the same look-up as its
// verdict, so a name control asks the host once per change. Custom interface, not in the
// type library: the library's own controls only.
#include "ZQControls.h"
#include "framework/GuidLiteral.h"

struct IZQNameResolvingValidator : public IZQTypeValidator {
    // ValidateName's verdict and text; for an accepted name *ppObj is what CreateValidObject
    // makes of it (null when it makes nothing), otherwise null.
    virtual HRESULT STDMETHODCALLTYPE ValidateNameToObject(BSTR name, long* IsValid, BSTR* errorText,
                                                           IMORBComparable** ppObj) = 0;
};
__CRT_UUID_DECL(IZQNameResolvingValidator, 0x1bbd1217, 0xad72, 0x4028, 0xb8, 0x2e, 0xbe, 0x42, 0x7e, 0xb9, 0x6a, 0x92)

inline constexpr IID IID_IZQNameResolvingValidator = fw::Guid("{1BBD1217-AD72-4028-B82E-BE427EB96A92}");
