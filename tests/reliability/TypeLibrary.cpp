/*
 * Turns a COM type library into plain lists of classes, interfaces, members and parameters that
 * stay usable after the descriptors are released. CreatableClasses and CustomInterfaces walk the
 * library's type infos and hand each interface to Describe, which picks its dispatch and vtable
 * sides and calls MembersOf for the functions. MembersOf in turn reduces each parameter's type
 * description to a VARTYPE and an interface id. Each TYPEATTR and FUNCDESC obtained is released by
 * the type info that gave it, so values are copied out first. Entries that can't be read are
 * mostly skipped, so a short list isn't reported as an error.
 */
#include "TypeLibrary.h"

#include <cstdlib>

#include "framework/Bstr.h"
#include "framework/TextConv.h"

namespace reliability {
namespace {

// MEMBERID_NIL asks for the name of the type itself rather than of a member. A failed lookup gives
// "?", so a nameless entry still shows up in the results.
std::wstring NameOf(ITypeInfo* info, MEMBERID id) {
    fw::Bstr name;
    if (FAILED(info->GetDocumentation(id, name.receive(), nullptr, nullptr, nullptr))) return L"?";
    return std::wstring(name.view());
}

// A user-defined type as an argument carries it: enumerations as VT_I4, interfaces as
// VT_UNKNOWN (VT_DISPATCH for IDispatch-based ones), aliases as what they name.
VARTYPE ArgumentType(ITypeInfo* info, const TYPEDESC& type);

// The href has meaning only within the type info it came from, so `info` must be the one that
// holds the description. VT_EMPTY means the reference could not be resolved.
VARTYPE UserDefinedType(ITypeInfo* info, HREFTYPE href) {
    fw::ComPtr<ITypeInfo> ref;
    if (FAILED(info->GetRefTypeInfo(href, ref.put()))) return VT_EMPTY;
    TYPEATTR* attr = nullptr;
    if (FAILED(ref->GetTypeAttr(&attr))) return VT_EMPTY;
    const TYPEKIND kind = attr->typekind;
    const TYPEDESC alias = attr->tdescAlias;
    // A dual interface can be described as TKIND_INTERFACE, so the kind alone would miss that it
    // derives from IDispatch.
    const bool dispatch = kind == TKIND_DISPATCH || (attr->wTypeFlags & TYPEFLAG_FDUAL);
    ref->ReleaseTypeAttr(attr);
    switch (kind) {
    case TKIND_ENUM: return VT_I4;
    case TKIND_INTERFACE:
    case TKIND_DISPATCH:
    case TKIND_COCLASS: return dispatch ? VT_DISPATCH : VT_UNKNOWN;
    // The alias's own references belong to `ref`, so the recursion continues there and not in
    // `info`. Aliases of aliases unwind the same way.
    case TKIND_ALIAS: return ArgumentType(ref.get(), alias);
    default: return VT_RECORD;
    }
}

VARTYPE ArgumentType(ITypeInfo* info, const TYPEDESC& type) {
    switch (type.vt) {
    case VT_USERDEFINED: {
        const VARTYPE vt = UserDefinedType(info, type.hreftype);
        // An interface named by itself is its pointer's type; only a pointer to it is passed.
        return vt;
    }
    case VT_PTR: {
        const TYPEDESC& to = *type.lptdesc;
        if (to.vt == VT_USERDEFINED) {
            const VARTYPE vt = UserDefinedType(info, to.hreftype);
            if (vt == VT_UNKNOWN || vt == VT_DISPATCH) return vt;  // IFoo*: the pointer itself
            // A pointer to an enumeration, for example, becomes VT_BYREF | VT_I4, 0x4003.
            return static_cast<VARTYPE>(VT_BYREF | vt);
        }
        // The inner pointer is resolved first: for a custom IFoo** it gives VT_UNKNOWN (13), and
        // the result is 0x400D.
        if (to.vt == VT_PTR) return static_cast<VARTYPE>(VT_BYREF | ArgumentType(info, to));  // IFoo**
        if (to.vt == VT_CARRAY) return static_cast<VARTYPE>(VT_BYREF | VT_CARRAY);
        return static_cast<VARTYPE>(VT_BYREF | to.vt);
    }
    case VT_INT: return VT_I4;
    case VT_UINT: return VT_UI4;
    default: return type.vt;
    }
}

// The interface a parameter of type IFoo* or IFoo** names; GUID_NULL for others.
IID InterfaceOf(ITypeInfo* info, const TYPEDESC& type) {
    const TYPEDESC* t = &type;
    while (t->vt == VT_PTR) t = t->lptdesc;
    // Also the way out for IUnknown* and IDispatch*, when described by the built-in VT_UNKNOWN and
    // VT_DISPATCH: they carry no reference to follow.
    if (t->vt != VT_USERDEFINED) return GUID_NULL;
    fw::ComPtr<ITypeInfo> ref;
    TYPEATTR* attr = nullptr;
    if (FAILED(info->GetRefTypeInfo(t->hreftype, ref.put())) || FAILED(ref->GetTypeAttr(&attr))) return GUID_NULL;
    // Enumerations, records, aliases and coclasses have no interface id to report here, even when
    // they have a GUID of their own.
    const IID iid = attr->typekind == TKIND_INTERFACE || attr->typekind == TKIND_DISPATCH ? attr->guid : GUID_NULL;
    ref->ReleaseTypeAttr(attr);
    return iid;
}

std::vector<Member> MembersOf(ITypeInfo* info) {
    std::vector<Member> members;
    TYPEATTR* attr = nullptr;
    if (FAILED(info->GetTypeAttr(&attr))) return members;
    const WORD count = attr->cFuncs;
    info->ReleaseTypeAttr(attr);
    for (UINT i = 0; i < count; ++i) {
        FUNCDESC* func = nullptr;
        if (FAILED(info->GetFuncDesc(i, &func))) continue;
        // IUnknown's and IDispatch's own members are restricted.
        if (!(func->wFuncFlags & FUNCFLAG_FRESTRICTED)) {
            Member m;
            m.name = NameOf(info, func->memid);
            m.id = func->memid;
            m.kind = func->invkind;
            m.vtableOffset = func->oVft;
            // GetNames fills in the member's own name first, then the parameters' names, at most
            // 32 in all. The caller owns the returned strings, so each is attached to a Bstr that
            // frees it.
            fw::Bstr names[32];
            UINT got = 0;
            BSTR raw[32] = {};
            info->GetNames(func->memid, raw, 32, &got);
            for (UINT n = 0; n < got; ++n) names[n] = fw::Bstr::Attach(raw[n]);
            for (SHORT p = 0; p < func->cParams; ++p) {
                const ELEMDESC& e = func->lprgelemdescParam[p];
                Parameter param;
                param.vt = ArgumentType(info, e.tdesc);
                param.iid = InterfaceOf(info, e.tdesc);
                // Looks through one pointer only, while InterfaceOf follows them all: for IFoo**
                // the iid is set and this stays false.
                param.userDefined =
                    e.tdesc.vt == VT_USERDEFINED || (e.tdesc.vt == VT_PTR && e.tdesc.lptdesc->vt == VT_USERDEFINED);
                param.flags = e.paramdesc.wParamFlags;
                // Parameter p has its name at p + 1: with two named parameters `got` is 3 and the
                // names sit at 1 and 2. A property put's value has no name in the library, so the
                // name stays empty there.
                if (static_cast<UINT>(p + 1) < got) param.name = std::wstring(names[p + 1].view());
                m.params.push_back(param);
            }
            members.push_back(std::move(m));
        }
        // Must come after the parameter loop, which reads descriptions owned by `func`.
        info->ReleaseFuncDesc(func);
    }
    return members;
}

bool IsDual(ITypeInfo* info) {
    TYPEATTR* attr = nullptr;
    if (FAILED(info->GetTypeAttr(&attr))) return false;
    const bool dual = attr->wTypeFlags & TYPEFLAG_FDUAL;
    info->ReleaseTypeAttr(attr);
    return dual;
}

// The interface an implemented type names: its dispatch side with the vtable side beside it,
// or a custom interface.
bool Describe(ITypeInfo* info, Interface& out) {
    // On false, `out` may already be partly filled, so callers drop it.
    TYPEATTR* attr = nullptr;
    if (FAILED(info->GetTypeAttr(&attr))) return false;
    out.iid = attr->guid;
    const TYPEKIND kind = attr->typekind;
    const bool dual = attr->wTypeFlags & TYPEFLAG_FDUAL;
    info->ReleaseTypeAttr(attr);
    out.name = NameOf(info, MEMBERID_NIL);
    if (kind == TKIND_DISPATCH) {
        out.kind = InterfaceKind::Dispatch;
        if (dual) {
            HREFTYPE ref = 0;
            // Index -1 asks a dual interface for its other half: from the dispatch side it leads
            // to the vtable side, and from the vtable side back again.
            if (FAILED(info->GetRefTypeOfImplType(static_cast<UINT>(-1), &ref)) ||
                FAILED(info->GetRefTypeInfo(ref, out.vtable.put())))
                return false;
        } else {
            out.vtable = fw::ComPtr<ITypeInfo>(info);
        }
        out.members = MembersOf(info);
        return true;
    }
    if (kind != TKIND_INTERFACE) return false;
    if (dual) {
        // The dispatch side of a dual interface named by its vtable side.
        HREFTYPE ref = 0;
        fw::ComPtr<ITypeInfo> dispatch;
        if (FAILED(info->GetRefTypeOfImplType(static_cast<UINT>(-1), &ref)) ||
            FAILED(info->GetRefTypeInfo(ref, dispatch.put())))
            return false;
        out.kind = InterfaceKind::Dispatch;
        out.vtable = fw::ComPtr<ITypeInfo>(info);
        out.members = MembersOf(dispatch.get());
        return true;
    }
    out.kind = InterfaceKind::Custom;
    out.vtable = fw::ComPtr<ITypeInfo>(info);
    // The members of the bases (IUnknown's are restricted) come first, by their own offsets.
    fw::ComPtr<ITypeInfo> current(info);
    std::vector<Member> all;
    while (current) {
        std::vector<Member> own = MembersOf(current.get());
        // The walk goes from derived to base, so each base's members are put in front: [D] becomes
        // [B, D].
        all.insert(all.begin(), own.begin(), own.end());
        HREFTYPE ref = 0;
        fw::ComPtr<ITypeInfo> base;
        // IUnknown has no base, so the lookup fails there and ends the walk.
        if (FAILED(current->GetRefTypeOfImplType(0, &ref)) || FAILED(current->GetRefTypeInfo(ref, base.put()))) break;
        current = base;
    }
    out.members = std::move(all);
    return true;
}

}  // namespace

std::wstring GuidText(const GUID& guid) {
    // The braced form takes 38 characters and a terminator, so 40 is enough.
    wchar_t text[40] = {};
    ::StringFromGUID2(guid, text, 40);
    return text;
}

std::string Narrow(const std::wstring& text) { return fw::ToNarrow(text, CP_UTF8); }

// Null when ZQ_DLL is unset or the file can't be loaded as a type library, so callers must check
// before using it. REGKIND_NONE loads it without writing to the registry.
fw::ComPtr<ITypeLib> LoadLibraryTypes() {
    fw::ComPtr<ITypeLib> lib;
    const char* dll = std::getenv("ZQ_DLL");
    if (!dll) return lib;
    const std::wstring path = fw::ToWide(dll);
    if (FAILED(::LoadTypeLibEx(path.c_str(), REGKIND_NONE, lib.put()))) lib.reset();
    return lib;
}

std::vector<CoClass> CreatableClasses(ITypeLib* lib) {
    std::vector<CoClass> classes;
    for (UINT i = 0, n = lib->GetTypeInfoCount(); i < n; ++i) {
        fw::ComPtr<ITypeInfo> info;
        if (FAILED(lib->GetTypeInfo(i, info.put()))) continue;
        TYPEATTR* attr = nullptr;
        if (FAILED(info->GetTypeAttr(&attr))) continue;
        const bool creatable = attr->typekind == TKIND_COCLASS && (attr->wTypeFlags & TYPEFLAG_FCANCREATE);
        const CLSID clsid = attr->guid;
        const WORD implemented = attr->cImplTypes;
        info->ReleaseTypeAttr(attr);
        if (!creatable) continue;
        CoClass c;
        c.name = NameOf(info.get(), MEMBERID_NIL);
        c.clsid = clsid;
        for (UINT k = 0; k < implemented; ++k) {
            INT flags = 0;
            HREFTYPE ref = 0;
            fw::ComPtr<ITypeInfo> impl;
            if (FAILED(info->GetImplTypeFlags(k, &flags)) || FAILED(info->GetRefTypeOfImplType(k, &ref)) ||
                FAILED(info->GetRefTypeInfo(ref, impl.put())))
                continue;
            Interface itf;
            if (!Describe(impl.get(), itf)) continue;
            // Event interfaces are implemented by the client, so just their id is kept.
            if (flags & IMPLTYPEFLAG_FSOURCE) c.sources.push_back(itf.iid);
            else c.interfaces.push_back(std::move(itf));
        }
        classes.push_back(std::move(c));
    }
    return classes;
}

std::vector<Interface> CustomInterfaces(ITypeLib* lib) {
    std::vector<Interface> custom;
    for (UINT i = 0, n = lib->GetTypeInfoCount(); i < n; ++i) {
        fw::ComPtr<ITypeInfo> info;
        TYPEKIND kind{};
        // The kind is asked by index first, which avoids fetching type infos that would be dropped
        // anyway.
        if (FAILED(lib->GetTypeInfoType(i, &kind)) || kind != TKIND_INTERFACE) continue;
        if (FAILED(lib->GetTypeInfo(i, info.put())) || IsDual(info.get())) continue;
        Interface itf;
        if (Describe(info.get(), itf) && itf.kind == InterfaceKind::Custom) custom.push_back(std::move(itf));
    }
    return custom;
}

// The match is exact, case included. The pointer refers into `classes` and is valid only while
// that vector lives unchanged; null means no such class.
const CoClass* FindClass(const std::vector<CoClass>& classes, const std::wstring& name) {
    for (const CoClass& c : classes)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace reliability
