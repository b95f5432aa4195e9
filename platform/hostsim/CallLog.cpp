/*
 * Turns call arguments into the short texts that CallLog::Enter joins with commas, one overload
 * per argument type. Compound values are built from the simpler overloads, so a number format
 * changed here also changes vectors and frames.
 */
#include "CallLog.h"

#include <cstdio>

#include "framework/TextConv.h"

std::string Describe(const ApiId& id) { return "\"" + id.id() + "\""; }
std::string Describe(const std::string& text) { return "\"" + text + "\""; }
// Without this overload a literal would convert to const void* and read as "object". A null
// pointer reads as an empty text.
std::string Describe(const char* text) { return Describe(std::string(text ? text : "")); }
std::string Describe(bool value) { return value ? "true" : "false"; }
std::string Describe(long long value) { return std::to_string(value); }
std::string Describe(const ApiObjType& type) { return std::to_string(type.value()); }
std::string Describe(const ApiPmId& id) { return "pm " + std::to_string(id.value()); }
std::string Describe(const ApiObjObserverId& id) { return Describe(id.text()); }
std::string Describe(const void* pointer) { return pointer ? "object" : "null"; }

std::string Describe(const std::wstring& text) { return "L\"" + fw::ToNarrow(text, CP_UTF8) + "\""; }

// %g keeps six significant digits: 1234567.0 becomes 1.23457e+06.
std::string Describe(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}

std::string Describe(const QFVec3D& v) { return "(" + Describe(v.x) + " " + Describe(v.y) + " " + Describe(v.z) + ")"; }

std::string Describe(const QFTran3D& t) {
    return "frame at " + Describe(t.getTranslation()) + " rpy " + Describe(t.getRotationRPY());
}

std::string Describe(const GUID& g) {
    // A GUID with braces takes 38 characters and a terminator, so 40 suffice; substr(1) then drops
    // the leading L.
    wchar_t text[40] = {};
    ::StringFromGUID2(g, text, 40);
    return Describe(std::wstring(text)).substr(1);
}
