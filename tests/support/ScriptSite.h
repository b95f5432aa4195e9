#pragma once
// The site of a VBScript engine in the test's process (so that the script's objects share
// the test's scene), keeping the descriptions of the script's errors.
#include <activscp.h>

#include <string>

#include "framework/Bstr.h"
#include "framework/GuidLiteral.h"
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

}  // namespace zqtest
