/*
 * Keeps the two settings a multi-list reads when it starts: the column collection and the
 * selection column. FinalConstruct tries to begin with a new collection, Set replaces both values
 * and get hands them out. Since get works from whatever was stored last, a Set after a list's Init
 * reaches that list at its next Init.
 */
#include "multilist/CZQMultiListDescription.h"

#include "framework/ModuleState.h"

HRESULT CZQMultiListDescription::FinalConstruct() {
    // Through the registry like any client. A description without a collection still
    // exists: get() reports the missing collection and the multi-list's Init fails.
    const HRESULT hr =
        CoCreateInstance(CLSID_ZQColumnParamsCollection, nullptr,
                         CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
                         IID_IZQColumnParamsCollection, m_pColumnParamsCollection.put_void());
    if (FAILED(hr)) m_pColumnParamsCollection.reset();
    return S_OK;
}

STDMETHODIMP CZQMultiListDescription::Set(IZQColumnParamsCollection* pColumnParamsCollection,
                                          long theSellectionColumn) {
    return fw::ComCall([&] {
        // Refused before anything is stored, so the earlier collection and column both stay.
        if (!pColumnParamsCollection) return E_FAIL;
        if (pColumnParamsCollection != m_pColumnParamsCollection.get())
            m_pColumnParamsCollection.reset(pColumnParamsCollection);
        m_nSellectionColumn = theSellectionColumn;
        return S_OK;
    });
}

STDMETHODIMP CZQMultiListDescription::get(IZQColumnParamsCollection** pColumnParamsCollection,
                                          long* theSellectionColumn) {
    return fw::ComCall([&] {
        if (!pColumnParamsCollection || !theSellectionColumn) return E_POINTER;
        *pColumnParamsCollection = nullptr;
        if (!m_pColumnParamsCollection) return E_POINTER;
        // QueryInterface adds a reference for the caller, who must release it. The column is
        // written after it succeeds.
        if (FAILED(m_pColumnParamsCollection->QueryInterface(IID_IZQColumnParamsCollection,
                                                             reinterpret_cast<void**>(pColumnParamsCollection))))
            return E_FAIL;
        *theSellectionColumn = m_nSellectionColumn;
        return S_OK;
    });
}
