/*
 * Keeps typed lists as JSON text under string keys of one process-wide store. The setters wrap a
 * list in an object whose single member names the element type, and ReadList accepts the text only
 * if the member for the wanted type is an array of that type. Stored data of another shape
 * therefore ends as a logged error and an empty optional, not as an exception.
 */
#include "engine/SaveFile.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <type_traits>

#include "engine/Log.h"

namespace engine {

namespace {
// Returned by reference so that SetStore can swap the pointer itself; the first call creates the
// store.
std::shared_ptr<PreferenceStore>& CurrentFile() {
  static std::shared_ptr<PreferenceStore> store = std::make_shared<PreferenceStore>();
  return store;
}

constexpr const char* kDateTimes = "dateTimes";
constexpr const char* kBools = "bools";

// The list under `key` tagged `tag`, each element of type T; none for a missing key, and
// none with an error for anything else stored there.
template <class T>
std::optional<std::vector<T>> ReadList(const std::string& key, const char* tag) {
  PreferenceStore& store = SaveFile::Store();
  if (!store.HasKey(key)) return std::nullopt;
  const std::string text = store.GetString(key);
  try {
    const nlohmann::json doc = nlohmann::json::parse(text);
    if (!doc.is_object() || !doc.contains(tag) || !doc[tag].is_array()) throw std::runtime_error("no list");
    std::vector<T> values;
    for (const nlohmann::json& element : doc[tag]) {
      if constexpr (std::is_same_v<T, bool>) {
        if (!element.is_boolean()) throw std::runtime_error("not a boolean");
      } else {
        // get<int64_t>() would cut 1.5 down to 1 without complaint. One wrong element rejects the
        // whole list.
        if (!element.is_number_integer()) throw std::runtime_error("not a date-time");
      }
      values.push_back(element.get<T>());
    }
    return values;
  } catch (const std::exception& e) {
    Log::Error("Save file key '" + key + "' holds no " + tag + " list (" + e.what() + "); read as missing");
    return std::nullopt;
  }
}
}  // namespace

PreferenceStore& SaveFile::Store() { return *CurrentFile(); }

std::shared_ptr<PreferenceStore> SaveFile::SetStore(std::shared_ptr<PreferenceStore> store) {
  // The holder is null from here until the next line refills it, so nothing in between may call
  // Store().
  auto previous = std::move(CurrentFile());
  CurrentFile() = store ? std::move(store) : std::make_shared<PreferenceStore>();
  return previous;
}

void SaveFile::SetDateTimeList(const std::string& key, const std::vector<int64_t>& utcMs) {
  // A braced pair that starts with a string becomes a JSON object: 1 and 2 are stored as
  // {"dateTimes":[1,2]}.
  Store().SetString(key, nlohmann::json{{kDateTimes, utcMs}}.dump());
}

std::optional<std::vector<int64_t>> SaveFile::GetDateTimeList(const std::string& key) {
  return ReadList<int64_t>(key, kDateTimes);
}

void SaveFile::SetBoolList(const std::string& key, const std::vector<bool>& values) {
  // An explicit array keeps an empty list as [], where a default json value would be null and fail
  // ReadList's array check.
  nlohmann::json list = nlohmann::json::array();
  for (const bool v : values) list.push_back(v);
  Store().SetString(key, nlohmann::json{{kBools, list}}.dump());
}

std::optional<std::vector<bool>> SaveFile::GetBoolList(const std::string& key) { return ReadList<bool>(key, kBools); }

}  // namespace engine
