/*
 * Builds the panel for a selected room and hands its parts to one ZizerizModuleSelectionUI. A bar
 * near the bottom carries the name, level and buttons, and two full-screen sheets, for information
 * and for the upgrade, lie over it. Small helpers make the parts, and the builders above them
 * store references in the panel's fields and bind taps to its methods. Order matters: the progress
 * bars go into a container made by the information sheet, and the tutorial rows point at finished
 * buttons. The root is activated last.
 */
#include "app/RoomPanels.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CConstants.h"
#include "core/IconsManagerData.h"
#include "core/PopupLayout.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "ui/Popup.h"
#include "ui/ftue/FTUEElementListener.h"
#include "zizeriz/ProgressBarModuleInformation.h"
#include "zizeriz/SpeedUpDwellerTrainingButton.h"
#include "zizeriz/UnlockZizerizModuleSlot.h"
#include "zizeriz/ZizerizModuleSelectionUI.h"

namespace burrow {

namespace {

using namespace layout;
using engine::Color;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using Panel = ZizerizModuleSelectionUI;

constexpr Color kPanelColor{0.1f, 0.12f, 0.16f, 0.96f};
constexpr Color kSheetColor{0.13f, 0.15f, 0.2f, 1};
constexpr Color kTitleColor{1, 0.82f, 0.3f, 1};
constexpr Color kFreeColor{0.45f, 0.9f, 0.45f, 1};
constexpr Color kHardCurrencyColor{0.35f, 0.8f, 1, 1};
constexpr Color kWarningColor{1, 0.45f, 0.35f, 1};
constexpr Color kBarBackColor{0.22f, 0.24f, 0.3f, 1};
constexpr Color kBarFillColor{0.35f, 0.75f, 0.4f, 1};
constexpr Color kResourceTint{0.95f, 0.75f, 0.3f, 1};
constexpr Color kEnabledColor{0.3f, 0.55f, 0.35f, 1};
constexpr Color kDisabledColor{0.35f, 0.35f, 0.38f, 1};

engine::GameObject& Box(engine::GameObject& parent, const std::string& name, Color color = kPanelColor) {
  engine::GameObject& box = Child(parent, name);
  box.AddComponent<Image>().color = color;
  return box;
}

// A sheet over the dimmed shelter: a backdrop whose tap closes it when `tapClose` is given,
// and a box in the middle whose parts flow from the top.
engine::GameObject& Sheet(engine::GameObject& parent, const std::string& name, float height,
                          engine::Ref<Button>* tapClose) {
  // The box is returned, not this sheet around it. Callers reach the sheet, which is what they
  // hide, through `content.parent()`.
  engine::GameObject& sheet = Child(parent, name);
  Rect(sheet).Stretch();
  engine::GameObject& shade = Child(sheet, "Backdrop");
  Rect(shade).Stretch();
  shade.AddComponent<Image>().color = {0, 0, 0, 0.7f};
  // Without `tapClose` the backdrop still dims but gets no Button, so tapping it closes nothing.
  // The information sheet uses this form and binds only its Close button.
  if (tapClose) *tapClose = shade.AddComponent<Button>().refAs<Button>();
  engine::GameObject& content = Box(sheet, "Content", kSheetColor);
  RectTransform& rt = Rect(content);
  rt.anchorMin = {0, 0.5f};
  rt.anchorMax = {1, 0.5f};
  // The anchors span the parent's width, so -64 leaves 32 units free on each side: a parent 1080
  // wide gives a box 1016 wide. Both vertical anchors are 0.5, so `height` is the box's actual
  // height.
  rt.sizeDelta = {-64, height};
  // Keeps a tap on the box from reaching the backdrop behind it, which would close the sheet.
  content.GetComponent<Image>()->raycastTarget = true;
  return content;
}

engine::Ref<ProgressBarModuleInformation> BuildBar(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& object = Child(parent, name);
  // The component sits on the outer object and only the inner `Content` is switched off below, so
  // the bar can be hidden while its component stays active.
  auto& bar = object.AddComponent<ProgressBarModuleInformation>();
  engine::GameObject& content = Child(object, "Content");
  bar._content = content.ref();
  Text& title = Label(content, "Title");
  title.fontSize = 30;
  bar._txtTitle = title.refAs<Text>();
  // The bar: its back, its fill, and the amount with the next level's gain over them.
  Image& back = Child(content, "Bar").AddComponent<Image>();
  back.color = kBarBackColor;
  back.raycastTarget = false;
  engine::GameObject& row = back.gameObject();
  Image& fill = *RowImage(row, "Fill", 0, 1, kBarFillColor);
  // A filled image can show part of itself, so the amount changes the drawing and not the
  // rectangle, which stays as wide as the back.
  fill.type = Image::Type::Filled;
  bar._imgProgressBarFill = fill.refAs<Image>();
  bar._imgIcon = RowImage(row, "Icon", 0, 0.12f, Color::white());
  bar._txtCurrentAmount = RowText(row, "Amount", "", 0.13f, 0.75f);
  Text& upgrade = *RowText(row, "Upgrade", "", 0.76f, 1);
  upgrade.color = kFreeColor;
  bar._txtUpgrade = upgrade.refAs<Text>();
  content.SetActive(false);
  return bar.refAs<ProgressBarModuleInformation>();
}

engine::Ref<SpeedUpDwellerTrainingButton> BuildTrainingRow(engine::GameObject& parent, const std::string& name) {
  // The row itself is the button, so its whole background takes the tap, not just the price.
  Button& button = Child(parent, name).AddComponent<Button>();
  engine::GameObject& row = button.gameObject();
  auto& speedUp = row.AddComponent<SpeedUpDwellerTrainingButton>();
  row.AddComponent<Image>().color = {0.18f, 0.24f, 0.34f, 1};
  speedUp._txtDwellerName = RowText(row, "Name", "", 0, 0.42f);
  speedUp._imgIcon = RowImage(row, "KindIcon", 0.42f, 0.5f, Color::white());
  speedUp._txtTrainingCurrentLevel = RowText(row, "CurrentLevel", "", 0.5f, 0.58f);
  RowText(row, "Arrow", ">", 0.58f, 0.62f);
  speedUp._txtTrainingNextLevel = RowText(row, "NextLevel", "", 0.62f, 0.7f);
  speedUp._imgTrainingCostHC = RowImage(row, "HC", 0.72f, 0.84f, kHardCurrencyColor);
  speedUp._imgTrainingCostHC->sprite = Sprite("icon_hc");
  speedUp._txtTrainingCost = RowText(row, "Cost", "", 0.85f, 1);
  // Spans 0.72 to 1, the space of the currency icon and the price together. FREE stands in for
  // both, so it must not be shown along with them.
  Text& free = *RowText(row, "FreeCost", "FREE", 0.72f, 1);
  free.color = kFreeColor;
  speedUp._txtTrainingFreeCost = free.refAs<Text>();
  const engine::Ref<SpeedUpDwellerTrainingButton> self = speedUp.refAs<SpeedUpDwellerTrainingButton>();
  // The tap goes to the row's own component, unlike the bar's buttons, which call the panel.
  OnClick(button, self, &SpeedUpDwellerTrainingButton::Select);
  // The row starts hidden and without a position; the caller places it with `InBar`.
  row.SetActive(false);
  return self;
}

// Placed in the bar from `from` to `to` of its width, `top` units below its top edge.
template <class T>
T& InBar(T& component, float from, float to, float top, float height) {
  RectTransform& rt = Rect(component.gameObject());
  rt.anchorMin = {from, 1};
  rt.anchorMax = {to, 1};
  // With the pivot on the top edge, `top` is the distance to the part's own top. A centred pivot
  // would raise the part by half its height.
  rt.pivot = {0.5f, 1};
  // Each part gives up 6 units at either side, so neighbours sharing an edge stand 12 apart. In a
  // bar 1000 wide, 0.19 to 0.6 is 410 units, of which the part gets 398.
  rt.sizeDelta = {-12, height};
  rt.anchoredPosition3D = {0, -top, 0};
  return component;
}

// Counted from the bar's top: the name ends at 12 + 64 = 76, the buttons run from 84 to 176, and
// the training rows from 188 to 252 and from 260 to 324. The panel's height is computed from the
// training values and follows them, but taller buttons also need a larger `kTrainingTop`.
constexpr float kButtonsTop = 84;
constexpr float kButtonsHeight = 92;
constexpr float kTrainingTop = 188;
constexpr float kTrainingHeight = 64;

// `op` is a panel method without arguments, called through `self`. The button starts hidden, so a
// newly added one stays unseen until something switches it on.
engine::Ref<Button> BarButton(engine::GameObject& parent, const std::string& name, const std::string& label,
                              float from, float to, const engine::Ref<Panel>& self, void (Panel::*op)()) {
  Button& button = InBar(Child(parent, name).AddComponent<Button>(), from, to, kButtonsTop, kButtonsHeight);
  button.gameObject().AddComponent<Image>().color = {0.22f, 0.3f, 0.45f, 1};
  Text& caption = Label(button.gameObject(), "Label", label);
  caption.fontSize = 30;
  caption.raycastTarget = false;
  OnClick(button, self, op);
  button.gameObject().SetActive(false);
  return button.refAs<Button>();
}

// One line of name and level, then a row of buttons (information; upgrade, repair or
// speed-up; the room's workshop; close), then the training rows.
void BuildBarPart(Panel& panel, engine::GameObject& content, const engine::Ref<Panel>& self) {
  Text& name = InBar(Label(content, "Name"), 0, 0.62f, 12, 64);
  name.fontSize = 44;
  name.color = kTitleColor;
  panel._txtName = name.refAs<Text>();
  panel._txtLevel = InBar(Label(content, "Level"), 0.62f, 1, 16, 60).refAs<Text>();

  // These split the row into information, main action, room's workshop and close. Buttons with the
  // same span lie on top of one another: upgrade, repair and speed-up share 0.19 to 0.6, and the
  // five workshop buttons share 0.6 to 0.81. Only one of each group can be shown at a time without
  // overlap.
  constexpr float kMain = 0.19f, kOpener = 0.6f, kClose = 0.81f;
  panel._btnInfo = BarButton(content, "Info", "Info", 0, kMain, self, &Panel::ShowInfo);
  panel._btnUpgrade = BarButton(content, "Upgrade", "Upgrade", kMain, kOpener, self, &Panel::Upgrade);
  // Finds the label `BarButton` has just made. The panel keeps it because the caption changes, for
  // instance to Repair during the tutorial.
  panel._txtButtonUpgrade = panel._btnUpgrade->gameObject().GetComponentInChildren<Text>()->refAs<Text>();
  panel._btnRepair = BarButton(content, "Repair", "Repair", kMain, kOpener, self, &Panel::Repair);
  // The speed-up: "Speed up", then the price with its currency or the free look.
  panel._btnSpeedUp = BarButton(content, "SpeedUp", "Speed up", kMain, kOpener, self, &Panel::SpeedUp);
  engine::GameObject& row = panel._btnSpeedUp->gameObject();
  engine::GameObject& cost = Child(row, "Cost");
  // The price and the free look take the same part of the button, 0.55 to 1. Each has its own
  // container, so the currency icon and its number are switched together.
  Across(Rect(cost), 0.55f, 1);
  RowImage(cost, "HC", 0, 0.4f, kHardCurrencyColor)->sprite = Sprite("icon_hc");
  panel._txtSpeedUpCost = RowText(cost, "Price", "", 0.42f, 1);
  panel._speedUpCostContainer = cost.ref();
  engine::GameObject& free = Child(row, "Free");
  Across(Rect(free), 0.55f, 1);
  RowText(free, "Text", "FREE", 0, 1)->color = kFreeColor;
  panel._speedUpFreeCostContainer = free.ref();
  panel._btnRepairWorkshop = BarButton(content, "RepairWorkshop", "Repairs", kOpener, kClose, self, &Panel::OpenRepairWorkshop);
  panel._btnSuppliesWorkshop =
      BarButton(content, "SuppliesWorkshop", "Supplies", kOpener, kClose, self, &Panel::OpenSuppliesWorkshop);
  panel._btnSuppliesLab = BarButton(content, "SuppliesLab", "Lab", kOpener, kClose, self, &Panel::OpenSuppliesLab);
  panel._btnWeaponWorkshop =
      BarButton(content, "WeaponWorkshop", "Weapons", kOpener, kClose, self, &Panel::OpenWeaponsWorkshop);
  panel._btnOutfitWorkshop =
      BarButton(content, "OutfitWorkshop", "Outfits", kOpener, kClose, self, &Panel::OpenOutfitWorkshop);
  panel._btnCancel = BarButton(content, "Cancel", "Close", kClose, 1, self, &Panel::CancelSelection);

  panel._btnSpeedUpTraining0 = BuildTrainingRow(content, "SpeedUpTraining0");
  InBar(*panel._btnSpeedUpTraining0, 0, 1, kTrainingTop, kTrainingHeight);
  panel._btnSpeedUpTraining1 = BuildTrainingRow(content, "SpeedUpTraining1");
  InBar(*panel._btnSpeedUpTraining1, 0, 1, kTrainingTop + kTrainingHeight + 8, kTrainingHeight);
  panel._colorSpeedUpAccount = kResourceTint;
  // A training row is built with no sprite in its kind icon; the sprites for the kinds are kept on
  // the panel instead.
  panel._spriteFighterIcon = Sprite("icon_fighter");
  panel._spriteAccountIcon = Sprite("icon_account");
  panel._spriteFoodIcon = Sprite("icon_food");
  panel._spriteGunpowderIcon = Sprite("icon_gunpowder");
}

void BuildInformationSheet(Panel& panel, engine::GameObject& root, const engine::Ref<Panel>& self) {
  engine::GameObject& content = Sheet(root, "InformationSheet", 640, nullptr);
  // The sheet is the full-screen parent with the backdrop, while the content is only the box. The
  // panel is given both, and hiding the box alone would leave the screen dimmed.
  engine::GameObject& sheet = *content.parent();
  panel._informationPopup = sheet.ref();
  panel._informationPopupContent = content.ref();
  Text& title = Label(content, "Title");
  title.fontSize = 40;
  title.color = kTitleColor;
  panel._txtInformationName = title.refAs<Text>();
  panel._txtInformationDescription = Label(content, "Description").refAs<Text>();
  // Empty at this point. `BuildSelectionPanel` puts both progress bars in it afterwards, so this
  // sheet has to be built before they are.
  panel._informationProgressBarsContainer = Child(content, "Bars").ref();
  OnClick(LabelledButton(content, "Close", "Close"), self, &Panel::CloseInformation);
  sheet.SetActive(false);
}

void BuildUpgradeSheet(Panel& panel, engine::GameObject& root, const engine::Ref<Panel>& self) {
  // Set by `Sheet`, so it can be dereferenced only after that call.
  engine::Ref<Button> tapClose;
  engine::GameObject& content = Sheet(root, "UpgradeSheet", 1180, &tapClose);
  engine::GameObject& sheet = *content.parent();
  panel._upgradePopup = sheet.ref();
  panel._upgradePopupContent = content.ref();
  panel._btnUpgradeTapClose = tapClose;
  // The backdrop and the Close button call the same method, so both ways out do the same work.
  OnClick(*tapClose, self, &Panel::CloseUpgrade);

  Text& label = Label(content, "Label");
  label.fontSize = 30;
  panel._txtUpgradeLabel = label.refAs<Text>();
  Text& title = Label(content, "Title");
  title.fontSize = 40;
  title.color = kTitleColor;
  panel._txtUpgradeName = title.refAs<Text>();
  Text& description = Label(content, "Description");
  description.fontSize = 28;
  panel._txtUpgradeDescription = description.refAs<Text>();
  // No bar is built into this container here; both start in the information sheet's.
  panel._upgradeProgressBarsContainer = Child(content, "Bars").ref();

  // What the next level unlocks.
  engine::GameObject& unlocks = Child(content, "Unlocks");
  Label(unlocks, "Caption", "Unlocks").fontSize = 28;
  // Three tiles are made, so the sheet has places for three unlocks. They start hidden and enter
  // `_unlockSlots` in display order, Unlock0 first.
  for (int i = 0; i < 3; ++i) {
    Image& back = Child(unlocks, "Unlock" + std::to_string(i)).AddComponent<Image>();
    back.color = kBarBackColor;
    back.raycastTarget = false;
    engine::GameObject& tile = back.gameObject();
    auto& slot = tile.AddComponent<UnlockZizerizModuleSlot>();
    slot._imgPreview = RowImage(tile, "Preview", 0, 0.15f, Color::white());
    slot._txtName = RowText(tile, "Name", "", 0.17f, 0.7f);
    Text& kind = *RowText(tile, "Type", "", 0.7f, 1);
    kind.color = kFreeColor;
    slot._txtUnlockType = kind.refAs<Text>();
    tile.SetActive(false);
    panel._unlockSlots.push_back(slot.refAs<UnlockZizerizModuleSlot>());
  }
  panel._unlocksContainer = unlocks.ref();
  // A sibling of the unlock list and not a child, so this text can show while the list is hidden.
  Text& none = Label(content, "NoUnlocks", "This level unlocks no new room.");
  none.fontSize = 28;
  panel._txtNoUnlocksAfterUpgrading = none.refAs<Text>();

  // The unmet requirement and the small vault lead to the room to upgrade.
  Button& requirements = Child(content, "Requirements").AddComponent<Button>();
  Text& requirement = Label(requirements.gameObject(), "Text");
  requirement.color = kWarningColor;
  requirement.raycastTarget = false;
  panel._txtRequirements = requirement.refAs<Text>();
  Label(requirements.gameObject(), "Hint", "Tap to go there").fontSize = 26;
  OnClick(requirements, self, &Panel::UpgradeNotAllowed);
  // The button's own object is stored as the container, so hiding the message removes its tap with
  // it. The vault warning below is stored the same way.
  panel._requirementsContainer = requirements.gameObject().ref();
  Button& vault = Child(content, "VaultWarning").AddComponent<Button>();
  Text& vaultText = Label(vault.gameObject(), "Text", "The vault holds less money than this upgrade costs. Tap to see it.");
  vaultText.color = kWarningColor;
  vaultText.fontSize = 28;
  vaultText.raycastTarget = false;
  OnClick(vault, self, &Panel::VaultIndications);
  panel._vaultWarning = vault.gameObject().ref();

  // The two actions: the timed upgrade for money, the instant one for hard currency.
  Button& regular = Child(content, "RegularUpgrade").AddComponent<Button>();
  // No colour is set on this image or on the instant button's. The panel is given an enabled and a
  // disabled colour below.
  regular.gameObject().AddComponent<Image>();
  Label(regular.gameObject(), "Caption", "Upgrade").raycastTarget = false;
  RowImage(regular.gameObject(), "SC", 0.34f, 0.44f, kResourceTint)->sprite = Sprite("icon_sc");
  panel._txtUpgradeRegularCost = RowText(regular.gameObject(), "Cost", "", 0.45f, 0.7f);
  panel._txtUpgradeRegularTime = RowText(regular.gameObject(), "Time", "", 0.7f, 1);
  OnClick(regular, self, &Panel::ApplyRegularUpgrade);
  panel._btnRegularUpgrade = regular.refAs<Button>();
  Button& instant = Child(content, "InstantUpgrade").AddComponent<Button>();
  instant.gameObject().AddComponent<Image>();
  Label(instant.gameObject(), "Caption", "Upgrade now").raycastTarget = false;
  RowImage(instant.gameObject(), "HC", 0.34f, 0.44f, kHardCurrencyColor)->sprite = Sprite("icon_hc");
  // There is no time to show for the instant upgrade, so its price takes the width that cost and
  // time share on the regular button.
  panel._txtUpgradeInstantCost = RowText(instant.gameObject(), "Cost", "", 0.45f, 1);
  OnClick(instant, self, &Panel::ApplyInstantUpgrade);
  panel._btnInstantUpgrade = instant.refAs<Button>();
  panel._colorEnable = kEnabledColor;
  panel._colorDisable = kDisabledColor;
  Button& close = LabelledButton(content, "Close", "Close");
  OnClick(close, self, &Panel::CloseUpgrade);
  panel._btnUpgradeClose = close.refAs<Button>();
  sheet.SetActive(false);
}

void BuildSelectionPanel(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "ZizerizModuleSelectionUI", 610);
  root.SetActive(false);  // wakes with its parts in place
  auto& panel = root.AddComponent<Panel>();
  const engine::Ref<Panel> self = panel.refAs<Panel>();
  // Over the lower shelter, clear of the HUD's footer.
  engine::GameObject& content = Box(root, "Content");
  RectTransform& rt = Rect(content);
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 0};
  rt.pivot = {0.5f, 0};
  // The width leaves 24 units on each side. The height is 188 + 2 * 64 + 24 = 340, which has room
  // for both training rows, the second ending at 324, even when they are hidden.
  rt.sizeDelta = {-48, kTrainingTop + 2 * kTrainingHeight + 24};
  // Measured from the bottom edge of the screen to the panel's own bottom edge, so the panel
  // reaches from 180 to 520.
  rt.anchoredPosition3D = {0, 180, 0};
  content.GetComponent<Image>()->raycastTarget = true;  // taps on the panel stay on it
  // The bar is built first so that the sheets, later children of the same root, draw over it.
  BuildBarPart(panel, content, self);
  BuildInformationSheet(panel, root, self);
  BuildUpgradeSheet(panel, root, self);
  // Needs the container that `BuildInformationSheet` stored; before that call the reference is
  // unset and could not be dereferenced.
  panel._progressBarRoomCapacity = BuildBar(*panel._informationProgressBarsContainer, "RoomCapacity");
  panel._progressBarRoomCapacity->_imgIcon->sprite = Sprite("icon_dwellers");  // the capacity bar is given none
  panel._progressBarResourceProduction = BuildBar(*panel._informationProgressBarsContainer, "Production");
  auto icons = std::make_shared<IconsManagerData>();
  using Icon = CConstants::IconsType;
  // Each pair deduces its second type as `const char*`, so names of different lengths still form
  // one list. Resources and their training forms are separate types with separate sprites, and a
  // type left out here gets no entry in the table.
  for (const auto& [type, name] : {std::pair{Icon::FOOD, "icon_food"}, std::pair{Icon::MONEY, "icon_money"},
                                   std::pair{Icon::GUNPOWDER, "icon_gunpowder"}, std::pair{Icon::TRAINING, "icon_fighter"},
                                   std::pair{Icon::MONEY_TRAINING, "icon_account"},
                                   std::pair{Icon::FOOD_TRAINING, "icon_cook"},
                                   std::pair{Icon::GUNPOWDER_TRAINING, "icon_gunpowder_training"}}) {
    icons->Icons.push_back({Sprite(name), type});
  }
  // The list has to be complete before this move, which leaves `icons` null.
  panel._iconsManagerData = std::move(icons);
  // A static member, so the opening animation is set for the class and not just for this panel.
  Panel::animateOpen = &PopupAnimator::OpenAnimated;

  // The tutorial's repair of the barracks, its speed-ups and the command-centre upgrade go
  // through the bar and the sheet; every other step locks the panel's buttons.
  using S = FTUEStep;
  using Listener = FTUEElementListener;
  // One hand serves all the tutorial rows below. It is a child of the bar's content and starts
  // hidden.
  engine::GameObject& hand = TapHand(content, "FTUE Indicator");
  hand.SetActive(false);
  std::vector<Listener::FTUEEvent> rows;
  // The barracks' upgrade button reads "Repair" while the tutorial runs.
  rows.push_back(Listener::Row(S::REPAIR_FIRST_BUILDING, panel, &Panel::FTUEPreparePopupForRepair,
                               &panel._btnUpgrade->gameObject()));
  // The last argument is the button the step is about. Here it lies in the upgrade sheet; for the
  // repair step before it, in the bar.
  rows.push_back(Listener::Row(S::CONFIRM_REPAIR_COST, panel, &Panel::FTUEPreparePopupForRegularUpgrade,
                               &panel._btnRegularUpgrade->gameObject()));
  // Both steps use the same button and the same preparing method, but a row holds one step, so
  // each needs its own.
  for (S step : {S::SPEED_UP_REPAIR, S::SELECT_SPEED_UP_FIRST_BUILDING}) {
    rows.push_back(Listener::Row(step, panel, &Panel::FTUEPreparePopupForSpeedUp, &panel._btnSpeedUp->gameObject()));
  }
  // The same button as in the first repair step with a different preparing method: the step, not
  // the button, decides how the panel is readied.
  rows.push_back(Listener::Row(S::SELECT_BUTTON_UPGRADE_COMMAND_CENTER, panel, &Panel::FTUEPrepareCommandCenterUpgrade,
                               &panel._btnUpgrade->gameObject()));
  rows.push_back(Listener::Row(S::CONFIRM_COMMAND_CENTER_UPGRADE, panel,
                               &Panel::FTUEPreparePopupForCommandCenterInstantUpgrade,
                               &panel._btnInstantUpgrade->gameObject()));
  // `rows` is moved in, so a row pushed after this would not reach the listener. `FTUEDisabled` is
  // the panel's method for the steps that have no row.
  Listener::Add(panel, std::move(rows), &Panel::FTUEDisabled, &hand)._canDebug = false;
  // Activation waits until the buttons, icons and tutorial listener are attached, so nothing wakes
  // half linked.
  root.SetActive(true);
}

}  // namespace

void BuildRoomPanels(engine::Engine& engine) {
  BuildSelectionPanel(engine);
}

}  // namespace burrow
