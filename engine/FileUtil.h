#pragma once

#include <filesystem>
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

}  // namespace engine
