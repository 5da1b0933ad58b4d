#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/Ref.h"

namespace burrow {

// Keeps the two items equipped during the tutorial in the stored preferences.
class PlayerPrefsManager : public engine::Component {
 public:
  static constexpr const char* FirstItemEquippedKey = "VARNOCK_FIRST_ITEM_EQUIPPED";
  static constexpr const char* SecondItemEquippedKey = "VARNOCK_SECOND_ITEM_EQUIPPED";

  // The first manager that woke while there was none.
  static PlayerPrefsManager* Instance() { return instance_.get(); }

  void SaveFTUEFirstItemEquipped(const std::string& itemInstance);
  void SaveFTUESecondItemEquipped(const std::string& itemInstance);
  void SaveFTUEStepIndex();
  // The stored instance id; empty when none is stored.
  std::string GetFTUEFirstItemEquipped() const;
  std::string GetFTUESecondItemEquipped() const;
  // Handler of GameEvents::CleanAllData: deletes both keys.
  void CleanAllSavedData();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<PlayerPrefsManager> instance_;
};

}  // namespace burrow
