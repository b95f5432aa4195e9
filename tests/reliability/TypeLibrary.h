#pragma once
// The library's embedded type library as the sweeps read it: its creatable classes and, for
// each, the interfaces it declares, the members of each and their parameters.
#include <windows.h>
#include <ole2.h>

#include <string>
#include <vector>

#include "framework/ComPtr.h"

namespace reliability {

struct Parameter {
    // What an argument carries: enumerations as VT_I4, interfaces as VT_UNKNOWN or
    // VT_DISPATCH, pointers to a value as VT_BYREF | its type, arrays by value as VT_CARRAY.
    VARTYPE vt = VT_EMPTY;
    USHORT flags = 0;  // PARAMFLAG_*
    // A user-defined type (an interface other than IUnknown and IDispatch, an enumeration):
    // from C++ only a pointer of that very interface may be passed.
    bool userDefined = false;
    IID iid{};  // the interface of an interface parameter ([in] IFoo* or [out] IFoo**), if named
    std::wstring name;
};

struct Member {
    std::wstring name;
    MEMBERID id = 0;
    INVOKEKIND kind = INVOKE_FUNC;
    short vtableOffset = 0;  // custom interfaces: the slot's byte offset
    std::vector<Parameter> params;
};

enum class InterfaceKind { Dispatch, Custom };

struct Interface {
    std::wstring name;
    IID iid{};
    InterfaceKind kind = InterfaceKind::Dispatch;
    // Dispatch: the vtable side of a dual interface (what the library's IDispatch invokes on).
    fw::ComPtr<ITypeInfo> vtable;
    std::vector<Member> members;
};

struct CoClass {
    std::wstring name;
    CLSID clsid{};
    std::vector<Interface> interfaces;  // every one it declares but its event interfaces
    std::vector<IID> sources;           // its event interfaces
};

// The type library inside the DLL named by ZQ_DLL.
fw::ComPtr<ITypeLib> LoadLibraryTypes();
// Every coclass the type library marks creatable, in the library's order.
std::vector<CoClass> CreatableClasses(ITypeLib* lib);
// Every custom (IUnknown-based, not dual) interface the type library declares.
std::vector<Interface> CustomInterfaces(ITypeLib* lib);
const CoClass* FindClass(const std::vector<CoClass>& classes, const std::wstring& name);

std::wstring GuidText(const GUID& guid);
std::string Narrow(const std::wstring& text);

}  // namespace reliability
