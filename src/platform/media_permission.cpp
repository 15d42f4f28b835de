#include "platform/media_permission.h"

namespace tellimoro::platform {

namespace {
// Same origin: the address starts with the origin and goes on with a path, query or fragment,
// so that "zembro://localhost.other" or "zembro://localhost:9" are someone else.
bool same_origin(std::string_view uri, std::string_view origin) {
  if (origin.empty() || uri.substr(0, origin.size()) != origin) return false;
  if (uri.size() == origin.size()) return true;
  const char next = uri[origin.size()];
  return next == '/' || next == '?' || next == '#';
}
}  // namespace

bool camera_permitted(std::string_view page_uri, std::string_view own_origin, bool wants_video, bool wants_audio) {
  return wants_video && !wants_audio && same_origin(page_uri, own_origin);
}

}  // namespace tellimoro::platform
