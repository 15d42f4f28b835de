// Feeds arbitrary request paths to the scheme handler, over a bundle folder with
// links that lead out of it, and stops at the first answer that carries a byte
// from outside the bundle: no path may reach a file beyond the active folder.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>

#include "embedded_assets.h"
#include "main/app.h"
#include "main/interface_hooks.h"

namespace fs = std::filesystem;
using namespace tellimoro;

namespace {

fs::path g_root;
app::App g_active, g_builtin;
std::set<std::string> g_builtin_files;

void write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

[[noreturn]] void escaped(const std::string& uri, const std::string& body) {
  std::fprintf(stderr, "served from outside the bundle: %s -> %.60s\n", uri.c_str(), body.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_root = fs::temp_directory_path() / ("tellimoro-serve-fuzz-" + std::to_string(::getpid()));
  const fs::path updates = g_root / "updates", b1 = updates / "b1";
  // Every file inside the bundle starts with INSIDE; every file outside it with OUTSIDE.
  write(b1 / "index.html", "INSIDE index");
  write(b1 / "assets/x.js", "INSIDE x");
  write(b1 / "a/b/c.txt", "INSIDE c");
  write(b1 / "App", "INSIDE App");
  write(updates / "ota.json", "OUTSIDE ota.json");
  write(updates / "b2/index.html", "OUTSIDE b2");
  write(g_root / "secret.txt", "OUTSIDE secret");
  write(g_root / "b1x/index.html", "OUTSIDE b1x");
  fs::create_symlink("assets/x.js", b1 / "in-link");
  fs::create_symlink("..", b1 / "a/b/up");
  fs::create_symlink("../../secret.txt", b1 / "out-file");
  fs::create_symlink("../..", b1 / "out-dir");
  fs::create_symlink("../b2", b1 / "a/sibling");
  fs::create_symlink(g_root / "b1x", b1 / "out-abs");
  fs::create_symlink("loop", b1 / "loop");

  ota::Notes active, builtin;
  active.app_code = builtin.app_code = 486179;
  active.current = "b1";
  g_active.ota = std::make_shared<ota::Ota>(updates, active);
  g_builtin.ota = std::make_shared<ota::Ota>(updates, builtin);
  for (const auto& asset : platform::embedded_assets()) {
    if (asset.data) g_builtin_files.insert(platform::decompress_asset(asset).value_or(""));
  }
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(g_root, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool from_folder = (data[0] & 1) == 0;
  const std::string uri = "zembro://localhost/" + std::string(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto r = app::serve_app_asset(from_folder ? g_active : g_builtin, uri);
  if (from_folder) {
    // The bundle has an index.html, so every answer is one of its files.
    if (r.status != 200 || r.body.rfind("INSIDE ", 0) != 0) escaped(uri, r.body);
  } else if (r.status == 200 ? !g_builtin_files.count(r.body) : r.body != "Not found") {
    escaped(uri, r.body);
  }
  if (r.headers.size() > 2) escaped(uri, "extra headers");
  return 0;
}
