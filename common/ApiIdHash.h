#pragma once
// Hashing of host object ids for the library's hash sets of ids.
#include <cstddef>

#include "ApiId.h"

// The id's own 32-bit hash.
inline unsigned long HashApiId(const ApiId& id) { return id.hash(); }

// Hasher for std::unordered_set<ApiId, ApiIdHasher>.
struct ApiIdHasher {
    std::size_t operator()(const ApiId& id) const noexcept { return HashApiId(id); }
};
