#pragma once
// A sink on a hosted name combo's events that hands each call to the control hosting it.
// The hosting control's dialog holds the connection; the control detaches the relay before
// it goes.
#include <windows.h>
#include <ole2.h>

#include "ZQControls.h"
#include "framework/ComObject.h"

class CZQNameComboEventTarget {
public:
    virtual void OnInnerEvent(DISPID id, DISPPARAMS* params) = 0;

protected:
    ~CZQNameComboEventTarget() = default;
};

class CZQNameComboEventRelay : public fw::ObjectRoot, public IDispatch {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IDispatch>>;

    // `target` is not held; Detach() before it goes away.
    explicit CZQNameComboEventRelay(CZQNameComboEventTarget* target) noexcept : m_pTarget(target) {}
    void Detach() noexcept { m_pTarget = nullptr; }

    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv);

    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override;

private:
    CZQNameComboEventTarget* m_pTarget;
};
