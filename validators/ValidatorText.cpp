/*
 * Builds messages by filling a name into given or string-table texts, and hands texts out as
 * BSTRs. The formatting functions share Expand, where a null name pointer means there is no
 * argument. ErrorTextOut remembers whether it has written, so a later text can replace an earlier
 * one.
 */
#include "validators/ValidatorText.h"

#include "framework/Bstr.h"
#include "framework/Hresult.h"
#include "framework/ModuleState.h"

namespace zq {
namespace {

// Copies `text`, replacing `%%` by `%` and, while `name` is given, the first `%s` by it.
std::string Expand(std::string_view text, const std::string_view* name) {
    std::string out;
    out.reserve(text.size() + (name ? name->size() : 0));
    // Starting as used leaves each "%s" in place when there is no name.
    bool nameUsed = name == nullptr;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (::IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < text.size()) {
            out.append(text.substr(i, 2));
            i += 2;
            continue;
        }
        if (c == '%' && i + 1 < text.size()) {
            const char next = text[i + 1];
            // Tested before "%s", so "%%s" yields a literal "%s". With the name A, "5%% of %s, %s"
            // becomes "5% of A, %s".
            if (next == '%') {
                out.push_back('%');
                i += 2;
                continue;
            }
            if (next == 's' && !nameUsed) {
                out.append(*name);
                nameUsed = true;
                i += 2;
                continue;
            }
        }
        out.push_back(c);
        ++i;
    }
    return out;
}

}  // namespace

std::string FormatWithName(std::string_view text, std::string_view name) { return Expand(text, &name); }

std::string FormatNoArg(std::string_view text) { return Expand(text, nullptr); }

std::string MessageWithName(UINT id, std::string_view name) { return FormatWithName(fw::LoadString(id), name); }

std::string Message(UINT id) { return FormatNoArg(fw::LoadString(id)); }

HRESULT ErrorTextOut::Set(std::string_view narrowText) noexcept {
    FW_RETURN_HR_IF_NULL(E_POINTER, m_out);
    return fw::Guarded([&]() -> HRESULT {
        fw::Bstr text = fw::Bstr::FromNarrow(narrowText);
        // Only a text this object wrote is freed; before that, *m_out holds whatever the caller
        // left there. The new text already exists, so a failed conversion does not cost the old
        // one.
        if (m_written) ::SysFreeString(*m_out);
        *m_out = text.release();
        m_written = true;
        return S_OK;
    });
}

}  // namespace zq
