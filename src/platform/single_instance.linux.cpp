#include "platform/single_instance.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <glib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace tellimoro::platform {

namespace {

constexpr const char* kLockName = "instance.lock";
constexpr const char* kSocketName = "instance.sock";

// Message on the socket: NUL-terminated fields, the working folder first, then each argument.
std::string encode(const InstanceMessage& m) {
  std::string out = m.cwd;
  out.push_back('\0');
  for (const auto& a : m.args) {
    out += a;
    out.push_back('\0');
  }
  return out;
}

InstanceMessage decode(const std::string& bytes) {
  InstanceMessage m;
  size_t start = 0;
  bool first = true;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\0') continue;
    std::string field = bytes.substr(start, i - start);
    if (first) m.cwd = std::move(field);
    else m.args.push_back(std::move(field));
    first = false;
    start = i + 1;
  }
  return m;
}

bool socket_address(const std::filesystem::path& path, sockaddr_un* addr, socklen_t* len) {
  std::memset(addr, 0, sizeof(*addr));
  addr->sun_family = AF_UNIX;
  const std::string s = path.string();
  if (s.size() >= sizeof(addr->sun_path)) return false;
  std::memcpy(addr->sun_path, s.c_str(), s.size() + 1);
  *len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + s.size() + 1);
  return true;
}

bool send_to_primary(const std::filesystem::path& sock_path, const InstanceMessage& m) {
  sockaddr_un addr;
  socklen_t len;
  if (!socket_address(sock_path, &addr, &len)) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0;
  if (ok) {
    const std::string bytes = encode(m);
    size_t off = 0;
    while (ok && off < bytes.size()) {
      ssize_t n = ::send(fd, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      if (ok) off += static_cast<size_t>(n);
    }
  }
  ::close(fd);
  return ok;
}

class Primary final : public PrimaryInstance {
 public:
  Primary(int lock_fd, int listen_fd) : lock_fd_(lock_fd), listen_fd_(listen_fd) {}
  ~Primary() override {
    if (source_) g_source_remove(source_);
    ::close(listen_fd_);
    ::close(lock_fd_);
  }

  void listen(std::function<void(const InstanceMessage&)> on_message) override {
    on_message_ = std::move(on_message);
    source_ = g_unix_fd_add(listen_fd_, G_IO_IN, &Primary::on_ready, this);
  }

 private:
  static gboolean on_ready(gint fd, GIOCondition, gpointer self_ptr) {
    auto* self = static_cast<Primary*>(self_ptr);
    int conn = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (conn < 0) return G_SOURCE_CONTINUE;
    // A later start writes one short message and closes; a bounded read keeps a stuck peer from hanging us.
    timeval tv{2, 0};
    ::setsockopt(conn, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string bytes;
    char buf[4096];
    for (;;) {
      ssize_t n = ::recv(conn, buf, sizeof buf, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || bytes.size() > (1u << 20)) break;
      bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(conn);
    if (self->on_message_) self->on_message_(decode(bytes));
    return G_SOURCE_CONTINUE;
  }

  int lock_fd_;
  int listen_fd_;
  guint source_ = 0;
  std::function<void(const InstanceMessage&)> on_message_;
};

}  // namespace

InstanceClaim claim_single_instance(const std::filesystem::path& folder, const InstanceMessage& ours) {
  InstanceClaim claim;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const auto lock_path = folder / kLockName;
  const auto sock_path = folder / kSocketName;

  int lock_fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock_fd < 0) {
    claim.error = std::string("cannot open ") + lock_path.string() + ": " + std::strerror(errno);
    return claim;
  }
  if (::flock(lock_fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(lock_fd);
    // Another instance holds the lock. It may still be binding its socket: try for a short while.
    for (int attempt = 0; attempt < 50; ++attempt) {
      if (send_to_primary(sock_path, ours)) {
        claim.handed_over = true;
        return claim;
      }
      ::usleep(100 * 1000);
    }
    claim.error = "another instance is running but does not answer";
    return claim;
  }

  sockaddr_un addr;
  socklen_t len;
  if (!socket_address(sock_path, &addr, &len)) {
    ::close(lock_fd);
    claim.error = "the data folder path is too long for the instance socket";
    return claim;
  }
  ::unlink(sock_path.c_str());  // left by a previous run that ended without cleaning up; we hold the lock
  int listen_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listen_fd < 0 || ::bind(listen_fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
      ::listen(listen_fd, 8) != 0) {
    claim.error = std::string("cannot listen on ") + sock_path.string() + ": " + std::strerror(errno);
    if (listen_fd >= 0) ::close(listen_fd);
    ::close(lock_fd);
    return claim;
  }
  claim.primary = std::make_unique<Primary>(lock_fd, listen_fd);
  return claim;
}

}  // namespace tellimoro::platform
