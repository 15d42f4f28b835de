/*
 * Checks camera_permitted over a table of page addresses and requested devices, judged against one
 * allowed origin.
 */
#include "platform/media_permission.h"

#include <gtest/gtest.h>

namespace tellimoro::platform {
namespace {

TEST(CameraPermission, OnlyOwnPagesForVideoAlone) {
  struct Case {
    const char* uri;
    bool video;
    bool audio;
    bool allowed;
  };
  // Beginning with the origin's text is not enough: localhost.example and localhost:9 do so too,
  // yet are refused, while a following / or ? is accepted.
  const Case cases[] = {
      {"zembro://localhost/sales/new", true, false, true},
      {"zembro://localhost", true, false, true},
      {"zembro://localhost?scan=1", true, false, true},
      {"zembro://localhost/sales/new", true, true, false},   // the microphone is never asked for
      {"zembro://localhost/sales/new", false, true, false},
      {"zembro://localhost.example/", true, false, false},
      {"zembro://localhost:9/", true, false, false},
      {"http://zembro.localhost/", true, false, false},
      {"https://example.com/", true, false, false},
      {"", true, false, false},
  };
  for (const auto& c : cases) EXPECT_EQ(camera_permitted(c.uri, "zembro://localhost", c.video, c.audio), c.allowed) << c.uri;
  // Taken as a mere prefix, an empty origin would match any page, so it must permit none.
  EXPECT_FALSE(camera_permitted("zembro://localhost/", "", true, false));
}

}  // namespace
}  // namespace tellimoro::platform
