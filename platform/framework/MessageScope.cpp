/*
 * Counts nested scopes per thread and holds back destructions until the count returns to zero.
 */
#include "framework/MessageScope.h"

#include <utility>
#include <vector>

namespace fw {
namespace {

thread_local int t_depth = 0;
thread_local std::vector<std::function<void()>>* t_pending = nullptr;

}  // namespace

MessageScope::MessageScope() noexcept { ++t_depth; }

MessageScope::~MessageScope() {
    if (--t_depth > 0 || !t_pending) return;
    // Each destruction may defer others (none while outside) or release more objects.
    std::vector<std::function<void()>>* pending = std::exchange(t_pending, nullptr);
    // The list was detached first, so a destruction that opens a scope of its own defers into a
    // new list and never grows this one during the loop.
    for (auto& destroy : *pending) destroy();
    delete pending;
}

bool MessageScope::Inside() noexcept { return t_depth > 0; }

void MessageScope::Defer(std::function<void()> destroy) {
    if (t_depth == 0) {
        destroy();
        return;
    }
    if (!t_pending) t_pending = new std::vector<std::function<void()>>;
    t_pending->push_back(std::move(destroy));
}

}  // namespace fw
