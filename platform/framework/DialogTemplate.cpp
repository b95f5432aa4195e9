/*
 * Rewrites a dialog resource so that the dialog manager can create dialogs with ActiveX items.
 * Load walks the extended template item by item, copies ordinary items and replaces those whose
 * class is a CLSID with a control-site window, packing CLSID and init record into the item's
 * creation data. ReadCreationData unpacks the same layout when that window is created, so the two
 * must change together. Malformed input makes Load return an empty template.
 */
#include "framework/DialogTemplate.h"

#include <ole2.h>

#include <cstring>
#include <map>
#include <string>

namespace fw {

namespace {

constexpr WORD kRtDialog = 5;
constexpr WORD kRtDlgInit = 240;
// Marks creation data written by Load; ReadCreationData refuses anything without it.
constexpr char kMagic[4] = {'Z', 'Q', 'A', 'X'};

// Points into the loaded module and owns nothing, so it is valid as long as the module stays
// loaded. Null bytes mean not found.
struct Resource {
    const BYTE* bytes = nullptr;
    size_t size = 0;
};

Resource Find(HINSTANCE instance, UINT id, WORD type) {
    const HRSRC res = ::FindResourceW(instance, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(type));
    if (!res) return {};
    const HGLOBAL data = ::LoadResource(instance, res);
    const void* bytes = data ? ::LockResource(data) : nullptr;
    return bytes ? Resource{static_cast<const BYTE*>(bytes), ::SizeofResource(instance, res)} : Resource{};
}

// Copies byte by byte because fields in these resources need not be aligned for T.
template <class T>
T Read(const BYTE* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Length of a "string or ordinal" field at p, bounded by end; 0 when it runs past end.
size_t SzOrOrdLength(const BYTE* p, const BYTE* end) {
    if (end - p < 2) return 0;
    const WORD first = Read<WORD>(p);
    // A zero word is an empty field of 2 bytes, and 0xFFFF introduces an ordinal of 4. Otherwise
    // the length includes the terminator: "OK" takes 6 bytes.
    if (first == 0) return 2;
    if (first == 0xFFFF) return end - p >= 4 ? 4 : 0;
    for (const BYTE* q = p; end - q >= 2; q += 2)
        if (Read<WORD>(q) == 0) return static_cast<size_t>(q - p) + 2;
    return 0;
}

// Rounds up to a multiple of four: 5 becomes 8, 8 stays 8.
size_t AlignUp(size_t n) { return (n + 3) & ~size_t{3}; }

// A record is a WORD id, a WORD message, a DWORD length and the data. With length 20, a record at
// 0 has its data at 8 and the next record at 28. Id 0 or a truncated record ends the list and
// keeps what was read so far; for a repeated id the last record wins.
std::map<WORD, std::pair<WORD, std::vector<BYTE>>> ReadInitData(Resource init) {
    std::map<WORD, std::pair<WORD, std::vector<BYTE>>> records;
    size_t at = 0;
    while (at + 2 <= init.size) {
        const WORD id = Read<WORD>(init.bytes + at);
        if (id == 0 || at + 8 > init.size) break;
        const WORD message = Read<WORD>(init.bytes + at + 2);
        const DWORD length = Read<DWORD>(init.bytes + at + 4);
        at += 8;
        // The check above keeps at within size, so the subtraction cannot wrap.
        if (length > init.size - at) break;
        records[id] = {message, std::vector<BYTE>(init.bytes + at, init.bytes + at + length)};
        at += length;
    }
    return records;
}

class Writer {
public:
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const BYTE*>(p);
        m_out.insert(m_out.end(), b, b + n);
    }
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
    // Pads relative to the start of the buffer, which therefore has to coincide with the start of
    // the template.
    void Align() { m_out.resize(AlignUp(m_out.size()), 0); }
    std::vector<BYTE>& out() { return m_out; }

private:
    std::vector<BYTE> m_out;
};

}  // namespace

DialogTemplate DialogTemplate::Load(HINSTANCE instance, UINT id) {
    DialogTemplate result;
    const Resource dialog = Find(instance, id, kRtDialog);
    if (!dialog.bytes || dialog.size < sizeof(DLGTEMPLATE)) return result;
    const BYTE* const begin = dialog.bytes;
    const BYTE* const end = begin + dialog.size;
    Writer w;

    const bool extended = Read<WORD>(begin) == 1 && Read<WORD>(begin + 2) == 0xFFFF;
    if (!extended) {
        // Only extended templates carry ActiveX items; a plain one is used as it is.
        w.Bytes(begin, dialog.size);
    } else {
        // Sizes of the fixed parts of the extended header and item, before their variable-length
        // fields.
        constexpr size_t kHeader = 26, kItemFixed = 24;
        if (dialog.size < kHeader) return result;
        const DWORD style = Read<DWORD>(begin + 12);
        const WORD count = Read<WORD>(begin + 16);
        const BYTE* p = begin + kHeader;
        for (int field = 0; field < 3; ++field) {  // menu, class, title
            const size_t n = SzOrOrdLength(p, end);
            if (!n) return result;
            p += n;
        }
        if (style & DS_SETFONT) {
            if (end - p < 6) return result;
            p += 6;  // point size, weight, italic, charset
            const size_t n = SzOrOrdLength(p, end);
            if (!n) return result;
            p += n;
        }
        // The header is copied unchanged, item count included, because every item is replaced one
        // for one.
        w.Bytes(begin, static_cast<size_t>(p - begin));

        const auto init = ReadInitData(Find(instance, id, kRtDlgInit));
        for (WORD i = 0; i < count; ++i) {
            // Items start on DWORD boundaries counted from the template's start. Aligning may step
            // past end, hence the signed comparison that follows.
            p = begin + AlignUp(static_cast<size_t>(p - begin));
            if (end - p < static_cast<ptrdiff_t>(kItemFixed)) return result;
            const BYTE* const item = p;
            const DWORD itemId = Read<DWORD>(item + 20);
            p += kItemFixed;
            const BYTE* const cls = p;
            const size_t classLength = SzOrOrdLength(p, end);
            if (!classLength) return result;
            p += classLength;
            const BYTE* const title = p;
            const size_t titleLength = SzOrOrdLength(p, end);
            if (!titleLength) return result;
            p += titleLength;
            if (end - p < 2) return result;
            const WORD extra = Read<WORD>(p);
            if (static_cast<size_t>(end - p) < 2u + extra) return result;
            const BYTE* const extraBytes = p + 2;
            p += 2 + extra;

            CLSID clsid{};
            bool activeX = false;
            if (Read<WORD>(cls) == L'{') {
                // Characters without the terminator: a 38-character CLSID string has classLength
                // 78, and 78 / 2 - 1 is 38.
                std::wstring name(classLength / 2 - 1, L'\0');
                std::memcpy(name.data(), cls, classLength - 2);
                activeX = SUCCEEDED(::CLSIDFromString(name.c_str(), &clsid));
            }
            w.Align();
            w.Bytes(item, kItemFixed);
            // A braced class name that does not parse as a CLSID is copied like any ordinary
            // class.
            if (!activeX) {
                w.Bytes(cls, classLength);
                w.Bytes(title, titleLength);
                w.Value(extra);
                w.Bytes(extraBytes, extra);
                continue;
            }
            ++result.m_hosted;
            // sizeof includes the terminator the template needs. The item's own extra bytes are
            // not carried over; the creation data below takes their place.
            w.Bytes(kControlSiteClass, sizeof kControlSiteClass);
            w.Bytes(title, titleLength);
            WORD message = 0;
            const std::vector<BYTE>* data = nullptr;
            // Init records carry 16-bit ids, so the item id is narrowed for the lookup. Without a
            // record, message stays 0 and the control is initialised as new.
            if (auto it = init.find(static_cast<WORD>(itemId)); it != init.end()) {
                message = it->second.first;
                data = &it->second.second;
            }
            const DWORD length = data ? static_cast<DWORD>(data->size()) : 0;
            const size_t creation = sizeof kMagic + sizeof clsid + sizeof message + sizeof length + length;
            // The count is a WORD. The fixed part takes 26 bytes, so at most 65509 bytes of init
            // data fit; more makes the whole load come back empty.
            if (creation > 0xFFFF) return result;
            w.Value(static_cast<WORD>(creation));
            w.Bytes(kMagic, sizeof kMagic);
            w.Value(clsid);
            w.Value(message);
            w.Value(length);
            if (length) w.Bytes(data->data(), length);
        }
    }
    std::vector<BYTE>& out = w.out();
    // Rounded up to whole DWORDs with zero padding: 30 bytes take 8 DWORDs.
    result.m_words.assign(AlignUp(out.size()) / 4, 0);
    std::memcpy(result.m_words.data(), out.data(), out.size());
    return result;
}

bool DialogTemplate::ReadCreationData(const void* createParams, HostedControlInit& out) {
    if (!createParams) return false;
    const auto* p = static_cast<const BYTE*>(createParams);
    const WORD size = Read<WORD>(p);
    constexpr size_t kFixed = sizeof kMagic + sizeof(CLSID) + sizeof(WORD) + sizeof(DWORD);
    // The size is checked before the tag is compared, and it also keeps size - kFixed below from
    // wrapping.
    if (size < kFixed || std::memcmp(p + 2, kMagic, sizeof kMagic) != 0) return false;
    p += 2 + sizeof kMagic;
    out.clsid = Read<CLSID>(p);
    out.message = Read<WORD>(p + sizeof(CLSID));
    const DWORD length = Read<DWORD>(p + sizeof(CLSID) + sizeof(WORD));
    // The stored length must fit in the creation data. On this failure clsid and message are
    // already overwritten, so out is usable only after true.
    if (length > size - kFixed) return false;
    const BYTE* data = p + sizeof(CLSID) + sizeof(WORD) + sizeof(DWORD);
    out.data.assign(data, data + length);
    return true;
}

}  // namespace fw
