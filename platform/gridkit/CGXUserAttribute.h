#pragma once
// The kit's own attribute: a text or a number. Numbers keep full precision and
// read back as the shortest text that round-trips, independent of the locale.
#include "gridkit/CGXAbstractUserAttribute.h"

#include <optional>
#include <string_view>

class CGXUserAttribute : public CGXAbstractUserAttribute {
public:
    CGXUserAttribute() = default;
    explicit CGXUserAttribute(std::string text) : m_text(std::move(text)) {}
    explicit CGXUserAttribute(double number) : m_number(number) {}

    std::unique_ptr<CGXAbstractUserAttribute> Clone() const override;
    std::string GetValue() const override;
    bool IsNumber() const { return m_number.has_value(); }
    // The number, or the text read as a C-locale number (0 when it is none).
    double GetDouble() const;

private:
    std::string m_text;
    std::optional<double> m_number;
};

// Locale-independent number text shared by attributes and numeric values.
std::string GXNumberToText(double value);
// The number at the start of `text` (after blanks, an optional "+") in the C locale,
// whatever the process locale; 0 when there is none.
double GXTextToNumber(std::string_view text);
