/*
 * Builds a large and a small overlay for help messages and switches between them, so that one at
 * most is on screen. ShowMessage puts the same text in both and shows the large one; Close swaps
 * to the small one, which can then keep the text in view without being filled again. Close also
 * counts its calls, and at a set count it opens one more message instead of announcing the close.
 */
#include "ui/GameSystemHelpMessaging.h"

#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

void SetShown(const engine::Ref<engine::ui::Canvas>& canvas, bool shown) {
  if (canvas) canvas->set_enabled(shown);
}

}  // namespace

GameSystemHelpMessaging& GameSystemHelpMessaging::Build(engine::GameObject& root) {
  using namespace layout;
  root.AddComponent<engine::ui::RectTransform>().Stretch();
  auto& help = root.AddComponent<GameSystemHelpMessaging>();
  engine::GameObject& popup = Child(root, "PopupMessage");
  popup.GetComponent<engine::ui::RectTransform>()->Stretch();
  help._canvasPopupMessage = popup.AddComponent<engine::ui::Canvas>().refAs<engine::ui::Canvas>();
  // Higher than the quick message's 690, so the large overlay draws over the small one.
  help._canvasPopupMessage->sortingOrder = 700;
  help._txtPopupMessage = Label(popup, "Message").refAs<engine::ui::Text>();
  OnClick(LabelledButton(popup, "CloseButton", "OK"), help.refAs<GameSystemHelpMessaging>(),
          &GameSystemHelpMessaging::Close);
  engine::GameObject& quick = Child(root, "QuickMessage");
  help._canvasQuickMessage = quick.AddComponent<engine::ui::Canvas>().refAs<engine::ui::Canvas>();
  help._canvasQuickMessage->sortingOrder = 690;
  help._txtQuickMessage = Label(quick, "Message").refAs<engine::ui::Text>();
  // Both overlays start hidden, whenever the builder's references arrive.
  SetShown(help._canvasPopupMessage, false);
  SetShown(help._canvasQuickMessage, false);
  return help;
}

void GameSystemHelpMessaging::Awake() {
  SetShown(_canvasPopupMessage, false);
  SetShown(_canvasQuickMessage, false);
}

void GameSystemHelpMessaging::ShowMessage(const std::string& message) {
  layout::SetText(_txtPopupMessage, message);
  layout::SetText(_txtQuickMessage, message);
  SetShown(_canvasPopupMessage, true);
  SetShown(_canvasQuickMessage, false);
  GameEvents::HelpMessageOpened.Invoke();
}

void GameSystemHelpMessaging::Close() {
  ++_currentStep;
  SetShown(_canvasPopupMessage, false);
  SetShown(_canvasQuickMessage, true);
  if (_playButtonClip) _playButtonClip();
  // With the default of 10, the tenth close leads straight into another message: ShowMessage hides
  // the small overlay again and raises HelpMessageOpened. That close raises no HelpMessageClosed;
  // the eleventh does.
  if (_currentStep == _lastStepIndication) {
    ShowMessage(_generateMoreGoldAndSoldiers);
  } else {
    GameEvents::HelpMessageClosed.Invoke();
  }
}

void GameSystemHelpMessaging::GameStart(PlayerData& playerData) {
  _playerData = playerData.refAs<PlayerData>();
  ShowMessage(_unlockGoldModule);
}

}  // namespace burrow
