/*
 * Judges an object by reducing its comparable to an id and applying the object rule to that id.
 * ValidateObject reports the verdict as a flag and a text, CreateValidName as a name or E_FAIL.
 * They are linked through RefuseObject, which, when empty names are valid, calls CreateValidName
 * before it chooses the text.
 */
#include "validators/ObjectTypeValidatorBase.h"

#include <string>
#include <string_view>

#include "framework/Bstr.h"
#include "framework/ModuleState.h"
#include "framework/TextConv.h"
#include "resources/resource.h"
#include "validators/ComparableToApiId.h"
#include "validators/ValidatorText.h"

namespace zq {

namespace {

// Every "%s" of `text` becomes `name`; nothing else is interpreted.
std::string ReplaceEveryPlaceholder(std::string_view text, std::string_view name) {
    // Inserted names are not scanned again and "%%" is not folded: with the name "A%s", the text
    // "%s %%" gives "A%s %%".
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // A double-byte character is copied whole, so its second byte is not taken for the start
        // of a placeholder.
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
    // Failure here means the query itself failed; an object that is merely not loaded goes on to
    // its planning node.
    if (!apiGlobalDoesObjectExist(id, loaded)) return false;
    if (loaded) return apiWmObjGetDisplayName(id, name);
    ApiPmId pmId;
    std::wstring node;
    if (!apiPmGlobalConvertApiIdToPmId(id, pmId) || !apiPmNodeGetName(pmId, node)) return false;
    name = fw::ToNarrow(node);
    return true;
}

}  // namespace

ObjectTypeValidatorBase::ObjectTypeValidatorBase(Options options)
    : TypeFilterValidator(ObjectTypeRule(options.waiveUnloaded), IDS_OBJECT_INVALID_NAME),
      m_bNameInObjectText(options.nameInObjectText) {}

STDMETHODIMP ObjectTypeValidatorBase::ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_IF_FAILED(CheckVerdictOut(IsValid, errorText));
        *IsValid = 0;
        ApiId id;
        // Kept for the message below, since `id` describes the object only when the conversion
        // succeeded.
        const bool known = ComparableToApiId(pObj, id);
        if (known && PassesObjectRule(id)) {
            *IsValid = 1;
            return S_OK;
        }
        return RefuseObject(pObj, errorText, [&] {
            std::string text = Texts().InvalidObject();
            if (!m_bNameInObjectText || !known) return text;
            std::string displayName;
            // An unreadable display name removes the placeholder instead of failing the call.
            if (!apiWmObjGetDisplayName(id, displayName)) displayName.clear();
            return ReplaceEveryPlaceholder(text, displayName);
        });
    });
}

STDMETHODIMP ObjectTypeValidatorBase::CreateValidName(IMORBComparable* pObj, BSTR* pName) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, pName);
        ApiId id;
        std::string name;
        // The order matters: the first test fills the id that the next two use.
        if (!ComparableToApiId(pObj, id) || !PassesObjectRule(id) || !LoadedOrPlanningName(id, name)) return E_FAIL;
        return fw::NarrowToBstrOut(name, pName);
    });
}

}  // namespace zq
