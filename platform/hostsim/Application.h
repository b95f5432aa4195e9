/*
 * Declares the COM entry point to the host: callers obtain the single Application through The,
 * then ask it for further objects by name or GUID. HostOptions is one of those objects and answers
 * units, decimals and colours.
 */
#pragma once
// The host application object and its options object.
#include "framework/ComObject.h"
#include "host.h"

class Application : public fw::ObjectRoot, public IHBXApplication, public IHostObjectServer {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IHBXApplication>, fw::Iface<IHostObjectServer>>;

    // The one application of the process (AddRef'd).
    static HRESULT The(IHBXApplication** out) noexcept;

    // The name selects the object and riid the interface wanted on it. A failed look-up leaves
    // *object null.
    STDMETHODIMP GetHBXObject(BSTR name, REFIID riid, IUnknown** object) override;
    STDMETHODIMP GetHostObject(REFGUID objectId, BSTR name, REFIID riid, IUnknown** object) override;
};

// Has no fields, so an instance is cheap to make and holds no copy that could go stale.
class HostOptions : public fw::ObjectRoot, public IHostOptions {
public:
    using Interfaces = fw::InterfaceTable<fw::Iface<IHostOptions>>;

    STDMETHODIMP GetLengthUnitFactor(double* factor) override;
    STDMETHODIMP GetAngleUnitFactor(double* factor) override;
    STDMETHODIMP GetTimeUnitFactor(double* factor) override;
    STDMETHODIMP GetLengthDecimals(int* decimals) override;
    STDMETHODIMP GetAngleDecimals(int* decimals) override;
    STDMETHODIMP GetTimeDecimals(int* decimals) override;
    STDMETHODIMP GetMassDecimals(int* decimals) override;
    STDMETHODIMP GetAngleUnitKind(long* kind) override;
    STDMETHODIMP GetLengthUnitKind(long* kind) override;
    STDMETHODIMP GetColorByName(BSTR name, DWORD* color) override;
};
