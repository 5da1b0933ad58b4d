#include "ui/StartScreens.h"

#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "core/signin/MyProfile.h"
#include "engine/Log.h"
#include "player/PlayerData.h"

namespace burrow {

// ---- error canvas of the start scene

SplashScreenManager& SplashScreenManager::Build(engine::GameObject& root) {
  using namespace layout;
  root.AddComponent<engine::ui::RectTransform>().Stretch();
  auto& canvas = root.AddComponent<engine::ui::Canvas>();
  canvas.sortingOrder = 950;
  auto& splash = root.AddComponent<SplashScreenManager>();
  splash._canvas = canvas.refAs<engine::ui::Canvas>();
  Label(root, "Title", "Something went wrong");
  splash._txtResponse = Label(root, "Response").refAs<engine::ui::Text>();
  OnClick(LabelledButton(root, "ResetPlayerButton", "RESET PROFILE"), splash.refAs<SplashScreenManager>(),
          &SplashScreenManager::ResetPlayer);
  return splash;
}

void SplashScreenManager::Awake() {
  if (_canvas) _canvas->set_enabled(false);
  GameEvents::OnPlayfabError.Add(this, &SplashScreenManager::ShowError);
}

void SplashScreenManager::OnDestroy() { GameEvents::OnPlayfabError.Remove(this, &SplashScreenManager::ShowError); }

void SplashScreenManager::ShowError() {
  if (_canvas) _canvas->set_enabled(true);
}

void SplashScreenManager::ResetPlayer() { RemoveProfile(_txtResponse).Forget(); }

engine::Task<void> SplashScreenManager::RemoveProfile(engine::Ref<engine::ui::Text> status) {
  layout::SetText(status, kDeleting);
  MyProfile* profile = MyProfile::Instance();
  if (!profile) {
    engine::Log::Error("SplashScreenManager: no profile service to delete the profile with");
    co_return;
  }
  auto removal = profile->RemoveProfile();
  const bool deleted = co_await removal;
  if (deleted) layout::SetText(status, kDeleted);
}

// ---- start screen

StartScreen& StartScreen::Build(engine::GameObject& root) {
  using namespace layout;
  root.AddComponent<engine::ui::RectTransform>().Stretch();
  auto& canvas = root.AddComponent<engine::ui::Canvas>();
  canvas.sortingOrder = 800;
  auto& screen = root.AddComponent<StartScreen>();
  screen._canvas = canvas.refAs<engine::ui::Canvas>();
  const auto self = screen.refAs<StartScreen>();
  OnClick(LabelledButton(root, "StartButton", "START"), self, &StartScreen::StartGame);
  OnClick(LabelledButton(root, "CleanDataButton", "CLEAR DATA"), self, &StartScreen::CleanData);
  return screen;
}

void StartScreen::Awake() {
  if (_canvas) _canvas->set_enabled(true);
}

void StartScreen::StartGame() {
  if (_canvas) _canvas->set_enabled(false);
  PlayerData* player = _playerData ? _playerData.get() : PlayerData::Instance();
  if (!player) {
    engine::Log::Error("StartScreen: no player data to start the game with");
    return;
  }
  GameEvents::StartGame.Invoke(*player);
}

void StartScreen::CleanData() { GameEvents::CleanAllData.Invoke(); }

}  // namespace burrow
