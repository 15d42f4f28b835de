#pragma once
// What is compiled into the program: product, version, identifier, codes and the start address.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tellimoro::app {

inline constexpr std::string_view kProductName = "Tellimoro";
inline constexpr std::string_view kVersion = "0.2.0";
inline constexpr std::string_view kIdentifier = "com.tellimoro.desktop";
inline constexpr std::string_view kAppCodeText = "486179";
inline constexpr std::string_view kBuiltinBundleVersion = "dev.486179";
inline constexpr std::string_view kScheme = "zembro";
inline constexpr std::string_view kHost = "localhost";
inline constexpr std::string_view kMainLabel = "main";

// The app code as a number; a text holding anything but digits gives 0.
std::uint64_t app_code_value();
std::uint64_t app_code_value(std::string_view text);

// `zembro://localhost` and `zembro://localhost/app`.
std::string interface_origin();
std::string start_address();

struct Capability {
  std::string identifier;
  std::string description;
  std::vector<std::string> windows;
  std::vector<std::string> permissions;
};

struct CompiledConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<std::string> icons;
  std::vector<Capability> capabilities;
  std::size_t embedded_files = 0;
};

// Assembles the compiled configuration (run on a thread with a large stack).
CompiledConfig build_config();

}  // namespace tellimoro::app
