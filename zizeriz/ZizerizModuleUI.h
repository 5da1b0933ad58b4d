#pragma once

#include <memory>
#include <string>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class RectTransform;
}

namespace burrow {

class ZizerizModule;
struct ZizerizModuleData;

// The world-space canvas over one room. So far the part its room uses: the three events
// the room binds to, selection, the collect indicator, the collection shares and the
// building progress bar.
class ZizerizModuleUI : public engine::Component {
 public:
  // The player confirmed moving a dweller (uid, its room's uid) into this room.
  engine::Event<std::string, std::string> OnMoveDweller;
  // A new room is placed on this empty slot; its first construction has finished.
  engine::Event<> OnStartBuilding;
  engine::Event<> OnBuildingCompleted;

  // ---- set by the scene
  engine::Ref<engine::ui::RectTransform> _imgResourceIcon;  // where the collect animation starts
  engine::Ref<engine::GameObject> _btnRecollection;          // collect indicator
  engine::Ref<engine::GameObject> _borderSelection;
  engine::Ref<engine::GameObject> _buildingProgress;

  void Init(ZizerizModule* tModule, std::shared_ptr<ZizerizModuleData> tModuleData);
  // As a tap on the room: collects what fits, then raises the selection.
  void Select();
  // Collects through the room when at least one whole unit is there.
  void Recollect();
  void HideResourcesToRecollect();
  void AddSquadHUD() {}
  void ShowProgressBar();
  void HideBuldingProgressBar();
  bool ProgressBarShown() const;
  bool RecollectionShown() const;

  engine::ui::RectTransform* ResourceIconPivot() const { return _imgResourceIcon.get(); }
  // The dwellers' part and the room's part of the last collection.
  int UnitsProduction() const { return _unitsProductionAmount; }
  void SetUnitsProduction(int amount) { _unitsProductionAmount = amount; }
  int ModuleProduction() const { return _moduleProductionAmount; }
  void SetModuleProduction(int amount) { _moduleProductionAmount = amount; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  ZizerizModule* _zizerizModule = nullptr;
  std::shared_ptr<ZizerizModuleData> _zizerizModuleData;
  int _unitsProductionAmount = 0;
  int _moduleProductionAmount = 0;
};

}  // namespace burrow
