#pragma once
// One running instance per user: an exclusive lock on a file in the app data
// folder, and a Unix socket in a folder there that only this user can enter, through
// which a later start hands over its arguments and working folder before it exits.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tellimoro::platform {

struct InstanceMessage {
  std::vector<std::string> args;
  std::string cwd;
};

class PrimaryInstance {
 public:
  virtual ~PrimaryInstance() = default;
  // Starts taking messages of later starts; each is read off the main thread (a client that
  // says nothing is given up after 2 s) and `on_message` runs on the main thread.
  virtual void listen(std::function<void(const InstanceMessage&)> on_message) = 0;
};

struct InstanceClaim {
  std::unique_ptr<PrimaryInstance> primary;  // set when this process is the first instance
  bool handed_over = false;                  // true when another instance took our arguments
  std::string error;                         // set when neither could be done
};

// `folder` is created when missing. The lock is held for the life of the returned primary.
InstanceClaim claim_single_instance(const std::filesystem::path& folder, const InstanceMessage& ours);

// Where the first instance listens: inside a folder of mode 0700 below `folder`.
std::filesystem::path instance_socket_path(const std::filesystem::path& folder);

}  // namespace tellimoro::platform
