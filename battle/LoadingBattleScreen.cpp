/*
 * Covers the view while a battle scene or the internal map is loaded on top of the current scenes,
 * and shows how far the load has got. Game events drive it: OnShowLoadingBattle opens the screen
 * with the current location's picture and name, GoToBattle only starts the load and doesn't open
 * the screen, and EnterGlobalLocation does both. The loads run as coroutines that hide the screen
 * and tell the rest of the game through events how they ended. ContentToHideAtBattle follows the
 * same battle start and return events.
 */
#include "battle/LoadingBattleScreen.h"

#include "backend/records/GlobalLocationData.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "engine/AsyncOperation.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"

namespace burrow {

namespace {
// Null also when there is no player, so callers have one pointer to test.
GameSceneManagers* Managers() {
  PlayerData* player = PlayerData::Instance();
  return player ? player->SceneManagers() : nullptr;
}
}  // namespace

void LoadingBattleScreen::Awake() {
  // A canvas that is already set wins over the one on this object. It must be found before
  // Show(false), which does nothing without a canvas.
  if (!_canvas) {
    if (auto* canvas = GetComponent<engine::ui::Canvas>()) _canvas = canvas->refAs<engine::ui::Canvas>();
  }
  Show(false);
  GameEvents::OnShowLoadingBattle.Add(this, &LoadingBattleScreen::ShowLoading);
  GameEvents::GoToBattle.Add(this, &LoadingBattleScreen::GoToBattle);
  GameEvents::EnterGlobalLocation.Add(this, &LoadingBattleScreen::EnterGlobalLocation);
  OnSetCurrentLocation.Add(this, &LoadingBattleScreen::SetCurrentLocation);
}

// The events can outlive this object, so each handler added in Awake is removed here; otherwise a
// later event would call a destroyed screen.
void LoadingBattleScreen::OnDestroy() {
  GameEvents::OnShowLoadingBattle.Remove(this, &LoadingBattleScreen::ShowLoading);
  GameEvents::GoToBattle.Remove(this, &LoadingBattleScreen::GoToBattle);
  GameEvents::EnterGlobalLocation.Remove(this, &LoadingBattleScreen::EnterGlobalLocation);
  OnSetCurrentLocation.Remove(this, &LoadingBattleScreen::SetCurrentLocation);
}

void LoadingBattleScreen::Show(bool shown) {
  if (engine::ui::Canvas* canvas = _canvas.get()) canvas->set_enabled(shown);
}

void LoadingBattleScreen::ShowLoading() {
  if (engine::ui::Image* fill = _imgProgressBarFill.get()) fill->set_fillAmount(0);
  // A location set earlier is kept; the selected one is asked for only when there is none. If that
  // gives nothing either, the screen still opens, with an empty name and the preview switched off.
  if (!_currentLocation) {
    if (GameSceneManagers* managers = Managers()) _currentLocation = managers->SelectedGlobalLocation();
  }
  if (!_currentLocation) engine::Log::Error("Loading screen with NULL current global location data");
  if (engine::ui::Image* preview = _imgBattlePreview.get()) {
    preview->sprite = _currentLocation ? std::make_shared<const engine::Sprite>(engine::Sprite{_currentLocation->PicPreview})
                                       : nullptr;
    preview->set_enabled(_currentLocation != nullptr);
  }
  if (engine::ui::Text* name = _txtPreviewName.get()) name->text = _currentLocation ? _currentLocation->LocationName : "";
  Show(true);
}

// Without managers the location becomes null, so the next ShowLoading tries the selected one
// instead.
void LoadingBattleScreen::SetCurrentLocation(std::string uid) {
  GameSceneManagers* managers = Managers();
  _currentLocation = managers ? managers->GetGlobalLocationDataByUID(uid) : nullptr;
}

// The coroutine gets a pointer, not a copy. When the scene can't be loaded it reads the point
// again after the end of the frame, so the point must live at least that long.
void LoadingBattleScreen::GoToBattle(PointLocationData& point) { StartCoroutine(LoadBattle(&point)); }

void LoadingBattleScreen::EnterGlobalLocation(std::string uid) {
  // Comes first because ShowLoading draws whichever location is current.
  SetCurrentLocation(uid);
  ShowLoading();
  StartCoroutine(LoadInternalView());
}

engine::Routine LoadingBattleScreen::LoadBattle(PointLocationData* point) {
  if (engine::ui::Text* message = _txtMessage.get()) message->text = "LOADING BATTLE...";
  const std::string scene = point->SceneRelated;
  std::shared_ptr<engine::AsyncOperation> load =
      engine().HasScene(scene) ? engine().LoadScene(scene, engine::LoadSceneMode::Additive) : nullptr;
  if (!load) {
    // No battle to wait for: say so and take the player back rather than hold the screen,
    // once every listener of the start has had it.
    co_await engine::WaitForEndOfFrame{};
    engine::Log::Error("Battle scene '" + scene + "' couldn't be loaded");
    Show(false);
    GameEvents::OnThrowException.Invoke({ErrorManager::GameExceptionOrigin::CLIENT_LOGIC,
                                         ErrorManager::GameExceptionType::START_BATTLE,
                                         "Battle scene '" + scene + "' couldn't be loaded"});
    // This path ends here without raising OnLoadingBattleHasFinished, so listeners learn of the
    // failure from these two events.
    GameEvents::BackFromBattle.Invoke(*point, false);
    co_return;
  }
  while (!load->isDone()) {
    // A progress of 0.9 counts as a full bar, so 0.45 fills half of it.
    if (engine::ui::Image* fill = _imgProgressBarFill.get()) fill->set_fillAmount(load->progress() / 0.9f);
    co_await engine::NextFrame{};
  }
  // Fills the bar even if the load was done before the loop began. The wait then lets the full bar
  // be drawn before the screen goes.
  if (engine::ui::Image* fill = _imgProgressBarFill.get()) fill->set_fillAmount(1);
  co_await engine::WaitForEndOfFrame{};
  Show(false);
  // Listeners hear of the finished load one second after the screen is hidden, not together with
  // it.
  co_await engine::WaitForSeconds{1.0f};
  GameEvents::OnLoadingBattleHasFinished.Invoke();
}

engine::Routine LoadingBattleScreen::LoadInternalView() {
  if (engine::ui::Text* message = _txtMessage.get()) message->text = "LOADING MAP...";
  std::shared_ptr<engine::AsyncOperation> load = engine().HasScene(kInternalViewScene)
                                                     ? engine().LoadScene(kInternalViewScene, engine::LoadSceneMode::Additive)
                                                     : nullptr;
  if (!load) {
    engine::Log::Error(std::string("Map scene '") + kInternalViewScene + "' couldn't be loaded");
  } else {
    while (!load->isDone()) {
      if (engine::ui::Image* fill = _imgProgressBarFill.get()) fill->set_fillAmount(load->progress() / 0.9f);
      co_await engine::NextFrame{};
    }
    if (engine::ui::Image* fill = _imgProgressBarFill.get()) fill->set_fillAmount(1);
    co_await engine::WaitForEndOfFrame{};
  }
  // Reached after a failed load too, so the screen doesn't stay up and whoever waits for the event
  // still gets it.
  Show(false);
  GameEvents::OnLoadingInternalViewHasFinished.Invoke();
}

// LoadBattle raises BackFromBattle itself when its scene can't be loaded, so what is hidden here
// returns even if no battle starts.
void ContentToHideAtBattle::Awake() {
  GameEvents::GoToBattle.Add(this, &ContentToHideAtBattle::HideContent);
  GameEvents::BackFromBattle.Add(this, &ContentToHideAtBattle::ShowContent);
}

void ContentToHideAtBattle::OnDestroy() {
  GameEvents::GoToBattle.Remove(this, &ContentToHideAtBattle::HideContent);
  GameEvents::BackFromBattle.Remove(this, &ContentToHideAtBattle::ShowContent);
}

}  // namespace burrow
