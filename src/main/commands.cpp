// Page-to-native calls.
#include "main/interface_hooks.h"

namespace tellimoro::app {

void handle_call(App&, const std::string&, platform::CallReply reply) { reply.fail("unavailable"); }

std::string bridge_script() { return {}; }

}  // namespace tellimoro::app
