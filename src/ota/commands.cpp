/*
 * Takes a bundle from installed to queued, to current on trial, and from there to last good or
 * failed. The commands that change the notes do so inside a short lock_ota scope, and save,
 * release folders and call the shell after it has closed. ota_apply starts the trial; ota_ready
 * confirms it and prunes, while the watchdog thread puts the last good bundle back if the trial
 * still runs after the wait. ota_install writes the folder and reads the failed list but changes
 * no notes.
 */
#include "ota/commands.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <system_error>
#include <thread>

#include <nlohmann/json.hpp>

#include "ota/install.h"

namespace tellimoro::ota {

namespace {

void append_id(std::string& out, const std::optional<std::string>& id) {
  out += id ? nlohmann::json(*id).dump() : "null";
}

// The id rule, then the folder: shared by ota_next and ota_apply.
std::optional<std::string_view> check_stored(Ota& ota, std::string_view id) {
  // The rule comes first so that an id such as "../x" is refused before it is used as a folder
  // name.
  if (!is_valid_bundle_id(id)) return "bad_request";
  if (!bundle_exists(ota.updates(), id)) return "not_found";
  return std::nullopt;
}

}  // namespace

std::string ota_state(Ota& ota) {
  std::optional<std::string> current, next;
  std::vector<std::string> failed;
  {
    auto notes = lock_ota(ota);
    current = notes->current;
    next = notes->next;
    failed = notes->failed;
  }
  std::string out = "{\"current\":";
  append_id(out, current);
  out += ",\"next\":";
  append_id(out, next);
  out += ",\"failed\":" + write_failed_list(failed) + "}";
  return out;
}

std::optional<std::string_view> ota_next(Ota& ota, std::string_view id) {
  if (auto error = check_stored(ota, id)) return error;
  {
    auto notes = lock_ota(ota);
    notes->next = std::string(id);
  }
  save_notes(ota);
  // Only now that the notes name the bundle may its protection from pruning end; earlier, a prune
  // in between could delete the folder.
  release_installed(ota.updates(), std::string(id));
  return std::nullopt;
}

std::optional<std::string_view> ota_apply(Ota& ota, const std::optional<std::string>& id, const ShellActions& shell) {
  if (id) {
    if (auto error = check_stored(ota, *id)) return error;
    auto notes = lock_ota(ota);
    notes->next = *id;
  }
  std::optional<std::string> queued;
  {
    auto notes = lock_ota(ota);
    // Taking the id out of `next` keeps a second call from starting another trial. With b queued
    // over a: current b, next empty, last_good unchanged.
    queued = std::exchange(notes->next, std::nullopt);
    if (queued) {
      notes->current = queued;
      notes->trial = true;
    }
  }
  if (queued) {
    save_notes(ota);
    release_installed(ota.updates(), *queued);
    // The watchdog reads the current id, so it starts after the switch, and before the reload so
    // that the wait covers the loading.
    if (shell.start_trial_watchdog) shell.start_trial_watchdog();
  }
  if (shell.reload_window) shell.reload_window();
  return std::nullopt;
}

void ota_reset(Ota& ota, const ShellActions& shell) {
  {
    auto notes = lock_ota(ota);
    notes->current.reset();
    notes->next.reset();
    notes->last_good.reset();
    notes->trial = false;
  }
  save_notes(ota);
  release_all_installed(ota.updates());
  if (shell.reload_window) shell.reload_window();
}

void ota_ready(Ota& ota) {
  std::set<std::string> keep;
  {
    auto notes = lock_ota(ota);
    if (notes->trial) {
      notes->trial = false;
      notes->last_good = notes->current;
    }
    for (const auto* id : {&notes->current, &notes->next, &notes->last_good}) {
      if (*id) keep.insert(**id);
    }
  }
  save_notes(ota);
  prune_keeping_installs(ota.updates(), std::move(keep));
}

InstallAnswer ota_install(Ota& ota, std::string_view version, std::string_view sha256, std::string_view data) {
  const auto id = is_valid_bundle_id(version);
  if (!id) return {std::nullopt, "bad_request"};
  {
    auto notes = lock_ota(ota);
    // Asked before decoding, so a bundle that failed its trial costs no unpacking.
    if (std::find(notes->failed.begin(), notes->failed.end(), *id) != notes->failed.end()) {
      return {std::nullopt, "failed_before"};
    }
  }
  auto archive = decode_base64(data);
  if (!archive) return {std::nullopt, "bad_request"};
  if (auto error = install_bundle(*archive, sha256, ota.updates() / *id)) return {std::nullopt, install_error_token(*error)};
  return {*id, {}};
}

bool ota_trial_watchdog(Ota& ota, const std::string& id) {
  {
    auto notes = lock_ota(ota);
    // A bundle confirmed or replaced during the wait is not touched.
    if (!notes->trial || notes->current != id) return false;
    notes->failed.push_back(id);
    // Without a last good bundle this is empty, and the built-in files take over.
    notes->current = notes->last_good;
    notes->trial = false;
  }
  save_notes(ota);
  return true;
}

void start_trial_watchdog(const std::shared_ptr<Ota>& ota, std::function<void()> reload_window,
                          std::chrono::nanoseconds wait, std::function<bool()> still_applies) {
  std::string id;
  {
    auto notes = lock_ota(*ota);
    if (!notes->current) return;
    id = *notes->current;
  }
  try {
    // The thread is detached, so it holds the state by shared_ptr and owns copies of the rest.
    std::thread([ota, reload = std::move(reload_window), id = std::move(id), wait,
                 still_applies = std::move(still_applies)] {
      std::this_thread::sleep_for(wait);
      try {
        if (still_applies && !still_applies()) return;
        if (ota_trial_watchdog(*ota, id) && reload) reload();
      } catch (...) {
        // An exception leaving this thread would end the program; the start-up reconcile
        // records the trial as failed instead.
      }
    }).detach();
  } catch (const std::system_error&) {
    std::fputs("failed to spawn thread\n", stderr);
    std::abort();
  }
}

}  // namespace tellimoro::ota
