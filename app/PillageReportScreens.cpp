/*
 * Builds the report of attacks on the player's shelter: a sheet with a scrolling list of
 * attackers, the total change of points with an up and a down arrow, and the history and OK
 * buttons. No attacker rows are made here; the report gets the list's content object and
 * AttackerRow as the function that adds one row to it. The span helpers take left, right, bottom
 * and top as fractions of the parent, unlike the corner pairs of Place. The root is inactive until
 * the references are set.
 */
#include "app/PillageReportScreens.h"

#include <string>

#include "app/InventoryLayout.h"
#include "app/PvpCards.h"
#include "app/SpanLayout.h"
#include "core/PopupLayout.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "pvp/PvpAttackerDisplay.h"
#include "pvp/PvpPillageReportUI.h"
#include "pvp/PvpPlayerDataDisplay.h"
#include "pvp/PvpPoints.h"

namespace burrow {

namespace {

using namespace layout;
using namespace pvp_cards;
using engine::Color;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;
using span_layout::Caption;
using span_layout::Part;
using span_layout::Pressable;

// Height and gap together are the pitch of the list, 262 units a row; both the row's placement and
// the content's height use them.
constexpr float kRowHeight = 250;
constexpr float kRowGap = 12;

// An arrow of stacked bars, its head up or down.
engine::GameObject& Arrow(engine::GameObject& parent, const std::string& name, bool up, Color color) {
  engine::GameObject& arrow = Span(Child(parent, name), 0.8f, 0.92f, 0.1f, 0.9f);
  constexpr int kSteps = 5;
  // Five bars of height 0.11 starting at 0.45 end exactly at 1, so the step count, bar height and
  // start have to change together. The first bar spans 0 to 1 across, the last 0.4 to 0.6; a sixth
  // would have no width.
  for (int i = 0; i < kSteps; ++i) {
    // Widest at the head's base, narrowing to its tip.
    const float half = 0.5f - 0.1f * static_cast<float>(i);
    const float bottom = 0.45f + 0.11f * static_cast<float>(i);
    const float from = 0.5f - half, to = 0.5f + half;
    if (up) {
      Part(arrow, "Head " + std::to_string(i), from, to, bottom, bottom + 0.11f, color);
    } else {
      // The same bar mirrored top to bottom: the widest lies at 0.44 to 0.55, against the shaft,
      // and the tip at 0 to 0.11.
      Part(arrow, "Head " + std::to_string(i), from, to, 1 - bottom - 0.11f, 1 - bottom, color);
    }
  }
  if (up) {
    Part(arrow, "Shaft", 0.35f, 0.65f, 0, 0.45f, color);
  } else {
    Part(arrow, "Shaft", 0.35f, 0.65f, 0.55f, 1, color);
  }
  return arrow;
}

// The player's change against one attacker: one half shows, in the same place either way.
PvpPoints& ChangeWidget(engine::GameObject& parent) {
  engine::GameObject& o = Span(Child(parent, "Points"), 0.46f, 0.98f, 0.06f, 0.5f);
  auto& points = o.AddComponent<PvpPoints>();
  // The half has to be assigned before the next lines, which reach it through the reference to add
  // its captions. The value text starts blank, while the caption beside it is fixed.
  points._winObject = Span(Child(o, "Win"), 0, 1, 0, 1).ref();
  Caption(*points._winObject, "Caption", "YOUR POINTS", 0, 0.6f, 0.1f, 0.8f, 28, kWinColor);
  points._txtWin = Caption(*points._winObject, "Value", "", 0.6f, 1, 0.05f, 0.9f, 40, kWinColor).refAs<Text>();
  points._loseObject = Span(Child(o, "Lose"), 0, 1, 0, 1).ref();
  Caption(*points._loseObject, "Caption", "YOUR POINTS", 0, 0.6f, 0.1f, 0.8f, 28, kLoseColor);
  points._txtLose = Caption(*points._loseObject, "Value", "", 0.6f, 1, 0.05f, 0.9f, 40, kLoseColor).refAs<Text>();
  return points;
}

// One attacker: its card on top; below, whether the shelter held and the points it cost or won.
PvpAttackerDisplay& AttackerRow(engine::GameObject& parent) {
  // Counted before the new row is added, so the first row gets index 0. The parent should hold
  // nothing but rows, since other children would shift the index and the height.
  const int index = static_cast<int>(parent.children().size());
  engine::GameObject& o = ListRow(parent, "Attacker " + std::to_string(index), kRowHeight, kRowGap, 8);
  // The content grows with each row so that the scroll covers them: one row gives 262, three give
  // 786, including a gap after the last. The value is set from the count, not added to the old
  // height.
  Rect(parent).sizeDelta = {0, static_cast<float>(index + 1) * (kRowHeight + kRowGap)};
  Image& back = o.AddComponent<Image>();
  back.color = kCardColor;
  back.raycastTarget = false;
  auto& row = o.AddComponent<PvpAttackerDisplay>();
  engine::GameObject& cardLine = Span(Child(o, "Card"), 0.01f, 1, 0.58f, 0.9f);
  // CardRow builds the card first; the spans set afterwards replace the places of its three texts,
  // which then run side by side from 0.14 to 0.99.
  PvpPlayerDataDisplay& card = CardRow(cardLine, "Attacker", 30);
  // No coin line here: the name takes its room.
  Span(card._txtName->gameObject(), 0.14f, 0.58f, 0, 1);
  Span(card._txtSquadPower->gameObject(), 0.58f, 0.76f, 0, 1);
  Span(card._txtPoints->gameObject(), 0.76f, 0.99f, 0, 1);
  row.pvpPlayerDataDisplay = card.refAs<PvpPlayerDataDisplay>();
  Part(o, "Divider", 0.02f, 0.98f, 0.53f, 0.54f, {1, 1, 1, 0.15f});
  // Both markers are built in the same box on the left, beside the points widget that starts at
  // 0.46. Neither is switched off here; the row component gets a reference to each.
  const auto marker = [&](const char* name, const char* words, Color color) {
    engine::GameObject& m = Part(o, name, 0.02f, 0.42f, 0.08f, 0.48f, color).gameObject();
    Caption(m, "Words", words, 0.06f, 1, 0.15f, 0.85f, 38, {0.08f, 0.08f, 0.1f, 1});
    return m.ref();
  };
  row.victory = marker("Victory", "VICTORY", kWinColor);
  row.defeat = marker("Defeat", "DEFEAT", kLoseColor);
  row.pvpPoints = ChangeWidget(o).refAs<PvpPoints>();
  return row;
}

}  // namespace

void BuildPillageReportScreens(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "PillageReport", 720);
  root.SetActive(false);
  auto& report = root.AddComponent<PvpPillageReportUI>();
  engine::GameObject& shade = Child(root, "Backdrop");
  Rect(shade).Stretch();
  shade.AddComponent<Image>().color = {0, 0, 0, 0.8f};

  engine::GameObject& sheet = Part(root, "Content", 0.03f, 0.97f, 0.13f, 0.87f, kSheetColor).gameObject();
  // The title ends at 0.84, short of the close button at 0.86, so the two do not overlap.
  Caption(sheet, "Title", "WHILE YOU WERE AWAY", 0.04f, 0.84f, 0.92f, 0.98f, 44, kTitleColor);
  report.closeButton = Pressable(sheet, "Close", "X", 0.86f, 0.97f, 0.92f, 0.985f, kGreyColor, 44).refAs<Button>();
  Caption(sheet, "Subtitle", "YOUR SHELTER WAS ATTACKED", 0.04f, 0.96f, 0.875f, 0.91f, 28);

  // The rows; more than fit scroll.
  engine::GameObject& frame = Part(sheet, "Rows Frame", 0.02f, 0.98f, 0.265f, 0.86f, {0.1f, 0.11f, 0.15f, 1}).gameObject();
  engine::ui::ScrollRect& scroll = inventory_layout::VerticalScroll(frame, "Rows Scroll");
  report.attackerDisplayContent = scroll.content->gameObject().ref();
  // A function stands in for a prefab. It has to be called with the content object above as the
  // parent, because it resizes whatever parent it is given.
  report.attackerDisplayPrefab = AttackerRow;

  // The total change of the player's points.
  engine::GameObject& total = Part(sheet, "Total", 0.02f, 0.98f, 0.15f, 0.255f, kCardColor).gameObject();
  Caption(total, "Caption", "TOTAL POINTS", 0.04f, 0.5f, 0.25f, 0.75f, 36, kTitleColor);
  report.pvpPointsDeltaText = Caption(total, "Value", "", 0.5f, 0.78f, 0.15f, 0.85f, 56).refAs<Text>();
  report.outcomeUpArrow = Arrow(total, "Up Arrow", true, kWinColor).ref();
  report.outcomeDownArrow = Arrow(total, "Down Arrow", false, kLoseColor).ref();
  // The arrows share one place beside the total, so both start hidden and neither direction shows
  // before a result is known.
  report.outcomeUpArrow->SetActive(false);
  report.outcomeDownArrow->SetActive(false);

  // The bottom band, 0.025 to 0.125, lies below the total at 0.15 to 0.255 and the rows frame from
  // 0.265 up; moving one edge means checking its neighbour.
  report.historyButton =
      Pressable(sheet, "History", "HISTORY", 0.04f, 0.48f, 0.025f, 0.125f, kGreyColor, 44).refAs<Button>();
  report.okButton = Pressable(sheet, "Ok", "OK", 0.52f, 0.96f, 0.025f, 0.125f, kGoColor, 48).refAs<Button>();
  root.SetActive(true);
}

}  // namespace burrow
