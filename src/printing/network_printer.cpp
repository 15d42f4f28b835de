// The shop network rule, free of any socket interface.
#include "printing/network_printer.h"

namespace tellimoro::printing {

bool is_local_address(const IpAddress& a) {
  const auto& b = a.bytes;
  if (a.family == IpAddress::Family::v4) {
    return b[0] == 10 || (b[0] == 172 && b[1] >= 16 && b[1] <= 31) || (b[0] == 192 && b[1] == 168) || b[0] == 127 ||
           (b[0] == 169 && b[1] == 254);
  }
  bool loopback = b[15] == 1;
  // Stops at the first nonzero byte, so ::2:1 fails although it ends in 1.
  for (int i = 0; i < 15 && loopback; ++i) loopback = b[i] == 0;
  // 0xC0 keeps the second byte's top two bits, so fe80 to febf match; 0xFE drops the lowest bit,
  // so fc and fd match.
  return loopback || (b[0] == 0xFE && (b[1] & 0xC0) == 0x80) || (b[0] & 0xFE) == 0xFC;
}

bool is_local_address(std::string_view literal) {
  const auto address = parse_ip_literal(literal);
  return address && is_local_address(*address);
}

std::string_view token(NetworkResult result) {
  switch (result) {
    case NetworkResult::ok: return {};
    case NetworkResult::not_local: return "not_local";
    case NetworkResult::unreachable: return "unreachable";
  }
  // A value outside the enumerators still reads as a failure, not as the empty ok.
  return "unreachable";
}

}  // namespace tellimoro::printing
