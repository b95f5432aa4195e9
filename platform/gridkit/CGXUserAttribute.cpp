/*
 * Converts between numbers and text with std::to_chars and std::from_chars, which ignore the
 * locale, so stored text reads back the same everywhere.
 */
#include "gridkit/CGXUserAttribute.h"

#include <charconv>
#include <cstdlib>

std::string GXNumberToText(double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc{} ? std::string(buf, end) : std::string();
}

std::unique_ptr<CGXAbstractUserAttribute> CGXUserAttribute::Clone() const {
    return std::make_unique<CGXUserAttribute>(*this);
}

std::string CGXUserAttribute::GetValue() const { return m_number ? GXNumberToText(*m_number) : m_text; }

double GXTextToNumber(std::string_view text) {
    size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) return 0;
    // from_chars accepts no leading plus, so it is skipped: "+5" gives 5. The test for a minus
    // keeps "+-5" from reading as -5; it gives 0.
    if (text[i] == '+' && i + 1 < text.size() && text[i + 1] != '-') ++i;
    double v = 0;
    if (std::from_chars(text.data() + i, text.data() + text.size(), v).ec != std::errc()) return 0;
    return v;
}

double CGXUserAttribute::GetDouble() const {
    if (m_number) return *m_number;
    double v = 0;
    // v stays 0 when the text does not start with a number. Blanks are not skipped here, so " 5"
    // gives 0.
    std::from_chars(m_text.data(), m_text.data() + m_text.size(), v);
    return v;
}
