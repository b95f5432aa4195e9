/*
 * Brings up a multi-list control ready for use and counts the paints of its grid. The constructor
 * runs a chain: control made, interface queried, host application set, description built, Init
 * called, grid window found and subclassed. The first failing step records its text through Fail,
 * which also drops the list pointer, so a failed form has a null List() and a Count() of -1. The
 * HRESULT formatter here serves that failure text.
 */
#include "MultiListForm.h"

#include <commctrl.h>

#include <cstdio>
#include <utility>

#include "framework/Bstr.h"

namespace bench {
namespace {

constexpr int kGridItem = 201;  // the list's grid in its dialog

struct Column {
    const wchar_t* title;
    tColumnType type;
};
constexpr Column kColumns[] = {{L"Object", TEXT_COLUMN},
                               {L"Bitmap", BITMAP_COLUMN},
                               {L"Check", CHECKBOX_COLUMN},
                               {L"Coordinate", COORDINATE_COLUMN},
                               {L"Static", STATIC_COLUMN}};

}  // namespace

std::string HresultText(HRESULT hr) {
    // Wine's system messages lack some of the class-creation codes.
    static constexpr std::pair<HRESULT, const char*> kKnown[] = {
        {REGDB_E_CLASSNOTREG, "class not registered"},
        {CLASS_E_CLASSNOTAVAILABLE, "class not available from its server"},
        {E_NOINTERFACE, "no such interface"}};
    // FormatMessageA writes nothing for a code it does not know, so the buffer stays empty and the
    // table below can supply the text.
    char text[256] = {};
    ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, DWORD(hr), 0, text,
                     sizeof text, nullptr);
    std::string message(text);
    for (const auto& [code, known] : kKnown)
        if (message.empty() && hr == code) message = known;
    // System messages end in a full stop and a line break; these are cut so that the text fits
    // inside the parentheses.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    // "0x", eight digits and the terminator need 11 characters.
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
    return message.empty() ? code : std::string(code) + " (" + message + ")";
}

MultiListForm::MultiListForm(HWND parent, const RECT& where, IHBXApplication* app)
    : m_ax(parent, CLSID_ZQMultiList, where) {
    if (FAILED(m_ax.Created())) {
        Fail("ZQMultiList cannot be made by its CLSID", m_ax.Created());
        return;
    }
    fw::ComPtr<IZQMultiListDescription> description;
    if (HRESULT hr = m_ax.Query(m_list); FAILED(hr)) {
        Fail("the control has no IZQMultiList", hr);
        return;
    }
    if (HRESULT hr = m_list->setApplication(app); FAILED(hr)) {
        Fail("setApplication", hr);
        return;
    }
    if (HRESULT hr = Describe(description); FAILED(hr)) {
        Fail("the list description", hr);
        return;
    }
    if (HRESULT hr = m_list->Init(description.get()); FAILED(hr)) {
        Fail("Init", hr);
        return;
    }
    const HWND dialog = m_ax.ControlWindow();
    m_grid = dialog ? ::GetDlgItem(dialog, kGridItem) : nullptr;
    // The subclass keeps a raw pointer to this object, so the form must stay at one address
    // (copying is deleted) and the destructor must take the subclass off.
    if (!m_grid) Fail("the list has no grid window", E_FAIL);
    else ::SetWindowSubclass(m_grid, &CountPaints, 1, DWORD_PTR(this));
}

MultiListForm::~MultiListForm() {
    // The grid may have been destroyed with its parent already. If it still lives, the subclass
    // goes first, since m_ax destroys the window after this body and its messages would otherwise
    // reach a half-destroyed object.
    if (m_grid && ::IsWindow(m_grid)) ::RemoveWindowSubclass(m_grid, &CountPaints, 1);
    m_list.reset();
}

LRESULT CALLBACK MultiListForm::CountPaints(HWND wnd, UINT msg, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR self) {
    // The message is counted and still passed on; without the default handling the grid would
    // neither paint nor validate its update region.
    if (msg == WM_PAINT) ++reinterpret_cast<MultiListForm*>(self)->m_paints;
    return ::DefSubclassProc(wnd, msg, w, l);
}

void MultiListForm::Fail(const char* what, HRESULT hr) {
    m_failure = std::string(what) + ": " + HresultText(hr);
    m_list.reset();
}

HRESULT MultiListForm::Describe(fw::ComPtr<IZQMultiListDescription>& description) const {
    // One hr runs through the whole method: after the first failure each later step is skipped,
    // the loop just runs out, and that first code is returned.
    HRESULT hr = ::CoCreateInstance(CLSID_ZQMultiListDescription, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IZQMultiListDescription, description.put_void());
    fw::ComPtr<IZQColumnParamsCollection> columns;
    if (SUCCEEDED(hr))
        hr = ::CoCreateInstance(CLSID_ZQColumnParamsCollection, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IZQColumnParamsCollection, columns.put_void());
    for (const Column& c : kColumns) {
        fw::ComPtr<IZQColumnParams> column;
        if (SUCCEEDED(hr))
            hr = ::CoCreateInstance(CLSID_ZQColumnParams, nullptr, CLSCTX_INPROC_SERVER, IID_IZQColumnParams,
                                    column.put_void());
        if (SUCCEEDED(hr)) hr = column->SetParams(fw::Bstr(c.title).get(), c.type);
        if (SUCCEEDED(hr)) hr = columns->AddObj(column.get());
    }
    if (SUCCEEDED(hr)) hr = description->Set(columns.get(), 0);
    return hr;
}

long MultiListForm::Count() const {
    long count = -1;
    // -1 cannot be mistaken for an empty list, whose count is 0.
    if (!m_list || FAILED(m_list->GetItemsCount(&count))) return -1;
    return count;
}

}  // namespace bench
