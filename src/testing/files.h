#pragma once
// File helpers shared by the native test suites.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tellimoro::testing {

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes `bytes` to `p`, making its folders first.
inline void write(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

}  // namespace tellimoro::testing
