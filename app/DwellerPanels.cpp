/*
 * Builds two overlay panels in code: the one for a selected dweller and the warning shown before a
 * dweller in training is moved. Both builders work the same way: they make an inactive root, add
 * the panel's component, create the labels, icons and buttons, store Refs to them in the
 * component's fields, connect the clicks, and only then switch the root on. The component
 * therefore wakes with its fields filled, so a new part has to be added before that last step. Box
 * gives both panels their dark container, and the layout helpers supply the rest.
 */
#include "app/DwellerPanels.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/PopupLayout.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "ui/Popup.h"
#include "ui/ftue/FTUEElementListener.h"
#include "zizeriz/PopupMoveUnitTrainingCompletedWarning.h"
#include "zizeriz/ZizerizCharacterSelectionUI.h"

namespace burrow {

namespace {

using namespace layout;
using engine::Color;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

// Channels run from 0 to 1. An alpha of 0.96 lets a trace of the scene show through the panel.
constexpr Color kPanelColor{0.1f, 0.12f, 0.16f, 0.96f};
constexpr Color kTitleColor{1, 0.82f, 0.3f, 1};
constexpr Color kCapColor{1, 0.6f, 0.35f, 1};
constexpr Color kFreeColor{0.45f, 0.9f, 0.45f, 1};
constexpr Color kHardCurrencyColor{0.35f, 0.8f, 1, 1};
constexpr Color kFighterIconColor{0.85f, 0.3f, 0.25f, 1};
constexpr Color kResourceTint{0.95f, 0.75f, 0.3f, 1};

// A dark box whose parts are laid out from the top down.
engine::GameObject& Box(engine::GameObject& parent, const std::string& name) {
  // Returns the object rather than its Image, since callers go on to size it and hang children on
  // it. A caller that needs the Image fetches it with GetComponent.
  engine::GameObject& box = Child(parent, name);
  box.AddComponent<Image>().color = kPanelColor;
  return box;
}

void BuildSelectionPanel(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "ZizerizCharacterSelectionUI", 600);
  root.SetActive(false);  // wakes with its parts in place
  auto& panel = root.AddComponent<ZizerizCharacterSelectionUI>();
  // One Ref to the panel serves the four click handlers below, so they don't capture the local
  // reference.
  const engine::Ref<ZizerizCharacterSelectionUI> self = panel.refAs<ZizerizCharacterSelectionUI>();
  // Over the lower shelter, clear of the HUD's footer.
  engine::GameObject& content = Box(root, "Content");
  RectTransform& rt = Rect(content);
  // Anchored to the whole bottom edge, so the width is relative and the height is absolute. The
  // -48 leaves 24 units free on each side: a parent 1080 wide gives a box 1032 wide. With the
  // pivot at the bottom, the 180 below places the lower edge, so the box spans 180 to 700.
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 0};
  rt.pivot = {0.5f, 0};
  rt.sizeDelta = {-48, 520};
  rt.anchoredPosition3D = {0, 180, 0};
  content.GetComponent<Image>()->raycastTarget = true;  // taps on the panel stay on it

  Text& name = Label(content, "Name");
  name.fontSize = 44;
  name.color = kTitleColor;
  panel._txtName = name.refAs<Text>();
  panel._txtLevel = Label(content, "Level").refAs<Text>();
  // The one label for the training cap. The four messages stored below are plain texts for the
  // panel to put here, one for each kind of training.
  Text& cap = Label(content, "MaxTraining");
  cap.fontSize = 28;
  cap.color = kCapColor;
  panel._txtMaxTraining = cap.refAs<Text>();
  panel._messageMaxGymLevel = "This dweller is at the top fighter level this gym trains. Upgrade the gym to train on.";
  panel._messageMaxAccountOfficeLevel =
      "This dweller is at the top account level this office trains. Upgrade the office to train on.";
  panel._messageMaxKitchenLevel =
      "This dweller is at the top cook level this kitchen trains. Upgrade the kitchen to train on.";
  panel._messageMaxArmourerLevel =
      "This dweller is at the top gunpowder level this academy trains. Upgrade the academy to train on.";

  // The speed-up row: "Speed up", the kind, "Lv 3 > 4", then the price or the free look.
  engine::ui::Button& speedUp = Child(content, "SpeedUpTraining").AddComponent<engine::ui::Button>();
  engine::GameObject& row = speedUp.gameObject();
  Label(row, "Caption", "Speed up").raycastTarget = false;  // flowed: it gives the row its height
  panel._btnTrainingSpeedUp = speedUp.refAs<engine::ui::Button>();
  // The two numbers are the left and right edges as fractions of the row's width. Parts laid out
  // this way add no height, so the row depends on the flowed caption above.
  panel._imgSpeedUpIcon = RowImage(row, "KindIcon", 0.2f, 0.43f, Color::white());
  RowText(row, "LevelCaption", "Lv", 0.45f, 0.51f);
  panel._txtTrainingCurrentLevel = RowText(row, "CurrentLevel", "", 0.51f, 0.58f);
  RowText(row, "Arrow", ">", 0.58f, 0.62f);
  panel._txtTrainingNextLevel = RowText(row, "NextLevel", "", 0.62f, 0.69f);
  panel._imgTrainingCostHC = RowImage(row, "HC", 0.72f, 0.84f, kHardCurrencyColor);
  panel._txtTrainingCost = RowText(row, "Cost", "", 0.85f, 1);
  // Covers 0.72 to 1, the same stretch that the currency icon (0.72 to 0.84) and the price (0.85
  // to 1) fill together. Showing both looks at once would print one over the other.
  panel._txtTrainingFreeCost = RowText(row, "FreeCost", "FREE", 0.72f, 1);
  panel._txtTrainingFreeCost->color = kFreeColor;
  panel._colorSpeedUpAccount = kResourceTint;
  panel._spriteFighterIcon = Sprite("icon_fighter");
  panel._spriteAccountIcon = Sprite("icon_account");
  panel._spriteFoodIcon = Sprite("icon_food");
  panel._spriteGunpowderIcon = Sprite("icon_gunpowder");
  panel._imgTrainingCostHC->sprite = Sprite("icon_hc");
  OnClick(speedUp, self, &ZizerizCharacterSelectionUI::SpeedUpTraining);

  engine::ui::Button& move = LabelledButton(content, "Move", "Move");
  panel._btnMovement = move.refAs<engine::ui::Button>();
  OnClick(move, self, &ZizerizCharacterSelectionUI::Move);
  engine::ui::Button& equipment = LabelledButton(content, "Equipment", "Equipment");
  panel._btnEquipment = equipment.refAs<engine::ui::Button>();
  OnClick(equipment, self, &ZizerizCharacterSelectionUI::Inventory);
  engine::ui::Button& cancel = LabelledButton(content, "Cancel", "Cancel");
  panel._btnCancel = cancel.refAs<engine::ui::Button>();
  OnClick(cancel, self, &ZizerizCharacterSelectionUI::Cancel);

  // The tutorial's steps that go through the panel; every other step locks its buttons.
  using S = FTUEStep;
  using P = ZizerizCharacterSelectionUI;
  using Listener = FTUEElementListener;
  // A single hand serves all the tutorial steps below. It starts hidden, and the listener receives
  // it along with the rows.
  engine::GameObject& hand = TapHand(content, "FTUE Indicator");
  hand.SetActive(false);
  // Each row ties a tutorial step to a panel handler and to the button that step is about. Move
  // serves three steps and Equipment two.
  std::vector<Listener::FTUEEvent> rows;
  rows.push_back(Listener::Row(S::SELECT_DWELLER_MOVEMENT_FIRST_TIME, panel, &P::FTUEFirstTimeDwellerMovementSelection,
                               &move.gameObject()));
  rows.push_back(Listener::Row(S::SELECT_DWELLER_INVENTORY, panel, &P::FTUEFirstTimeDwellerInventorySelection,
                               &equipment.gameObject()));
  rows.push_back(Listener::Row(S::SELECT_DWELLER_MOVEMENT_SECOND_TIME, panel, &P::FTUESecondTimeDwellerMovementSelection,
                               &move.gameObject()));
  // The third move step shares the second one's handler; only the step it answers to differs.
  rows.push_back(Listener::Row(S::SELECT_DWELLER_MOVEMENT_THIRD_TIME, panel, &P::FTUESecondTimeDwellerMovementSelection,
                               &move.gameObject()));
  rows.push_back(Listener::Row(S::SELECT_UNIT_INVENTORY_BUTTON, panel, &P::FTUEUnitInventorySelectionForRecollection,
                               &equipment.gameObject()));
  // The rows are moved into the listener, so further steps must be pushed before this call.
  // FTUEDisabled is the handler for steps without a row.
  Listener::Add(panel, std::move(rows), &P::FTUEDisabled, &hand)._canDebug = false;
  root.SetActive(true);
}

// Follows the same inactive-then-active order as the selection panel, because the component's
// fields are filled after it is added.
void BuildMoveWarning(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "PopupMoveUnitTrainingCompletedWarning", 780);
  root.SetActive(false);
  auto& warning = root.AddComponent<PopupMoveUnitTrainingCompletedWarning>();
  const engine::Ref<PopupMoveUnitTrainingCompletedWarning> self = warning.refAs<PopupMoveUnitTrainingCompletedWarning>();
  // The shelter shows dimmed behind it; its taps stop here.
  engine::GameObject& shade = Child(root, "Backdrop");
  Rect(shade).Stretch();
  shade.AddComponent<Image>().color = {0, 0, 0, 0.7f};

  engine::GameObject& content = Box(root, "Content");
  RectTransform& rt = Rect(content);
  // Anchored across the parent at half height, so the box stays centred: 40 units free on each
  // side and 470 tall.
  rt.anchorMin = {0, 0.5f};
  rt.anchorMax = {1, 0.5f};
  rt.sizeDelta = {-80, 470};
  warning._content = content.ref();
  Text& title = Label(content, "Title");
  title.fontSize = 40;
  title.color = kTitleColor;
  warning._txtTitle = title.refAs<Text>();
  Image& icon = Child(content, "Icon").AddComponent<Image>();
  icon.raycastTarget = false;
  icon.color = kFighterIconColor;
  warning._imgIcon = icon.refAs<Image>();
  warning._fighterIcon = Sprite("icon_fighter");
  warning._accountIcon = Sprite("icon_account");
  warning._foodIcon = Sprite("icon_food");
  warning._gunpowderIcon = Sprite("icon_gunpowder");
  // Both texts are built as separate labels, and the component holds each one, so it can show the
  // one that fits. Training still running costs the time spent; finished training costs the
  // uncollected level.
  warning._txtMessageInProgress =
      Label(content, "MessageInProgress",
            "This dweller is still training in this room. If it moves now the training stops and its time is lost.")
          .refAs<Text>();
  warning._txtMessageCompleted =
      Label(content, "MessageCompleted",
            "This dweller has finished its training and waits to collect its new level. If it moves now before "
            "collecting, the level is lost.")
          .refAs<Text>();
  Label(content, "Question", "Move it anyway?");
  engine::ui::Button& yes = LabelledButton(content, "Yes", "Yes");
  warning._btnYes = yes.refAs<engine::ui::Button>();
  OnClick(yes, self, &PopupMoveUnitTrainingCompletedWarning::Yes);
  engine::ui::Button& no = LabelledButton(content, "No", "No");
  warning._btnNo = no.refAs<engine::ui::Button>();
  OnClick(no, self, &PopupMoveUnitTrainingCompletedWarning::No);
  // A static member, set through the class and not through this warning, so it applies to every
  // instance. It is in place before the root is switched on.
  PopupMoveUnitTrainingCompletedWarning::animateOpen = &PopupAnimator::OpenAnimated;
  root.SetActive(true);
}

}  // namespace

// No state passes between the two builders; each needs only the engine.
void BuildDwellerPanels(engine::Engine& engine) {
  BuildSelectionPanel(engine);
  BuildMoveWarning(engine);
}

}  // namespace burrow
