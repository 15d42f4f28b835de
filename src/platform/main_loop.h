#pragma once
#include <functional>

namespace tellimoro::platform {

// Runs `fn` on the main (GTK) thread at its next turn. Safe from any thread.
// GTK and WebKit are touched only there: task results and watchdog actions come through here.
void post_to_main(std::function<void()> fn);

}  // namespace tellimoro::platform
