#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/GameUiTypes.h"
#include "core/Singleton.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/Task.h"

namespace engine::ui {
class Button;
class Canvas;
class ScrollRect;
}  // namespace engine::ui

namespace burrow {

class SlotMarketBuilding;
class SlotMarketCrate;
class SlotMarketCurrencyPack;
class MarketSmartPackSlot;
struct SlotCrateData;

// The market screen: the buildings panel and the store panel, built once when the game has
// started, opened on a section. It also counts the timed crates down, whether open or not.
class MarketManager : public Singleton<MarketManager> {
 public:
  // The section the market opens on; GOLD is the hard-currency section.
  using MarketFocusType = ::burrow::MarketFocusType;

  // How the market shows one pack.
  struct PackInfo {
    std::string id;
    std::shared_ptr<const engine::Sprite> preview;
    std::string title;
  };

  // ---- set in the scene
  std::vector<PackInfo> PacksInfo;
  engine::Ref<engine::ui::Button> _btnClose;
  engine::Ref<engine::ui::Canvas> _safeAreaCanvas;
  std::string _buildingSlotTemplate = "market/building_slot";
  std::string _crateSlotTemplate;
  std::string _lootboxSlotTemplate;
  std::string _assistantPanelTemplate;
  std::string _smartPackSlotTemplate;  // the offer slot, under the offer list
  // Each carries its kind of pack slot: hard currency, money, food, gunpowder.
  std::string _hcPackSlotTemplate, _scPackSlotTemplate, _foodPackSlotTemplate, _gunpowderPackSlotTemplate;
  engine::Ref<engine::ui::Canvas> _buildingsPanel;
  engine::Ref<engine::ui::Canvas> _storePanel;
  engine::Ref<engine::GameObject> _productionList;
  engine::Ref<engine::GameObject> _offerList, _assistantList, _cratesList, _lootboxList;
  engine::Ref<engine::GameObject> _hcList, _scList, _foodList, _gunpowderList;
  engine::Ref<engine::ui::ScrollRect> _productionScrollView, _tresauresScrollView, _marketScrollView;
  float _gridCellHeight = 0;  // the production grid's cell and vertical spacing
  float _gridSpacingY = 0;

  // Building slots hide their information panel on it.
  engine::Event<> OnTabChanged;

  // The first entry of that id; an all-empty one when none has it.
  PackInfo GetCurrencyPackInfo(const std::string& id) const;

  void Init();
  void Open(MarketFocusType focus);
  // The screen's own close: with OnCloseMarket and the tutorial check.
  void Close();
  // Hidden from outside: no notification.
  void CloseMarket();
  void TabProductionSelection();
  void TabTresauresSelection();
  bool IsOpen() const;
  bool Initielized() const { return _initialized; }
  int CurrentTab() const { return _currentTabSelected; }
  // The panel shown last: 0 none, 1 buildings, 2 store.
  int CurrentPanel() const;

  // Asks the server for a new crate of that type and puts it in the player's crate slot.
  engine::Task<void> GenerateNewCrate(std::string type);
  void AccelerateRegularCrate();
  void AccelerateAdsCrate();
  void LoadMarketCratesFromBackground(int64_t nowPlayfab);
  // Seconds until a crate can be opened, counted in whole seconds from its start.
  static float RemainingTime(const SlotCrateData& crate, int64_t nowMs);

  // The slot the mission guide points at; null when there is none.
  SlotMarketCrate* GetCrateSlotByType(const std::string& type) const;
  bool AvailableCrates() const;
  SlotMarketBuilding* GetSlotByZizerizUID(const std::string& zizerizModuleUID) const;
  // Entry `index` of the crate slots (0 daily, 1 advertisement); null when empty.
  SlotMarketCrate* CrateSlot(size_t index) const;
  // The pack slots made under one of the four pack lists, in list order; none for any other
  // focus.
  const std::vector<engine::Ref<SlotMarketCurrencyPack>>& PackSlots(MarketFocusType focus) const;
  // The list a focus scrolls to; null for the buildings.
  engine::GameObject* ListOf(MarketFocusType focus) const;

  void EnableMarketOffer();
  MarketSmartPackSlot* SmartPackSlot() const { return _marketSmartPackSlot.get(); }
  void UpdateListsContentHeight();
  void ScrollToMarketBuilding(SlotMarketBuilding* slot);
  // Scrolls so that `target` (a child of the view's content) stands at the view's top; null:
  // to the top.
  static void ScrollToElement(engine::ui::ScrollRect* view, engine::GameObject* target);
  // The content's y offset for a wanted offset, kept within what can be scrolled.
  static float ClampScroll(float wanted, float contentHeight, float viewportHeight);
  // How far down the view's content is scrolled, in canvas units.
  static float ScrollOffset(const engine::ui::ScrollRect& view);

  void FTUEEnableTrainingTab();
  void FTUEEnableProductionTab();
  void FTUEDisableAll();
  void FTUEDisableAllExceptBack();
  void FTUEGuideBack();
  void FTUEResetState();
  void CheckFTUEStepCompleted();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void BuildCrateSlots();
  void BuildPackSlots();
  void SetCrateSlot(size_t index, SlotCrateData& crate, float remaining);
  void ShowPanel(engine::ui::Canvas* panel);
  void RestrictForTutorial(bool closeEnabled);
  engine::GameObject* NewSlot(const std::string& path, engine::GameObject* under);

  engine::Ref<engine::ui::Canvas> _canvas;
  bool _initialized = false;
  int _currentTabSelected = 0;
  engine::Ref<engine::ui::Canvas> _currentPanel;
  bool _ftueState = false;
  int _amountSlotsFirstTab = 0;
  std::vector<std::shared_ptr<SlotCrateData>> _crateSlots;
  std::vector<engine::Ref<SlotMarketCrate>> _marketCrateSlots;
  std::vector<engine::Ref<SlotMarketBuilding>> _slotsMarketBuilding;
  engine::Ref<MarketSmartPackSlot> _marketSmartPackSlot;
  // Gold, money, food, gunpowder.
  std::vector<engine::Ref<SlotMarketCurrencyPack>> _packSlots[4];
  std::vector<float> _pendingAlerts;  // game seconds left before each crate alert
};

}  // namespace burrow
