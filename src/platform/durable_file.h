#pragma once
#include <filesystem>
#include <string_view>

namespace tellimoro::platform {

// Replaces `target` with `bytes` so that after a crash or power cut the file
// holds either the old or the new content, never a mix: the bytes go to a
// temporary file of a name unique to this call beside `target` (`<name>.new.*`),
// are flushed to disk, and the temporary file is renamed over `target`; the
// folder is flushed too. Returns false (and leaves `target` untouched) on failure.
bool replace_file_durably(const std::filesystem::path& target, std::string_view bytes);

}  // namespace tellimoro::platform
