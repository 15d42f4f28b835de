#pragma once
// What the setup step wires into the view: the scheme handler, the navigation rule
// and the page-to-native calls. Each lives in its own module.
#include <string>

#include "main/app.h"

namespace tellimoro::app {

platform::SchemeResponse serve_app_asset(App& app, const std::string& uri);
platform::NavigationDecision filter_navigation(App& app, const platform::NavigationRequest& request);
// One page-to-native call, its message as JSON text. A large message is read off the main thread.
void handle_call(App& app, std::string message_json, platform::CallReply reply);
// The script injected at document start into the interface's own pages.
std::string bridge_script();

}  // namespace tellimoro::app
