/*
 * Shows what a battle costs, pays and puts against the squad, and decides whether it may start.
 * Open keeps the point in _data, fills the cards and tiles from it and shows the canvas.
 * GoToBattle then passes food, capacity and first-equipment gates before RunChecks looks at the
 * squad; a failed gate raises a warning event and stops there. StartBattle saves the battle's
 * state and raises GoToBattle, and warning pop-ups reach it through OnGoToBattleFromWarning. The
 * second class is one of these warnings, for rewards that would not fit in storage.
 */
#include "battle/screens/PreBattlePopup.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/records/FTUEStep.h"
#include "backend/records/UnitInfoData.h"
#include "battle/powerups/PowerUpsBattle.h"
#include "core/AssetManager.h"
#include "core/GameEvents.h"
#include "core/IconsManagerData.h"
#include "core/Utils.h"
#include "core/signin/Catalog.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/SquadTeamUnitsManager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "items/PlayerItemsManager.h"
#include "items/crates/CrateInfo.h"
#include "items/crates/FragmentsManager.h"
#include "items/inventory/ExplorerCards.h"
#include "items/inventory/InventoryManager.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "pvp/PVPManager.h"
#include "pvp/PvpPoints.h"
#include "ui/ftue/TutorialSteps.h"
#include "ui/ftue/FTUEElementListener.h"
#include "ui/services/MyAnalytics.h"
#include "ui/services/SoundFxManager.h"
#include "workshops/powerups/PowerupManager.h"
#include "workshops/powerups/PowerupZizerizUI.h"
#include "world/map/GlobalLocationsManager.h"
#include "zizeriz/GameUtils.h"
#include "core/GenericWarningEvents.h"

namespace burrow {

namespace {

using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
using Icon = CConstants::IconsType;
using Rarity = ItemData::ItemRarity;

// Hands a failed battle start to the game's error event, marked as client logic; the callers log
// it as well.
void Report(const std::string& message) {
  GameEvents::OnThrowException.Invoke(ErrorManager::GameException{
      ErrorManager::GameExceptionOrigin::CLIENT_LOGIC, ErrorManager::GameExceptionType::START_BATTLE, message});
}

// Fills the first {0} only: "{0} vs {0}" with "A" gives "A vs {0}". Text without the mark comes
// back unchanged.
std::string Format(std::string text, const std::string& value) {
  const size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, value);
  return text;
}

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
  if (engine::ui::Text* t = text.get()) t->text = value;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

// Without an asset manager the icon is null, and the tile still shows its amount.
engine::ui::SpriteRef IconOf(Icon type) {
  AssetManager* assets = AssetManager::Instance();
  return assets ? assets->GetIconByType(type) : nullptr;
}

engine::ui::SpriteRef BlueprintSprite(Rarity rarity) {
  AssetManager* assets = AssetManager::Instance();
  return assets ? assets->GetBlueprintSprite(rarity) : nullptr;
}

// The world map's own record of the point when it holds it, so that the squad's way back
// and the inventory's return find the same point; a copy otherwise.
std::shared_ptr<PointLocationData> Held(PointLocationData& point) {
  if (const GlobalLocationsManager* map = GlobalLocationsManager::Instance()) {
    for (const auto& location : map->GlobalLocations()) {
      if (!location) continue;
      for (const auto& held : location->PointLocations) {
        // The match is by address, not by UID: a caller that passes its own copy of a held point
        // gets a new copy back, not the map's record.
        if (held.get() == &point) return held;
      }
    }
  }
  return std::make_shared<PointLocationData>(point);
}

CharacterBase* CharacterOf(const UnitInfoData& dweller) {
  const DwellersManager* roster = DwellersManager::Instance();
  return roster ? roster->GetCharacterBasedOnUID(dweller.UID) : nullptr;
}

// The range as the tile writes it: one value, or "[low - high]".
std::string RangeText(const std::vector<int>& range) {
  // {} gives "0", {5} and {5, 5} give "5", and {2, 5} gives "[2 - 5]".
  if (range.empty()) return "0";
  if (range.size() < 2 || range[0] == range[1]) return std::to_string(range[0]);
  return "[" + Utils::FormatN0(range[0]) + " - " + Utils::FormatN0(range[1]) + "]";
}

}  // namespace

// ---- reward tile

void RewardInformation::Show(engine::ui::SpriteRef icon, int amount) { Show(std::move(icon), std::to_string(amount)); }

void RewardInformation::Show(engine::ui::SpriteRef icon, const std::string& text) {
  if (engine::ui::Image* i = _imgIcon.get()) i->sprite = std::move(icon);
  SetText(_txtAmount, text);
  gameObject().SetActive(true);
}

void RewardInformation::Hide() { gameObject().SetActive(false); }

// Returns a reference, so the case without a text widget needs a string that outlives the call.
const std::string& RewardInformation::Text() const {
  static const std::string none;
  return _txtAmount ? _txtAmount->text : none;
}

// ---- pre-battle pop-up

void PreBattlePopup::Awake() {
  // Only the canvas is switched off, not the object, so the pop-up goes on hearing the events
  // subscribed below while it is out of sight.
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    _canvas = canvas->refAs<engine::ui::Canvas>();
    canvas->set_enabled(false);
  }
  GameEvents::StartGame.Add(this, &PreBattlePopup::StartGame);
  GameEvents::OnOpenPreBattleDetails.Add(this, &PreBattlePopup::Open);
  GameEvents::OpenPreBattlePopupAfterClosingInventory.Add(this, &PreBattlePopup::Open);
  GameEvents::OnFTUEStepWasCompleted.Add(this, &PreBattlePopup::FTUEResetState);
  TutorialState::OnCompleted.Add(this, &PreBattlePopup::FTUEResetState);
  GameEvents::OnLoadingBattleHasFinished.Add(this, &PreBattlePopup::CheckFTUEStepCompleted);
  GameEvents::OnEventWherePlayerIsHasFinished.Add(this, [this](GlobalLocationData&) { CloseIfOpen(); });
  GameEvents::OnOpenWarehouse.Add(this, &PreBattlePopup::CloseIfOpen);
  GameEvents::OnBackFromInternalView.Add(this, &PreBattlePopup::Close);
  GameEvents::OnGoToBattleFromWarning.Add(this, &PreBattlePopup::StartBattle);
  ExplorerInformation::OnSelectAtPreBattle.Add(this, &PreBattlePopup::ExplorerSelected);
  PowerupZizerizUI::OnCloseSupliesWorkshopPopup.Add(this, &PreBattlePopup::RefreshEquippedPowerups);
}

void PreBattlePopup::OnDestroy() {
  GameEvents::StartGame.Remove(this, &PreBattlePopup::StartGame);
  GameEvents::OnOpenPreBattleDetails.Remove(this, &PreBattlePopup::Open);
  GameEvents::OpenPreBattlePopupAfterClosingInventory.Remove(this, &PreBattlePopup::Open);
  GameEvents::OnFTUEStepWasCompleted.Remove(this, &PreBattlePopup::FTUEResetState);
  TutorialState::OnCompleted.Remove(this, &PreBattlePopup::FTUEResetState);
  GameEvents::OnLoadingBattleHasFinished.Remove(this, &PreBattlePopup::CheckFTUEStepCompleted);
  // This handler was added as a lambda, so there is no member function to pass to Remove. A new
  // subscription in Awake needs its counterpart here.
  GameEvents::OnEventWherePlayerIsHasFinished.RemoveAll(this);
  GameEvents::OnOpenWarehouse.Remove(this, &PreBattlePopup::CloseIfOpen);
  GameEvents::OnBackFromInternalView.Remove(this, &PreBattlePopup::Close);
  GameEvents::OnGoToBattleFromWarning.Remove(this, &PreBattlePopup::StartBattle);
  ExplorerInformation::OnSelectAtPreBattle.Remove(this, &PreBattlePopup::ExplorerSelected);
  PowerupZizerizUI::OnCloseSupliesWorkshopPopup.Remove(this, &PreBattlePopup::RefreshEquippedPowerups);
}

// The canvas's enabled flag is the only record of being open; no separate flag has to be kept in
// step.
bool PreBattlePopup::Shown() const { return _canvas && _canvas->enabled(); }

// A player set on the pop-up goes before the global instance; the result can still be null.
PlayerData* PreBattlePopup::Player() const { return _playerData ? _playerData : PlayerData::Instance(); }

// Sets _data first, since the loaders below read it without a null check. The cards and tiles are
// filled before the canvas appears, so the content of an earlier opening does not show.
void PreBattlePopup::Open(PointLocationData& point) {
  _data = Held(point);
  LoadExplorersInformation();
  LoadEnemiesInformation();
  if (_data->lootbox) {
    engine::Log::Info("Use Lootbox rewards");
    LoadLootboxRewards(*_data->lootbox);
  } else {
    LoadRewards();
  }
  LoadNames();
  SetText(_txtBattleCost, std::to_string(_data->BattleCost));
  // Set again at each opening, whatever state the button was left in.
  if (engine::ui::Button* home = _btnGoHome.get()) {
    home->interactable = false;
    home->gameObject().SetActive(false);
  }
  if (_canvas) {
    // With the hook set, showing the canvas is left to it; the direct switch serves when there is
    // no hook or no content to animate.
    if (animateOpen && _content) {
      animateOpen(*_canvas, _content->transform());
    } else {
      _canvas->set_enabled(true);
    }
  }
  LoadPowerupsDisplay();
  GameEvents::OnOpenPreBattlePopup.Invoke();
}

// Fills a card for each squad member, adds up the squad's power and marks the remaining cards as
// open or locked places.
void PreBattlePopup::LoadExplorersInformation() {
  _currentExplorersPower = 0;
  _totalExplorersPower = 0;
  const SquadTeamUnitsManager* squad = SquadTeamUnitsManager::Instance();
  const SquadTeamUnitsManager::Units none;
  const SquadTeamUnitsManager::Units& units = squad ? squad->AllUnits() : none;
  // RunChecks relies on this count to tell the cards filled now from those that may still hold a
  // dweller of an earlier opening. Two members and five cards give 2.
  _shownExplorers = std::min(units.size(), _explorers.size());
  for (size_t i = 0; i < units.size() && i < _explorers.size(); ++i) {
    ExplorerInformation* card = _explorers[i].get();
    const std::shared_ptr<UnitInfoData>& unit = units[i];
    if (!card || !unit) continue;
    card->SetExplorer(unit, true, static_cast<float>(unit->Health));
    card->EnableSelection();
    // A dead member keeps its card but adds to neither sum.
    if (unit->IsSquadTeamMemberDead) continue;
    if (const CharacterBase* character = CharacterOf(*unit)) {
      _currentExplorersPower += character->GetCurrentPower();
      _totalExplorersPower += character->GetTotalPower();
    }
  }
  // The places the barracks already offers show as open, the others with the level that
  // opens them.
  const PlayerData* player = Player();
  const int capacity = player ? player->GetCurrentBarracksCapacity() : 0;
  // With two members, a capacity of 3 and five cards, card 2 shows as empty and cards 3 and 4 as
  // locked. Without a player the capacity is 0, so the places after the squad show as locked.
  for (size_t i = units.size(); i < _explorers.size(); ++i) {
    ExplorerInformation* card = _explorers[i].get();
    if (!card) continue;
    if (static_cast<int>(i) < capacity) {
      card->ShowEmpty();
    } else {
      card->ShowLocked(PlayerData::GetBarrackLevelToUnlockExplorerSlot(static_cast<int>(i)));
    }
  }
  RefreshPower();
  // The hint is for after the tutorial, while the first equipment is still needed. Testing for an
  // existing indicator keeps a reopened pop-up from adding a second hand.
  if (player && !player->FTUEInProgress() && GameUtils::NeedHelpFirstEquipmentAfterFTUE() && !_explorers.empty() &&
      _explorers[0] && !_explorers[0]->HasIndicator() && _helpIndicator) {
    if (engine::GameObject* hand = _helpIndicator("EQUIP A BETTER WEAPON")) {
      _explorers[0]->AddIndicator(*hand);
      // A hand that already has a parent stays where the hook put it.
      if (_content && !hand->parent()) hand->SetParent(_content.get());
    }
  }
}

void PreBattlePopup::RefreshPower() {
  SetText(_txtExplorersPower, Utils::FormatN0(_currentExplorersPower));
  // A current power of 150 out of 200 fills the bar to 0.75. A squad without power shows an empty
  // bar, which also avoids dividing by zero.
  if (engine::ui::Image* fill = _imgExplorersPower.get()) {
    fill->set_fillAmount(_totalExplorersPower > 0
                             ? static_cast<float>(_currentExplorersPower) / static_cast<float>(_totalExplorersPower)
                             : 0.0f);
  }
}

// Follows the squad's power while the pop-up is open. Once the current power reaches the total,
// the early return spares the walk over the squad each frame.
void PreBattlePopup::Update() {
  if (!Shown() || _currentExplorersPower >= _totalExplorersPower) return;
  const SquadTeamUnitsManager* squad = SquadTeamUnitsManager::Instance();
  if (!squad) return;
  int power = 0;
  for (const auto& unit : squad->AllUnits()) {
    if (const CharacterBase* character = unit ? CharacterOf(*unit) : nullptr) power += character->GetCurrentPower();
  }
  _currentExplorersPower = power;
  RefreshPower();
}

// Reads two lists by the same index: EnemiesData gives the card its look and name, Enemies the
// power and the parts of the portrait. Their order must match, or a card would show another
// enemy's portrait.
void PreBattlePopup::LoadEnemiesInformation() {
  _enemiesPower = 0;
  AssetManager* assets = AssetManager::Instance();
  const IconsManagerData* icons = assets ? assets->_iconsManagerData.get() : nullptr;
  const std::vector<EnemyData>& enemies = _data->EnemiesData;
  for (size_t i = 0; i < _enemies.size(); ++i) {
    EnemyInformation* card = _enemies[i].get();
    if (!card) continue;
    // Cards past the last enemy are blanked, since they may hold one from an earlier point.
    if (i >= enemies.size()) {
      card->Hide();
      continue;
    }
    card->SetData(enemies[i]);
    // An enemy without a matching entry keeps the picture SetData gave it and adds no power.
    if (i >= _data->Enemies.size()) continue;
    const titledata::LocalPointEnemy& entry = _data->Enemies[i];
    // Only these two types have their portrait looked up by head, torso and faction. This must
    // follow SetData, which would otherwise overwrite the picture; when no icon is found,
    // SetData's one stays.
    if (enemies[i].Type == EnemyData::EnemyType::MELEE || enemies[i].Type == EnemyData::EnemyType::ASSAULT) {
      engine::ui::SpriteRef icon =
          icons ? icons->GetSoldierIcon(entry.head, entry.torso, IconsManagerData::GetFactionFromString(entry.faction))
                : nullptr;
      if (icon) {
        card->SetPic(std::move(icon));
      } else {
        engine::Log::Warning("Cannot find icon for Head " + std::to_string(entry.head) + ", Torso " +
                             std::to_string(entry.torso) + ", and Faction " + entry.faction + " in IconsManagerData!");
      }
    }
    _enemiesPower += entry.power;
  }
  SetText(_txtEnemiesPower, Utils::FormatN0(_enemiesPower));
}

void PreBattlePopup::LoadRewards() {
  // What a win here pays is its first loot (the point's own reward fields hold a lootbox
  // point's last draw), so the plain preview reads the loot, as the battle's end does.
  const LootDataStruct* loot = _data->LootsData.empty() ? nullptr : &_data->LootsData.front();
  // Each amount comes from the loot as soon as there is one, even when it is 0; the point's fields
  // are read only when the point has no loot at all.
  const int sc = loot ? loot->softCurrency : _data->SoftCurrencyReward;
  const int hc = loot ? loot->hardCurrency : _data->HardCurrencyReward;
  const int food = loot ? loot->food : _data->FoodReward;
  const int gunpowder = loot ? loot->gunpowder : _data->GunpowderReward;
  // Indexed from common to legendary, in the same order as the rarities array below. With a loot,
  // the call overwrites all five places.
  int blueprints[5] = {_data->commonBlueprintsReward, _data->uncommonBlueprintsReward, _data->rareBlueprintsReward,
                       _data->epicBlueprintsReward, _data->legendaryBlueprintsReward};
  if (loot) {
    loot->blueprints.GetIndividualBlueprintAmounts(blueprints[0], blueprints[1], blueprints[2], blueprints[3],
                                                   blueprints[4]);
  }
  size_t next = 0;
  // Tiles fill from the front without gaps, because an amount of 0 takes none: 100 money, 0 hard
  // currency and 20 food use tiles 0 and 1. Once the tiles run out, further rewards are not shown,
  // so the order of the calls below is also their priority.
  auto show = [&](engine::ui::SpriteRef icon, int amount) {
    if (amount <= 0 || next >= _rewards.size()) return;
    if (RewardInformation* tile = _rewards[next++].get()) tile->Show(std::move(icon), amount);
  };
  show(IconOf(Icon::MONEY_REWARD), sc);
  show(IconOf(Icon::HC), hc);
  show(IconOf(Icon::FOOD_REWARD), food);
  show(IconOf(Icon::GUNPOWDER), gunpowder);
  show(IconOf(Icon::UNIT_REWARD), static_cast<int>(_data->CharactersUIDReward.size()));
  const FragmentsManager* fragments = FragmentsManager::Instance();
  if (fragments && fragments->IsEnabled()) show(IconOf(Icon::FRAGMENTS), _data->Fragments);
  const Rarity rarities[5] = {Rarity::COMMON, Rarity::UNCOMMON, Rarity::RARE, Rarity::EPIC, Rarity::LEGENDARY};
  for (int r = 0; r < 5; ++r) show(BlueprintSprite(rarities[r]), blueprints[r]);
  // Tiles this point did not use may still show the rewards of an earlier one.
  for (size_t i = next; i < _rewards.size(); ++i) {
    if (RewardInformation* tile = _rewards[i].get()) tile->Hide();
  }

  if (_data->LootsData.empty()) return;
  for (const auto& row : _itemSlots) {
    if (row) row->gameObject().SetActive(false);
  }
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  int counts[3] = {0, 0, 0};
  for (const std::string& id : _data->LootsData.front().items) {
    const ItemData* item = items ? items->GetItemDataFromCatalog(id) : nullptr;
    // An id the catalog does not know is not counted in any row.
    if (!item) continue;
    if (item->Rarity == Rarity::COMMON) ++counts[0];
    if (item->Rarity == Rarity::UNCOMMON) ++counts[1];
    if (item->Rarity == Rarity::RARE) ++counts[2];
  }
  AssetManager* assets = AssetManager::Instance();
  size_t row = 0;
  // A rarity without items takes no row: two common and one rare item fill row 0 with 2 and row 1
  // with 1. The index r serves counts and rarities alike, so both must keep the same order.
  for (int r = 0; r < 3; ++r) {
    if (counts[r] <= 0 || row >= _itemSlots.size()) continue;
    CrateInfoSlotItem* slot = _itemSlots[row++].get();
    if (!slot) continue;
    const Rarity rarity = rarities[r];
    slot->SetData(engine::json::EnumName(rarity), counts[r], assets ? assets->GetRarityColor(rarity) : engine::Color::white(),
                  assets ? assets->GetRarityBorderColor(rarity) : engine::Color::white(),
                  assets ? assets->GetRarityQuestionColor(rarity) : engine::Color::white());
    slot->gameObject().SetActive(true);
  }
}

// The lootbox is not drawn yet, so the tiles show ranges. The maximum decides whether a tile
// appears: a resource with the range {0, 50} is shown as "[0 - 50]" although it may pay nothing.
void PreBattlePopup::LoadLootboxRewards(const titledata::LootboxReward& reward) {
  size_t next = 0;
  auto show = [&](engine::ui::SpriteRef icon, const std::vector<int>& range) {
    if (next >= _rewards.size()) return;
    if (RewardInformation* tile = _rewards[next++].get()) tile->Show(std::move(icon), RangeText(range));
  };
  if (reward.GetMaxSC() > 0) show(IconOf(Icon::SC), reward.sc);
  if (reward.GetMaxHC() > 0) show(IconOf(Icon::HC), reward.hc);
  if (reward.GetMaxFood() > 0) show(IconOf(Icon::FOOD), reward.food);
  if (reward.GetMaxGunpowder() > 0) show(IconOf(Icon::GUNPOWDER), reward.gunpowder);
  for (const profile::BlueprintCurrency& blueprint : reward.GetMaxBlueprints()) {
    if (blueprint.amount <= 0) continue;
    // A rarity for which the reward gives no range gets no tile.
    const std::optional<std::vector<int>> range = reward.GetBlueprintRewardRange(blueprint.rarity);
    if (range) show(BlueprintSprite(blueprint.rarity), *range);
  }
  for (size_t i = next; i < _rewards.size(); ++i) {
    if (RewardInformation* tile = _rewards[i].get()) tile->Hide();
  }
  FillRarityRows(reward, _itemSlots, nullptr);
}

void PreBattlePopup::LoadNames() {
  PvpPoints* points = pvpPoints.get();
  // A raid's titles carry players' names, shown as typed.
  for (const auto* text : {&_txtSquadName, &_txtEnemySquadName, &_txtPointName}) {
    // Set in both directions, because the same widgets serve raids and ordinary points.
    if (engine::ui::Text* t = text->get()) t->richText = !_data->IsPvpLocation();
  }
  if (_data->IsPvpLocation()) {
    SetText(_txtSquadName, Format(kSquadOf, PlayerProfile::name));
    SetText(_txtEnemySquadName, Format(kSquadOf, _data->pvpOpponentPlayerName));
    SetText(_txtPointName, Format(kRaid, _data->pvpOpponentPlayerName));
    if (points) {
      const PVPManager* pvp = PVPManager::Instance();
      // The player's present points stand against the opponent's from before the battle. Without a
      // raid manager a default rating system is used.
      points->Setup(PlayerProfile::pvpPlayerData.pvpPoints, _data->pvpPreBattleOpponentPoints,
                    pvp ? pvp->elo : EloRatingSystem{});
      points->gameObject().SetActive(true);
    }
  } else {
    SetText(_txtSquadName, kYourSquad);
    SetText(_txtEnemySquadName, kEnemySquad);
    SetText(_txtPointName, _data->Name);
    if (points) points->gameObject().SetActive(false);
  }
}

// Each opening starts on the squad list, whichever list was in front last time. The supplies tab
// appears only when at least one slot is unlocked.
void PreBattlePopup::LoadPowerupsDisplay() {
  ShowSquadList();
  const PowerupManager* powerups = PowerupManager::Instance();
  if (!powerups || powerups->GetEquipedPowerupsMaxCapacity() == 0) {
    SetShown(powerupTabObject, false);
    // The unlocked slots are what the supplies check looks at: none, no warning.
    hasUnequippedPowerup = false;
    return;
  }
  SetShown(powerupTabObject, true);
  RefreshEquippedPowerups();
}

// This and ShowPowerupList are mirror images: each shows one list and hides the other, so the two
// do not overlap.
void PreBattlePopup::ShowSquadList() {
  SetShown(_squadList, true);
  SetShown(_powerupList, false);
}

void PreBattlePopup::ShowPowerupList() {
  SetShown(_squadList, false);
  SetShown(_powerupList, true);
}

// Rebuilds the row of supply slots from a pool of tiles. It runs at opening and again when the
// supplies workshop closes, and it also settles hasUnequippedPowerup, which RunChecks reads before
// letting the battle start.
void PreBattlePopup::RefreshEquippedPowerups() {
  // All tiles are released first: isActive means taken in this pass, and the search below picks
  // the first free one. Without the release each refresh would add new tiles.
  for (const auto& tile : equippedDisplayPool) {
    if (!tile) continue;
    tile->gameObject().SetActive(false);
    tile->isActive = false;
  }
  // This is the number of slots that exist; capacity below is how many of them the player has
  // unlocked.
  const int slots = TitleData::powerupData.MaxEquipSlots();
  const PowerupManager* powerups = PowerupManager::Instance();
  if (slots < 1 || !powerups) {
    hasUnequippedPowerup = false;
    SetShown(unequippedPowerupBadge, false);
    return;
  }
  // A record no definition names (a row gone from the title data) gets no tile.
  std::vector<std::pair<const PowerupDefinition*, PlayerPowerupData>> equipped;
  for (const PlayerPowerupData& entry : powerups->GetEquippedPowerupsData()) {
    if (const PowerupDefinition* definition = powerups->GetPowerup(entry.id)) equipped.emplace_back(definition, entry);
  }
  const int capacity = powerups->GetEquipedPowerupsMaxCapacity();
  // The callback holds a reference and tests it instead of capturing this, so a click does nothing
  // once the pop-up is gone.
  const engine::Ref<PreBattlePopup> self = refAs<PreBattlePopup>();
  const auto clicked = [self](PowerupDisplay& display) {
    if (self) self->OnEquippedPowerupClicked(display);
  };
  bool emptyShown = false;
  for (int i = 0; i < slots; ++i) {
    PowerupDisplay_Equipped* tile = nullptr;
    for (const auto& pooled : equippedDisplayPool) {
      if (pooled && !pooled->isActive) {
        tile = pooled.get();
        break;
      }
    }
    // The pool grows only when no tile is free. A new tile joins it, so the next refresh finds it
    // again.
    if (!tile && _loadoutTileTemplate) {
      engine::GameObject* content = _powerupListContent ? _powerupListContent.get() : _powerupList.get();
      if (content) tile = _loadoutTileTemplate(*content);
      if (tile) equippedDisplayPool.push_back(tile->refAs<PowerupDisplay_Equipped>());
    }
    // Without a free tile or a template to make one, the remaining slots cannot be shown either.
    if (!tile) break;
    tile->gameObject().SetActive(true);
    tile->isActive = true;
    // With four slots, a capacity of 3 and one supply equipped, tile 0 shows the supply, tiles 1
    // and 2 are empty and tile 3 is locked.
    if (i < static_cast<int>(equipped.size())) {
      tile->Setup(*equipped[i].first, equipped[i].second, clicked);
    } else if (i < capacity) {
      tile->SetupEmpty(clicked);
      emptyShown = true;
    } else {
      tile->SetupLocked();
    }
  }
  bool readyStored = false;
  for (const PlayerPowerupData& stored : powerups->GetStoredPowerupsData()) {
    if (stored.IsReady()) {
      readyStored = true;
      break;
    }
  }
  // The warning needs both an unlocked empty slot and a stored supply that is ready. A free slot
  // with nothing ready to put in it, or a ready supply with no free slot, raises none.
  hasUnequippedPowerup = emptyShown && readyStored;
  SetShown(unequippedPowerupBadge, hasUnequippedPowerup);
}

// Any clicked slot leads to the same workshop, so the display is not looked at. When the workshop
// closes, its event runs RefreshEquippedPowerups and the row is up to date again.
void PreBattlePopup::OnEquippedPowerupClicked(PowerupDisplay&) {
  engine::Log::Info("Powerup Clicked in PreBattlePoup. Open the Powerup Workshop UI");
  PowerupZizerizUI::OnOpenSuppliesWorkshopPopup.Invoke();
}

// Tells listeners that the battle was called off, then that the pop-up closed. StartBattle
// therefore hides the canvas itself: going through here would announce a cancel for a battle that
// is starting.
void PreBattlePopup::Close() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  HideCanvas();
  GameEvents::OnPreBattleCancel.Invoke();
  GameEvents::OnClosePreBattlePopup.Invoke();
}

// The events bound to this can arrive while the pop-up is closed; without the test they would play
// the sound and announce a cancel for nothing.
void PreBattlePopup::CloseIfOpen() {
  if (Shown()) Close();
}

void PreBattlePopup::HideCanvas() {
  if (_canvas) _canvas->set_enabled(false);
}

void PreBattlePopup::ExplorerSelected(UnitInfoData&) {
  if (PlayerData* player = Player()) {
    // Both are set before Close raises its events, so a listener that looks at the player already
    // finds the point to come back to.
    player->WasOpenedFromPreBattle = true;
    player->LastLocalPointSelected = _data;
  }
  Close();
}

bool PreBattlePopup::SkipsThisTutorialStep() const {
  return _tutorialStepsSkips && _tutorialStepsSkips->SkipOnThisTutorialStep();
}

// Runs the gates in order: food, room for the rewards, first equipment, then the squad. The first
// one that fails raises its event and returns, so the player gets one warning at a time.
void PreBattlePopup::GoToBattle() {
  if (!_data) {
    engine::Log::Error("There isn't any local point data assigned yet");
    return;
  }
  PlayerData* player = Player();
  if (!player) return;
  // With 30 food and a cost of 45 this is -15, and the event carries the missing 15. The food is
  // only compared here, not spent.
  const float left = player->Food - static_cast<float>(_data->BattleCost);
  if (left < 0) {
    PlaySceneSfx(Sfx::GENERIC_BUTTON);
    GameEvents::OnFoodIsNotEnoughForBattle.Invoke(std::fabs(left));
    return;
  }
  // The first-time tutorial's battles go on whatever their rewards would overflow: its locks
  // leave no way to the capacity warning's remedies.
  if (!SkipsThisTutorialStep() && !player->FTUEInProgress()) {
    const bool room = _data->lootbox ? CheckEnoughCapacityLootbox(*_data->lootbox) : CheckEnoughCapacity();
    // The check has already raised the event that tells the player what is short.
    if (!room) return;
  }
  if (!player->FTUEInProgress() && GameUtils::NeedHelpFirstEquipmentAfterFTUE()) {
    GameEvents::OnNeedFirstAssaultEquipmentBeforeBattle.Invoke(*_data);
    return;
  }
  // An exception from the checks, or from a listener they call, is logged and reported here, so a
  // press of the button does not throw into the caller.
  try {
    RunChecks();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Error when trying to Go to Battle. Error: ") + e.what());
    Report(e.what());
  }
}

// Looks at the first loot, the same one the reward tiles show. A point without loot passes, and
// the first shortage found ends the check.
bool PreBattlePopup::CheckEnoughCapacity() {
  if (_data->LootsData.empty()) return true;
  const LootDataStruct& loot = _data->LootsData.front();
  // The number of items is the room needed in the warehouse: a loot of three ids asks for three
  // places.
  if (!GameUtils::CheckStorageAvailableCapacity(static_cast<int>(loot.items.size()))) {
    GameEvents::OnStorageCapacityNotEnoughForBattleReward.Invoke(*_data);
    return false;
  }
  if (loot.softCurrency > 0 && !GameUtils::EnoughResourcesCapacity(Resources::MONEY, loot.softCurrency)) {
    GameEvents::OnResourceCapacityNotEnoughForBattleReward.Invoke(*_data, Resources::MONEY);
    return false;
  }
  return true;
}

// What the box will hold is not known yet, so the largest possible draw must fit: with a soft
// currency range of {100, 500}, room for 500 is asked for.
bool PreBattlePopup::CheckEnoughCapacityLootbox(const titledata::LootboxReward& reward) {
  // Starts as false, so without an inventory manager the battle is refused and not started
  // unchecked.
  bool storage = false;
  if (!InventoryManager::Instance()) {
    engine::Log::Error("Couldn't find InventoryManager.Instance");
  } else {
    storage = GameUtils::CheckStorageAvailableCapacity(reward.GetLootboxMaxItem());
  }
  if (!storage) {
    GameEvents::OnStorageCapacityNotEnoughForBattleReward.Invoke(*_data);
    return false;
  }
  const std::pair<Resources, int> checks[] = {
      {Resources::MONEY, reward.GetMaxSC()}, {Resources::FOOD, reward.GetMaxFood()},
      {Resources::GUNPOWDER, reward.GetMaxGunpowder()}};
  // Goes through the resources in the listed order and reports only the first that does not fit.
  // If both money and food are short, the player hears of the money.
  for (const auto& [resource, amount] : checks) {
    if (!GameUtils::EnoughResourcesCapacity(resource, amount)) {
      GameEvents::OnResourceCapacityNotEnoughForBattleReward.Invoke(*_data, resource);
      return false;
    }
  }
  return true;
}

// One member without a weapon or without clothes is enough to fail. Null entries are skipped and
// an empty squad passes; ExplorerTeamFullCapacity is what stops that one.
bool PreBattlePopup::ExplorerTeamFullEquipped() const {
  const SquadTeamUnitsManager* squad = SquadTeamUnitsManager::Instance();
  if (!squad) return false;
  for (const auto& unit : squad->AllUnits()) {
    if (unit && (unit->WeaponEquippedUID.empty() || unit->ClothEquippedUID.empty())) return false;
  }
  return true;
}

// Full here means more than one member: a squad of two passes, a squad of one does not, whatever
// the barracks could hold.
bool PreBattlePopup::ExplorerTeamFullCapacity() const {
  const SquadTeamUnitsManager* squad = SquadTeamUnitsManager::Instance();
  return squad && squad->AllUnits().size() > 1;
}

// Expects a point and a player, both tested by GoToBattle. It either starts the battle or raises
// one warning, looking at missing equipment first, then team size, then supplies; equipment about
// to break is looked at only when those three are in order.
void PreBattlePopup::RunChecks() {
  PlayerData* player = Player();
  GameSceneManagers* managers = player->SceneManagers();
  if (player->FTUEInProgress() && managers) {
    const FTUEStep step = managers->TutorialCurrentStep();
    if (managers->TutorialOverpassStep(step, FTUEStep::SELECT_GLOBAL_LOCATION) &&
        !managers->TutorialOverpassStep(step, FTUEStep::FIRST_TIME_LOOT)) {
      try {
        const DwellersManager* roster = DwellersManager::Instance();
        const auto first = roster ? roster->GetDwellerDataByUID("dweller_0") : nullptr;
        const auto second = roster ? roster->GetDwellerDataByUID("dweller_1") : nullptr;
        // Sent only when both of the tutorial's dwellers are found, since the report needs the
        // pair.
        if (first && second) MyAnalytics::TrackBattleUnitsEquipment(_data->UID, *first, *second);
      } catch (const std::exception&) {
        // The tutorial's equipment report must never hold the battle back.
      }
    }
  }
  const bool equipped = ExplorerTeamFullEquipped();
  const bool full = ExplorerTeamFullCapacity();
  const bool skip = SkipsThisTutorialStep();
  // A tutorial step that skips the checks goes straight to the battle, past the warning about
  // breaking equipment as well.
  if ((equipped && full && !hasUnequippedPowerup) || skip) {
    if (!skip) {
      std::vector<std::string> breaking;
      ExplorerInformation* damaged = nullptr;
      const PlayerItemsManager* items = PlayerItemsManager::Instance();
      // Only the cards this opening filled show a dweller: the others may keep an old one.
      for (size_t i = 0; i < _shownExplorers && i < _explorers.size(); ++i) {
        const auto& card = _explorers[i];
        if (!card || !card->Data()) continue;
        for (const std::string* uid : {&card->Data()->WeaponEquippedUID, &card->Data()->ClothEquippedUID}) {
          // With durability 2 an item drops to 1 and passes; with 1 it would reach 0 and is
          // listed. An item the player's records do not hold comes back with an empty id and is
          // listed too.
          const profile::PlayerItem owned = items ? items->GetPlayerItemByInstanceId(*uid) : profile::PlayerItem{};
          // A battle costs each item one point; at 0 it is destroyed.
          if (owned.instanceId.empty() || owned.durability < 2) breaking.push_back(*uid);
        }
        // Keeps the first card with a failing item while the list goes on growing over the others.
        // It is set as soon as the list has an entry, which is why it can be dereferenced below.
        if (!damaged && !breaking.empty()) damaged = card.get();
      }
      if (!breaking.empty()) {
        GameEvents::OnPreBattleEquipmentWillBreakWarning.Invoke(breaking, *damaged);
        return;
      }
    }
    PlaySceneSfx(Sfx::GO_BATTLE);
    StartBattle();
    return;
  }
  // From here on something is missing. A squad that is both unequipped and too small gets only
  // this warning.
  if (!equipped) {
    PlaySceneSfx(Sfx::GENERIC_BUTTON);
    GameEvents::OnPreBattleUnequippedWarning.Invoke();
    HideCanvas();
    GameEvents::OnPreBattleCancel.Invoke();
    return;
  }
  if (!full) {
    PlaySceneSfx(Sfx::GENERIC_BUTTON);
    GameEvents::OnPreBattleIncompleteTeamWarning.Invoke();
    HideCanvas();
    GameEvents::OnPreBattleCancel.Invoke();
    return;
  }
  // Equipment and team size are in order at this point, so only the supplies are left as the
  // reason. Unlike the two warnings above, this one leaves the pop-up open behind it.
  engine::Log::Info("Player has powerups ready for this battle but is not bringing all he can.");
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  // Each button raises its event when pressed, so it reaches whoever listens by then.
  GenericWarningEvents::ShowPopup.Invoke(
      "WARNING!", "You have unequipped supplies. Do you want to continue without them?", "CONTINUE",
      [] { GameEvents::OnGoToBattleFromWarning.Invoke(); }, "EQUIP SUPPLIES",
      [] { PowerupZizerizUI::OnOpenSuppliesWorkshopPopup.Invoke(); });
}

// Counts battles in the preferences: the first gets "0", the next "1". The number is saved at
// once, so the count goes on after a restart.
std::string PreBattlePopup::GetNewBattleId() {
  const int id = engine::PlayerPrefs::HasKey(PlayerData::BattleIdKey)
                     ? engine::PlayerPrefs::GetInt(PlayerData::BattleIdKey) + 1
                     : 0;
  engine::PlayerPrefs::SetInt(PlayerData::BattleIdKey, id);
  engine::PlayerPrefs::Save();
  return std::to_string(id);
}

// Writes the point, its first loot and its survivors to the preferences, where they outlast the
// running game. A point without loot writes nothing, so the keys keep what they held.
void PreBattlePopup::SaveStartBattleState() {
  if (_data->LootsData.empty()) return;
  const LootDataStruct& loot = _data->LootsData.front();
  // Joins with commas and no trailing one: the durabilities 3, 7 and 2 become "3,7,2".
  auto join = [](const auto& values, auto text) {
    std::string joined;
    for (const auto& v : values) {
      if (!joined.empty()) joined += ",";
      joined += text(v);
    }
    return joined;
  };
  const auto same = [](const std::string& s) { return s; };
  engine::PlayerPrefs::SetString(PlayerData::LocalPointBattleKey, _data->UID);
  engine::PlayerPrefs::SetString(PlayerData::LootItemsKey, join(loot.items, same));
  // Without items the durabilities are written as empty, whatever the loot lists, so the two saved
  // strings stay in step.
  engine::PlayerPrefs::SetString(
      PlayerData::LootDurabilityItemsKey,
      loot.items.empty() ? std::string() : join(loot.itemsDurability, [](int d) { return std::to_string(d); }));
  engine::PlayerPrefs::SetString(PlayerData::LootSurvivorsKey, join(_data->CharactersUIDReward, same));
  engine::PlayerPrefs::Save();
}

// Reached from RunChecks and from the warning pop-ups' event. The event can come without an
// opening before it, hence the second test of _data.
void PreBattlePopup::StartBattle() {
  if (!_data) {
    engine::Log::Error("There isn't any local point data assigned yet");
    return;
  }
  try {
    // The point stays alive through the raises below whoever replaces the pop-up's.
    const std::shared_ptr<PointLocationData> point = _data;
    // The order matters to the listeners: the pop-up is gone and the point selected before the
    // loading screen is asked for, and the battle itself is announced last.
    HideCanvas();
    GameEvents::OnClosePreBattlePopup.Invoke();
    GameEvents::OnSelectLocalPoint.Invoke(*point);
    GameEvents::OnShowLoadingBattle.Invoke();
    if (DwellersManager* roster = DwellersManager::Instance()) roster->ChangeUnitsAtBattleState(true);
    // Each call takes a new number, so it is asked for once per start.
    const std::string battleId = GetNewBattleId();
    const GlobalLocationsManager* map = GlobalLocationsManager::Instance();
    // Without a map or a selected location the report carries an empty location.
    const std::string location = map && map->GlobalLocationSelected ? map->GlobalLocationSelected->UID : "";
    const SquadTeamUnitsManager* squad = SquadTeamUnitsManager::Instance();
    MyAnalytics::TrackStartBattle(battleId, location, point->UID, point->BattleCost,
                                  squad ? static_cast<int>(squad->AllUnits().size()) : 0, _currentExplorersPower,
                                  static_cast<int>(point->Enemies.size()), _enemiesPower, point->id_invasion,
                                  point->id_battle_invasion);
    // Saved before GoToBattle is raised, so its listeners already find this battle's point and
    // loot in the preferences.
    SaveStartBattleState();
    GameEvents::GoToBattle.Invoke(*point);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Error when trying to START Battle. Error: ") + e.what());
    Report(e.what());
  }
}

// Locks the pop-up for a tutorial step: both ways to close it and the squad's cards stop
// answering, which leaves the battle button as the way on.
void PreBattlePopup::FTUEEnableBattleButton() {
  _ftueState = true;
  for (const auto* button : {&_btnClose, &_btnBackgroundClose}) {
    if (engine::ui::Button* b = button->get()) b->interactable = false;
  }
  for (const auto& card : _explorers) {
    // Only cards that could be selected are locked and remembered. Empty or locked places are left
    // out, or the reset would make them selectable.
    if (card && card->IsAvailable()) {
      card->DisableSelection();
      _ftueLockedCards.push_back(card);
    }
  }
}

// Runs after each completed tutorial step, also when nothing was locked; the list is then empty
// and only the buttons are set.
void PreBattlePopup::FTUEResetState() {
  _ftueState = false;
  for (const auto* button : {&_btnClose, &_btnBackgroundClose}) {
    if (engine::ui::Button* b = button->get()) b->interactable = true;
  }
  // The cards the lock took, which no longer read as available: the empty and locked places
  // stay as they are.
  for (const auto& card : _ftueLockedCards) {
    if (card) card->EnableSelection();
  }
  // Emptied so that a later reset does not enable cards that have since become empty or locked.
  _ftueLockedCards.clear();
}

// Called whenever a battle has finished loading, but it counts as the step's action only if the
// tutorial had locked this pop-up.
void PreBattlePopup::CheckFTUEStepCompleted() {
  if (!_ftueState) return;
  if (auto* listener = GetComponent<FTUEElementListener>()) listener->ActionApplied();
}

// ---- capacity warning

void PopupPreBattleMaxCapacity::Awake() {
  // As with the pre-battle pop-up, only the canvas is hidden, so the two warning events below
  // still arrive.
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    _canvas = canvas->refAs<engine::ui::Canvas>();
    canvas->set_enabled(false);
  }
  GameEvents::OnStorageCapacityNotEnoughForBattleReward.Add(this, &PopupPreBattleMaxCapacity::NotEnoughStorageCapacity);
  GameEvents::OnResourceCapacityNotEnoughForBattleReward.Add(this, &PopupPreBattleMaxCapacity::NotEnoughResourceCapacity);
}

void PopupPreBattleMaxCapacity::OnDestroy() {
  GameEvents::OnStorageCapacityNotEnoughForBattleReward.Remove(this, &PopupPreBattleMaxCapacity::NotEnoughStorageCapacity);
  GameEvents::OnResourceCapacityNotEnoughForBattleReward.Remove(this,
                                                                &PopupPreBattleMaxCapacity::NotEnoughResourceCapacity);
}

bool PopupPreBattleMaxCapacity::Shown() const { return _canvas && _canvas->enabled(); }

// Offers one way on, not both: either going to battle despite the warning or opening the storage.
// The texts and buttons are set before the canvas shows.
void PopupPreBattleMaxCapacity::Show(const std::string& message, const engine::ui::SpriteRef& icon, bool goToBattle) {
  SetText(_txtMessage, message);
  if (engine::ui::Image* i = _imgIcon.get()) i->sprite = icon;
  if (engine::ui::Button* b = _btnGoToBattle.get()) b->gameObject().SetActive(goToBattle);
  if (engine::ui::Button* b = _btnOpenStorage.get()) b->gameObject().SetActive(!goToBattle);
  if (!_canvas) return;
  if (PreBattlePopup::animateOpen && _content) {
    PreBattlePopup::animateOpen(*_canvas, _content->transform());
  } else {
    _canvas->set_enabled(true);
  }
}

// Items without a place cannot be waved through: the battle button is hidden and the storage
// offered instead.
void PopupPreBattleMaxCapacity::NotEnoughStorageCapacity(PointLocationData& point) {
  _point = &point;
  Show(_msgNotEnoughStorage, _iconWarehouse, false);
}

// A resource shortage may be accepted, so the battle button is shown. CheckEnoughCapacity and its
// lootbox counterpart raise this for money, food and gunpowder; another resource opens nothing.
void PopupPreBattleMaxCapacity::NotEnoughResourceCapacity(PointLocationData& point, Resources resource) {
  _point = &point;
  switch (resource) {
    case Resources::FOOD:
      Show(_msgNotEnoughFood, _iconFood, true);
      break;
    case Resources::MONEY:
      Show(_msgNotEnoughSoftCurrency, _iconSoftCurrency, true);
      break;
    case Resources::GUNPOWDER:
      Show(_msgNotEnoughGunpowder, _iconGunpowder, true);
      break;
    default:
      break;
  }
}

void PopupPreBattleMaxCapacity::Hide() {
  if (_canvas) _canvas->set_enabled(false);
}

void PopupPreBattleMaxCapacity::Cancel() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  Hide();
}

// The event runs PreBattlePopup::StartBattle, which does not repeat the capacity check; going
// through GoToBattle again would bring this warning straight back. The point is still set there,
// because a failed check leaves that pop-up open.
void PopupPreBattleMaxCapacity::GoToBattle() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  Hide();
  GameEvents::OnGoToBattleFromWarning.Invoke();
}

// The same event also closes the pre-battle pop-up through its CloseIfOpen, so it does not stay in
// front of the storage.
void PopupPreBattleMaxCapacity::OpenStorage() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  Hide();
  GameEvents::OnOpenWarehouse.Invoke();
}

}  // namespace burrow
