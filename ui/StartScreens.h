#pragma once

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace burrow {

class PlayerData;

// The start scene's error canvas: shown when the backend reports a failure, with a button
// that deletes the player's server profile and starts over.
class SplashScreenManager : public engine::Component {
 public:
  static constexpr const char* kDeleting = "Deleting profile";
  static constexpr const char* kDeleted = "Profile deleted";

  // Set in the scene.
  engine::Ref<engine::ui::Canvas> _canvas;
  engine::Ref<engine::ui::Text> _txtResponse;

  // Button. The status stays at "Deleting profile" when the server keeps the profile.
  void ResetPlayer();
  bool shown() const { return _canvas && _canvas->enabled(); }

  // Builds the canvas with its status text and reset button under `root`.
  static SplashScreenManager& Build(engine::GameObject& root);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowError();
  // Writes through the references only: the scene may restart while it waits.
  static engine::Task<void> RemoveProfile(engine::Ref<engine::ui::Text> status);
};

// The start screen of the game scene: shown when the scene wakes, over the whole game, until
// START. Clearing the data wipes the player's progress on the server too, so it asks first.
class StartScreen : public engine::Component {
 public:
  static constexpr const char* kClearDataQuestion = "Delete your progress?";

  // Set in the scene.
  engine::Ref<engine::ui::Canvas> _canvas;
  engine::Ref<PlayerData> _playerData;
  // The start and clear-data buttons, and the question that stands in for them.
  engine::Ref<engine::GameObject> _buttons;
  engine::Ref<engine::GameObject> _clearDataConfirmation;

  // Buttons.
  void StartGame();
  // CLEAR DATA: the question, in place of the buttons.
  void AskCleanData();
  void CancelCleanData();
  // Yes: asks every owner of locally saved state to wipe it (the player data's wipe resets
  // the server's profile and restarts the game).
  void CleanData();
  bool shown() const { return _canvas && _canvas->enabled(); }
  bool asking() const { return _clearDataConfirmation && _clearDataConfirmation->activeSelf(); }

  static StartScreen& Build(engine::GameObject& root);

 protected:
  void Awake() override;
};

}  // namespace burrow
