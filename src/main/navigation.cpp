// Which navigations stay in the window.
#include "main/app_config.h"
#include "main/interface_hooks.h"

namespace tellimoro::app {

platform::NavigationDecision filter_navigation(App&, const platform::NavigationRequest& r) {
  const std::string origin = interface_origin();
  const bool ours = r.url.compare(0, origin.size(), origin) == 0 &&
                    (r.url.size() == origin.size() || r.url[origin.size()] == '/' || r.url[origin.size()] == '?' ||
                     r.url[origin.size()] == '#');
  if (ours || r.url == "about:blank") return platform::NavigationDecision::allow;
  return platform::NavigationDecision::deny;
}

}  // namespace tellimoro::app
