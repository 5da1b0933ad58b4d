/*
 * Builds two full-screen canvases in code and handles their buttons. The error canvas stays hidden
 * until a backend error is raised, and its button starts a profile deletion that runs on by
 * itself. The start screen is up from the moment it wakes; its buttons either hide it and raise
 * the start event, or swap in a question whose Yes raises the wipe event. Neither screen starts
 * the game or wipes data itself: the handlers of those events do.
 */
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
  // Higher than the start screen's 800, so an error is sorted above it.
  canvas.sortingOrder = 950;
  auto& splash = root.AddComponent<SplashScreenManager>();
  splash._canvas = canvas.refAs<engine::ui::Canvas>();
  Label(root, "Title", "Something went wrong");
  splash._txtResponse = Label(root, "Response").refAs<engine::ui::Text>();
  OnClick(LabelledButton(root, "ResetPlayerButton", "RESET PROFILE"), splash.refAs<SplashScreenManager>(),
          &SplashScreenManager::ResetPlayer);
  return splash;
}

// The canvas is switched off here and not in `Build`, while the component stays active to hear the
// error event.
void SplashScreenManager::Awake() {
  if (_canvas) _canvas->set_enabled(false);
  GameEvents::OnPlayfabError.Add(this, &SplashScreenManager::ShowError);
}

void SplashScreenManager::OnDestroy() { GameEvents::OnPlayfabError.Remove(this, &SplashScreenManager::ShowError); }

void SplashScreenManager::ShowError() {
  if (_canvas) _canvas->set_enabled(true);
}

// Nothing waits for the deletion, so its outcome shows in the status text alone.
void SplashScreenManager::ResetPlayer() { RemoveProfile(_txtResponse).Forget(); }

// Static and given the reference by value: the coroutine's own copy lasts across the wait, even
// when the component that started it is gone.
engine::Task<void> SplashScreenManager::RemoveProfile(engine::Ref<engine::ui::Text> status) {
  layout::SetText(status, kDeleting);
  MyProfile* profile = MyProfile::Instance();
  if (!profile) {
    // The status already reads "Deleting profile" and stays so, with the log naming the reason.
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
  // A screen of its own: the game behind it neither shows through nor takes its touches.
  engine::GameObject& backdrop = Child(root, "Backdrop");
  backdrop.GetComponent<engine::ui::RectTransform>()->Stretch();
  backdrop.AddComponent<engine::ui::Image>().color = {0.07f, 0.08f, 0.11f, 1};
  // The title and the choices in the middle band of the screen.
  engine::GameObject& content = Child(root, "Content");
  // The anchors span 80 percent of the width and 40 percent of the height, and the zero size delta
  // adds nothing to that.
  auto& band = *content.GetComponent<engine::ui::RectTransform>();
  band.anchorMin = {0.1f, 0.3f};
  band.anchorMax = {0.9f, 0.7f};
  band.sizeDelta = {0, 0};
  Label(content, "Title", "BURROW").fontSize = 72;

  engine::GameObject& buttons = Child(content, "Buttons");
  OnClick(LabelledButton(buttons, "StartButton", "START"), self, &StartScreen::StartGame);
  OnClick(LabelledButton(buttons, "CleanDataButton", "CLEAR DATA"), self, &StartScreen::AskCleanData);
  screen._buttons = buttons.ref();

  engine::GameObject& confirmation = Child(content, "ClearDataConfirmation");
  Label(confirmation, "Question", kClearDataQuestion);
  OnClick(LabelledButton(confirmation, "Yes", "Yes"), self, &StartScreen::CleanData);
  OnClick(LabelledButton(confirmation, "No", "No"), self, &StartScreen::CancelCleanData);
  // Starts hidden, so that the buttons and the question are not up together; the two methods that
  // swap them keep it so.
  confirmation.SetActive(false);
  screen._clearDataConfirmation = confirmation.ref();
  return screen;
}

void StartScreen::Awake() {
  if (_canvas) _canvas->set_enabled(true);
}

void StartScreen::AskCleanData() {
  layout::SetActive(_buttons, false);
  layout::SetActive(_clearDataConfirmation, true);
}

void StartScreen::CancelCleanData() {
  layout::SetActive(_clearDataConfirmation, false);
  layout::SetActive(_buttons, true);
}

void StartScreen::StartGame() {
  // The screen goes before the player data is looked up, so it closes even when there is none and
  // the game does not start.
  if (_canvas) _canvas->set_enabled(false);
  // Data set in the scene wins over the shared instance.
  PlayerData* player = _playerData ? _playerData.get() : PlayerData::Instance();
  if (!player) {
    engine::Log::Error("StartScreen: no player data to start the game with");
    return;
  }
  GameEvents::StartGame.Invoke(*player);
}

void StartScreen::CleanData() {
  // Done before the event is raised, so the question is already put away whatever the handlers do.
  CancelCleanData();  // the wipe's waiting indicator covers the screen until the restart
  GameEvents::CleanAllData.Invoke();
}

}  // namespace burrow
