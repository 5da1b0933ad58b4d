/*
 * Builds the cheats panel in code and keeps its read-only labels filled. Build creates the
 * objects, binds them to the component's references and hooks up the controls; Start then writes
 * the player id, level, version and segment texts. The tutorial label is written only by Init and
 * Initialized, and the currency labels only by UpdateCurrencyTexts, so each stays as built until
 * its method runs. Label text passes through layout::SetText, and player-dependent values come
 * from player(), which can be null.
 */
#include "ui/CheatsManager.h"

#include <charconv>

#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

// An integer as the panel's field accepts it: optional blanks around, an optional sign.
bool ParseInt(std::string_view text, int& value) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // std::from_chars accepts a minus sign but not a plus, so the plus is dropped by hand: " +42 "
  // becomes "42" and parses as 42.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  int parsed = 0;
  // An out-of-range number comes back as an error here, and the end pointer exposes trailing
  // characters: "12a" stops after "12" and is refused.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc{} || end != text.data() + text.size()) return false;
  // Written only on success, so a refused text leaves the caller's value as it was.
  value = parsed;
  return true;
}

// Format("+", 100, " MONEY") gives "+100 MONEY".
std::string Format(const char* before, int amount, const char* after) {
  return before + std::to_string(amount) + after;
}

}  // namespace

CheatsManager& CheatsManager::Build(engine::GameObject& root) {
  using namespace layout;
  root.AddComponent<engine::ui::RectTransform>().Stretch();
  auto& cheats = root.AddComponent<CheatsManager>();
  // The handlers below capture this reference instead of the component itself, so they can test
  // whether it still stands when a control fires.
  const auto self = cheats.refAs<CheatsManager>();
  engine::GameObject& panel = Child(root, "Panel");
  panel.GetComponent<engine::ui::RectTransform>()->Stretch();
  auto& canvas = panel.AddComponent<engine::ui::Canvas>();
  canvas.sortingOrder = 990;
  // The panel is hidden by disabling its canvas; its objects stay active and their labels can
  // still be written.
  canvas.set_enabled(false);
  cheats._panel = canvas.refAs<engine::ui::Canvas>();
  const auto text = [&panel](const char* name) { return Label(panel, name).refAs<engine::ui::Text>(); };
  cheats._txtPlayerId = text("PlayerId");
  cheats._txtPlayerLevel = text("PlayerLevel");
  cheats._txtVersion = text("Version");
  cheats._txtABSegment = text("ABSegment");
  cheats._txtFTUEState = text("FTUEState");
  cheats._txtCash = text("Cash");
  cheats._txtFood = text("Food");
  cheats._txtGold = text("Gold");
  cheats._txtGunpowder = text("Gunpowder");
  engine::GameObject& field = Child(panel, "PvpPointsInputField");
  cheats.pvpPointsInputField = field.AddComponent<engine::ui::InputField>().refAs<engine::ui::InputField>();
  cheats.pvpPointsInputField->contentType = engine::ui::InputField::ContentType::IntegerNumber;
  cheats.pvpPointsInputField->onEndEdit.AddListener([self](const std::string& typed) {
    if (self) self->SetGoalPvpPoints(typed);
  });
  OnClick(LabelledButton(panel, "CloseButton", "CLOSE"), self, &CheatsManager::Close);
  OnClick(LabelledButton(panel, "DebugConsoleButton", "HIDE CONSOLE"), self, &CheatsManager::ShowDebugConsole);
  engine::ui::Button& open = LabelledButton(root, "OpenPanelButton", "CHEATS");
  cheats._btnOpenPanel = open.refAs<engine::ui::Button>();
  OnClick(open, self, &CheatsManager::Open);
  // The button is hidden here, in Awake and again in Start, so a scene that shows it ends up with
  // it hidden too.
  SetShown(cheats._btnOpenPanel, false);
  return cheats;
}

void CheatsManager::Awake() {
  if (_panel) _panel->set_enabled(false);
  layout::SetShown(_btnOpenPanel, false);
}

void CheatsManager::Start() {
  LoadPlayerId();
  LoadPlayerLevel();
  layout::SetText(_txtVersion, engine::Application::version());
  layout::SetText(_txtABSegment, "AB Segment: " + TitleData::actualABTestSegment.segment);
  layout::SetShown(_btnOpenPanel, false);
}

// Prefers the reference cached by Initialized and otherwise looks up the current instance. Null
// when neither exists, which callers must check.
PlayerData* CheatsManager::player() const { return _playerData ? _playerData.get() : PlayerData::Instance(); }

void CheatsManager::ShowFTUEState() {
  const PlayerData* p = player();
  layout::SetText(_txtFTUEState, p && p->FTUEInProgress() ? "FTUE: ON" : "FTUE: OFF");
}

void CheatsManager::Init() { ShowFTUEState(); }

void CheatsManager::Initialized() {
  // With no instance yet, the earlier reference is kept and player() goes on falling back to the
  // lookup.
  if (PlayerData* p = PlayerData::Instance()) _playerData = p->refAs<PlayerData>();
  ShowFTUEState();
}

void CheatsManager::UpdateCurrencyTexts() {
  layout::SetText(_txtCash, Format("+", _currencyToGive, " MONEY"));
  layout::SetText(_txtFood, Format("+", _currencyToGive, " FOOD"));
  layout::SetText(_txtGold, Format("+", _currencyToGive, " GOLD"));
  layout::SetText(_txtGunpowder, Format("+", _currencyToGive, " GUNPOWDER"));
}

// Rewrites just the two labels taken from the profile and the player data.
void CheatsManager::PlayerProfileCleaned() {
  LoadPlayerId();
  LoadPlayerLevel();
}

void CheatsManager::LoadPlayerId() { layout::SetText(_txtPlayerId, "Player ID: " + PlayerProfile::id); }

void CheatsManager::LoadPlayerLevel() {
  const PlayerData* p = player();
  // Level 0 is shown while there is no player data.
  layout::SetText(_txtPlayerLevel, "Player Level " + std::to_string(p ? p->PlayerLevel() : 0));
}

void CheatsManager::SetGoalPvpPoints(const std::string& text) {
  // ParseInt has already stored the number in goalPvpPoints on success, and has left it alone on
  // failure, so the default is set below. "250" stores 250; "abc" or an empty field stores 1000.
  if (ParseInt(text, goalPvpPoints)) return;
  goalPvpPoints = kDefaultGoalPvpPoints;
  if (pvpPointsInputField) pvpPointsInputField->text = std::to_string(kDefaultGoalPvpPoints);
}

void CheatsManager::Close() {
  if (_panel) _panel->set_enabled(false);
}

// Sends false each time, so it hides the console and does not toggle it.
void CheatsManager::ShowDebugConsole() { GameEvents::OnDebugConsoleVisible.Invoke(false); }

void CheatsManager::ChangeEventsPanelState(bool aState) {
  engine::Log::Info(std::string("Change events panel state: ") + (aState ? "True" : "False"));
}

void CheatsManager::AddEvent(const std::string& aEventID) { engine::Log::Info("Adding event: " + aEventID); }

}  // namespace burrow
