// The page side of the command channel: the script that defines the bridge global in the
// interface's own pages, and the native end that accepts only calls made through it.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <tuple>
#include <vector>
#include <glib.h>
#include <cstdio>

#include "main/commands.h"
#include "main/interface_hooks.h"
#include "platform/main_loop.h"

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
  const answerOf = (answer) => {
    if (answer && Object.prototype.hasOwnProperty.call(answer, "error")) throw answer.error;
    return answer && typeof answer.ok === "string" ? JSON.parse(answer.ok) : null;
  };
  // A long text (a bundle's base64) goes ahead in pieces, each a message of its own that the
  // program appends as it is, without reading it as JSON, so that no single message holds the
  // page or the window for long; the call then names the staged text in its place.
  const PIECE = 1 << 19;
  const LONG = 8 * PIECE;
  const page = Math.random().toString(36).slice(2);
  let staged = 0;
  const stage = async (text) => {
    const id = page + "." + ++staged;
    for (let at = 0, index = 0; at < text.length; index++) {
      let end = Math.min(text.length, at + PIECE);
      const last = text.charCodeAt(end - 1);
      if (end < text.length && last >= 0xd800 && last <= 0xdbff) end -= 1; // never half a pair
      answerOf(await post("\u0001" + key + " " + id + " " + index + "\n" + text.slice(at, end)));
      at = end;
    }
    return { "\u0001staged": id };
  };
  const invoke = async (cmd, args) => {
    let sent = args == null ? {} : args;
    if (typeof sent === "object" && !Array.isArray(sent)) {
      for (const name of Object.keys(sent)) {
        const value = sent[name];
        if (typeof value !== "string" || value.length <= LONG) continue;
        if (sent === args) sent = Object.assign({}, args);
        sent[name] = await stage(value);
      }
    }
    let message;
    try {
      message = JSON.stringify({ cmd: String(cmd), args: sent, key });
    } catch (e) {
      throw String((e && e.message) || e);
    }
    return answerOf(await post(message));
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

namespace {

constexpr std::string_view kRefused = "calls are accepted only from the interface's own pages";
constexpr std::string_view kStagedKey = "\x01staged";

// Long texts sent ahead in pieces, by id, until the call that names them. Touched on the main
// thread only. A page that goes away mid-way leaves one behind: the oldest go first.
struct StagedText {
  // Kept as the pieces came: growing one string here would copy tens of megabytes on the
  // main thread each time it filled up.
  std::vector<std::string> pieces;
};
std::map<std::string, StagedText>& staged_texts() {
  static std::map<std::string, StagedText> staged;
  return staged;
}
std::deque<std::string>& staged_order() {
  static std::deque<std::string> order;
  return order;
}
constexpr std::size_t kMaxStagedTexts = 4;

// "\x01<key> <id> <index>\n<text>": the piece `index` of the staged text `id`.
void stage_piece(std::string_view message, const platform::CallReply& reply) {
  message.remove_prefix(1);
  const auto line_end = message.find('\n');
  const std::string_view header = message.substr(0, line_end);
  const auto first = header.find(' '), second = header.rfind(' ');
  if (line_end == std::string_view::npos || first == std::string_view::npos || first == second ||
      header.substr(0, first) != call_key()) {
    reply.fail(std::string(kRefused));
    return;
  }
  const std::string id(header.substr(first + 1, second - first - 1));
  std::size_t index = 0;
  for (char c : header.substr(second + 1)) index = c >= '0' && c <= '9' ? index * 10 + static_cast<std::size_t>(c - '0') : SIZE_MAX / 20;
  auto& staged = staged_texts();
  auto& order = staged_order();
  if (index == 0) {
    if (!staged.count(id)) {
      order.push_back(id);
      while (order.size() > kMaxStagedTexts) {
        staged.erase(order.front());
        order.pop_front();
      }
    }
    staged[id] = {};
  }
  auto it = staged.find(id);
  if (it == staged.end() || it->second.pieces.size() != index) {
    reply.fail(std::string(tokens::bad_request));
    return;
  }
  it->second.pieces.emplace_back(message.substr(line_end + 1));
  reply.ok("null");
}

// The staged texts the arguments name, taken out of the store: argument name and pieces.
using StagedArgs = std::vector<std::pair<std::string, std::vector<std::string>>>;
StagedArgs take_staged(const nlohmann::json& args) {
  StagedArgs taken;
  if (!args.is_object()) return taken;
  for (const auto& [name, value] : args.items()) {
    if (!value.is_object() || value.size() != 1 || !value.contains(kStagedKey) || !value[kStagedKey].is_string()) continue;
    auto it = staged_texts().find(value[kStagedKey].get<std::string>());
    if (it == staged_texts().end()) continue;  // the command then refuses the value's type
    taken.emplace_back(name, std::move(it->second.pieces));
    auto& order = staged_order();
    order.erase(std::remove(order.begin(), order.end(), it->first), order.end());
    staged_texts().erase(it);
  }
  return taken;
}

void put_staged(nlohmann::json& args, StagedArgs& staged) {
  for (auto& [name, pieces] : staged) {
    std::size_t size = 0;
    for (const auto& p : pieces) size += p.size();
    std::string text;
    text.reserve(size);
    for (auto& p : pieces) {
      text += p;
      std::string().swap(p);
    }
    args[name] = std::move(text);
  }
}

void dispatch(App& app, nlohmann::json message, platform::CallReply reply) {
  if (!message.is_object() || !message.contains("key") || message["key"] != call_key()) {
    reply.fail(std::string(kRefused));
    return;
  }
  if (!message.contains("cmd") || !message["cmd"].is_string()) {
    reply.fail("a call names its command in `cmd`");
    return;
  }
  nlohmann::json args = message.contains("args") ? std::move(message["args"]) : nlohmann::json::object();
  std::string command = message["cmd"].get<std::string>();
  StagedArgs staged = take_staged(args);
  if (staged.empty() || !app.tasks) {
    put_staged(args, staged);
    invoke_command(app, command, std::move(args), std::move(reply));
    return;
  }
  // Joining tens of megabytes is work for the task pool; the command starts from the main loop.
  auto job = std::make_shared<std::tuple<std::string, nlohmann::json, StagedArgs, platform::CallReply>>(
      std::move(command), std::move(args), std::move(staged), std::move(reply));
  app.tasks->post([&app, job] {
    auto& [cmd, joined, pieces, answer] = *job;
    put_staged(joined, pieces);
    platform::post_to_main([&app, job] {
      auto& [cmd, joined, pieces, answer] = *job;
      invoke_command(app, cmd, std::move(joined), std::move(answer));
    });
  });
}

// Reading a message costs about 10 ms per megabyte; above this size it is read on the task
// pool and the command is started from the main loop once it has been read.
constexpr std::size_t kReadOnMainThreadUpTo = 256 * 1024;

}  // namespace

void handle_call(App& app, std::string message_json, platform::CallReply reply) {
  if (!message_json.empty() && message_json.front() == '\x01') {
    stage_piece(message_json, reply);
    return;
  }
  if (message_json.size() <= kReadOnMainThreadUpTo || !app.tasks) {
    dispatch(app, nlohmann::json::parse(message_json, nullptr, false), std::move(reply));
    return;
  }
  app.tasks->post([&app, text = std::move(message_json), reply = std::move(reply)]() mutable {
    auto message = std::make_shared<nlohmann::json>(nlohmann::json::parse(text, nullptr, false));
    std::string().swap(text);
    platform::post_to_main([&app, message, reply = std::move(reply)]() mutable {
      dispatch(app, std::move(*message), std::move(reply));
    });
  });
}

}  // namespace tellimoro::app
