/*
 * Finds the file for a request path and names its content type. load_bundle_asset is the entry:
 * with an active bundle folder it reads from that folder alone through read_inside, and without
 * one it searches the built-in table, trying several names in turn. Either way content_type then
 * judges the path and the bytes together. Every failure comes back as std::nullopt, with no
 * distinction between missing, refused and unreadable, and what to serve instead is left to the
 * caller.
 */
#include "ota/asset_lookup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace tellimoro::ota {

namespace fs = std::filesystem;

namespace {

// The length is checked first because compare throws when the start lies beyond the end. Input too
// short for the signature just does not match.
bool starts_with_at(std::string_view bytes, std::size_t at, std::string_view sig) {
  return bytes.size() >= at + sig.size() && bytes.compare(at, sig.size(), sig) == 0;
}

// Changes ASCII letters only and ignores the locale, so bytes of UTF-8 text pass through
// untouched.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Markup that opens an HTML or XML document, after leading white space, the way
// browsers sniff it: a known tag, in any case, ended by a space or '>'.
std::optional<std::string_view> markup_type(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\n' || bytes[i] == '\r' ||
                              bytes[i] == '\f')) {
    ++i;
  }
  const std::string_view rest = bytes.substr(i);
  static constexpr std::array<std::string_view, 17> html_tags = {
      "<!doctype html", "<html", "<head", "<script", "<iframe", "<h1",  "<div", "<font", "<table",
      "<a",             "<style", "<title", "<b",    "<body",   "<br",  "<p",   "<!--"};
  for (std::string_view tag : html_tags) {
    // One byte after the tag is needed below, so content that ends right after "<html" does not
    // count as HTML.
    if (rest.size() <= tag.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < tag.size() && same; ++k) same = lower(rest[k]) == tag[k];
    const char after = rest[tag.size()];
    // The byte after the tag keeps short tags from matching longer ones: for "<br>" the entry "<b"
    // is followed by "r" and fails, and the loop goes on to "<br", which is followed by ">".
    if (same && (after == ' ' || after == '>')) return "text/html";
  }
  // Unlike the tags above, this is matched in its exact case and needs no particular byte after
  // it.
  if (rest.starts_with("<?xml")) return "text/xml";
  return std::nullopt;
}

// Brands are four bytes and compared exactly, so the trailing space in "F4V " belongs to the
// brand.
bool is_mp4_brand(std::string_view brand) {
  static constexpr std::array<std::string_view, 18> brands = {"avc1", "dash", "iso2", "iso3", "iso4", "iso5",
                                                              "iso6", "isom", "mmp4", "mp41", "mp42", "mp4v",
                                                              "mp71", "MSNV", "NDAS", "NDSC", "F4V ", "F4P "};
  return std::find(brands.begin(), brands.end(), brand) != brands.end();
}

// The type of a file recognised by its leading bytes.
std::optional<std::string_view> signature_type(std::string_view b) {
  using namespace std::string_view_literals;
  // The sv suffix gives each literal its full length; as plain C strings, those with zero bytes
  // would end at the first one.
  if (starts_with_at(b, 0, "\x89PNG\r\n\x1a\n"sv)) return "image/png";
  if (starts_with_at(b, 0, "\xff\xd8\xff"sv)) return "image/jpeg";
  if (starts_with_at(b, 0, "GIF87a"sv) || starts_with_at(b, 0, "GIF89a"sv)) return "image/gif";
  // RIFF is a container used by other formats too. Bytes 4 to 7 hold a size, so the actual format
  // is read at offset 8.
  if (starts_with_at(b, 0, "RIFF"sv) && starts_with_at(b, 8, "WEBP"sv)) return "image/webp";
  if (starts_with_at(b, 0, "\x00\x00\x01\x00"sv) && b.size() > 4) return "image/vnd.microsoft.icon";
  if (starts_with_at(b, 0, "wOFF"sv) || starts_with_at(b, 0, "wOF2"sv)) return "application/font-woff";
  if (starts_with_at(b, 0, "\x00\x01\x00\x00\x00"sv) || starts_with_at(b, 0, "OTTO"sv)) return "application/font-sfnt";
  if (starts_with_at(b, 0, "\x00\x61\x73\x6d"sv)) return "application/wasm";
  // An MP4 file starts with the length of its first box, so "ftyp" stands at offset 4 and the
  // brand in bytes 8 to 11. The size check makes sure all four brand bytes are there.
  if (starts_with_at(b, 4, "ftyp"sv) && b.size() >= 12 && is_mp4_brand(b.substr(8, 4))) return "video/mp4";
  if (starts_with_at(b, 0, "\x1a\x45\xdf\xa3"sv)) return "video/webm";
  if (starts_with_at(b, 0, "PK\x03\x04"sv) || starts_with_at(b, 0, "PK\x05\x06"sv)) return "application/zip";
  if (starts_with_at(b, 0, "%PDF-"sv)) return "application/pdf";
  // Text comes last, after the binary signatures, because it is recognised by a looser rule.
  return markup_type(b);
}

// Reads `rel` below `folder` when it names a regular file whose real place, links
// resolved, is inside the folder's real place; a link out of the bundle is not followed.
std::optional<std::string> read_inside(const fs::path& folder, std::string_view rel) {
  std::error_code ec;
  // The bundle folder itself must be a folder of the store, not a link to somewhere else.
  if (!fs::is_directory(fs::symlink_status(folder, ec)) || ec) return std::nullopt;
  const fs::path root = fs::canonical(folder, ec);
  if (ec) return std::nullopt;
  // Resolves "..", links and an absolute `rel`, which would replace the root altogether, into one
  // real path; the comparison below then decides. A file that does not exist fails here.
  const fs::path file = fs::canonical(root / fs::path(std::string(rel)), ec);
  if (ec) return std::nullopt;
  // Compares whole path components, not characters: with the root /u/b1, the file /u/b10/x differs
  // at the third name and is refused, where a plain text prefix would have matched.
  auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
  // The first condition means the file lies outside the root, the second that `rel` led to the
  // folder itself.
  if (r != root.end() || f == file.end()) return std::nullopt;
  // Non-blocking, so that a FIFO slipped in after the check cannot hang the view's thread.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> out;
  struct stat st {};
  // Asks about the opened descriptor rather than the path, so the check holds for the very file
  // that is read. Folders and FIFOs end here.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t have = 0;
    bool ok = true;
    while (ok && have < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      // Zero means the file became shorter after its size was taken; what was read up to then is
      // kept.
      if (n <= 0) break;
      have += static_cast<std::size_t>(n);
    }
    bytes.resize(have);
    // The file may have grown since its size was taken: read it to its end all the same.
    for (char more[4096]; ok && have == static_cast<std::size_t>(st.st_size);) {
      // Reached only when the first loop got every byte of the noted size. `have` does not change
      // here, so the loop ends through a break, at the end of the file or on an error.
      const ssize_t n = ::read(fd, more, sizeof more);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      if (n <= 0) break;
      bytes.append(more, static_cast<std::size_t>(n));
    }
    // A read error discards everything, so a caller gets no half file. An empty file is a valid
    // result, with an empty string.
    if (ok) out = std::move(bytes);
  }
  ::close(fd);
  return out;
}

const platform::EmbeddedAsset* find_builtin(BuiltinFiles table, std::string_view key) {
  // The binary search relies on the table being sorted by path in byte order; an entry out of
  // place could be missed. An entry without data is treated as if it were absent.
  auto it = std::lower_bound(table.begin(), table.end(), key,
                             [](const platform::EmbeddedAsset& a, std::string_view k) { return a.path < k; });
  if (it == table.end() || it->path != key || it->data == nullptr) return nullptr;
  return &*it;
}

}  // namespace

// Goes from the surest sign to the weakest: extensions of text formats, which have no signature to
// recognise, then the leading bytes, then a few more extensions. So an .ico file that holds PNG
// data is reported as image/png, while a .js file stays a script whatever it contains.
std::string content_type(std::string_view path, std::string_view bytes) {
  std::string ext;
  if (const auto dot = path.rfind('.'); dot != std::string_view::npos) {
    ext.reserve(path.size() - dot - 1);
    for (char c : path.substr(dot + 1)) ext.push_back(lower(c));
  }
  const bool has_ext = path.find('.') != std::string_view::npos;
  if (has_ext) {
    if (ext == "css" || ext == "less" || ext == "sass" || ext == "styl") return "text/css";
    if (ext == "csv") return "text/csv";
    if (ext == "html") return "text/html";
    if (ext == "js" || ext == "mjs") return "text/javascript";
    if (ext == "json") return "application/json";
    if (ext == "jsonld") return "application/ld+json";
    if (ext == "svg") return "image/svg+xml";
    if (ext == "txt") return "text/plain";
  }
  if (auto sniffed = signature_type(bytes)) return std::string(*sniffed);
  // Without a dot in the path and without a known signature nothing hints at the type, so it is
  // given as plain bytes.
  if (!has_ext) return "application/octet-stream";
  if (ext == "ico") return "image/vnd.microsoft.icon";
  if (ext == "mp4") return "video/mp4";
  if (ext == "bin") return "application/octet-stream";
  if (ext == "rtf") return "application/rtf";
  return "text/html";
}

std::optional<Asset> load_bundle_asset(BuiltinFiles builtin, const std::optional<fs::path>& active,
                                       std::string_view path) {
  // A NUL would end the name early at the system call and name another file.
  if (path.find('\0') != std::string_view::npos) return std::nullopt;
  // An active folder is the only source: a missing file is not looked up under other names or in
  // the built-in table, so files of two bundles do not mix.
  if (active) {
    auto bytes = read_inside(*active, path);
    if (!bytes) return std::nullopt;
    // Worked out before the bytes are moved into the result, which would leave nothing to sniff.
    std::string type = content_type(path, *bytes);
    return Asset{std::move(*bytes), std::move(type)};
  }

  std::string_view p = path;
  // At most one slash is taken from each end, so "/customers/" becomes "customers" and "/" becomes
  // empty, which then stands for the index page.
  if (p.ends_with('/')) p.remove_suffix(1);
  if (p.starts_with('/')) p.remove_prefix(1);
  const std::string requested = p.empty() ? std::string(kIndexPage) : std::string(p);
  const platform::EmbeddedAsset* found = nullptr;
  // The first name found wins. "app" is tried as "app" and then as "app.html"; "sales/new" goes on
  // to "sales/new/index.html" and, failing that, to the shell page. The index page is the last
  // resort.
  for (const std::string& key :
       {requested, requested + ".html", requested + "/index.html", std::string(kShellPage), std::string(kIndexPage)}) {
    if ((found = find_builtin(builtin, key))) break;
  }
  if (!found) return std::nullopt;
  const auto bytes = platform::decoded_asset(*found);
  // A found file that cannot be decoded ends the lookup; the remaining names are not tried.
  if (!bytes) return std::nullopt;
  // The type follows the requested name, not the name that was found: "app" has no extension, so
  // the page found for it is recognised as HTML by its leading bytes.
  return Asset{*bytes, content_type(requested, *bytes)};
}

}  // namespace tellimoro::ota
