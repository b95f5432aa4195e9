#include "validators/ObjectTypeValidatorBase.h"

#include <string>
#include <string_view>

#include "framework/Bstr.h"
#include "framework/ModuleState.h"
#include "framework/TextConv.h"
#include "resources/resource.h"
#include "validators/CandidateNameCheck.h"
#include "validators/ComparableToApiId.h"
#include "validators/HostObjects.h"
#include "validators/ValidatorText.h"

namespace zq {

namespace {

// Every "%s" of `text` becomes `name`; nothing else is interpreted.
std::string ReplaceEveryPlaceholder(std::string_view text, std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (::IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.size()) {
            out.append(text.substr(i, 2));
            i += 2;
        } else if (text.compare(i, 2, "%s") == 0) {
            out.append(name);
            i += 2;
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

// The display name of a loaded object, the planning-model node name of one that is not.
bool LoadedOrPlanningName(const ApiId& id, std::string& name) {
    bool loaded = false;
    if (!apiGlobalDoesObjectExist(id, loaded)) return false;
    if (loaded) return apiWmObjGetDisplayName(id, name);
    ApiPmId pmId;
    std::wstring node;
    if (!apiPmGlobalConvertApiIdToPmId(id, pmId) || !apiPmNodeGetName(pmId, node)) return false;
    name = fw::ToNarrow(node);
    return true;
}

}  // namespace

ObjectTypeValidatorBase::ObjectTypeValidatorBase(Options options) noexcept
    : m_typeRule(options.waiveUnloaded), m_bNameInObjectText(options.nameInObjectText) {}

STDMETHODIMP ObjectTypeValidatorBase::AddType(BSTR typeString) {
    return fw::ComCall([&] { return m_typeRule.AddType(typeString); });
}

STDMETHODIMP ObjectTypeValidatorBase::AddIgnoreType(BSTR typeString) {
    return fw::ComCall([&] { return m_typeRule.AddIgnoreType(typeString); });
}

STDMETHODIMP ObjectTypeValidatorBase::SetErrorInvalidObject(BSTR errorText) {
    return fw::ComCall([&] {
        m_texts.SetInvalidObject(errorText);
        return S_OK;
    });
}

STDMETHODIMP ObjectTypeValidatorBase::SetErrorEmptyName(BSTR errorText) {
    return fw::ComCall([&] {
        m_texts.SetEmptyName(errorText);
        return S_OK;
    });
}

STDMETHODIMP ObjectTypeValidatorBase::SetErrorInvalidString(BSTR errorText) {
    return fw::ComCall([&] {
        m_texts.SetInvalidString(errorText);
        return S_OK;
    });
}

STDMETHODIMP ObjectTypeValidatorBase::SetEmptyNameValidation(long bEmptyNameValid) {
    m_texts.SetEmptyNameValid(bEmptyNameValid);
    return S_OK;
}

STDMETHODIMP ObjectTypeValidatorBase::ValidateName(BSTR name, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&] {
        return ValidateNameByCandidates(name, IsValid, errorText, m_texts, IDS_OBJECT_INVALID_NAME,
                                        [&](const ApiId& id) { return m_typeRule.Passes(id); });
    });
}

STDMETHODIMP ObjectTypeValidatorBase::ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_IF_FAILED(CheckVerdictOut(IsValid, errorText));
        *IsValid = 0;
        ApiId id;
        const bool known = ComparableToApiId(pObj, id);
        if (known && m_typeRule.Passes(id)) {
            *IsValid = 1;
            return S_OK;
        }
        ErrorTextOut out(errorText);
        if (m_texts.EmptyNameValid()) {
            fw::Bstr name;
            const HRESULT hr = static_cast<IZQTypeValidator*>(this)->CreateValidName(pObj, name.receive());
            if (FAILED(hr) || name.empty()) return out.SetEmpty();
        }
        std::string text = m_texts.InvalidObject();
        if (m_bNameInObjectText && known) {
            std::string displayName;
            if (!apiWmObjGetDisplayName(id, displayName)) displayName.clear();
            text = ReplaceEveryPlaceholder(text, displayName);
        }
        return out.Set(text);
    });
}

STDMETHODIMP ObjectTypeValidatorBase::CreateValidObject(BSTR name, IMORBComparable** ppObj) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, ppObj);
        ApiId id;
        if (!REPrivateName::setForExistObj(fw::NarrowFromBstr(name), id) || !m_typeRule.Passes(id)) return E_FAIL;
        fw::ComPtr<IMORBComparable> object = ConvertItem(id);
        if (!object) return E_FAIL;
        *ppObj = object.detach();
        return S_OK;
    });
}

STDMETHODIMP ObjectTypeValidatorBase::CreateValidName(IMORBComparable* pObj, BSTR* pName) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, pName);
        ApiId id;
        std::string name;
        if (!ComparableToApiId(pObj, id) || !m_typeRule.Passes(id) || !LoadedOrPlanningName(id, name)) return E_FAIL;
        return fw::NarrowToBstrOut(name, pName);
    });
}

}  // namespace zq
