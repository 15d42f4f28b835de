/*
 * Finds built-in files by binary search and unpacks them, keeping decoded bytes in a map that is
 * keyed by the entry's address and guarded by a mutex.
 */
#include "embedded_assets.h"

#include <brotli/decode.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace tellimoro::platform {

const EmbeddedAsset* find_embedded_asset(std::string_view path) {
  const auto all = embedded_assets();
  // Gives the first path not below the wanted one, so equality is still checked; an entry without
  // data counts as absent.
  auto it = std::lower_bound(all.begin(), all.end(), path,
                             [](const EmbeddedAsset& a, std::string_view p) { return a.path < p; });
  if (it == all.end() || it->path != path || it->data == nullptr) return nullptr;
  return &*it;
}

std::optional<std::string> decompress_asset(const EmbeddedAsset& asset) {
  std::string out(asset.size, '\0');
  // Goes in as the buffer's capacity and comes back as the decoded length; a shorter result is
  // refused as well.
  size_t decoded = asset.size;
  if (BrotliDecoderDecompress(asset.compressed_size, asset.data, &decoded,
                              reinterpret_cast<uint8_t*>(out.data())) != BROTLI_DECODER_RESULT_SUCCESS ||
      decoded != asset.size) {
    return std::nullopt;
  }
  return out;
}

std::shared_ptr<const std::string> decoded_asset(const EmbeddedAsset& asset) {
  const auto table = embedded_assets();
  // Only table entries have an address that lasts as long as the map; a temporary's address could
  // later belong to another entry.
  const bool ours = !table.empty() && &asset >= table.data() && &asset < table.data() + table.size();
  if (!ours) {
    auto bytes = decompress_asset(asset);
    return bytes ? std::make_shared<const std::string>(std::move(*bytes)) : nullptr;
  }
  // Decoding costs 40-50 times a plain read of the same bytes; the table never changes while
  // the program runs, so each file is decoded at most once (a damaged one is tried again).
  static std::mutex mutex;
  static std::unordered_map<const EmbeddedAsset*, std::shared_ptr<const std::string>> kept;
  {
    std::lock_guard lock(mutex);
    if (auto it = kept.find(&asset); it != kept.end()) return it->second;
  }
  // Decoded outside the lock so that other files need not wait. If two threads decode the same
  // one, try_emplace keeps the first and both share it.
  auto bytes = decompress_asset(asset);
  if (!bytes) return nullptr;
  auto shared = std::make_shared<const std::string>(std::move(*bytes));
  std::lock_guard lock(mutex);
  return kept.try_emplace(&asset, std::move(shared)).first->second;
}

}  // namespace tellimoro::platform
