#pragma once
// The host's reference to one object, and the task comparable.
#include "framework/ComObject.h"
#include "ApiId.h"
#include "host.h"

class TApiObj : public fw::ObjectRoot, public ITApiObj {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<ITApiObj, IMORBComparable>>;

    static HRESULT Make(const ApiId& id, ITApiObj** out) noexcept;
    // The id of any ITApiObj.
    static bool IdOf(ITApiObj* obj, ApiId& id);

    STDMETHODIMP IsEqual(IMORBComparable* other, long* equal) override;
    STDMETHODIMP IsSmaller(IMORBComparable* other, long* smaller) override;
    STDMETHODIMP IsValid(long* valid) override;
    STDMETHODIMP GetUniqueName(BSTR* name) override;
    STDMETHODIMP GetTypeValue(long* type) override;
    STDMETHODIMP SetId(BSTR idText) override;
    STDMETHODIMP GetId(BSTR* idText) override;
    STDMETHODIMP Hash(long* hash) override;
    STDMETHODIMP LoadFromString(BSTR text) override;
    STDMETHODIMP DumpToString(BSTR* text) override;

private:
    ApiId id_;
};

// A comparable of a task; its task object gives the ITskBaseTask whose id is the object's.
class TaskComparable : public fw::ObjectRoot, public ITaskComparable, public ITskTaskObject, public ITskBaseTask {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<ITaskComparable, IMORBComparable>, fw::Iface<ITskTaskObject>,
                                          fw::Iface<ITskBaseTask>>;

    static HRESULT Make(const ApiId& id, IMORBComparable** out) noexcept;

    STDMETHODIMP IsEqual(IMORBComparable* other, long* equal) override;
    STDMETHODIMP IsSmaller(IMORBComparable* other, long* smaller) override;
    STDMETHODIMP IsValid(long* valid) override;
    STDMETHODIMP GetUniqueName(BSTR* name) override;
    STDMETHODIMP GetTypeValue(long* type) override;
    STDMETHODIMP GetTaskName(BSTR* name) override;
    STDMETHODIMP GetTaskObject(ITskTaskObject** task) override;
    STDMETHODIMP GetBaseTask(ITskBaseTask** task) override;
    STDMETHODIMP GetTaskId(BSTR* idText) override;

private:
    ApiId id_;
};

// The object id of a comparable (ITApiObj or task comparable), null when it has none.
ApiId ComparableId(IMORBComparable* comparable);
