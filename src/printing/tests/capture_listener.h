#pragma once
// A TCP listener that stands in for a receipt printer: it takes connections one
// after another and keeps what each sent until its end of stream. Optionally it
// resets a connection once it has read a given number of bytes.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tellimoro::printing::testing {

struct Received {
  std::string bytes;
  bool ended = false;  // the peer closed its side in order (end of stream)
};

class CaptureListener {
 public:
  // Binds in the calling thread's network namespace. port 0: any free port.
  explicit CaptureListener(const std::string& ip = "127.0.0.1", std::uint16_t port = 0,
                           std::size_t reset_after = 0)
      : reset_after_(reset_after) {
    const bool v6 = ip.find(':') != std::string::npos;
    fd_ = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw std::runtime_error("socket");
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_storage ss{};
    socklen_t len;
    if (v6) {
      auto* a = reinterpret_cast<sockaddr_in6*>(&ss);
      a->sin6_family = AF_INET6;
      a->sin6_port = htons(port);
      ::inet_pton(AF_INET6, ip.c_str(), &a->sin6_addr);
      len = sizeof *a;
    } else {
      auto* a = reinterpret_cast<sockaddr_in*>(&ss);
      a->sin_family = AF_INET;
      a->sin_port = htons(port);
      ::inet_pton(AF_INET, ip.c_str(), &a->sin_addr);
      len = sizeof *a;
    }
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&ss), len) != 0 || ::listen(fd_, 8) != 0)
      throw std::runtime_error(std::string("bind/listen ") + ip + ": " + std::strerror(errno));
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&ss), &len);
    port_ = ntohs(v6 ? reinterpret_cast<sockaddr_in6*>(&ss)->sin6_port : reinterpret_cast<sockaddr_in*>(&ss)->sin_port);
    if (::pipe2(stop_, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    worker_ = std::thread([this] { serve(); });
  }

  ~CaptureListener() {
    char c = 0;
    (void)!::write(stop_[1], &c, 1);
    worker_.join();
    ::close(fd_);
    ::close(stop_[0]);
    ::close(stop_[1]);
  }

  std::uint16_t port() const { return port_; }

  // Waits until `count` connections have ended (or `limit` passed) and returns them all.
  std::vector<Received> wait_for(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    std::unique_lock lock(mutex_);
    done_.wait_for(lock, limit, [&] { return received_.size() >= count; });
    return received_;
  }

  std::size_t connections() {
    std::lock_guard lock(mutex_);
    return accepted_;
  }

 private:
  bool stopping() {
    pollfd p{stop_[0], POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
  }

  void serve() {
    for (;;) {
      pollfd p[2] = {{fd_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
      if (::poll(p, 2, -1) < 0) continue;
      if (p[1].revents) return;
      const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      {
        std::lock_guard lock(mutex_);
        ++accepted_;
      }
      Received r;
      char buf[65536];
      for (;;) {
        pollfd q[2] = {{c, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        ::poll(q, 2, -1);
        if (q[1].revents) break;
        const ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n == 0) {
          r.ended = true;
          break;
        }
        if (n < 0) break;
        r.bytes.append(buf, static_cast<std::size_t>(n));
        if (reset_after_ > 0 && r.bytes.size() >= reset_after_) {
          linger l{1, 0};  // close with a reset instead of an orderly end
          ::setsockopt(c, SOL_SOCKET, SO_LINGER, &l, sizeof l);
          break;
        }
      }
      ::close(c);
      std::lock_guard lock(mutex_);
      received_.push_back(std::move(r));
      done_.notify_all();
      if (stopping()) return;
    }
  }

  int fd_ = -1;
  int stop_[2] = {-1, -1};
  std::uint16_t port_ = 0;
  std::size_t reset_after_;
  std::mutex mutex_;
  std::condition_variable done_;
  std::vector<Received> received_;
  std::size_t accepted_ = 0;
  std::thread worker_;
};

}  // namespace tellimoro::printing::testing
