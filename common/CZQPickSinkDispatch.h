#pragma once
// The dispatch side of a control's pick sink. The pick controller fires Picked and
// Deactivated through IDispatch::Invoke; this turns them into the vtable calls of
// IZQPickControlerEvents, which the control implements.
#include "ZQControls.h"
#include "framework/Dispatch.h"

class CZQPickSinkDispatch : public fw::Dispatch<IZQPickControlerEvents> {
public:
    STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                        UINT* argErr) override;

    // The controller advises on its event dispinterface: answered with this sink, for the
    // QueryInterfaceExtra of the class that holds it.
    HRESULT QueryPickEvents(REFIID riid, void** ppv);

protected:
    CZQPickSinkDispatch() = default;
    ~CZQPickSinkDispatch() = default;
};
