// How fast the scheme handler answers a 500 KB script, from the built-in files and
// from an active bundle folder, against a plain read of the same bytes; and how fast
// the built-in files decompress. Ratios are printed after the table.
#include <benchmark/benchmark.h>
#include <brotli/encode.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "embedded_assets.h"
#include "main/app.h"
#include "main/interface_hooks.h"

namespace fs = std::filesystem;
using tellimoro::platform::EmbeddedAsset;

namespace {

struct Packed {
  std::string path, raw, packed;
};
std::vector<Packed> g_files;
// Entries hold a pointer into g_files, so that vector must stay as it is once this one is filled.
std::vector<EmbeddedAsset> g_table;

}  // namespace

// The benchmark brings its own built-in table, so the handler serves the fixture
// script as it would a file embedded by the build.
namespace tellimoro::platform {
// The span is taken from g_table at the call, so set_up has to fill the table before the first
// request.
std::span<const EmbeddedAsset> embedded_assets() { return g_table; }
}  // namespace tellimoro::platform

namespace {

constexpr std::size_t kScriptSize = 500 * 1024;

// Real JavaScript, so that brotli packs it as it packs the interface: the built
// interface's scripts first, topped up from the libraries it is made of.
std::string make_script(std::size_t size) {
  std::vector<fs::path> sources;
  std::error_code ec;
  // With the error code, a missing folder yields an empty walk instead of an exception, and the
  // libraries below have to supply the text.
  for (const auto& e : fs::recursive_directory_iterator(TELLIMORO_WWW_DIR, ec)) {
    if (e.is_regular_file() && e.path().extension() == ".js") sources.push_back(e.path());
  }
  for (const char* lib : {"react-dom/cjs/react-dom-client.production.js", "dexie/dist/dexie.min.js"}) {
    sources.push_back(fs::path(TELLIMORO_SOURCE_DIR) / "node_modules" / lib);
  }
  std::string out;
  for (const auto& p : sources) {
    // Sources are read in order only until there is enough text, so the libraries go unread when
    // the interface's own scripts suffice.
    if (out.size() >= size) break;
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    out += s.str();
    out += '\n';
  }
  if (out.size() < size) {
    std::fprintf(stderr, "not enough JavaScript found to make a %zu-byte script (run `make native` first)\n", size);
    std::exit(1);
  }
  // Cut to the exact length, which serve() compares with; the text is only moved as bytes, so
  // ending in mid-statement does not matter.
  out.resize(size);
  return out;
}

std::string compress(const std::string& raw) {
  // The same settings as the build's embedding step.
  std::string out(BrotliEncoderMaxCompressedSize(raw.size()) + 16, '\0');
  // Goes in as the room in the buffer and comes back as the length written, to which the buffer is
  // then cut.
  size_t n = out.size();
  BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, raw.size(),
                        reinterpret_cast<const uint8_t*>(raw.data()), &n, reinterpret_cast<uint8_t*>(out.data()));
  out.resize(n);
  return out;
}

void write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// The baseline: it sizes the buffer from fstat and fills it with plain read calls, without any of
// the handler's work.
std::string read_plain(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  struct stat st {};
  ::fstat(fd, &st);
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t have = 0;
  // A read may return fewer bytes than asked for, so each one continues at `have`; zero or an
  // error ends the loop.
  while (have < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (n <= 0) break;
    have += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return bytes;
}

fs::path g_root;
tellimoro::app::App g_builtin_app, g_active_app;
std::string g_plain_path;
std::string g_real_script;  // the largest script of the built interface, when there is one

// Runs before any benchmark: it fills the built-in table, the active folder and the plain file
// from the same script, so that the measurements differ only in the way the bytes arrive.
void set_up() {
  g_root = fs::temp_directory_path() / ("tellimoro-serve-bench-" + std::to_string(::getpid()));
  const std::string script = make_script(kScriptSize);
  const std::string index = "<!doctype html><script type=module src=/assets/big.js></script>";
  // The script goes first because BM_DecompressScript takes g_table[0].
  for (const auto& [path, raw] : {std::pair{"assets/big.js", script}, std::pair{"index.html", index}}) {
    g_files.push_back({path, raw, compress(raw)});
  }
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(TELLIMORO_WWW_DIR, ec)) {
    // Keeps the largest so far: after one of 300 KB, one of 200 KB is skipped unread.
    if (e.is_regular_file() && e.path().extension() == ".js" && e.file_size() > g_real_script.size()) {
      g_real_script = read_plain(e.path().c_str());
    }
  }
  // A separate loop, run once g_files is complete: growth of the vector could move its strings and
  // leave these pointers dangling.
  for (const auto& f : g_files) {
    g_table.push_back({f.path, reinterpret_cast<const unsigned char*>(f.packed.data()), f.packed.size(), f.raw.size()});
  }

  const fs::path updates = g_root / "updates";
  write(updates / "b1" / "index.html", index);
  write(updates / "b1" / "assets" / "big.js", script);
  g_plain_path = (g_root / "plain.js").string();
  write(g_plain_path, script);

  tellimoro::ota::Notes builtin, active;
  builtin.app_code = active.app_code = 486179;
  // Names the folder written above; `builtin` keeps no current bundle, so its requests go to
  // g_table.
  active.current = "b1";
  g_builtin_app.ota = std::make_shared<tellimoro::ota::Ota>(updates, builtin);
  g_active_app.ota = std::make_shared<tellimoro::ota::Ota>(updates, active);
}

void serve(benchmark::State& state, tellimoro::app::App& app) {
  const std::string uri = "zembro://localhost/assets/big.js";
  for (auto _ : state) {
    auto r = tellimoro::app::serve_app_asset(app, uri);
    // A path that finds no file may be answered with a page instead, so the length is checked
    // beside the status.
    if (r.status != 200 || r.body.size() != kScriptSize) state.SkipWithError("wrong answer");
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kScriptSize));
}

void BM_PlainRead(benchmark::State& state) {
  for (auto _ : state) {
    auto bytes = read_plain(g_plain_path.c_str());
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kScriptSize));
}
void BM_ServeActiveFolder(benchmark::State& state) { serve(state, g_active_app); }
void BM_ServeBuiltin(benchmark::State& state) { serve(state, g_builtin_app); }

void decompress(benchmark::State& state, const EmbeddedAsset& asset) {
  for (auto _ : state) {
    auto bytes = tellimoro::platform::decompress_asset(asset);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * asset.size));
  // A script of 512,000 bytes packed into 128,000 gives 4.0.
  state.counters["packed_ratio"] = static_cast<double>(asset.size) / static_cast<double>(asset.compressed_size);
}
void BM_DecompressScript(benchmark::State& state) { decompress(state, g_table[0]); }
void BM_DecompressBuiltInterfaceScript(benchmark::State& state) {
  // Static, so the slow compression at top quality happens once even when the library calls this
  // function several times to settle the iteration count.
  static const std::string packed = compress(g_real_script);
  decompress(state, {"real.js", reinterpret_cast<const unsigned char*>(packed.data()), packed.size(), g_real_script.size()});
}

BENCHMARK(BM_PlainRead);
BENCHMARK(BM_ServeActiveFolder);
BENCHMARK(BM_ServeBuiltin);
BENCHMARK(BM_DecompressScript);

// Prints the table as usual, then each figure against its baseline.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) {
      // Both sides of a ratio use the same time unit, so it cancels out.
      times_[r.benchmark_name()] = r.GetAdjustedRealTime();
      const auto bps = r.counters.find("bytes_per_second");
      if (bps != r.counters.end()) speed_[r.benchmark_name()] = bps->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const double plain = times_["BM_PlainRead"];
    std::printf("\nScript of %zu bytes:\n", kScriptSize);
    std::printf("  active folder / plain read: %.2fx  (target: within 2x)\n", times_["BM_ServeActiveFolder"] / plain);
    std::printf("  built-in / plain read:      %.2fx\n", times_["BM_ServeBuiltin"] / plain);
    for (const char* name : {"BM_DecompressScript", "BM_DecompressBuiltInterfaceScript"}) {
      // The interface script's benchmark exists only when a build was found, and a filter may drop
      // either.
      if (speed_.count(name)) {
        std::printf("  %s: %.0f MB/s of output  (target: at least 300 MB/s)\n", name, speed_[name] / 1e6);
      }
    }
  }

 private:
  std::map<std::string, double> times_, speed_;
};

}  // namespace

int main(int argc, char** argv) {
  set_up();
  // Registered here and not by the macro, since whether a built script exists is known only after
  // set_up.
  if (!g_real_script.empty()) benchmark::RegisterBenchmark("BM_DecompressBuiltInterfaceScript", BM_DecompressBuiltInterfaceScript);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  fs::remove_all(g_root);
  return 0;
}
