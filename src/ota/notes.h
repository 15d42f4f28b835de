#pragma once
// The bundle state record, its shared holder and its file `updates/ota.json`.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tellimoro::ota {

struct Notes {
  std::uint64_t app_code = 0;
  std::optional<std::string> current;
  std::optional<std::string> next;
  std::optional<std::string> last_good;
  bool trial = false;
  std::vector<std::string> failed;

  bool operator==(const Notes&) const = default;
};

// The shared state: the `updates` folder and the one record behind its lock.
class Ota {
 public:
  Ota(std::filesystem::path updates, Notes notes) : updates_(std::move(updates)), notes_(std::move(notes)) {}
  const std::filesystem::path& updates() const { return updates_; }

  class Guard {
   public:
    Notes* operator->() { return notes_; }
    Notes& operator*() { return *notes_; }

   private:
    friend class Ota;
    Guard(std::unique_lock<std::mutex> lock, Notes* notes) : lock_(std::move(lock)), notes_(notes) {}
    std::unique_lock<std::mutex> lock_;
    Notes* notes_;
  };
  // Takes the lock; released when the guard goes. Hold it briefly and never across file work.
  Guard lock() { return Guard(std::unique_lock(mutex_), &notes_); }

  // Serialises writers of ota.json so that saves never interleave.
  std::mutex& save_mutex() { return save_mutex_; }

 private:
  std::filesystem::path updates_;
  std::mutex mutex_;
  std::mutex save_mutex_;
  Notes notes_;
};

inline Ota::Guard lock_ota(Ota& ota) { return ota.lock(); }

// A copy of `text` when it is a valid bundle id, else nothing.
std::optional<std::string> is_valid_bundle_id(std::string_view text);

// True when `<updates>/<id>/index.html` is an existing regular file.
bool bundle_exists(const std::filesystem::path& updates, std::string_view id);

// Deletes the temporary files `ota.json.new.*` that a save cut short by a crash left behind.
// Only the running instance saves, so at start none of them is in use.
void remove_stray_saves(const std::filesystem::path& updates);

// Deletes every folder of `updates` whose name is not in `keep` (all folders when `keep` is nothing).
void prune_bundles(const std::filesystem::path& updates, const std::set<std::string>* keep);

// The record in `path`, or the default record when the file is missing, invalid or not a
// regular file (a FIFO there is never waited on).
Notes read_notes(const std::filesystem::path& path);

struct Reconciled {
  Notes notes;
  bool reset = false;
};
Reconciled reconcile_notes(Notes notes, std::uint64_t app_code, const std::filesystem::path& updates);

// The compact JSON form of the record, byte for byte as it is stored.
std::string notes_json(const Notes& notes);
// The JSON array of `failed`, shared by the state file and `ota_state`.
std::string write_failed_list(const std::vector<std::string>& failed);

// Writes `updates/ota.json` from the record as it stands; failures are ignored.
void save_notes(Ota& ota);

}  // namespace tellimoro::ota
