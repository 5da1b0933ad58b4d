#include "battle/screens/BattleLoseScreen.h"

#include "backend/records/PointLocationData.h"
#include "battle/BattleManager.h"
#include "battle/screens/BattleResultCards.h"
#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Tween.h"
#include "items/crates/DestroyedItemsPanel.h"
#include "items/inventory/ExplorerCards.h"
#include "pvp/PVPManager.h"
#include "world/map/GlobalLocationsManager.h"

namespace burrow {

namespace {
void Shown(const engine::Ref<engine::GameObject>& o, bool shown) {
  if (engine::GameObject* g = o.get()) g->SetActive(shown);
}
void Shown(const engine::Ref<PvpPoints>& o, bool shown) {
  if (PvpPoints* p = o.get()) p->gameObject().SetActive(shown);
}
}  // namespace

void BattleLoseScreen::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    _canvas = canvas->refAs<engine::ui::Canvas>();
    canvas->set_enabled(false);
  }
  GameEvents::BattleEnd.Add(this, &BattleLoseScreen::BattleEnd);
  GameEvents::OnBattleTimesUp.Add(this, &BattleLoseScreen::BattleTimesUp);
  GameEvents::OnDestroyedItemsAfterBattle.Add(this, &BattleLoseScreen::OnDestroyedItemsAfterBattle);
}

void BattleLoseScreen::Start() {
  if (BattleManager* battle = engine().FindObjectOfType<BattleManager>()) _battleManager = battle->refAs<BattleManager>();
}

void BattleLoseScreen::OnDestroy() {
  GameEvents::BattleEnd.RemoveAll(this);
  GameEvents::OnBattleTimesUp.RemoveAll(this);
  GameEvents::OnDestroyedItemsAfterBattle.RemoveAll(this);
}

bool BattleLoseScreen::IsOpen() const { return _canvas && _canvas->enabled(); }

void BattleLoseScreen::BattleEnd(bool won) {
  if (won) return;
  if (!_battleManager) {
    if (BattleManager* battle = engine().FindObjectOfType<BattleManager>()) _battleManager = battle->refAs<BattleManager>();
  }
  if (BattleManager* battle = _battleManager.get()) {
    battle_result::FillCards(*battle, _explorersInfo, _enemiesInfo, _iconsManagerData);
  }
  Shown(warningMessageObj, true);
  Shown(pvpPoints, false);
  GlobalLocationsManager* map = GlobalLocationsManager::Instance();
  const PointLocationData* point = map ? map->currentLocalPoint.get() : nullptr;
  isPvp = point && point->IsPvpLocation();
  if (PvpPoints* pvp = pvpPoints.get(); pvp && isPvp) {
    const PVPManager* raids = PVPManager::Instance();
    pvp->Setup(point->pvpPreBattlePlayerPoints, point->pvpPreBattleOpponentPoints,
               raids ? raids->elo : EloRatingSystem{}, false);
  }
  if (engine::ui::Text* header = enemySquadHeaderText.get()) {
    header->text = battle_result::EnemyHeader(point);
    header->richText = !battle_result::NamesAPlayer(point);
  }
  StartCoroutine(ShowSequence());
}

engine::Routine BattleLoseScreen::ShowSequence() {
  // No tip to pick from: none is shown rather than an empty line.
  const bool tip = !_warningMessages.empty();
  if (engine::ui::Text* text = _txtWarningMessage.get()) {
    text->text = tip ? _warningMessages[static_cast<size_t>(
                           engine::SharedRandom().Range(0, static_cast<int>(_warningMessages.size())))]
                     : std::string();
  }
  if (engine::ui::Button* back = _btnBack.get()) back->gameObject().SetActive(false);
  co_await engine::WaitForSeconds{_delayToShowEndBattle};

  Shown(warningMessageObj, !isPvp && tip);
  if (!_animation.empty()) {
    if (engine::GameObject* banner = engine().Instantiate(_animation)) {
      if (_animationContainer) banner->SetParent(&_animationContainer->gameObject());
      _banner = banner->ref();
    }
  }
  if (engine::ui::Canvas* canvas = _canvas.get()) canvas->set_enabled(true);
  co_await engine::WaitForSeconds{_timeToHideAnimation};

  if (engine::Transform* t = _explorersStats.get()) {
    engine::ui::Tween::LocalMoveX(*t, _explorersDestination, _speedStatsMovement, engine::Ease::Linear);
  }
  if (engine::Transform* t = _enemiesStats.get()) {
    engine::ui::Tween::LocalMoveX(*t, _enemiesDestination, _speedStatsMovement, engine::Ease::Linear);
  }
  co_await engine::WaitForEndOfFrame{};
  if (engine::GameObject* banner = _banner.get()) {
    if (_animationContainerInside) banner->SetParent(&_animationContainerInside->gameObject());
  }
  co_await engine::WaitForEndOfFrame{};
  Shown(pvpPoints, isPvp);
  if (engine::ui::Button* back = _btnBack.get()) back->gameObject().SetActive(true);
  _sequenceDone = true;
}

void BattleLoseScreen::BattleTimesUp() { Shown(_txtTimesUp, true); }

void BattleLoseScreen::OnDestroyedItemsAfterBattle(DestroyedItemsData& data) {
  if (DestroyedItemsPanel* panel = _destroyedItemsPanel.get()) panel->Init(data);
  _showDestroyedItems = true;
  if (engine::ui::Text* label = _btnBackText.get()) label->text = "OK";
}

void BattleLoseScreen::OnBackButtonPressed() {
  if (_showDestroyedItems) {
    Shown(pvpPoints, false);
    if (DestroyedItemsPanel* panel = _destroyedItemsPanel.get()) panel->Show();
    _showDestroyedItems = false;
    if (engine::ui::Text* label = _btnBackText.get()) label->text = "HOME";
    return;
  }
  if (BattleManager* battle = _battleManager.get()) battle->Back();
}

}  // namespace burrow
