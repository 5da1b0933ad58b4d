#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/CraftingTypes.h"
#include "backend/records/GameUiTypes.h"
#include "backend/records/ProfileRecords.h"
#include "backend/records/TitleDataRecordsStore.h"
#include "backend/records/ZizerizModuleSettingData.h"
#include "core/Singleton.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "platform/RewardedVideo.h"
#include "player/WorkshopEvents.h"

namespace engine::ui {
class Button;
class Canvas;
class Image;
class Text;
class Toggle;
}  // namespace engine::ui

namespace burrow {

class CraftCostDisplayController;
class CraftTypeTabController;
class CraftingBlueprintCurrencyDisplay;
class ProgressBarController;
struct ZizerizModuleData;

// What the crafting screen uses of the layers above it. The game scene connects them; unset,
// no workshop is built, no advert is ever ready and the screen opens without animation.
struct CraftingScreenHooks {
  using AdCallback = std::function<void(platform::ShowResult)>;
  // The shelter's first room of a kind; null when none is built.
  static inline std::function<const ZizerizModuleData*(ZizerizModuleSettingData::ZizerizModuleTypes)> roomOfType;
  // The rewarded-advert service; the callback hears how the advert ended, never when none is ready.
  static inline std::function<void(AdCallback)> showRewardedAd;
  // The scale-in opening of a screen's content.
  static inline std::function<void(engine::ui::Canvas&, engine::Transform&)> openAnimated;
};

// The crafting screen of the weapon and outfit workshops. It holds no authority: every change
// is a server request whose reply replaces the profile's line (or both), from which the views
// are set up again. It also answers the rooms' badges about the two lines.
class CraftingUI : public Singleton<CraftingUI> {
 public:
  static inline engine::Event<>& OnOpenWeaponCraftingUI = WorkshopEvents::OnOpenWeaponCraftingUI;
  static inline engine::Event<>& OnOpenArmorCraftingUI = WorkshopEvents::OnOpenArmorCraftingUI;
  static inline engine::Event<>& OnCloseCraftingUI = WorkshopEvents::OnCloseCraftingUI;

  using CraftingModuleType = crafting::CraftingModuleType;
  using WeaponCraftingType = crafting::WeaponCraftingType;
  using PlayerCurrentCraftingProgress = profile::PlayerCurrentCraftingProgress;
  using CraftingConfig = titledata::CraftingConfig;
  static constexpr const std::array<ItemData::ItemRarity, 5>& blueprintRarities = crafting::blueprintRarities;
  static constexpr const char* ClassName = "<b>CraftingUI: </b>";
  static constexpr const char* adsRemainingFormat = "{0} Ads remaining";

  // ---- set in the scene
  engine::Ref<engine::ui::Canvas> canvas;
  engine::Ref<engine::GameObject> content;  // what the opening scales in
  engine::Ref<engine::ui::Text> headerText;
  engine::Ref<engine::ui::Text> itemLevelTitleText;
  engine::Ref<engine::ui::Button> infoButton;
  engine::Ref<engine::GameObject> infoPanel;
  std::vector<engine::Ref<CraftCostDisplayController>> infoCraftCosts;
  engine::Ref<engine::ui::Text> selectedRarityText;
  engine::Ref<engine::ui::Image> selectedRarityBackground;
  engine::Ref<engine::ui::Image> blueprintBackground;
  engine::Ref<engine::ui::Image> subtypeIcon;
  engine::Ref<engine::GameObject> rarityPanel;
  engine::Ref<engine::ui::Toggle> uncommonToggle;
  engine::Ref<engine::ui::Toggle> rareToggle;
  engine::Ref<engine::ui::Toggle> epicToggle;
  engine::Ref<engine::ui::Toggle> legendaryToggle;
  engine::Ref<engine::GameObject> startPanel;
  engine::Ref<engine::ui::Button> craftButton;
  engine::Ref<engine::ui::Text> timeText;
  engine::Ref<engine::ui::Text> gunpowderCostText;
  engine::Ref<engine::ui::Image> blueprintCostImage;
  engine::Ref<engine::ui::Text> blueprintCostText;
  engine::Ref<engine::GameObject> subtypeArea;
  engine::Ref<engine::GameObject> weaponTabGroup;
  engine::Ref<engine::GameObject> armorTabGroup;
  std::vector<engine::Ref<CraftTypeTabController>> weaponTabButtons;
  std::vector<engine::Ref<CraftTypeTabController>> armorTabButtons;
  engine::Ref<engine::GameObject> progressPanel;
  engine::Ref<engine::GameObject> speedupPanel;
  engine::Ref<ProgressBarController> progressBar;
  engine::Ref<engine::ui::Button> adButton;
  engine::Ref<engine::ui::Text> adChargesText;
  engine::Ref<engine::ui::Button> hcButton;
  engine::Ref<engine::ui::Text> hcPriceText;
  engine::Ref<engine::GameObject> claimPanel;
  engine::Ref<engine::ui::Button> claimButton;
  engine::Ref<engine::GameObject> claimedItemPanel;
  engine::Ref<engine::ui::Text> claimedNameText;
  engine::Ref<engine::ui::Image> claimedBackground;
  engine::Ref<engine::ui::Image> claimedOutline;
  engine::Ref<engine::ui::Image> claimedItemImage;
  engine::Ref<engine::ui::Text> claimedLevelText;
  engine::Ref<engine::ui::Button> doneButton;
  engine::Ref<engine::ui::Button> backButton;
  engine::Ref<CraftingBlueprintCurrencyDisplay> currencyDisplay;

  // ---- queries of the two lines
  // The line of the workshop shown.
  PlayerCurrentCraftingProgress CraftingProgress() const { return GetCraftingProgress(craftingModuleType); }
  // A copy of the line of that workshop kind; throws std::logic_error for any other value.
  PlayerCurrentCraftingProgress GetCraftingProgress(CraftingModuleType type) const;
  bool IsCrafting(CraftingModuleType type) const { return GetCraftingProgress(type).IsCrafting(); }
  // An idle line is ready too: ask IsCrafting first.
  bool IsReady(CraftingModuleType type) const { return GetCraftingProgress(type).IsReady(); }
  float GetTimeLeft(CraftingModuleType type) const { return GetCraftingProgress(type).TimeLeft(); }
  float GetCraftingCurrentProgressPercentaje(CraftingModuleType type) const;
  float GetNormalizedWeaponCraftProgress() const;
  float GetNormalizedOutfitCraftProgress() const;
  std::string GetWeaponCraftingTimeLeftText() const;
  std::string GetOutfitCraftingTimeLeftText() const;
  // The hard currency to finish the line now.
  static int GetSpeedupHCCost(const PlayerCurrentCraftingProgress& line);

  // 0 while idle; else the share of its own recipe's time (the level and rarity it was started
  // at) that has passed. Without that recipe: 1 once no time is left, 0 before.
  static float NormalizedProgress(const PlayerCurrentCraftingProgress& line, CraftingModuleType type);
  // "" while idle, the time left while some is, "READY" then.
  static std::string TimeLeftText(const PlayerCurrentCraftingProgress& line);
  // The catalog item a finished line gives, picked by the craft's rarity, level window and
  // sub-type; "" when the catalog holds nothing of the module's class.
  static std::string PickClaimedItem(const PlayerCurrentCraftingProgress& line, CraftingModuleType type);
  static std::string ModuleTypeName(CraftingModuleType type);

  // ---- the screen's state
  CraftingModuleType ModuleType() const { return craftingModuleType; }
  ItemData::ItemRarity Rarity() const { return rarity; }
  WeaponCraftingType WeaponType() const { return weaponCraftingType; }
  ItemData::ClothType ArmorType() const { return armorCraftingType; }
  int ModuleLevel() const { return moduleLevel; }
  bool IsOpen() const;
  // Whether waking found the feature and wired the screen.
  bool IsWired() const { return wired_; }
  // The recipe shown is a title-data row (not the zero row of a missing one).
  bool HasRecipe() const { return hasRecipe_; }

  // ---- handlers
  void OpenWeaponCrafting() { Open(CraftingModuleType::WEAPONS_CRAFTING); }
  void OpenArmorCrafting() { Open(CraftingModuleType::OUTFIT_CRAFTING); }
  void ClosePanel();
  void BackButtonPressed() { OnCloseCraftingUI.Invoke(); }
  void SetupView();
  void UpdateRecipeDisplay();
  void OnQualityToggleChanged(ItemData::ItemRarity toggleRarity);
  void OnQualityToggleChanged(int toggleRarityId) { OnQualityToggleChanged(static_cast<ItemData::ItemRarity>(toggleRarityId)); }
  void OnCraftTypeTabButtonClicked(CraftTypeTabController& tab);
  void OnWeaponCraftTypeTabChanged(WeaponCraftingType type);
  void OnWeaponCraftTypeTabChanged(int craftTypeId) { OnWeaponCraftTypeTabChanged(static_cast<WeaponCraftingType>(craftTypeId)); }
  void OnArmorCraftTypeTabChanged(ItemData::ClothType type);
  void OnArmorCraftTypeTabChanged(int craftTypeId) { OnArmorCraftTypeTabChanged(static_cast<ItemData::ClothType>(craftTypeId)); }
  void HandleInfoButtonClicked();
  void HandleCraftButtonClicked();
  void HandleSpeedupHCButtonClicked();
  void HandleSpeedupAdButtonClicked();
  void HandleClaimButtonClicked();
  void HandleDoneButtonClicked();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Open(CraftingModuleType type);
  void ShowClaimedItem(const std::string& instanceId);
  void RechargeAds();
  void SetLine(const PlayerCurrentCraftingProgress& line);
  void OnOpenMarket(MarketFocusType focus);
  void OnZizerizInformationOptionClosed();
  std::string HeaderText() const;
  std::optional<CraftingConfig> Recipe() const;

  CraftingModuleType craftingModuleType = CraftingModuleType::WEAPONS_CRAFTING;
  ItemData::ItemRarity rarity = ItemData::ItemRarity::NONE;
  WeaponCraftingType weaponCraftingType = WeaponCraftingType::NONE;
  ItemData::ClothType armorCraftingType = ItemData::ClothType::NONE;
  int moduleLevel = 1;

  bool wired_ = false;
  bool hasRecipe_ = false;
  // One recharge at a time; a reply that leaves the line due is not asked again until the
  // next opening or claim.
  bool rechargeInFlight_ = false;
  bool rechargeSpent_ = false;
  std::vector<uint64_t> buttonListeners_;
  std::vector<uint64_t> toggleListeners_;
};

}  // namespace burrow
