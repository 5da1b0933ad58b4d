#pragma once

#include <functional>
#include <string>

#include "backend/records/UnitInfoData.h"
#include "backend/records/ZizerizModuleSettingData.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"
#include "ui/services/WarningEvents.h"

namespace burrow {

class FloatingBehavior;
class PlayerData;
struct GlobalLocationData;
struct SlotMarketData;
struct ZizerizModuleData;

// The game screen's one toast: turns refused actions and collected trainings into a line
// that floats up and fades. A text arriving while one floats is dropped: there is no queue.
class FloatingWarningMessage : public engine::Component {
 public:
  enum class Track { FIGHTER, ACCOUNT, FOOD, GUNPOWDER };

  // Any text other parts want shown, unchanged.
  static inline engine::Event<std::string>& ShowGenericWarningMessage = WarningEvents::ShowGenericWarningMessage;

  PlayerData* _playerData = nullptr;
  engine::Ref<FloatingBehavior> _floatingBehavior;
  engine::Ref<engine::ui::Text> _txtMessage;

  void ShowMessage(const std::string& message);

  static std::string ResourceWord(ZizerizModuleSettingData::ZizerizModuleResources resource);
  static std::string StorageWord(ZizerizModuleSettingData::ZizerizModuleResources resource);
  // The line for a dweller's new level on a track; at-max when its room's row caps there.
  static std::string TrainingMessage(const UnitInfoData& dweller, Track track);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ModuleLevelRequired(const std::string& name, int level);
  void SlotReachedMaxCap(SlotMarketData&);
  void LocalPointLocked();
  void GlobalLocationLocked(GlobalLocationData& location);
  void CapacityAtMaximum(ZizerizModuleData& room);
  void CapacityAtMaximumAndNoSupport(ZizerizModuleData& room);
  void CapacityAtMaximumAndSupportAtMaxLevel(ZizerizModuleData& room);
  void RoomIsFull(ZizerizModuleData&);
  void FighterTrainingCollected(UnitInfoData& dweller);
  void FighterTrainingSpedUp(const std::string& dwellerUID);
  void BackpackFull();
  void StorageFull();
  void RepairWorkshopFull();
};

// A full-screen panel that swallows every touch until it is switched off.
class UIBlockPanelNoTimer : public engine::Component {
 public:
  static UIBlockPanelNoTimer* Instance() { return _instance.get(); }
  engine::Ref<engine::GameObject> _blockPanel;

  // An invisible panel (aVisible false) still catches every touch.
  void ChangeBlockPanelState(bool aState, bool aVisible);

 protected:
  void Awake() override;

 private:
  static inline engine::Ref<UIBlockPanelNoTimer> _instance;
  engine::Color _blockPanelColor = engine::Color::white();
};

// A full-screen panel that swallows every touch for a time of game time, then calls back.
class UIBlockPanelWithTimer : public engine::Component {
 public:
  static UIBlockPanelWithTimer* Instance() { return _instance.get(); }
  engine::Ref<engine::GameObject> _blockPanel;
  std::function<void()> WhenTimerEnds;

  // A call while a block runs replaces it: its time and callback, the earlier end is dropped.
  void StartBlockWithTimer(float tTimeToWait, bool aVisible, std::function<void()> aCallBack);
  float TimeLeft() const { return _timeLeft; }

 protected:
  void Awake() override;

 private:
  static inline engine::Ref<UIBlockPanelWithTimer> _instance;
  float _timeLeft = 0;
  engine::Color _blockPanelColor = engine::Color::white();
  engine::RoutineHandle _routine{};
};

}  // namespace burrow
