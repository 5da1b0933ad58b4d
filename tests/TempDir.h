#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace e2e {

// A new empty folder "<prefix>-XXXXXX" under the system's temporary folder; empty when it
// could not be made.
inline std::filesystem::path MakeTempDir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

}  // namespace e2e
