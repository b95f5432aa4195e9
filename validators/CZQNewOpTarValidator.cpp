/*
 * Decides whether a new operation of a set type may be created under a given target. An optional
 * inner type validator gives a first verdict, then Judge asks the host whether the target takes
 * such a child and, if an object is set, its prototype. The operations root is reached by a name
 * kept here instead of by lookup, so it bypasses the inner name check but still goes through
 * Judge. Call initialize first: it supplies the operation type that Judge needs and resets the
 * root name.
 */
#include "validators/CZQNewOpTarValidator.h"

#include <array>

#include "framework/Bstr.h"
#include "framework/ModuleState.h"
#include "resources/resource.h"
#include "validators/ComparableToApiId.h"
#include "validators/HostObjects.h"
#include "validators/PrototypeRule.h"

namespace {

constexpr int kCompoundOperationType = 67;
constexpr int kOperationsRootType = 61;

}  // namespace

HRESULT CZQNewOpTarValidator::FinalConstruct() {
    return fw::ComCall([&]() -> HRESULT {
        // Without an inner validator the object still serves: the root name and the own
        // target check work, other names fail.
        if (FAILED(m_inner.Create())) return S_OK;
        for (int code : std::array{kCompoundOperationType, kOperationsRootType}) {
            // A type the host cannot name, or will not take back, stays out of the filter.
            std::string typeName;
            // A skipped type only narrows the filter. If the first of the two types cannot be
            // named, the second is still tried and construction succeeds.
            if (!apiGlobalGetTypeAsTransientString(ApiObjType(code), typeName)) continue;
            const fw::Bstr wide = fw::Bstr::FromNarrow(typeName);
            const HRESULT added = m_inner.Config()->AddType(wide.get());
            if (FAILED(added)) continue;
        }
        return S_OK;
    });
}

// Starts from valid and lets the inner validator lower it. An inner refusal returned with a
// success code stays in *isValid even when the host checks below pass; those checks can only turn
// the verdict to 0, never back to 1.
HRESULT CZQNewOpTarValidator::Judge(IMORBComparable* object, long* isValid, zq::ErrorTextOut& out) const {
    *isValid = 1;
    if (m_inner) {
        const HRESULT hr = m_inner.ValidateObject(object, isValid, out);
        if (FAILED(hr)) {
            *isValid = 0;
            return hr;
        }
    }
    ApiId target;
    bool canCreate = false;
    // The test of m_newOpType must come before its dereference, as the optional is empty until
    // initialize. A failed host query counts the same as a "no".
    if (zq::ComparableToApiId(object, target) && m_newOpType &&
        apiTbmOperationCanCreateChildOperationOfType(target, *m_newOpType, canCreate) && canCreate) {
        // The prototype question arises only when an object is set and is a prototype; otherwise
        // the verdict reached so far stands.
        if (m_idObject.isNull() || !zq::IsPrototype(m_idObject)) return S_OK;
        bool canSimulate = false;
        if (apiTbmCompoundOperationCanCreateChildOperationWithSimulatedPrototypeAssignment(target, m_idObject,
                                                                                           canSimulate) &&
            canSimulate) {
            return S_OK;
        }
        *isValid = 0;
        return out.Set(zq::Message(IDS_PROTOTYPE_INVALID));
    }
    *isValid = 0;
    return out.Set(zq::Message(IDS_TARGET_INVALID));
}

// The returned function holds a bare this pointer, so it must not outlive this object.
zq::ObjectJudge CZQNewOpTarValidator::Judgement() const {
    return
        [this](IMORBComparable* object, long* isValid, zq::ErrorTextOut& out) { return Judge(object, isValid, out); };
}

bool CZQNewOpTarValidator::IsRootName(BSTR name) const {
    const std::string narrow = fw::NarrowFromBstr(name);
    // Without the test for an empty name, empty input would equal a root name not yet set and be
    // taken for the operations root.
    return !narrow.empty() && narrow == m_strRootName;
}

bool CZQNewOpTarValidator::RootPasses(zq::ErrorTextOut& out, ApiId& root) const {
    if (!apiTbmGlobalGetOperationsRoot(root)) return false;
    fw::ComPtr<ITApiObj> reference = zq::ApiObjOf(root);
    if (!reference) return false;
    long valid = 0;
    // Both the call and the verdict must succeed: Judge reports a refusal through valid, usually
    // with a success code. Its text goes to the caller's out.
    return SUCCEEDED(Judge(reference.get(), &valid, out)) && valid;
}

STDMETHODIMP CZQNewOpTarValidator::ValidateObject(IMORBComparable* pObj, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_IF_FAILED(zq::CheckVerdictOut(IsValid, errorText));
        zq::ErrorTextOut out(errorText);
        return Judge(pObj, IsValid, out);
    });
}

STDMETHODIMP CZQNewOpTarValidator::ValidateName(BSTR name, long* IsValid, BSTR* errorText) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_IF_FAILED(zq::CheckVerdictOut(IsValid, errorText));
        *IsValid = 0;
        zq::ErrorTextOut out(errorText);
        // Tested before the inner validator is needed, so the root name can be judged even when
        // there is none.
        if (IsRootName(name)) {
            ApiId root;
            *IsValid = RootPasses(out, root) ? 1 : 0;
            return S_OK;
        }
        if (!m_inner) return E_FAIL;
        // An accepted name's own text is empty unless its object is refused.
        return m_inner.ValidateNameThenObject(name, IsValid, out,
                                              [this](IMORBComparable* object, long* isValid, zq::ErrorTextOut& text) {
                                                  // Clears the text first; Judge then writes one only
                                                  // on refusal, so an accepted name does not keep an
                                                  // older message.
                                                  FW_RETURN_IF_FAILED(text.SetEmpty());
                                                  return Judge(object, isValid, text);
                                              });
    });
}

STDMETHODIMP CZQNewOpTarValidator::CreateValidObject(BSTR name, IMORBComparable** ppObj) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, ppObj);
        if (!IsRootName(name)) return m_inner.CreateJudgedObject(name, ppObj, Judgement());
        // This method has no error text to return, so the one Judge may write is received here and
        // freed on leaving the scope.
        fw::Bstr discarded;
        zq::ErrorTextOut out(discarded.receive());
        ApiId root;
        if (!RootPasses(out, root)) return E_FAIL;
        // The reference RootPasses judged is local to it, so the root is converted anew for the
        // caller. *ppObj is written only after this succeeds.
        fw::ComPtr<IMORBComparable> comparable = zq::ConvertItem(root);
        if (!comparable) return E_FAIL;
        *ppObj = comparable.detach();
        return S_OK;
    });
}

STDMETHODIMP CZQNewOpTarValidator::CreateValidName(IMORBComparable* pObj, BSTR* pName) {
    return fw::ComCall([&]() -> HRESULT {
        FW_RETURN_HR_IF_NULL(E_POINTER, pName);
        ApiId id;
        ApiObjType type;
        // Recognised by type 61, not by comparing ids, so an object of that type is shown under
        // m_strRootName and can be typed back through IsRootName.
        if (zq::ComparableToApiId(pObj, id) && apiObjGetType(id, type) &&
            type.isOfType(static_cast<ApiObjType::Type>(kOperationsRootType))) {
            return fw::NarrowToBstrOut(m_strRootName, pName);
        }
        return m_inner.CreateValidName(pObj, pName);
    });
}

STDMETHODIMP CZQNewOpTarValidator::initialize(long pNewOpType) {
    return fw::ComCall([&] {
        m_newOpType = ApiObjType(static_cast<int>(pNewOpType));
        ApiId root;
        std::string name;
        // Takes the host's display name for the root, or the resource string if there is no root,
        // no name or an empty one. This replaces a name given earlier, so SetOperationRootName has
        // to follow initialize to last.
        if (!apiTbmGlobalGetOperationsRoot(root) || !apiWmObjGetDisplayName(root, name) || name.empty()) {
            name = fw::LoadString(IDS_OPERATIONS_ROOT);
        }
        m_strRootName = std::move(name);
        return S_OK;
    });
}

STDMETHODIMP CZQNewOpTarValidator::SetOperationRootName(BSTR pNewOpType) {
    return fw::ComCall([&] {
        m_strRootName = fw::NarrowFromBstr(pNewOpType);
        return S_OK;
    });
}

STDMETHODIMP CZQNewOpTarValidator::GetOperationRootName(BSTR* pNewOpType) {
    return fw::ComCall([&] { return fw::NarrowToBstrOut(m_strRootName, pNewOpType); });
}

STDMETHODIMP CZQNewOpTarValidator::SetObject(IMORBComparable* pObject) {
    return fw::ComCall([&] {
        ApiId object;
        // A comparable that yields no id clears the object, which switches off the prototype check
        // in Judge.
        m_idObject = zq::ComparableToApiId(pObject, object) ? object : ApiId();
        return S_OK;
    });
}
