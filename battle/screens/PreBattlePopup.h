/*
 * Declares the component that stands between picking a point and fighting there, the tile it shows
 * a reward with, and the small warning for full storage or an overflowing resource. PreBattlePopup
 * keeps the point it was opened for and the power sums of both sides, which its accessors read
 * back. The warning has no member that refers to PreBattlePopup: in the tests GameEvents open it
 * with the point and the refused resource, and its Go and Storage answers leave through GameEvents
 * too.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/PointLocationData.h"
#include "backend/records/Powerup.h"
#include "backend/records/ProfileRecordsWorkshops.h"
#include "backend/records/ZizerizModuleSettingData.h"
#include "battle/screens/EnemyInformation.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"
#include "workshops/powerups/PowerupDisplays.h"

namespace engine::ui {
// Forward declarations are enough here because the types are named only inside Ref or behind a
// pointer or reference. A source file that calls into them has to include their headers itself.
class Button;
class Canvas;
}  // namespace engine::ui

namespace burrow {

class CrateInfoSlotItem;
class ExplorerInformation;
class PlayerData;
class PvpPoints;
class TutorialStepsSkips;
struct UnitInfoData;

// One reward tile of the pre-battle pop-up and the victory screen.
class RewardInformation : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> _imgIcon, _imgBackground;
  engine::Ref<engine::ui::Text> _txtAmount;

  void Show(engine::ui::SpriteRef icon, int amount);
  void Show(engine::ui::SpriteRef icon, const std::string& text);
  void Hide();
  // Hands out a reference: copy the text if it has to outlive the tile or a later Show.
  const std::string& Text() const;
};

// The screen between choosing a battle point and fighting there: squad, enemies, rewards,
// food cost and loadout, and the GO button with its checks.
class PreBattlePopup : public engine::Component {
 public:
  static constexpr const char* kYourSquad = "YOUR SQUAD";
  static constexpr const char* kEnemySquad = "ENEMY SQUAD";
  // {0} is the place for the name: with BOB the line reads BOB'S SQUAD. The fixed part is upper
  // case, so a name in mixed case stands out from it.
  static constexpr const char* kSquadOf = "{0}'S SQUAD";
  static constexpr const char* kRaid = "RAID: {0}";
  // The opening animation (the screens' pop-up animator, which sits above); unset: the
  // canvas is simply switched on.
  static inline std::function<void(engine::ui::Canvas&, engine::Transform&)> animateOpen;

  // ---- set in the scene
  engine::Ref<engine::GameObject> _content;
  engine::Ref<engine::ui::Text> _txtPointName, _txtExplorersPower, _txtSquadName, _txtEnemiesPower, _txtEnemySquadName,
      _txtBattleCost;
  engine::Ref<engine::ui::Image> _imgExplorersPower;
  engine::Ref<engine::ui::Button> _btnClose, _btnBackgroundClose, _btnGoHome;
  std::vector<engine::Ref<CrateInfoSlotItem>> _itemSlots;
  std::vector<engine::Ref<ExplorerInformation>> _explorers;
  std::vector<engine::Ref<EnemyInformation>> _enemies;
  std::vector<engine::Ref<RewardInformation>> _rewards;
  engine::Ref<PvpPoints> pvpPoints;
  engine::Ref<TutorialStepsSkips> _tutorialStepsSkips;
  // A new help hand with its bubble's text.
  std::function<engine::GameObject*(const std::string& message)> _helpIndicator;
  engine::Ref<engine::GameObject> _squadList, _powerupList, _powerupListContent, powerupTabObject,
      unequippedPowerupBadge;
  // A new loadout tile under the list's content.
  std::function<PowerupDisplay_Equipped*(engine::GameObject& content)> _loadoutTileTemplate;

  void Open(PointLocationData& point);
  void GoToBattle();
  void StartBattle();
  void Close();
  void ExplorerSelected(UnitInfoData& dweller);
  void OnEquippedPowerupClicked(PowerupDisplay& display);
  void RefreshEquippedPowerups();
  void ShowSquadList();
  void ShowPowerupList();
  void FTUEEnableBattleButton();
  void FTUEResetState();
  void CheckFTUEStepCompleted();

  bool Shown() const;
  // Null while _data is empty, so check before use. The raw pointer shares no ownership: it is
  // good only while _data or another owner holds the record.
  PointLocationData* Point() const { return _data.get(); }
  // The three power getters return stored sums and compute nothing. They are 0 until the fields
  // are first set and then as fresh as the last refresh.
  int CurrentExplorersPower() const { return _currentExplorersPower; }
  int TotalExplorersPower() const { return _totalExplorersPower; }
  int EnemiesPower() const { return _enemiesPower; }
  bool HasUnequippedPowerup() const { return hasUnequippedPowerup; }
  // This is the pool itself, so a caller who keeps the reference sees later changes to the list.
  const std::vector<engine::Ref<PowerupDisplay_Equipped>>& LoadoutTiles() const { return equippedDisplayPool; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Keeps only the address: the PlayerData stays its owner's and has to live for as long as this
  // pointer is used.
  void StartGame(PlayerData& player) { _playerData = &player; }
  PlayerData* Player() const;
  void LoadExplorersInformation();
  void LoadEnemiesInformation();
  void LoadRewards();
  void LoadLootboxRewards(const titledata::LootboxReward& reward);
  void LoadNames();
  void LoadPowerupsDisplay();
  bool CheckEnoughCapacity();
  bool CheckEnoughCapacityLootbox(const titledata::LootboxReward& reward);
  bool ExplorerTeamFullEquipped() const;
  bool ExplorerTeamFullCapacity() const;
  bool SkipsThisTutorialStep() const;
  void RunChecks();
  void SaveStartBattleState();
  void RefreshPower();
  void HideCanvas();
  void CloseIfOpen();
  static std::string GetNewBattleId();

  engine::Ref<engine::ui::Canvas> _canvas;
  PlayerData* _playerData = nullptr;
  std::shared_ptr<PointLocationData> _data;
  bool _ftueState = false;
  std::vector<engine::Ref<ExplorerInformation>> _ftueLockedCards;
  int _currentExplorersPower = 0, _totalExplorersPower = 0, _enemiesPower = 0;
  size_t _shownExplorers = 0;
  std::vector<engine::Ref<PowerupDisplay_Equipped>> equippedDisplayPool;
  bool hasUnequippedPowerup = false;
};

// The small warning of the capacity checks: storage full, or a resource that would overflow.
class PopupPreBattleMaxCapacity : public engine::Component {
 public:
  using Resources = ZizerizModuleSettingData::ZizerizModuleResources;

  engine::Ref<engine::ui::Text> _txtMessage;
  engine::Ref<engine::ui::Image> _imgIcon;
  // Go and Storage exclude each other: a storage refusal leaves only Storage active, a resource
  // refusal only Go.
  engine::Ref<engine::ui::Button> _btnCancel, _btnGoToBattle, _btnOpenStorage;
  engine::Ref<engine::GameObject> _content;
  // Each message pairs with an icon below. Resources::MONEY takes the soft currency pair.
  std::string _msgNotEnoughFood, _msgNotEnoughSoftCurrency, _msgNotEnoughStorage, _msgNotEnoughGunpowder;
  engine::ui::SpriteRef _iconFood, _iconSoftCurrency, _iconWarehouse, _iconGunpowder;

  void NotEnoughStorageCapacity(PointLocationData& point);
  // FOOD, MONEY and GUNPOWDER have a message. For a resource without one, such as TRAINING, the
  // warning stays closed.
  void NotEnoughResourceCapacity(PointLocationData& point, Resources resource);
  void Cancel();
  void GoToBattle();
  void OpenStorage();

  bool Shown() const;
  const PointLocationData* Point() const { return _point; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Show(const std::string& message, const engine::ui::SpriteRef& icon, bool goToBattle);
  void Hide();

  engine::Ref<engine::ui::Canvas> _canvas;
  // The address of the caller's own record, which the tests compare with Point(). It is borrowed,
  // so the record has to outlive the open warning.
  PointLocationData* _point = nullptr;
};

}  // namespace burrow
