// The page side of the command channel: the script that defines the bridge global in the
// interface's own pages, and the native end that accepts only calls made through it.
#include <random>

#include "main/commands.h"
#include "main/interface_hooks.h"

namespace tellimoro::app {

namespace {

// Every frame of the view can reach the script message channel, whatever its origin. The bridge
// script runs only in the interface's own top-level pages and carries this per-run key in a
// closure that no other page can read; a call without it is refused.
const std::string& call_key() {
  static const std::string key = [] {
    std::random_device random;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string k;
    for (int i = 0; i < 32; ++i) k.push_back(kHex[random() & 15]);
    return k;
  }();
  return key;
}

constexpr std::string_view kScript = R"js((() => {
  "use strict";
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.tellimoro;
  if (!channel || window.tellimoroDesktop) return;
  const post = channel.postMessage.bind(channel);
  const key = "@KEY@";
  const invoke = (cmd, args) => {
    let message;
    try {
      message = JSON.parse(JSON.stringify({ cmd: String(cmd), args: args == null ? {} : args, key }));
    } catch (e) {
      return Promise.reject(String((e && e.message) || e));
    }
    return post(message).then((answer) => {
      if (answer && Object.prototype.hasOwnProperty.call(answer, "error")) throw answer.error;
      return answer && typeof answer.ok === "string" ? JSON.parse(answer.ok) : null;
    });
  };
  Object.defineProperty(window, "tellimoroDesktop", {
    value: Object.freeze({ invoke }),
    enumerable: false,
    configurable: false,
    writable: false,
  });
})();
)js";

}  // namespace

std::string bridge_script() {
  std::string script(kScript);
  script.replace(script.find("@KEY@"), 5, call_key());
  return script;
}

void handle_call(App& app, const std::string& message_json, platform::CallReply reply) {
  nlohmann::json message = nlohmann::json::parse(message_json, nullptr, false);
  if (!message.is_object() || !message.contains("key") || message["key"] != call_key()) {
    reply.fail("calls are accepted only from the interface's own pages");
    return;
  }
  if (!message.contains("cmd") || !message["cmd"].is_string()) {
    reply.fail("a call names its command in `cmd`");
    return;
  }
  nlohmann::json args = message.contains("args") ? std::move(message["args"]) : nlohmann::json::object();
  invoke_command(app, message["cmd"].get<std::string>(), std::move(args), std::move(reply));
}

}  // namespace tellimoro::app
