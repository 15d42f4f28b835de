#pragma once
// Hands an address to the system's default handler for its scheme (browser, mail program, …).
#include <string>

namespace tellimoro::platform {

// Starts the default handler with `url` as its one argument, never through a shell.
// True when a handler was started; whether it then opens the address is not known.
bool open_with_default_handler(const std::string& url);

}  // namespace tellimoro::platform
