/*
 * Turns game events about refused actions and failures into one message screen with a warning form
 * and an error form. Each event handler picks a text and passes it to a form, which sets the
 * title, the message and the buttons, enables the canvas and then announces that the popup is
 * showing. A new message replaces the present one; nothing is queued. Buttons hide the canvas
 * first and then raise events that lead elsewhere, and most also announce the close. Awake and
 * OnDestroy must subscribe and unsubscribe the same pairs of event and handler.
 */
#include "core/ErrorMessagePopup.h"

#include "backend/records/UnitInfoData.h"
#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "engine/Application.h"

namespace burrow {

// Creates every title and button that either form may need; the forms only switch them on and off
// later. The canvas goes on the popup's own object, where Awake looks for it.
void ErrorMessagePopup::Build(engine::GameObject& root) {
  using namespace layout;
  root.AddComponent<engine::ui::RectTransform>().Stretch();
  // Above the waiting indicator (950): a message shown while an operation still waits is
  // reachable without ending a wait that is not its own.
  root.AddComponent<engine::ui::Canvas>().sortingOrder = 960;
  ErrorMessagePopup& popup = root.AddComponent<ErrorMessagePopup>();

  // A dark sheet under the words, so that the screen behind does not read through them; it
  // lets taps through as before.
  engine::GameObject& shade = Child(root, "Backdrop");
  Rect(shade).Stretch();
  auto& sheet = shade.AddComponent<engine::ui::Image>();
  sheet.color = {0.04f, 0.05f, 0.07f, 0.92f};
  sheet.raycastTarget = false;

  popup._txtErrorTitle = Label(root, "ErrorTitle", "ERROR").refAs<engine::ui::Text>();
  popup._txtWarningTitle = Label(root, "WarningTitle", "WARNING").refAs<engine::ui::Text>();
  popup._txtMessage = Label(root, "Message").refAs<engine::ui::Text>();

  engine::ui::Button& close = LabelledButton(root, "CloseButton", "CLOSE");
  engine::ui::Button& ok = LabelledButton(root, "OkButton", "OK");
  engine::ui::Button& market = LabelledButton(root, "GoToMarketButton", "GO TO MARKET");
  engine::ui::Button& inventory = LabelledButton(root, "GoToInventoryButton", "GO TO INVENTORY");
  engine::ui::Button& quit = LabelledButton(root, "ResetGameButton", "QUIT GAME");
  // Both titles take the same place, so a form that turns one on has to turn the other off.
  Place(popup._txtErrorTitle->gameObject(), {0.06f, 0.62f}, {0.94f, 0.66f});
  Place(popup._txtWarningTitle->gameObject(), {0.06f, 0.62f}, {0.94f, 0.66f});
  Place(popup._txtMessage->gameObject(), {0.06f, 0.5f}, {0.94f, 0.6f});
  // CLOSE and OK split one row: 0.08 to 0.48 and 0.52 to 0.92 leave a gap of 0.04 between them.
  Place(close.gameObject(), {0.08f, 0.4f}, {0.48f, 0.46f});
  Place(ok.gameObject(), {0.52f, 0.4f}, {0.92f, 0.46f});
  Place(market.gameObject(), {0.08f, 0.32f}, {0.92f, 0.38f});
  Place(inventory.gameObject(), {0.08f, 0.24f}, {0.92f, 0.3f});
  // This is the slot of the market button, so these two must not be shown together. The inventory
  // button has the row beneath, from 0.24 to 0.3.
  Place(quit.gameObject(), {0.08f, 0.32f}, {0.92f, 0.38f});
  popup._btnClose = close.refAs<engine::ui::Button>();
  popup._btnOk = ok.refAs<engine::ui::Button>();
  popup._btnGoToMarket = market.refAs<engine::ui::Button>();
  popup._btnGoToInventory = inventory.refAs<engine::ui::Button>();
  popup._btnResetGame = quit.refAs<engine::ui::Button>();

  const engine::Ref<ErrorMessagePopup> self = popup.refAs<ErrorMessagePopup>();
  OnClick(close, self, &ErrorMessagePopup::Close);
  // OK and CLOSE do the same thing; a message asks for no decision.
  OnClick(ok, self, &ErrorMessagePopup::Close);
  OnClick(market, self, &ErrorMessagePopup::GoToMarket);
  OnClick(inventory, self, &ErrorMessagePopup::GoToInventory);
  OnClick(quit, self, &ErrorMessagePopup::ResetGameAfterError);
}

ErrorMessagePopup& ErrorMessagePopup::Create(engine::Engine& engine) {
  return layout::CreatePopup<ErrorMessagePopup>(engine);
}

// Hiding works through the canvas and leaves the object active. A handler added here needs its
// matching Remove in OnDestroy.
void ErrorMessagePopup::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) _canvas = canvas->refAs<engine::ui::Canvas>();
  if (_canvas) _canvas->set_enabled(false);
  layout::SetShown(_btnResetGame, false);

  GameEvents::OnErrorSoftCurrencyNotEnough.Add(this, &ErrorMessagePopup::SoftCurrencyNotEnough);
  GameEvents::OnErrorNotPassLevelUpRequirements.Add(this, &ErrorMessagePopup::NotPassLevelUpRequirements);
  GameEvents::OnExplorerTeamEmpty.Add(this, &ErrorMessagePopup::ExplorerTeamEmpty);
  GameEvents::OnBackendError.Add(this, &ErrorMessagePopup::BackendError);
  GameEvents::OnErrorPlayerProfileCleanData.Add(this, &ErrorMessagePopup::PlayerProfileCleanDataFailed);
  GameEvents::OnErrorAtInitialization.Add(this, &ErrorMessagePopup::ErrorAtInitialization);
  GameEvents::OnShowError.Add(this, &ErrorMessagePopup::ShowErrorText);
  GameEvents::OnStorageCapacityNotEnoughForCrateOpening.Add(this, &ErrorMessagePopup::StorageFullForCrateOpening);
  GameEvents::OnStorageCapacityNotEnoughForAirDropRewards.Add(this, &ErrorMessagePopup::StorageFullForAirDropRewards);
  GameEvents::OnStorageCapacityNotEnoughForClaimMissionReward.Add(this,
                                                                  &ErrorMessagePopup::StorageFullForMissionReward);
  GameEvents::OnStorageCapacityNotEnoughForClaimChapterReward.Add(this,
                                                                  &ErrorMessagePopup::StorageFullForChapterReward);
  GameEvents::OnRefrigeratorIsNeededBeforeNewRooms.Add(this, &ErrorMessagePopup::RefrigeratorIsNeeded);
  GameEvents::OnNoEventsForMissionAssistance.Add(this, &ErrorMessagePopup::NoEventsForMissionAssistance);
}

// The events are static and may outlive this popup, so a pair left subscribed would call into a
// destroyed object. Each Remove has to name the same method as its Add.
void ErrorMessagePopup::OnDestroy() {
  GameEvents::OnErrorSoftCurrencyNotEnough.Remove(this, &ErrorMessagePopup::SoftCurrencyNotEnough);
  GameEvents::OnErrorNotPassLevelUpRequirements.Remove(this, &ErrorMessagePopup::NotPassLevelUpRequirements);
  GameEvents::OnExplorerTeamEmpty.Remove(this, &ErrorMessagePopup::ExplorerTeamEmpty);
  GameEvents::OnBackendError.Remove(this, &ErrorMessagePopup::BackendError);
  GameEvents::OnErrorPlayerProfileCleanData.Remove(this, &ErrorMessagePopup::PlayerProfileCleanDataFailed);
  GameEvents::OnErrorAtInitialization.Remove(this, &ErrorMessagePopup::ErrorAtInitialization);
  GameEvents::OnShowError.Remove(this, &ErrorMessagePopup::ShowErrorText);
  GameEvents::OnStorageCapacityNotEnoughForCrateOpening.Remove(this, &ErrorMessagePopup::StorageFullForCrateOpening);
  GameEvents::OnStorageCapacityNotEnoughForAirDropRewards.Remove(this,
                                                                 &ErrorMessagePopup::StorageFullForAirDropRewards);
  GameEvents::OnStorageCapacityNotEnoughForClaimMissionReward.Remove(this,
                                                                     &ErrorMessagePopup::StorageFullForMissionReward);
  GameEvents::OnStorageCapacityNotEnoughForClaimChapterReward.Remove(this,
                                                                     &ErrorMessagePopup::StorageFullForChapterReward);
  GameEvents::OnRefrigeratorIsNeededBeforeNewRooms.Remove(this, &ErrorMessagePopup::RefrigeratorIsNeeded);
  GameEvents::OnNoEventsForMissionAssistance.Remove(this, &ErrorMessagePopup::NoEventsForMissionAssistance);
}

// ---- the two forms

void ErrorMessagePopup::ShowWarning(const std::string& message) {
  // Every button is set, including those that stay hidden, because the last message may have left
  // another combination behind.
  layout::SetActive(_txtErrorTitle, false);
  layout::SetActive(_txtWarningTitle, true);
  layout::SetText(_txtMessage, message);
  if (_canvas) _canvas->set_enabled(true);
  layout::SetShown(_btnClose, true);
  layout::SetShown(_btnOk, true);
  layout::SetShown(_btnResetGame, false);
  layout::SetShown(_btnGoToMarket, false);
  layout::SetShown(_btnGoToInventory, false);
  // Raised last, when title, text and buttons are already in place for a listener that looks at
  // the popup.
  GameEvents::OnShowErrorMessagePopup.Invoke();
}

// Differs from the warning in the title and in leaving OK untouched; the way on is to close the
// message.
void ErrorMessagePopup::ShowError(const std::string& message) {
  layout::SetText(_txtMessage, message);
  layout::SetActive(_txtErrorTitle, true);
  layout::SetActive(_txtWarningTitle, false);
  if (_canvas) _canvas->set_enabled(true);
  // OK keeps what the last form left (shown, in this layout).
  layout::SetShown(_btnClose, true);
  layout::SetShown(_btnResetGame, false);
  layout::SetShown(_btnGoToMarket, false);
  layout::SetShown(_btnGoToInventory, false);
  GameEvents::OnShowErrorMessagePopup.Invoke();
}

void ErrorMessagePopup::ShowStorageWarning(const std::string& message) {
  // Has to come first, because the warning form hides the inventory button that the next line
  // shows.
  ShowWarning(message);
  layout::SetShown(_btnGoToInventory, true);
}

// ---- buttons

void ErrorMessagePopup::Close() {
  // The canvas is off before the event goes out, so a listener finds the popup already hidden.
  Hide();
  GameEvents::OnCloseErrorMessagePopup.Invoke();
}

// The market is opened before the close is announced, so listeners to the close run when the
// market has already been asked for.
void ErrorMessagePopup::GoToMarket() {
  Hide();
  GameEvents::OnOpenMarket.Invoke(MarketFocusType::GOLD);
  GameEvents::OnCloseErrorMessagePopup.Invoke();
}

// Asks the market and the crate popup to close before it selects a character, so that they do not
// stay open along with the inventory. The close of this popup is announced last.
void ErrorMessagePopup::GoToInventory() {
  Hide();
  GameEvents::OnCloseMarketFromOutside.Invoke();
  GameEvents::OnCloseOpenCratePopupFromOutside.Invoke();
  // The first dweller at home; none (the empty uid) without a roster.
  std::string uid;
  // Both the callback and the roster it returns may be missing; the callback is tested before it
  // is called, since calling an empty std::function throws.
  if (const Roster* roster = dwellerRoster ? dwellerRoster() : nullptr) {
    for (const auto& dweller : *roster) {
      // Null entries and dwellers who are outside are passed over, and roster order decides
      // between the rest: with null, one outside, A at home and B at home, the uid is A's.
      if (dweller && !dweller->IsOutsideZizeriz) {
        uid = dweller->UID;
        break;
      }
    }
  }
  // The event is raised even when nobody is at home; listeners then get an empty uid.
  GameEvents::OnSelectedCharacterForShowingInventory.Invoke(uid);
  GameEvents::OnCloseErrorMessagePopup.Invoke();
}

// Ends the application itself, with no restart and no close event.
void ErrorMessagePopup::ResetGameAfterError() { engine::Application::Quit(); }

// Raises no event; each caller announces what follows. Title, text and buttons keep their state
// until the next form sets them.
void ErrorMessagePopup::Hide() {
  if (_canvas) _canvas->set_enabled(false);
}

// ---- event handlers

void ErrorMessagePopup::SoftCurrencyNotEnough() {
  ShowWarning("Money is not enough. Check your Money production at Zizeriz!");
}

void ErrorMessagePopup::NotPassLevelUpRequirements() {
  ShowWarning("Can't start upgrade because level up requirements aren't met yet");
}

// Like the storage and refrigerator messages, this text comes from a member rather than a literal
// in the handler.
void ErrorMessagePopup::ExplorerTeamEmpty() { ShowWarning(_explorerTeamEmpty); }

// The prefix tells the player where the failure came from: a text of "timeout" is shown as
// "Backend Error: timeout".
void ErrorMessagePopup::BackendError(std::string text) { ShowError("Backend Error: " + text); }

void ErrorMessagePopup::PlayerProfileCleanDataFailed() {
  ShowError("An error ocurred trying to clean player profile data from Server, the game will quit when you start it");
}

// The text is shown just as it arrives, without a prefix, so whoever raises the event has to
// supply a full sentence.
void ErrorMessagePopup::ErrorAtInitialization(std::string text) { ShowError(text); }

// Has the same body as the handler for initialization errors but answers a different event, so the
// two can change apart.
void ErrorMessagePopup::ShowErrorText(std::string text) { ShowError(text); }

// The four storage handlers differ only in their text; all use the storage form because making
// room in the inventory is the way to go on.
void ErrorMessagePopup::StorageFullForCrateOpening() { ShowStorageWarning(_notAvailableStorageSlotsForCrateItems); }

void ErrorMessagePopup::StorageFullForAirDropRewards() {
  ShowStorageWarning(_notAvailableStorageSlotsForAirDropRewards);
}

void ErrorMessagePopup::StorageFullForMissionReward() {
  ShowStorageWarning(_notAvailableStorageSlotsForMissionRewards);
}

void ErrorMessagePopup::StorageFullForChapterReward() {
  ShowStorageWarning(_notAvailableStorageSlotsForChapterRewards);
}

// Uses the plain warning, since a missing room is not solved by a visit to the inventory.
void ErrorMessagePopup::RefrigeratorIsNeeded() { ShowWarning(_refrigeratorIsNeededBeforeNewBuildings); }

void ErrorMessagePopup::NoEventsForMissionAssistance() { ShowWarning(_noEventsForMissionHelpAssistance); }

}  // namespace burrow
