/*
 * Builds the research lab panel and the details pop-up that opens from it. BuildLabScreens makes
 * the pop-up first, because the panel keeps a reference to it. Both builders work on an inactive
 * root, store the widgets in the fields of PopupPowerupLab or PowerupZizerizUIPopup, and activate
 * the root last. Names, levels, times and costs are left empty here for those classes to fill. The
 * lab's footer has two versions in one place, one for when nothing is being researched and one for
 * research under way.
 */
#include "app/LabScreens.h"

#include <string>

#include "app/PowerupTiles.h"
#include "core/PopupLayout.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/GameHUD.h"
#include "workshops/powerups/PopupPowerupLab.h"
#include "workshops/powerups/PowerupDisplays.h"
#include "workshops/powerups/PowerupManager.h"

namespace burrow {

namespace {

using namespace layout;
using engine::Color;
using engine::Vector2;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;

constexpr Color kSheetColor{0.11f, 0.13f, 0.17f, 0.98f};
constexpr Color kFooterColor{0.16f, 0.18f, 0.23f, 1};
constexpr Color kTitleColor{1, 0.82f, 0.3f, 1};
constexpr Color kSoftColor{0.75f, 0.78f, 0.85f, 1};
constexpr Color kGreyColor{0.35f, 0.35f, 0.38f, 1};
constexpr Color kGoColor{0.3f, 0.55f, 0.35f, 1};
constexpr Color kGoldColor{0.75f, 0.58f, 0.15f, 1};

// A coloured rectangle with corners given as fractions of the parent. The parts placed in it use
// fractions of this panel in turn, not of the screen.
engine::GameObject& Panel(engine::GameObject& parent, const std::string& name, Vector2 min, Vector2 max, Color color) {
  engine::GameObject& o = Child(parent, name);
  Place(o, min, max);
  o.AddComponent<Image>().color = color;
  return o;
}

// Below the HUD's header, which shows the currencies while the lab is open.
void BuildLab(engine::Engine& engine, const engine::Ref<PowerupZizerizUIPopup>& popup) {
  engine::GameObject& root = Overlay(engine, "PopupPowerupLab", 660);
  root.SetActive(false);
  auto& lab = root.AddComponent<PopupPowerupLab>();
  // The lab opens the details through this reference, so the pop-up must have been built before.
  lab.powerupUpgradePopup = popup;
  // The sheet's top edge is the lower edge of the HUD header, taken from GameHUD so that the two
  // stay flush if the header's height changes.
  engine::GameObject& content = Panel(root, "Content", {0, 0}, {1, GameHUD::kHeaderBottom}, kSheetColor);

  LabelAt(content, "Title", "RESEARCH LAB", {0.04f, 0.92f}, {0.84f, 0.99f}, 44, kTitleColor);
  lab.closeButton = ButtonAt(content, "Close", "X", {0.86f, 0.925f}, {0.98f, 0.99f}, kGreyColor, 36).refAs<Button>();

  // The kinds in their list order, three by three.
  engine::GameObject& grid = Child(content, "Tiles");
  Place(grid, {0.04f, 0.43f}, {0.96f, 0.91f});
  // The tiles are stored in the same order as this list, so a tile's index is also the index of
  // its kind. Keep the loop free of skips, or the two would drift apart.
  const auto kinds = PowerupManager::PowerupTypes();
  for (size_t i = 0; i < kinds.size(); ++i) {
    // i / 3 is divided as whole numbers before the cast, giving the row; casting first would give
    // a fraction.
    const float column = static_cast<float>(i % 3), row = static_cast<float>(i / 3);
    PowerupDisplay_Upgrade& tile = UpgradePowerupTile(grid, "Upgrade " + PowerupManager::GetPowerupName(kinds[i]));
    // Rows count down from the top, and 0.01 is left free on each side. Tile 4 has column 1 and
    // row 1, so it spans about 0.343 to 0.657 both ways. The grid holds nine tiles: a tenth would
    // get row 3 and fall below its lower edge.
    Place(tile.gameObject(), {column / 3 + 0.01f, 1 - (row + 1) / 3 + 0.01f}, {(column + 1) / 3 - 0.01f, 1 - row / 3 - 0.01f});
    lab.upgradePowerupButtons.push_back(tile.refAs<PowerupDisplay_Upgrade>());
  }

  engine::GameObject& empty = Panel(content, "EmptyFooter", {0.04f, 0.02f}, {0.96f, 0.41f}, kFooterColor);
  LabelAt(empty, "Text", "No research under way.\nTap a supply to research its next level.", {0.05f, 0.2f},
        {0.95f, 0.8f}, 28, kSoftColor);
  lab.emptyFooter = empty.ref();

  // Same rectangle as the empty footer. This one starts hidden, so the lab first shows the footer
  // for no research.
  engine::GameObject& upgrading = Panel(content, "UpgradingFooter", {0.04f, 0.02f}, {0.96f, 0.41f}, kFooterColor);
  upgrading.SetActive(false);
  LabelAt(upgrading, "Caption", "RESEARCHING", {0.04f, 0.86f}, {0.96f, 0.98f}, 26, kTitleColor);
  lab.upgradingDisplay.nameText = LabelAt(upgrading, "Name", "", {0.34f, 0.72f}, {0.96f, 0.86f}, 32).refAs<Text>();
  lab.upgradingDisplay.levelText =
      LabelAt(upgrading, "Level", "", {0.34f, 0.6f}, {0.96f, 0.72f}, 26, kTitleColor).refAs<Text>();
  lab.upgradingDisplay.descriptionText =
      LabelAt(upgrading, "Description", "", {0.34f, 0.3f}, {0.96f, 0.6f}, 22, kSoftColor).refAs<Text>();
  // The tile takes the left side up to 0.31; the texts beside it start at 0.34.
  PowerupDisplay_Queued& queued = QueuedPowerupTile(upgrading, "InProgress");
  Place(queued.gameObject(), {0.03f, 0.3f}, {0.31f, 0.85f});
  lab.inProgressDisplay = queued.refAs<PowerupDisplay_Queued>();
  Button& speedUp = ButtonAt(upgrading, "SpeedUp", "SPEED UP", {0.3f, 0.04f}, {0.7f, 0.27f}, kGoldColor, 26);
  // Moves the button's own caption to the upper half to free the lower half for the price. This
  // has to come before the price is added, while the caption is the only text made for the button;
  // later the search could meet the price instead.
  if (auto* label = speedUp.gameObject().GetComponentInChildren<Text>()) {
    Place(label->gameObject(), {0, 0.5f}, {1, 1});
  }
  lab.speedupUpgradeCostText = LabelAt(speedUp.gameObject(), "Price", "", {0, 0}, {1, 0.5f}, 26).refAs<Text>();
  lab.speedupUpgradeButton = speedUp.refAs<Button>();
  lab.upgradingFooter = upgrading.ref();
  root.SetActive(true);
}

// Makes the details pop-up with a number above the lab's, 700 against 660, so that it lies over
// the panel. The reference returned stays valid as long as the root object keeps the component.
PowerupZizerizUIPopup& BuildLabPopup(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "PowerupLabPopup", 700);
  root.SetActive(false);
  // The group on the root covers the backdrop and the sheet together, so the pop-up can change the
  // opacity of everything at once.
  auto& group = root.AddComponent<engine::ui::CanvasGroup>();
  auto& popup = root.AddComponent<PowerupZizerizUIPopup>();
  popup.canvasGroup = group.refAs<engine::ui::CanvasGroup>();
  engine::GameObject& shade = Child(root, "Backdrop");
  Rect(shade).Stretch();
  shade.AddComponent<Image>().color = {0, 0, 0, 0.75f};
  // The backdrop fills the whole screen and is itself the cancel button. The sheet is created
  // after it, so that it lies on top.
  popup.fullScreenCancelButton = shade.AddComponent<Button>().refAs<Button>();

  engine::GameObject& sheet = Panel(root, "Content", {0.06f, 0.22f}, {0.94f, 0.78f}, kSheetColor);
  // A reference into the pop-up, not a copy: the assignments below fill the pop-up's own fields.
  PowerupDisplay_Details& details = popup.powerupDisplay;
  details.nameText = LabelAt(sheet, "Name", "", {0.05f, 0.88f}, {0.95f, 0.97f}, 40, kTitleColor).refAs<Text>();
  // The tile is shown as in the storage, without the upgrade or queue parts of the lab's other
  // tiles.
  PowerupDisplay& tile = StoredPowerupTile(sheet, "Powerup");
  Place(tile.gameObject(), {0.05f, 0.6f}, {0.33f, 0.86f});
  details.powerupDisplay = tile.refAs<PowerupDisplay>();
  details.levelText = LabelAt(sheet, "Level", "", {0.36f, 0.76f}, {0.62f, 0.85f}, 28).refAs<Text>();
  // A fixed sign between the current level on its left and the next one on its right, so it needs
  // no reference.
  LabelAt(sheet, "Arrow", ">>", {0.6f, 0.76f}, {0.7f, 0.85f}, 28, kTitleColor);
  details.nextLevelText = LabelAt(sheet, "NextLevel", "", {0.7f, 0.76f}, {0.96f, 0.85f}, 28, kTitleColor).refAs<Text>();
  details.descriptionText =
      LabelAt(sheet, "Description", "", {0.36f, 0.58f}, {0.96f, 0.75f}, 22, kSoftColor).refAs<Text>();
  LabelAt(sheet, "TimeCaption", "Research time", {0.05f, 0.49f}, {0.5f, 0.56f}, 24, kSoftColor);
  details.buildTimeText = LabelAt(sheet, "Time", "", {0.5f, 0.49f}, {0.95f, 0.56f}, 26).refAs<Text>();
  LabelAt(sheet, "CostCaption", "Gunpowder", {0.05f, 0.41f}, {0.5f, 0.48f}, 24, kSoftColor);
  details.gunpowerderCostText = LabelAt(sheet, "Cost", "", {0.5f, 0.41f}, {0.95f, 0.48f}, 26).refAs<Text>();
  // A line of its own above the start button, empty until the pop-up has something to say there.
  popup.footerText = LabelAt(sheet, "Footer", "", {0.05f, 0.22f}, {0.95f, 0.38f}, 24, kTitleColor).refAs<Text>();
  popup.buyButton = ButtonAt(sheet, "Start", "START", {0.25f, 0.04f}, {0.75f, 0.18f}, kGoColor, 36).refAs<Button>();
  root.SetActive(true);
  return popup;
}

}  // namespace

// The order matters: BuildLab stores the reference it is given, so the pop-up has to come first.
void BuildLabScreens(engine::Engine& engine) {
  PowerupZizerizUIPopup& popup = BuildLabPopup(engine);
  BuildLab(engine, popup.refAs<PowerupZizerizUIPopup>());
}

}  // namespace burrow
