#include "embedded_assets.h"

#include <brotli/decode.h>

#include <algorithm>

namespace tellimoro::platform {

const EmbeddedAsset* find_embedded_asset(std::string_view path) {
  const auto all = embedded_assets();
  auto it = std::lower_bound(all.begin(), all.end(), path,
                             [](const EmbeddedAsset& a, std::string_view p) { return a.path < p; });
  if (it == all.end() || it->path != path || it->data == nullptr) return nullptr;
  return &*it;
}

std::optional<std::string> decompress_asset(const EmbeddedAsset& asset) {
  std::string out(asset.size, '\0');
  size_t decoded = asset.size;
  if (BrotliDecoderDecompress(asset.compressed_size, asset.data, &decoded,
                              reinterpret_cast<uint8_t*>(out.data())) != BROTLI_DECODER_RESULT_SUCCESS ||
      decoded != asset.size) {
    return std::nullopt;
  }
  return out;
}

}  // namespace tellimoro::platform
