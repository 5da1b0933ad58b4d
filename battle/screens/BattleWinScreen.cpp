/*
 * Runs the victory screen from the end of a won battle until the player leaves it. `BattleEnd`
 * starts a timed sequence that opens the canvas, moves the banner and stats into place, draws the
 * rewards and finally offers the button. The server's booking and item grant come through separate
 * events at their own time; they are stored, and once the rewards have been drawn a later one
 * redraws them. The button first leads through the destroyed items, if there are some, and then
 * closes the screen, which other objects learn of by event. Subscriptions made in `Awake` last
 * until `OnDestroy`.
 */
#include "battle/screens/BattleWinScreen.h"

#include <algorithm>

#include "backend/records/PointLocationData.h"
#include "battle/BattleManager.h"
#include "battle/screens/BattleResultCards.h"
#include "core/AssetManager.h"
#include "core/CConstants.h"
#include "core/GameEvents.h"
#include "core/IconsManagerData.h"
#include "engine/ApplicationRunning.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Tween.h"
#include "items/PlayerItemsManager.h"
#include "items/crates/DestroyedItemsPanel.h"
#include "items/crates/FragmentsManager.h"
#include "items/crates/PopupOpenCrate.h"
#include "items/inventory/ExplorerCards.h"
#include "player/InventoryEvents.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "pvp/PVPManager.h"
#include "ui/ftue/FTUEElementListener.h"
#include "world/map/GlobalLocationsManager.h"

namespace burrow {

namespace {

using Slot = PopupCrateRewardSlot::TypeCreateReward;

// Does nothing when the reference is empty, so a layout may leave out any element passed here.
void Shown(const engine::Ref<engine::GameObject>& o, bool shown) {
  if (engine::GameObject* g = o.get()) g->SetActive(shown);
}

void ButtonShown(const engine::Ref<engine::ui::Button>& b, bool shown) {
  if (engine::ui::Button* button = b.get()) button->gameObject().SetActive(shown);
}

// The screen's own icon set takes precedence over the shared assets. With neither at hand the
// sprite is null.
engine::ui::SpriteRef Icon(IconsManagerData* icons, CConstants::IconsType type) {
  if (icons) return icons->GetIconByType(type);
  AssetManager* assets = AssetManager::Instance();
  return assets ? assets->GetIconByType(type) : nullptr;
}

engine::ui::SpriteRef BlueprintSprite(ItemData::ItemRarity rarity) {
  AssetManager* assets = AssetManager::Instance();
  return assets ? assets->GetBlueprintSprite(rarity) : nullptr;
}

int Milliseconds(float seconds) { return static_cast<int>(seconds * 1000); }

// The pointer is borrowed from the map, which may move to another point, so it is looked up anew
// at each use and not kept across a wait.
const PointLocationData* CurrentPoint() {
  GlobalLocationsManager* map = GlobalLocationsManager::Instance();
  return map ? map->currentLocalPoint.get() : nullptr;
}

}  // namespace

void BattleWinScreen::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    _canvas = canvas->refAs<engine::ui::Canvas>();
    // Only the canvas is switched off, not the object, so the component goes on receiving events
    // while nothing is visible.
    canvas->set_enabled(false);
  }
  GameEvents::BattleEnd.Add(this, &BattleWinScreen::BattleEnd);
  InventoryEvents::OnOpen.Add(this, &BattleWinScreen::InventoryOpened);
  GameEvents::OnDestroyedItemsAfterBattle.Add(this, &BattleWinScreen::OnDestroyedItemsAfterBattle);
  OnRecievedLootboxItems.Add(this, &BattleWinScreen::LoadLootboxRewardItems);
  // Lootbox items and ordinary reward items share one handler, so whichever grant comes later
  // replaces the earlier one.
  BattleRewardEvents::OnRecievedRewardItems.Add(this, &BattleWinScreen::LoadLootboxRewardItems);
  BattleRewardEvents::OnBattleRewardsCredited.Add(this, &BattleWinScreen::RewardsCredited);
  // As the tutorial's other elements: a completed step lets go of the screen, so a second
  // press of the back-from-battle button completes nothing more.
  GameEvents::OnFTUEStepWasCompleted.Add(this, &BattleWinScreen::FTUEResetState);
  TutorialState::OnCompleted.Add(this, &BattleWinScreen::FTUEResetState);
}

void BattleWinScreen::Start() {
  if (BattleManager* battle = engine().FindObjectOfType<BattleManager>()) _battleManager = battle->refAs<BattleManager>();
}

// The events outlive the screen, so each subscription from `Awake` needs its counterpart here; one
// left behind would call into a destroyed object.
void BattleWinScreen::OnDestroy() {
  GameEvents::BattleEnd.RemoveAll(this);
  InventoryEvents::OnOpen.RemoveAll(this);
  GameEvents::OnDestroyedItemsAfterBattle.RemoveAll(this);
  OnRecievedLootboxItems.RemoveAll(this);
  BattleRewardEvents::OnRecievedRewardItems.RemoveAll(this);
  BattleRewardEvents::OnBattleRewardsCredited.RemoveAll(this);
  GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
  TutorialState::OnCompleted.RemoveAll(this);
  _sequence = {};  // a sequence still waiting ends with the screen
}

// `_closed` has to be checked too, because closing hides the content but leaves the canvas
// enabled.
bool BattleWinScreen::IsOpen() const { return _canvas && _canvas->enabled() && !_closed; }

void BattleWinScreen::BattleEnd(bool won) {
  // Item grants from before this event are dropped, whatever the outcome. The booking in
  // `_credited` is kept, so one that arrives before the battle's end is still drawn.
  lootboxRewards.reset();
  if (!won) return;
  if (!_battleManager) {
    if (BattleManager* battle = engine().FindObjectOfType<BattleManager>()) _battleManager = battle->refAs<BattleManager>();
  }
  if (engine::ui::Text* header = enemySquadHeaderText.get()) {
    header->text = battle_result::EnemyHeader(CurrentPoint());
    // Markup is turned off for an opponent's name, so tags typed into it appear as plain
    // characters and don't change the header's look.
    header->richText = !battle_result::NamesAPlayer(CurrentPoint());
  }
  if (BattleManager* battle = _battleManager.get()) {
    battle_result::FillCards(*battle, _explorersInfo, _enemiesInfo, _iconsManagerData);
  }
  _sequence = ShowSequence();
}

// With both configurable waits at 0.5 seconds, the canvas opens at 0.5, the slides start at 1.0,
// the tiles appear at 1.25 and the button at 2.25. The screen may be destroyed or the application
// may stop during a wait, so after each one both are checked before any member is touched.
engine::Task<void> BattleWinScreen::ShowSequence() {
  const engine::Ref<BattleWinScreen> self = refAs<BattleWinScreen>();
  ButtonShown(_btnBack, false);
  co_await engine::Delay(Milliseconds(_delayToShowEndBattle));
  if (!engine::ApplicationIsRunning() || !self) co_return;

  if (!_animation.empty()) {
    if (engine::GameObject* banner = engine().Instantiate(_animation)) {
      if (_animationContainer) banner->SetParent(&_animationContainer->gameObject());
      _banner = banner->ref();
    }
  }
  if (engine::ui::Text* caption = _txtRewards.get()) caption->set_enabled(false);
  if (engine::ui::Canvas* canvas = _canvas.get()) canvas->set_enabled(true);
  co_await engine::Delay(Milliseconds(_timeToHideAnimation));
  if (!engine::ApplicationIsRunning() || !self) co_return;

  if (engine::GameObject* banner = _banner.get()) {
    if (_animationContainerInside) banner->SetParent(&_animationContainerInside->gameObject());
    engine::ui::Tween::LocalMoveY(banner->transform(), _victoryOffset, _speedVictoryMovement, engine::Ease::Linear);
  }
  if (engine::Transform* t = _explorersStats.get()) {
    engine::ui::Tween::LocalMoveX(*t, _explorersDestination, _speedStatsMovement, engine::Ease::Linear);
  }
  if (engine::Transform* t = _enemiesStats.get()) {
    engine::ui::Tween::LocalMoveX(*t, _enemiesDestination, _speedStatsMovement, engine::Ease::Linear);
  }
  co_await engine::Delay(250);
  if (!engine::ApplicationIsRunning() || !self) co_return;

  ShowRewards(CurrentPoint());
  co_await engine::Delay(1000);
  if (!engine::ApplicationIsRunning() || !self) co_return;

  ButtonShown(_btnBack, true);
  const PlayerData* player = PlayerData::Instance();
  if (player && player->FTUEInProgress()) Shown(_ftueIndicatorClaim, true);
  _sequenceDone = true;
}

// Draws everything from the stored state, so it can be called again whenever a booking arrives.
// Setting `_rewardsShown` is what allows such later redraws; before that the events only store
// their data.
void BattleWinScreen::ShowRewards(const PointLocationData* point) {
  _rewardsShown = true;
  // Resources and blueprints as the server booked them; until its reply lands none is shown.
  size_t next = 0;
  // Fills the slots from the front. An amount of 0 uses no slot, so with soft currency 0, food 50
  // and 2 common blueprints, food is in slot 0 and the blueprints in slot 1. Tiles beyond the last
  // slot are left out.
  const auto tile = [&](Slot type, engine::ui::SpriteRef icon, int amount) {
    if (amount <= 0 || next >= rewardSlots.size()) return;
    if (PopupCrateRewardSlot* slot = rewardSlots[next].get()) {
      slot->Show(type, std::move(icon), amount, 0, ItemData::ItemRarity::NONE, false, 1);
    }
    ++next;
  };
  // A redraw may need fewer tiles than the one before, so all slots are cleared first.
  for (const auto& slot : rewardSlots) {
    if (slot) slot->Hide();
  }
  if (_credited) {
    using I = CConstants::IconsType;
    tile(Slot::SC, Icon(_iconsManagerData, I::SC), _credited->sc);
    tile(Slot::HC, Icon(_iconsManagerData, I::HC), _credited->hc);
    tile(Slot::FOOD, Icon(_iconsManagerData, I::FOOD), _credited->food);
    tile(Slot::GUNPOWDER, Icon(_iconsManagerData, I::GUNPOWDER), _credited->gunpowder);
    for (const ItemData::ItemRarity rarity :
         {ItemData::ItemRarity::COMMON, ItemData::ItemRarity::UNCOMMON, ItemData::ItemRarity::RARE,
          ItemData::ItemRarity::EPIC, ItemData::ItemRarity::LEGENDARY}) {
      tile(Slot::NONE, BlueprintSprite(rarity), _credited->blueprints.GetBlueprintAmountByRarity(rarity));
    }
  }
  if (point) {
    // Survivors as the server took them in; none until its reply lands.
    const int survivors = _credited ? static_cast<int>(_credited->survivors.size()) : 0;
    Shown(_firstNewUnitReward, survivors > 0);
    if (survivors > 0 && _txtUnitsReward) _txtUnitsReward->text = "x" + std::to_string(survivors);
    const FragmentsManager* collection = FragmentsManager::Instance();
    // Unlike the resources, fragments come from the point itself and do not wait for the booking.
    const bool fragments = collection && collection->IsEnabled() && point->Fragments > 0;
    Shown(_fragmentsReward, fragments);
    if (fragments && _txtFragmentsReward) _txtFragmentsReward->text = "x" + std::to_string(point->Fragments);
    if (PvpPoints* pvp = pvpPointsRewardDisplay.get()) {
      if (point->IsPvpLocation()) {
        const PVPManager* raids = PVPManager::Instance();
        // The figures from before the raid are used, since the profile's may already include its
        // result. Without a manager the default rating factors apply.
        pvp->Setup(point->pvpPreBattlePlayerPoints, point->pvpPreBattleOpponentPoints,
                   raids ? raids->elo : EloRatingSystem{}, true);
      }
      pvp->gameObject().SetActive(point->IsPvpLocation());
    }
  }
  if (engine::ui::Text* caption = _txtRewards.get()) caption->set_enabled(true);
  ShowItems();
}

void BattleWinScreen::ShowItems() {
  for (const auto& slot : _itemSlots) {
    if (slot) slot->Hide();
  }
  // Only what the server granted, with its durabilities; the grant may come after the rest.
  if (!lootboxRewards) return;
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  // Grants beyond the number of item slots are not shown.
  const size_t n = std::min(lootboxRewards->size(), _itemSlots.size());
  for (size_t i = 0; i < n; ++i) {
    PopupCrateRewardSlot* slot = _itemSlots[i].get();
    if (!slot) continue;
    const PlayerItemReward& granted = (*lootboxRewards)[i];
    const ItemData* data = nullptr;
    if (items) {
      for (const ItemData& candidate : items->CatalogItems()) {
        if (candidate.ID == granted.itemId) data = &candidate;
      }
    }
    // An item the catalogue does not know still gets a tile, with the default item's icon, no
    // rarity and an empty name.
    engine::ui::SpriteRef icon =
        std::make_shared<const engine::Sprite>(engine::Sprite{data ? data->IconName() : ItemData().IconName()});
    slot->Show(Slot::ITEM, std::move(icon), 0, granted.durability, data ? data->Rarity : ItemData::ItemRarity::NONE,
               false, 1, data ? data->Name : std::string());
  }
}

void BattleWinScreen::RewardsCredited(BattleRewardsCredited& credited) {
  _credited = credited;
  // Before the first drawing the sequence will pick the booking up itself, and after the close
  // there is nothing left to redraw.
  if (_rewardsShown && !_closed) ShowRewards(CurrentPoint());
}

void BattleWinScreen::LoadLootboxRewardItems(std::vector<PlayerItemReward>& items) {
  lootboxRewards = items;
  if (_rewardsShown && !_closed) ShowItems();
}

void BattleWinScreen::InventoryOpened() {
  Shown(_btnBackFromBattle, false);
  Shown(_winMessage, false);
}

// May arrive before the screen opens: the panel is filled at once but stays hidden until the first
// press.
void BattleWinScreen::OnDestroyedItemsAfterBattle(DestroyedItemsData& data) {
  if (DestroyedItemsPanel* panel = _destroyedItemsPanel.get()) panel->Init(data);
  _showDestroyedItems = true;
  if (engine::ui::Text* label = _btnBackText.get()) label->text = kLabelOk;
}

void BattleWinScreen::OnCloseButtonPressed() {
  if (_closed) return;
  if (_showDestroyedItems) {
    Shown(_rewardsPanel, false);
    if (DestroyedItemsPanel* panel = _destroyedItemsPanel.get()) panel->Show();
    _showDestroyedItems = false;
    if (engine::ui::Text* label = _btnBackText.get()) label->text = kLabelHome;
    return;
  }
  CloseWinPopup();
}

void BattleWinScreen::CloseWinPopup() {
  // Set before the event is raised, so a listener that presses close again or delivers a late
  // booking finds the screen already closed.
  _closed = true;
  Shown(_victoryContent, false);
  Shown(_ftueIndicatorClaim, false);
  GameEvents::OnBattleWinPopupWasClosed.Invoke();
  const PlayerData* player = PlayerData::Instance();
  if (player && player->FTUEInProgress()) {
    // Only a claim the tutorial is waiting for moves it on: a close at any other step would
    // complete that step instead.
    auto* listener = GetComponent<FTUEElementListener>();
    const FTUEStep step = TutorialState::CurrentStep();
    const bool leadsOn = std::find(_closeLeadsOn.begin(), _closeLeadsOn.end(), step) != _closeLeadsOn.end();
    if (listener && listener->Row(step) && !leadsOn) {
      listener->SetCurrentStep(step);
      engine::Log::Info("<b>CLAIM REWARDS!</b>");
      listener->ActionApplied();
    }
  }
}

// The tutorial step is reported only while `FTUEEnableBack` has armed it, and before `OnBack`,
// whose listeners may leave the battle.
void BattleWinScreen::BackFromBattle() {
  if (_ftueState) {
    if (auto* listener = GetComponent<FTUEElementListener>()) listener->ActionApplied();
  }
  OnBack.Invoke();
}

void BattleWinScreen::FTUEEnableBack() {
  _ftueState = true;
  if (engine::GameObject* b = _btnBackFromBattle.get()) {
    if (auto* button = b->GetComponent<engine::ui::Button>()) button->interactable = true;
  }
}

void BattleWinScreen::FTUEDisableBack() {
  if (engine::GameObject* b = _btnBackFromBattle.get()) {
    if (auto* button = b->GetComponent<engine::ui::Button>()) button->interactable = false;
  }
}

void BattleWinScreen::FTUEResetState() {
  _ftueState = false;
  if (engine::ui::Button* button = _btnBack.get()) button->interactable = true;
}

}  // namespace burrow
