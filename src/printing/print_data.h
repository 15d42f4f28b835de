#pragma once
// The payload of a print command: base64 text of the bytes for the printer.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tellimoro::printing {

// Largest payload a print command takes, in decoded bytes (2 MiB).
inline constexpr std::size_t kMaxPrintBytes = 2'097'152;

// Strict standard base64 (A-Z a-z 0-9 + /): "=" padding to whole four-character
// groups is required, the unused low bits of the last symbol must be zero, and any
// other character (blanks and line breaks included) is refused. Also refused when
// the decoded length would exceed `max_bytes`; that is checked before decoding, so
// an oversized text costs no allocation. nullopt on any refusal.
std::optional<std::string> decode_base64_strict(std::string_view text, std::size_t max_bytes);

// decode_base64_strict with 1 to kMaxPrintBytes decoded bytes; nullopt means "bad_request".
std::optional<std::string> decode_print_data(std::string_view text);

}  // namespace tellimoro::printing
