// The library's window procedures on the thread's stack. An object whose last reference goes
// while one of them runs (a sink that closes the form during an event fired from a key) is
// destroyed once the outermost has returned, so that the procedures below it never run on a
// deleted object.
#pragma once
#include <functional>

namespace fw {

class MessageScope {
public:
    MessageScope() noexcept;
    ~MessageScope();
    MessageScope(const MessageScope&) = delete;
    MessageScope& operator=(const MessageScope&) = delete;

    // Whether a window procedure of the library is on this thread's stack.
    static bool Inside() noexcept;
    // Runs `destroy` when the outermost scope ends (now, outside every scope).
    static void Defer(std::function<void()> destroy);
};

}  // namespace fw
