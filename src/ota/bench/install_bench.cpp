// How long installing a 10 MB bundle of 2,000 files takes, beside `unzip` of the same archive
// into a fresh folder. The ratio is printed after the table; the target is within 1.5x.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "ota/install.h"
#include "ota/tests/zip_writer.h"

// Designated initialisers leave the other fields at their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace fs = std::filesystem;
using namespace tellimoro::ota;

// POSIX leaves this declaration to the program; posix_spawnp hands it on so that unzip runs with
// the same environment.
extern char** environ;

namespace {

constexpr int kFiles = 2000;
constexpr std::size_t kBundleBytes = 10u << 20;

// The same archive is kept twice, in memory for install_bundle and as a file for unzip, under one
// temporary root that goes away with the object.
struct Fixture {
  fs::path root;
  std::string archive, digest;
  fs::path archive_file;
  int next = 0;

  Fixture() {
    std::string tmpl = (fs::temp_directory_path() / "install-bench-XXXXXX").string();
    root = ::mkdtemp(tmpl.data());
    // Script-like text: words from a small vocabulary, so it compresses about as a built bundle does.
    std::mt19937 random(7);
    // The fixed seed above makes each run draw the same words, so the archive's content does not
    // vary between runs.
    const char* words[] = {"const ", "return ", "function", "(a, b)", " => ", "{", "}", ";\n", "this.", "value",
                           "props", "useState", "export ", "import ", "\"./x.js\"", "null", "0x1f", "await "};
    std::vector<testing::ZipEntry> entries;
    entries.push_back({.name = "index.html", .data = "<!doctype html><script src=/assets/0.js></script>"});
    // 10,485,760 / 2,000 gives 5,242 bytes; a script stops growing with the word that reaches that
    // size, so it may end a few bytes longer.
    const std::size_t each = kBundleBytes / kFiles;
    for (int i = 1; i < kFiles; ++i) {
      std::string text;
      while (text.size() < each) text += words[random() % std::size(words)];
      // Spreads the scripts over 40 folders: number 41 becomes assets/1/41.js.
      entries.push_back({.name = "assets/" + std::to_string(i % 40) + "/" + std::to_string(i) + ".js", .data = text});
    }
    archive = testing::make_zip(entries);
    digest = sha256_hex(archive);
    archive_file = root / "bundle.zip";
    std::ofstream(archive_file, std::ios::binary) << archive;
  }
  ~Fixture() { fs::remove_all(root); }
  // The counter is shared by both benchmarks and only goes up, so no iteration meets a folder left
  // by an earlier one.
  fs::path fresh() { return root / "updates" / ("b" + std::to_string(next++)); }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_install_bundle(benchmark::State& state) {
  auto& f = fixture();
  fs::create_directories(f.root / "updates");
  for (auto _ : state) {
    const auto dir = f.fresh();
    if (auto error = install_bundle(f.archive, f.digest, dir)) state.SkipWithError(install_error_token(*error).data());
    // Deleting the 2,000 files is not part of the figure; the clock runs again before the next
    // iteration.
    state.PauseTiming();
    fs::remove_all(dir);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * f.archive.size());
}

void BM_unzip(benchmark::State& state) {
  auto& f = fixture();
  fs::create_directories(f.root / "updates");
  for (auto _ : state) {
    const auto dir = f.fresh();
    const std::string target = dir.string(), source = f.archive_file.string();
    char* argv[] = {const_cast<char*>("unzip"), const_cast<char*>("-qq"), const_cast<char*>(source.c_str()),
                    const_cast<char*>("-d"), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid;
    int status = 0;
    // The status is looked at only after a successful spawn and wait; a signal or a non-zero exit
    // counts as a failure too.
    if (posix_spawnp(&pid, "unzip", nullptr, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) < 0 ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("unzip failed (is it installed?)");
    }
    state.PauseTiming();
    fs::remove_all(dir);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * f.archive.size());
}

// Real time, because unzip works in a child process whose CPU time does not count as this
// process's own.
BENCHMARK(BM_install_bundle)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_unzip)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ms;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs) {
      // A failed run leaves no entry, so main finds nothing to compare.
      if (!r.error_occurred) ms[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The settings at registration become part of the name: changing MinTime or UseRealTime changes
  // the key to look up here.
  const auto install = reporter.ms.find("BM_install_bundle/min_time:2.000/real_time");
  const auto unzip = reporter.ms.find("BM_unzip/min_time:2.000/real_time");
  std::printf("\nbundle: %d files, %zu bytes unpacked, %zu bytes zipped\n", kFiles, kBundleBytes,
              fixture().archive.size());
  // A command-line filter may leave one of the two out; then there is no ratio to print.
  if (install != reporter.ms.end() && unzip != reporter.ms.end() && unzip->second > 0) {
    std::printf("install_bundle %.1f ms, unzip %.1f ms: %.2fx (target: within 1.5x)\n", install->second, unzip->second,
                install->second / unzip->second);
  }
  benchmark::Shutdown();
  return 0;
}
