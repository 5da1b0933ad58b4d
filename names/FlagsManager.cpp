/*
 * Keeps one live manager in a static reference and answers flag lookups from a map built out of
 * the slot array. Waking claims the reference and fills the map. Slots set later reach lookups
 * only after CacheDic runs again.
 */
#include "names/FlagsManager.h"

#include "engine/Engine.h"
#include "engine/Random.h"

namespace burrow {

engine::Ref<FlagsManager> FlagsManager::instance_;

std::string FlagsManager::GetRandomCountryCode() {
  // Range leaves out its upper bound, so draws run from 0 to 227, A8's value.
  return std::string(CountryCodeName(static_cast<CountryCode>(engine::SharedRandom().Range(0, kCountryCodeCount))));
}

void FlagsManager::Awake() {
  if (instance_) {
    engine().DestroyImmediate(gameObject());
    return;
  }
  instance_ = refAs<FlagsManager>();
  registered_ = true;
  engine().DontDestroyOnLoad(gameObject());
  CacheDic();
}

void FlagsManager::OnDestroy() {
  // A duplicate's destruction leaves the live one in place.
  if (registered_) instance_ = {};
}

void FlagsManager::CacheDic() {
  dic.clear();
  dic.reserve(kCountryCodeCount);
  for (size_t i = 0; i < flags.size(); ++i) {
    if (flags[i]) dic[std::string(CountryCodeName(static_cast<CountryCode>(i)))] = flags[i];
  }
  // The fallback must answer even without its image.
  dic.try_emplace("UN");
}

engine::ui::SpriteRef FlagsManager::GetFlag(const std::string& country) const {
  const auto it = dic.find(country);
  if (it != dic.end()) return it->second;
  const auto un = dic.find("UN");
  return un != dic.end() ? un->second : nullptr;
}

}  // namespace burrow
