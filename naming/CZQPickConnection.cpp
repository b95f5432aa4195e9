/*
 * Connects a control to a pick controller through a relay. Create must succeed before Advise,
 * which hands the relay to the controller; Advise makes the controller itself if needed.
 */
#include "naming/CZQPickConnection.h"

#include "common/CZQPickSinkRelay.h"
#include "framework/Hresult.h"

CZQPickConnection::CZQPickConnection() = default;
CZQPickConnection::~CZQPickConnection() = default;

HRESULT CZQPickConnection::Create(IZQPickControlerEvents* target) {
    return fw::MakeObject<CZQPickSinkRelay>(m_pSink, target);
}

void CZQPickConnection::Detach() noexcept {
    if (m_pSink) m_pSink->Detach();
}

HRESULT CZQPickConnection::EnsureControler() {
    if (m_pControler) return S_OK;
    return ::CoCreateInstance(CLSID_ZQPickControler, nullptr, CLSCTX_INPROC_SERVER, IID_IZQPickControler2,
                              m_pControler.put_void());
}

HRESULT CZQPickConnection::Advise() {
    if (m_events) return S_OK;
    FW_RETURN_IF_FAILED(EnsureControler());
    return m_events.Advise(m_pControler.get(), DIID__IZQPickControlerEvents,
                           static_cast<IZQPickControlerEvents*>(m_pSink.get()));
}

HRESULT CZQPickConnection::Unadvise() {
    // Empty before the controller is called, which may call back into the control.
    const HRESULT hr = m_events.reset();
    // S_FALSE stands for a connection that was already empty, which counts as success here.
    return hr == S_FALSE ? S_OK : hr;
}

// The advise ends while the controller is still held; only then is the controller released.
void CZQPickConnection::Release() {
    (void)m_events.reset();
    m_pControler.reset();
}
