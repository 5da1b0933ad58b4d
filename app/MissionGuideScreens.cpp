/*
 * Builds the canvas that points a hand at the control a mission step needs, and wires it to the
 * rest of the game. BuildMissionGuide is the entry: it registers the hand's template, fills the
 * static MissionIndicatorHooks, then sets up a MissionIndicator on an inactive root, with its
 * steps from a JSON file. Targets are found in two ways. Tabs and the battle button are resolved
 * once, at build time, and stored in the pivots, so the HUD and the pre-battle pop-up have to
 * exist by then. Rooms and market slots are looked up through the hooks at the moment of each
 * call.
 */
#include "app/MissionGuideScreens.h"

#include <string>

#include "battle/screens/PreBattlePopup.h"
#include "core/PopupLayout.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "market/MarketManager.h"
#include "market/SlotMarketBuilding.h"
#include "market/SlotMarketCrate.h"
#include "ui/GameHUD.h"
#include "ui/GameHUDFooter.h"
#include "ui/services/HandIndicatorTemplate.h"
#include "world/story/MissionIndicator.h"
#include "zizeriz/GameUtils.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"
#include "zizeriz/ZizerizModuleUI.h"

namespace burrow {

namespace {

using Steps = MissionIndicator::Steps;

constexpr const char* kHandTemplate = "MissionIndicator/Hand";
// Over the pop-ups and the HUD, under the intro's cover and the tutorial's blocker.
constexpr int kSortingOrder = 840;
// The hand stands on a button, right of its label.
constexpr engine::Vector3 kOverButton{30, 16, 0};

// Registers a recipe, not an object: the lambda dresses an empty object as a hand when the
// template is instantiated, and the guide is given just the template's name.
void RegisterHand(engine::Engine& engine) {
  engine.RegisterTemplate(kHandTemplate, [](engine::GameObject& hand) {
    auto& rect = hand.AddComponent<engine::ui::RectTransform>();
    rect.sizeDelta = {96, 72};
    auto& image = hand.AddComponent<engine::ui::Image>();
    image.color = {1, 0.85f, 0.2f, 1};
    image.raycastTarget = false;  // the guided control keeps its taps
    engine::ui::Text& tap = layout::Label(hand, "Label", "TAP");
    tap.fontSize = 28;
    tap.color = {0.1f, 0.1f, 0.1f, 1};
    tap.raycastTarget = false;
    // The bubble above the hand.
    engine::GameObject& bubble = layout::Child(hand, "HelpMessage");
    auto& bubbleRect = *bubble.GetComponent<engine::ui::RectTransform>();
    bubbleRect.sizeDelta = {360, 80};
    // With both rects centred, the hand reaches 36 up and the bubble 40 down from its own centre,
    // so 84 between the centres leaves a gap of 8.
    bubbleRect.anchoredPosition3D = {0, 84, 0};
    auto& panel = bubble.AddComponent<engine::ui::Image>();
    panel.color = {0.98f, 0.97f, 0.9f, 0.95f};
    panel.raycastTarget = false;
    engine::ui::Text& message = layout::Label(bubble, "Message");
    message.fontSize = 26;
    message.color = {0.1f, 0.1f, 0.1f, 1};
    message.raycastTarget = false;
    message.GetComponent<engine::ui::RectTransform>()->Stretch();
    auto& indicator = hand.AddComponent<HandIndicatorTemplate>();
    indicator._txtMessage = message.refAs<engine::ui::Text>();
    indicator._helpMessageContainer = bubble.ref();
    // Hidden until something switches it on through _helpMessageContainer; till then the hand is
    // just its TAP plate.
    bubble.SetActive(false);
  });
}

// The pre-battle pop-up's battle button, found by its name in the pop-up's build.
engine::GameObject* Named(engine::GameObject& root, const std::string& name) {
  // Searches depth first in child order and does not test the root itself. An object with the
  // right name but no Button is passed over, though its children are still searched.
  for (engine::GameObject* child : root.children()) {
    if (child->name() == name && child->GetComponent<engine::ui::Button>()) return child;
    if (engine::GameObject* found = Named(*child, name)) return found;
  }
  return nullptr;
}

// Null stands for three cases: the footer or pop-up is absent, the tab's reference is empty, or
// the step has no fixed control. The caller then leaves that pivot as it was.
engine::GameObject* FixedAnchor(Steps step, const GameHUDFooter* footer, const PreBattlePopup* preBattle) {
  const auto tab = [](const engine::Ref<MainMenuTabController>& t) { return t ? &t->gameObject() : nullptr; };
  switch (step) {
    case Steps::GO_TO_ZIZERIZ: return footer ? tab(footer->menuTabZizeriz) : nullptr;
    case Steps::GO_TO_GLOBAL_VIEW: return footer ? tab(footer->menuTabMap) : nullptr;
    // The build tab opens the market on its rooms, the market tab on its packs and crates.
    case Steps::GO_TO_MARKET: return footer ? tab(footer->menuTabBuild) : nullptr;
    case Steps::GO_TO_CRATES: return footer ? tab(footer->menuTabMarket) : nullptr;
    // "GO" has to match the name the pop-up's build gives its button; after a rename there the
    // search returns null and this step gets no anchor.
    case Steps::GO_TO_BATTLE: return preBattle ? Named(preBattle->gameObject(), "GO") : nullptr;
    default: return nullptr;
  }
}

// The hooks are static and their lambdas capture nothing. Each asks for the manager's Instance
// when it is called, so a shelter or market created after this point is still found.
void ConnectHooks() {
  MissionIndicatorHooks::roomByKind = [](const std::string& kind) {
    MissionIndicatorHooks::Room room;
    const ZizerizManager* shelter = ZizerizManager::Instance();
    const ZizerizModule* module = shelter ? shelter->GetZizerizModuleBySettingsUID(kind) : nullptr;
    // An unknown kind, or a module with no data, gives back the room as default-built. A module
    // with data but no UI gives data without an anchor. The data pointer is borrowed, so the room
    // does not keep the record alive.
    if (!module || !module->Data()) return room;
    room.data = module->Data().get();
    if (ZizerizModuleUI* ui = module->UI()) room.anchor = &ui->gameObject();
    return room;
  };
  MissionIndicatorHooks::marketBuildingSlot = [](const std::string& kind) -> engine::GameObject* {
    const MarketManager* market = MarketManager::Instance();
    SlotMarketBuilding* slot = market ? market->GetSlotByZizerizUID(kind) : nullptr;
    return slot ? &slot->gameObject() : nullptr;
  };
  MissionIndicatorHooks::scrollToMarketSlot = [](engine::GameObject& slot) {
    if (MarketManager* market = MarketManager::Instance()) {
      market->ScrollToMarketBuilding(slot.GetComponent<SlotMarketBuilding>());
    }
  };
  MissionIndicatorHooks::crateSlot = [](const std::string& type) -> engine::GameObject* {
    const MarketManager* market = MarketManager::Instance();
    SlotMarketCrate* slot = market ? market->GetCrateSlotByType(type) : nullptr;
    return slot ? &slot->gameObject() : nullptr;
  };
  MissionIndicatorHooks::needHelpFirstEquipment = &GameUtils::NeedHelpFirstEquipmentAfterFTUE;
}

}  // namespace

void BuildMissionGuide(engine::Engine& engine, engine::Camera& worldCamera) {
  RegisterHand(engine);
  ConnectHooks();
  engine::GameObject& root = engine.CreateObject("MissionIndicator");
  root.SetActive(false);  // wakes with its data and anchors in place
  root.AddComponent<engine::ui::RectTransform>().Stretch();
  auto& canvas = root.AddComponent<engine::ui::Canvas>();
  canvas.sortingOrder = kSortingOrder;
  engine::GameObject& content = layout::Child(root, "Content");
  content.GetComponent<engine::ui::RectTransform>()->Stretch();

  auto& guide = root.AddComponent<MissionIndicator>();
  guide._canvas = canvas.refAs<engine::ui::Canvas>();
  guide._content = content.ref();
  guide._indicatorTemplate = kHandTemplate;
  guide._camera = worldCamera.refAs<engine::Camera>();
  guide.ApplyData(MissionIndicator::LoadData(std::string(BURROW_DATA_DIR) + "/world/mission_guide.json"));
  const GameHUD* hud = nullptr;
  // With several HUDs the last one found wins, while for the pre-battle pop-up it is the first.
  for (GameHUD* found : engine.FindObjectsOfTypeAll<GameHUD>()) hud = found;
  const GameHUDFooter* footer = hud && hud->footerController ? hud->footerController.get() : nullptr;
  const auto preBattles = engine.FindObjectsOfTypeAll<PreBattlePopup>();
  const PreBattlePopup* preBattle = preBattles.empty() ? nullptr : preBattles.front();
  // Taken by reference, so that the anchor is written into the guide's own list and not into a
  // copy.
  for (MissionIndicator::MissionIndicatorPivot& pivot : guide._pivots) {
    if (engine::GameObject* anchor = FixedAnchor(pivot.step, footer, preBattle)) pivot.pivot = anchor->ref();
  }
  guide._offsetChangeGameView = guide._offsetPreBattle = guide._offsetButtonMarket = guide._offsetButtonCrates =
      kOverButton;
  // Just over the point's plate, below the marker's pivot above it.
  guide._localPointIndicatorOffset = {0, -6, 0};
  guide._internalViewBackIndicatorOffset = kOverButton;
  guide._offsetZizerizModuleUI = {0, 0, 0};
  guide._offsetSlotMarket = {0, 0, 0};
  guide._gymMessage = "Train your dwellers here";
  guide._travelMessage = "Travel to this location";
  guide._upgradeRoomMessage = "Upgrade this room";
  guide._moveDwellerToRoomMessage = "Move a dweller into this room";
  guide._collectResourceMessage = "Collect this room's production";
  root.SetActive(true);
}

}  // namespace burrow
