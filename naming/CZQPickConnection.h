#pragma once
// A control's road to its pick controller: the controller, made on first need; the relay
// the controller holds in place of the control (see CZQPickSinkRelay); and the advise.
#include "ZQControls.h"
#include "framework/ComObject.h"
#include "framework/ComPtr.h"
#include "framework/Connection.h"

class CZQPickSinkRelay;

class CZQPickConnection {
public:
    CZQPickConnection();
    ~CZQPickConnection();
    CZQPickConnection(const CZQPickConnection&) = delete;
    CZQPickConnection& operator=(const CZQPickConnection&) = delete;

    // `target` is the control's pick sink, not held; Detach() before it goes away.
    HRESULT Create(IZQPickControlerEvents* target);
    void Detach() noexcept;

    // The controller, made in-process with IZQPickControler2 when there is none.
    HRESULT EnsureControler();
    // A failed creation or advise leaves no connection: the next call tries again.
    HRESULT Advise();
    // Whatever the controller answers, nothing is advised afterwards.
    HRESULT Unadvise();
    // Both dropped: the controller no longer holds this control's relay.
    void Release();

    IZQPickControler2* Controler() const noexcept { return m_pControler.get(); }
    bool Advised() const noexcept { return static_cast<bool>(m_events); }

private:
    fw::ComPtr<IZQPickControler2> m_pControler;
    fw::ObjectPtr<CZQPickSinkRelay> m_pSink;
    fw::Connection m_events;
};
