#pragma once

#include <memory>
#include <string>

#include "core/ErrorManager.h"
#include "engine/Engine.h"
#include "engine/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"

namespace burrow {

// The fatal-error screen: shows the player's id, the version and the report's code, sends
// the report to analytics and offers the way on, a soft restart (or, for a client-logic
// failure during the first-time tutorial, a profile reset). Hidden until the error manager
// announces the first report.
class ErrorManagerPopup : public engine::Component {
 public:
  static constexpr const char* kTemplate = "UI/ErrorManagerPopup";

  // The signed-in player as the screen needs it. The profile and the player data live above
  // the core, so the game scene hands the screen this; without it the id line is empty and
  // no profile reset is offered.
  class Player {
   public:
    virtual ~Player() = default;
    // The backend id; empty before the sign-in.
    virtual std::string Id() const = 0;
    // The player data is in the scene and its tutorial is under way.
    virtual bool InTutorial() const = 0;
    // Wipes the player's data on the device, then has the server reset the profile.
    virtual void CleanData() = 0;
  };
  std::shared_ptr<Player> player;

  // Fills a template's root with the screen's layout.
  static void Build(engine::GameObject& root);
  // A new screen in the active scene (registers the template on first use).
  static ErrorManagerPopup& Create(engine::Engine& engine);

  void ShowError(ErrorManager::GameException exception);

  // Buttons.
  void Quit();
  void ResetPlayerProfile();
  void RestartFromResetProfilePanel();
  void Close();

  bool shown() const { return _canvas && _canvas->enabled(); }
  const ErrorManager::GameException& currentGameException() const { return _currentGameException; }

  // Layout (set by the builder).
  engine::Ref<engine::ui::Text> _txtTitle;
  engine::Ref<engine::ui::Text> _txtErrorDebug;
  engine::Ref<engine::ui::Text> _txtErrorConnectivityDebug;
  engine::Ref<engine::ui::Text> _txtUserPlayerId;
  engine::Ref<engine::ui::Text> _txtGameVersion;
  engine::Ref<engine::ui::Button> _btnResetProfile;
  engine::Ref<engine::GameObject> _resetProfilePanel;
  engine::Ref<engine::GameObject> _contentPanel;
  engine::Ref<engine::GameObject> _connectivityIssuesPanel;
  engine::Ref<engine::ui::Text> _txtConnectivityIssueUserPlayerId;
  engine::Ref<engine::ui::Text> _txtConnectivityIssueGameVersion;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Hide();
  // The player may reset the profile: the id is known, the game is in the tutorial.
  bool CanResetProfile() const;
  std::string UserIdLine() const;

  engine::Ref<engine::ui::Canvas> _canvas;
  ErrorManager::GameException _currentGameException;
};

}  // namespace burrow
