/*
 * Runs the PvP screen from its opening to the hand-over to a raid. The open event starts a load
 * that waits for both the day's targets and a minimum time, then deals the undefeated opponents
 * onto pooled cards and hands the set to the map. Selecting a card stores a copy of its opponent,
 * which the battle handler later reads to fill the raid point and announce the pre-battle.
 * isSettingUp spans the load: it turns away a second opening and tells closing that a routine may
 * need stopping.
 */
#include "pvp/PvpScreenUI.h"

#include <memory>
#include <string>
#include <utility>

#include "backend/records/GlobalLocationData.h"
#include "backend/records/PointLocationData.h"
#include "battle/LoadingBattleScreen.h"
#include "core/GameEvents.h"
#include "core/Utils.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "pvp/PVPManager.h"
#include "pvp/PVPMapController.h"
#include "pvp/PvpOpponentSelectButton.h"
#include "pvp/PvpPlayerDataDisplay.h"
#include "ui/services/SoundFxManager.h"
#include "world/map/GlobalLocationsManager.h"

namespace burrow {

namespace {

// Empty references are passed over, so a list may have unfilled slots.
void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown) {
  for (const auto& o : objects) {
    if (o) o->SetActive(shown);
  }
}

}  // namespace

void PvpScreenUI::Awake() {
  // A Canvas on the own object takes precedence over the one assigned to the field.
  if (auto* own = gameObject().GetComponent<engine::ui::Canvas>()) canvas = own->refAs<engine::ui::Canvas>();
  if (engine::ui::Canvas* c = canvas.get()) c->set_enabled(false);
  selectedOpponentData.reset();
  PVPManager::OpenPvpScreenUI.Add(this, &PvpScreenUI::Setup);
  GameEvents::OnShowLoadingBattle.Add(this, &PvpScreenUI::ClosePvpScreen);
  GameEvents::ExitGlobalLocation.Add(this, &PvpScreenUI::ClosePvpScreen);
  MyProfile::OnNameChanged.Add(this, &PvpScreenUI::OnNameChanged);
  if (engine::ui::Button* back = backButton.get()) {
    const engine::Ref<PvpScreenUI> self = refAs<PvpScreenUI>();
    // The lambda holds a Ref instead of this, so a click after the screen is gone ends at the
    // check.
    _backListener = back->onClick.AddListener([self] {
      if (!self) return;
      if (SoundFxManager* sound = SoundFxManager::Instance()) sound->PlaySfx(Sfx::GENERIC_BUTTON);
      self->ClosePvpScreen();
    });
  }
}

void PvpScreenUI::OnDestroy() {
  PVPManager::OpenPvpScreenUI.Remove(this, &PvpScreenUI::Setup);
  GameEvents::OnShowLoadingBattle.Remove(this, &PvpScreenUI::ClosePvpScreen);
  GameEvents::ExitGlobalLocation.Remove(this, &PvpScreenUI::ClosePvpScreen);
  MyProfile::OnNameChanged.Remove(this, &PvpScreenUI::OnNameChanged);
  // An id of 0 means that Awake found no button and nothing was added.
  if (engine::ui::Button* back = backButton.get(); back && _backListener) back->onClick.RemoveListener(_backListener);
  _backListener = 0;
}

bool PvpScreenUI::IsShown() const { return canvas && canvas->enabled(); }

void PvpScreenUI::SetLoading(bool loading) {
  if (engine::Animator* animator = loadingAnimator.get()) animator->SetBool(kIsLoading, loading);
}

void PvpScreenUI::Setup(pvp::PvpPlayerData& clientData) {
  // An opening during a load is dropped whole: not even the own card is refreshed.
  if (isSettingUp) return;
  isSettingUp = true;
  if (PvpPlayerDataDisplay* own = clientPvpDataDisplay.get()) own->Setup(clientData, false);
  for (const auto& card : pvpOpponentSelectButtons) {
    if (card) card->TearDown();
  }
  if (PVPMapController* map = PVPMapController::Instance()) map->ClearEnemyPoints();
  Open();
  SetLoading(true);
  loadingRoutine = StartCoroutine(LoadingRoutine());
}

void PvpScreenUI::Open() {
  GameEvents::OnOpenPVPMapScreenPopup.Invoke();
  if (PVPMapController* map = PVPMapController::Instance()) map->ResetMapPosition();
  if (engine::ui::Canvas* c = canvas.get()) c->set_enabled(true);
}

// Polls once a frame until both conditions hold. With loadTime 3 and targets that arrive after 5
// s, the set-up follows the arrival; if none arrive, the loop runs on until ClosePvpScreen stops
// it.
engine::Routine PvpScreenUI::LoadingRoutine() {
  ShowAll(loadingDisable, false);
  // Cleared before the request, because the answer may come within the call and the last opening's
  // targets must not end the wait.
  targets.reset();
  const engine::Ref<PvpScreenUI> self = refAs<PvpScreenUI>();
  if (PVPManager* pvp = PVPManager::Instance()) {
    pvp->GetDailyTargets([self](pvp::PvpDailyTargets& delivered) {
      if (self) self->targets = delivered;
    });
  } else {
    engine::Log::Error("PvpScreenUI: no PVPManager to ask for today's opponents");
  }
  // At least loadTime of loading, even with the targets at hand.
  double timer = 0;
  while (true) {
    if (timer >= loadTime && targets) {
      // The routine is about to end by itself, so no handle is left for ClosePvpScreen to stop.
      loadingRoutine = {};
      SetupTargets();
      co_return;
    }
    timer += engine().deltaTime();
    co_await engine::NextFrame{};
  }
}

// Cards follow the order of the targets. With a defeated and b and c not, b takes the first free
// card and is selected, and c takes the next.
void PvpScreenUI::SetupTargets() {
  SetLoading(false);
  bool anyCard = false;
  for (const pvp::PvpPlayerData& opponent : targets->opponents) {
    if (opponent.IsDefeated()) {
      engine::Log::Info("Pvp Target " + opponent.playerName + " has already been defeated!");
      continue;
    }
    PvpOpponentSelectButton* card = nullptr;
    // The pool grows only when no card is free: three opponents one day and one the next still
    // leave three cards.
    for (const auto& pooled : pvpOpponentSelectButtons) {
      if (pooled && !pooled->IsInUse()) {
        card = pooled.get();
        break;
      }
    }
    if (!card) {
      engine::GameObject* parent = opponentSelectButtonLayoutParent.get();
      if (!parent || !opponentSelectButtonPrefab) {
        engine::Log::Error("PvpScreenUI: no card template or container for the opponents");
        // The remaining opponents get no card, but the set-up still finishes and releases
        // isSettingUp.
        break;
      }
      card = &opponentSelectButtonPrefab(*parent);
      pvpOpponentSelectButtons.push_back(card->refAs<PvpOpponentSelectButton>());
    }
    const engine::Ref<PvpScreenUI> self = refAs<PvpScreenUI>();
    card->Setup(opponent, [self](PvpOpponentSelectButton& clicked) {
      if (self) self->SelectOpponent(clicked);
    });
    if (!anyCard) SelectOpponent(*card);
    anyCard = true;
  }
  ShowAll(noOpponentsEnable, !anyCard);
  ShowAll(noOpponentsDisable, anyCard);
  if (PVPMapController* map = PVPMapController::Instance()) map->InitOpponentsSpawnPoints(*targets);
  // Lowered before the event, so listeners already find the set-up done.
  isSettingUp = false;
  OnTargetsSetupIsCompleted.Invoke();
}

void PvpScreenUI::SelectOpponent(PvpOpponentSelectButton& card) {
  // Going through the whole pool takes the border off the previous choice without having to
  // remember it.
  for (const auto& other : pvpOpponentSelectButtons) {
    if (other && other->_selectedBorder) other->_selectedBorder->SetActive(other.get() == &card);
  }
  const pvp::PvpPlayerData& opponent = card.PlayerData();
  if (PvpPlayerDataDisplay* detail = opponentDetailPanel.get()) detail->Setup(opponent, true);
  // A copy, so the choice outlasts the card's tear-down at the next opening.
  selectedOpponentData = opponent;
  if (engine::ui::Text* cost = battleCostText.get()) cost->text = Utils::FormatN0(PVPManager::GetCostOfBattle(opponent));
  if (PVPMapController* map = PVPMapController::Instance()) map->ChangeSelectedPosition(opponent.playerMapPositionIndex);
}

// All checks come before the first write, so a refused raid leaves the point unchanged.
void PvpScreenUI::HandleBattleButtonClicked() {
  if (!selectedOpponentData) return;
  const pvp::PvpPlayerData opponent = *selectedOpponentData;
  GlobalLocationsManager* map = GlobalLocationsManager::Instance();
  if (!map) {
    engine::Log::Error("PvpScreenUI: no world map for the raid");
    return;
  }
  GlobalLocationData* location = map->GetGlobalLocationDataByUID(PVPManager::pvpGlobalLocationUID);
  PointLocationData* point = location ? location->GetLocalPointBasedOnUID(PVPManager::pvpLocalPointUid) : nullptr;
  if (!point) {
    if (location) engine::Log::Error(std::string("PvpScreenUI: the raid's point ") + PVPManager::pvpLocalPointUid +
                                     " is not on " + PVPManager::pvpGlobalLocationUID);
    return;
  }
  PVPManager* pvp = PVPManager::Instance();
  // Without a manager both stay unset, and the check below refuses the raid in that case too.
  std::optional<std::vector<EnemyData>> enemies;
  std::optional<std::vector<titledata::LocalPointEnemy>> entries;
  if (pvp) pvp->GetSquadAsEnemies(opponent.squad, enemies, entries);
  // A raid on nobody would be won at once: no pre-battle for it.
  if (!enemies || enemies->empty() || !entries || entries->empty()) {
    engine::Log::Error("PvpScreenUI: Pvp Target " + opponent.playerName +
                       " has no enemies to fight (no enemy definitions): the raid can't start");
    return;
  }

  point->IsLocked = false;
  point->BattleCost = PVPManager::GetCostOfBattle(opponent);
  point->SoftCurrencyReward = opponent.resources.sc;
  // The same point serves each raid, so zeros are written as well to replace earlier rewards.
  point->HardCurrencyReward = 0;
  point->FoodReward = 0;
  point->GunpowderReward = 0;
  // Blueprints are the one reward taken from the point itself and passed on into its loot.
  const profile::Blueprints blueprints = point->GetBlueprintReward();

  point->LootsData.clear();
  point->LoadLootData("", "PVP", 0, opponent.resources.sc, 0, 0, blueprints, nullptr);

  point->pvpOpponentPlayerId = opponent.playerId;
  point->pvpOpponentPlayerName = opponent.playerName;
  point->pvpPreBattlePlayerPoints = PlayerProfile::pvpPlayerData.pvpPoints;
  point->pvpPreBattleOpponentPoints = opponent.pvpPoints;

  point->EnemiesData = std::move(*enemies);
  point->Enemies = std::move(*entries);

  // The selection needs the held pointer, so the location is found again by its address.
  for (const auto& held : map->GlobalLocations()) {
    if (held.get() == location) {
      map->GlobalLocationSelected = held;
      break;
    }
  }
  LoadingBattleScreen::OnSetCurrentLocation.Invoke(location->UID);
  GameEvents::OnOpenPreBattleDetails.Invoke(*point);
}

void PvpScreenUI::ClosePvpScreen() {
  if (isSettingUp) {
    // A routine left running would deal cards onto the closed screen.
    if (loadingRoutine) StopCoroutine(loadingRoutine);
    loadingRoutine = {};
    isSettingUp = false;
  }
  GameEvents::OnClosePVPMapScreenPopup.Invoke();
  if (engine::ui::Canvas* c = canvas.get()) c->set_enabled(false);
  if (PVPManager* pvp = PVPManager::Instance()) pvp->IsOpen = false;
}

engine::GameObject* PvpScreenUI::GetTutorialOpponentSelectButton() const {
  // Cards are only appended here, so the front one stays the same across openings.
  if (pvpOpponentSelectButtons.empty() || !pvpOpponentSelectButtons.front()) return nullptr;
  return &pvpOpponentSelectButtons.front()->gameObject();
}

void PvpScreenUI::OnNameChanged() {
  if (PvpPlayerDataDisplay* own = clientPvpDataDisplay.get()) own->UpdatePlayerNameText(PlayerProfile::name);
}

}  // namespace burrow
