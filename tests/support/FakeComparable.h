/*
 * Plays several sorts of comparable with one object, whose Kind, fixed at construction, decides
 * what QueryInterface answers and where the task road breaks off. Code under test starts from
 * comparable(); a host reference then yields its id through GetId, while a task goes through
 * GetTaskObject and GetBaseTask to GetTaskId. These steps hand out the same object under another
 * interface, so a single count in refs covers them all and returns to 0 once the references are
 * balanced.
 */
#pragma once
// A comparable on the stack that counts the references others take, and answers a host
// object reference (ITApiObj), the task-comparable road, or neither.
#include <windows.h>
#include <ole2.h>

#include <string>
#include <utility>

#include "HostApi.h"
#include "framework/Bstr.h"

namespace zqtest {

class FakeComparable : public ITApiObj, public ITaskComparable, public ITskTaskObject, public ITskBaseTask {
public:
    enum class Kind {
        Plain,              // IMORBComparable alone
        ApiObj,             // a host object reference: GetId gives the id
        Task,               // a task comparable: GetTaskId gives the id
        TaskWithoutObject,  // GetTaskObject fails
        TaskWithoutBase,    // GetBaseTask answers S_OK with null
    };
    explicit FakeComparable(Kind kind = Kind::Plain, std::wstring id = L"") : m_kind(kind), m_id(std::move(id)) {}
    FakeComparable(const FakeComparable&) = delete;
    FakeComparable& operator=(const FakeComparable&) = delete;

    // References taken and not yet released.
    LONG refs = 0;

    // Takes no reference, so refs still reads 0 afterwards. The cast picks the same base that
    // QueryInterface uses for IUnknown and IMORBComparable.
    IMORBComparable* comparable() noexcept { return static_cast<ITApiObj*>(this); }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // The two broken task kinds count as tasks here too: they answer ITaskComparable and fail
        // only at a later step.
        const bool task = m_kind != Kind::Plain && m_kind != Kind::ApiObj;
        if (iid == IID_IUnknown || iid == IID_IMORBComparable) *out = static_cast<ITApiObj*>(this);
        else if (iid == IID_ITApiObj && m_kind == Kind::ApiObj) *out = static_cast<ITApiObj*>(this);
        else if (iid == IID_ITaskComparable && task) *out = static_cast<ITaskComparable*>(this);
        if (!*out) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++refs); }
    // Reaching 0 deletes nothing, so the object must outlive whoever still holds a reference.
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--refs); }
    STDMETHODIMP IsEqual(IMORBComparable*, long*) override { return E_NOTIMPL; }
    STDMETHODIMP IsSmaller(IMORBComparable*, long*) override { return E_NOTIMPL; }
    STDMETHODIMP IsValid(long*) override { return E_NOTIMPL; }
    STDMETHODIMP GetUniqueName(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeValue(long*) override { return E_NOTIMPL; }
    STDMETHODIMP SetId(BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP GetId(BSTR* id) override { return fw::Bstr(m_id).DetachTo(id); }
    STDMETHODIMP Hash(long*) override { return E_NOTIMPL; }
    STDMETHODIMP LoadFromString(BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP DumpToString(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTaskName(BSTR*) override { return E_NOTIMPL; }
    // The out pointer is cleared before the failure, so TaskWithoutObject leaves null and an
    // unchanged count.
    STDMETHODIMP GetTaskObject(ITskTaskObject** task) override {
        *task = nullptr;
        if (m_kind == Kind::TaskWithoutObject) return E_FAIL;
        *task = this;
        AddRef();
        return S_OK;
    }
    // With TaskWithoutBase success comes with null and no reference, so a caller has to test the
    // pointer as well as the HRESULT.
    STDMETHODIMP GetBaseTask(ITskBaseTask** task) override {
        *task = nullptr;
        if (m_kind == Kind::TaskWithoutBase) return S_OK;
        *task = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP GetTaskId(BSTR* id) override { return fw::Bstr(m_id).DetachTo(id); }

private:
    Kind m_kind;
    std::wstring m_id;
};

}  // namespace zqtest
