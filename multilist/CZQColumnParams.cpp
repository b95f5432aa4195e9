/*
 * Stores the settings of one list column and hands them out through COM methods. The kind of the
 * header and the kind of the cells are separate values: SetBitmapTitle changes the first,
 * SetParams and setType the second. Titles cross the interface as copies, so the caller and the
 * object each free their own string.
 */
#include "multilist/CZQColumnParams.h"

#include "framework/ModuleState.h"

STDMETHODIMP CZQColumnParams::SetParams(BSTR title, tColumnType type) {
    return fw::ComCall([&] {
        // Handing back our own title keeps it; anything else is copied (null stays null).
        if (title != m_bstrTitle.get()) m_bstrTitle = fw::Bstr::CopyOf(title);
        m_eType = type;
        return S_OK;
    });
}

STDMETHODIMP CZQColumnParams::GetParams(BSTR* title, tColumnType* type) {
    return fw::ComCall([&] {
        // Both pointers are tested before either is written, so a refused call leaves the caller's
        // variables alone.
        if (!title || !type) return E_POINTER;
        fw::Bstr copy = fw::Bstr::CopyOf(m_bstrTitle.get());
        *type = m_eType;
        // The caller owns the string from here on and frees it with SysFreeString.
        return copy.DetachTo(title);
    });
}

STDMETHODIMP CZQColumnParams::GetTitle(BSTR* title) {
    return fw::ComCall([&] { return fw::Bstr::CopyOf(m_bstrTitle.get()).DetachTo(title); });
}

STDMETHODIMP CZQColumnParams::GetType(tColumnType* type) {
    return fw::ComCall([&] {
        if (!type) return E_POINTER;
        *type = m_eType;
        return S_OK;
    });
}

STDMETHODIMP CZQColumnParams::setType(tColumnType type) {
    return fw::ComCall([&] {
        m_eType = type;
        return S_OK;
    });
}

STDMETHODIMP CZQColumnParams::SetBitmapTitle(int titleBitmap) {
    return fw::ComCall([&] {
        // Once a bitmap title is set the header shows the bitmap for good.
        m_nBitmapTitle = titleBitmap;
        // Only the header's kind changes: the cells keep m_eType, and GetTitle still gives the
        // text title.
        m_eTitleType = BITMAP_COLUMN;
        return S_OK;
    });
}

STDMETHODIMP CZQColumnParams::GetTitleType(tColumnType* titleType) {
    return fw::ComCall([&] {
        if (!titleType) return E_POINTER;
        *titleType = m_eTitleType;
        return S_OK;
    });
}

STDMETHODIMP CZQColumnParams::GetBitmapTitle(int* titleBitmap) {
    return fw::ComCall([&] {
        if (!titleBitmap) return E_POINTER;
        *titleBitmap = m_nBitmapTitle;
        return S_OK;
    });
}

STDMETHODIMP CZQColumnParams::SetWidth(long width) {
    return fw::ComCall([&] {
        m_nWidth = width;
        return S_OK;
    });
}

STDMETHODIMP CZQColumnParams::GetWidth(long* width) {
    return fw::ComCall([&] {
        if (!width) return E_INVALIDARG;
        *width = m_nWidth;
        return S_OK;
    });
}
