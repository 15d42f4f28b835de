/*
 * Turns the bundle state record into JSON and back, and works out which bundle is current from
 * that record and the folders on disk. read_notes loads the bytes, checks them as UTF-8, feeds
 * them through NotesReader and gives a default record if any step fails. reconcile_notes then
 * settles an unfinished trial and a queued bundle, asking bundle_exists before it relies on a
 * folder. save_notes writes the shared record back through notes_json, whose output the strict
 * reader accepts. The id rule ties these together, because an id is also a folder name.
 */
#include "ota/notes.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/durable_file.h"

namespace tellimoro::ota {

namespace fs = std::filesystem;

std::optional<std::string> is_valid_bundle_id(std::string_view text) {
  // A leading dot is refused, which rules out "." and ".." as well as hidden names. Since '/' is
  // not an accepted character either, an id is always a single path segment: "1.2.3" passes,
  // "../b8" and "a/b" do not.
  if (text.empty() || text.size() > 64 || text.front() == '.') return std::nullopt;
  bool has_alnum = false;
  for (unsigned char c : text) {
    const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!alnum && c != '-' && c != '.' && c != '_') return std::nullopt;
    has_alnum = has_alnum || alnum;
  }
  if (!has_alnum) return std::nullopt;
  return std::string(text);
}

bool bundle_exists(const fs::path& updates, std::string_view id) {
  std::error_code ec;
  const fs::path folder = updates / fs::path(std::string(id));
  // A link in place of a bundle folder would serve files from outside the store: no bundle.
  if (!fs::is_directory(fs::symlink_status(folder, ec)) || ec) return false;
  return fs::is_regular_file(folder / "index.html", ec);
}

void remove_stray_saves(const fs::path& updates) {
  std::error_code ec;
  fs::directory_iterator it(updates, ec);
  if (ec) return;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    std::error_code type_ec;
    // The trailing dot of the prefix matters: the live "ota.json" does not match it and stays.
    if (name.rfind("ota.json.new.", 0) == 0 && !fs::is_directory(it->symlink_status(type_ec))) {
      std::error_code rm_ec;
      fs::remove(it->path(), rm_ec);
    }
  }
}

void prune_bundles(const fs::path& updates, const std::set<std::string>* keep) {
  std::error_code ec;
  fs::directory_iterator it(updates, ec);
  if (ec) return;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::path entry = it->path();
    std::error_code stat_ec;
    // Through the full path, following links as a metadata read does.
    if (!fs::is_directory(fs::status(entry, stat_ec)) || stat_ec) continue;
    const std::string name = entry.filename().string();
    // Only folders, or links to folders, get this far, so ota.json beside the bundles survives
    // even when keep is null.
    if (keep && keep->count(name)) continue;
    std::error_code rm_ec;
    if (fs::is_symlink(fs::symlink_status(entry, rm_ec))) fs::remove(entry, rm_ec);  // the link, not its target
    else fs::remove_all(entry, rm_ec);
  }
}

namespace {

// Reads the state file's one object strictly: known keys with their exact types,
// no key twice, nothing after the object. Unknown keys are skipped whole.
class NotesReader final : public nlohmann::json_sax<nlohmann::json> {
 public:
  // Filled while parsing goes on, so after a failure it may hold part of a record; use it only
  // when the parse succeeded and valid is still true. A key that is absent leaves its default.
  Notes notes;
  bool valid = true;

  bool null() override { return value(Kind::null); }
  bool boolean(bool v) override {
    if (!value(Kind::boolean)) return false;
    if (depth_ == 1 && key_ == "trial") notes.trial = v;
    return true;
  }
  bool number_integer(number_integer_t v) override {
    // The parser reports non-negative integers through number_unsigned, so this mainly sees
    // negative ones, which no known key accepts.
    if (v < 0) return fail_unless_skipped();
    return number_unsigned(static_cast<number_unsigned_t>(v));
  }
  bool number_unsigned(number_unsigned_t v) override {
    if (!value(Kind::number)) return false;
    if (depth_ == 1 && key_ == "app_code") notes.app_code = v;
    return true;
  }
  // An integer too large for 64 bits also arrives here as a float, so an app_code of
  // 18446744073709551616 is rejected rather than rounded.
  bool number_float(number_float_t, const string_t&) override { return fail_unless_skipped(); }
  bool string(string_t& v) override {
    if (!value(Kind::string)) return false;
    if (depth_ == 1) {
      if (key_ == "current") notes.current = v;
      else if (key_ == "next") notes.next = v;
      else if (key_ == "last_good") notes.last_good = v;
    } else if (depth_ == 2 && in_failed_) {
      notes.failed.push_back(v);
    }
    return true;
  }
  bool binary(binary_t&) override { return fail(); }
  bool start_object(std::size_t) override {
    if (depth_ == 0) {
      depth_ = 1;
      return true;
    }
    if (!value(Kind::container)) return false;
    ++depth_;
    return true;
  }
  bool key(string_t& k) override {
    if (depth_ == 1) {
      // Only keys of the outer object are tracked. An unknown key given twice fails too, while
      // repeats inside a skipped value go unnoticed.
      if (!seen_.insert(k).second) return fail();
      key_ = k;
      skipping_ = !known(k);
    }
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    if (depth_ == 0) return fail();
    // Handled before value(), which refuses every other kind for this key, null included.
    if (depth_ == 1 && key_ == "failed") {
      in_failed_ = true;
      ++depth_;
      return true;
    }
    if (!value(Kind::container)) return false;
    ++depth_;
    return true;
  }
  bool end_array() override {
    --depth_;
    // Nested containers are refused inside the failed list, so the first array to end while
    // in_failed_ is set is the list itself.
    if (depth_ == 1) in_failed_ = false;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return fail(); }

 private:
  enum class Kind { null, boolean, number, string, container };

  static bool known(const std::string& k) {
    return k == "app_code" || k == "current" || k == "next" || k == "last_good" || k == "trial" || k == "failed";
  }
  bool fail() {
    valid = false;
    return false;
  }
  bool fail_unless_skipped() { return (depth_ > 1 && !in_failed_) || skipping_ ? true : fail(); }

  // Checks a value against the type its key needs.
  bool value(Kind kind) {
    if (depth_ == 0) return fail();  // the file must be one object
    // Anything below an unknown key is accepted unseen; only the depth is still counted, so that
    // the return to the outer object is noticed.
    if (skipping_ || (depth_ > 1 && !in_failed_)) return true;
    if (depth_ == 2 && in_failed_) return kind == Kind::string ? true : fail();
    if (key_ == "app_code") return kind == Kind::number ? true : fail();
    if (key_ == "trial") return kind == Kind::boolean ? true : fail();
    if (key_ == "failed") return fail();  // an array is handled in start_array
    return (kind == Kind::string || kind == Kind::null) ? true : fail();
  }

  // 0 is before the outer object, 1 is inside it, and 2 or more is inside a nested value. Fields
  // are stored at depth 1 and failed ids at depth 2.
  int depth_ = 0;
  std::string key_;
  bool skipping_ = false;
  bool in_failed_ = false;
  std::set<std::string> seen_;
};

// Decodes each sequence to its code point so that the value can be checked as well as the bit
// pattern. E2 82 AC starts as 2, becomes 0x82, then 0x20AC, and passes.
bool valid_utf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len;
    uint32_t cp;
    if (c < 0x80) { len = 1; cp = c; }
    else if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
    else return false;
    if (i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Rejects overlong forms, surrogates and values past 0x10FFFF. C0 80 decodes to 0 in two
    // bytes, and ED A0 80 gives 0xD800, so both fail.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += len;
  }
  return true;
}

bool valid_id(const std::optional<std::string>& id) { return !id || is_valid_bundle_id(*id).has_value(); }

// dump() adds the quotes and escapes, and throws if the string is not valid UTF-8.
void append_json_string(std::string& out, const std::string& s) { out += nlohmann::json(s).dump(); }

void append_id(std::string& out, const std::optional<std::string>& id) {
  if (id) append_json_string(out, *id);
  else out += "null";
}

bool contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

namespace {

// The whole file when it is a regular file. Opened without waiting, so that a FIFO or a
// device put in its place cannot hold the start; those count as no file at all.
std::optional<std::string> read_regular_file(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> out;
  struct stat st {};
  // The type is checked on the open descriptor, so the file tested is the very one that is read.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    std::string text;
    char buf[8192];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      // A read error drops the text gathered so far; the result is set only at end of file, so a
      // partial file is never returned.
      if (n < 0) break;
      if (n == 0) {
        out = std::move(text);
        break;
      }
      text.append(buf, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return out;
}

}  // namespace

Notes read_notes(const fs::path& path) {
  const auto read = read_regular_file(path);
  if (!read) return {};
  const std::string& text = *read;
  if (!valid_utf8(text)) return {};
  NotesReader reader;
  // The final true asks for strict parsing, which makes text after the object an error.
  const bool ok = nlohmann::json::sax_parse(text, &reader, nlohmann::json::input_format_t::json, true);
  if (!ok || !reader.valid) return {};
  // Every id must obey the id rule: a value of the file names a folder inside `updates`, never a path out of it.
  Notes n = reader.notes;
  // One bad id discards the whole record. The default then has app_code 0, so reconcile_notes
  // resets it for any other app_code.
  if (!valid_id(n.current) || !valid_id(n.next) || !valid_id(n.last_good)) return {};
  for (const auto& f : n.failed) {
    if (!is_valid_bundle_id(f)) return {};
  }
  return n;
}

Reconciled reconcile_notes(Notes n, std::uint64_t app_code, const fs::path& updates) {
  // Ids noted under another app_code are dropped, the failed list included, and reset tells the
  // caller so.
  if (n.app_code != app_code) {
    Notes fresh;
    fresh.app_code = app_code;
    return {fresh, true};
  }
  // A trial flag still set means the current bundle was never confirmed, so it counts as failed.
  // With current b8, last_good b7 and next b9, b8 joins the failed list, b7 becomes current, and
  // the next step puts b9 on trial if its folder exists.
  if (n.trial) {
    if (n.current && !contains(n.failed, *n.current)) n.failed.push_back(*n.current);
    n.current = n.last_good;
    n.trial = false;
  }
  // The queue is emptied whether or not the bundle can be used. This runs after the trial step, so
  // a queued id that has just failed is not tried again.
  if (auto queued = std::exchange(n.next, std::nullopt)) {
    if (bundle_exists(updates, *queued) && !contains(n.failed, *queued)) {
      n.current = std::move(queued);
      n.trial = true;
    }
  }
  // Checked before current, which may fall back to last_good and must not receive a bundle that is
  // gone.
  if (n.last_good && !bundle_exists(updates, *n.last_good)) n.last_good.reset();
  if (n.current && !bundle_exists(updates, *n.current)) {
    n.current = n.last_good;
    n.trial = false;
  }
  return {n, false};
}

std::string write_failed_list(const std::vector<std::string>& failed) {
  std::string out = "[";
  for (size_t i = 0; i < failed.size(); ++i) {
    if (i) out += ',';
    append_json_string(out, failed[i]);
  }
  out += ']';
  return out;
}

std::string notes_json(const Notes& n) {
  std::string out = "{\"app_code\":" + std::to_string(n.app_code) + ",\"current\":";
  append_id(out, n.current);
  out += ",\"next\":";
  append_id(out, n.next);
  out += ",\"last_good\":";
  append_id(out, n.last_good);
  out += ",\"trial\":";
  out += n.trial ? "true" : "false";
  out += ",\"failed\":" + write_failed_list(n.failed) + "}";
  return out;
}

void save_notes(Ota& ota) {
  // One save at a time, each taking the record as it stands once it has its turn, so
  // the last save to finish holds the newest record. The record lock is never held during file work.
  std::lock_guard saving(ota.save_mutex());
  Notes copy;
  {
    // The inner scope drops the record lock before the file is written. The mutex is not
    // recursive, so a caller must not hold a Guard of its own here.
    auto guard = lock_ota(ota);
    copy = *guard;
  }
  platform::replace_file_durably(ota.updates() / "ota.json", notes_json(copy));
}

}  // namespace tellimoro::ota
