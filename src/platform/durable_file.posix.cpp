/*
 * The order of steps carries the guarantee: the rename comes only after write, fsync and close
 * have all succeeded.
 */
#include "platform/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <string>

namespace tellimoro::platform {

namespace {

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // A write may take only part of the bytes; the rest goes round again.
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

bool replace_file_durably(const std::filesystem::path& target, std::string_view bytes) {
  static std::atomic<unsigned long> counter{0};
  // The process id separates programs and the counter separates calls within one, as in
  // "a.json.new.4711.0".
  const std::string tmp = target.string() + ".new." + std::to_string(::getpid()) + "." +
                          std::to_string(counter.fetch_add(1));
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
  // close stands first so that the descriptor is released even after a failed write.
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(tmp.c_str(), target.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  // A bare file name has an empty parent, which means the current folder.
  const auto dir = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
  if (int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace tellimoro::platform
