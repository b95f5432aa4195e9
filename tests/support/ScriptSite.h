#pragma once
// The site of a VBScript engine in the test's process (so that the script's objects share
// the test's scene), keeping the descriptions of the script's errors.
#include <activscp.h>

#include <string>

#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/Variant.h"
#include "framework/GuidLiteral.h"
#include "framework/Hresult.h"
#include "support/StaticObject.h"

namespace zqtest {

// The 64-bit script parser (IActiveScriptParse64), which mingw's uuid library lacks.
inline constexpr IID kIidActiveScriptParse = fw::Guid("{C7EF7658-E1EE-480E-97EA-D52CB4D76D17}");

class ScriptSite : public StaticObject<IActiveScriptSite> {
public:
    STDMETHODIMP GetLCID(LCID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetItemInfo(LPCOLESTR, DWORD, IUnknown**, ITypeInfo**) override { return TYPE_E_ELEMENTNOTFOUND; }
    STDMETHODIMP GetDocVersionString(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP OnScriptTerminate(const VARIANT*, const EXCEPINFO*) override { return S_OK; }
    STDMETHODIMP OnStateChange(SCRIPTSTATE) override { return S_OK; }
    STDMETHODIMP OnScriptError(IActiveScriptError* error) override {
        EXCEPINFO info{};
        if (SUCCEEDED(error->GetExceptionInfo(&info))) {
            errors += fw::Bstr::Attach(info.bstrDescription).ToNarrow() + ";";
            ::SysFreeString(info.bstrSource);
            ::SysFreeString(info.bstrHelpFile);
        }
        return S_OK;
    }
    STDMETHODIMP OnEnterScript() override { return S_OK; }
    STDMETHODIMP OnLeaveScript() override { return S_OK; }
    std::string errors;
};

// A VBScript engine in this process: the code parsed and connected once, then its functions
// called with one argument each. Script errors are collected in `site.errors`.
class InProcessScript {
public:
    HRESULT Start(const wchar_t* code) {
        CLSID vbscript{};
        FW_RETURN_IF_FAILED(::CLSIDFromProgID(L"VBScript", &vbscript));
        FW_RETURN_IF_FAILED(
            ::CoCreateInstance(vbscript, nullptr, CLSCTX_INPROC_SERVER, IID_IActiveScript, m_engine.put_void()));
        FW_RETURN_IF_FAILED(m_engine->SetScriptSite(&site));
        fw::ComPtr<IActiveScriptParse> parse;
        FW_RETURN_IF_FAILED(m_engine->QueryInterface(kIidActiveScriptParse, parse.put_void()));
        FW_RETURN_IF_FAILED(parse->InitNew());
        FW_RETURN_IF_FAILED(parse->ParseScriptText(code, nullptr, nullptr, nullptr, 0, 0, 0, nullptr, nullptr));
        FW_RETURN_IF_FAILED(m_engine->SetScriptState(SCRIPTSTATE_CONNECTED));
        return m_engine->GetScriptDispatch(nullptr, m_script.put());
    }
    // The script's function `name` called with `arg`; its answer in `result`.
    HRESULT Call(const wchar_t* name, const VARIANT& arg, fw::Variant& result) {
        FW_RETURN_HR_IF_NULL(E_UNEXPECTED, m_script);
        DISPID id = DISPID_UNKNOWN;
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        FW_RETURN_IF_FAILED(m_script->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id));
        DISPPARAMS params{const_cast<VARIANT*>(&arg), nullptr, 1, 0};
        return m_script->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result.receive(), nullptr,
                                nullptr);
    }
    // The function `name` called with a control's dual interface; a text answer in `text`
    // (anything else answers DISP_E_TYPEMISMATCH).
    HRESULT CallWithDual(const wchar_t* name, IUnknown* control, std::wstring& text) {
        fw::ComPtr<IDispatch> dual;
        FW_RETURN_IF_FAILED(control->QueryInterface(IID_IDispatch, dual.put_void()));
        const fw::Variant arg(dual.get());
        fw::Variant result;
        FW_RETURN_IF_FAILED(Call(name, arg.get(), result));
        if (result.get().vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
        text = result.get().bstrVal ? result.get().bstrVal : L"";
        return S_OK;
    }
    HRESULT Close() { return m_engine ? m_engine->Close() : S_FALSE; }

    ScriptSite site;

private:
    fw::ComPtr<IActiveScript> m_engine;
    fw::ComPtr<IDispatch> m_script;
};

}  // namespace zqtest
