// The squad's equipment warning: each layout's buttons, message, icons, grid and title, the
// order of the events its buttons raise, and the grid of items about to break.

#include "items/crates/PopupExplorerTeamEquipmentWarning.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "backend/records/PointLocationData.h"
#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/PlayerItemsManager.h"
#include "items/inventory/ExplorerCards.h"
#include "items/inventory/InventoryWidgets.h"

namespace burrow {
namespace {

using engine::ui::Button;
using engine::ui::Text;

// Builds the pop-up with all its parts, eight worn items and one explorer card in an engine of its
// own. The events around the warning are written into told, so the tests can compare their order
// as a list of words.
class EquipmentWarningTest : public ::testing::Test {
 protected:
  EquipmentWarningTest() {
    auto& items = engine.CreateObject("Items").AddComponent<PlayerItemsManager>();
    // Eight items are two more than the six tiles, so the overflow test can name items that really
    // exist.
    for (int i = 0; i < 8; ++i) {
      profile::PlayerItem item;
      item.id = "rifle";
      item.instanceId = "item_" + std::to_string(i);
      item.durability = 1;
      items.AddToPlayerItemsList(item);
    }
    engine::GameObject& o = engine.CreateObject("Warning");
    o.SetActive(false);
    // The Canvas sits on the pop-up's own object because Awake looks for it there, and it has to
    // exist before the object is activated.
    o.AddComponent<engine::ui::Canvas>();
    popup = &o.AddComponent<PopupExplorerTeamEquipmentWarning>();
    popup->_btnOk = Part<Button>(o, "Ok");
    popup->_btnYes = Part<Button>(o, "Yes");
    popup->_btnNo = Part<Button>(o, "No");
    popup->_btnReequip = Part<Button>(o, "Reequip");
    popup->_txtMessage = Part<Text>(o, "General");
    popup->_txtMessagePreBattle = Part<Text>(o, "Unequipped");
    popup->_txtMessagePreBattleUnits = Part<Text>(o, "Incomplete");
    popup->_txtMessagePreBattleFirstAssaultWeaponEquipment = Part<Text>(o, "First");
    popup->_txtMessagePreBattleEquipmentWillBreak = Part<Text>(o, "Break");
    popup->_txtTitle = Part<Text>(o, "Title");
    popup->_iconWeapon = Object(o, "Weapon");
    popup->_iconCloth = Object(o, "Cloth");
    popup->_iconDead = Object(o, "Dead");
    popup->poorConditionItemGrid = Object(o, "Grid");
    for (int i = 0; i < 6; ++i) {
      engine::GameObject& tile = engine.CreateObject("Tile");
      tile.SetParent(popup->poorConditionItemGrid.get());
      popup->slotItems.push_back(tile.AddComponent<InventoryItem>().refAs<InventoryItem>());
    }
    o.SetActive(true);
    engine::GameObject& c = engine.CreateObject("Card");
    card = &c.AddComponent<ExplorerInformation>();
    // Notes whether the pop-up is still shown at the moment the battle starts; checking after Yes
    // has returned could not tell the order.
    GameEvents::OnGoToBattleFromWarning.Add(this, [this] {
      told.push_back(std::string("go ") + (popup->Shown() ? "open" : "hidden"));
    });
    GameEvents::OnOpenExplorersEquipmentWarningPopup.Add(this, [this] { told.push_back("opened"); });
    GameEvents::OnCloseExplorersEquipmentWarningPopup.Add(this, [this] { told.push_back("closing"); });
    ExplorerInformation::OnSelectAtPreBattle.Add(this, [this](UnitInfoData&) { told.push_back("selected"); });
  }
  // The events are static and outlive the fixture, so its handlers, which write to told, are
  // removed before the members are destroyed.
  ~EquipmentWarningTest() override {
    GameEvents::OnGoToBattleFromWarning.RemoveAll(this);
    GameEvents::OnOpenExplorersEquipmentWarningPopup.RemoveAll(this);
    GameEvents::OnCloseExplorersEquipmentWarningPopup.RemoveAll(this);
    ExplorerInformation::OnSelectAtPreBattle.RemoveAll(this);
  }
  template <class T>
  engine::Ref<T> Part(engine::GameObject& under, const std::string& name) {
    engine::GameObject& o = engine.CreateObject(name);
    o.SetParent(&under);
    // The type returned by AddComponent depends on T, so the compiler needs the word template to
    // read refAs<T> as a template call.
    return o.AddComponent<T>().template refAs<T>();
  }
  engine::Ref<engine::GameObject> Object(engine::GameObject& under, const std::string& name) {
    engine::GameObject& o = engine.CreateObject(name);
    o.SetParent(&under);
    return o.ref();
  }
  // Gives the visible buttons in the fixed order Ok, Yes, No, Reequip, separated by spaces, for
  // instance "Yes No". On the way it checks, for hidden buttons too, that visible and clickable
  // agree.
  std::string Buttons() const {
    std::string shown;
    for (auto [name, button] : {std::pair{"Ok", &popup->_btnOk}, std::pair{"Yes", &popup->_btnYes},
                                std::pair{"No", &popup->_btnNo}, std::pair{"Reequip", &popup->_btnReequip}}) {
      const bool active = (*button)->gameObject().activeSelf();
      EXPECT_EQ(active, (*button)->interactable) << name << ": shown and clickable go together";
      if (active) shown += std::string(shown.empty() ? "" : " ") + name;
    }
    return shown;
  }
  // Lists the visible messages by the object names from the constructor, so "Break" means the text
  // about items that will break.
  std::string Messages() const {
    std::string shown;
    for (const auto* text : {&popup->_txtMessage, &popup->_txtMessagePreBattle, &popup->_txtMessagePreBattleUnits,
                             &popup->_txtMessagePreBattleFirstAssaultWeaponEquipment,
                             &popup->_txtMessagePreBattleEquipmentWillBreak}) {
      if ((*text)->gameObject().activeSelf()) shown += std::string(shown.empty() ? "" : " ") + (*text)->gameObject().name();
    }
    return shown;
  }
  std::string Icons() const {
    std::string shown;
    for (const auto* icon : {&popup->_iconWeapon, &popup->_iconCloth, &popup->_iconDead}) {
      if ((*icon)->activeSelf()) shown += std::string(shown.empty() ? "" : " ") + (*icon)->name();
    }
    return shown;
  }
  // Takes the list by value so that tests can write it in braces, while the event's handlers
  // receive a vector they could change.
  void Break(std::vector<std::string> ids) { GameEvents::OnPreBattleEquipmentWillBreakWarning.Invoke(ids, *card); }
  // Returns the item ids in tile order. Inactive tiles are skipped, since they count as empty
  // whatever they last held; each visible one must also be unselectable.
  std::vector<std::string> Tiles() const {
    std::vector<std::string> shown;
    for (const auto& tile : popup->slotItems) {
      if (!tile->gameObject().activeSelf()) continue;
      EXPECT_FALSE(tile->IsSelectable()) << tile->UID();
      shown.push_back(tile->UID());
    }
    return shown;
  }

  // Declared first, so it is destroyed after the members below; it creates the objects that popup
  // and card point to.
  engine::Engine engine;
  PopupExplorerTeamEquipmentWarning* popup = nullptr;
  ExplorerInformation* card = nullptr;
  PointLocationData point;
  std::vector<std::string> told;
};

// Raises all sixteen ordered pairs of the four warnings, each one after itself included, and
// compares only the state after the second. A layout that forgets to hide a part fails in the
// pairs where the first warning had shown it.
TEST_F(EquipmentWarningTest, EachWarningLaysOutItsButtonsMessageIconsGridAndTitle) {
  struct Case {
    const char* warning;
    std::function<void()> raise;
    std::string buttons, message, icons;
    bool grid;
    std::string title;
  };
  const std::vector<Case> cases = {
      {"unequipped", [] { GameEvents::OnPreBattleUnequippedWarning.Invoke(); }, "Yes No", "Unequipped",
       "Weapon Cloth", false, "UNEQUIPPED UNITS"},
      {"incomplete", [] { GameEvents::OnPreBattleIncompleteTeamWarning.Invoke(); }, "Yes No", "Incomplete",
       "Weapon Cloth", false, "SQUAD TEAM INCOMPLETE"},
      {"first equipment", [this] { GameEvents::OnNeedFirstAssaultEquipmentBeforeBattle.Invoke(point); }, "Yes No",
       "First", "Weapon", false, "MAKE SQUAD STRONGER"},
      {"will break", [this] { Break({"item_0"}); }, "Yes Reequip", "Break", "", true, "POOR CONDITION ITEMS"},
  };
  // Each layout after each other one, so that none leaves a part of another behind.
  for (const Case& before : cases) {
    for (const Case& c : cases) {
      before.raise();
      // No layout shows this icon, so it is switched on by hand to prove that each of them
      // switches it off.
      popup->_iconDead->SetActive(true);
      c.raise();
      SCOPED_TRACE(std::string(before.warning) + " then " + c.warning);
      EXPECT_TRUE(popup->Shown());
      EXPECT_EQ(Buttons(), c.buttons);
      EXPECT_EQ(Messages(), c.message);
      EXPECT_EQ(Icons(), c.icons);
      EXPECT_EQ(popup->poorConditionItemGrid->activeSelf(), c.grid);
      EXPECT_EQ(popup->_txtTitle->text, c.title);
    }
  }
  // The going-outside layout touches only its buttons and two messages.
  popup->GoingOutsideZizerizWarning();
  // The loop ended on the layout for breaking items, so its message, title and grid are what is
  // still there beside the new button and message.
  EXPECT_EQ(Buttons(), "Ok");
  EXPECT_EQ(Messages(), "General Break");
  EXPECT_EQ(popup->_txtTitle->text, "POOR CONDITION ITEMS");
  EXPECT_TRUE(popup->poorConditionItemGrid->activeSelf());
}

// The ids of the first list are out of order on purpose of the check: item_2 has to stay in the
// first tile, which shows that nothing is sorted. The second list comes while the pop-up is still
// open and must refill all six tiles, leaving out item_6 and item_7.
TEST_F(EquipmentWarningTest, ThreeItemsFillThreeOfTheSixTilesAndEightShowTheFirstSix) {
  Break({"item_2", "item_0", "item_5"});
  EXPECT_EQ(Tiles(), (std::vector<std::string>{"item_2", "item_0", "item_5"}));
  EXPECT_EQ(popup->ExplorerWithDamagedEquipment(), card);
  Break({"item_0", "item_1", "item_2", "item_3", "item_4", "item_5", "item_6", "item_7"});
  EXPECT_EQ(Tiles(), (std::vector<std::string>{"item_0", "item_1", "item_2", "item_3", "item_4", "item_5"}));
}

// The entry "go hidden" proves that the canvas was already off when the battle event came. For No
// and Ok the list has to end at "closing", so neither starts a battle.
TEST_F(EquipmentWarningTest, YesHidesFirstThenStartsTheBattleAndNoOrOkOnlyHide) {
  GameEvents::OnPreBattleIncompleteTeamWarning.Invoke();
  popup->Yes();
  EXPECT_EQ(told, (std::vector<std::string>{"opened", "closing", "go hidden"}));
  // Both buttons go through the same steps by way of member pointers; told is emptied first so
  // that each run is compared alone.
  for (auto press : {&PopupExplorerTeamEquipmentWarning::No, &PopupExplorerTeamEquipmentWarning::Ok}) {
    told.clear();
    GameEvents::OnPreBattleUnequippedWarning.Invoke();
    (popup->*press)();
    EXPECT_FALSE(popup->Shown());
    EXPECT_EQ(told, (std::vector<std::string>{"opened", "closing"}));
  }
}

TEST_F(EquipmentWarningTest, ReequipSelectsTheCardOfTheWarningThenForgetsIt) {
  auto dweller = std::make_shared<UnitInfoData>();
  dweller->UID = "dweller_3";
  // The card gets a unit and is opened for selection before the warning, so that pressing the
  // button can lead to a select event.
  card->SetExplorer(dweller, true);
  card->EnableSelection();
  Break({"item_1"});
  // Drops the "opened" entry, leaving only what the button causes.
  told.clear();
  // Clicks the button instead of calling Reequip, so the listener added in Awake is tested as
  // well.
  popup->_btnReequip->onClick.Invoke();
  EXPECT_EQ(told, (std::vector<std::string>{"closing", "selected"}));
  EXPECT_EQ(popup->ExplorerWithDamagedEquipment(), nullptr);
  EXPECT_FALSE(popup->Shown());
  told.clear();
  // A second press after closing still raises the closing event, but selects nothing, since the
  // card was forgotten with the first.
  popup->No();
  EXPECT_EQ(told, (std::vector<std::string>{"closing"}));
}

}  // namespace
}  // namespace burrow
