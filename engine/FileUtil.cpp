/*
 * Reads, replaces, appends and renames files and prepares owner-only files and folders, using
 * POSIX calls and std::filesystem. No state is kept between calls. The file functions don't make
 * missing parent folders, so CreatePrivateFolders has to run first where they may be absent. Error
 * text is set on failure but not cleared on success, so callers must go by the return value.
 */
#include "engine/FileUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace engine {
namespace fs = std::filesystem;
namespace {

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// One write may take fewer bytes than offered, so the view shrinks by what was taken: 10 bytes
// with 4 written leaves 6 for the next round. Empty data succeeds without a call.
bool WriteAll(int fd, std::string_view data, std::string& error) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error = "write failed: " + ErrnoText(errno);
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Makes the rename itself durable. Best effort: some file systems refuse to sync folders.
void SyncFolder(const fs::path& folder) {
  // The folder is empty when the path is a bare file name, which means the current directory.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

bool WriteFileAtomically(const fs::path& path, std::string_view contents, std::string& error) {
  const fs::path folder = path.parent_path();
  // "saves/a.json" gives "saves/.a.json.tmp-XXXXXX". It must be in the target's folder because
  // rename cannot cross file systems.
  std::string base = ".";
  base.append(path.filename().string()).append(".tmp-XXXXXX");
  const std::string pattern = (folder / base).string();
  // mkostemp writes the chosen name over the X's, so it needs a writable buffer ending in a null.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    error = "cannot create a temporary file in '" + (folder.empty() ? fs::path(".") : folder).string() +
            "': " + ErrnoText(errno);
    return false;
  }
  const std::string temp(name.data());
  bool ok = WriteAll(fd, contents, error);
  // Must come before the rename: otherwise a crash could leave the new name pointing at data that
  // never reached the disk.
  if (ok && ::fsync(fd) != 0) {
    error = "fsync failed: " + ErrnoText(errno);
    ok = false;
  }
  // Closes after a failure as well, but reports its own error only when nothing failed earlier, so
  // the first reason is kept.
  if (::close(fd) != 0 && ok) {
    error = "close failed: " + ErrnoText(errno);
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot replace '" + path.string() + "': " + ErrnoText(errno);
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

std::optional<std::string> ReadWholeFile(const fs::path& path, bool& missing, std::string& error) {
  missing = false;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // Tested before ec, since status can set ec for a missing path as well, and that case must not
  // be reported as an error.
  if (status.type() == fs::file_type::not_found) {
    missing = true;
    return std::nullopt;
  }
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  if (status.type() != fs::file_type::regular) {
    error = "not a regular file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open: " + ErrnoText(errno);
    return std::nullopt;
  }
  // Read in large blocks into a string sized once: a stream copy into a string stream
  // grows it step by step, which showed at start-up where the title files are read.
  std::string text;
  // The size is only a hint for reserve. If it can't be read or the file changes, the loop still
  // reads to the end.
  std::error_code sizeError;
  const auto size = fs::file_size(path, sizeError);
  if (!sizeError) text.reserve(static_cast<size_t>(size));
  // The last, short block makes read fail but leaves its count in gcount: 70000 bytes arrive as
  // 65536, then 4464, then a count of 0 ends the loop.
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0) text.append(block, static_cast<size_t>(in.gcount()));
  if (in.bad()) {
    error = "read failed";
    return std::nullopt;
  }
  return text;
}

// Works up to the nearest existing folder, then creates on the way back: with only "a" present,
// "a/b/c" makes "a/b" first. An empty path counts as the current directory.
bool CreatePrivateFolders(const fs::path& folder, std::error_code& ec) {
  ec.clear();
  if (folder.empty()) return true;
  if (fs::is_directory(folder, ec)) return true;
  const fs::path parent = folder.parent_path();
  // A root is its own parent, so the comparison stops the recursion there.
  if (!parent.empty() && parent != folder && !CreatePrivateFolders(parent, ec)) return false;
  // EEXIST is accepted because another process may have made the folder since the check; the test
  // below then tells whether it is one.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    ec = std::error_code(errno, std::generic_category());
    return false;
  }
  if (!fs::is_directory(folder, ec)) {
    if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
    return false;
  }
  return true;
}

bool MakePrivateFile(const fs::path& path, std::initializer_list<std::string_view> companions, std::string& error) {
  // By path only: an existing file is never opened here, since closing any descriptor of a
  // file drops every POSIX lock this process holds on it (SQLite's among them).
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // O_EXCL keeps the rule above: if the file appears after the stat, open fails with EEXIST,
    // which counts as success, and does not open it.
    const int fd = errno == ENOENT ? ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600) : -1;
    if (fd < 0 && errno != EEXIST) {
      error = "cannot create '" + path.string() + "': " + ErrnoText(errno);
      return false;
    }
    if (fd >= 0) ::close(fd);  // new: nobody holds it yet
  } else if (S_ISREG(st.st_mode) && (st.st_mode & 077) != 0) {
    (void)::chmod(path.c_str(), st.st_mode & 0700);  // made by an older build or another tool
  }
  // The mask keeps the owner's bits, so 0644 becomes 0600. lstat leaves symbolic links alone, and
  // companions that don't exist are skipped.
  for (std::string_view suffix : companions) {
    const std::string companion = path.string() + std::string(suffix);
    struct stat cs {};
    if (::lstat(companion.c_str(), &cs) == 0 && S_ISREG(cs.st_mode) && (cs.st_mode & 077) != 0) {
      (void)::chmod(companion.c_str(), cs.st_mode & 0700);
    }
  }
  return true;
}

fs::path MoveAside(const fs::path& path, std::string_view suffix, std::string& error) {
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    std::string name = path.string();
    if (n > 1) name.append(".").append(std::to_string(n));
    name.append(suffix);
    const fs::path target(name);
    // symlink_status counts a dangling link as taken. The check is needed because rename would
    // silently replace an existing file.
    if (fs::symlink_status(target, ec).type() != fs::file_type::not_found) continue;
    fs::rename(path, target, ec);
    if (ec) {
      error = "cannot rename '" + path.string() + "' to '" + target.string() + "': " + ec.message();
      return {};
    }
    return target;
  }
  error = "too many files named '" + path.string() + ".*" + std::string(suffix) + "'";
  return {};
}

// The newline joins the line in one buffer so that a single write normally carries both. A failure
// midway can leave part of the line in the file, and success does not mean it was synced to disk.
bool AppendPrivateLine(const fs::path& path, std::string_view line) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  bool written = fd >= 0;
  std::string text(line);
  text += '\n';
  for (size_t at = 0; written && at < text.size();) {
    const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
    if (n < 0 && errno == EINTR) continue;
    written = n > 0;
    if (written) at += static_cast<size_t>(n);
  }
  if (fd >= 0) ::close(fd);
  return written;
}

}  // namespace engine
