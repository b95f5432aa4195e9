// The message configuration of the type-filter validators: the three texts a host may set
// and whether an empty name counts as valid.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <string>

namespace zq {

class TypeValidatorTexts {
public:
    void SetInvalidObject(BSTR text);
    void SetEmptyName(BSTR text);
    void SetInvalidString(BSTR text);
    void SetEmptyNameValid(long valid) noexcept { m_bEmptyNameValid = valid != 0; }

    bool EmptyNameValid() const noexcept { return m_bEmptyNameValid; }
    // The set text, else the string-table default (the invalid-string text has none).
    std::string EmptyName() const;
    const std::string& InvalidString() const noexcept { return m_strInvalidString; }
    std::string InvalidObject() const;

private:
    std::string m_strEmptyName;
    std::string m_strInvalidString;
    std::string m_strInvalidObject;
    bool m_bEmptyNameValid = false;
};

}  // namespace zq
