// The smallest WebKitGTK program that shows a page from a custom scheme: one window,
// one view, the `zembro` scheme answered from files in a folder. It is the baseline
// that scripts/bench-start.sh measures the desktop program against.
//
//   bare_window <folder> --smoke=<log>
//
// Appends "asked for <uri>" for each request and "loaded <uri>" when the main frame
// has loaded, then ends.
#include <fcntl.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Set by main before the loop starts; the callbacks only read them.
std::string g_folder, g_log_path;

void log_line(const std::string& line) {
  // Opened and closed for each line, so a line is in the file as soon as this returns. If the log
  // cannot be opened, the line is dropped.
  const int fd = ::open(g_log_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::string text = line + "\n";
  [[maybe_unused]] ssize_t n = ::write(fd, text.data(), text.size());
  ::close(fd);
}

// Goes by the ending alone, and case matters: "/a.PNG" counts as text/html, like any ending not
// listed.
const char* type_of(const std::string& path) {
  auto ends = [&](const char* ext) { return path.size() >= std::strlen(ext) && path.ends_with(ext); };
  if (ends(".js")) return "text/javascript";
  if (ends(".css")) return "text/css";
  if (ends(".json")) return "application/json";
  if (ends(".svg")) return "image/svg+xml";
  if (ends(".png")) return "image/png";
  if (ends(".wasm")) return "application/wasm";
  if (ends(".woff2")) return "font/woff2";
  return "text/html";
}

void on_request(WebKitURISchemeRequest* request, gpointer) {
  const std::string uri = webkit_uri_scheme_request_get_uri(request);
  log_line("asked for " + uri);
  std::string path = webkit_uri_scheme_request_get_path(request);
  std::ifstream in(g_folder + path, std::ios::binary);
  // A missing file, the root, or a path with ".." gets the start page. The address loaded below
  // has the path "/app", so unless the folder holds such a file, index.html answers it.
  if (!in || path == "/" || path.find("..") != std::string::npos) {
    in = std::ifstream(g_folder + "/index.html", std::ios::binary);
    // type_of looks at this path: without the change, a missing "/x.js" would send the page as
    // JavaScript.
    path = "/index.html";
  }
  std::ostringstream body;
  body << in.rdbuf();
  const std::string bytes = body.str();
  // WebKit may read the stream after this function has returned and `bytes` is gone, so the stream
  // gets its own copy and frees it with g_free.
  GInputStream* stream = g_memory_input_stream_new_from_data(g_memdup2(bytes.data(), bytes.size()),
                                                             static_cast<gssize>(bytes.size()), g_free);
  webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(bytes.size()), type_of(path));
  // The request holds its own reference, so ours is dropped.
  g_object_unref(stream);
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  // The signal also fires for earlier stages of the load.
  if (event != WEBKIT_LOAD_FINISHED) return;
  log_line(std::string("loaded ") + webkit_web_view_get_uri(view));
  gtk_main_quit();
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    // 8 is the length of "--smoke=". Any other argument is taken as the folder, and the last one
    // wins.
    if (std::strncmp(argv[i], "--smoke=", 8) == 0) g_log_path = argv[i] + 8;
    else g_folder = argv[i];
  }
  // Comes before gtk_init, so the usage text appears even without a display.
  if (g_folder.empty() || g_log_path.empty()) {
    std::fprintf(stderr, "usage: bare_window <folder> --smoke=<log>\n");
    return 2;
  }
  gtk_init(&argc, &argv);
  WebKitWebContext* context = webkit_web_context_get_default();
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // The scheme is set up before the view loads anything: as secure, so its pages count as a secure
  // context, and as open to CORS requests.
  webkit_security_manager_register_uri_scheme_as_secure(security, "zembro");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "zembro");
  webkit_web_context_register_uri_scheme(context, "zembro", on_request, nullptr, nullptr);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  GtkWidget* view = webkit_web_view_new_with_context(context);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  // Closing the window by hand also ends the loop, even if the page has not loaded.
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "zembro://localhost/app");
  gtk_main();
  return 0;
}
