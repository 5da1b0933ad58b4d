/*
 * Writes two item ids to the engine's preferences under fixed keys and reads them back; nothing is
 * cached here, so every read reflects the store, and a clean-all event raised elsewhere erases
 * both.
 */
#include "player/PlayerPrefsManager.h"

#include "core/GameEvents.h"
#include "engine/Preferences.h"

namespace burrow {

void PlayerPrefsManager::Awake() {
  // A later manager leaves a live first one in place, yet still subscribes below.
  if (!instance_) instance_ = refAs<PlayerPrefsManager>();
  GameEvents::CleanAllData.Add(this, &PlayerPrefsManager::CleanAllSavedData);
}

// Must name the same object and method as the Add in Awake, or the event would keep a handler for
// a destroyed manager.
void PlayerPrefsManager::OnDestroy() { GameEvents::CleanAllData.Remove(this, &PlayerPrefsManager::CleanAllSavedData); }

void PlayerPrefsManager::SaveFTUEFirstItemEquipped(const std::string& itemInstance) {
  engine::PlayerPrefs::SetString(FirstItemEquippedKey, itemInstance);
  engine::PlayerPrefs::Save();
}

void PlayerPrefsManager::SaveFTUESecondItemEquipped(const std::string& itemInstance) {
  engine::PlayerPrefs::SetString(SecondItemEquippedKey, itemInstance);
  engine::PlayerPrefs::Save();
}

// Sets no key itself: it only flushes values already set in the preferences.
void PlayerPrefsManager::SaveFTUEStepIndex() { engine::PlayerPrefs::Save(); }

std::string PlayerPrefsManager::GetFTUEFirstItemEquipped() const {
  return engine::PlayerPrefs::HasKey(FirstItemEquippedKey) ? engine::PlayerPrefs::GetString(FirstItemEquippedKey) : "";
}

std::string PlayerPrefsManager::GetFTUESecondItemEquipped() const {
  return engine::PlayerPrefs::HasKey(SecondItemEquippedKey) ? engine::PlayerPrefs::GetString(SecondItemEquippedKey)
                                                            : "";
}

void PlayerPrefsManager::CleanAllSavedData() {
  engine::PlayerPrefs::DeleteKey(FirstItemEquippedKey);
  engine::PlayerPrefs::DeleteKey(SecondItemEquippedKey);
}

}  // namespace burrow
