// Any bytes as a bundle archive: the unpacking answers a token or succeeds, never crashes,
// never writes outside its staging folder, and the name rule never lets a climbing path through.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "ota/install.h"

namespace fs = std::filesystem;
using namespace tellimoro::ota;

namespace {

const fs::path& root() {
  static const fs::path r = [] {
    std::string tmpl = (fs::temp_directory_path() / "install-fuzz-XXXXXX").string();
    return fs::path(::mkdtemp(tmpl.data()));
  }();
  return r;
}

void check_name_rule(std::string_view name) {
  const auto path = safe_entry_path(name);
  if (!path) return;
  if (!path->empty() && path->front() == '/') std::abort();
  if (path->find('\\') != std::string::npos || path->find('\0') != std::string::npos) std::abort();
  std::size_t start = 0;
  while (start <= path->size()) {
    std::size_t end = path->find('/', start);
    if (end == std::string::npos) end = path->size();
    const std::string_view seg = std::string_view(*path).substr(start, end - start);
    if (seg == ".." || seg == "." || (seg.empty() && !path->empty())) std::abort();
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check_name_rule(bytes.substr(0, 300));

  const fs::path staging = root() / "stage";
  unpack_archive(bytes, staging);
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(root(), ec)) {
    if (e.path().filename() != "stage") std::abort();  // something was written beside the staging folder
  }
  fs::remove_all(staging, ec);
  return 0;
}
