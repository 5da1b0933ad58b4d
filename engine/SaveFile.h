#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Preferences.h"

namespace engine {

// The game's local save file, apart from the preferences: string, int and bool keys, and
// lists of date-times (UTC ms) and of booleans, in a JSON file of the data folder, written
// atomically on Save. Memory-only until a file is set.
class SaveFile {
 public:
  static void SetString(const std::string& key, std::string value) { Store().SetString(key, std::move(value)); }
  static std::string GetString(const std::string& key, const std::string& def = {}) { return Store().GetString(key, def); }
  static void SetInt(const std::string& key, int32_t value) { Store().SetInt(key, value); }
  static int32_t GetInt(const std::string& key, int32_t def = 0) { return Store().GetInt(key, def); }
  static void SetBool(const std::string& key, bool value) { Store().SetBool(key, value); }
  static bool GetBool(const std::string& key, bool def = false) { return Store().GetBool(key, def); }
  // A list is kept as one text under its key, tagged with its element type.
  static void SetDateTimeList(const std::string& key, const std::vector<int64_t>& utcMs);
  // None when the key is missing, or (logged as an error) holds no date-time list.
  static std::optional<std::vector<int64_t>> GetDateTimeList(const std::string& key);
  static void SetBoolList(const std::string& key, const std::vector<bool>& values);
  // None when the key is missing, or (logged as an error) holds no boolean list.
  static std::optional<std::vector<bool>> GetBoolList(const std::string& key);
  static bool HasKey(const std::string& key) { return Store().HasKey(key); }
  static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
  // Within a frame the write waits for the frame's end (PreferenceStore::SaveSoon).
  static bool Save() { return Store().SaveSoon(); }

  static PreferenceStore& Store();
  // Replaces the file (null: a new memory-only one) and returns the previous one.
  static std::shared_ptr<PreferenceStore> SetStore(std::shared_ptr<PreferenceStore> store);
};

// Installs a save file (by default a fresh memory-only one) for the scope of a test.
class ScopedSaveFile {
 public:
  explicit ScopedSaveFile(std::shared_ptr<PreferenceStore> store = std::make_shared<PreferenceStore>())
      : store_(store ? std::move(store) : std::make_shared<PreferenceStore>()), previous_(SaveFile::SetStore(store_)) {}
  ~ScopedSaveFile() { SaveFile::SetStore(std::move(previous_)); }
  ScopedSaveFile(const ScopedSaveFile&) = delete;
  ScopedSaveFile& operator=(const ScopedSaveFile&) = delete;

  PreferenceStore& store() const { return *store_; }

 private:
  std::shared_ptr<PreferenceStore> store_;
  std::shared_ptr<PreferenceStore> previous_;
};

}  // namespace engine
