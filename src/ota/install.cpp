/*
 * Turns an archive, sent as base64 text with its digest, into a bundle folder. install_bundle
 * compares the digest, claims the folder names, unpacks into a staging folder beside the final one
 * and renames that into place, so a failed unpacking leaves the existing bundle as it was. A
 * ledger behind one mutex records which folders are being written and which are installed but not
 * yet named by the bundle state; prune_keeping_installs adds both to what it keeps. Once the state
 * names a bundle, release_installed takes it out of the ledger.
 */
#include "ota/install.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "ota/notes.h"

namespace tellimoro::ota {

namespace fs = std::filesystem;

std::string_view install_error_token(InstallError e) {
  switch (e) {
    case InstallError::checksum: return "checksum";
    case InstallError::bad_zip: return "bad_zip";
    case InstallError::too_big: return "too_big";
    case InstallError::disk: return "disk";
  }
  return "disk";
}

namespace {

int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Strict: the length must be a multiple of four, and blanks or line breaks are refused. Empty text
// gives an empty string.
std::optional<std::string> decode_base64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + k];
      if (c == '=' && last && k >= 2) {
        v[k] = 0;
        ++pad;
        continue;
      }
      if (pad) return std::nullopt;  // data after padding
      v[k] = base64_value(c);
      if (v[k] < 0) return std::nullopt;
    }
    // Four values of six bits make 24 bits. "TWE=" gives 0x4D6100 and the bytes "Ma"; "TWF=" gives
    // 0x4D6140, whose low byte is not zero, so it is refused.
    const std::uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    // The bits of the last character that carry no data must be zero.
    if ((pad == 1 && (n & 0xFF)) || (pad == 2 && (n & 0xFFFF))) return std::nullopt;
    out.push_back(static_cast<char>(n >> 16));
    if (pad < 2) out.push_back(static_cast<char>((n >> 8) & 0xFF));
    if (pad < 1) out.push_back(static_cast<char>(n & 0xFF));
  }
  return out;
}

std::string sha256_hex(std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> md{};
  unsigned int len = 0;
  EVP_Digest(bytes.data(), bytes.size(), md.data(), &len, EVP_sha256(), nullptr);
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(len * 2);
  for (unsigned i = 0; i < len; ++i) {
    hex.push_back(digits[md[i] >> 4]);
    hex.push_back(digits[md[i] & 0xF]);
  }
  return hex;
}

bool digest_matches(std::string_view actual_hex, std::string_view expected) {
  while (!expected.empty() && is_space(expected.front())) expected.remove_prefix(1);
  while (!expected.empty() && is_space(expected.back())) expected.remove_suffix(1);
  if (expected.size() != actual_hex.size()) return false;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (lower(expected[i]) != lower(actual_hex[i])) return false;
  }
  return true;
}

// "1.2.3" gives "1.2.part" and "b1" gives "b1.part"; a dot in first place does not count, so ".x"
// gives ".x.part".
std::string staging_name(std::string_view id) {
  const auto dot = id.rfind('.');
  if (dot != std::string_view::npos && dot > 0) return std::string(id.substr(0, dot)) + ".part";
  return std::string(id) + ".part";
}

// Both kinds of slash separate segments, on every platform. "a/./b//c" becomes "a/b/c" and
// "a/../b" becomes "b"; "a/../../b" would climb above the root and is refused. An empty result
// stands for the root itself.
std::optional<std::string> safe_entry_path(std::string_view name) {
  if (name.find('\0') != std::string_view::npos) return std::nullopt;
  if (!name.empty() && (name.front() == '/' || name.front() == '\\')) return std::nullopt;
  if (name.size() >= 2 && name[1] == ':' &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
    return std::nullopt;
  }
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view seg = name.substr(start, end - start);
    if (seg == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else if (!seg.empty() && seg != ".") {
      parts.push_back(seg);
    }
    start = end + 1;
  }
  std::string out;
  for (const auto& p : parts) {
    if (!out.empty()) out.push_back('/');
    out.append(p);
  }
  return out;
}

namespace {

struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

bool write_whole_file(const fs::path& target, const std::string& data) {
  // O_NOFOLLOW: a name is only ever written as a plain file inside the staging folder.
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  // Some file systems report a failed write only at close.
  return ::close(fd) == 0;
}

// Reads an entry whole, at most `limit` bytes; libzip inflates and checks the CRC-32 as the
// end of the data is reached, so the read runs until the reader reports the end. The declared
// size only reserves memory (untouched until written), so a header that lies costs nothing.
bool read_entry(zip_file_t* file, std::uint64_t declared, std::uint64_t limit, std::string& data) {
  data.clear();
  data.reserve(static_cast<std::size_t>(std::min(declared, limit)));
  char chunk[1 << 16];
  // Reaching `limit` also ends the loop, without the end of the entry having been seen; the caller
  // passes one byte more than it allows and so notices.
  while (data.size() < limit) {
    const std::uint64_t room = std::min<std::uint64_t>(sizeof chunk, limit - data.size());
    const zip_int64_t n = zip_fread(file, chunk, room);
    if (n < 0) return false;
    if (n == 0) break;
    data.append(chunk, static_cast<std::size_t>(n));
  }
  return true;
}

// Only plain files and folders may come out of a bundle: links and device nodes are refused.
bool plain_entry_kind(zip_t* za, zip_uint64_t index) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) != 0) return false;
  if (opsys != ZIP_OPSYS_UNIX) return true;
  // For Unix entries the upper 16 bits are the file mode: 0xA1FF0000 holds 0xA1FF, a symbolic
  // link, and is refused. A type of 0 means the writer stored none.
  const mode_t type = (attributes >> 16) & S_IFMT;
  return type == 0 || type == S_IFREG || type == S_IFDIR;
}

// Little-endian number of `bytes` bytes: 2E 00 gives 46. The caller makes sure that they lie
// inside `b`.
std::uint64_t le(std::string_view b, std::size_t at, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// libzip turns a NUL inside an entry name into a blank, which would let such a name through as
// another one; the names are therefore also looked at as the central directory stores them.
bool central_names_hold_nul(std::string_view zip) {
  constexpr std::size_t kEnd = 22;
  if (zip.size() < kEnd) return false;
  std::size_t eocd = std::string_view::npos;
  // Walks backwards, as the end record (22 bytes) may be followed by a comment of up to 65,535
  // bytes. In an archive of 100 bytes the first position tried is 78.
  for (std::size_t at = zip.size() - kEnd + 1, floor = at > 65536 + 1 ? at - 65536 - 1 : 0; at-- > floor;) {
    if (zip.compare(at, 4, "PK\x05\x06") == 0) {
      eocd = at;
      break;
    }
  }
  if (eocd == std::string_view::npos) return false;
  std::uint64_t offset = le(zip, eocd + 16, 4);
  // This value marks an offset too large for 32 bits; the real one stands in the ZIP64 record,
  // found through the 20-byte locator just before the end record.
  if (offset == 0xFFFFFFFF && eocd >= 20 && zip.compare(eocd - 20, 4, "PK\x06\x07") == 0) {
    const std::uint64_t record = le(zip, eocd - 20 + 8, 8);
    if (record > zip.size() || zip.size() - record < 56 || zip.compare(record, 4, "PK\x06\x06") != 0) return false;
    offset = le(zip, record + 48, 8);
  }
  // Each header has 46 fixed bytes, then name, extra field and comment, so a name of 10 bytes with
  // nothing else puts the next header 56 bytes on.
  for (std::uint64_t at = offset; at <= zip.size() && zip.size() - at >= 46 && zip.compare(at, 4, "PK\x01\x02") == 0;) {
    const std::uint64_t name = le(zip, at + 28, 2), extra = le(zip, at + 30, 2), comment = le(zip, at + 32, 2);
    if (zip.size() - at - 46 < name) return false;
    if (zip.substr(at + 46, name).find('\0') != std::string_view::npos) return true;
    at += 46 + name + extra + comment;
  }
  return false;
}

}  // namespace

// Entries are written one by one, so an error can leave `staging` half filled; install_bundle
// deletes it then.
std::optional<InstallError> unpack_archive(std::string_view archive, const fs::path& staging) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves the buffer with the caller: `archive` must stay valid while `za` is in use.
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  if (!source) {
    zip_error_fini(&error);
    return InstallError::bad_zip;
  }
  std::unique_ptr<zip_t, ZipCloser> za(zip_open_from_source(source, ZIP_RDONLY, &error));
  zip_error_fini(&error);
  if (!za) {
    // The source belongs to the archive only after a successful open; here it is still ours to
    // free.
    zip_source_free(source);
    return InstallError::bad_zip;
  }

  const zip_int64_t count = zip_get_num_entries(za.get(), 0);
  if (count < 0) return InstallError::bad_zip;
  if (static_cast<std::uint64_t>(count) > kMaxBundleEntries) return InstallError::too_big;
  if (central_names_hold_nul(archive)) return InstallError::bad_zip;

  std::uint64_t total = 0;
  std::string data;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za.get(), i, ZIP_FL_ENC_STRICT, &st) != 0 || !st.name) return InstallError::bad_zip;
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) return InstallError::bad_zip;
    if (!(st.valid & ZIP_STAT_COMP_METHOD) || (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE)) {
      return InstallError::bad_zip;
    }
    if (!plain_entry_kind(za.get(), i)) return InstallError::bad_zip;
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(za.get(), i, 0));
    if (!file) return InstallError::bad_zip;

    const std::string_view name = st.name;
    const auto relative = safe_entry_path(name);
    if (!relative) return InstallError::bad_zip;
    // Looked up in the stored name, since safe_entry_path drops the final slash.
    const bool folder = !name.empty() && (name.back() == '/' || name.back() == '\\');
    const fs::path target = relative->empty() ? staging : staging / *relative;
    std::error_code ec;
    if (folder) {
      fs::create_directories(target, ec);
      if (ec) return InstallError::disk;
      continue;
    }
    if (relative->empty()) return InstallError::bad_zip;  // a file cannot be the root itself
    // An archive need not list its folders before the files in them.
    fs::create_directories(target.parent_path(), ec);
    if (ec) return InstallError::disk;
    const std::uint64_t declared = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    // The limit covers all files together. Were it 100 with 90 already read, 11 bytes may be read:
    // an entry of 10 reaches its end, a longer one brings the total to 101 and is too_big.
    if (!read_entry(file.get(), declared, kMaxBundleBytes + 1 - total, data)) return InstallError::bad_zip;
    total += data.size();
    if (total > kMaxBundleBytes) return InstallError::too_big;
    if (!write_whole_file(target, data)) return InstallError::disk;
  }

  std::error_code ec;
  // symlink_status does not follow links, and a missing file or a folder of this name fails as
  // well.
  if (!fs::is_regular_file(fs::symlink_status(staging / "index.html", ec))) return InstallError::bad_zip;
  return std::nullopt;
}

namespace {

// Folders that prunes must leave alone, per `updates` folder: those installs are writing
// (staging and final names) and those installed but not yet named by the bundle state.
struct Ledger {
  std::mutex mutex;
  // A multiset, because two installs may claim the same name at once; the name stays protected
  // until both have ended.
  std::map<fs::path, std::multiset<std::string>> writing;
  std::map<fs::path, std::set<std::string>> installed;
};
Ledger& ledger() {
  static Ledger l;
  return l;
}
// "u/./updates/" and "u/updates" have to give one key, or a prune would miss the claims of an
// install.
fs::path ledger_key(const fs::path& updates) {
  fs::path p = updates.lexically_normal();
  if (!p.has_filename()) p = p.parent_path();
  return p;
}

// Holds the names for as long as the object lives. The destructor moves a finished id to
// `installed` in the same locked step, so no prune can run between the two.
class InstallClaim {
 public:
  InstallClaim(const fs::path& updates, std::vector<std::string> names)
      : updates_(ledger_key(updates)), names_(std::move(names)) {
    std::lock_guard lock(ledger().mutex);
    for (const auto& n : names_) ledger().writing[updates_].insert(n);
  }
  ~InstallClaim() {
    std::lock_guard lock(ledger().mutex);
    auto& set = ledger().writing[updates_];
    for (const auto& n : names_) {
      // Erasing by iterator takes out one copy; by value it would drop the claims of other
      // installs too.
      if (auto it = set.find(n); it != set.end()) set.erase(it);
    }
    if (installed_) ledger().installed[updates_].insert(*installed_);
  }
  void installed(std::string id) { installed_ = std::move(id); }

 private:
  fs::path updates_;
  std::vector<std::string> names_;
  std::optional<std::string> installed_;
};

// Puts `staging` in the place of `bundle_dir`. An existing folder is exchanged with the new one
// in one rename, then deleted; where the file system cannot exchange, it is moved aside first.
bool put_in_place(const fs::path& staging, const fs::path& bundle_dir, const fs::path& aside) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(bundle_dir, ec))) {
    return ::rename(staging.c_str(), bundle_dir.c_str()) == 0;
  }
  // The exchange leaves no moment at which the bundle folder is missing.
  if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, bundle_dir.c_str(), RENAME_EXCHANGE) == 0) {
    fs::remove_all(staging, ec);  // now the old bundle
    return true;
  }
  // A non-empty folder left here earlier would make the rename fail.
  fs::remove_all(aside, ec);
  if (::rename(bundle_dir.c_str(), aside.c_str()) != 0) return false;
  if (::rename(staging.c_str(), bundle_dir.c_str()) != 0) {
    // Brings the old bundle back, as the new one could not take its place.
    [[maybe_unused]] int back = ::rename(aside.c_str(), bundle_dir.c_str());
    return false;
  }
  fs::remove_all(aside, ec);
  return true;
}

}  // namespace

std::optional<InstallError> install_bundle(std::string_view archive, std::string_view sha256, const fs::path& bundle_dir) {
  // The digest is checked over the archive as received, before anything on disk changes.
  if (!digest_matches(sha256_hex(archive), sha256)) return InstallError::checksum;

  const fs::path updates = bundle_dir.parent_path();
  const std::string id = bundle_dir.filename().string();
  const std::string stage = staging_name(id);
  // Not a valid bundle id (it begins with a dot), so it can never be a bundle's own folder.
  const std::string aside = "." + id + ".old";
  // Made before the first write and destroyed after the clean-up, so a prune meets the folders as
  // claimed throughout.
  InstallClaim claim(updates, {stage, id, aside});

  const fs::path staging = updates / stage;
  std::error_code ec;
  // Files left by an interrupted install would otherwise end up in the new bundle.
  fs::remove_all(staging, ec);

  auto error = unpack_archive(archive, staging);
  if (!error && !put_in_place(staging, bundle_dir, updates / aside)) error = InstallError::disk;
  if (error) {
    fs::remove_all(staging, ec);
    return error;
  }
  claim.installed(id);
  return std::nullopt;
}

void prune_keeping_installs(const fs::path& updates, std::set<std::string> keep) {
  // Held across the prune: an install that starts meanwhile registers its folders only after it.
  std::lock_guard lock(ledger().mutex);
  const fs::path key = ledger_key(updates);
  if (auto it = ledger().writing.find(key); it != ledger().writing.end()) keep.insert(it->second.begin(), it->second.end());
  if (auto it = ledger().installed.find(key); it != ledger().installed.end()) keep.insert(it->second.begin(), it->second.end());
  prune_bundles(updates, &keep);
}

void release_installed(const fs::path& updates, const std::string& id) {
  std::lock_guard lock(ledger().mutex);
  if (auto it = ledger().installed.find(ledger_key(updates)); it != ledger().installed.end()) it->second.erase(id);
}

void release_all_installed(const fs::path& updates) {
  std::lock_guard lock(ledger().mutex);
  // Folders being written stay claimed; only finished installs lose their protection.
  ledger().installed.erase(ledger_key(updates));
}

}  // namespace tellimoro::ota
