#pragma once
// An in-memory dialog template, so a test makes a real "#32770" dialog without a resource.
#include <windows.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class DialogTemplate {
public:
    // Pixel-exact layout is not what these tests check; units are dialog units.
    DialogTemplate(DWORD style, short cx, short cy) {
        DLGTEMPLATE t{};
        t.style = style;
        t.cx = cx;
        t.cy = cy;
        Append(&t, sizeof t);
        Word(0);  // menu
        Word(0);  // class: the dialog class
        Word(0);  // title
    }

    // `atom`: 0x0080 button, 0x0081 edit, 0x0082 static.
    DialogTemplate& Item(WORD atom, WORD id, DWORD style, short x, short y, short cx, short cy) {
        Align();
        DLGITEMTEMPLATE item{};
        item.style = style | WS_CHILD | WS_VISIBLE;
        item.x = x;
        item.y = y;
        item.cx = cx;
        item.cy = cy;
        item.id = id;
        Append(&item, sizeof item);
        Word(0xFFFF);
        Word(atom);
        Word(0);  // title
        Word(0);  // creation data
        auto* header = reinterpret_cast<DLGTEMPLATE*>(m_bytes.data());
        ++header->cdit;
        return *this;
    }

    HWND CreateModeless(HWND parent, DLGPROC proc = DefaultProc, LPARAM param = 0) const {
        Align4Copy();
        return ::CreateDialogIndirectParamA(
            ::GetModuleHandleA(nullptr), reinterpret_cast<const DLGTEMPLATE*>(m_aligned.data()), parent, proc, param);
    }

private:
    static INT_PTR CALLBACK DefaultProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

    void Append(const void* p, size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        m_bytes.insert(m_bytes.end(), b, b + n);
    }
    void Word(WORD w) { Append(&w, sizeof w); }
    void Align() {
        while (m_bytes.size() % 4) m_bytes.push_back(0);
    }
    // The template must start DWORD-aligned.
    void Align4Copy() const {
        m_aligned.assign((m_bytes.size() + 3) / 4, 0);
        std::memcpy(m_aligned.data(), m_bytes.data(), m_bytes.size());
    }

    std::vector<std::uint8_t> m_bytes;
    mutable std::vector<DWORD> m_aligned;
};
