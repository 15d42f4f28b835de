#pragma once
// Which pages may use the camera: only the interface's own pages, for video alone (the barcode
// scanner). Every other request is refused without asking the user.
#include <string_view>

namespace tellimoro::platform {

// `page_uri` is the address of the page that asks; `own_origin` e.g. "zembro://localhost".
bool camera_permitted(std::string_view page_uri, std::string_view own_origin, bool wants_video, bool wants_audio);

}  // namespace tellimoro::platform
