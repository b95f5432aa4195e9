#pragma once
// Registry scripts: the registrar grammar of the module's REGISTRY resources.
//
//   script    := { rootkey '{' entries '}' }
//   entries   := { entry }
//   entry     := [ 'ForceRemove' | 'NoRemove' | 'val' ] name [ '=' type value ] [ '{' entries '}' ]
//              | 'Delete' name
//   type      := 's' (string) | 'd' (DWORD, decimal or 0x hex)
//   name      := 'quoted text' ('' is a quote) | bare token
//
// A script is parsed whole before anything is written: a malformed script
// changes nothing. %NAME% is replaced from the replacement table (%MODULE%
// is always supplied); %% is a percent sign; an unknown %NAME% is an error.
#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fw {

struct RegistrarReplacement {
    std::wstring name;  // without the percent signs
    std::wstring value;
};

struct RegistryEntry {
    enum class Kind { Key, Value, Delete };
    enum class Flag { None, ForceRemove, NoRemove };
    Kind kind = Kind::Key;
    Flag flag = Flag::None;
    std::wstring name;
    std::optional<std::wstring> stringValue;
    std::optional<DWORD> dwordValue;
    std::vector<RegistryEntry> children;
};

struct RegistryTree {
    HKEY root = nullptr;
    std::vector<RegistryEntry> entries;
};

struct RegistryScript {
    std::vector<RegistryTree> trees;
};

// Parses a script; nullopt (and the reason in *error when given) on any fault.
std::optional<RegistryScript> ParseRegistryScript(std::wstring_view text,
                                                  std::span<const RegistrarReplacement> replacements,
                                                  std::wstring* error = nullptr);

// Applies a parsed script. Unregistration tolerates keys that are already gone.
HRESULT ApplyRegistryScript(const RegistryScript& script, bool doRegister);

// Parses and applies script text in one step (E_INVALIDARG for a malformed script).
HRESULT UpdateRegistryFromScript(std::wstring_view text, bool doRegister,
                                 std::span<const RegistrarReplacement> replacements);

// Loads REGISTRY resource `resourceId` of `module` and applies it with %MODULE%
// set to the module's full path plus the extra replacements.
HRESULT UpdateRegistryFromResource(HMODULE module, UINT resourceId, bool doRegister,
                                   std::span<const RegistrarReplacement> extra = {});

}  // namespace fw
