/*
 * Drives the tester panel through real button clicks against a fake cloud and checks what reaches
 * it. The fixture builds an inactive panel, fills in its values and then activates it, because the
 * service is picked up on waking. The tests then click, run a few frames so the detached
 * operations can finish, and look at the recorded calls, the reports and the log. They cover the
 * normal requests, a refused reply and a panel without player data.
 */
#include "player/BackendServiceTester.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backend/service/FakeCloud.h"
#include "engine/Log.h"
#include "engine/ui/Query.h"
#include "player/PlayerData.h"

namespace burrow::testing {
namespace {

using engine::ui::ClickButton;

class TesterPanel : public BackendServiceTest {
 protected:
  // A panel whose values are set before it wakes, as the editor does.
  BackendServiceTester& Panel(bool withPlayerData) {
    engine::GameObject& object = engine_.CreateObject("BackendServiceTester");
    // The object must be inactive before Build adds the component; otherwise the panel would wake
    // before its player data is set and end up without a service.
    object.SetActive(false);
    BackendServiceTester::Build(object);
    BackendServiceTester& panel = *object.GetComponent<BackendServiceTester>();
    if (withPlayerData) {
      PlayerData& player = engine_.CreateObject("PlayerData").AddComponent<PlayerData>();
      // The service has to be in place before the panel is activated below, since Awake reads it
      // from the player data then.
      player.SetBackendService(std::make_shared<BackendServicePlayfab>());
      panel._playerData = player.refAs<PlayerData>();
    }
    panel._playerSC = 10;
    panel._playerHC = 20;
    panel._backpackSC = 1;
    panel._backpackHC = 2;
    panel._backpackFood = 3;
    panel._foodToAdd = 5;
    panel._foodToRemove = 6;
    panel._gunpowderToAdd = 7;
    panel._globalLocation = "zizeriz";
    panel._deadGlobalLocation = "global_location_1";
    panel._deadLocalPoint = "point_2";
    panel._travelDistance = 12.5f;
    panel._isBoosted = true;
    panel._boostTime = 30;
    panel._boostCost = 4;
    // Activation runs Awake, so the returned panel has already either taken its service or logged
    // the error.
    object.SetActive(true);
    return panel;
  }
};

// Walks the whole button table, comparing both the cloud function's name and its exact parameter
// text, so swapped arguments or a changed key order fail here too.
TEST_F(TesterPanel, EachButtonCallsItsOperationWithThePanelsValues) {
  BackendServiceTester& panel = Panel(true);
  ASSERT_NE(panel.backendService(), nullptr);
  // Set after waking, this also shows that values are read on the click: the backpack row expects
  // SC 900, not the 10 or 1 set by the fixture, while the transfer row still expects sc 1.
  panel._backpackSC = 900;  // the transfer to the player sends fixed amounts whatever the values
  const struct {
    const char* button;
    const char* function;
    const char* parameters;
  } rows[] = {
      {"Add player currencies", "addPlayerCurrencies", R"({"HC":20,"SC":10})"},
      {"Add backpack currencies", "addExplorerBackpackResources", R"({"HC":2,"SC":900,"Food":3})"},
      {"Send backpack to dead backpack", "sendResourcesFromExplorerBackpackToDeadBackpack", "{}"},
      {"Send dead backpack to backpack", "sendResourcesFromExplorerDeadBackpackToBackpack", "{}"},
      {"Send backpack to player", "sendResourcesFromExplorerBackpackToPlayer", R"({"sc":1,"hc":2,"food":3})"},
      {"Add food", "addFood", R"({"amount":5})"},
      {"Remove food", "removeFood", R"({"amount":6})"},
      {"Add gunpowder", "addGunpowder", R"({"amount":7})"},
      {"Update dead global location", "updateDeadCurrentGlobalLocation",
       R"({"deadGlobalLocationUID":"global_location_1","deadLocalPointUID":"point_2"})"},
      {"Get travel information", "getTravelInformation", R"({"distanceInSeconds":12.5})"},
      {"Start travelling", "startTravelling",
       R"({"goalGlobalLocationUID":"zizeriz","distanceInSeconds":12.5,"boost":true,"boostedDurationInSeconds":30,)"
       R"("boostedEnergyCost":4})"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button);
    // Calls from the previous row are dropped, so the size check below counts this click's
    // requests alone.
    cloud_->calls.clear();
    ASSERT_TRUE(ClickButton(engine_, row.button));
    // The click only starts the operation; the frames give it time to reach the fake cloud and
    // finish before the checks.
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_EQ(cloud_->calls.size(), 1u);
    EXPECT_EQ(cloud_->calls[0].function, row.function);
    EXPECT_EQ(cloud_->calls[0].parameters, WithGatewayKeys(row.parameters));
  }
  // Checked after the loop, so a failure reported by any of the rows shows up here.
  EXPECT_TRUE(reports_.empty());
}

// The reply arrives but says `success` is false, so this covers a refusal by the server rather
// than a lost connection. The click itself still succeeds; the failure appears in later frames.
TEST_F(TesterPanel, AFailedOperationIsReportedThenLogged) {
  engine::LogCapture log;
  Panel(true);
  cloud_->Answer("getTravelInformation", R"({"success":false})");
  ASSERT_TRUE(ClickButton(engine_, "Get travel information"));
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(reports_.size(), 2u);
  EXPECT_TRUE(log.Contains("Response error at Get Traveel information", engine::LogLevel::Error));
}

// The capture has to exist before the panel is made, because the error is logged while Panel
// activates the object.
TEST_F(TesterPanel, WithoutPlayerDataItSaysSoOnceAndTheButtonsDoNothing) {
  engine::LogCapture log;
  BackendServiceTester& panel = Panel(false);
  EXPECT_EQ(panel.backendService(), nullptr);
  size_t said = 0;
  // Counts exact matches instead of asking whether the text occurs, so logging the message twice
  // would fail as well.
  for (const auto& e : log.entries()) said += e.text == "Player data wasn't assigned" ? 1 : 0;
  EXPECT_EQ(said, 1u);
  // ClickButton is still expected to return true: the buttons exist and respond, and the null
  // service stops the work inside their methods.
  for (const char* button : {"Add player currencies", "Send dead backpack to backpack", "Start travelling"}) {
    EXPECT_TRUE(ClickButton(engine_, button));
  }
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_TRUE(cloud_->calls.empty());
  EXPECT_TRUE(reports_.empty());
}

}  // namespace
}  // namespace burrow::testing
