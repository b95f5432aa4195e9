/*
 * Wraps object ids in COM objects that can be compared, named and asked for their type. The
 * wrappers store only the id and look the object up in HostState when asked, so a reference can
 * outlive its object and then reports itself invalid, with type 0. Both classes share Compare,
 * which reads the other side through ComparableId, so a TApiObj and a TaskComparable with the same
 * id are equal. Each Make sets the id before the new object is handed out.
 */
#include "TApiObj.h"

#include "framework/Hresult.h"
#include "framework/Bstr.h"
#include "HostState.h"

namespace {

HRESULT IdToBstr(const ApiId& id, BSTR* out) {
    FW_RETURN_HR_IF_NULL(E_POINTER, out);
    return fw::NarrowToBstrOut(id.id(), out);
}

// Comparables of the host are equal when they name the same object.
HRESULT Compare(const char* op, const ApiId& self, IMORBComparable* other, long* result, bool smaller) {
    return HostMethodOf(
        op,
        [&] {
            FW_RETURN_HR_IF_NULL(E_POINTER, result);
            // An other side without an id becomes a null id here. Equality requires a non-null
            // self, so two null ids are not equal. Order goes by the id text, so "10" sorts before
            // "9".
            const ApiId theirs = ComparableId(other);
            *result = smaller ? (self.id() < theirs.id()) : (!self.isNull() && self == theirs);
            return S_OK;
        },
        self);
}

HRESULT TypeOf(const ApiId& id, long* type) {
    FW_RETURN_HR_IF_NULL(E_POINTER, type);
    // A missing object is not an error: the type is 0 and the result S_OK.
    const SceneObject* o = HostState::the().Existing(id);
    *type = o ? o->type : 0;
    return S_OK;
}

}  // namespace

ApiId ComparableId(IMORBComparable* comparable) {
    fw::ComPtr<IMORBComparable> c(comparable);
    // An ITApiObj is decided here: if its id cannot be read, the answer is a null id and the task
    // route is not tried. A TaskComparable does not list ITApiObj, so it is read through GetTaskId
    // below.
    if (auto obj = c.try_query<ITApiObj>()) {
        ApiId id;
        return TApiObj::IdOf(obj.get(), id) ? id : ApiId();
    }
    if (auto task = c.try_query<ITskBaseTask>()) {
        fw::Bstr text;
        if (SUCCEEDED(task->GetTaskId(text.receive()))) return ApiId(text.ToNarrow());
    }
    return {};
}

HRESULT TApiObj::Make(const ApiId& id, ITApiObj** out) noexcept {
    FW_RETURN_HR_IF_NULL(E_POINTER, out);
    *out = nullptr;
    // The ObjectPtr owns the new object until detach passes its reference to the caller; on an
    // early return, out stays null.
    fw::ObjectPtr<TApiObj> obj;
    FW_RETURN_IF_FAILED(fw::MakeObject<TApiObj>(obj));
    obj->id_ = id;
    *out = obj.detach();
    return S_OK;
}

bool TApiObj::IdOf(ITApiObj* obj, ApiId& id) {
    fw::Bstr text;
    // Asks through the interface instead of casting to TApiObj, so another implementation of
    // ITApiObj works too. On failure id is unchanged.
    if (!obj || FAILED(obj->GetId(text.receive()))) return false;
    id = ApiId(text.ToNarrow());
    return true;
}

STDMETHODIMP TApiObj::IsEqual(IMORBComparable* other, long* equal) {
    return Compare("ITApiObj::IsEqual", id_, other, equal, false);
}
STDMETHODIMP TApiObj::IsSmaller(IMORBComparable* other, long* smaller) {
    return Compare("ITApiObj::IsSmaller", id_, other, smaller, true);
}
// A vanished object is an answer, not a failure: the method gives 0 with S_OK.
STDMETHODIMP TApiObj::IsValid(long* valid) {
    return HostMethodOf(
        "ITApiObj::IsValid",
        [&] {
            FW_RETURN_HR_IF_NULL(E_POINTER, valid);
            *valid = HostState::the().Existing(id_) != nullptr;
            return S_OK;
        },
        id_);
}
STDMETHODIMP TApiObj::GetUniqueName(BSTR* name) {
    // The unique name is the id text, the same as GetId returns, not the scene object's name.
    return HostMethodOf(
        "ITApiObj::GetUniqueName", [&] { return IdToBstr(id_, name); }, id_);
}
STDMETHODIMP TApiObj::GetTypeValue(long* type) {
    return HostMethodOf(
        "ITApiObj::GetTypeValue", [&] { return TypeOf(id_, type); }, id_);
}
STDMETHODIMP TApiObj::SetId(BSTR idText) {
    return HostMethodOf(
        "ITApiObj::SetId",
        [&] {
            // Points this wrapper at another object without checking that it exists. Equality,
            // order and hash change with it, so do not call this while the wrapper is a key in a
            // container.
            id_ = ApiId(fw::NarrowFromBstr(idText));
            return S_OK;
        },
        fw::NarrowFromBstr(idText));
}
STDMETHODIMP TApiObj::GetId(BSTR* idText) {
    return HostMethodOf(
        "ITApiObj::GetId", [&] { return IdToBstr(id_, idText); }, id_);
}
STDMETHODIMP TApiObj::Hash(long* hash) {
    return HostMethodOf(
        "ITApiObj::Hash",
        [&] {
            FW_RETURN_HR_IF_NULL(E_POINTER, hash);
            *hash = static_cast<long>(id_.hash());
            return S_OK;
        },
        id_);
}
// The string form is the id text alone, so DumpToString followed by LoadFromString gives a
// reference to the same id. Both are logged under the names of GetId and SetId.
STDMETHODIMP TApiObj::LoadFromString(BSTR text) { return SetId(text); }
STDMETHODIMP TApiObj::DumpToString(BSTR* text) { return GetId(text); }

HRESULT TaskComparable::Make(const ApiId& id, IMORBComparable** out) noexcept {
    FW_RETURN_HR_IF_NULL(E_POINTER, out);
    *out = nullptr;
    fw::ObjectPtr<TaskComparable> obj;
    FW_RETURN_IF_FAILED(fw::MakeObject<TaskComparable>(obj));
    // The class implements several interfaces, so the pointer given out below is first cast to
    // ITaskComparable, the branch that carries IMORBComparable.
    obj->id_ = id;
    *out = static_cast<ITaskComparable*>(obj.detach());
    return S_OK;
}

STDMETHODIMP TaskComparable::IsEqual(IMORBComparable* other, long* equal) {
    return Compare("ITaskComparable::IsEqual", id_, other, equal, false);
}
STDMETHODIMP TaskComparable::IsSmaller(IMORBComparable* other, long* smaller) {
    return Compare("ITaskComparable::IsSmaller", id_, other, smaller, true);
}
STDMETHODIMP TaskComparable::IsValid(long* valid) {
    FW_RETURN_HR_IF_NULL(E_POINTER, valid);
    *valid = HostState::the().Existing(id_) != nullptr;
    return S_OK;
}
STDMETHODIMP TaskComparable::GetUniqueName(BSTR* name) { return IdToBstr(id_, name); }
STDMETHODIMP TaskComparable::GetTypeValue(long* type) { return TypeOf(id_, type); }
STDMETHODIMP TaskComparable::GetTaskName(BSTR* name) {
    FW_RETURN_HR_IF_NULL(E_POINTER, name);
    const SceneObject* o = HostState::the().Existing(id_);
    // A task that no longer exists has an empty name, not an error.
    return fw::NarrowToBstrOut(o ? o->name : std::string(), name);
}
STDMETHODIMP TaskComparable::GetTaskObject(ITskTaskObject** task) {
    return HostMethodOf(
        "ITaskComparable::GetTaskObject",
        [&] {
            // The task object is this same COM object under another interface. It is given out
            // with a reference of its own, which the caller releases.
            FW_RETURN_HR_IF_NULL(E_POINTER, task);
            *task = static_cast<ITskTaskObject*>(this);
            (*task)->AddRef();
            return S_OK;
        },
        id_);
}
// The second step from comparable to task, again on the same object; GetTaskId on the result gives
// the id.
STDMETHODIMP TaskComparable::GetBaseTask(ITskBaseTask** task) {
    return HostMethodOf(
        "ITskTaskObject::GetBaseTask",
        [&] {
            FW_RETURN_HR_IF_NULL(E_POINTER, task);
            *task = static_cast<ITskBaseTask*>(this);
            (*task)->AddRef();
            return S_OK;
        },
        id_);
}
STDMETHODIMP TaskComparable::GetTaskId(BSTR* idText) { return IdToBstr(id_, idText); }
