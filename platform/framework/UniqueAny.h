// One owner for every kind of handle: each kind is a traits struct and a one-line alias.
#pragma once
#include <windows.h>
#include <utility>

namespace fw {

// Traits: `type`, `static type invalid()`, `static void close(type)`.
template <class Traits>
class UniqueAny {
public:
    using type = typename Traits::type;

    UniqueAny() noexcept = default;
    explicit UniqueAny(type h) noexcept : m_h(h) {}
    UniqueAny(const UniqueAny&) = delete;
    UniqueAny& operator=(const UniqueAny&) = delete;
    UniqueAny(UniqueAny&& o) noexcept : m_h(o.release()) {}
    UniqueAny& operator=(UniqueAny&& o) noexcept {
        if (this != &o) reset(o.release());
        return *this;
    }
    ~UniqueAny() { reset(); }

    type get() const noexcept { return m_h; }
    bool valid() const noexcept { return m_h != Traits::invalid(); }
    explicit operator bool() const noexcept { return valid(); }

    // The member is cleared before the old handle is closed.
    void reset(type h = Traits::invalid()) noexcept {
        type old = std::exchange(m_h, h);
        if (old != Traits::invalid()) Traits::close(old);
    }
    type release() noexcept { return std::exchange(m_h, Traits::invalid()); }

    // Out parameter: closes what was held, hands out the address.
    type* put() noexcept {
        reset();
        return &m_h;
    }

private:
    type m_h = Traits::invalid();
};

template <class T, auto Close>
struct NullTraits {
    using type = T;
    static constexpr T invalid() noexcept { return nullptr; }
    static void close(T h) noexcept { Close(h); }
};

struct FileHandleTraits {
    using type = HANDLE;
    static HANDLE invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void close(HANDLE h) noexcept { ::CloseHandle(h); }
};

inline void CloseRegKey(HKEY k) noexcept { ::RegCloseKey(k); }
inline void DeleteGdiObject(HGDIOBJ h) noexcept { ::DeleteObject(h); }

using UniqueHandle = UniqueAny<NullTraits<HANDLE, ::CloseHandle>>;  // events, mappings, ...
using UniqueFile = UniqueAny<FileHandleTraits>;                     // CreateFile
using UniqueHkey = UniqueAny<NullTraits<HKEY, CloseRegKey>>;
using UniqueWindow = UniqueAny<NullTraits<HWND, ::DestroyWindow>>;  // windows we own
using UniqueMenu = UniqueAny<NullTraits<HMENU, ::DestroyMenu>>;
using UniqueIcon = UniqueAny<NullTraits<HICON, ::DestroyIcon>>;
using UniqueCursor = UniqueAny<NullTraits<HCURSOR, ::DestroyCursor>>;
using UniqueHdc = UniqueAny<NullTraits<HDC, ::DeleteDC>>;  // CreateCompatibleDC
using UniqueModule = UniqueAny<NullTraits<HMODULE, ::FreeLibrary>>;
using UniqueMapView = UniqueAny<NullTraits<LPVOID, ::UnmapViewOfFile>>;
template <class G>
using UniqueGdi = UniqueAny<NullTraits<G, DeleteGdiObject>>;
using UniqueBrush = UniqueGdi<HBRUSH>;
using UniquePen = UniqueGdi<HPEN>;
using UniqueFont = UniqueGdi<HFONT>;
using UniqueBitmap = UniqueGdi<HBITMAP>;
using UniqueRgn = UniqueGdi<HRGN>;

}  // namespace fw
