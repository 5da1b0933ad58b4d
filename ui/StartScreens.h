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

// The start screen with its start and clear-data buttons.
class StartScreen : public engine::Component {
 public:
  // Set in the scene.
  engine::Ref<engine::ui::Canvas> _canvas;
  engine::Ref<PlayerData> _playerData;

  // Buttons.
  void StartGame();
  // Asks every owner of locally saved state to wipe it.
  void CleanData();
  bool shown() const { return _canvas && _canvas->enabled(); }

  static StartScreen& Build(engine::GameObject& root);

 protected:
  void Awake() override;
};

}  // namespace burrow
