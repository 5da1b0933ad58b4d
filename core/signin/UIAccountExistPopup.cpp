/*
 * Asks in two steps whether to load another saved player in place of the current one. The found
 * account arrives through a hook into a static record, and enabling the pop-up writes the first
 * question from that record. The step on show is kept in selectedOption, and both button handlers
 * read it to decide between changing the text and closing the screen. The hook is set while the
 * pop-up is being built, so building has to come before an account is reported.
 */
#include "core/signin/UIAccountExistPopup.h"


#include <memory>

#include "core/PopupLayout.h"
#include "core/signin/ConnectionStatus.h"
#include "core/signin/GameServicesAccount.h"
#include "core/signin/MyProfile.h"
#include "engine/Log.h"
#include "engine/Unicode.h"
#include "engine/ui/Query.h"

namespace burrow {

namespace {
// Replaces just the first "{0}"; a format without the marker comes back unchanged.
std::string WithDate(const char* format, int64_t date) {
  std::string text = format;
  const std::string at = "{0}";
  if (const size_t pos = text.find(at); pos != std::string::npos) {
    text.replace(pos, at.size(), UIAccountExistPopup::EpochToDateString(date));
  }
  return text;
}
}  // namespace

void UIAccountExistPopup::Build(engine::GameObject& screen) {
  using namespace layout;
  // The watchdog hands the found account over before it shows the screen.
  ConnectionStatus::storeOtherAccountInfo = [](const PlayerInfoSmall& info) { newAccountInfo = info; };
  UIAccountExistPopup& popup = screen.AddComponent<UIAccountExistPopup>();
  popup.message = Label(screen, "Message").refAs<engine::ui::Text>();
  engine::ui::Button& yes = LabelledButton(screen, "YesButton", "YES");
  engine::ui::Button& no = LabelledButton(screen, "NoButton", "NO");
  // The listeners capture this reference and test it on each click, so they do not rely on a bare
  // pointer to the pop-up.
  const engine::Ref<UIAccountExistPopup> self = popup.refAs<UIAccountExistPopup>();
  yes.onClick.AddListener([self] {
    if (self) self->OnClickYesAnotherAccount();
  });
  no.onClick.AddListener([self] {
    if (self) self->OnClickNoAnotherAccount();
  });
}

void UIAccountExistPopup::EnsureOn(ConnectionStatus& watchdog) {
  const auto& screen = watchdog.screens[static_cast<size_t>(ConnectionStatus::CSSreen::AccountExist)];
  // The search includes children because the pop-up may sit on "Content" instead of the screen
  // itself. Without this test a second call would add another label and pair of buttons.
  if (!screen || screen->GetComponentInChildren<UIAccountExistPopup>()) return;
  engine::GameObject* content = engine::ui::FindChild(*screen, "Content");
  Build(content ? *content : *screen);
}

std::string UIAccountExistPopup::EpochToDateString(int64_t date) { return EpochToDateString(date, {}, {}); }

std::string UIAccountExistPopup::EpochToDateString(int64_t date, const std::string& timeZoneId,
                                                   const std::string& localeId) {
  std::optional<std::string> text = engine::unicode::ShortDate(date, timeZoneId, localeId);
  // With no formatted date the raw number is shown, so a date of 0 reads "0".
  if (!text) {
    engine::Log::Warning("<b>UIAccountExistPopup</b> - no date format for the locale");
    return std::to_string(date);
  }
  return std::move(*text);
}

void UIAccountExistPopup::ShowQuestion() {
  // Going back to the first step here means that a pop-up closed at the confirmation opens with
  // the question again.
  selectedOption = CurrentScreen::main;
  layout::SetText(message, WithDate(kQuestion, newAccountInfo.creationTime));
}

void UIAccountExistPopup::OnClickYesAnotherAccount() {
  MyProfile* profile = MyProfile::Instance();
  // A missing profile counts as not linked, so it also leads to the confirmation, with a date of
  // 0. A linked profile skips this branch and loads on the first YES; otherwise the second YES
  // gets past it because the step is then removeCurrent.
  if (selectedOption == CurrentScreen::main && !(profile && profile->SocialLinked())) {
    // The current account has no game-services link: loading the other one loses it.
    layout::SetText(message, WithDate(kConfirmation, profile ? profile->creationTime : 0));
    selectedOption = CurrentScreen::removeCurrent;
    return;
  }
  if (profile) profile->ForceSocialLogin();
  if (ConnectionStatus* watchdog = ConnectionStatus::Instance()) watchdog->HideAll(true);
}

void UIAccountExistPopup::OnClickNoAnotherAccount() {
  // NO at the confirmation only steps back to the question; it takes a NO at the question to close
  // the screen and log out.
  if (selectedOption == CurrentScreen::removeCurrent) {
    ShowQuestion();
    return;
  }
  if (ConnectionStatus* watchdog = ConnectionStatus::Instance()) {
    watchdog->freeze = false;
    watchdog->HideAll(true);
  }
  GameServicesAccount::Logout();
}

}  // namespace burrow
