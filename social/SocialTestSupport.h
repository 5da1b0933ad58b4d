#pragma once

// What the social tests share: a folder of their own for the backend's data.

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace burrow::social_test {

// A folder of its own (with a "server" folder in it), gone with the object.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix) {
    static std::atomic<int> made{0};
    path_ = std::filesystem::temp_directory_path() /
            (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_ / "server");
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace burrow::social_test
