/*
 * Tells the PvP tutorial what to point at in each step, and connects its hooks to the HUD and the
 * blocking panels. Targets are gathered from the HUD, the parts returned by BuildPvpScreens, the
 * pre-battle pop-up and the world view's locations, then stored in the tutorial manager's two
 * tables by step. Those objects must therefore exist before this runs. A target that is not found
 * is stored as an empty reference and logged, and the remaining steps are still filled in.
 */
#include "app/PvpTutorialScreens.h"

#include "app/PvpScreens.h"
#include "backend/records/GlobalLocationData.h"
#include "battle/screens/PreBattlePopup.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Controls.h"
#include "pvp/PVPTutorialManager.h"
#include "ui/FloatingWarningMessage.h"
#include "ui/GameHUD.h"
#include "ui/GameHUDFooter.h"
#include "world/map/GlobalLocation.h"

namespace burrow {

namespace {

using Step = PVPTutorialSteps;

template <class T>
T* AnyOfType(engine::Engine& engine) {
  // When several objects match, the first one found is used; with none the result is null, which
  // callers have to check.
  const std::vector<T*> all = engine.FindObjectsOfTypeAll<T>();
  return all.empty() ? nullptr : all.front();
}

// Turns a null component into an empty reference, so a missing button reaches the check further
// down without being dereferenced.
engine::Ref<engine::GameObject> ObjectOf(const engine::Component* c) {
  return c ? c->gameObject().ref() : engine::Ref<engine::GameObject>();
}

// Each hook looks its target up when called, so the hooks can be set before the HUD or the panels
// exist. The first two do nothing while their target is absent.
void ConnectHooks() {
  PvpTutorialHooks::changeAllButtonsState = [](bool state) {
    if (GameHUD* hud = GameHUD::Instance()) hud->ChangeAllButtonsState(state);
  };
  PvpTutorialHooks::changeBlockPanelState = [](bool state, bool visible) {
    if (UIBlockPanelNoTimer* block = UIBlockPanelNoTimer::Instance()) block->ChangeBlockPanelState(state, visible);
  };
  PvpTutorialHooks::startBlockWithTimer = [](float seconds, bool visible, std::function<void()> done) {
    if (UIBlockPanelWithTimer* block = UIBlockPanelWithTimer::Instance()) {
      block->StartBlockWithTimer(seconds, visible, std::move(done));
    } else if (done) {
      // With no panel to run the timer, the callback fires at once, without the delay, so whatever
      // waits for it still goes on. The test matters because calling an empty std::function
      // throws.
      done();
    }
  };
}

}  // namespace

void BuildPvpTutorialScreens(engine::Engine& engine, const PvpScreenParts& pvpScreen) {
  // Comes before the search for the manager, so the hooks are connected even if the function
  // returns early.
  ConnectHooks();
  PVPTutorialManager* tutorial = AnyOfType<PVPTutorialManager>(engine);
  if (!tutorial) {
    engine::Log::Error("PvpTutorialScreens: no PVPTutorialManager in the scene");
    return;
  }
  auto& buttons = tutorial->_buttonsCallToActions;
  // This is the manager's own table, held by reference; clearing it keeps entries of an earlier
  // call from surviving.
  buttons.clear();

  // The HUD's map tab, then its leaderboard button.
  const GameHUD* hud = AnyOfType<GameHUD>(engine);
  const GameHUDFooter* footer = hud ? hud->footerController.get() : nullptr;
  PVPTutorialManager::ButtonsCallToAction map;
  map._buttonToCopy = footer && footer->menuTabMap ? ObjectOf(footer->menuTabMap.get()) : engine::Ref<engine::GameObject>();
  map._handPositionFix = {0, 40, 0};
  buttons[Step::GO_TO_GLOBAL_VIEW] = map;
  PVPTutorialManager::ButtonsCallToAction leaderboard;
  leaderboard._buttonToCopy = hud ? ObjectOf(hud->openLeaderboardButton.get()) : engine::Ref<engine::GameObject>();
  leaderboard._handRotation = 180;
  leaderboard._handPositionFix = {0, 16, 0};
  buttons[Step::OPEN_LEADERBOARD] = leaderboard;

  // The tutorial opponent's card is asked of the PvP screen when the step runs.
  PVPTutorialManager::ButtonsCallToAction card;
  // This step has no button to copy, only the screen as a related object, and is therefore left
  // out of the check below.
  card._relatedGO.push_back(pvpScreen.screen);
  buttons[Step::SELECT_ENEMY] = card;
  PVPTutorialManager::ButtonsCallToAction battle;
  battle._buttonToCopy = ObjectOf(pvpScreen.battleButton.get());
  buttons[Step::OPEN_PREBATTLE] = battle;

  // The pre-battle pop-up's GO.
  PVPTutorialManager::ButtonsCallToAction go;
  if (const PreBattlePopup* popup = AnyOfType<PreBattlePopup>(engine); popup && popup->_content) {
    // If the pop-up, its content or "GO" is missing, the entry stays empty but is still stored, so
    // the check reports the step.
    if (engine::Transform* t = popup->_content->transform().Find("GO")) go._buttonToCopy = t->gameObject().ref();
  }
  buttons[Step::START_BATTLE] = go;
  for (const auto& [step, entry] : buttons) {
    if (step != Step::SELECT_ENEMY && !entry._buttonToCopy) {
      engine::Log::Error("PvpTutorialScreens: nothing to spotlight at step " + std::to_string(static_cast<int>(step)));
    }
  }

  // The raids' location on the world view: its tap pad and its pointer.
  tutorial->_globalLocationsCallToActions.clear();
  for (GlobalLocation* location : engine.FindObjectsOfTypeAll<GlobalLocation>()) {
    // Only the location with the PvP UID passes. Should several match, they share one key and the
    // last one found stays.
    if (!location->_data || location->_data->UID != GlobalLocation::kPvpUID) continue;
    PVPTutorialManager::GlobalViewCallToAction entry;
    entry._handIndicator = location->_FTUEIndicator;
    entry._selectionButton = location->_btnSelection;
    entry._globalLocationData = location->_data;
    tutorial->_globalLocationsCallToActions[Step::GO_TO_PVP_ANTENNA] = entry;
  }
  if (tutorial->_globalLocationsCallToActions.empty()) {
    engine::Log::Error("PvpTutorialScreens: the world view has no PvP location");
  }
}

}  // namespace burrow
