/*
 * Builds five tutorial overlays and the manager that receives them. Each overlay dims the screen
 * and lays its own button over a real control, which a small function looks up again every frame
 * because its screen may be absent, closed or still moving. When the lookup gives null the
 * overlay's button hides, and it returns with the control. The overlays are made first; the
 * manager is then given their roots and buttons while inactive, and is activated last.
 */
#include "app/RepairTutorialScreens.h"

#include <functional>
#include <string>
#include <utility>

#include "core/PopupLayout.h"
#include "engine/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "workshops/repair/PopupRepairWorkshop.h"
#include "workshops/repair/PopupSelectRepairItem.h"
#include "workshops/repair/RepairSlotController.h"
#include "workshops/repair/RepairWorkshopTutorialManager.h"
#include "zizeriz/ZizerizModuleSelectionUI.h"

namespace burrow {

namespace {

using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;
using layout::Child;
using layout::Label;
using layout::Rect;
using Control = std::function<engine::GameObject*()>;

// Keeps the overlay's button over the real control, and its hint clear of it, every frame the
// overlay shows: the screens under it open animated and the room panel slides in.
class ControlCover : public engine::Component {
 public:
  Control target;
  engine::Ref<engine::GameObject> button;
  engine::Ref<engine::GameObject> hint;

  void LateUpdate() override {
    // An unset `target`, a null control and a control without a laid-out rectangle all end alike:
    // the button hides and the hint stays where it was last put.
    engine::GameObject* control = target ? target() : nullptr;
    const auto at = control ? engine::render::LaidOutRect(*control) : std::nullopt;
    if (button) button->SetActive(at.has_value());
    if (!at || !button) return;
    engine::render::PlaceOver(*button, *at);
    if (!hint) return;
    const auto layout = engine::render::ScreenLayout::Current();
    constexpr float kHintHeight = 64, kGap = 40;  // window pixels
    const float width = static_cast<float>(layout.width) * 0.9f;
    const float x = (static_cast<float>(layout.width) - width) / 2;
    // Above the control when it sits low on the screen, below it otherwise.
    const bool low = at->y + at->h / 2 > static_cast<float>(layout.height) / 2;
    // Window y grows downwards. In a window 1920 high, a control at y 1500 with height 100 has its
    // middle at 1550, past 960, so the hint goes to 1500 - 40 - 64 = 1396. The same control at y
    // 300 puts it at 300 + 100 + 40 = 440.
    const float y = low ? at->y - kGap - kHintHeight : at->y + at->h + kGap;
    engine::render::PlaceOver(*hint, {x, y, width, kHintHeight});
  }
};

// A dim sheet over everything but the dialog box, with its button, a hand beside it and a hint.
struct Overlay {
  engine::GameObject* root = nullptr;
  Button* button = nullptr;
};

Overlay BuildOverlay(engine::Engine& engine, const std::string& name, const std::string& caption,
                     const std::string& hint, Control target) {
  engine::GameObject& root = layout::Overlay(engine, name, 795);
  // Still inactive on return. `ControlCover` sits on this root, so it follows the control only
  // while the overlay is switched on.
  root.SetActive(false);
  engine::GameObject& dim = Child(root, "Dim");
  Rect(dim).Stretch();
  dim.AddComponent<Image>().color = {0, 0, 0, 0.6f};  // takes the taps the tutorial does not want

  engine::GameObject& hintBox = Child(root, "Hint");
  hintBox.AddComponent<Image>().color = {0.1f, 0.12f, 0.18f, 0.95f};
  // The hint box and its text let taps through to the dim sheet, which absorbs them.
  hintBox.GetComponent<Image>()->raycastTarget = false;
  Text& hintText = Label(hintBox, "Text", hint);
  hintText.fontSize = 34;
  hintText.raycastTarget = false;

  // No click handler is bound here. A tap lands on this button and not on the control beneath it,
  // and the manager is given the button.
  Button& button = layout::ColouredButton(root, "Button", caption, {1, 0.78f, 0.2f, 1}, 30);
  if (auto* text = button.gameObject().GetComponentInChildren<Text>()) text->color = {0.1f, 0.1f, 0.1f, 1};
  layout::TapHand(button.gameObject(), "Hand");

  auto& cover = root.AddComponent<ControlCover>();
  cover.target = std::move(target);
  cover.button = button.gameObject().ref();
  cover.hint = hintBox.ref();
  return {&root, &button};
}

// Searched for on each call and not stored, because the panel may not exist when the overlays are
// built; callers check for null.
ZizerizModuleSelectionUI* Panel() { return engine::Engine::Current().FindObjectOfType<ZizerizModuleSelectionUI>(); }

// The workshop's first shown slot in that state; with an item id, the slot holding it.
RepairSlotController* Slot(RepairSlotController::RepairSlotState state, const std::string& item = "") {
  PopupRepairWorkshop* workshop = PopupRepairWorkshop::Instance();
  if (!workshop || !workshop->IsOpen()) return nullptr;
  for (RepairSlotController* slot : workshop->ShownSlots()) {
    // With an item id the state is ignored: the slot holding that item is returned even if it is
    // in another state. An empty id falls back to the first slot in `state`.
    if (item.empty() ? slot->State() == state : slot->PlayerItemInstanceId() == item) return slot;
  }
  return nullptr;
}

// Turns an unset reference into null, which the cover treats as no control to show.
template <class T>
engine::GameObject* ObjectOf(const engine::Ref<T>& ref) {
  return ref ? &ref->gameObject() : nullptr;
}

}  // namespace

// The lookup functions capture nothing and begin at a singleton or an engine search, so they hold
// no pointer to a screen that is built later or replaced.
void BuildRepairTutorialScreens(engine::Engine& engine) {
  using State = RepairSlotController::RepairSlotState;
  const Overlay constructionSpeedUp = BuildOverlay(
      engine, "RepairTutorialConstructionSpeedUp", "Speed up", "Builders are slow. Speed up the repair workshop!",
      [] { return Panel() ? ObjectOf(Panel()->_btnSpeedUp) : nullptr; });
  const Overlay openWorkshop =
      BuildOverlay(engine, "RepairTutorialOpenWorkshop", "Repairs", "The workshop is ready. Open it.",
                   [] { return Panel() ? ObjectOf(Panel()->_btnRepairWorkshop) : nullptr; });
  const Overlay selectSlot =
      BuildOverlay(engine, "RepairTutorialSelectSlot", "ADD ITEM", "Put the broken gun in a free slot.", [] {
        RepairSlotController* slot = Slot(State::IDLE);
        return slot ? ObjectOf(slot->addItemButton) : nullptr;
      });
  const Overlay startRepair =
      BuildOverlay(engine, "RepairTutorialStartRepair", "START REPAIR", "This repair is free. Start it.", [] {
        PopupRepairWorkshop* workshop = PopupRepairWorkshop::Instance();
        PopupSelectRepairItem* picker = workshop ? workshop->selectRepairItemPopup.get() : nullptr;
        // The picker can be linked but closed, so its start button is covered only while the
        // picker is open.
        return picker && picker->IsOpen() ? ObjectOf(picker->repairStartButton) : nullptr;
      });
  const Overlay repairSpeedUp =
      BuildOverlay(engine, "RepairTutorialRepairSpeedUp", "SPEED UP  FREE", "No need to wait: finish it for free.", [] {
        // The manager asked for here is created further down. That works because the lookup runs
        // when the overlay shows, not while it is being built.
        const RepairWorkshopTutorialManager* tutorial = RepairWorkshopTutorialManager::Instance();
        RepairSlotController* slot = tutorial ? Slot(State::ACTIVE, tutorial->RepairTutorialItemInstanceId()) : nullptr;
        return slot ? ObjectOf(slot->speedUpGoldButton) : nullptr;
      });

  engine::GameObject& object = engine.CreateObject("RepairWorkshopTutorialManager");
  object.SetActive(false);  // wakes with its overlays set
  auto& tutorial = object.AddComponent<RepairWorkshopTutorialManager>();
  // A root and the button after it have to come from the same overlay, or the manager would hold
  // one step's sheet with another step's button.
  tutorial.zizerizModuleSelectionUIOverride_speedup = constructionSpeedUp.root->ref();
  tutorial.speedUpWorkshopConstructionBtn = constructionSpeedUp.button->refAs<Button>();
  tutorial.zizerizModuleSelectionUIOverride_openWorkshop = openWorkshop.root->ref();
  tutorial.repairWorkshopTutorialBtn = openWorkshop.button->refAs<Button>();
  tutorial.popupRepairWorkshopOverride_selectSlot = selectSlot.root->ref();
  tutorial.addItemButtonTutorialBtn = selectSlot.button->refAs<Button>();
  tutorial.popupSelectRepairItemOverride_startRepair = startRepair.root->ref();
  tutorial.repairNormallyButtonTutorialBtn = startRepair.button->refAs<Button>();
  tutorial.repairWorkshopPopupUIOverride_speedup = repairSpeedUp.root->ref();
  tutorial.dummySpeedUpBtn = repairSpeedUp.button->refAs<Button>();
  object.SetActive(true);
}

}  // namespace burrow
