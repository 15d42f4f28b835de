// WebKitGTK 4.1 form of the window, the view, the scheme and the call channel.
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <system_error>

#include "platform/app_dirs.h"
#include "platform/main_loop.h"
#include "platform/media_permission.h"
#include "platform/webview.h"
#include "platform/window_fit.h"

namespace tellimoro::platform {

namespace {

bool on_main_thread() { return g_main_context_is_owner(g_main_context_default()); }

void run_on_main(std::function<void()> fn) {
  if (on_main_thread()) fn();
  else post_to_main(std::move(fn));
}

class GtkWebApp;

std::string json_string(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  // U+2028 and U+2029 end a line in older script parsers.
  for (const char* sep : {"\xe2\x80\xa8", "\xe2\x80\xa9"}) {
    for (size_t at; (at = out.find(sep)) != std::string::npos;) out.replace(at, 3, sep[2] == '\xa8' ? "\\u2028" : "\\u2029");
  }
  return out + "\"";
}

// The file name a page suggested, reduced to a plain name inside the folder.
std::string safe_file_name(const std::string& suggested) {
  std::string name = suggested;
  if (auto slash = name.find_last_of("/\\"); slash != std::string::npos) name = name.substr(slash + 1);
  std::string clean;
  for (unsigned char c : name) clean.push_back(c < 0x20 || c == 0x7f ? '_' : static_cast<char>(c));
  while (!clean.empty() && (clean.front() == '.' || clean.front() == ' ')) clean.erase(clean.begin());
  if (clean.empty()) clean = "download";
  if (clean.size() > 200) {
    size_t from = clean.size() - 200;
    while (from < clean.size() && (static_cast<unsigned char>(clean[from]) & 0xC0) == 0x80) ++from;  // whole characters
    clean = clean.substr(from);
  }
  return clean;
}

// A path in `folder` that does not exist yet: "name.ext", then "name (1).ext", …
std::filesystem::path unused_path(const std::filesystem::path& folder, const std::string& name) {
  const auto dot = name.rfind('.');
  const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  const std::string ext = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
  std::error_code ec;
  for (int i = 0; i < 10000; ++i) {
    auto p = folder / (i == 0 ? name : stem + " (" + std::to_string(i) + ")" + ext);
    if (!std::filesystem::exists(p, ec)) return p;
  }
  return {};
}

class GtkWindowImpl final : public Window {
 public:
  GtkWindowImpl(GtkWebApp* app, const WindowSettings& s, GtkWidget* window, WebKitWebView* view)
      : app_(app), label_(s.label), window_(window), view_(view) {}

  const std::string& label() const override { return label_; }
  void restore() override { gtk_window_deiconify(GTK_WINDOW(window_)); }
  void show() override { gtk_widget_show_all(window_); }
  void focus() override {
    gtk_window_present(GTK_WINDOW(window_));
    gtk_widget_grab_focus(GTK_WIDGET(view_));
  }
  void reload() override { webkit_web_view_reload(view_); }
  void load(const std::string& url) override { webkit_web_view_load_uri(view_, url.c_str()); }
  std::string current_url() const override {
    const char* uri = webkit_web_view_get_uri(view_);
    return uri ? uri : "";
  }
  void on_page_loaded(std::function<void(const std::string&)> cb) override { loaded_.push_back(std::move(cb)); }

  void page_loaded() {
    const std::string url = current_url();
    auto callbacks = loaded_;
    for (auto& cb : callbacks) cb(url);
  }

  GtkWebApp* app_;
  std::string label_;
  GtkWidget* window_;
  WebKitWebView* view_;
  std::vector<std::function<void(const std::string&)>> loaded_;
};

class GtkWebApp final : public WebApp {
 public:
  explicit GtkWebApp(const WebAppOptions& o) : options_(o) {}

  ~GtkWebApp() override {
    if (context_) g_object_unref(context_);
    if (content_) g_object_unref(content_);
  }

  bool init(std::string* error) {
    // The page's navigator.onLine follows GIO's network monitor in the web process, whose
    // usual form reports the network away whenever there is no default route, although the
    // backend may well be on this machine or the shop's own network. GIO's plain monitor
    // counts every address as reachable, so the interface tries and reports what failed. Set
    // before the view starts its processes, which inherit it; a monitor chosen in the
    // environment stays.
    g_setenv("GIO_USE_NETWORK_MONITOR", "base", FALSE);
    // The web process paints a page's tiles through OpenGL only (the graphics card, or Mesa's
    // software GL where there is none). WebKitGTK 2.50 also keeps processor painters, which take
    // the tiles the GL painters have no room for when many change at once (a scroll, under
    // load); they draw text and shadows a shade apart, so one screen came out in two different
    // pictures, drawn by whichever painter was free. A count chosen in the environment stays.
    g_setenv("WEBKIT_SKIA_CPU_PAINTING_THREADS", "0", FALSE);
    const auto data = options_.data_dir / "webview";
    const auto cache = options_.data_dir / "webview-cache";
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
    context_ = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    if (!context_) {
      if (error) *error = "the web view could not be created";
      return false;
    }
    webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);

    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
    webkit_security_manager_register_uri_scheme_as_secure(security, options_.scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, options_.scheme.c_str());
    webkit_web_context_register_uri_scheme(context_, options_.scheme.c_str(), &GtkWebApp::on_scheme_request, this,
                                           nullptr);
    g_signal_connect(context_, "download-started", G_CALLBACK(&GtkWebApp::on_download_started), this);

    content_ = webkit_user_content_manager_new();
    if (!options_.bridge_name.empty()) {
      webkit_user_content_manager_register_script_message_handler_with_reply(content_, options_.bridge_name.c_str(),
                                                                             nullptr);
      const std::string signal = "script-message-with-reply-received::" + options_.bridge_name;
      g_signal_connect(content_, signal.c_str(), G_CALLBACK(&GtkWebApp::on_call), this);
    }
    if (!options_.bridge_script.empty()) {
      const std::string pattern = options_.allowed_origin + "/*";
      const char* allow[] = {pattern.c_str(), nullptr};
      WebKitUserScript* script =
          webkit_user_script_new(options_.bridge_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                 WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
      webkit_user_content_manager_add_script(content_, script);
      webkit_user_script_unref(script);
    }
    return true;
  }

  void set_scheme_handler(SchemeHandler h) override { scheme_ = std::move(h); }
  void set_navigation_filter(NavigationFilter f) override { filter_ = std::move(f); }
  void set_call_handler(CallHandler h) override { call_ = std::move(h); }
  void set_download_handlers(DownloadTarget t, DownloadDone d) override {
    download_target_ = std::move(t);
    download_done_ = std::move(d);
  }

  // Switches off one of the engine's features by its name; a name this engine lacks is left alone.
  static void disable_feature(WebKitSettings* settings, const char* name) {
    WebKitFeatureList* features = webkit_settings_get_all_features();
    for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
      WebKitFeature* feature = webkit_feature_list_get(features, i);
      if (g_strcmp0(webkit_feature_get_identifier(feature), name) == 0) webkit_settings_set_feature_enabled(settings, feature, FALSE);
    }
    webkit_feature_list_unref(features);
  }

  // The work area of the monitor the window will open on (the primary one, else the first), in
  // the same logical pixels as the window's size; 0 x 0 when there is none.
  static std::pair<int, int> work_area() {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return {0, 0};
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
    if (!monitor) return {0, 0};
    GdkRectangle area{};
    gdk_monitor_get_workarea(monitor, &area);
    return {area.width, area.height};
  }

  Window* create_window(const WindowSettings& s, std::string* error) override {
    if (windows_.count(s.label)) {
      if (error) *error = "a window labelled " + s.label + " already exists";
      return nullptr;
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    if (!window) {
      if (error) *error = "the window could not be created";
      return nullptr;
    }
    gtk_window_set_title(GTK_WINDOW(window), s.title.c_str());
    const auto [work_width, work_height] = work_area();
    const WindowFit fit = fit_window(s.width, s.height, s.min_width, s.min_height, work_width, work_height);
    gtk_window_set_default_size(GTK_WINDOW(window), fit.width, fit.height);
    if (fit.maximize) gtk_window_maximize(GTK_WINDOW(window));
    if (s.min_width > 0 || s.min_height > 0) {
      GdkGeometry hints{};
      hints.min_width = s.min_width;
      hints.min_height = s.min_height;
      gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &hints, GDK_HINT_MIN_SIZE);
    }
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager",
                                              content_, nullptr));
    WebKitSettings* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
    // The barcode scanner's camera; who may use it is decided in on_permission_request.
    webkit_settings_set_enable_media_stream(settings, TRUE);
    // Pages scroll on the page's own thread. Scrolled by the compositor's thread (WebKitGTK 2.50),
    // a sticky bar whose text changed while the page scrolled kept showing its old text until
    // the window was drawn anew: the starter list's button said "Add 1 product" with four items
    // ticked, and pressing it added four.
    disable_feature(settings, "ThreadedScrolling");
    if (const char* c = std::getenv("TELLIMORO_DEBUG_CONSOLE"); c && *c) {
      webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
    }
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));

    auto impl = std::make_unique<GtkWindowImpl>(this, s, window, view);
    auto* raw = impl.get();
    windows_[s.label] = std::move(impl);
    g_signal_connect(view, "decide-policy", G_CALLBACK(&GtkWebApp::on_decide_policy), this);
    g_signal_connect(view, "permission-request", G_CALLBACK(&GtkWebApp::on_permission_request), this);
    g_signal_connect(view, "load-changed", G_CALLBACK(&GtkWebApp::on_load_changed), raw);
    g_object_set_data_full(G_OBJECT(window), "tellimoro-label", g_strdup(s.label.c_str()), g_free);
    g_signal_connect(window, "destroy", G_CALLBACK(&GtkWebApp::on_window_destroyed), this);

    gtk_widget_show_all(window);
    webkit_web_view_load_uri(view, s.url.c_str());
    return raw;
  }

  Window* window(const std::string& label) override {
    auto it = windows_.find(label);
    return it == windows_.end() ? nullptr : it->second.get();
  }

  void run() override { gtk_main(); }
  void quit() override { run_on_main([] { gtk_main_quit(); }); }

 private:
  static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self_ptr) {
    auto* self = static_cast<GtkWebApp*>(self_ptr);
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    SchemeResponse r;
    if (self->scheme_) r = self->scheme_(uri ? uri : "");
    else r = {404, {}, "Not found"};

    GBytes* bytes = g_bytes_new(r.body.data(), r.body.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(r.body.size()));
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(r.status), nullptr);
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : r.headers) {
      if (g_ascii_strcasecmp(name.c_str(), "Content-Type") == 0) {
        webkit_uri_scheme_response_set_content_type(response, value.c_str());
      }
      soup_message_headers_append(headers, name.c_str(), value.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
  }

  // The camera goes to the interface's own pages for video only; every other request (the
  // microphone, location, notifications, any other page) is refused without a prompt.
  static gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer self_ptr) {
    auto* self = static_cast<GtkWebApp*>(self_ptr);
    const char* uri = webkit_web_view_get_uri(view);
    const std::string page = uri ? uri : "";
    bool allow = false;
    if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
      auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
      allow = camera_permitted(page, self->options_.allowed_origin, webkit_user_media_permission_is_for_video_device(media),
                               webkit_user_media_permission_is_for_audio_device(media));
    } else if (WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request)) {
      allow = camera_permitted(page, self->options_.allowed_origin, true, false);
    }
    if (allow) webkit_permission_request_allow(request);
    else webkit_permission_request_deny(request);
    return TRUE;
  }

  static gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self_ptr) {
    auto* self = static_cast<GtkWebApp*>(self_ptr);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
      auto* rd = WEBKIT_RESPONSE_POLICY_DECISION(decision);
      // A frame's navigation is told apart from the window's only here, once the answer comes:
      // a frame may show nothing the rule refuses.
      if (!webkit_response_policy_decision_is_main_frame_main_resource(rd) && self->filter_) {
        NavigationRequest frame;
        const char* uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(rd));
        frame.url = uri ? uri : "";
        frame.kind = NavigationKind::subframe;
        if (const char* shown = webkit_web_view_get_uri(view)) frame.source_url = shown;
        if (self->filter_(frame) != NavigationDecision::allow) {
          webkit_policy_decision_ignore(decision);
          return TRUE;
        }
      }
      // A file the view cannot show is not saved either: only what the navigation rule turned
      // into a download (a save the interface asked for) reaches the Downloads folder.
      if (!webkit_response_policy_decision_is_mime_type_supported(rd)) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
      }
      return FALSE;
    }
    auto* nd = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(nd);
    WebKitURIRequest* req = webkit_navigation_action_get_request(action);
    NavigationRequest nav;
    const char* uri = webkit_uri_request_get_uri(req);
    nav.url = uri ? uri : "";
    nav.user_gesture = webkit_navigation_action_is_user_gesture(action);
    nav.link = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
    if (const char* shown = webkit_web_view_get_uri(view)) nav.source_url = shown;
    // WebKitGTK does not say here whether a frame or the window navigates; frames are checked
    // again at their response (above).
    nav.kind = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ? NavigationKind::new_window
                                                                     : NavigationKind::main_frame;
    const NavigationDecision d = self->filter_ ? self->filter_(nav) : NavigationDecision::allow;
    switch (d) {
      case NavigationDecision::allow:
        if (nav.kind == NavigationKind::new_window) webkit_policy_decision_ignore(decision);  // one window only
        else webkit_policy_decision_use(decision);
        break;
      case NavigationDecision::deny: webkit_policy_decision_ignore(decision); break;
      case NavigationDecision::download:
        if (nav.kind == NavigationKind::new_window) {
          // A new window is never opened: the file is fetched by the view itself.
          webkit_policy_decision_ignore(decision);
          webkit_web_view_download_uri(view, nav.url.c_str());
        } else {
          webkit_policy_decision_download(decision);
        }
        break;
    }
    return TRUE;
  }

  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer win) {
    if (event == WEBKIT_LOAD_FINISHED) static_cast<GtkWindowImpl*>(win)->page_loaded();
  }

  static void on_window_destroyed(GtkWidget* widget, gpointer self_ptr) {
    auto* self = static_cast<GtkWebApp*>(self_ptr);
    const char* label = static_cast<const char*>(g_object_get_data(G_OBJECT(widget), "tellimoro-label"));
    if (label) self->windows_.erase(label);
    if (self->windows_.empty()) gtk_main_quit();
  }

  // Page-to-native call. The page's promise resolves with {"ok": JSON text} or {"error": text};
  // the bridge script parses the first and turns the second into a rejection with exactly that
  // text. The value travels as text because the reply's own serialisation does not keep the
  // order of object keys.
  static gboolean on_call(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                          gpointer self_ptr) {
    auto* self = static_cast<GtkWebApp*>(self_ptr);
    // The bridge posts its call as JSON text, which is taken as it is (no second reading of a
    // large payload here); anything else a page posts is turned into JSON text.
    const bool text = jsc_value_is_string(value);
    char* json = text ? jsc_value_to_string(value) : jsc_value_to_json(value, 0);
    std::string message = json ? json : "null";
    g_free(json);
    JSCContext* ctx = jsc_value_get_context(value);
    g_object_ref(ctx);
    webkit_script_message_reply_ref(reply);
    struct Pending {
      JSCContext* ctx;
      WebKitScriptMessageReply* reply;
      bool done = false;
      ~Pending() {
        if (!done) webkit_script_message_reply_return_error_message(reply, "no answer");
        webkit_script_message_reply_unref(reply);
        g_object_unref(ctx);
      }
    };
    // The last copy of a reply may die on a worker thread: WebKit objects are released on the main thread.
    std::shared_ptr<Pending> pending(new Pending{ctx, reply}, [](Pending* p) { run_on_main([p] { delete p; }); });
    auto answer = [pending](const char* key, JSCValue* (*make)(JSCContext*, const std::string&), std::string payload) {
      run_on_main([pending, key, make, payload = std::move(payload)] {
        if (pending->done) return;
        pending->done = true;
        JSCValue* obj = jsc_value_new_object(pending->ctx, nullptr, nullptr);
        JSCValue* inner = make(pending->ctx, payload);
        jsc_value_object_set_property(obj, key, inner);
        webkit_script_message_reply_return_value(pending->reply, obj);
        g_object_unref(inner);
        g_object_unref(obj);
      });
    };
    CallReply r;
    r.ok = [answer](const std::string& v) {
      answer("ok", [](JSCContext* c, const std::string& p) { return jsc_value_new_string(c, p.c_str()); }, v);
    };
    r.fail = [answer](const std::string& e) {
      answer("error", [](JSCContext* c, const std::string& p) { return jsc_value_new_string(c, p.c_str()); }, e);
    };
    // The message does not say which frame sent it; at the least the window must show one of
    // the interface's own pages (the bridge key, checked by the handler, does the rest).
    bool ours = false;
    for (const auto& [label, w] : self->windows_) ours = ours || self->is_own_page(w->current_url());
    if (!ours) r.fail("calls are accepted only from the interface's own pages");
    else if (self->call_) self->call_(std::move(message), std::move(r));
    else r.fail("unavailable");
    return TRUE;
  }

  static void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer self_ptr) {
    g_signal_connect(download, "decide-destination", G_CALLBACK(&GtkWebApp::on_decide_destination), self_ptr);
    g_signal_connect(download, "finished", G_CALLBACK(&GtkWebApp::on_download_finished), self_ptr);
    g_signal_connect(download, "failed", G_CALLBACK(&GtkWebApp::on_download_failed), self_ptr);
  }

  static gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer self_ptr) {
    auto* self = static_cast<GtkWebApp*>(self_ptr);
    const std::string name = suggested ? suggested : "download";
    // Without a handler of the program's own, files go to the user's Downloads folder under a
    // name of their own: a page's suggestion never picks the folder or replaces a file.
    const auto path = self->download_target_ ? self->download_target_(name)
                                             : unused_path(downloads_dir(), safe_file_name(name));
    if (path.empty()) {
      webkit_download_cancel(download);
      return TRUE;
    }
    char* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (!uri) {
      webkit_download_cancel(download);
      return TRUE;
    }
    webkit_download_set_allow_overwrite(download, FALSE);
    webkit_download_set_destination(download, uri);
    g_free(uri);
    g_object_set_data_full(G_OBJECT(download), "tellimoro-path", g_strdup(path.c_str()), g_free);
    g_object_set_data_full(G_OBJECT(download), "tellimoro-name", g_strdup(name.c_str()), g_free);
    return TRUE;
  }

  static void report_download(WebKitDownload* download, GtkWebApp* self, bool ok) {
    const char* path = static_cast<const char*>(g_object_get_data(G_OBJECT(download), "tellimoro-path"));
    if (!path) return;
    const std::string saved = path;
    const char* name = static_cast<const char*>(g_object_get_data(G_OBJECT(download), "tellimoro-name"));
    const std::string asked = name ? name : "";
    g_object_set_data(G_OBJECT(download), "tellimoro-path", nullptr);
    if (self->download_done_) self->download_done_(saved, ok);
    // The page that started the download learns how it ended (its save answers only then).
    WebKitWebView* view = webkit_download_get_web_view(download);
    const char* shown = view ? webkit_web_view_get_uri(view) : nullptr;
    if (!shown || !self->is_own_page(shown) || self->options_.bridge_name.empty()) return;
    const std::string script = "window.dispatchEvent(new CustomEvent(" +
                               json_string(self->options_.bridge_name + "-download") + ", {detail: {name: " +
                               json_string(asked) + ", file: " +
                               json_string(std::filesystem::path(saved).filename().string()) +
                               ", saved: " + (ok ? "true" : "false") + "}}));";
    webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  static void on_download_failed(WebKitDownload* download, GError*, gpointer self_ptr) {
    report_download(download, static_cast<GtkWebApp*>(self_ptr), false);
  }
  static void on_download_finished(WebKitDownload* download, gpointer self_ptr) {
    // "finished" follows "failed" too; only the first report counts.
    report_download(download, static_cast<GtkWebApp*>(self_ptr), true);
  }

  bool is_own_page(const std::string& uri) const {
    const std::string& origin = options_.allowed_origin;
    return !origin.empty() && uri.compare(0, origin.size(), origin) == 0 &&
           (uri.size() == origin.size() || uri[origin.size()] == '/' || uri[origin.size()] == '?' ||
            uri[origin.size()] == '#');
  }

  WebAppOptions options_;
  WebKitWebContext* context_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;
  SchemeHandler scheme_;
  NavigationFilter filter_;
  CallHandler call_;
  DownloadTarget download_target_;
  DownloadDone download_done_;
  std::map<std::string, std::unique_ptr<GtkWindowImpl>> windows_;
};

}  // namespace

std::unique_ptr<WebApp> create_web_app(const WebAppOptions& options, std::string* error) {
  if (!gtk_init_check(nullptr, nullptr)) {
    if (error) *error = "cannot open the display (set DISPLAY, or run under xvfb-run)";
    return nullptr;
  }
  auto app = std::make_unique<GtkWebApp>(options);
  if (!app->init(error)) return nullptr;
  return app;
}

}  // namespace tellimoro::platform
