/*
 * Builds the fatal-error screen, fills it from a reported exception and leads the player on to a
 * restart or a profile reset. A report arrives through the show-error event, is stored, and
 * decides by its origin which panel is visible. The buttons read that stored report again,
 * together with the player's present state, to choose the next step. Showing and hiding toggle the
 * canvas only, so the component keeps listening while nothing is on screen.
 */
#include "core/ErrorManagerPopup.h"

#include <string>

#include "core/AnalyticsReports.h"
#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "engine/Application.h"

namespace burrow {

// Fills in the references that the other methods work through, then wires the buttons. The canvas
// sits on the same object as the popup because Awake looks for it there.
void ErrorManagerPopup::Build(engine::GameObject& root) {
  using namespace layout;
  root.AddComponent<engine::ui::RectTransform>().Stretch();
  root.AddComponent<engine::ui::Canvas>().sortingOrder = 1000;  // above every other screen
  ErrorManagerPopup& popup = root.AddComponent<ErrorManagerPopup>();

  popup._txtTitle = Label(root, "Title").refAs<engine::ui::Text>();

  engine::GameObject& content = Child(root, "ContentPanel");
  Label(content, "Message", "Something went wrong. Restart the game to go on.");
  popup._txtErrorDebug = Label(content, "ErrorCode").refAs<engine::ui::Text>();
  popup._txtUserPlayerId = Label(content, "UserId").refAs<engine::ui::Text>();
  popup._txtGameVersion = Label(content, "Version").refAs<engine::ui::Text>();
  engine::ui::Button& contentRestart = LabelledButton(content, "RestartButton", "RESTART");
  engine::ui::Button& resetProfile = LabelledButton(content, "ResetProfileButton", "RESET PROFILE");
  popup._btnResetProfile = resetProfile.refAs<engine::ui::Button>();
  popup._contentPanel = content.ref();

  engine::GameObject& connectivity = Child(root, "ConnectivityIssuesPanel");
  Label(connectivity, "Message", "Connection problem. Restart the game to go on.");
  popup._txtErrorConnectivityDebug = Label(connectivity, "ErrorCode").refAs<engine::ui::Text>();
  popup._txtConnectivityIssueUserPlayerId = Label(connectivity, "UserId").refAs<engine::ui::Text>();
  popup._txtConnectivityIssueGameVersion = Label(connectivity, "Version").refAs<engine::ui::Text>();
  engine::ui::Button& connectivityRestart = LabelledButton(connectivity, "RestartButton", "RESTART");
  popup._connectivityIssuesPanel = connectivity.ref();

  engine::GameObject& reset = Child(root, "ResetProfilePanel");
  Label(reset, "Message", "Reset your profile and start the tutorial again?");
  engine::ui::Button& confirmReset = LabelledButton(reset, "ResetProfileButton", "RESET PROFILE");
  engine::ui::Button& resetRestart = LabelledButton(reset, "RestartButton", "RESTART");
  // Starts inactive because only Quit leads to this panel.
  reset.SetActive(false);
  popup._resetProfilePanel = reset.ref();

  engine::ui::Button& close = LabelledButton(root, "CloseButton", "CLOSE");

  const engine::Ref<ErrorManagerPopup> self = popup.refAs<ErrorManagerPopup>();
  OnClick(contentRestart, self, &ErrorManagerPopup::Quit);
  OnClick(connectivityRestart, self, &ErrorManagerPopup::Quit);
  // Both reset buttons share one handler. The one on the content panel is kept hidden by Awake and
  // ShowError, so the way to a reset goes through the panel that asks for confirmation.
  OnClick(resetProfile, self, &ErrorManagerPopup::ResetPlayerProfile);
  OnClick(confirmReset, self, &ErrorManagerPopup::ResetPlayerProfile);
  OnClick(resetRestart, self, &ErrorManagerPopup::RestartFromResetProfilePanel);
  OnClick(close, self, &ErrorManagerPopup::Close);
}

ErrorManagerPopup& ErrorManagerPopup::Create(engine::Engine& engine) {
  return layout::CreatePopup<ErrorManagerPopup>(engine);
}

void ErrorManagerPopup::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) _canvas = canvas->refAs<engine::ui::Canvas>();
  if (_canvas) _canvas->set_enabled(false);
  layout::SetShown(_btnResetProfile, false);
  GameEvents::OnErrorManagerShowError.Add(this, &ErrorManagerPopup::ShowError);
}

// The event is reached statically and does not belong to this object, so the same pair of object
// and method added in Awake has to be taken off here.
void ErrorManagerPopup::OnDestroy() { GameEvents::OnErrorManagerShowError.Remove(this, &ErrorManagerPopup::ShowError); }

// Both panels get the id, version and code before one of them is chosen, so either is complete
// when shown. The report is stored first because the lines below and the later button presses read
// it from the member.
void ErrorManagerPopup::ShowError(ErrorManager::GameException exception) {
  _currentGameException = std::move(exception);
  layout::SetText(_txtTitle, "ERROR");
  layout::SetText(_txtUserPlayerId, UserIdLine());
  layout::SetText(_txtConnectivityIssueUserPlayerId, UserIdLine());
  const std::string version = "v." + engine::Application::version();
  layout::SetText(_txtGameVersion, version);
  layout::SetText(_txtConnectivityIssueGameVersion, version);
  // The player sees the number of the type, for example [29], while analytics gets its name.
  const std::string code = "[" + std::to_string(static_cast<int32_t>(_currentGameException.type)) + "]";
  layout::SetText(_txtErrorDebug, code);
  layout::SetText(_txtErrorConnectivityDebug, code);

  AnalyticsReports::TrackError(ToString(_currentGameException.origin), ToString(_currentGameException.type),
                               _currentGameException.extraMessage);

  // Any origin other than CLIENT_LOGIC, NONE included, lands on the connectivity panel.
  const bool clientLogic = _currentGameException.origin == ErrorManager::GameExceptionOrigin::CLIENT_LOGIC;
  layout::SetActive(_contentPanel, clientLogic);
  layout::SetActive(_connectivityIssuesPanel, !clientLogic);
  // An earlier showing may have ended on the reset panel, so it is put away again here.
  layout::SetActive(_resetProfilePanel, false);
  layout::SetShown(_btnResetProfile, false);

  if (_canvas) _canvas->set_enabled(true);
  // Stops game time; no method of this class starts it again, Hide included.
  engine().set_timeScale(0);
}

// There is a space inside the colour tag and another after it, so the visible line has two before
// the id. Without a player the line ends after the label.
std::string ErrorManagerPopup::UserIdLine() const {
  return "<color=#F8CF42>USER ID: </color> " + (player ? player->Id() : std::string());
}

// The player pointer is tested first because the other two conditions call through it. The answer
// is worked out at each press and may change while the screen is open.
bool ErrorManagerPopup::CanResetProfile() const { return player && !player->Id().empty() && player->InTutorial(); }

// Does not end the application. A client-logic failure with a resettable profile swaps the content
// panel for the reset panel and keeps the screen up; in every other case the restart is announced
// and the screen hidden.
void ErrorManagerPopup::Quit() {
  layout::SetActive(_connectivityIssuesPanel, false);
  if (CanResetProfile() && _currentGameException.origin == ErrorManager::GameExceptionOrigin::CLIENT_LOGIC) {
    layout::SetActive(_contentPanel, false);
    layout::SetActive(_resetProfilePanel, true);
    return;
  }
  GameEvents::OnRestartGame.Invoke();
  Hide();
}

void ErrorManagerPopup::ResetPlayerProfile() {
  // The tutorial may have ended since the panel opened; then the press does nothing and the
  // panel's restart button remains as the way on.
  if (!CanResetProfile()) return;
  Hide();
  // The reset raises its own wait and ends it when it fails; one more here would outlive it.
  player->CleanData();
}

void ErrorManagerPopup::RestartFromResetProfilePanel() {
  GameEvents::OnRestartGame.Invoke();
  Hide();
}

void ErrorManagerPopup::Close() {
  // Game time stays stopped and later reports are dropped, so closing alone would leave
  // the player stuck: closing leads on with the restart, as every other way out does.
  GameEvents::OnRestartGame.Invoke();
  Hide();
}

// Panels and texts stay as they are, since ShowError sets them afresh.
void ErrorManagerPopup::Hide() {
  if (_canvas) _canvas->set_enabled(false);
}

}  // namespace burrow
