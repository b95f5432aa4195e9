#pragma once
// A sink of the pick controller's events, advised on the controller's real connection
// point. It records what arrived, in order, as text: "Picked part_1", "Picked -" (no
// picked object), "Deactivated", or what was wrong with the call.
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>
#include <functional>
#include <string>
#include <vector>

#include "ZQControls.h"
#include "framework/ComObject.h"
#include "framework/Hresult.h"
#include "HostApi.h"

class PickRecorder : public fw::ObjectRoot, public IDispatch {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IDispatch>>;

    std::vector<std::string> events;
    std::vector<fw::ComPtr<IUnknown>> infos;  // what each Picked carried
    std::function<void()> onPicked;
    std::function<void()> onDeactivated;

    HRESULT QueryInterfaceExtra(REFIID riid, void** ppv) {
        if (riid != DIID__IZQPickControlerEvents) return E_NOINTERFACE;
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP GetTypeInfoCount(UINT* count) override { return *count = 0, S_OK; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                        UINT*) override {
        if (riid != IID_NULL || lcid != LOCALE_USER_DEFAULT || flags != DISPATCH_METHOD || !params ||
            params->cNamedArgs != 0) {
            events.push_back("bad call");
            return S_OK;
        }
        if (id == 1 && params->cArgs == 1 && params->rgvarg[0].vt == VT_UNKNOWN) {
            IUnknown* info = params->rgvarg[0].punkVal;
            infos.emplace_back(info);
            events.push_back("Picked " + PickedId(info));
            if (onPicked) onPicked();
        } else if (id == 2 && params->cArgs == 0) {
            events.push_back("Deactivated");
            if (onDeactivated) onDeactivated();
        } else {
            events.push_back("bad event " + std::to_string(id));
        }
        return S_OK;
    }

    // Advises this recorder on `controller`'s connection point. Like a control's sink it
    // keeps only the cookie: holding the point would hold the controller.
    HRESULT AdviseOn(IUnknown* controller) {
        fw::ComPtr<IConnectionPoint> point;
        FW_RETURN_IF_FAILED(PointOf(controller, point));
        m_controller = controller;
        return point->Advise(static_cast<IDispatch*>(this), &m_cookie);
    }
    // From the controller's own events only, while it is known to be alive.
    HRESULT Unadvise() {
        fw::ComPtr<IConnectionPoint> point;
        FW_RETURN_IF_FAILED(PointOf(m_controller, point));
        return point->Unadvise(m_cookie);
    }

private:
    static std::string PickedId(IUnknown* info) {
        fw::ComPtr<IHBXSelectionInfo> selection;
        if (!info || FAILED(info->QueryInterface(IID_IHBXSelectionInfo, selection.put_void()))) return "?";
        CApPickWrapperObject pick;
        ApiId id;
        if (!CApSelWrapper::the().getLastPickFromSelectionInfo(selection.get(), pick) || !pick.getObjId(id)) return "-";
        return id.id();
    }

    static HRESULT PointOf(IUnknown* controller, fw::ComPtr<IConnectionPoint>& point) {
        FW_RETURN_HR_IF_NULL(E_UNEXPECTED, controller);
        fw::ComPtr<IConnectionPointContainer> container;
        FW_RETURN_IF_FAILED(controller->QueryInterface(IID_IConnectionPointContainer, container.put_void()));
        return container->FindConnectionPoint(DIID__IZQPickControlerEvents, point.put());
    }

    IUnknown* m_controller = nullptr;  // not held
    DWORD m_cookie = 0;
};
