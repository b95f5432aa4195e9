#pragma once
// Calls a method by name through IDispatch, as a script engine does.
#include <windows.h>
#include <ole2.h>

#include <utility>
#include <vector>

#include "framework/ComPtr.h"
#include "framework/Variant.h"

namespace zqtest {

template <class... T>
std::vector<fw::Variant> Args(T&&... values) {
    std::vector<fw::Variant> args;
    (args.emplace_back(std::forward<T>(values)), ...);
    return args;
}

// E_NOINTERFACE when `object` answers no IDispatch; else what GetIDsOfNames or Invoke said.
inline HRESULT InvokeByName(IUnknown* object, const wchar_t* method, std::vector<fw::Variant> args = {}) {
    auto dispatch = fw::ComPtr<IUnknown>(object).try_query<IDispatch>();
    if (!dispatch) return E_NOINTERFACE;
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(method)};
    HRESULT hr = dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    // DISPPARAMS holds the arguments last first.
    std::vector<VARIANT> reversed;
    for (auto it = args.rbegin(); it != args.rend(); ++it) reversed.push_back(it->get());
    DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    fw::Variant result;
    EXCEPINFO exception{};
    hr = dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result.receive(), &exception,
                          nullptr);
    ::SysFreeString(exception.bstrSource);
    ::SysFreeString(exception.bstrDescription);
    ::SysFreeString(exception.bstrHelpFile);
    return hr;
}

}  // namespace zqtest
