/*
 * Keeps typed preferences in memory under string keys and stores them as one JSON file with a
 * section per type. A store with a path loads its file on construction; setters change only
 * memory, and Save writes the whole set when something is unsaved. While a HeldSaves object lives,
 * SaveSoon keeps a snapshot instead, and the end of the outermost hold writes the latest snapshot
 * of each listed store. PlayerPrefs gives access to one current store, which can be swapped.
 */
#include "engine/Preferences.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "engine/FileUtil.h"
#include "engine/Log.h"

namespace engine {
namespace {

using nlohmann::json;

// The file keeps one section per type, so that 1.0f comes back as a float and 1 as an int.
constexpr int kFormat = 1;
constexpr const char* kStrings = "strings";
constexpr const char* kInts = "ints";
constexpr const char* kBools = "bools";
constexpr const char* kFloats = "floats";

// JSON has no NaN or infinities; they are written as these texts.
json FloatToJson(float f) {
  if (std::isnan(f)) return "nan";
  if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
  return f;
}

// Anything but a number or the three texts throws, which makes Load reject the whole file rather
// than this key alone.
float FloatFromJson(const json& j, const std::string& key) {
  if (j.is_number()) return j.get<float>();
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (s == "inf") return std::numeric_limits<float>::infinity();
    if (s == "-inf") return -std::numeric_limits<float>::infinity();
  }
  throw std::runtime_error("float \"" + key + "\" is not a number");
}

// An absent section is fine and gives null; one of the wrong kind throws.
const json* Section(const json& root, const char* name) {
  const auto it = root.find(name);
  if (it == root.end()) return nullptr;
  if (!it->is_object()) throw std::runtime_error(std::string("\"") + name + "\" is not an object");
  return &*it;
}

}  // namespace

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {
  // Without a path the store lives in memory only: nothing is loaded, and Save reports success
  // without writing.
  if (!path_.empty()) Load();
}

void PreferenceStore::SetString(const std::string& key, std::string value) { Put(key, std::move(value)); }
void PreferenceStore::SetInt(const std::string& key, int32_t value) { Put(key, value); }
void PreferenceStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void PreferenceStore::SetBool(const std::string& key, bool value) { Put(key, value); }

void PreferenceStore::Put(const std::string& key, Value value) {
  // try_emplace leaves `value` untouched when the key exists, so it can still be compared and
  // moved below.
  auto [it, added] = values_.try_emplace(key, value);
  if (added) {
    Changed();
    return;
  }
  // Compared by bits, so that a NaN set again is no change and -0 is one.
  const auto* f = std::get_if<float>(&value);
  const auto* old = std::get_if<float>(&it->second);
  // Values of different types are never equal, so setting 1.0f over the int 1 counts as a change
  // and replaces the int.
  const bool same = f && old ? std::memcmp(f, old, sizeof(float)) == 0 : it->second == value;
  if (same) return;
  it->second = std::move(value);
  Changed();
}

// A key held as another type reads as absent: after SetInt("k", 1), GetString("k", "x") gives "x".
// The other getters follow the same rule.
std::string PreferenceStore::GetString(const std::string& key, const std::string& def) const {
  const auto it = values_.find(key);
  const auto* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? *v : def;
}

int32_t PreferenceStore::GetInt(const std::string& key, int32_t def) const {
  const auto it = values_.find(key);
  const auto* v = it == values_.end() ? nullptr : std::get_if<int32_t>(&it->second);
  return v ? *v : def;
}

// Ints are not widened: a key set with SetInt gives `def` here.
float PreferenceStore::GetFloat(const std::string& key, float def) const {
  const auto it = values_.find(key);
  const auto* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
  return v ? *v : def;
}

bool PreferenceStore::GetBool(const std::string& key, bool def) const {
  const auto it = values_.find(key);
  const auto* v = it == values_.end() ? nullptr : std::get_if<bool>(&it->second);
  return v ? *v : def;
}

// All or nothing: one bad entry rejects the whole file. A missing file is no error and leaves the
// store as it is, without a log line.
void PreferenceStore::Load() {
  bool missing = false;
  std::string problem;
  std::optional<std::string> text = ReadWholeFile(path_, missing, problem);
  if (missing) return;

  std::map<std::string, Value> loaded;
  if (text) {
    try {
      const json root = json::parse(*text);
      if (!root.is_object()) throw std::runtime_error("the top level is not an object");
      // A file without a format number is accepted; one with a different number is treated as
      // unreadable.
      if (const auto f = root.find("format"); f != root.end() && *f != kFormat) {
        throw std::runtime_error("unknown format " + f->dump());
      }
      // values_ holds one value per key, so a key found in two sections has no right answer and
      // throws.
      auto add = [&](const std::string& key, Value v) {
        if (!loaded.emplace(key, std::move(v)).second) {
          throw std::runtime_error("key \"" + key + "\" has more than one type");
        }
      };
      if (const json* s = Section(root, kStrings)) {
        for (const auto& [key, v] : s->items()) {
          if (!v.is_string()) throw std::runtime_error("string \"" + key + "\" is not a string");
          add(key, v.get<std::string>());
        }
      }
      if (const json* s = Section(root, kInts)) {
        for (const auto& [key, v] : s->items()) {
          // Unsigned numbers are tested as such first, since a huge one read as int64_t could turn
          // negative and seem to fit: 18446744073709551615 would become -1. 2147483647 passes,
          // 2147483648 doesn't, and neither does 1.0, which is parsed as a float.
          const bool fits = (v.is_number_unsigned() && v.get<uint64_t>() <= std::numeric_limits<int32_t>::max()) ||
                            (v.is_number_integer() && !v.is_number_unsigned() &&
                             v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                             v.get<int64_t>() <= std::numeric_limits<int32_t>::max());
          if (!fits) throw std::runtime_error("int \"" + key + "\" is not a 32-bit integer");
          add(key, static_cast<int32_t>(v.get<int64_t>()));
        }
      }
      if (const json* s = Section(root, kFloats)) {
        for (const auto& [key, v] : s->items()) add(key, FloatFromJson(v, key));
      }
      if (const json* s = Section(root, kBools)) {
        for (const auto& [key, v] : s->items()) {
          if (!v.is_boolean()) throw std::runtime_error("bool \"" + key + "\" is not true or false");
          add(key, v.get<bool>());
        }
      }
    } catch (const std::exception& e) {
      problem = e.what();
      // Empty text sends a malformed file down the same path as one that could not be read.
      text.reset();
    }
  }
  if (text) {
    values_ = std::move(loaded);
    unsaved_ = false;
    return;
  }

  std::string moveError;
  // Moved away so that the next save to path_ doesn't replace the only copy of the old contents.
  const std::filesystem::path aside = MoveAside(path_, ".corrupt", moveError);
  Log::Error("Preferences file '" + path_ + "' is unreadable (" + problem + "); starting with empty preferences. " +
             (aside.empty() ? "The file could not be moved aside: " + moveError
                            : "The file was kept as '" + aside.string() + "'."));
}

// A failed write leaves unsaved_ set, so the next call tries again. During a hold the store may
// stay listed in HeldStores; WriteHeld then finds no snapshot and writes nothing.
bool PreferenceStore::Save() {
  // What a hold kept is older than the values.
  held_.reset();
  if (path_.empty() || !unsaved_) return true;
  if (!Write(values_)) return false;
  unsaved_ = false;
  return true;
}

// Works from the values passed in, as a held save writes a snapshot rather than values_. It leaves
// unsaved_ to the callers, who know whether newer changes exist.
bool PreferenceStore::Write(const Values& values) {
  json root = json::object();
  root["format"] = kFormat;
  // These references stay valid while more sections are added, because nlohmann::json keeps an
  // object's members in a std::map by default.
  json& strings = root[kStrings] = json::object();
  json& ints = root[kInts] = json::object();
  json& floats = root[kFloats] = json::object();
  json bools = json::object();
  for (const auto& [key, value] : values) {
    if (const auto* s = std::get_if<std::string>(&value)) {
      strings[key] = *s;
    } else if (const auto* i = std::get_if<int32_t>(&value)) {
      ints[key] = *i;
    } else if (const auto* b = std::get_if<bool>(&value)) {
      bools[key] = *b;
    } else {
      floats[key] = FloatToJson(std::get<float>(value));
    }
  }
  // Only files that hold a flag have the section, so older readers keep reading the rest.
  if (!bools.empty()) root[kBools] = std::move(bools);

  std::string text;
  try {
    text = root.dump(2);
  } catch (const json::type_error&) {
    // Only bytes that aren't UTF-8 get here; save the rest rather than nothing.
    Log::Warning("Preferences: some texts are not valid UTF-8; their bad bytes are saved as U+FFFD.");
    text = root.dump(2, ' ', false, json::error_handler_t::replace);
  }
  text += '\n';

  std::error_code ec;
  const std::filesystem::path target(path_);
  // `ec` is not looked at: if the folder can't be made, the write below fails and logs the error.
  if (target.has_parent_path()) CreatePrivateFolders(target.parent_path(), ec);
  std::string error;
  if (!WriteFileAtomically(target, text, error)) {
    Log::Error("Preferences could not be saved to '" + path_ + "': " + error);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- held saves

namespace {
// How many HeldSaves are alive. Neither this nor the list below is locked, so holds and saves
// belong on one thread.
int holds = 0;
// Stores with a held save, in the order of their first one.
std::vector<PreferenceStore*>& HeldStores() {
  static std::vector<PreferenceStore*> stores;
  return stores;
}
}  // namespace

// Only a held save is written here; changes that were never saved are lost with the store.
PreferenceStore::~PreferenceStore() {
  if (holds > 0) std::erase(HeldStores(), this);
  // A store let go of during a hold still writes what was saved.
  WriteHeld();
}

// During a hold, true means the save was noted, not that it reached the disk; a later failure
// shows only in the log.
bool PreferenceStore::SaveSoon() {
  if (holds == 0) return Save();
  if (path_.empty() || (!unsaved_ && !held_)) return true;
  if (!held_) HeldStores().push_back(this);
  // Replaces any earlier snapshot, so three calls within a hold lead to one write, of the last
  // state. edits_ is kept with it to tell later whether the values have moved on.
  held_ = std::make_unique<Held>(Held{values_, edits_});
  return true;
}

void PreferenceStore::WriteHeld() {
  // held_ is emptied before the write, which may log and so lead back into this store.
  const std::unique_ptr<Held> held = std::move(held_);
  // Changes after the save stay unsaved, as they would have without the hold.
  if (held && Write(held->values) && held->edits == edits_) unsaved_ = false;
}

HeldSaves::HeldSaves() { ++holds; }

HeldSaves::~HeldSaves() {
  // Holds nest: with two alive, the first to end takes the count from 2 to 1 and returns, and the
  // second reaches 0 and writes.
  if (--holds > 0) return;
  // One at a time: a failed write logs, and what hears the log may save or let go of a store.
  auto& stores = HeldStores();
  while (!stores.empty()) {
    PreferenceStore* store = stores.front();
    stores.erase(stores.begin());
    store->WriteHeld();
  }
}

// ---------------------------------------------------------------- PlayerPrefs

namespace {
// Made on first use with a default store, so Store() has something to return before any SetStore.
std::shared_ptr<PreferenceStore>& CurrentStore() {
  static std::shared_ptr<PreferenceStore> store = std::make_shared<PreferenceStore>();
  return store;
}
}  // namespace

PreferenceStore& PlayerPrefs::Store() { return *CurrentStore(); }

// Returns the store replaced, so a caller can put it back later. A null argument installs a fresh
// default store, which keeps Store() from dereferencing null. References taken from Store()
// earlier last only while someone still owns that store.
std::shared_ptr<PreferenceStore> PlayerPrefs::SetStore(std::shared_ptr<PreferenceStore> store) {
  auto previous = std::move(CurrentStore());
  CurrentStore() = store ? std::move(store) : std::make_shared<PreferenceStore>();
  return previous;
}

}  // namespace engine
