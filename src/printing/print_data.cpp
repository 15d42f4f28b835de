/*
 * Decodes base64 through a 256-entry lookup table built at compile time. Length, padding and
 * output size are settled first; then each symbol shifts six bits into an accumulator, which gives
 * up a byte once eight are waiting. The print entry point adds the payload limit.
 */
#include "printing/print_data.h"

#include <array>
#include <cstdint>

namespace tellimoro::printing {
namespace {

constexpr std::uint8_t kBad = 0xFF;

constexpr std::array<std::uint8_t, 256> make_table() {
  std::array<std::uint8_t, 256> t{};
  for (auto& v : t) v = kBad;
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::uint8_t i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = i;
  return t;
}
constexpr auto kTable = make_table();

}  // namespace

std::optional<std::string> decode_base64_strict(std::string_view text, std::size_t max_bytes) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  // At most two are counted, so a third "=" stays in the body and fails the table lookup.
  if (!text.empty() && text.back() == '=') padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
  const std::size_t decoded = text.size() / 4 * 3 - padding;
  if (decoded > max_bytes) return std::nullopt;

  std::string out;
  out.reserve(decoded);
  const std::size_t body = text.size() - padding;  // symbols before the padding
  std::uint32_t acc = 0;
  int bits = 0;
  for (std::size_t i = 0; i < body; ++i) {
    const std::uint8_t v = kTable[static_cast<unsigned char>(text[i])];
    if (v == kBad) return std::nullopt;  // "=" inside the text lands here too
    // Bits pushed off the top were already written, as at most 12 are pending: "QUI=" goes 6, 12
    // to 4, 10 to 2.
    acc = (acc << 6) | v;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((acc >> bits) & 0xFF));
    }
  }
  // What is left over are the unused low bits of the last symbol: 4 with "==", 2 with "=".
  if (bits > 0 && (acc & ((1u << bits) - 1)) != 0) return std::nullopt;
  return out;
}

std::optional<std::string> decode_print_data(std::string_view text) {
  auto bytes = decode_base64_strict(text, kMaxPrintBytes);
  // Empty text decodes successfully to zero bytes, so it is turned away here.
  if (!bytes || bytes->empty()) return std::nullopt;
  return bytes;
}

}  // namespace tellimoro::printing
