#pragma once
// The navigation rule's test of an outside address, shared with the command open_external.
#include <string_view>

namespace tellimoro::app {

// An http(s), mailto, tel, whatsapp or sms address without control characters
// (leading white space allowed); mailto addresses that ask to attach files are refused.
bool is_allowed_external_url(std::string_view text);

}  // namespace tellimoro::app
