/*
 * Shows what attacks made while the player was away did to the points, driven by two PVPManager
 * events that Awake subscribes to and OnDestroy leaves. The first runs Setup, which opens the
 * canvas, refills pooled rows from the attackers and shows their summed change as a provisional
 * total. The second brings the settled change, which overwrites that total once per fill. The
 * three buttons play a sound and close the report, and Ok then goes on to the PvP screen.
 */
#include "pvp/PvpPillageReportUI.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/Utils.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "pvp/PVPManager.h"
#include "pvp/PvpAttackerDisplay.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

namespace {

void PlayButton() {
  if (SoundFxManager* sound = SoundFxManager::Instance()) sound->PlaySfx(Sfx::GENERIC_BUTTON);
}

int Clamped(int64_t value) {
  // Two changes of 2,147,483,647 sum to 4,294,967,294, which is held at 2,147,483,647 here instead
  // of wrapping in the cast.
  return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void PvpPillageReportUI::Awake() {
  if (!canvas) {
    if (auto* own = gameObject().GetComponent<engine::ui::Canvas>()) canvas = own->refAs<engine::ui::Canvas>();
  }
  if (engine::ui::Canvas* c = canvas.get()) c->set_enabled(false);
  PVPManager::OpenPillageReportUI.Add(this, &PvpPillageReportUI::Setup);
  PVPManager::OnOfflineBattlesSettled.Add(this, &PvpPillageReportUI::OnOfflineBattlesSettled);
  const engine::Ref<PvpPillageReportUI> self = refAs<PvpPillageReportUI>();
  const auto wire = [&](const engine::Ref<engine::ui::Button>& button, void (PvpPillageReportUI::*op)()) {
    if (!button) return;
    const uint64_t id = button->onClick.AddListener([self, op] {
      if (self) (self.get()->*op)();
    });
    _listeners.emplace_back(button, id);
  };
  wire(okButton, &PvpPillageReportUI::Ok);
  wire(historyButton, &PvpPillageReportUI::History);
  wire(closeButton, &PvpPillageReportUI::CloseClicked);
}

void PvpPillageReportUI::OnDestroy() {
  PVPManager::OpenPillageReportUI.Remove(this, &PvpPillageReportUI::Setup);
  PVPManager::OnOfflineBattlesSettled.Remove(this, &PvpPillageReportUI::OnOfflineBattlesSettled);
  for (auto& [button, id] : _listeners) {
    if (button) button->onClick.RemoveListener(id);
  }
  _listeners.clear();
}

void PvpPillageReportUI::Setup(pvp::PvpResources& resources) {
  Open();
  // Deactivating a pooled row is what frees it. The search below takes the first inactive one, so
  // rows are reused in pool order and surplus rows stay hidden.
  for (const auto& row : attackerDisplayPool) {
    if (row) row->gameObject().SetActive(false);
  }
  int64_t total = 0;
  for (const pvp::PvpPillagerData& attacker : resources.pillagedBy) {
    total += PvpAttackerDisplay::PlayersChange(attacker.attackerDeltaPvpPoints);
    PvpAttackerDisplay* row = nullptr;
    for (const auto& pooled : attackerDisplayPool) {
      if (pooled && !pooled->gameObject().activeSelf()) {
        row = pooled.get();
        break;
      }
    }
    if (!row) {
      engine::GameObject* parent = attackerDisplayContent.get();
      if (!parent || !attackerDisplayPrefab) continue;  // the total still counts the attacker
      row = &attackerDisplayPrefab(*parent);
      attackerDisplayPool.push_back(row->refAs<PvpAttackerDisplay>());
    }
    // Activation marks the row as taken, so the search for the next attacker passes it over.
    row->gameObject().SetActive(true);
    row->Setup(attacker);
  }
  ShowTotal(Clamped(total));
  // Close leaves this flag alone, so a settlement that arrives after the report was shut still
  // updates the total.
  _awaitingSettlement = true;
}

void PvpPillageReportUI::OnOfflineBattlesSettled(int playersChange) {
  // The rows are the plan; the server drew each attack itself, so its change is the total.
  // A settlement with no fill waiting for it belongs to another report.
  if (!_awaitingSettlement) return;
  _awaitingSettlement = false;
  ShowTotal(playersChange);
}

void PvpPillageReportUI::ShowTotal(int total) {
  _total = total;
  if (engine::ui::Text* text = pvpPointsDeltaText.get()) text->text = Utils::FormatN0(total);
  // A total of zero leaves both arrows hidden.
  if (engine::GameObject* up = outcomeUpArrow.get()) up->SetActive(total > 0);
  if (engine::GameObject* down = outcomeDownArrow.get()) down->SetActive(total < 0);
}

void PvpPillageReportUI::Open() {
  if (engine::ui::Canvas* c = canvas.get()) c->set_enabled(true);
  OnTogglePillageReport.Invoke(true);
}

void PvpPillageReportUI::Close() {
  if (engine::ui::Canvas* c = canvas.get()) c->set_enabled(false);
  OnTogglePillageReport.Invoke(false);
}

bool PvpPillageReportUI::IsShown() const { return canvas && canvas->enabled(); }

void PvpPillageReportUI::Ok() {
  PlayButton();
  // Closing comes first, so the report is already hidden when the PvP screen opens.
  Close();
  if (PVPManager* pvp = PVPManager::Instance()) pvp->OpenPvpScreen();
}

void PvpPillageReportUI::History() {
  PlayButton();
  Close();
}

void PvpPillageReportUI::CloseClicked() {
  PlayButton();
  Close();
}

}  // namespace burrow
