/*
 * Builds the PvP ranking panel and the component that slides it in and out.
 * BuildLeaderboardScreens creates the widgets and hands them to PvpLeaderboardUI, together with a
 * factory for further rows. The panel and LeaderboardPanelView share one Animator, used here as a
 * holder of two flags, "isOpen" and "isLoading". The view reads the flags in Update and turns them
 * into the sheet's position, the canvas's state and the choice between list and loading words. The
 * root object stays active while the panel is closed; just its canvas is switched off, so the view
 * can still notice the next opening.
 */
#include "app/LeaderboardScreens.h"

#include <algorithm>
#include <string>

#include "app/InventoryLayout.h"
#include "app/PvpCards.h"
#include "app/SpanLayout.h"
#include "core/PopupLayout.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "pvp/PvpLeaderboardEntryController.h"
#include "pvp/PvpLeaderboardUI.h"
#include "ui/GameHUD.h"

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

// The PvP screens' colours, and the player's own row in green.
constexpr Color kRowColor = kCardColor;
constexpr Color kOwnColor{0.2f, 0.42f, 0.3f, 1};
constexpr Color kUpColor = kWinColor;
constexpr Color kDownColor = kLoseColor;
// Gold, silver and bronze for ranks 1 to 3.
constexpr Color kTopColors[3] = {{0.55f, 0.44f, 0.12f, 1}, {0.42f, 0.44f, 0.48f, 1}, {0.45f, 0.3f, 0.18f, 1}};
constexpr float kRowHeight = 40;
constexpr float kSectionHeader = 44;
// Time for a full slide. Update divides the frame time by it, so it must not be zero.
constexpr float kSlideTime = 0.25f;  // s

// A row anchored to the top of its container; the panel stacks them.
engine::GameObject& TopAnchored(engine::GameObject& parent, const std::string& name, float height) {
  // The last argument places the row at offset 0; rows made this way lie on each other until they
  // are stacked.
  return ListRow(parent, name, height, 0);
}

// Makes one ranking row with blank texts. The top three, the player's own row and the rows from
// the panel's factory all come from here, so a change to the columns reaches all of them; the
// column heads in BuildLeaderboardScreens use the same limits and must follow.
PvpLeaderboardEntryController& EntryRow(engine::GameObject& parent, const std::string& name, Color color) {
  engine::GameObject& o = TopAnchored(parent, name, kRowHeight);
  Image& back = o.AddComponent<Image>();
  back.color = color;
  back.raycastTarget = false;  // drags on a row move the list
  auto& row = o.AddComponent<PvpLeaderboardEntryController>();
  row.placeText = Caption(o, "Place", "", 0.01f, 0.13f, 0, 1, 24, kTitleColor).refAs<Text>();
  // Both arrows take the same spot and are hidden below, and the change starts as "=". A row that
  // nobody updates therefore reads as unchanged.
  row.upArrow = Caption(o, "Up", "\u25B2", 0.14f, 0.19f, 0, 1, 18, kUpColor).gameObject().ref();
  row.downArrow = Caption(o, "Down", "\u25BC", 0.14f, 0.19f, 0, 1, 18, kDownColor).gameObject().ref();
  row.placementDeltaText = Caption(o, "Delta", "=", 0.19f, 0.27f, 0, 1, 20).refAs<Text>();
  row.playerNameText = Caption(o, "Name", "", 0.28f, 0.72f, 0.3f, 1, 24).refAs<Text>();
  row.playerAllianceText = Caption(o, "Alliance", "", 0.28f, 0.72f, 0, 0.32f, 14, kGreyColor).refAs<Text>();
  row.pvpPointsText = Caption(o, "Points", "", 0.73f, 0.99f, 0, 1, 24).refAs<Text>();
  row.upArrow->SetActive(false);
  row.downArrow->SetActive(false);
  // Hidden until there is an alliance to show; the name keeps its place either way.
  row.playerAllianceText->gameObject().SetActive(false);
  return row;
}

// Slides the sheet in while the animator's "isOpen" holds, out after; shows the loading
// words while "isLoading" holds.
class LeaderboardPanelView : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::ui::Canvas> canvas;
  engine::Ref<engine::ui::RectTransform> sheet;
  engine::Ref<engine::GameObject> loading, list;
  // Progress of the slide, kept between frames, so a panel closed halfway turns back from where it
  // is.
  float shown = 0;  // 0 out, 1 in

 protected:
  // The position and width last applied. -1 can be neither a progress nor a width, so the first
  // Update places the sheet for certain.
  float placedAt_ = -1, placedWidth_ = -1;

  void Update() override {
    // Without an animator both flags read as false, so the panel counts as closed and not loading.
    const bool open = animator && animator->GetBool(PvpLeaderboardUI::kIsOpen);
    const bool waiting = animator && animator->GetBool(PvpLeaderboardUI::kIsLoading);
    const float step = engine().deltaTime() / kSlideTime;
    // Moves by elapsed time, so the speed does not depend on the frame rate: a frame of 0.05 s is
    // a step of 0.2, and the slide takes five of them. The clamp stops it exactly at 0 or 1, which
    // the comparisons below rely on.
    shown = std::clamp(shown + (open ? step : -step), 0.0f, 1.0f);
    // The canvas stays on while shown is above 0, so the slide out can be seen to its end before
    // the panel vanishes. It is set just when the value differs.
    if (engine::ui::Canvas* c = canvas.get(); c && c->enabled() != (open || shown > 0)) c->set_enabled(open || shown > 0);
    // Moved only while it slides (or the screen's width changed), not every frame it rests.
    const float width = Rect(gameObject()).rect().width;
    if (engine::ui::RectTransform* rt = sheet.get(); rt && (shown != placedAt_ || width != placedWidth_)) {
      // Shifts the sheet sideways by the part not yet shown: at shown = 0.25 and a width of 1000
      // the offset is 750, and at 1 it is 0. The width is that of the root, so a closed sheet is a
      // full screen width away.
      rt->set_anchoredPosition({(1 - shown) * width, 0});
      placedAt_ = shown;
      placedWidth_ = width;
    }
    if (loading && loading->activeSelf() != waiting) loading->SetActive(waiting);
    // The list is the opposite of the loading words: equal values here mean it is in the wrong
    // state and has to be switched.
    if (list && list->activeSelf() == waiting) list->SetActive(!waiting);
  }
};

}  // namespace

void BuildLeaderboardScreens(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "LeaderboardPanel", 660);
  root.SetActive(false);
  auto& panel = root.AddComponent<PvpLeaderboardUI>();
  const engine::Ref<PvpLeaderboardUI> self = panel.refAs<PvpLeaderboardUI>();
  engine::ui::Canvas& canvas = *root.GetComponent<engine::ui::Canvas>();
  // Off from the start, to match shown = 0, so the sheet is not seen before the view has placed
  // it.
  canvas.set_enabled(false);

  engine::GameObject& sheet = Span(Child(root, "Sheet"), 0, 1, 0, 1);
  Image& sheetImage = sheet.AddComponent<Image>();
  sheetImage.color = kSheetColor;  // takes the taps meant for what lies behind

  Caption(sheet, "Title", "RANKING", 0.25f, 0.75f, 0.945f, 0.99f, 44, kTitleColor);
  panel.backButton = Pressable(sheet, "Back", "BACK", 0.02f, 0.22f, 0.948f, 0.99f, kGreyColor, 28).refAs<Button>();
  engine::GameObject& own = Part(sheet, "Own Points", 0.02f, 0.98f, 0.885f, 0.938f, kOwnColor).gameObject();
  Caption(own, "Caption", "YOUR POINTS", 0.02f, 0.5f, 0, 1, 26, kTitleColor);
  panel.playerPvpPointsDisplay = Caption(own, "Value", "", 0.5f, 0.98f, 0, 1, 30).refAs<Text>();

  // The column heads, then the list.
  engine::GameObject& heads = Span(Child(sheet, "Heads"), 0.02f, 0.98f, 0.85f, 0.88f);
  Caption(heads, "Rank", "RANK", 0.01f, 0.13f, 0, 1, 16, kGreyColor);
  Caption(heads, "Change", "+/-", 0.14f, 0.27f, 0, 1, 16, kGreyColor);
  Caption(heads, "Player", "PLAYER", 0.28f, 0.72f, 0, 1, 16, kGreyColor);
  Caption(heads, "Points", "POINTS", 0.73f, 0.99f, 0, 1, 16, kGreyColor);
  engine::GameObject& frame = Span(Child(sheet, "List Frame"), 0.02f, 0.98f, 0.1f, 0.85f);
  engine::ui::ScrollRect& scroll = inventory_layout::VerticalScroll(frame, "Top Players");
  panel.topPlayersScrollRect = scroll.refAs<engine::ui::ScrollRect>();
  engine::GameObject& content = scroll.content->gameObject();
  // Index 0 is rank 1, for the tint as well as for top3Entries. The rows start hidden, so places
  // without a player need not appear.
  for (size_t i = 0; i < 3; ++i) {
    PvpLeaderboardEntryController& row = EntryRow(content, "Top " + std::to_string(i + 1), kTopColors[i]);
    row.gameObject().SetActive(false);
    panel.top3Entries[i] = row.refAs<PvpLeaderboardEntryController>();
  }
  // The player's own row is made once and kept hidden; its colour sets it apart from the others.
  PvpLeaderboardEntryController& mine = EntryRow(content, "Player Entry", kOwnColor);
  mine.gameObject().SetActive(false);
  panel.playerEntry = mine.refAs<PvpLeaderboardEntryController>();
  // The panel calls this to make an ordinary row in the container it names. The child count is
  // read before the row is added, so in a container with 5 children the new row is "Entry 5". It
  // captures nothing and so can outlive this function.
  panel.normalEntryPrefab = [](engine::GameObject& parent) -> PvpLeaderboardEntryController& {
    return EntryRow(parent, "Entry " + std::to_string(parent.children().size()), kRowColor);
  };
  // The rows around the player: a section at the end of the same list, under its own head.
  engine::GameObject& around = TopAnchored(content, "Around Player", 0);
  engine::GameObject& aroundHead = TopAnchored(around, "Head", kSectionHeader);
  Caption(aroundHead, "Caption", "AROUND YOU", 0, 1, 0.1f, 0.9f, 26, kTitleColor);
  around.SetActive(false);
  panel.aroundPlayerLayout = around.ref();

  // Covers the same area as the list frame; the view shows one of the two at a time.
  engine::GameObject& loading = Span(Child(sheet, "Loading"), 0.02f, 0.98f, 0.1f, 0.85f);
  Caption(loading, "Words", "LOADING...", 0, 1, 0.45f, 0.55f, 34, kTitleColor);
  loading.SetActive(false);

  panel.goToPvPButton = Pressable(sheet, "To PvP", "TO PVP", 0.2f, 0.8f, 0.015f, 0.085f, kGoColor, 34).refAs<Button>();

  auto& animator = root.AddComponent<engine::Animator>();
  // Both flags are declared before the view can read them, under the names that PvpLeaderboardUI
  // defines, so writer and reader cannot disagree on the spelling.
  animator.AddBool(PvpLeaderboardUI::kIsOpen, false);
  animator.AddBool(PvpLeaderboardUI::kIsLoading, false);
  panel.leaderboardAnimator = animator.refAs<engine::Animator>();
  auto& view = root.AddComponent<LeaderboardPanelView>();
  view.animator = animator.refAs<engine::Animator>();
  view.canvas = canvas.refAs<engine::ui::Canvas>();
  view.sheet = Rect(sheet).refAs<engine::ui::RectTransform>();
  view.loading = loading.ref();
  // The frame is switched, not the rows inside it, so hiding the list for loading leaves each
  // row's own state as it was.
  view.list = frame.ref();

  // The open button belongs to the HUD, which must exist by now for the tap to be connected.
  // Without a HUD or its button the panel is still built, but nothing here opens it.
  if (GameHUD* hud = engine.FindObjectOfType<GameHUD>()) {
    if (Button* open = hud->openLeaderboardButton.get()) {
      panel.openLeaderboardButton = open->refAs<Button>();
      OnClick(*open, self, &PvpLeaderboardUI::OpenLeaderboard);
    }
  }
  // Activated after the fields of both components are set, so neither is active with parts absent.
  root.SetActive(true);
}

}  // namespace burrow
