/*
 * Lets the player rename themselves by passing a checked name and price to MyProfile, and puts the
 * same name rules in front of both the free and the paid change. Waking hides the canvas and hooks
 * up the field, buttons and events; from then on the open event leads to Open, which fixes the
 * price and the mode that the later steps rely on. Typing passes the character filter and then
 * updates the buy button, and a press on either confirm button runs the length and currency checks
 * before the request goes out. The reply comes back later, either closing the pop-up through
 * Renamed or showing an error line.
 */
#include "pvp/PopupChangeDisplayName.h"

#include <algorithm>

#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "core/Utils.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "engine/Unicode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "player/PlayerData.h"
#include "pvp/PVPTutorialManager.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

namespace {

// The code points of a UTF-8 text; a malformed byte reads as U+FFFD, as the input field
// hands it over.
std::vector<char32_t> CodePoints(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    // The lead byte's high bits give the sequence length, and 0 marks a byte that can't start one.
    // Example: C3 A9 has length 2, keeps 0x03 from the lead, and (0x03 << 6) | 0x29 gives U+00E9.
    size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    char32_t value = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    // The size test comes before the loop, so a sequence cut off at the end of the text is not
    // read past it.
    bool good = length != 0 && i + length <= s.size();
    for (size_t k = 1; good && k < length; ++k) {
      good = (byte(i + k) & 0xC0) == 0x80;
      value = (value << 6) | (byte(i + k) & 0x3F);
    }
    out.push_back(good ? value : 0xFFFD);
    // A bad sequence moves on by one byte only: the loop still advances when the length is 0, and
    // the bytes after the bad lead are read afresh.
    i += good ? length : 1;
  }
  return out;
}

bool Contains(const std::vector<char32_t>& list, char32_t c) { return std::find(list.begin(), list.end(), c) != list.end(); }

}  // namespace

// ---------------------------------------------------------------- the HUD's button

PopupChangeDisplayName::ChangeNameButtonController::ChangeNameButtonController(engine::ui::Button& button)
    : button(button.refAs<engine::ui::Button>()) {
  // The handler captures nothing, so a click does not depend on the controller's lifetime. Without
  // a tutorial manager the click is ignored, just as during the tutorial.
  listener_ = button.onClick.AddListener([] {
    const PVPTutorialManager* tutorial = PVPTutorialManager::Instance();
    if (tutorial && tutorial->IsTutorialFinished()) OnOpenChangeNamePopup.Invoke();
  });
}

// The button may be gone before the controller; then only the stored id is dropped.
void PopupChangeDisplayName::ChangeNameButtonController::Teardown() {
  if (!listener_) return;
  if (engine::ui::Button* b = button.get()) b->onClick.RemoveListener(*listener_);
  listener_.reset();
}

// ---------------------------------------------------------------- the pop-up

void PopupChangeDisplayName::Awake() {
  // Open and closed are just the canvas being enabled or not. The component itself stays active
  // while hidden, so it can still receive the open event.
  if (auto* own = GetComponent<engine::ui::Canvas>()) {
    canvas = own->refAs<engine::ui::Canvas>();
    own->set_enabled(false);
  }
  if (allowedCharactersTextAsset) allowedCharacters = CodePoints(*allowedCharactersTextAsset);
  if (bannedCharactersTextAsset) bannedCharacters = CodePoints(*bannedCharactersTextAsset);
  // The control callbacks and the rename reply hold this reference instead of a bare pointer and
  // test it before use, because they can run after the pop-up is gone.
  const auto self = refAs<PopupChangeDisplayName>();
  if (_nameInputField) {
    _nameInputField->onValidateInput = [self](char32_t c) { return self && self->ValidateCharacter(c); };
    _nameInputField->onValueChanged.AddListener([self](const std::string& text) {
      if (self) self->OnInputChanged(text);
    });
  }
  // This handler and the market one below capture the bare pointer, so OnDestroy has to remove
  // both from the static events.
  OnOpenChangeNamePopup.Add(this, [this] { Open(); });
  const auto bind = [&self](const engine::Ref<engine::ui::Button>& button, void (PopupChangeDisplayName::*handler)()) {
    if (!button) return;
    button->onClick.AddListener([self, handler] {
      if (PopupChangeDisplayName* popup = self.get()) (popup->*handler)();
    });
  };
  // Both confirm buttons share one handler; the price stored by Open is what tells a free change
  // from a paid one.
  bind(freeNameChangeButton, &PopupChangeDisplayName::Confirm);
  bind(buyNameChangeButton, &PopupChangeDisplayName::Confirm);
  bind(cancelButton, &PopupChangeDisplayName::Cancel);
  bind(fullscreenCloseButton, &PopupChangeDisplayName::FullscreenClose);
  GameEvents::OnOpenMarket.Add(this, [this](MarketFocusType) { Close(); });
}

void PopupChangeDisplayName::OnDestroy() {
  OnOpenChangeNamePopup.RemoveAll(this);
  GameEvents::OnOpenMarket.RemoveAll(this);
  // The controls are the pop-up's own and go with it; the field's hook must not outlive it.
  if (_nameInputField) _nameInputField->onValidateInput = nullptr;
}

bool PopupChangeDisplayName::IsOpen() const { return canvas && canvas->enabled(); }

bool PopupChangeDisplayName::ValidateCharacter(char32_t c) const {
  if (bannedCharacters && !bannedCharacters->empty() && Contains(*bannedCharacters, c)) return false;
  return !allowedCharacters || allowedCharacters->empty() || Contains(*allowedCharacters, c);
}

void PopupChangeDisplayName::Open() {
  engine::Log::Info("Open PopupChangeDisplayName");
  if (canvas) canvas->set_enabled(true);
  DisableErrorText();
  // Set, not typed: the current name is the server's and is not filtered again.
  if (_nameInputField) _nameInputField->text = PlayerProfile::name;
  // The field now holds the current name, so there is nothing to buy until OnInputChanged sees a
  // different text.
  if (buyNameChangeButton) buyNameChangeButton->interactable = false;

  const PlayerData* player = PlayerData::Instance();
  // Without player data the price is that of a player who has made no changes.
  const int changesMade = player ? player->PlayerProgressData().nameChangeCount : 0;
  hcCost = TitleData::gameData.GetNameChangeCost(changesMade);
  if (hcCostText) hcCostText->text = Utils::FormatN0(hcCost);

  // Kept apart from the price because Close also sets hcCost to 0; the flag holds its value until
  // the next Open.
  freeMode_ = hcCost == 0;
  layout::SetShown(freeNameChangeButton, freeMode_);
  layout::SetShown(buyNameChangeButton, !freeMode_);
  layout::SetShown(cancelButton, !freeMode_);
}

void PopupChangeDisplayName::Close() {
  if (canvas) canvas->set_enabled(false);
  hcCost = 0;
}

// Only the buy button is locked for an unchanged name. The free button is left alone, so a free
// change can confirm the name the player already has.
void PopupChangeDisplayName::OnInputChanged(const std::string& text) {
  if (buyNameChangeButton) buyNameChangeButton->interactable = text != PlayerProfile::name;
}

// Checks run from length to currency, and the first failure ends the attempt with the pop-up still
// open. Passing them does not close it either: that waits for the success callback.
void PopupChangeDisplayName::Confirm() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  const std::string name = _nameInputField ? _nameInputField->text : std::string();
  const size_t units = engine::unicode::Utf16Length(name);
  if (units < kMinCharacters) return ShowError(ErrorType::NEED_MORE_CHARACTERS);
  if (units > kMaxCharacters) return ShowError(ErrorType::TOO_MUCH_CHARACTERS);
  const PlayerData* player = PlayerData::Instance();
  // A price equal to the balance is accepted, so a free change passes with a balance of 0, while
  // 249 against a price of 250 raises the event.
  if (!player || player->HardCurrency < hcCost) {
    GameEvents::OnErrorHardCurrencyNotEnough.Invoke();
    return;
  }
  MyProfile* profile = MyProfile::Instance();
  if (!profile) return;
  const auto self = refAs<PopupChangeDisplayName>();
  profile->SetPlayerName(
      name, hcCost,
      MyProfile::NameSuccessCallback([self](const NameChangeRequest& reply) {
        if (PopupChangeDisplayName* popup = self.get()) popup->Renamed(reply);
      }),
      [self](ErrorType type) {
        if (PopupChangeDisplayName* popup = self.get()) popup->ShowError(type);
      });
}

void PopupChangeDisplayName::Renamed(const NameChangeRequest& reply) {
  // The server's count, so that the next opening offers the next price.
  if (reply.nameChangeCount) {
    if (PlayerData* player = PlayerData::Instance()) {
      profile::PlayerProgressData progress = player->PlayerProgressData();
      // A negative count from the reply is stored as 0. A reply without a count skips this block
      // and leaves the progress untouched.
      progress.nameChangeCount = std::max(0, *reply.nameChangeCount);
      player->SetPlayerProgressData(std::move(progress));
    }
  }
  Close();
}

void PopupChangeDisplayName::ShowError(ErrorType type) {
  if (nameChangeErrorText) {
    switch (type) {
      case ErrorType::NAME_TAKEN:
        nameChangeErrorText->text = _errorMessages[0];
        break;
      case ErrorType::NEED_MORE_CHARACTERS:
        nameChangeErrorText->text = _errorMessages[1];
        break;
      case ErrorType::TOO_MUCH_CHARACTERS:
        nameChangeErrorText->text = _errorMessages[2];
        break;
      // These two have no text of their own, so the line is shown with whatever it held before.
      case ErrorType::NO_ERROR:
      case ErrorType::VALIDATION:
        break;
    }
    nameChangeErrorText->gameObject().SetActive(true);
  }
}

void PopupChangeDisplayName::DisableErrorText() {
  if (nameChangeErrorText) nameChangeErrorText->gameObject().SetActive(false);
}

void PopupChangeDisplayName::FullscreenClose() {
  if (freeMode_) return;
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  Close();
}

void PopupChangeDisplayName::Cancel() {
  // The button is hidden in free mode, but the method is public, so the guard also covers direct
  // calls.
  if (freeMode_) return;
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  Close();
}

}  // namespace burrow
