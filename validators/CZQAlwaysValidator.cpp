/*
 * Accepts a name that belongs to an object in the current root database, or one that passes as
 * plain text without an object. ValidateName asks the host first and falls back on
 * IsAdditionalName, while object checks and creation go to shared helpers. The methods are linked
 * by m_additionalText: SetAdditionalText replaces it, IsAdditionalName compares with it, and
 * CreateValidName returns it as a last resort.
 */
#include "validators/CZQAlwaysValidator.h"

#include <string_view>
#include <vector>

#include "HostApi.h"
#include "common/PlanningCaption.h"
#include "framework/ModuleState.h"
#include "framework/TextConv.h"
#include "resources/resource.h"
#include "validators/HostObjectRef.h"
#include "validators/ValidatorText.h"

namespace {

bool EqualIgnoringCase(std::wstring_view a, std::wstring_view b) {
    // The lengths are passed along, so the views need no terminating zero. The comparison is
    // ordinal and does not depend on the user's locale.
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

bool IsDisplayNameInRootDatabase(const std::string& name) {
    ApiId root;
    std::vector<ApiId> ids;
    // Several objects may share the name; one is enough, but a successful search with an empty
    // list is not.
    return apiGlobalGetCurrentRootDatabase(root) && apiDatabaseGetObjectsByDisplayName(root, fw::ToWide(name), ids) &&
           !ids.empty();
}

// A null BSTR becomes an empty view, since SysStringLen gives 0 for null.
std::wstring_view ViewOf(BSTR text) { return {text ? text : L"", ::SysStringLen(text)}; }

}  // namespace

STDMETHODIMP CZQAlwaysValidator::SetAdditionalText(BSTR additionalText) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, additionalText);
        // This compares pointers, not texts: being handed the very string already held needs no
        // copy.
        if (additionalText != m_additionalText.get()) m_additionalText = fw::Bstr::CopyOf(additionalText);
        return S_OK;
    });
}

bool CZQAlwaysValidator::IsAdditionalName(BSTR name) const {
    const std::wstring_view typed = ViewOf(name);
    // With "*" stored even an empty name passes. Otherwise the name must equal the stored text or
    // the origin frame label in any case, so "locator" passes while the initial text is in place.
    return m_additionalText.view() == L"*" || EqualIgnoringCase(typed, m_additionalText.view()) ||
           EqualIgnoringCase(typed, fw::ToWide(fw::LoadString(IDS_ORIGIN_FRAME)));
}

STDMETHODIMP CZQAlwaysValidator::ValidateName(BSTR name, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&]() -> HRESULT {
        // Cleared before the argument check, so the verdict is already 0 if that check returns
        // early.
        if (IsValid) *IsValid = 0;
        FW_RETURN_IF_FAILED(zq::CheckVerdictOut(IsValid, errorText));
        const std::string text = fw::NarrowFromBstr(name);
        ApiId id;
        if ((REPrivateName::setForExistObj(text, id) && IsDisplayNameInRootDatabase(text)) || IsAdditionalName(name)) {
            *IsValid = 1;
            return S_OK;
        }
        return zq::ErrorTextOut(errorText).Set(text.empty() ? zq::Message(IDS_EMPTY_NAME)
                                                            : zq::MessageWithName(IDS_INVALID_NAME, text));
    });
}

STDMETHODIMP CZQAlwaysValidator::ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&] { return zq::ValidateHostObject(pObj, IsValid, errorText); });
}

STDMETHODIMP CZQAlwaysValidator::CreateValidObject(BSTR name, IMORBComparable** ppObj) {
    return fw::ComCall([&] { return zq::CreateObjectForName(name, ppObj); });
}

STDMETHODIMP CZQAlwaysValidator::CreateValidName(IMORBComparable* pObj, BSTR* pName) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, pName);
        ApiId id;
        if (!zq::HostObjectId(pObj, id)) return E_FAIL;
        // Display name, else planning caption, else the additional text.
        ApiName display;
        if (apitObjGetDisplayName(id, display)) return fw::NarrowToBstrOut(display.getName(), pName);
        std::string caption;
        if (GetPlanningObjectCaption(id, caption)) return fw::NarrowToBstrOut(caption, pName);
        return fw::Bstr::CopyOf(m_additionalText.get()).DetachTo(pName);
    });
}
