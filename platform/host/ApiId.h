/*
 * Wraps an id text so that ids compare and hash by it, equal ids hashing alike as unordered
 * containers require.
 */
#pragma once
#include <cstddef>
#include <functional>
#include <string>

// A host object's id: the id text. The empty text is the null id.
class ApiId {
public:
    ApiId() = default;
    explicit ApiId(std::string text) : text_(std::move(text)) {}
    // A null pointer becomes the null id, since std::string cannot be built from one.
    explicit ApiId(const char* text) : text_(text ? text : "") {}

    const std::string& id() const { return text_; }
    bool isNull() const { return text_.empty(); }
    bool isValid() const { return !isNull(); }
    // On Windows unsigned long has 32 bits, so a 64-bit build keeps only the hash's lower half.
    unsigned long hash() const { return static_cast<unsigned long>(std::hash<std::string>{}(text_)); }

    friend bool operator==(const ApiId&, const ApiId&) = default;

private:
    std::string text_;
};

template <>
struct std::hash<ApiId> {
    std::size_t operator()(const ApiId& id) const noexcept { return std::hash<std::string>{}(id.id()); }
};
