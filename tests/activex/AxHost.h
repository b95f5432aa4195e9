#pragma once
// The outside container of the ActiveX tests: atl.dll's "AtlAxWin" window under Wine, and
// the fixture's class object registered in the process so creation goes by CLSID.
#include <windows.h>
#include <ole2.h>

#include "framework/ComPtr.h"
#include "framework/UniqueAny.h"

struct AtlApi {
    using WinInitFn = BOOL(WINAPI*)();
    using CreateControlExFn = HRESULT(WINAPI*)(LPCOLESTR, HWND, IStream*, IUnknown**, IUnknown**, REFIID, IUnknown*);
    fw::UniqueModule module{::LoadLibraryW(L"atl.dll")};
    WinInitFn winInit = Proc<WinInitFn>("AtlAxWinInit");
    CreateControlExFn createControlEx = Proc<CreateControlExFn>("AtlAxCreateControlEx");
    // Once per process: a second call fails to register the window class again.
    bool ready = winInit && createControlEx && winInit();

    static AtlApi& the() {
        static AtlApi api;
        return api;
    }

private:
    template <class F>
    F Proc(const char* name) {
        return module ? reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module.get(), name))) : nullptr;
    }
};

// A top-level frame with one AtlAxWin child that holds the control.
struct AxHost {
    fw::UniqueWindow frame;
    HWND axWindow = nullptr;
    fw::ComPtr<IUnknown> container;
    fw::ComPtr<IUnknown> control;
    HRESULT created = E_FAIL;

    AxHost(const wchar_t* clsid, HWND parent = nullptr, DWORD frameStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
           RECT where = {0, 0, 300, 120}) {
        AtlApi& atl = AtlApi::the();
        if (!atl.ready) return;
        if (!parent) {
            frame.reset(::CreateWindowExW(0, L"STATIC", L"", frameStyle, 0, 0, 400, 300, nullptr, nullptr,
                                          ::GetModuleHandleW(nullptr), nullptr));
            parent = frame.get();
        }
        axWindow = ::CreateWindowExW(WS_EX_CONTROLPARENT, L"AtlAxWin", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                     where.left, where.top, where.right - where.left, where.bottom - where.top, parent,
                                     nullptr, ::GetModuleHandleW(nullptr), nullptr);
        if (!axWindow) return;
        created = atl.createControlEx(clsid, axWindow, nullptr, container.put(), control.put(), IID_NULL, nullptr);
    }
    ~AxHost() {
        if (axWindow && ::IsWindow(axWindow)) ::DestroyWindow(axWindow);
    }
};
