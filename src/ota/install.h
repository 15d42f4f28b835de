#pragma once
// Installing an interface bundle: the archive's digest, unpacking with limits into a
// staging folder, and one rename into the bundle's folder of the store.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tellimoro::ota {

inline constexpr std::uint64_t kMaxBundleEntries = 5000;
inline constexpr std::uint64_t kMaxBundleBytes = 209'715'200;  // unpacked file data of one bundle

enum class InstallError { checksum, bad_zip, too_big, disk };
// The command's error token for `e`: "checksum", "bad_zip", "too_big" or "disk".
std::string_view install_error_token(InstallError e);

// Standard base64 with padding, no white space, and zero bits after the data; nothing otherwise.
std::optional<std::string> decode_base64(std::string_view text);

// SHA-256 of `bytes` as 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view bytes);

// Whether `expected` (trimmed, any letter case) names the digest `actual_hex`.
bool digest_matches(std::string_view actual_hex, std::string_view expected);

// Where bundle `id` is unpacked before it is renamed into place: the id with its extension
// replaced by "part" (1.2.3 -> 1.2.part), or ".part" appended when it has none (b7 -> b7.part).
std::string staging_name(std::string_view id);

// The entry name as a relative path below the archive root, segments joined by '/'; nothing
// when it holds a NUL, is absolute or has a drive prefix, or climbs above the root. A name
// that resolves to the root itself gives the empty text.
std::optional<std::string> safe_entry_path(std::string_view name);

// Unpacks `archive` into `staging` (created by the first entry) and requires its index.html.
// Leaves whatever it wrote on failure; install_bundle cleans up.
std::optional<InstallError> unpack_archive(std::string_view archive, const std::filesystem::path& staging);

// Checks the digest, unpacks beside `bundle_dir` and puts the result in its place. A bundle
// folder that already exists is swapped out in one step, so a bundle being served never
// disappears while its replacement is made. Nothing of `Notes` is touched.
std::optional<InstallError> install_bundle(std::string_view archive, std::string_view sha256,
                                           const std::filesystem::path& bundle_dir);

// Prunes `updates` (prune_bundles) keeping `keep` and every folder that an install is writing
// or has installed and not yet handed to the bundle state, so a prune never races an install.
void prune_keeping_installs(const std::filesystem::path& updates, std::set<std::string> keep);

// The bundle state now names `id` (queued or current): it no longer needs protecting.
void release_installed(const std::filesystem::path& updates, const std::string& id);
// The store went back to the built-in bundle: installed bundles lose their protection.
void release_all_installed(const std::filesystem::path& updates);

}  // namespace tellimoro::ota
