/*
 * Runs registry scripts against the real HKEY_CURRENT_USER hive and reads the outcome back with
 * plain registry calls. A script test holds a Scratch object that empties one private key, passes
 * its script to fw::UpdateRegistryFromScript with true to write or false to remove, then checks
 * the result through KeyExists and ReadString. The tests share that one key, so two runs at once
 * under the same user would disturb each other. The last test asks for a script from a module
 * resource and touches no key.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "framework/Registrar.h"

namespace {

// The scripts below spell this key out themselves, as ZQRegistrarTest under Software. Change both
// together, or the cleanup and the checks will look at a different key from the one written.
const wchar_t kScratch[] = L"Software\\ZQRegistrarTest";

// Clears the key at both ends: the constructor removes what an interrupted run left behind, and
// the destructor also runs when a failed ASSERT returns early from the test.
struct Scratch {
    Scratch() { RegDeleteTreeW(HKEY_CURRENT_USER, kScratch); }
    ~Scratch() {
        RegDeleteTreeW(HKEY_CURRENT_USER, kScratch);
        RegDeleteKeyW(HKEY_CURRENT_USER, kScratch);
    }
};

bool KeyExists(const std::wstring& path) {
    HKEY k;
    // Any failure to open counts as absent, including denied access.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
    RegCloseKey(k);
    return true;
}

std::wstring ReadString(const std::wstring& path, const wchar_t* name = nullptr) {
    wchar_t buf[512] = {};
    // RegGetValueW counts bytes, not characters: 512 wide characters make 1024 bytes, terminator
    // included.
    DWORD size = sizeof buf;
    if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name, RRF_RT_REG_SZ, nullptr, buf, &size) != ERROR_SUCCESS)
        return L"<none>";
    return buf;
}

// The apostrophe in the path is deliberate: inserted into the raw script text it would end the
// quoted string early.
const std::vector<fw::RegistrarReplacement> kReplacements{{L"MODULE", L"C:\\it's here\\x.dll"}};

// One script exercising every construct the module's scripts use.
const wchar_t kScript[] = LR"(
HKCU
{
  NoRemove Software
  {
    'ZQRegistrarTest'
    {
      'Prog.1' = s 'Friendly ''quoted'' name'
      {
        CLSID = s '{8A9AE88E-D136-11D2-9502-00104B1615FE}'
      }
      ForceRemove {8A9AE88E-D136-11D2-9502-00104B1615FE} = s 'Guid key'
      {
        InprocServer32 = s '%MODULE%'
        {
          val ThreadingModel = s 'Apartment'
        }
        ForceRemove Programmable
        MiscStatus = s '0'
        {
          '1' = s '131473'
        }
        val Number = d 0x20191
        Percent = s '100%%'
      }
    }
  }
})";

TEST(Registrar, RegistersEveryConstructAndRemovesItAgain) {
    Scratch scratch;
    ASSERT_EQ(fw::UpdateRegistryFromScript(kScript, true, kReplacements), S_OK);
    const std::wstring base = kScratch;
    const std::wstring guid = base + L"\\{8A9AE88E-D136-11D2-9502-00104B1615FE}";
    // A doubled quote inside a quoted string stands for one quote.
    EXPECT_EQ(ReadString(base + L"\\Prog.1"), L"Friendly 'quoted' name");
    EXPECT_EQ(ReadString(base + L"\\Prog.1\\CLSID"), L"{8A9AE88E-D136-11D2-9502-00104B1615FE}");
    EXPECT_EQ(ReadString(guid), L"Guid key");
    EXPECT_EQ(ReadString(guid + L"\\InprocServer32"), L"C:\\it's here\\x.dll");
    EXPECT_EQ(ReadString(guid + L"\\InprocServer32", L"ThreadingModel"), L"Apartment");
    EXPECT_TRUE(KeyExists(guid + L"\\Programmable"));
    EXPECT_EQ(ReadString(guid + L"\\MiscStatus\\1"), L"131473");
    EXPECT_EQ(ReadString(guid + L"\\Percent"), L"100%");
    DWORD number = 0, size = sizeof number;
    EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, guid.c_str(), L"Number", RRF_RT_REG_DWORD, nullptr, &number, &size),
              ERROR_SUCCESS);
    // The script's hexadecimal 0x20191 must be stored as a number, 131473 in decimal.
    EXPECT_EQ(number, 0x20191u);

    ASSERT_EQ(fw::UpdateRegistryFromScript(kScript, false, kReplacements), S_OK);
    // The scratch key has no NoRemove mark and goes; Software has one and stays.
    EXPECT_FALSE(KeyExists(base));
    EXPECT_TRUE(KeyExists(L"Software"));
    // Unregistering what is already gone is not an error.
    EXPECT_EQ(fw::UpdateRegistryFromScript(kScript, false, kReplacements), S_OK);
}

TEST(Registrar, ForceRemoveReplacesWholeKey) {
    Scratch scratch;
    const std::wstring guid = std::wstring(kScratch) + L"\\{8A9AE88E-D136-11D2-9502-00104B1615FE}";
    HKEY k;
    // This call also creates missing parents, so the GUID key already exists, with a subkey the
    // script does not name, when registration starts.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (guid + L"\\Stale").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &k, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(k);
    ASSERT_EQ(fw::UpdateRegistryFromScript(kScript, true, kReplacements), S_OK);
    EXPECT_FALSE(KeyExists(guid + L"\\Stale"));
    fw::UpdateRegistryFromScript(kScript, false, kReplacements);
}

TEST(Registrar, KeyThatGainedForeignSubkeysStaysOnUnregister) {
    Scratch scratch;
    ASSERT_EQ(fw::UpdateRegistryFromScript(kScript, true, kReplacements), S_OK);
    const std::wstring prog = std::wstring(kScratch) + L"\\Prog.1";
    HKEY k;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (prog + L"\\Foreign").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &k, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(k);
    ASSERT_EQ(fw::UpdateRegistryFromScript(kScript, false, kReplacements), S_OK);
    // Foreign keeps its parent Prog.1 alive, while the script's own CLSID subkey and the sibling
    // GUID key must still go.
    EXPECT_TRUE(KeyExists(prog + L"\\Foreign"));
    EXPECT_FALSE(KeyExists(prog + L"\\CLSID"));
    EXPECT_FALSE(KeyExists(std::wstring(kScratch) + L"\\{8A9AE88E-D136-11D2-9502-00104B1615FE}"));
}

TEST(Registrar, MalformedScriptsAreRefusedAndWriteNothing) {
    struct Case {
        const wchar_t* why;
        const wchar_t* script;
    };
    const Case cases[] = {
        {L"unterminated quote", LR"(HKCU { NoRemove Software { 'ZQRegistrarTest' = s 'x } })"},
        {L"missing closing brace", LR"(HKCU { NoRemove Software { ZQRegistrarTest = s 'x' })"},
        {L"unknown root", LR"(HKXX { ZQRegistrarTest })"},
        {L"unknown replacement", LR"(HKCU { NoRemove Software { ZQRegistrarTest = s '%NOPE%' } })"},
        {L"multi-string type", LR"(HKCU { NoRemove Software { ZQRegistrarTest = m 'a' } })"},
        {L"bad dword", LR"(HKCU { NoRemove Software { ZQRegistrarTest { val V = d 12x } } })"},
        {L"value with subkeys", LR"(HKCU { NoRemove Software { ZQRegistrarTest { val V = s 'a' { K } } } })"},
        {L"value without data", LR"(HKCU { NoRemove Software { ZQRegistrarTest { val V } } })"},
        {L"empty", L"   "},
        // A good first tree must not be written when a later part is broken.
        {L"broken after a good part", LR"(HKCU { NoRemove Software { ZQRegistrarTest = s 'x' } } HKCU { = })"},
    };
    for (const auto& c : cases) {
        // A fresh Scratch for each case keeps a key written by one failing case from failing the
        // next.
        Scratch scratch;
        std::wstring error;
        EXPECT_FALSE(fw::ParseRegistryScript(c.script, kReplacements, &error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
        EXPECT_EQ(fw::UpdateRegistryFromScript(c.script, true, kReplacements), E_INVALIDARG) << c.why;
        EXPECT_FALSE(KeyExists(kScratch)) << c.why;
    }
}

// The replacement text holds a quote, a closing brace and a Delete command. It must arrive as
// plain data, so substitution may not happen before the script is split into tokens.
TEST(Registrar, ReplacedValueCannotChangeTheScript) {
    Scratch scratch;
    const std::vector<fw::RegistrarReplacement> hostile{{L"MODULE", L"x' } Delete Software { '"}};
    const wchar_t script[] = LR"(HKCU { NoRemove Software { ZQRegistrarTest = s '%MODULE%' } })";
    ASSERT_EQ(fw::UpdateRegistryFromScript(script, true, hostile), S_OK);
    EXPECT_EQ(ReadString(kScratch), L"x' } Delete Software { '");
    EXPECT_TRUE(KeyExists(L"Software"));
}

TEST(Registrar, MissingResourceIsAnError) {
    EXPECT_EQ(fw::UpdateRegistryFromResource(GetModuleHandleW(nullptr), 4242, true),
              HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND));
}

}  // namespace
