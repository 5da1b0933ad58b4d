/*
 * Builds the chapter-complete popup: a crate above a grid of reward tiles, with a layer for the
 * flight of rewards between them. The component gets its start, end and target objects and two
 * factories, and makes the flying pieces itself from those. As with the other popups, the overlay
 * is off while it is wired and switched on last.
 */
#include "app/ChapterRewardScreens.h"

#include <string>

#include "app/CrateScreens.h"
#include "core/PopupLayout.h"
#include "engine/Engine.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/crates/PopupOpenCrate.h"
#include "world/missions/PopupOpenChapterRewards.h"

namespace burrow {

namespace {

using namespace layout;
using engine::Color;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;

constexpr Color kTitleColor{1, 0.82f, 0.3f, 1};
constexpr Color kEnabledColor{0.3f, 0.55f, 0.35f, 1};
// Two rows of four: more than any chapter gives.
constexpr int kTiles = 8;

}  // namespace

void BuildChapterRewardScreens(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "PopupOpenChapterRewards", 745);
  root.SetActive(false);
  auto& popup = root.AddComponent<PopupOpenChapterRewards>();
  const engine::Ref<PopupOpenChapterRewards> self = popup.refAs<PopupOpenChapterRewards>();
  engine::GameObject& shade = Child(root, "Backdrop");
  Rect(shade).Stretch();
  shade.AddComponent<Image>().color = {0.04f, 0.05f, 0.07f, 0.95f};
  Text& title = Label(root, "Title", "CHAPTER COMPLETE");
  Place(title.gameObject(), {0, 0.86f}, {1, 0.92f});
  title.fontSize = 56;
  title.color = kTitleColor;
  Text& subtitle = Label(root, "Subtitle", "Your rewards");
  Place(subtitle.gameObject(), {0, 0.82f}, {1, 0.86f});
  subtitle.fontSize = 40;

  engine::GameObject& crate = Child(root, "Crate");
  Place(crate, {0.35f, 0.62f}, {0.65f, 0.8f});
  // One object serves twice: the crate's animation is put in it, and the rewards' flight starts
  // from it.
  popup._crateAnimationContainer = crate.ref();
  popup._start = crate.ref();
  popup._crateTemplateAnimation = CrateAnimation("chapter_crate", {0.75f, 0.55f, 0.3f, 1});

  engine::GameObject& tiles = Child(root, "Rewards");
  Place(tiles, {0.05f, 0.16f}, {0.95f, 0.6f});
  AddRewardGrid(tiles);
  // Slots are added in order, so `_rewardSlots[3]` is the tile named RewardSlot3. They get no
  // place of their own, as the grid on their parent arranges them.
  for (int i = 0; i < kTiles; ++i) {
    PopupCrateRewardSlot& tile = RewardTile(tiles);
    tile.gameObject().set_name("RewardSlot" + std::to_string(i));
    popup._rewardSlots.push_back(tile.refAs<PopupCrateRewardSlot>());
  }
  popup._end = tiles.ref();
  // A full-size layer of its own, so the target can lie anywhere on the screen and outside the
  // grid's arrangement.
  engine::GameObject& flight = Child(root, "Flight");
  Rect(flight).Stretch();
  popup._endTarget = Child(flight, "Target").ref();
  popup._animationCanvas = root.ref();
  // Makes a new tile per call with the builder the grid uses, so a flying reward looks like the
  // slot it heads for. Neither factory captures anything.
  popup._prefabToAnimate = [](engine::GameObject& parent) -> engine::GameObject& {
    return RewardTile(parent).gameObject();
  };
  popup._prefabPivot = [](engine::GameObject& parent) -> engine::GameObject& { return Child(parent, "Pivot"); };

  Button& close = LabelledButton(root, "Close", "Collect");
  close.gameObject().AddComponent<Image>().color = kEnabledColor;
  // The caption must not take the tap; the image added above is what the button is hit on.
  if (auto* text = close.gameObject().GetComponentInChildren<Text>()) text->raycastTarget = false;
  Place(close.gameObject(), {0.3f, 0.06f}, {0.7f, 0.13f});
  OnClick(close, self, &PopupOpenChapterRewards::Close);
  root.SetActive(true);
}

}  // namespace burrow
