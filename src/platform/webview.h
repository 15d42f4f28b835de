#pragma once
// The one window with its browser view, the interface's URI scheme and the
// page-to-native call channel. Portable code talks only to this header.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tellimoro::platform {

struct SchemeResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;  // only these are sent
  std::string body;
};
// Runs on the main thread, once per request, with the request's full URI.
using SchemeHandler = std::function<SchemeResponse(const std::string& uri)>;

enum class NavigationKind { main_frame, subframe, new_window };
struct NavigationRequest {
  std::string url;
  NavigationKind kind = NavigationKind::main_frame;
  bool user_gesture = false;  // started by a click or key press of the user
  std::string source_url;     // the page the window showed when the navigation was asked for
  bool link = false;          // a link (<a>) was followed, clicked by the user or by a script
};
enum class NavigationDecision { allow, deny, download };
using NavigationFilter = std::function<NavigationDecision(const NavigationRequest&)>;

// Answer of a page-to-native call: a JSON value (as compact JSON text), or an error string that
// rejects the page's promise.
struct CallReply {
  std::function<void(const std::string& json_value)> ok;
  std::function<void(const std::string& error)> fail;
};
// `message_json` is the JSON text of what the page posted (a posted text is taken as JSON text
// already); the reply may be given later, from any thread.
using CallHandler = std::function<void(std::string message_json, CallReply reply)>;

// A download that the view started (a blob: or data: link); returns where to save it.
using DownloadTarget = std::function<std::filesystem::path(const std::string& suggested_name)>;
using DownloadDone = std::function<void(const std::filesystem::path& saved, bool ok)>;

struct WindowSettings {
  std::string label;
  std::string url;
  std::string title;
  int width = 800, height = 600;
  int min_width = 0, min_height = 0;
};

class Window {
 public:
  virtual ~Window() = default;
  virtual const std::string& label() const = 0;
  // Each may fail; failures are ignored by the callers.
  virtual void restore() = 0;
  virtual void show() = 0;
  virtual void focus() = 0;
  virtual void reload() = 0;
  virtual void load(const std::string& url) = 0;
  virtual std::string current_url() const = 0;
  // Called each time the main frame finishes loading a page (on the main thread).
  virtual void on_page_loaded(std::function<void(const std::string& url)> cb) = 0;
};

struct WebAppOptions {
  std::filesystem::path data_dir;   // persistent browser storage lives below it
  std::string scheme;               // the interface's scheme, e.g. "zembro"
  std::string bridge_name;          // name of the script message channel
  std::string bridge_script;        // injected at document start into top-level pages of `allowed_origin`
  std::string allowed_origin;       // e.g. "zembro://localhost"
};

class WebApp {
 public:
  virtual ~WebApp() = default;
  virtual void set_scheme_handler(SchemeHandler handler) = 0;
  virtual void set_navigation_filter(NavigationFilter filter) = 0;
  virtual void set_call_handler(CallHandler handler) = 0;
  virtual void set_download_handlers(DownloadTarget target, DownloadDone done) = 0;
  // Creates the window (label must be unique); nullptr with `error` set on failure.
  virtual Window* create_window(const WindowSettings& settings, std::string* error) = 0;
  virtual Window* window(const std::string& label) = 0;
  // Runs the main loop until the last window closes or quit() is called.
  virtual void run() = 0;
  virtual void quit() = 0;
};

// Initialises the toolkit; nullptr with `error` set when there is no display or the view cannot start.
std::unique_ptr<WebApp> create_web_app(const WebAppOptions& options, std::string* error);

}  // namespace tellimoro::platform
