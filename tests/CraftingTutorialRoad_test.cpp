// The crafting tutorial played with the pointer in the off-screen window over the in-process
// backend: the late-game player selects the weapon workshop, and the tutorial's dialogs and
// spotlights lead through the room panel's opener and the crafting screen's ranged tab to the
// blueprints.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <string>

#include "engine/Json.h"
#include "engine/Preferences.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Controls.h"
#include "tests/OffscreenRoadTest.h"
#include "ui/services/UICallToAction.h"
#include "workshops/crafting/CraftingDisplays.h"
#include "workshops/crafting/CraftingUI.h"
#include "workshops/crafting/TutorialManagerCrafting.h"
#include "world/story/DialogSystem.h"
#include "zizeriz/WorldRotator.h"
#include "zizeriz/ZizerizModuleSelectionUI.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;
using engine::render::DrawItem;

constexpr const char* kWeaponWorkshop = "zizeriz_module_3_6";  // level 6

// The road follows the tutorial through its stored state, which goes 0, 10, 20, 30 and then
// completed; each dialog closed or spotlight tapped is checked against it.
class CraftingTutorialRoadTest : public OffscreenRoadTest {
 protected:
  // Set in the constructor, so it is in place before the fixture's SetUp runs. The prefix covers
  // both dialogs the test closes itself, CRAFTING_INFO and CRAFTING_BLUEPRINTS.
  CraftingTutorialRoadTest() { dialogsReadByTheRoad_ = "CRAFTING_"; }

  // The default of -1 tells a preference that was never written from state 0, where the tutorial
  // waits.
  int Stored() { return engine::PlayerPrefs::GetInt(TutorialManagerCrafting::_fileName, -1); }
  // The spotlight's copy of `source`, drawn with the hand beside it, clicked where the hand
  // points at it.
  void ClickSpotlight(const engine::GameObject& source, const std::string& shot) {
    UICallToAction& spotlight = *UICallToAction::Instance();
    // The copy appears some time after the step before it, so it is awaited; the reference taken
    // below needs it to exist.
    ASSERT_TRUE(StepUntil([&] { return spotlight.ButtonCopy() != nullptr; }, 2)) << "no spotlight";
    StepSeconds(0.3);
    Draw();
    Shot(shot);
    engine::GameObject& copyObject = *spotlight.ButtonCopy();
    // A prefix match: rfind searching at position 0 only, so a copy may carry the source's name
    // followed by a suffix.
    EXPECT_EQ(copyObject.name().rfind(source.name(), 0), 0u) << copyObject.name() << " is no copy of " << source.name();
    auto* copy = copyObject.GetComponent<engine::ui::Button>();
    ASSERT_NE(copy, nullptr);
    // Copy and source are both looked up in the frame drawn above, so their positions can be
    // compared directly.
    const DrawItem* drawn = frame_.Find(*copy);
    ASSERT_NE(drawn, nullptr) << "the copy is not drawn; shown: " << Shown();
    // The copy lies where its source is drawn.
    const auto* sourceButton = source.GetComponent<engine::ui::Button>();
    ASSERT_NE(sourceButton, nullptr);
    const DrawItem* original = frame_.Find(*sourceButton);
    ASSERT_NE(original, nullptr) << source.name() << " is not drawn under the spotlight";
    // Up to 2 units of difference are allowed on each axis; a copy placed further off would point
    // the player away from the real button.
    EXPECT_NEAR(drawn->VisibleRect().x, original->VisibleRect().x, 2);
    EXPECT_NEAR(drawn->VisibleRect().y, original->VisibleRect().y, 2);

    ASSERT_NO_FATAL_FAILURE(TapTheSpotlitCopy(copyObject, *copy, *drawn));
    // The tap has to dismiss the spotlight, otherwise the next call could find this old copy in
    // place of its own.
    EXPECT_FALSE(spotlight.IsShowing());
  }
};

TEST_F(CraftingTutorialRoadTest, AReadyWeaponWorkshopLeadsToTheRangedTabAndTheBlueprints) {
  ASSERT_NO_FATAL_FAILURE(LaunchLateGame([this] {
    EditState("assistantData", [](json::Value& assistant) { assistant["expiration"] = 0; });
    DeleteClientPreference(TutorialManagerCrafting::_fileName);  // never run
  }));
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  // The preference was deleted at launch, so 0 and not -1 shows that the tutorial has started up
  // and stored its waiting state.
  ASSERT_EQ(Stored(), 0);  // waits at its trigger
  DialogSystem& box = *DialogSystem::Instance();
  EXPECT_FALSE(box.IsDialogVisible());

  ASSERT_NO_FATAL_FAILURE(ClickRoom(kWeaponWorkshop));
  ASSERT_NO_FATAL_FAILURE(CloseDialog("CRAFTING_INFO"));
  // The lock taken here lasts through the whole tutorial; it is checked again before the last
  // dialog and must be gone after it.
  EXPECT_TRUE(WorldRotator::Instance()->RotationLocked());
  EXPECT_EQ(Stored(), 10);
  auto* panel = engine::Engine::Current().FindObjectOfType<ZizerizModuleSelectionUI>();
  // The panel is tested before its member, as the search may find none.
  ASSERT_TRUE(panel && panel->_btnWeaponWorkshop);
  ASSERT_NO_FATAL_FAILURE(ClickSpotlight(panel->_btnWeaponWorkshop->gameObject(), "crafting_tutorial_opener"));

  CraftingUI& screen = *CraftingUI::Instance();
  ASSERT_TRUE(StepUntil([&] { return screen.IsOpen(); }, 2)) << "the crafting screen did not open";
  // State 20 comes with the opened screen, so it is read only after IsOpen holds.
  EXPECT_EQ(Stored(), 20);
  ASSERT_NO_FATAL_FAILURE(CloseDialog("CRAFTING_INFO"));
  // The tab is found by its weapon type, so the order of the buttons does not matter; empty
  // entries are skipped.
  CraftTypeTabController* ranged = nullptr;
  for (const auto& tab : screen.weaponTabButtons) {
    if (tab && tab->WeaponCraftingType() == CraftingUI::WeaponCraftingType::RANGED) ranged = tab.get();
  }
  ASSERT_NE(ranged, nullptr);
  // Checked before the tap, so that the later selected state proves the tap's effect and not a
  // default.
  EXPECT_FALSE(ranged->IsSelected());
  ASSERT_NO_FATAL_FAILURE(ClickSpotlight(ranged->_button->gameObject(), "crafting_tutorial_ranged"));
  EXPECT_TRUE(ranged->IsSelected());
  // The ranged recipe on the screen.
  EXPECT_EQ(screen.WeaponType(), CraftingUI::WeaponCraftingType::RANGED);
  // The tap on the copy must act as the tab itself: type, recipe, time and cost all follow it.
  EXPECT_TRUE(screen.HasRecipe());
  Draw();
  EXPECT_FALSE(Drawn(*screen.timeText).empty()) << Shown();
  EXPECT_FALSE(Drawn(*screen.gunpowderCostText).empty()) << Shown();

  EXPECT_EQ(Stored(), 30);
  EXPECT_TRUE(WorldRotator::Instance()->RotationLocked());
  ASSERT_NO_FATAL_FAILURE(CloseDialog("CRAFTING_BLUEPRINTS"));
  // Closing the last dialog stores completion and releases the rotation, while the crafting screen
  // stays open for the player.
  EXPECT_EQ(Stored(), TutorialManagerBase::TUTORIAL_COMPLETED_STATE);
  EXPECT_FALSE(WorldRotator::Instance()->RotationLocked());
  EXPECT_TRUE(screen.IsOpen());
  EXPECT_FALSE(UICallToAction::Instance()->IsShowing());
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
