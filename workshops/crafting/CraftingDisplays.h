#pragma once

#include <functional>

#include "backend/records/CraftingTypes.h"
#include "backend/records/ItemData.h"
#include "backend/records/TitleDataRecordsStore.h"
#include "backend/records/ZizerizModuleSettingData.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace burrow {

class CraftingUI;
class IconsManagerData;

// The crafting screen's counters: the player's five blueprint counts, gunpowder and hard
// currency, and which of its two groups shows (start or in progress).
class CraftingBlueprintCurrencyDisplay : public engine::Component {
 public:
  // ---- set in the scene
  engine::Ref<engine::ui::Image> commonBlueprintImage;
  engine::Ref<engine::ui::Text> commonBlueprintText;
  engine::Ref<engine::ui::Image> uncommonBlueprintImage;
  engine::Ref<engine::ui::Text> uncommonBlueprintText;
  engine::Ref<engine::ui::Image> rareBlueprintImage;
  engine::Ref<engine::ui::Text> rareBlueprintText;
  engine::Ref<engine::ui::Image> epicBlueprintImage;
  engine::Ref<engine::ui::Text> epicBlueprintText;
  engine::Ref<engine::ui::Image> legendaryBlueprintImage;
  engine::Ref<engine::ui::Text> legendaryBlueprintText;
  engine::Ref<engine::ui::Text> gunpowderText;  // optional
  engine::Ref<engine::ui::Text> hcText;         // optional
  engine::Ref<engine::GameObject> startCraftingCurrencyDisplay;
  engine::Ref<engine::GameObject> inProgressCraftingCurrencyDisplay;

  // Blueprints and gunpowder.
  void UpdateCurrenciesDisplay();
  void UpdateBlueprintsDisplay();
  void UpdateGunpowderDisplay();
  void UpdateHCDisplay();
  void ToggleCraftingView(bool isCrafting);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};

// One sub-type tab of the crafting screen: melee, ranged or chemical, of weapons or outfits.
class CraftTypeTabController : public engine::Component {
 public:
  using Callback = std::function<void(CraftTypeTabController&)>;
  static constexpr const char* kSelectedParameter = "IsSelected";

  // ---- set in the scene: one of the two, the other NONE
  crafting::WeaponCraftingType weaponCraftType = crafting::WeaponCraftingType::NONE;
  ItemData::ClothType outfitCraftType = ItemData::ClothType::NONE;
  engine::Ref<engine::ui::Button> _button;
  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::ui::Image> _iconImage;
  engine::Ref<engine::ui::Text> _typeText;

  // Raised with the tab when it is clicked.
  Callback OnClicked;

  crafting::WeaponCraftingType WeaponCraftingType() const { return weaponCraftType; }
  ItemData::ClothType ArmorCraftingType() const { return outfitCraftType; }
  bool IsSelected() const { return isSelected; }

  // The callback replaces any other listener; then the tab takes `startSelected`.
  void Setup(Callback onClicked, bool startSelected);
  void SetSelected(bool isSelected);
  // Bound to the tab's button.
  void Click();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  bool isSelected = false;
  uint64_t clickListener_ = 0;
};

// One row of the crafting screen's information panel: a recipe's result rarity, blueprints,
// gunpowder and time.
class CraftCostDisplayController : public engine::Component {
 public:
  // ---- set in the scene
  engine::Ref<engine::ui::Image> rarityBackgroundImage;
  engine::Ref<engine::ui::Text> rarityText;
  engine::Ref<engine::ui::Image> blueprintCostImage;
  engine::Ref<engine::ui::Text> blueprintCostText;
  engine::Ref<engine::ui::Text> gunpowdercostText;
  engine::Ref<engine::ui::Text> timeCostText;

  void Setup(const titledata::CraftingConfig& config);
};

// The crafting badge over the weapon and outfit workshops: the line's icon, its progress and
// time left while it crafts, the completed group once it is done.
class CraftingModuleDisplayer : public engine::Component {
 public:
  using ModuleTypes = ZizerizModuleSettingData::ZizerizModuleTypes;

  // ---- set in the scene
  engine::Ref<engine::GameObject> _craftingProgress;
  engine::Ref<engine::ui::Image> _craftingIcon;
  engine::Ref<engine::ui::Image> _slider;  // its fill is the progress
  engine::Ref<engine::ui::Text> _timeLeftText;
  engine::Ref<engine::GameObject> _craftingCompleted;
  engine::Ref<engine::ui::Image> _craftingCompletedIcon;
  // The icons; unset, the asset manager's.
  IconsManagerData* _iconsData = nullptr;

  void Show(ModuleTypes type, bool isReady);
  void Hide();
  void Init(ModuleTypes type, bool isReady);
  void UpdateIcon();
  void UpdateReadyState(bool isReady);
  void UpdateTimeLeft(float timeleft);
  void UpdateSlider(float percentaje);
  void OnCraftingUpdated();

  crafting::CraftingModuleType CraftingType() const { return _craftingType; }
  bool IsReady() const { return _isReady; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  CraftingUI* Screen();

  engine::Ref<CraftingUI> _craftingUI;
  crafting::CraftingModuleType _craftingType = crafting::CraftingModuleType::WEAPONS_CRAFTING;
  bool _isReady = false;
};

}  // namespace burrow
