/*
 * Gives callers the process-wide application object and, through it, the host's other objects: a
 * name selects the options or the viewer manager, a GUID the selection focus manager. Calls run
 * through HostMethodOf, which receives the operation's name, the body and the arguments.
 * HostOptions keeps no values itself; its getters read the options of the one HostState scene, so
 * separately made options objects answer alike.
 */
#include "Application.h"

#include "framework/Hresult.h"
#include "framework/Bstr.h"
#include "FocusManager.h"
#include "HostState.h"
#include "Viewers.h"

namespace {

// T is deduced from both the pointer and the value, so an option's field must have exactly the
// type of the out parameter or the call does not compile. The null check sits inside the body,
// which leaves the operation named even for a bad pointer.
template <class T>
HRESULT Answer(const char* op, T* out, T value) {
    return HostMethodOf(op, [&] {
        FW_RETURN_HR_IF_NULL(E_POINTER, out);
        *out = value;
        return S_OK;
    });
}

const SceneOptions& Options() { return HostState::the().scene.options; }

// The local pointer holds the new object only during the query. On success the caller's reference
// keeps it alive; when riid is not supported, the object goes away with the local.
template <class T>
HRESULT QueryNew(REFIID riid, IUnknown** object) {
    fw::ObjectPtr<T> obj;
    FW_RETURN_IF_FAILED(fw::MakeObject<T>(obj));
    return obj->QueryInterface(riid, reinterpret_cast<void**>(object));
}

}  // namespace

HRESULT Application::The(IHBXApplication** out) noexcept {
    FW_RETURN_HR_IF_NULL(E_POINTER, out);
    *out = nullptr;
    // The host's application never goes away.
    static auto* app = new fw::ObjectPtr<Application>();
    // Tested on each call, not just the first, so an application that could not be made earlier is
    // tried again.
    if (!*app) FW_RETURN_IF_FAILED(fw::MakeObject<Application>(*app));
    return app->copy_to(out);
}

STDMETHODIMP Application::GetHBXObject(BSTR name, REFIID riid, IUnknown** object) {
    // Converted outside the body because the name is needed twice: for the comparison and as an
    // argument to HostMethodOf.
    const std::string which = fw::NarrowFromBstr(name);
    return HostMethodOf(
        "IHBXApplication::GetHBXObject",
        [&] {
            FW_RETURN_HR_IF_NULL(E_POINTER, object);
            *object = nullptr;
            // Names match exactly, including case and the space in "Viewer Manager". Both branches
            // make a new object per request.
            if (which == "Options") return QueryNew<HostOptions>(riid, object);
            if (which == "Viewer Manager") return QueryNew<ViewerManager>(riid, object);
            return E_INVALIDARG;
        },
        which, riid);
}

STDMETHODIMP Application::GetHostObject(REFGUID objectId, BSTR name, REFIID riid, IUnknown** object) {
    const std::string which = fw::NarrowFromBstr(name);
    return HostMethodOf(
        "IHostObjectServer::GetHostObject",
        [&] {
            FW_RETURN_HR_IF_NULL(E_POINTER, object);
            *object = nullptr;
            // The GUID alone decides; the name is passed to HostMethodOf but does not affect the
            // result.
            if (objectId != GUID_SelectionFocusManager) return E_INVALIDARG;
            fw::ComPtr<ISelectionFocusManager> focus;
            // Unlike the named objects, this is the shared manager. The reference taken here is
            // dropped on return, after QueryInterface has added the caller's own.
            FW_RETURN_IF_FAILED(SelectionFocusManager::The(focus.put()));
            return focus->QueryInterface(riid, reinterpret_cast<void**>(object));
        },
        objectId, which, riid);
}

STDMETHODIMP HostOptions::GetLengthUnitFactor(double* f) {
    return Answer("IHostOptions::GetLengthUnitFactor", f, Options().lengthFactor);
}
STDMETHODIMP HostOptions::GetAngleUnitFactor(double* f) {
    return Answer("IHostOptions::GetAngleUnitFactor", f, Options().angleFactor);
}
STDMETHODIMP HostOptions::GetTimeUnitFactor(double* f) {
    return Answer("IHostOptions::GetTimeUnitFactor", f, Options().timeFactor);
}
STDMETHODIMP HostOptions::GetLengthDecimals(int* d) {
    return Answer("IHostOptions::GetLengthDecimals", d, Options().lengthDecimals);
}
STDMETHODIMP HostOptions::GetAngleDecimals(int* d) {
    return Answer("IHostOptions::GetAngleDecimals", d, Options().angleDecimals);
}
STDMETHODIMP HostOptions::GetTimeDecimals(int* d) {
    return Answer("IHostOptions::GetTimeDecimals", d, Options().timeDecimals);
}
STDMETHODIMP HostOptions::GetMassDecimals(int* d) {
    return Answer("IHostOptions::GetMassDecimals", d, Options().massDecimals);
}
STDMETHODIMP HostOptions::GetAngleUnitKind(long* k) {
    return Answer("IHostOptions::GetAngleUnitKind", k, Options().angleUnit);
}
STDMETHODIMP HostOptions::GetLengthUnitKind(long* k) {
    return Answer("IHostOptions::GetLengthUnitKind", k, Options().lengthUnit);
}

STDMETHODIMP HostOptions::GetColorByName(BSTR name, DWORD* color) {
    const std::string which = fw::NarrowFromBstr(name);
    return HostMethodOf(
        "IHostOptions::GetColorByName",
        [&] {
            FW_RETURN_HR_IF_NULL(E_POINTER, color);
            const auto it = Options().colors.find(which);
            // An unknown colour name is an error and leaves *color as the caller set it.
            if (it == Options().colors.end()) return E_INVALIDARG;
            *color = it->second;
            return S_OK;
        },
        which);
}
