/*
 * Shows the inventory's items, units and tabs on screen and turns taps and drags on them into
 * events or view changes. An item tile is first bound to an item, by instance id for one the
 * player owns or through LoadData and Show for loot, and a tap then leaves through a static event
 * shared by all tiles. The carousel reports through events of its own that carry an index. The
 * team list refills its cards from a room and follows the unit being shown. Public references are
 * filled in by the scene, while the private fields hold the state that changes at run time.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/EquipType.h"
#include "backend/records/ItemData.h"
#include "backend/records/ProfileRecords.h"
#include "backend/records/UnitInfoData.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"

namespace burrow {

// Named here only through pointers, references and Ref, so declarations are enough; code that
// touches their members must include the full headers.
class CharacterBase;
class CountdownTimer;
class ExplorerInformation;
class FTUEElementListener;
class PlayerData;
struct ZizerizModuleData;

// One item place: storage, backpack or loot, or an item another pop-up lists.
class InventoryItem : public engine::Component {
 public:
  // Prefix without a trailing space; the space comes in when the text is built, so level 2 reads
  // "Lvl 2".
  static constexpr const char* _level = "Lvl";
  // Tapped: uid, template, from the backpack, the tile.
  static inline engine::Event<std::string, ItemData, bool, InventoryItem&> OnSelected;
  // A tap on a loot tile arrives here and not at OnSelected. Like the other two it is static, so a
  // listener must remove itself before it is destroyed.
  static inline engine::Event<std::string, ItemData, int> OnLootableSelected;
  // Only while the repair picker listens: a tap raises this alone.
  static inline engine::Event<std::string> OnSelectedForRepairs;

  // ---- set in the scene
  bool _isBackpack = false;
  // Decides which event a tap raises, and lets the tile answer at a tutorial step where a storage
  // tile stays silent.
  bool _isLootable = false;
  engine::Ref<engine::ui::Image> _icon;
  engine::Ref<engine::ui::Image> _lock;
  engine::Ref<engine::GameObject> _loadingIcon;
  engine::Ref<engine::ui::Image> _background;
  std::vector<engine::Ref<engine::ui::Image>> _imgsRarity;  // two
  engine::Ref<engine::ui::Image> _rarityBorder;
  engine::Ref<engine::GameObject> _newAlert;
  engine::Ref<engine::ui::Text> _txtLevel;
  // The item's name beside its icon; optional (the pop-ups' tiles have none).
  engine::Ref<engine::ui::Text> _txtName;
  engine::Ref<CountdownTimer> _repairCountdown;
  engine::Ref<engine::GameObject> _selection;
  engine::Ref<engine::ui::Image> _counterIcon;
  engine::Ref<engine::ui::Text> _txtAmount;
  // Filled from the end: with five pips, durability 3 draws two empty ones and then three used
  // ones. Durability 0 hides the whole row.
  std::vector<engine::Ref<engine::ui::Image>> _durabilitySlots;
  engine::Ref<engine::ui::Image> _durabilityBackground;
  engine::Color _durabilityColorEmpty = engine::Color::white();
  engine::Color unequipableItemLevelColor{1, 0, 0, 1};
  // The tap; set in the scene to call Select.
  engine::Ref<engine::ui::Button> _button;

  // The durability passed in counts for an item without a record of the player's, such as loot. An
  // owned item shows the value in its record.
  void LoadData(const std::string& id, std::optional<ItemData> data, bool original, int durability);
  void Show(const std::optional<ItemData>& data, bool isNew);
  // Looks the item up among the player's own, so level, type and durability all come from that
  // record.
  void LoadItemIntoItemSlot(const std::string& playerItemInstanceId);
  // Empties the uid and level text, hides the pips and makes IsAvailable false.
  void CleanSlot();
  void Locked();
  void Unlocked();
  // Only flips a flag: nothing is redrawn and the item stays bound.
  void Disable() { _isSelectable = false; }
  void Enable() { _isSelectable = true; }
  // While true, taps are ignored as well, even if the tile is enabled.
  void ShowAsLoading(bool isLoading);
  void ShowInventoryItem(bool show) { gameObject().SetActive(show); }
  // Does nothing while the tile is disabled or loading. Otherwise a listener on
  // OnSelectedForRepairs takes the tap alone; without one it goes to the loot or the normal event.
  // The first tap on a new item also clears its badge.
  void Select();
  void Hide() {}

  bool IsCurrentlySelected() const { return _isCurrentlySelected; }
  void set_IsCurrentlySelected(bool value);
  bool IsEquipable() const { return _isEquipable; }
  void set_IsEquipable(bool value);
  bool IsAvailable() const { return _isAvailable; }
  void set_IsAvailable(bool value) { _isAvailable = value; }
  bool IsSelectable() const { return _isSelectable; }
  bool IsLocked() const { return _isLocked; }
  int SlotIndex() const { return _slotIndex; }
  void set_SlotIndex(int value) { _slotIndex = value; }
  // A reference into the tile: copy it if the id must survive the next load or CleanSlot.
  const std::string& UID() const { return _uid; }
  const std::optional<ItemData>& Data() const { return _data; }
  bool Original() const { return _original; }
  const profile::PlayerItem& PlayerItem() const { return _playerItem; }
  EquipType GetItemType() const { return _playerItem.type; }
  int ResourceAmount() const { return _resourceAmount; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowRepair();
  void ShowRarity();
  void ShowDurability(int durability);
  void HideDurability();

  std::string _uid;
  std::optional<ItemData> _data;
  bool _original = false;
  profile::PlayerItem _playerItem;
  // Starts at -1, which is no valid index, so a tile without a place cannot pass for slot 0.
  int _slotIndex = -1;
  bool _isAvailable = true;
  bool _isSelectable = true;
  bool _isLoadingData = false;
  bool _isCurrentlySelected = false;
  bool _isEquipable = false;
  bool _isLocked = false;
  int _resourceAmount = 0;
};

// One rarity with a blueprint count.
class InventoryBlueprintItemBase : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> _background;
  engine::Ref<engine::ui::Image> _border;
  engine::Ref<engine::ui::Image> _content;
  ItemData::ItemRarity _itemRarity = ItemData::ItemRarity::NONE;
  engine::Ref<engine::ui::Text> _amountText;

  // Stores the rarity and writes the count, so EPIC with 12500 shows "12,500".
  void Setup(ItemData::ItemRarity itemRarity, int amount);
  // Grouped thousands, no decimals.
  void SetAmount(int amount);
  void UpdateRarityColor(ItemData::ItemRarity itemRarity);
};

// The player's own count of the scene's rarity.
class InventoryBlueprintItem : public InventoryBlueprintItemBase {
 public:
  void UpdateBlueprintsAmount();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

// The storage tabs All, Weapons, Armors and Blueprints.
class InventoryStorageTabController : public engine::Component {
 public:
  enum class StorageTab : int32_t { All = 0, Weapons = 1, Armors = 2, Blueprints = 3 };
  engine::Ref<engine::ui::Button> _btnAll;
  engine::Ref<engine::ui::Button> _btnWeapons;
  engine::Ref<engine::ui::Button> _btnArmors;
  engine::Ref<engine::ui::Button> _btnBlueprints;
  engine::Ref<engine::GameObject> _blueprintsTab;
  engine::Color _activeColor = engine::Color::white();
  engine::Color _inactiveColor{0.5f, 0.5f, 0.5f, 1};

  StorageTab CurrentTab() const { return _currentTab; }
  void AllTabPressed() { Press(StorageTab::All); }
  void WeaponsTabPressed() { Press(StorageTab::Weapons); }
  void ArmorsTabPressed() { Press(StorageTab::Armors); }
  void BlueprintsTabPressed() { Press(StorageTab::Blueprints); }
  void SetDefaultTab();
  // Stores the tab and nothing more: no recolouring and no filtering, unlike a press.
  void SetCurrentTab(StorageTab tab) { _currentTab = tab; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The four handlers end here. While the tutorial locks the tabs a press changes neither tab,
  // colours nor tiles; otherwise the new tab is highlighted and the storage tiles are filtered by
  // it.
  void Press(StorageTab tab);
  void Recolour();
  StorageTab _currentTab = StorageTab::All;
};

// The backpack and storage header of the squad view.
class InventoryTabSelector : public engine::Component {
 public:
  struct TabParts {
    engine::Ref<engine::ui::Text> capacity;
    engine::Ref<engine::ui::Image> background;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Image> border;
    engine::Color backgroundSelected = engine::Color::white();
    engine::Color backgroundNotSelected = engine::Color::white();
    engine::Color borderSelected = engine::Color::white();
    engine::Color borderNotSelected = engine::Color::white();
  };
  engine::Ref<engine::GameObject> _content;
  TabParts _backpack;
  TabParts _storage;
  engine::Color _colorSelected = engine::Color::white();
  engine::Color _colorNotSelected = engine::Color::white();
  engine::Ref<engine::GameObject> _storageWarning;

  bool IsOpen() const { return _isOpen; }
  bool BackpackVisible() const { return false; }
  void OpenInventory();
  void CloseInventory();
  void MarkBackpackSelected();
  void MarkStorageSelected();
  void HideWarning();
  void ShowBackpack() {}
  void ShowStorage() {}
  void ShowWarning() {}

 private:
  // Being static, it cannot read the selector's own colours, so the caller chooses the icon colour
  // and passes it in.
  static void Mark(TabParts& tab, bool selected, engine::Color iconColor);
  bool _isOpen = false;
};

// The indicators and the next and previous buttons over the units the inventory pages
// through.
class InventoryCarouselSelector : public engine::Component {
 public:
  // Both events carry the index arrived at, after wrapping, and stay silent when there is only one
  // unit.
  engine::Event<int> OnNext;
  engine::Event<int> OnPrevious;

  engine::Ref<engine::ui::Button> _btnNext;
  engine::Ref<engine::ui::Button> _btnPrevious;
  // One is shown for each unit and the surplus is hidden: three units leave the fourth indicator
  // inactive.
  std::vector<engine::Ref<engine::ui::Image>> _selectorIndicators;
  engine::Color _colorSelected = engine::Color::white();
  engine::Color _colorNoSelected = engine::Color::white();
  // Wins over the selected and unselected colours, even when the index stands on the dead unit.
  engine::Color _colorDead = engine::Color::white();
  float _scaleSelected = 1;
  float _scaleNoSelected = 0.8f;
  engine::ui::SpriteRef _regularSlot;
  engine::ui::SpriteRef _deadSlot;
  engine::Ref<FTUEElementListener> _ftueListener;

  void LoadCharacters(const std::vector<CharacterBase*>& characters);
  // Wraps at the end: with three units the index runs 0, 1, 2, 0. PreviousCharacter goes from 0 to
  // 2.
  void NextCharacter();
  void PreviousCharacter();
  void MarkAsSelected(int index);
  void FTUEDisableButtons();
  void FTUEEnableButtonNext();
  void FTUEResetState();
  int CurrentIndex() const { return _currentIndex; }
  int CurrentAmount() const { return _currentAmount; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool IsDead(int index) const;
  void UpdateIndicators();
  void Revived(const std::string& uid);
  int _currentIndex = 0;
  int _currentAmount = 0;
  bool _ftueState = false;
  std::vector<engine::Ref<CharacterBase>> _characters;
};

// The unit cards of one room, or of the whole shelter, beside the inventory.
class ZizerizTeamInformation : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _txtHeader;
  std::vector<engine::Ref<ExplorerInformation>> _explorers;

  // Units beyond the cards are left out.
  void Refresh(const ZizerizModuleData* room);
  void ToggleShowHide(bool show) { gameObject().SetActive(show); }
  // Null for a card that names no unit, so check before use.
  std::shared_ptr<UnitInfoData> GetExplorerData(int index) const;
  // Gives 0 for a unit that is not listed, the same as for the first card; compare with
  // GetExplorerData(0) where the difference matters.
  int GetIndex(const UnitInfoData& unit) const;
  // An index beyond the cards is logged and leaves the current unit as it was.
  void Select(int index);
  void MarkAsSelected(int index);
  void set_PlayerData(PlayerData* player) { _playerData = player; }
  const std::shared_ptr<UnitInfoData>& Current() const { return _currentUnit; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void DwellerSelection(UnitInfoData& unit);
  // Follows InventoryManager::OnShowDweller. Shared ownership keeps the unit alive even after its
  // card has been refilled.
  std::shared_ptr<UnitInfoData> _currentUnit;
  // Not owned: the player data must outlive its use here.
  PlayerData* _playerData = nullptr;
};

// Turns the shown unit's model while one finger drags over it.
class CharacterInventoryRotator : public engine::Component {
 public:
  engine::Ref<engine::Transform> _rotator;
  // Degrees per pixel and second: a 10 px move in a frame of 0.1 s at speed 10 turns the model by
  // 10 degrees.
  float _rotationSpeed = 10;
  void AreaRotationOn() { _canRotate = true; }
  void AreaRotationOff() { _canRotate = false; }
  bool CanRotate() const { return _canRotate; }

 protected:
  // Polls the touches each frame; drags have no effect until AreaRotationOn has been called.
  void Update() override;

 private:
  bool _canRotate = false;
};

}  // namespace burrow
