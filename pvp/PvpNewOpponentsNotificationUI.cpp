/*
 * Shows a pop-up with one row per opponent when PVPManager reports new ones. Awake lays the pop-up
 * out, hides it, subscribes Setup to the report and wires the buttons; OnDestroy undoes the
 * subscriptions. Showing and hiding work through the canvas's enabled flag, while rows are kept in
 * a pool and reused from one report to the next.
 */
#include "pvp/PvpNewOpponentsNotificationUI.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "pvp/PVPManager.h"
#include "pvp/PvpPlayerDataDisplay.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

namespace {

// Without a sound manager the click is silent and the button still does its work.
void PlayButton() {
  if (SoundFxManager* sound = SoundFxManager::Instance()) sound->PlaySfx(Sfx::GENERIC_BUTTON);
}

}  // namespace

// Copies the layout function alone. References, pooled rows and listeners belong to one instance,
// and the copy gets its own when its Awake runs _build.
std::unique_ptr<engine::Component> PvpNewOpponentsNotificationUI::Clone() const {
  auto copy = std::make_unique<PvpNewOpponentsNotificationUI>();
  copy->_build = _build;
  return copy;
}

void PvpNewOpponentsNotificationUI::Awake() {
  // Must come first, because _build may set the canvas and buttons that the rest of Awake uses.
  if (_build) _build(*this);
  if (!_canvas) {
    if (auto* own = gameObject().GetComponent<engine::ui::Canvas>()) _canvas = own->refAs<engine::ui::Canvas>();
  }
  if (engine::ui::Canvas* canvas = _canvas.get()) canvas->set_enabled(false);
  PVPManager::OnReportNewOpponents.Add(this, &PvpNewOpponentsNotificationUI::Setup);
  const engine::Ref<PvpNewOpponentsNotificationUI> self = refAs<PvpNewOpponentsNotificationUI>();
  const auto wire = [&](const engine::Ref<engine::ui::Button>& button, void (PvpNewOpponentsNotificationUI::*op)()) {
    if (!button) return;
    // The listener holds a Ref and tests it before the call, so a click after this component is
    // gone does nothing.
    const uint64_t id = button->onClick.AddListener([self, op] {
      if (self) (self.get()->*op)();
    });
    // The id is kept with its button because RemoveListener needs it in OnDestroy.
    _listeners.emplace_back(button, id);
  };
  wire(_okButton, &PvpNewOpponentsNotificationUI::Ok);
  wire(_historyButton, &PvpNewOpponentsNotificationUI::History);
  wire(_closeButton, &PvpNewOpponentsNotificationUI::CloseClicked);
}

void PvpNewOpponentsNotificationUI::OnDestroy() {
  PVPManager::OnReportNewOpponents.Remove(this, &PvpNewOpponentsNotificationUI::Setup);
  for (auto& [button, id] : _listeners) {
    // A button may have been destroyed before this component.
    if (button) button->onClick.RemoveListener(id);
  }
  _listeners.clear();
}

// Switches off every pooled row, then gives each opponent the first inactive one and adds a row
// when none is left. With two pooled rows and three opponents, two are reused and one is created;
// a later report of one opponent leaves the other two hidden. The rows are filled even when Open()
// declines to show the pop-up.
void PvpNewOpponentsNotificationUI::Setup(std::vector<pvp::PvpPlayerData>& opponents) {
  Open();
  for (const auto& row : _opponentsDisplayPool) {
    if (row) row->gameObject().SetActive(false);
  }
  for (const pvp::PvpPlayerData& opponent : opponents) {
    PvpPlayerDataDisplay* row = nullptr;
    for (const auto& pooled : _opponentsDisplayPool) {
      if (pooled && !pooled->gameObject().activeSelf()) {
        row = pooled.get();
        break;
      }
    }
    if (!row) {
      engine::GameObject* parent = _opponentsDisplayContent.get();
      if (!parent || !_opponentInformationPrefab) break;
      row = &_opponentInformationPrefab(*parent);
      _opponentsDisplayPool.push_back(row->refAs<PvpPlayerDataDisplay>());
    }
    // Activating the row marks it as taken, so the search for the next opponent passes over it.
    row->gameObject().SetActive(true);
    row->Setup(opponent, false);
  }
}

void PvpNewOpponentsNotificationUI::Open() {
  const PVPManager* pvp = PVPManager::Instance();
  if (pvp && pvp->IsOpen) return;
  engine::ui::Canvas* canvas = _canvas.get();
  if (!canvas) return;
  engine::GameObject* content = _content.get();
  // On this path the canvas is not enabled here, so animateOpen has to do that itself.
  if (animateOpen && content) {
    animateOpen(*canvas, content->transform());
  } else {
    canvas->set_enabled(true);
  }
}

void PvpNewOpponentsNotificationUI::Close() {
  if (engine::ui::Canvas* canvas = _canvas.get()) canvas->set_enabled(false);
}

bool PvpNewOpponentsNotificationUI::IsShown() const { return _canvas && _canvas->enabled(); }

void PvpNewOpponentsNotificationUI::Ok() {
  PlayButton();
  // The pop-up is hidden before the PvP screen opens, so the two are not shown over each other.
  Close();
  if (PVPManager* pvp = PVPManager::Instance()) pvp->OpenPvpScreen();
}

void PvpNewOpponentsNotificationUI::History() {
  PlayButton();
  Close();
}

void PvpNewOpponentsNotificationUI::CloseClicked() {
  PlayButton();
  Close();
}

}  // namespace burrow
