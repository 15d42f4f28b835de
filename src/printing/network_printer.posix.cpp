// Network printers over POSIX sockets.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "printing/network_printer.h"

namespace tellimoro::printing {
namespace {

using Clock = std::chrono::steady_clock;

struct Candidate {
  IpAddress address;
  sockaddr_storage socket_address{};
  socklen_t length = 0;
};

Candidate from_sockaddr(const sockaddr* sa, std::uint16_t port) {
  Candidate c;
  if (sa->sa_family == AF_INET) {
    sockaddr_in in{};
    std::memcpy(&in, sa, sizeof in);
    in.sin_port = htons(port);
    c.address.family = IpAddress::Family::v4;
    std::memcpy(c.address.bytes.data(), &in.sin_addr, 4);
    std::memcpy(&c.socket_address, &in, sizeof in);
    c.length = sizeof in;
  } else {
    sockaddr_in6 in6{};
    std::memcpy(&in6, sa, sizeof in6);
    in6.sin6_port = htons(port);
    c.address.family = IpAddress::Family::v6;
    std::memcpy(c.address.bytes.data(), &in6.sin6_addr, 16);
    std::memcpy(&c.socket_address, &in6, sizeof in6);
    c.length = sizeof in6;
  }
  return c;
}

// Every address of `host`, in the resolver's order. nullopt when the lookup failed.
std::optional<std::vector<Candidate>> resolve(const std::string& host, std::uint16_t port) {
  if (host.find('\0') != std::string::npos) return std::nullopt;
  std::vector<Candidate> out;
  if (const auto literal = parse_ip_literal(host)) {
    if (literal->family == IpAddress::Family::v4) {
      sockaddr_in in{};
      in.sin_family = AF_INET;
      std::memcpy(&in.sin_addr, literal->bytes.data(), 4);
      out.push_back(from_sockaddr(reinterpret_cast<const sockaddr*>(&in), port));
    } else {
      sockaddr_in6 in6{};
      in6.sin6_family = AF_INET6;
      std::memcpy(&in6.sin6_addr, literal->bytes.data(), 16);
      out.push_back(from_sockaddr(reinterpret_cast<const sockaddr*>(&in6), port));
    }
    return out;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return std::nullopt;
  for (const addrinfo* a = found; a; a = a->ai_next) {
    if (!a->ai_addr) continue;
    if ((a->ai_family == AF_INET && a->ai_addrlen >= sizeof(sockaddr_in)) ||
        (a->ai_family == AF_INET6 && a->ai_addrlen >= sizeof(sockaddr_in6)))
      out.push_back(from_sockaddr(a->ai_addr, port));
  }
  freeaddrinfo(found);
  return out;
}

class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

int remaining_ms(Clock::time_point deadline) {
  // Rounded up, so that a wait never ends before its deadline.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left <= 0 ? 0 : left > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(left);
}

// Waits for `events` on `fd` until `deadline`, repeating after signals. 0 on time-out, <0 on error.
int wait_for(int fd, short events, Clock::time_point deadline, short* revents) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int r = ::poll(&p, 1, remaining_ms(deadline));
    if ((r < 0 && errno == EINTR) || (r == 0 && Clock::now() < deadline)) continue;
    if (r > 0) *revents = p.revents;
    return r;
  }
}

int pending_error(int fd) {
  int error = 0;
  socklen_t len = sizeof error;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0) return errno;
  return error;
}

bool set_blocking(int fd, bool blocking) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return false;
  return ::fcntl(fd, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) == 0;
}

bool connect_within(int fd, const Candidate& to, std::chrono::milliseconds wait) {
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&to.socket_address), to.length) != 0) {
    if (errno != EINPROGRESS && errno != EINTR) return false;
    short revents = 0;
    if (wait_for(fd, POLLOUT, Clock::now() + wait, &revents) <= 0) return false;
  }
  // Writable is not the same as connected: a refused or failed connection is
  // writable too, and only SO_ERROR tells them apart.
  return pending_error(fd) == 0;
}

bool send_all(int fd, std::string_view bytes) {
  constexpr std::size_t kMaxChunk = std::numeric_limits<int>::max();
  while (!bytes.empty()) {
    const ssize_t n = ::send(fd, bytes.data(), std::min(bytes.size(), kMaxChunk), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // an error, the send time-out (EAGAIN) or nothing written
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A written byte only sits in our send queue until the printer's side acknowledges it; a
// printer that took the connection but reads nothing would leave the job there while we
// report it printed. Waits until the queue is empty (SIOCOUTQ counts what the peer has not
// acknowledged yet), checking more slowly as time goes on, until `deadline`.
bool peer_took_everything(int fd, Clock::time_point deadline) {
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    int unacknowledged = 0;
    if (::ioctl(fd, SIOCOUTQ, &unacknowledged) != 0) return false;
    if (unacknowledged == 0) return true;
    if (pending_error(fd) != 0) return false;
    const auto now = Clock::now();
    if (now >= deadline) return false;
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

// After the last byte: tell the printer we are done and read away what it says
// until it closes or the drain time is over. Closing with unread data would reset
// the connection and could throw away the end of the receipt at the printer. A
// reset seen here means the printer dropped the connection before taking it all.
bool finish(int fd, std::chrono::milliseconds drain) {
  if (::shutdown(fd, SHUT_WR) != 0) return false;
  const auto deadline = Clock::now() + drain;
  char sink[512];
  for (;;) {
    short revents = 0;
    const int r = wait_for(fd, POLLIN, deadline, &revents);
    if (r == 0) return true;  // still open: the printer keeps it for itself
    if (r < 0) return true;
    const ssize_t n = ::recv(fd, sink, sizeof sink, MSG_DONTWAIT);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
      return false;
    }
  }
}

}  // namespace

std::optional<IpAddress> parse_ip_literal(std::string_view text) {
  if (text.empty() || text.size() > INET6_ADDRSTRLEN || text.find('\0') != std::string_view::npos) return std::nullopt;
  const std::string s(text);
  IpAddress a;
  if (::inet_pton(AF_INET, s.c_str(), a.bytes.data()) == 1) {
    a.family = IpAddress::Family::v4;
    return a;
  }
  if (::inet_pton(AF_INET6, s.c_str(), a.bytes.data()) == 1) {
    a.family = IpAddress::Family::v6;
    return a;
  }
  return std::nullopt;
}

NetworkResult write_network_printer(const std::string& host, std::uint16_t port, std::string_view bytes,
                                    const NetworkLimits& limits) {
  const auto candidates = resolve(host, port);
  if (!candidates) return NetworkResult::unreachable;
  const Candidate* target = nullptr;
  for (const auto& c : *candidates) {
    if (is_local_address(c.address)) {
      target = &c;
      break;
    }
  }
  if (!target) return NetworkResult::not_local;

  const int family = target->address.family == IpAddress::Family::v4 ? AF_INET : AF_INET6;
  Socket sock(::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (sock.get() < 0) return NetworkResult::unreachable;
  if (!connect_within(sock.get(), *target, limits.connect_wait)) return NetworkResult::unreachable;
  if (!set_blocking(sock.get(), true)) return NetworkResult::unreachable;

  timeval tv{};
  tv.tv_sec = static_cast<time_t>(limits.send_timeout.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>(limits.send_timeout.count() % 1000 * 1000);
  (void)::setsockopt(sock.get(), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);

  if (!send_all(sock.get(), bytes)) return NetworkResult::unreachable;
  if (!peer_took_everything(sock.get(), Clock::now() + limits.send_timeout)) return NetworkResult::unreachable;
  if (!finish(sock.get(), limits.drain)) return NetworkResult::unreachable;
  return NetworkResult::ok;
}

}  // namespace tellimoro::printing
