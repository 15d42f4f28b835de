#pragma once
#include <functional>
#include <string>

namespace tellimoro::platform {

// Runs `body` on a new thread with a stack of `stack_bytes` and waits for it.
// Returns false with the system's error in `error` when the thread cannot be made.
bool run_on_thread_with_stack(std::size_t stack_bytes, const std::function<void()>& body, std::string* error);

}  // namespace tellimoro::platform
