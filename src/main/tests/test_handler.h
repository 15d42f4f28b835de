#pragma once
// A default handler for web, mail, phone and WhatsApp links (none for sms) that only records its argument,
// set up before anything in the process asks GIO for a handler.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tellimoro::test {

class TestHandler {
 public:
  static TestHandler& get() {
    static TestHandler handler;
    return handler;
  }

  // The arguments received so far, one per line.
  std::vector<std::string> received() const {
    std::vector<std::string> out;
    std::ifstream in(record_);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  // Waits until `count` arguments have arrived (the handler starts asynchronously), at most 10 s.
  std::vector<std::string> wait_for(size_t count) const {
    for (int i = 0; i < 1000; ++i) {
      auto got = received();
      if (got.size() >= count) return got;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return received();
  }

 private:
  TestHandler() {
    namespace fs = std::filesystem;
    char tmpl[] = "/tmp/tellimoro-handler-XXXXXX";
    root_ = mkdtemp(tmpl);
    record_ = root_ / "received.txt";
    const auto apps = root_ / "data/applications";
    fs::create_directories(apps);
    fs::create_directories(root_ / "config");
    const auto script = root_ / "record.sh";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << record_.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    std::ofstream(apps / "tellimoro-test-handler.desktop")
        << "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" << script.string()
        << " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;"
           "x-scheme-handler/tel;x-scheme-handler/whatsapp;\n";
    std::ostringstream list;
    list << "[Default Applications]\n";
    for (const char* s : {"http", "https", "mailto", "tel", "whatsapp"}) {  // no sms: its absence is tested
      list << "x-scheme-handler/" << s << "=tellimoro-test-handler.desktop\n";
    }
    std::ofstream(root_ / "config/mimeapps.list") << list.str();
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    setenv("XDG_DATA_DIRS", (root_ / "none").c_str(), 1);  // no system handler may answer instead
  }

  ~TestHandler() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  std::filesystem::path root_;
  std::filesystem::path record_;
};

}  // namespace tellimoro::test
