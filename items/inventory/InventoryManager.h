#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/ItemData.h"
#include "backend/records/ProfileRecords.h"
#include "backend/records/UnitInfoData.h"
#include "core/Singleton.h"
#include "engine/Animator.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "player/InventoryEvents.h"

namespace burrow {

struct DwellerData;
struct ZizerizModuleData;
class CharacterBase;
class CharacterInventoryRotator;
class ExploringTeamInformation;
class FTUEElementListener;
class InventoryCarouselSelector;
class InventoryItem;
class InventoryStorageTabController;
class InventoryTabSelector;
class ItemInfoPopup;
class PlayerItemsManager;
class StatDisplay;
class ZizerizTeamInformation;

// The inventory screen: one unit at a time with its equipment, the storage and backpack
// tiles, and the carousel over the unit's group.
class InventoryManager : public Singleton<InventoryManager> {
 public:
  enum class InventoryViewType : int32_t { NONE = 0, LOOTABLE = 1, SQUAD = 2, ZIZERIZ = 3 };
  static constexpr const char* kFirstDwellerUID = "dweller_0";

  // The player data below sends the moves to the server: the events live with it.
  static inline auto& OnOpen = InventoryEvents::OnOpen;
  static inline auto& OnClose = InventoryEvents::OnClose;
  // An item moved: item instance id, dweller id (and the loot it came from).
  static inline auto& OnEquipItemFromStorage = InventoryEvents::OnEquipItemFromStorage;
  static inline auto& OnEquipItemFromBackpack = InventoryEvents::OnEquipItemFromBackpack;
  static inline auto& OnUnequipItemToStorage = InventoryEvents::OnUnequipItemToStorage;
  static inline auto& OnUnequipItemToBackpack = InventoryEvents::OnUnequipItemToBackpack;
  static inline auto& OnSendItemFromStorageToBackpack = InventoryEvents::OnSendItemFromStorageToBackpack;
  static inline auto& OnSendItemFromBackpackToStorage = InventoryEvents::OnSendItemFromBackpackToStorage;
  static inline auto& OnSendItemFromLootableToBackpack = InventoryEvents::OnSendItemFromLootableToBackpack;
  static inline auto& OnBackItemToStorage = InventoryEvents::OnBackItemToStorage;
  static inline auto& OnBackItemToBackpack = InventoryEvents::OnBackItemToBackpack;
  static inline auto& OnEquipItem = InventoryEvents::OnEquipItem;
  static inline auto& OnUnequipItem = InventoryEvents::OnUnequipItem;
  static inline auto& OnItemWasEquippedToCharacter = InventoryEvents::OnItemWasEquippedToCharacter;
  static inline auto& OnItemWasUnequippedToCharacter = InventoryEvents::OnItemWasUnequippedToCharacter;
  // The screen shows that dweller (after OnOpen when it was closed).
  static inline engine::Event<UnitInfoData&> OnShowDweller;
  // Declared for the loot screens; nothing raises it.
  static inline engine::Event<ItemData, std::string, std::string> OnThrowItemToLootable;
  // A move was refused: no room left there.
  static inline engine::Event<> OnBackpackFull;
  static inline engine::Event<> OnStorageFull;

  // ---- set in the scene; every part may be missing
  engine::Ref<engine::ui::Canvas> _canvas;
  engine::Ref<engine::ui::RectTransform> safeArea;
  std::vector<engine::Ref<engine::GameObject>> _graphics;
  engine::Ref<engine::GameObject> _storagePanel;
  engine::Ref<engine::GameObject> _backpackPanel;
  engine::Ref<engine::GameObject> _lootPanel;
  engine::Ref<engine::ui::ScrollRect> _storageScroll;
  engine::Ref<engine::ui::ScrollRect> _backpackScroll;
  engine::Ref<engine::ui::ScrollRect> _lootScroll;
  engine::Ref<engine::GameObject> _blueprintsView;
  // Holds the storage tiles: its first two children are tiles 0 and 1, the others are made
  // from the template.
  engine::Ref<engine::GameObject> _tileHolder;
  std::string _tileTemplate = "inventory/slot";
  // Places tile `index` in the grid (the scene's layout); unset, tiles stay where made.
  std::function<void(InventoryItem& tile, int index)> _placeTile;
  std::vector<engine::Ref<InventoryItem>> _backpackSlotItems;
  std::vector<engine::Ref<InventoryItem>> _lootSlotItems;
  engine::Ref<engine::ui::Text> _txtStorageCapacity;
  engine::Ref<engine::ui::Text> _txtBackpackCapacity;
  engine::Ref<engine::ui::CanvasGroup> _popupWeaponNonEquipped;
  engine::Ref<engine::ui::CanvasGroup> _popupClothNonEquipped;
  engine::Ref<engine::ui::CanvasGroup> _popupUnitDead;
  engine::Ref<engine::ui::CanvasGroup> _popupTabStorage;
  float _delayToHideWarning = 2;
  engine::Ref<engine::ui::Button> _btnCloseMainInventory;
  engine::Ref<engine::ui::RectTransform> _pivotFood;
  engine::Ref<engine::ui::RectTransform> _pivotSC;
  engine::Ref<engine::ui::RectTransform> _pivotHC;
  engine::Ref<engine::GameObject> _backpackAlert;
  engine::Ref<engine::GameObject> _btnBackpackAlert;
  engine::Ref<engine::GameObject> _btnTrash;
  engine::Ref<engine::GameObject> _btnThrow;
  engine::Ref<engine::GameObject> _btnToStorage;
  engine::Ref<engine::GameObject> _btnToBackpack;
  engine::Ref<engine::GameObject> _collectButton;
  engine::Ref<engine::GameObject> _healthEffect;
  engine::Ref<engine::ui::Text> _txtName;
  // The squad's and the room's card rows, the carousel, the tabs, the model's turner.
  engine::Ref<ExploringTeamInformation> _exploringTeamInformation;
  engine::Ref<ZizerizTeamInformation> _zizerizTeamInformation;
  engine::Ref<InventoryCarouselSelector> _carousel;
  engine::Ref<InventoryStorageTabController> _storageTabs;
  engine::Ref<InventoryTabSelector> _tabSelector;
  engine::Ref<CharacterInventoryRotator> _rotator;
  engine::Ref<FTUEElementListener> _ftueListener;
  // The screen's own display character.
  engine::Ref<CharacterBase> _mirrorCharacter;
  int _maxInventoryItems = 150;
  static constexpr int _backpackCapacity = 12;

  // ---- the unit view, set in the scene
  struct SlotParts {
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> level;
    engine::Ref<engine::GameObject> alert;
    std::array<engine::Ref<engine::ui::Image>, 2> rarityFrames;
    engine::Ref<engine::ui::Image> rarityBackground;
    std::vector<engine::Ref<engine::ui::Image>> pips;
    engine::Ref<engine::ui::Image> pipsBackground;
    engine::ui::SpriteRef emptySprite;
  };
  struct DifferenceParts {
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::ui::Image> arrow;
    engine::Ref<engine::ui::Text> text;
  };
  engine::Ref<engine::ui::Image> _renderedCharacter;
  engine::Ref<engine::GameObject> _renderedCharacterGreyOut;
  // Holds and animates the displayed model; the mirror itself when unset.
  engine::Ref<CharacterBase> _showableCharacter;
  std::shared_ptr<const engine::AnimatorController> _characterAnimatorController;
  engine::Ref<engine::ui::Text> _txtDamage;
  engine::Ref<engine::ui::Text> _txtTrainingLevel;
  engine::Ref<engine::ui::Text> _txtAccountLevel;
  engine::Ref<engine::ui::Text> _txtFoodLevel;
  engine::Ref<engine::ui::Text> _txtGunpowderLevel;
  engine::Ref<engine::ui::Text> _txtHealth;
  engine::Ref<engine::ui::Text> _txtPower;
  engine::Ref<engine::ui::Text> _txtSquadPower;
  engine::Ref<engine::ui::Image> _imgHealthFill;
  SlotParts _weaponSlot;
  SlotParts _clothSlot;
  DifferenceParts _dpsDifference;
  DifferenceParts _hpDifference;
  engine::Color _positiveColor = engine::Color::white();
  engine::Color _negativeColor = engine::Color::white();
  engine::Color _emptyPipColor = engine::Color::white();
  float _differenceDelayVisible = 2;
  engine::Ref<engine::ui::ScrollRect> _statsScroll;
  std::vector<engine::Ref<StatDisplay>> _statsContainers;
  engine::Ref<engine::ui::Image> _damageTypeIcon;

  // ---- queries
  bool IsOpen() const { return _canvas ? _canvas->enabled() : _isOpened; }
  InventoryViewType ViewType() const { return _viewType; }
  InventoryTabSelector* TabSelector() const;
  bool IsInTrashMode() const { return isInTrashMode; }
  bool AreInventoryTabsAvailable() const { return !_inventoryTabsLockedByFTUE; }
  CharacterBase* ShownCharacter() const;
  const std::vector<CharacterBase*>& CarouselCharacters() const { return _carouselCharacters; }
  const std::vector<std::string>& ShownStorageItems() const { return _storageItems; }
  // The storage tiles, one per place of the storage list at least.
  const std::vector<engine::Ref<InventoryItem>>& StorageTiles() const { return _items; }
  bool CanUnequipWeapon() const { return _canUnequipWeapon; }
  bool CanUnequipCloth() const { return _canUnequipCloth; }
  bool InFTUEState() const { return _ftueState; }

  // ---- start-up and openings
  // Builds the tiles and announces the backpack's counters; once.
  void Init();
  void CharacterSelectedToShowInventory(const std::string& dwellerUID);
  void OpenInventoryFromResumingFTUE() { CharacterSelectedToShowInventory(kFirstDwellerUID); }
  // A null record opens on the squad's first member.
  void ExploringTeamSelectedAtGlobalView(UnitInfoData* data);
  void ShowFromFooterAccess();
  // The flag changes nothing: the loot panel checks its own items.
  void Close(bool checkLootIncomplete);

  // ---- changing the unit
  void LoadNextCharacter(int index) { LoadCarouselCharacter(index); }
  void LoadPrevCharacter(int index) { LoadCarouselCharacter(index); }
  void ExplorerInformationSelected(UnitInfoData& record);

  // ---- storage views and tiles
  void ShowInventorySlots();
  // -1 hides every tile.
  void ShowInventorySlotsByType(int type);
  void ShowInventoryBlueprints();
  void HideInventorySlots() { ShowInventorySlotsByType(-1); }
  void ResetStorageScrollValue();
  void TurnOnStorageView();
  void TurnOnBlueprintsView();
  void ShowStorage();
  void HideStorage();
  void OpenStorage();
  void LoadStorageItems();
  void LoadBackpackItems();
  void UpdateStorageCapacityText();
  void UpdateBackpackCapacityText();

  // ---- warnings, faded on the game clock
  void ShowNonEquippedWeaponWarning() { ShowWarning(_popupWeaponNonEquipped); }
  void ShowNonEquippedClothWarning() { ShowWarning(_popupClothNonEquipped); }
  void ShowDeadWarning() { ShowWarning(_popupUnitDead); }
  void ShowStorageWarning() { ShowWarning(_popupTabStorage); }
  void ShowBackpackAlert();

  // ---- the tutorial's restrictions
  void FTUEDisableAllExceptWeaponSlotItem();
  void FTUEDisableAllExceptClothSlotItem();
  void FTUEDisableAllExceptCloseButton();
  void FTUEDisableAllExceptRecollectButton();
  void FTUEDisableAll();
  void FTUEDisableAllExceptFirstBackpackSlotItem();
  void FTUEDisableAllExceptBackpackAndClose();
  void FTUEDisableAllExceptBackpackLootAndClose();
  void FTUEDisableAllExceptLootAndClose();
  void FTUEDisableAllExceptFirstLootSlotItem() { FTUEDisableAllLootsExceptIndex(0); }
  void FTUEDisableAllExceptSecondLootSlotItem() { FTUEDisableAllLootsExceptIndex(1); }
  void FTUEDisableAllExceptThirdLootSlotItem() { FTUEDisableAllLootsExceptIndex(2); }
  void FTUEDisableAllExceptFourthLootSlotItem() { FTUEDisableAllLootsExceptIndex(3); }
  void FTUEDisableAllLootsExceptIndex(int index);
  void FTUEResetState();

  // ---- the unit view
  // Copies the unit's character into the target: record, name, equipment, health values.
  void CopyTo(CharacterBase& originalData, CharacterBase& dataToBeOverride, bool canOverrideHealth);
  void UpdateCharacterModel(bool updateIdleAnimation);
  static void SetLayerForAllChildren(engine::GameObject& root, int layerValue);
  void UpdateCharacterAnimation(ItemData::WeaponType type);
  void ShowHealth(float currentHealth, float maxHealth);
  void ShowCharacterPower();
  void ShowCharacterStats();
  static int GetCharacterDPS(const CharacterBase& character);
  static std::vector<ItemData::Stat> GetCharacterStats(const CharacterBase& character);
  void LoadStatsUI();
  void LoadIcons();
  void ShowRarityEquipped();
  void UpdateDamageTypeIcon();
  void ShowDurability(int currentAmountAvailable, bool isSlotWeapon);
  void HideDurability(bool isSlotWeapon);
  void ShowDpsDifference(int value);
  void HideDpsDifference();
  void ShowHpDifference(int value);
  void HideHpDifference();
  void DwellerWasRevived(const std::string& dwellerUID);

  // ---- equipping and moving items (InventoryEquip.cpp)
  // The post-tutorial help to equip a first assault weapon, which the shelter's helpers own.
  static inline std::function<bool()> needHelpFirstEquipment;
  static inline std::function<void()> stopHelpFirstEquipment;
  // The details pop-up whose equip and unequip the screen carries out.
  void SetItemInfoPopup(ItemInfoPopup* popup);
  ItemInfoPopup* GetItemInfoPopup() const { return _itemInfoPopup.get(); }
  const std::optional<ItemData>& CurrentSelectedItem() const { return _currentSelectedItem; }
  const std::string& CurrentSelectedItemId() const { return _currentSelectedItemId; }
  void ItemSelected(std::string id, ItemData item, bool fromBackpack, InventoryItem& slotItemSelected);
  void OpenItemInfo();
  void EquipItem(ItemData item, UnitInfoData& dwellerSelected);
  void EquipSelectedItem();
  void UnequipItem(ItemData item, UnitInfoData& dwellerSelected);
  void UnequipWeapon() { Unequip(true); }
  void UnequipCloth() { Unequip(false); }
  void ShowItemInfoForUnequipWeapon() { ShowItemInfoForUnequip(true); }
  void ShowItemInfoForUnequipCloth() { ShowItemInfoForUnequip(false); }
  void SendToStorage();
  void SendToBackpack();
  void ItemBack(const std::string& id, const std::optional<ItemData>& itemData, bool toBackpack);
  void ToggleItemEquipableScrims(UnitInfoData& selectedUnit);
  void AddItemToStorage(const std::string& instanceId);
  void ShowBackpackItem(const std::string& id, const ItemData& itemData, int slotIndex);
  int GetNextAvailableBackpackSlot() const;
  int GetNextAvailableMainInventorySlot() const;
  InventoryItem* GetFirstBackpackItemEquals(const std::string& id) const;
  InventoryItem* GetInventoryItem(const std::string& id) const;
  void ShowBackpackFullMessage();
  void UpdateHealth(CharacterBase& character);

 private:
  void SubscribeEquip(bool on);
  bool StoragePanelVisible() const;
  const UnitInfoData* ShownUnit() const;
  std::string ShownUnitUID() const;
  void ShowItemInfoForUnequip(bool weapon);
  void Unequip(bool weapon);
  // After a move the selection is the item at its new place; open details follow it.
  void ShowSelectionAtItsPlace(bool inBackpack);
  std::optional<ItemData> _currentSelectedItem;
  std::string _currentSelectedItemId;
  engine::Ref<InventoryItem> _currentSlotItemSelected;
  engine::Ref<ItemInfoPopup> _itemInfoPopup;
  // ---- end of equipping and moving items

 public:
  // The server records of the carousel's dwellers.
  std::vector<DwellerData> GetDwellersDataFromCarousel() const;

  // ---- trash mode: pick several items, drop or disassemble them in one confirmed step
  // (InventoryTrash.cpp)
  static constexpr const char* kDropSelectedText = "Drop Selected";
  static constexpr const char* kDisassembleSelectedText = "Disassemble Selected";
  static constexpr const char* kItemsSelectedFormat = "{0} ITEMS SELECTED";
  engine::Ref<engine::ui::Button> trashButton;
  engine::Ref<engine::ui::Image> trashButtonImage;
  engine::ui::SpriteRef trashSprite;
  engine::ui::SpriteRef disassembleSprite;
  engine::Ref<engine::ui::Text> trashModeDisplayText;
  // Its parent is the count's holder.
  engine::Ref<engine::ui::Text> trashModeSelectedItemsText;
  engine::Ref<engine::ui::Button> cancelTrashButton;

  const std::vector<std::string>& TrashSelection() const { return selectedGroupItems; }
  void HandleTrashButtonClicked();
  void HandleCancelTrashModeButtonClicked() { ToggleTrashMode(false); }
  void ToggleTrashMode(bool isOn);
  // Every pick goes and every tile loses its mark, backpack tiles included.
  void ClearTrashSelection();
  void ToggleItemSelectionInGroup(InventoryItem& slotItemSelected);
  void TryTrashSelectedItems();
  void TrashSelectedItems(std::vector<std::string>& dropItemIds, bool grantBlueprints);
  // Empties the tile of an item being dropped, however it was dropped.
  void DropItem(std::string itemInstanceId);

 private:
  void AwakeTrash();
  void StartTrash();
  void DestroyTrash();
  void SetTrashMode(bool isOn);
  void ShowTrashCount();
  // Tile taps while the mode is on are picks; ItemSelected leaves them here.
  void TrashModeItemSelected(std::string id, ItemData item, bool fromBackpack, InventoryItem& slotItemSelected);
  uint64_t _trashClickListener = 0;
  uint64_t _cancelTrashClickListener = 0;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void StartGame();
  void AllowOpening() { _canBeOpened = true; }
  void ShowExploringTeam(UnitInfoData& data) { ExploringTeamSelectedAtGlobalView(&data); }
  void CloseOnNewEventLocation();
  void ItemsChanged(PlayerItemsManager& items, std::string property);
  void MirrorEquipped(std::string, ItemData);
  // Steps 1 and 2 of a load: health and equipment from the record, then the character.
  static void PrepareFromRecord(CharacterBase& character);
  void LoadCharacter(CharacterBase& character);
  void LoadCarouselCharacter(int index);
  void FollowMirror(bool follow);
  void LoadTile(int index, const std::string& instanceId);
  InventoryItem* BuildTile(int index);
  void ChangeInventoryLayoutForFooter(bool showFooter);
  void ResetTrash();
  void ReportTutorialStep();
  void Restrict(bool closeDisabled, int storageOnly, int backpackOnly, int lootOnly, bool lockTabs);
  static void OnlySelectable(const std::vector<engine::Ref<InventoryItem>>& row, int only);
  void ShowWarning(const engine::Ref<engine::ui::CanvasGroup>& group);
  engine::Routine FadeWarning(engine::Ref<engine::ui::CanvasGroup> group);
  engine::Routine HideLootPanelNextFrame();
  engine::Routine PlaceModel(engine::Ref<CharacterBase> character);
  engine::Routine FixWeaponLayer();
  void StopUnitRoutines();
  void ShowSlot(SlotParts& slot, const std::optional<ItemData>& item, const std::string& instanceId, bool weapon);
  void ShowDifference(DifferenceParts& parts, int value, float& remaining);
  void RedrawHealthFromRecord();
  CharacterBase* Displayed() const;

  bool _isOpened = false;
  bool _canBeOpened = false;
  bool _firstTimeOpened = true;
  bool _firstItemEquiped = true;
  InventoryViewType _viewType = InventoryViewType::NONE;
  engine::Ref<CharacterBase> _characterBaseSelected;
  engine::Ref<CharacterBase> _originalCharacter;
  std::vector<CharacterBase*> _carouselCharacters;
  bool _openFromGlobalView = false;
  std::vector<std::string> _storageItems;
  std::vector<engine::Ref<InventoryItem>> _items;
  bool _inventorySlotsGenerated = false;
  bool _wasInitialized = false;
  bool _ftueState = false;
  bool _inventoryTabsLockedByFTUE = false;
  bool _canUnequipWeapon = true;
  bool _canUnequipCloth = true;
  bool isInTrashMode = false;
  std::vector<std::string> selectedGroupItems;
  bool _itemSelectedFromBackpack = false;
  bool _followingMirror = false;
  float _remaingDpsDifferenceVisible = 0;
  float _remaingHpDifferenceVisible = 0;
  engine::Vector3 _characterModelPositionOutsideScreen{10000, 0, 0};
  engine::RoutineHandle _placeRoutine{};
  engine::RoutineHandle _weaponLayerRoutine{};
};

}  // namespace burrow
