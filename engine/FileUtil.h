#pragma once

#include <filesystem>
#include <initializer_list>
#include <system_error>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Replaces `path` with `contents` so that a crash leaves either the old file or the new
// one, never a part: a temporary file in the same folder is written, synced and renamed
// over the target. On failure returns false with the reason in `error`; the target is
// then untouched and no temporary file is left.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents, std::string& error);

// The whole file; nullopt with `missing` set when there is no such file, nullopt with the
// reason in `error` when it can't be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, bool& missing, std::string& error);

// Renames a bad file to "<path><suffix>" (or "<path>.2<suffix>", ... when that is taken)
// so that nothing is lost. Returns the new path, or an empty one with `error` set.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view suffix, std::string& error);

// Makes the folder and any missing parents readable by the owner alone (0700), since the
// data folders hold the device id and the accounts it signs in to. Folders that exist
// already are left as they are. False with `ec` set when it fails or is not a folder.
bool CreatePrivateFolders(const std::filesystem::path& folder, std::error_code& ec);

// Creates the file empty with mode 0600 when it is missing, and takes group and other
// access away from it and from the files beside it named "<path><suffix>" for each of
// `companions` that exist. It never opens a file that exists (closing a descriptor would drop
// the locks the process holds on it). False with `error` set when the file can't be made.
bool MakePrivateFile(const std::filesystem::path& path, std::initializer_list<std::string_view> companions,
                     std::string& error);

// Adds `line` and a newline at the end of the file, made owner-only (0600) when missing.
// False when the file can't be opened or written whole.
bool AppendPrivateLine(const std::filesystem::path& path, std::string_view line);

}  // namespace engine
