#pragma once
// Raw bytes over TCP to a receipt printer on the shop's own network.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tellimoro::printing {

inline constexpr std::uint16_t kDefaultPrinterPort = 9100;

struct IpAddress {
  enum class Family { v4, v6 };
  Family family = Family::v4;
  std::array<std::uint8_t, 16> bytes{};  // network order; v4 uses the first 4
};

// The address's family and bytes when `text` is an IPv4 literal (dotted quad) or
// an IPv6 literal without brackets; nullopt for anything else (names included).
std::optional<IpAddress> parse_ip_literal(std::string_view text);

// The shop's own network: IPv4 10/8, 172.16/12, 192.168/16, 127/8, 169.254/16;
// IPv6 ::1, fe80::/10, fc00::/7. An IPv4 address in IPv6 form (::ffff:a.b.c.d) is
// judged as IPv6 and so is not local; neither are 0.0.0.0, 100.64/10 or public ones.
bool is_local_address(const IpAddress& address);
// Same, for a literal; false for text that is not an address literal.
bool is_local_address(std::string_view literal);

enum class NetworkResult { ok, not_local, unreachable };

// The error token of a failed write ("not_local", "unreachable"); empty for ok.
std::string_view token(NetworkResult result);

struct NetworkLimits {
  std::chrono::milliseconds connect_wait{5'000};  // the connection must be made within this
  // Each blocked send gives up after this; so does the wait, after the last send, until the
  // printer has acknowledged every byte.
  std::chrono::milliseconds send_timeout{10'000};
  // After the last byte the socket is shut down for writing and what the printer
  // sends is read away for at most this long, so that closing does not reset the
  // connection before the printer has taken everything.
  std::chrono::milliseconds drain{500};
};

// Resolves `host` (address literal or name), takes the first address on the
// shop's own network, connects and writes all of `bytes`; ok only once the printer
// has acknowledged them all. Blocks the calling thread; no signal is raised when
// the peer has gone.
NetworkResult write_network_printer(const std::string& host, std::uint16_t port,
                                    std::string_view bytes, const NetworkLimits& limits = {});

}  // namespace tellimoro::printing
