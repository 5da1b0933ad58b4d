#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace engine {

// Key-value preferences: strings, 32-bit ints and floats, one type per key (the last Set
// wins). Backed by a JSON file, or kept in memory only when the path is empty. Changes
// reach the file on Save only.
class PreferenceStore {
 public:
  // Loads `path`. A missing file gives an empty store; an unreadable or corrupt one is
  // logged as an error, renamed aside with a ".corrupt" suffix, and the store starts empty.
  explicit PreferenceStore(std::string path = {});

  const std::string& path() const { return path_; }

  void SetString(const std::string& key, std::string value);
  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);
  void SetBool(const std::string& key, bool value);

  // The stored value, or `def` when the key is missing or holds another type.
  std::string GetString(const std::string& key, const std::string& def = {}) const;
  int32_t GetInt(const std::string& key, int32_t def = 0) const;
  float GetFloat(const std::string& key, float def = 0.0f) const;
  bool GetBool(const std::string& key, bool def = false) const;

  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  void DeleteKey(const std::string& key) {
    if (values_.erase(key) != 0) Changed();
  }
  void DeleteAll() {
    if (!values_.empty()) Changed();
    values_.clear();
  }
  size_t size() const { return values_.size(); }

  // Writes the file atomically. On failure logs an error and returns false; the values
  // stay in memory. Always true for a memory-only store. A store that matches its file
  // (nothing set to a new value since it was loaded or saved) writes nothing.
  bool Save();
  // Save, but while saves are held (see HeldSaves) the values as they are now are written
  // when the hold ends, and only the last such save before then: true then, and a failed
  // write is logged.
  bool SaveSoon();

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

 private:
  friend class HeldSaves;
  using Value = std::variant<std::string, int32_t, float, bool>;
  using Values = std::map<std::string, Value>;

  void Load();
  void Put(const std::string& key, Value value);
  void Changed() {
    unsaved_ = true;
    ++edits_;
  }
  bool Write(const Values& values);
  // Writes what the last SaveSoon of a hold saw.
  void WriteHeld();

  std::string path_;
  Values values_;
  // The file may differ from the values (or not exist yet).
  bool unsaved_ = true;
  uint64_t edits_ = 0;  // changes of the values so far
  struct Held {
    Values values;
    uint64_t edits;
  };
  std::unique_ptr<Held> held_;
};

// Holds the SaveSoon of every store for its scope; the outermost hold writes, at its end,
// each store saved meanwhile once. A frame is one hold: a frame's saves cost one write.
class HeldSaves {
 public:
  HeldSaves();
  ~HeldSaves();
  HeldSaves(const HeldSaves&) = delete;
  HeldSaves& operator=(const HeldSaves&) = delete;
};

// The game's preferences: a static facade over the current store (memory-only until one
// is set).
class PlayerPrefs {
 public:
  static void SetString(const std::string& key, std::string value) { Store().SetString(key, std::move(value)); }
  static std::string GetString(const std::string& key, const std::string& def = {}) { return Store().GetString(key, def); }
  static void SetInt(const std::string& key, int32_t value) { Store().SetInt(key, value); }
  static int32_t GetInt(const std::string& key, int32_t def = 0) { return Store().GetInt(key, def); }
  static void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
  static float GetFloat(const std::string& key, float def = 0.0f) { return Store().GetFloat(key, def); }
  static bool HasKey(const std::string& key) { return Store().HasKey(key); }
  static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }
  // Within a frame the write waits for the frame's end (PreferenceStore::SaveSoon).
  static bool Save() { return Store().SaveSoon(); }

  static PreferenceStore& Store();
  // Replaces the store (null: a new memory-only one) and returns the previous one.
  static std::shared_ptr<PreferenceStore> SetStore(std::shared_ptr<PreferenceStore> store);
};

// Installs a store (by default a fresh memory-only one) for the scope of a test.
class ScopedPreferenceStore {
 public:
  explicit ScopedPreferenceStore(std::shared_ptr<PreferenceStore> store = std::make_shared<PreferenceStore>())
      : store_(store ? std::move(store) : std::make_shared<PreferenceStore>()), previous_(PlayerPrefs::SetStore(store_)) {}
  ~ScopedPreferenceStore() { PlayerPrefs::SetStore(std::move(previous_)); }
  ScopedPreferenceStore(const ScopedPreferenceStore&) = delete;
  ScopedPreferenceStore& operator=(const ScopedPreferenceStore&) = delete;

  PreferenceStore& store() const { return *store_; }

 private:
  std::shared_ptr<PreferenceStore> store_;
  std::shared_ptr<PreferenceStore> previous_;
};

}  // namespace engine
