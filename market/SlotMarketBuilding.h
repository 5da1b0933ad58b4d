#pragma once

#include <memory>
#include <string>

#include "backend/records/SlotData.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Task.h"

namespace engine::ui {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine::ui

namespace burrow {

class MarketManager;
class PlayerData;
struct ZizerizModuleData;

// One room kind for sale on the market's buildings panel.
class SlotMarketBuilding : public engine::Component {
 public:
  // Called by the market right after it made the slot and gave it its record.
  void Initialized(PlayerData* playerData, MarketManager* marketManager);
  void SetData(std::shared_ptr<SlotMarketData> data) { _data = std::move(data); }
  const std::shared_ptr<SlotMarketData>& Data() const { return _data; }

  engine::Ref<engine::GameObject> Pivot;  // where the mission guide's pointer goes

  // ---- set by the scene
  engine::Ref<engine::ui::Text> _txtTitle;
  engine::Ref<engine::ui::Text> _txtDescription;
  engine::Ref<engine::ui::Text> _txtCost;
  engine::Ref<engine::ui::Text> _txtTimer;
  engine::Ref<engine::ui::Text> _txtBuiltCap;
  engine::Ref<engine::ui::Text> _txtRequiredLevel;
  engine::Ref<engine::ui::Text> _txtRequiredModule;
  engine::Ref<engine::ui::Image> _imgPreview;
  engine::Ref<engine::ui::Image> _imgPreviewMask;
  engine::Ref<engine::ui::Button> _btnInfo;
  engine::Ref<engine::ui::Button> _btnSelect;
  engine::Ref<engine::GameObject> _infoPanel;
  engine::Ref<engine::ui::Text> _txtInfo;
  engine::Ref<engine::GameObject> _hasUpdates;
  engine::Ref<engine::GameObject> _availablePanel;
  engine::Ref<engine::GameObject> _lockPanel;
  engine::Ref<engine::ui::Canvas> _footerCanvas;
  engine::Ref<engine::ui::Image> _imgCostBackground;
  engine::Ref<engine::ui::Image> _imgTimerIcon;
  engine::Ref<engine::GameObject> _ftueIndicator;
  engine::Color _colorEnable{1, 1, 1, 1};  // title and description
  engine::Color _colorDisable{1, 1, 1, 1};
  engine::Color _colorAvailableEnable{1, 1, 1, 1};  // timer, built/cap, timer icon
  engine::Color _colorAvailableDisable{1, 1, 1, 1};
  engine::Color _colorCostEnable{1, 1, 1, 1};  // cost background
  engine::Color _colorCostDisable{1, 1, 1, 1};

  // ---- controls
  void Select();
  void ShowInfo();
  void CloseInfo();

  // ---- the tutorial's steps
  void FTUEDisableAll();
  void FTUEEnableFirstTrainingSlot();
  void FTUEEnableBuildGymSlot();
  void FTUEResetState();

  bool CheckRefrigeratorNeed(const std::string& moduleUID) const;
  void ShowPopupForRefrigeratorNeed();

  // Reads the record and the shelter afresh into every text, colour and panel.
  void LoadInformation();
  // "{0}m {1}s"; minutes stand for hours too.
  static std::string BuildTimeText(int seconds);
  bool Locked() const;
  bool Available() const;
  // Building mode's waits run: a second selection starts nothing until it has started.
  bool OpeningBuildingMode() const { return _openingBuildingMode; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  bool Ready() const { return _playerData && _data; }
  void CommandCenterCheck(ZizerizModuleData& room);
  void RecolourCost();
  void StartBuilding(ZizerizModuleData& room);
  void UpdateSlotMarketData(SlotMarketData& data);
  void OfferMissingSoftCurrency();
  void BuildingPaidCompleted();
  engine::Task<void> OpenBuildingMode(int delayMs);
  void TutorialCheck();
  void RestrictTo(const char* uid);

  std::shared_ptr<SlotMarketData> _data;
  PlayerData* _playerData = nullptr;
  engine::Ref<MarketManager> _marketManager;  // its tab notice is left when the slot goes
  bool _ftueState = false;
  bool _openingBuildingMode = false;
  std::string _zizerizModuleRefrigeratorUID = "zizeriz_module_refrigerator";
  std::string _zizerizModuleGymUID = "zizeriz_module_gym";
};

}  // namespace burrow
