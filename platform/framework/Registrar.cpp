/*
 * Turns a registry script into trees of keys and values, then writes those trees to the registry
 * or takes them out again. The text is parsed completely before the first registry call, so a
 * syntax error leaves the registry untouched. Registering and unregistering walk the same entries
 * recursively and stop at the first failure, without undoing the steps already done. The resource
 * entry point decodes the script, adds the module's path as a replacement and hands over to the
 * text entry point.
 */
#include "framework/Registrar.h"

#include "framework/TextConv.h"
#include "framework/UniqueAny.h"

#include <cwctype>
#include <memory>

namespace fw {
namespace {

// A quoted word is never taken as a root name, keyword or type letter, so 'Delete' in quotes is a
// key of that name. A default token is End, which is also what the tokenizer answers after an
// error.
struct Token {
    enum class Kind { Open, Close, Equals, Text, End };
    Kind kind = Kind::End;
    std::wstring text;
    bool quoted = false;
};

bool EqualsNoCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}

struct RootName {
    std::wstring_view name;
    HKEY key;
};

const RootName kRoots[] = {
    {L"HKCR", HKEY_CLASSES_ROOT},  {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    {L"HKCU", HKEY_CURRENT_USER},  {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {L"HKLM", HKEY_LOCAL_MACHINE}, {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {L"HKU", HKEY_USERS},          {L"HKEY_USERS", HKEY_USERS},
};

// Recursive-descent parser for a single run over one text. It keeps only views of the text and the
// replacements, so both must outlive it. After the first error ok_ stays false and every later
// token is End, which lets the nested calls unwind.
class Parser {
public:
    Parser(std::wstring_view text, std::span<const RegistrarReplacement> replacements)
        : text_(text), replacements_(replacements) {}

    std::optional<RegistryScript> Parse() {
        RegistryScript script;
        for (;;) {
            Token t = Next();
            // Tested before End, because a lexical error can also come back as an End token and
            // would otherwise look like a finished script.
            if (!ok_) return std::nullopt;
            if (t.kind == Token::Kind::End) break;
            if (t.kind != Token::Kind::Text) return Fail(L"a root key expected");
            RegistryTree tree;
            for (const auto& r : kRoots)
                if (!t.quoted && EqualsNoCase(t.text, r.name)) tree.root = r.key;
            if (!tree.root) return Fail(L"unknown root key '" + t.text + L"'");
            // The brace needs white space or '}' after it. Written as "HKCR {CLSID", it would
            // start a bare name and arrive here as Text.
            if (Next().kind != Token::Kind::Open) return Fail(L"'{' expected after the root key");
            if (!ParseEntries(tree.entries)) return std::nullopt;
            script.trees.push_back(std::move(tree));
        }
        if (script.trees.empty()) return Fail(L"empty script");
        return script;
    }

    const std::wstring& Error() const { return error_; }

private:
    // Only the first failure is recorded, so a caller may report a bad token without overwriting
    // the tokenizer's more exact message. The offset is the read position at that moment, often
    // just past the token at fault. The return type lets functions that answer an optional return
    // the call directly.
    std::nullopt_t Fail(std::wstring why) {
        if (ok_) error_ = std::move(why) + L" (offset " + std::to_wstring(pos_) + L")";
        ok_ = false;
        return std::nullopt;
    }

    // Entries up to and including the closing '}'.
    bool ParseEntries(std::vector<RegistryEntry>& out) {
        for (;;) {
            Token t = Next();
            if (!ok_) return false;
            if (t.kind == Token::Kind::Close) return true;
            // Also catches End, so a block without its closing '}' is an error.
            if (t.kind != Token::Kind::Text) {
                Fail(L"a key name expected");
                return false;
            }
            RegistryEntry e;
            // A Delete row is complete with its name: it takes neither a value nor children, and
            // what follows starts the next entry.
            if (!t.quoted && EqualsNoCase(t.text, L"Delete")) {
                Token n = Next();
                if (n.kind != Token::Kind::Text) {
                    Fail(L"a key name expected after Delete");
                    return false;
                }
                e.kind = RegistryEntry::Kind::Delete;
                e.name = std::move(n.text);
                out.push_back(std::move(e));
                continue;
            }
            if (!t.quoted && EqualsNoCase(t.text, L"ForceRemove")) e.flag = RegistryEntry::Flag::ForceRemove;
            else if (!t.quoted && EqualsNoCase(t.text, L"NoRemove")) e.flag = RegistryEntry::Flag::NoRemove;
            else if (!t.quoted && EqualsNoCase(t.text, L"val")) e.kind = RegistryEntry::Kind::Value;
            // One prefix word is read, and the token after it is the name whatever it says:
            // "NoRemove val" is a key called val.
            if (e.flag != RegistryEntry::Flag::None || e.kind == RegistryEntry::Kind::Value) {
                t = Next();
                if (t.kind != Token::Kind::Text) {
                    Fail(L"a name expected");
                    return false;
                }
            }
            e.name = std::move(t.text);
            // An empty name is allowed for a value, where it means the key's default value. As a
            // subkey name it would address the parent itself.
            if (e.name.empty() && e.kind == RegistryEntry::Kind::Key) {
                Fail(L"empty key name");
                return false;
            }
            // Only a look ahead, because without '=' or '{' the token belongs to the next entry or
            // closes the block: "A B" makes two sibling keys.
            Token after = Peek();
            if (after.kind == Token::Kind::Equals) {
                Next();
                Token type = Next();
                Token value = Next();
                if (!ok_) return false;
                if (type.kind != Token::Kind::Text || value.kind != Token::Kind::Text) {
                    Fail(L"a type and a value expected after '='");
                    return false;
                }
                // On a key, the text or number becomes its default value; on a val row, the named
                // value. "val Count = d 0x10" stores 16 under Count.
                if (!type.quoted && EqualsNoCase(type.text, L"s")) {
                    e.stringValue = std::move(value.text);
                } else if (!type.quoted && EqualsNoCase(type.text, L"d")) {
                    auto d = ParseDword(value.text);
                    if (!d) {
                        Fail(L"bad DWORD value '" + value.text + L"'");
                        return false;
                    }
                    e.dwordValue = *d;
                } else {
                    Fail(L"unsupported value type '" + type.text + L"'");
                    return false;
                }
                // Looks again after the value, since a key may have both a value and a block, as
                // in "A = s 'x' { B }".
                after = Peek();
            } else if (e.kind == RegistryEntry::Kind::Value) {
                Fail(L"a named value needs '= type value'");
                return false;
            }
            // The look ahead may itself have failed, and such an entry must not be stored.
            if (!ok_) return false;
            if (after.kind == Token::Kind::Open) {
                if (e.kind == RegistryEntry::Kind::Value) {
                    Fail(L"a named value cannot have subkeys");
                    return false;
                }
                Next();
                // The nested call consumes the matching '}', so this loop goes on with the next
                // sibling.
                if (!ParseEntries(e.children)) return false;
            }
            out.push_back(std::move(e));
        }
    }

    // Accepts unsigned decimal, or hexadecimal after 0x. "0x1F" starts at index 2 and gives 1,
    // then 1 * 16 + 15 = 31. A sign, a blank or "0x" alone is refused.
    static std::optional<DWORD> ParseDword(const std::wstring& s) {
        if (s.empty()) return std::nullopt;
        size_t i = 0;
        int base = 10;
        if (s.size() > 2 && s[0] == L'0' && (s[1] == L'x' || s[1] == L'X')) {
            base = 16;
            i = 2;
        }
        unsigned long long v = 0;
        for (; i < s.size(); ++i) {
            int digit;
            wchar_t c = s[i];
            if (c >= L'0' && c <= L'9') digit = c - L'0';
            else if (base == 16 && c >= L'a' && c <= L'f') digit = c - L'a' + 10;
            else if (base == 16 && c >= L'A' && c <= L'F') digit = c - L'A' + 10;
            else return std::nullopt;
            v = v * base + digit;
            // Checked after each digit, so v is below 2^32 before every multiplication and the
            // 64-bit sum cannot overflow. 4294967295 passes and 4294967296 is refused.
            if (v > 0xFFFFFFFFull) return std::nullopt;
        }
        return static_cast<DWORD>(v);
    }

    // Restores the position but not the error state, so callers still have to test ok_ afterwards.
    Token Peek() {
        size_t save = pos_;
        Token t = Next();
        pos_ = save;
        return t;
    }

    Token Next() {
        Token t;
        if (!ok_) return t;
        while (pos_ < text_.size() && std::iswspace(text_[pos_])) ++pos_;
        if (pos_ >= text_.size()) return t;
        wchar_t c = text_[pos_];
        if (c == L'{') {
            // "{" followed by a non-blank is a bare name such as a GUID key, up to its "}".
            if (pos_ + 1 < text_.size() && !std::iswspace(text_[pos_ + 1]) && text_[pos_ + 1] != L'}') {
                size_t end = text_.find(L'}', pos_);
                if (end == std::wstring_view::npos) {
                    Fail(L"unterminated '{' name");
                    return t;
                }
                t.kind = Token::Kind::Text;
                // Both braces stay in the name: for "{AB}" at position 10, end is 13 and 4
                // characters are taken.
                t.text = Expand(text_.substr(pos_, end + 1 - pos_));
                pos_ = end + 1;
                return t;
            }
            ++pos_;
            t.kind = Token::Kind::Open;
            return t;
        }
        if (c == L'}') {
            ++pos_;
            t.kind = Token::Kind::Close;
            return t;
        }
        if (c == L'=') {
            ++pos_;
            t.kind = Token::Kind::Equals;
            return t;
        }
        t.kind = Token::Kind::Text;
        if (c == L'\'') {
            std::wstring raw;
            ++pos_;
            for (;;) {
                if (pos_ >= text_.size()) {
                    Fail(L"unterminated quoted text");
                    return t;
                }
                if (text_[pos_] == L'\'') {
                    // A doubled quote stands for one quote inside the text, so 'it''s' reads as
                    // it's; a single one ends the token.
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == L'\'') {
                        raw += L'\'';
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                raw += text_[pos_++];
            }
            t.quoted = true;
            t.text = Expand(raw);
            return t;
        }
        // The first character is no blank, brace, '=' or quote, so a bare word has at least one
        // character and the position always moves on. "A=s" splits into three tokens.
        size_t start = pos_;
        while (pos_ < text_.size() && !std::iswspace(text_[pos_]) && text_[pos_] != L'{' && text_[pos_] != L'}' &&
               text_[pos_] != L'=' && text_[pos_] != L'\'')
            ++pos_;
        t.text = Expand(text_.substr(start, pos_ - start));
        return t;
    }

    // Replacements are expanded inside tokens, so a replaced value (a path with a
    // quote in it) can never change the structure of the script.
    std::wstring Expand(std::wstring_view raw) {
        std::wstring out;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != L'%') {
                out += raw[i];
                continue;
            }
            size_t end = raw.find(L'%', i + 1);
            if (end == std::wstring_view::npos) {
                Fail(L"unterminated %name%");
                return out;
            }
            std::wstring_view name = raw.substr(i + 1, end - i - 1);
            if (name.empty()) {
                // Two percent signs give one: in "5%%" i is 1, end is 2 and the name between them
                // is empty.
                out += L'%';
            } else {
                const RegistrarReplacement* found = nullptr;
                // The search does not stop at a match, so with equal names, compared without case,
                // the last replacement wins.
                for (const auto& r : replacements_)
                    if (EqualsNoCase(r.name, name)) found = &r;
                if (!found) {
                    Fail(L"no value for %" + std::wstring(name) + L"%");
                    return out;
                }
                // The value is appended without being scanned again, so percent signs in it stay
                // as they are.
                out += found->value;
            }
            i = end;
        }
        return out;
    }

    std::wstring_view text_;
    std::span<const RegistrarReplacement> replacements_;
    size_t pos_ = 0;
    bool ok_ = true;
    std::wstring error_;
};

// Something already absent counts as deleted, which lets registration and unregistration be
// repeated.
bool IsGone(LONG rc) { return rc == ERROR_FILE_NOT_FOUND || rc == ERROR_PATH_NOT_FOUND; }

// Writes the string or the number of an entry; a null name means the key's default value. An entry
// with neither writes nothing and succeeds, as for a key that only groups others.
HRESULT SetValue(HKEY key, const wchar_t* name, const RegistryEntry& e) {
    LONG rc = ERROR_SUCCESS;
    if (e.stringValue) {
        const auto& s = *e.stringValue;
        // The size is in bytes and includes the terminating zero: "ab" is stored as 6 bytes.
        rc = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(s.c_str()),
                            static_cast<DWORD>((s.size() + 1) * sizeof(wchar_t)));
    } else if (e.dwordValue) {
        DWORD d = *e.dwordValue;
        rc = RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&d), sizeof d);
    }
    return HRESULT_FROM_WIN32(rc);
}

// Works in script order, so a Delete row clears a key before later rows of the same block create
// it again.
HRESULT Register(HKEY parent, const std::vector<RegistryEntry>& entries) {
    for (const auto& e : entries) {
        switch (e.kind) {
        case RegistryEntry::Kind::Value: {
            HRESULT hr = SetValue(parent, e.name.c_str(), e);
            if (FAILED(hr)) return hr;
            break;
        }
        case RegistryEntry::Kind::Delete: {
            LONG rc = RegDeleteTreeW(parent, e.name.c_str());
            if (rc != ERROR_SUCCESS && !IsGone(rc)) return HRESULT_FROM_WIN32(rc);
            // The result is ignored because the tree deletion may already have taken the key
            // itself.
            RegDeleteKeyW(parent, e.name.c_str());
            break;
        }
        case RegistryEntry::Kind::Key: {
            // Clears the old key first, so no earlier values or subkeys survive under the new one.
            // Other keys are merged with what is there.
            if (e.flag == RegistryEntry::Flag::ForceRemove) {
                LONG rc = RegDeleteTreeW(parent, e.name.c_str());
                if (rc != ERROR_SUCCESS && !IsGone(rc)) return HRESULT_FROM_WIN32(rc);
                RegDeleteKeyW(parent, e.name.c_str());
            }
            HKEY raw = nullptr;
            // Opens the key if it exists and creates it otherwise.
            LONG rc = RegCreateKeyExW(parent, e.name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &raw, nullptr);
            if (rc != ERROR_SUCCESS) return HRESULT_FROM_WIN32(rc);
            UniqueHkey key(raw);
            HRESULT hr = SetValue(key.get(), nullptr, e);
            if (FAILED(hr)) return hr;
            // The children are written relative to this key, so its handle must stay open during
            // the recursion.
            hr = Register(key.get(), e.children);
            if (FAILED(hr)) return hr;
            break;
        }
        }
    }
    return S_OK;
}

// A failed query answers true, so in doubt the key is kept. Values are not looked at.
bool HasSubkeys(HKEY key) {
    DWORD subkeys = 0;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr) != ERROR_SUCCESS)
        return true;
    return subkeys != 0;
}

// Removes children before their key, because RegDeleteKeyW refuses a key that still has subkeys.
HRESULT Unregister(HKEY parent, const std::vector<RegistryEntry>& entries) {
    for (const auto& e : entries) {
        // What a Delete row removed at registration is not known here, so there is nothing to put
        // back.
        if (e.kind == RegistryEntry::Kind::Delete) continue;
        if (e.kind == RegistryEntry::Kind::Value) {
            LONG rc = RegDeleteValueW(parent, e.name.c_str());
            if (rc != ERROR_SUCCESS && !IsGone(rc)) return HRESULT_FROM_WIN32(rc);
            continue;
        }
        // The whole tree goes, including subkeys the script does not list, so the children are not
        // walked.
        if (e.flag == RegistryEntry::Flag::ForceRemove) {
            LONG rc = RegDeleteTreeW(parent, e.name.c_str());
            if (rc != ERROR_SUCCESS && !IsGone(rc)) return HRESULT_FROM_WIN32(rc);
            rc = RegDeleteKeyW(parent, e.name.c_str());
            if (rc != ERROR_SUCCESS && !IsGone(rc)) return HRESULT_FROM_WIN32(rc);
            continue;
        }
        HKEY raw = nullptr;
        LONG rc = RegOpenKeyExW(parent, e.name.c_str(), 0, KEY_ALL_ACCESS, &raw);
        // Without the key there is nothing below it to remove, and the siblings still get their
        // turn.
        if (IsGone(rc)) continue;
        if (rc != ERROR_SUCCESS) return HRESULT_FROM_WIN32(rc);
        UniqueHkey key(raw);
        HRESULT hr = Unregister(key.get(), e.children);
        if (FAILED(hr)) return hr;
        // Tested after the recursion: the children of a NoRemove key are unregistered, while the
        // key and its default value remain.
        if (e.flag == RegistryEntry::Flag::NoRemove) continue;
        // A key that gained subkeys no script wrote stays.
        bool keep = HasSubkeys(key.get());
        // Closed before the deletion, since a deleted key lingers until its last handle is closed.
        key.reset();
        if (!keep) {
            rc = RegDeleteKeyW(parent, e.name.c_str());
            if (rc != ERROR_SUCCESS && !IsGone(rc)) return HRESULT_FROM_WIN32(rc);
        }
    }
    return S_OK;
}

}  // namespace

std::optional<RegistryScript>
ParseRegistryScript(std::wstring_view text, std::span<const RegistrarReplacement> replacements, std::wstring* error) {
    Parser p(text, replacements);
    auto script = p.Parse();
    // The message is written only on failure, and error may be null when the caller does not want
    // it.
    if (!script && error) *error = p.Error();
    return script;
}

HRESULT ApplyRegistryScript(const RegistryScript& script, bool doRegister) {
    for (const auto& tree : script.trees) {
        HRESULT hr = doRegister ? Register(tree.root, tree.entries) : Unregister(tree.root, tree.entries);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

HRESULT UpdateRegistryFromScript(std::wstring_view text, bool doRegister,
                                 std::span<const RegistrarReplacement> replacements) {
    try {
        auto script = ParseRegistryScript(text, replacements);
        // The parser's message is not passed on here; a caller who needs it uses
        // ParseRegistryScript directly.
        if (!script) return E_INVALIDARG;
        return ApplyRegistryScript(*script, doRegister);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT UpdateRegistryFromResource(HMODULE module, UINT resourceId, bool doRegister,
                                   std::span<const RegistrarReplacement> extra) {
    try {
        HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(resourceId), L"REGISTRY");
        if (!res) return HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND);
        HGLOBAL loaded = LoadResource(module, res);
        const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
        DWORD size = SizeofResource(module, res);
        if (!bytes) return HRESULT_FROM_WIN32(GetLastError());
        while (size > 0 && bytes[size - 1] == '\0') --size;

        const std::optional<std::wstring> decoded = ToWideStrict(std::string_view(bytes, size), CP_UTF8);
        // Bytes that do not decode stop here, before any registry change.
        if (!decoded) return E_INVALIDARG;
        const std::wstring& text = *decoded;

        std::wstring path(MAX_PATH, L'\0');
        for (;;) {
            DWORD n = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
            if (n == 0) return HRESULT_FROM_WIN32(GetLastError());
            // A result equal to the buffer size means the path was cut off, so the buffer doubles,
            // from 260 to 520 and so on, until the result is smaller.
            if (n < path.size()) {
                path.resize(n);
                break;
            }
            path.resize(path.size() * 2);
        }
        std::vector<RegistrarReplacement> all{{L"MODULE", path}};
        // The caller's replacements come after MODULE, so one with the same name takes its place.
        all.insert(all.end(), extra.begin(), extra.end());
        return UpdateRegistryFromScript(text, doRegister, all);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

}  // namespace fw
