#include "platform/single_instance.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <glib.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

namespace tellimoro::platform {

namespace {

constexpr const char* kLockName = "instance.lock";
constexpr const char* kSocketFolder = "instance";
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

// What the reader threads share with the primary: its handler, for as long as it lives.
struct Listener {
  std::mutex mutex;
  std::function<void(const InstanceMessage&)> on_message;  // emptied when the primary goes
  int readers = 0;                                         // reader threads still running
};

constexpr int kMaxReaders = 4;
constexpr auto kReadWait = std::chrono::seconds(2);

// Hands a message to the main loop, where the handler runs (if the primary still lives).
void deliver_on_main(std::shared_ptr<Listener> listener, InstanceMessage message) {
  struct Delivery {
    std::shared_ptr<Listener> listener;
    InstanceMessage message;
  };
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        auto* d = static_cast<Delivery*>(data);
        std::function<void(const InstanceMessage&)> handler;
        {
          std::lock_guard lock(d->listener->mutex);
          handler = d->listener->on_message;
        }
        if (handler) {
          try {
            handler(d->message);
          } catch (...) {
          }
        }
        return G_SOURCE_REMOVE;
      },
      new Delivery{std::move(listener), std::move(message)}, [](gpointer data) { delete static_cast<Delivery*>(data); });
}

// A later start writes one short message and closes. Read on a thread of its own, within
// a bounded time, so that a client that connects and says nothing never holds the window.
void read_message(int conn, std::shared_ptr<Listener> listener) {
  const auto deadline = std::chrono::steady_clock::now() + kReadWait;
  std::string bytes;
  bool complete = false;
  char buf[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{conn, POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(left.count()) + 1);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    const ssize_t n = ::recv(conn, buf, sizeof buf, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) break;
    if (n == 0) {
      complete = true;
      break;
    }
    if (bytes.size() > (1u << 20)) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(conn);
  if (complete) deliver_on_main(listener, decode(bytes));
  std::lock_guard lock(listener->mutex);
  --listener->readers;
}

class Primary final : public PrimaryInstance {
 public:
  Primary(int lock_fd, int listen_fd) : lock_fd_(lock_fd), listen_fd_(listen_fd), listener_(std::make_shared<Listener>()) {}
  ~Primary() override {
    if (source_) g_source_remove(source_);
    {
      std::lock_guard lock(listener_->mutex);
      listener_->on_message = nullptr;
    }
    ::close(listen_fd_);
    ::close(lock_fd_);
  }

  void listen(std::function<void(const InstanceMessage&)> on_message) override {
    {
      std::lock_guard lock(listener_->mutex);
      listener_->on_message = std::move(on_message);
    }
    source_ = g_unix_fd_add(listen_fd_, G_IO_IN, &Primary::on_ready, this);
  }

 private:
  static gboolean on_ready(gint fd, GIOCondition, gpointer self_ptr) {
    auto* self = static_cast<Primary*>(self_ptr);
    const int conn = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (conn < 0) return G_SOURCE_CONTINUE;
    // Only this user's own later starts: the folder keeps others out, this checks again.
    ucred peer{};
    socklen_t len = sizeof peer;
    if (::getsockopt(conn, SOL_SOCKET, SO_PEERCRED, &peer, &len) != 0 || peer.uid != ::geteuid()) {
      ::close(conn);
      return G_SOURCE_CONTINUE;
    }
    {
      std::lock_guard lock(self->listener_->mutex);
      if (self->listener_->readers >= kMaxReaders) {
        ::close(conn);
        return G_SOURCE_CONTINUE;
      }
      ++self->listener_->readers;
    }
    try {
      std::thread(read_message, conn, self->listener_).detach();
    } catch (...) {
      ::close(conn);
      std::lock_guard lock(self->listener_->mutex);
      --self->listener_->readers;
    }
    return G_SOURCE_CONTINUE;
  }

  int lock_fd_;
  int listen_fd_;
  guint source_ = 0;
  std::shared_ptr<Listener> listener_;
};

// The folder of the socket, readable and writable by this user alone (a socket's own mode is
// not honoured everywhere; its folder's is). Made when missing; a folder of another owner, or
// a link in its place, is refused.
bool make_private_folder(const std::filesystem::path& dir, std::string* error) {
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    *error = std::string("cannot make ") + dir.string() + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
    *error = dir.string() + " is not a folder of this user";
    return false;
  }
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) {
    *error = std::string("cannot make ") + dir.string() + " private: " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

InstanceClaim claim_single_instance(const std::filesystem::path& folder, const InstanceMessage& ours) {
  InstanceClaim claim;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const auto lock_path = folder / kLockName;
  const auto sock_path = instance_socket_path(folder);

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

  if (!make_private_folder(sock_path.parent_path(), &claim.error)) {
    ::close(lock_fd);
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
  ::chmod(sock_path.c_str(), 0600);
  claim.primary = std::make_unique<Primary>(lock_fd, listen_fd);
  return claim;
}

std::filesystem::path instance_socket_path(const std::filesystem::path& folder) {
  return folder / kSocketFolder / kSocketName;
}

}  // namespace tellimoro::platform
