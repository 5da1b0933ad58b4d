#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/ItemData.h"
#include "backend/records/ProfileRecords.h"
#include "backend/records/UnitInfoData.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "platform/RewardedVideo.h"

namespace burrow {

class CharacterBase;
class FTUEElementListener;
class ItemSkills;
class ItemStats;
struct ZizerizModuleData;

// The repair workshop's news that the details pop-up follows; the workshop names it too.
struct RepairEvents {
  // Item instance id.
  static inline engine::Event<std::string> OnStartRepairingItem;
};

// The repair block inside the details pop-up. The repair workshop above implements it.
class ItemRepairBlock : public engine::Component {
 public:
  using Callback = std::function<void()>;
  virtual void Setup(Callback adSpeedUp, Callback hardCurrencySpeedUp, Callback claim) = 0;
  virtual void SetItem(const ItemData& item, const std::string& instanceId, bool isRepairing) = 0;
  virtual void Teardown() = 0;
};

// The repair button's tooltip: whether it may open is asked each time.
class ButtonTooltip : public engine::Component {
 public:
  std::function<bool()> CanOpenTooltip;
  engine::Ref<engine::GameObject> _tooltip;
  void Open() {
    if (_tooltip && (!CanOpenTooltip || CanOpenTooltip())) _tooltip->SetActive(true);
  }
  void Close() {
    if (_tooltip) _tooltip->SetActive(false);
  }
};

// The details of one item for one unit, with its equip, unequip, drop, repair and gym
// buttons. It asks others to act: the inventory screen, the drop confirmation, the repair
// workshop and the player data.
class ItemInfoPopup : public engine::Component {
 public:
  static constexpr const char* _gymRoomID = "zizeriz_module_gym";
  using AdCallback = std::function<void(platform::ShowResult)>;

  // ---- what sits above the items: set by the app; unset, each does without
  static inline std::function<void(engine::ui::Canvas&, engine::Transform&)> animateOpen;
  static inline std::function<void(AdCallback)> showRewardedAd;
  // The built repair workshop's room, none when it is not built.
  static inline std::function<const ZizerizModuleData*()> repairWorkshopRoom;
  // The repair slot holding the item, "" when none.
  static inline std::function<std::string(const std::string& instanceId)> repairSlotIdOf;
  // Soft-currency cost and seconds of a repair.
  static inline std::function<void(int rarity, int durability, int& cost, int& duration)> itemRepairCosts;
  // Hard currency to finish a remaining time.
  static inline std::function<int(float remainingSeconds)> speedUpCost;
  // The time left of a repair of `totalSeconds` ending at `expirationMs` (server clock), once the
  // workshop's dwellers shorten it; to the millisecond, as the server prices it.
  static inline std::function<float(float totalSeconds, int64_t expirationMs)> remainingRepairTime;
  // A room of the shelter by its kind.
  static inline std::function<ZizerizModuleData*(const std::string& settingsUID)> findRoomByKind;

  // Listened to by the inventory screen: template, unit.
  engine::Event<ItemData, UnitInfoData&> OnEquip;
  engine::Event<ItemData, UnitInfoData&> OnUnequip;

  // One compared item's widgets: the pop-up's own and the comparison panel's.
  struct Facts {
    engine::Ref<engine::ui::Text> name, description, type, rarity;
    engine::Ref<engine::ui::Image> preview;
    std::array<engine::Ref<engine::ui::Image>, 2> rarityMarks;
    engine::Ref<engine::ui::Image> rarityBackground, rarityBorder, contentBackground;
    engine::Ref<engine::ui::Text> attackLabel, defenseLabel, attackValue, defenseValue;
    engine::Ref<engine::ui::Image> physicalIcon, chemicalIcon, defenseIcon;
    std::vector<engine::Ref<engine::ui::Image>> durabilitySlots;
    engine::Ref<ItemStats> stats;
    engine::Ref<ItemSkills> skills;
  };

  // ---- set in the scene
  engine::Ref<engine::ui::Canvas> _canvas;
  engine::Ref<engine::GameObject> _content;
  Facts _item;
  engine::Ref<engine::ui::Text> _txtRequiredLevel, _txtDeadUnit, _txtStorageTab, _txtRequirement;
  engine::Ref<engine::ui::Image> _imgUpArrow, _imgDownArrow;
  engine::Color _durabilityFullColor = engine::Color::white();
  engine::Color _durabilityEmptyColor{0.3f, 0.3f, 0.3f, 1};
  engine::Ref<engine::ui::Button> _btnClose, _btnEquip, _btnStorage, _btnBackpack, _btnDrop, _btnUnequip, _btnRepair;
  engine::Ref<engine::ui::Image> _imgDrop;
  engine::ui::SpriteRef _trashSprite, _disassembleSprite;
  engine::Ref<engine::ui::Image> _requirementAllowedBackground;
  engine::Ref<engine::GameObject> _requirementNotAllowedBackground;
  engine::Ref<engine::GameObject> _gymWarning;
  engine::Ref<engine::GameObject> _equipAlert;
  engine::Color _equipEnabledColor = engine::Color::white();
  engine::Color _equipDisabledColor{0.5f, 0.5f, 0.5f, 1};
  engine::Ref<engine::GameObject> _itemEquippedInfo;
  Facts _equipped;
  engine::Ref<ItemRepairBlock> _repairStatus;
  engine::Ref<ButtonTooltip> _repairTooltip;
  engine::Ref<FTUEElementListener> _ftueListener;

  // ---- opening and closing
  void Show(const ItemData& item, CharacterBase* aCharacterBase, const std::string& instanceId);
  void ShowEquippedInfo(const ItemData& item, CharacterBase* aCharacterBase, const std::string& instanceId);
  void Close();
  void ClosePopup();

  // ---- buttons
  void Equip();
  void Unequip();
  void Drop();
  void Repair();
  void GymIndications() { StartCoroutine(GymGuidance()); }

  // The workshop is built, the item worn and not already there.
  static bool CanRepairItem(const profile::PlayerItem& playerItem);

  // ---- the tutorial's restrictions
  void FTUEAllDisableExceptEquip();
  void FTUEAllDisableExceptBackpack();
  void FTUEAllDisableExceptStorage();
  void FTUEResetState();

  // ---- queries
  bool IsOpen() const { return _canvas && _canvas->enabled(); }
  bool InFTUEState() const { return _ftueState; }
  const std::string& InstanceId() const { return _itemInstanceId; }
  bool HasItem() const { return _hasItem; }
  // The hard-currency price of finishing the shown item's repair now.
  int SpeedUpPrice() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SpeedUpWithHardCurrency();
  void SpeedUpWithAd();
  void Claim();
  void ShowAgain();
  void RepairStarted(const std::string& instanceId);
  void RepairCompleted(const std::string& instanceId);
  void DropRequested(const std::string&) { ClosePopup(); }
  void ShowDurability(const std::vector<engine::Ref<engine::ui::Image>>& marks, int durability) const;
  void ShowRarity(Facts& facts, ItemData::ItemRarity rarity, bool hideForNone) const;
  static void ShowAttackDefense(Facts& facts, int dps, ItemData::DamageType type, float defense);
  void LoadInfoItemEquipped(ItemData::ItemType type);
  std::string SlotIdOfShownItem() const;
  engine::Routine GymGuidance();

  ItemData _itemData;
  bool _hasItem = false;
  std::string _itemInstanceId;
  engine::Ref<CharacterBase> _characterBase;
  std::shared_ptr<UnitInfoData> _dwellerData;
  bool _ftueState = false;
  int _durabilitySlotsAmount = 0;
};

}  // namespace burrow
