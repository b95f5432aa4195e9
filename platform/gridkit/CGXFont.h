#pragma once
// Font attributes of a style; each one may be unset and then cascades.
#include <windows.h>
#include <optional>
#include <string>

class CGXFont {
public:
    CGXFont& SetFaceName(std::string face) {
        m_face = std::move(face);
        return *this;
    }
    CGXFont& SetSize(int points) {
        m_size = points;
        return *this;
    }
    CGXFont& SetBold(BOOL bold) {
        m_bold = bold != FALSE;
        return *this;
    }
    CGXFont& SetItalic(BOOL italic) {
        m_italic = italic != FALSE;
        return *this;
    }

    std::string GetFaceName() const { return m_face.value_or("MS Shell Dlg"); }
    int GetSize() const { return m_size.value_or(8); }
    BOOL GetBold() const { return m_bold.value_or(false); }
    BOOL GetItalic() const { return m_italic.value_or(false); }
    bool GetIncludeFaceName() const { return m_face.has_value(); }

    // Attributes set in `other` (override) or only those unset here (apply new).
    void ChangeFont(const CGXFont& other, bool overrideSet);
    bool operator==(const CGXFont&) const = default;

private:
    std::optional<std::string> m_face;
    std::optional<int> m_size;
    std::optional<bool> m_bold;
    std::optional<bool> m_italic;
};
