// A player's first shelter loop played only with the off-screen window's pointer: every act is a
// press and release (or a drag) at a place found in the drawn frame, and the server's state is
// read after each. Each step's frame is saved under the build's screens/ folder.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/SceneDrawing.h"
#include "backend/records/GlobalLocationData.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/SdlWindow.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Screen.h"
#include "market/MarketManager.h"
#include "market/PopupBuySoftCurrency.h"
#include "market/ResourcesDisplayers.h"
#include "market/SlotMarketBuilding.h"
#include "platform/GameServices.h"
#include "player/PlayerData.h"
#include "tests/ClickedShelterRoadTest.h"
#include "ui/FadeScreenTransitions.h"
#include "ui/GameHUD.h"
#include "world/map/GlobalLocation.h"
#include "world/map/GlobalLocationsManager.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"
#include "ui/services/GameServicesMgr.h"
#include "zizeriz/ZizerizModuleUI.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;
using engine::Vector2;
using engine::render::DrawItem;
using engine::render::DrawList;
using engine::render::PixelRect;

class ClickedRoadTest : public ClickedShelterRoadTest {};

TEST_F(ClickedRoadTest, ANewPlayerStartsSelectsBuildsWaitsCollectsAndVisitsTheMapByClicksAlone) {
  ASSERT_TRUE(Launch());  // a new device: a new account
  Quit();
  PastTheTutorial();
  ASSERT_TRUE(Launch());
  InstallTouches();
  const json::Value roomsAtStart = ServerState("zizerizProgressData");
  const json::Value walletAtStart = ServerState("virtualCurrency");
  Draw();
  Shot("01-start-screen");

  // START, where it is drawn.
  TapText("START");
  StepSeconds(0.5);
  Draw();
  Shot("02-shelter");
  EXPECT_FALSE(Control("START")) << "the start screen has gone";
  EXPECT_EQ(ServerState("zizerizProgressData"), roomsAtStart);
  EXPECT_EQ(ServerState("virtualCurrency"), walletAtStart);

  // A tap on the barracks' room selects it; the server is not called.
  const DrawItem* barracks = RoomBox(kBarracks);
  ASSERT_TRUE(barracks) << Shown();
  EXPECT_NE(Shown().find("[Barracks \u00b7 1]"), std::string::npos) << "a room reads by its kind and level: " << Shown();
  const Vector2 onBarracks = Centre(barracks->rect);
  ASSERT_TRUE(engine::render::HitTest(frame_, onBarracks)) << "nothing takes a tap on the room";
  Tap(onBarracks);
  StepSeconds(0.2);
  Draw();
  Shot("03-barracks-selected");
  EXPECT_TRUE(Selected(kBarracks));
  EXPECT_FALSE(Selected("zizeriz_module_0_0")) << "only the room tapped";
  EXPECT_FALSE(Selected("zizeriz_module_0_2"));
  EXPECT_EQ(ServerState("zizerizProgressData"), roomsAtStart);

  // A drag up the window brings the empty slot below into view.
  ASSERT_TRUE(ScrollShelterTo(kEmptySlot)) << "dragging the shelter never showed the empty slot";
  Shot("04-scrolled-to-the-empty-slot");
  EXPECT_EQ(ServerState("zizerizProgressData"), roomsAtStart);

  // BUILD opens the market on its buildings: a slot per room kind the server sells, each
  // with the server's counts.
  SlotMarketBuilding* hallSlot = OpenTheBuildings();
  Draw();
  Shot("05-market-buildings");
  ASSERT_TRUE(MarketManager::Instance()->IsOpen());
  EXPECT_EQ(MarketManager::Instance()->CurrentPanel(), 1) << "the buildings panel";
  ExpectTheServersMarketSlots();

  // The dining hall's price tapped: the market closes and building mode points at the slot.
  ASSERT_NE(hallSlot, nullptr);
  const std::optional<Vector2> price = PriceOf(*hallSlot);
  ASSERT_TRUE(price) << "the dining hall's price never took a tap in " << Shown();
  Tap(*price);
  StepSeconds(1.0);  // the face turn and the camera's move
  Draw();
  EXPECT_FALSE(MarketManager::Instance()->IsOpen());
  EXPECT_EQ(ServerState("zizerizProgressData"), roomsAtStart) << "nothing is built before a slot is chosen";
  const DrawItem* empty = RoomBox(kEmptySlot);
  ASSERT_TRUE(empty) << Shown();
  const std::optional<Vector2> build = ControlOver(*empty, "Build here");
  ASSERT_TRUE(build) << "no Build control over the empty slot in " << Shown();
  Shot("06-building-mode");
  Tap(*build);
  ASSERT_TRUE(StepUntil([&] { return StoredRoom(kEmptySlot)["isBuilding"] == true; }, 5));
  StepSeconds(0.2);
  Draw();
  Shot("07-building");
  EXPECT_EQ(StoredRoom(kEmptySlot)["settingsDataUID"], kDiningHall);
  EXPECT_EQ(ServerState("virtualCurrency")["SC"], 1000 - 150);
  EXPECT_EQ(Player().Money, 1000 - 150);

  // Its build time on the stepped clock: the room stands at level 1 on both sides.
  const ZizerizModuleData& hall = Slot(kEmptySlot);
  const int seconds = hall.TimeBuildingDuration;
  EXPECT_GT(seconds, 0);
  ASSERT_TRUE(StepUntil([&] { return StoredRoom(kEmptySlot)["currentLevel"] == 1; }, seconds + 5.0));
  EXPECT_EQ(StoredRoom(kEmptySlot)["isBuilding"], false);
  EXPECT_EQ(hall.CurrentLevel, 1);
  StepSeconds(0.5);
  Draw();
  Shot("08-built");

  // Ten minutes of play later its production is collected with the control over it.
  const double foodBefore = ServerState("playerProgressData")["foodAmount"].get<double>();
  for (int second = 0; second < 600; ++second) Step(1.0);
  Draw();
  Shot("09-production-ready");
  const DrawItem* built = RoomBox(kEmptySlot);
  ASSERT_TRUE(built) << Shown();
  const std::optional<Vector2> collect = ControlOver(*built, "Collect");
  ASSERT_TRUE(collect) << "no collect control over the new room (stock " << hall.CurrentProductionAmount << ") in "
                       << Shown();
  const float stock = hall.CurrentProductionAmount;
  ASSERT_GE(stock, 1.0f);
  Tap(*collect);
  ASSERT_TRUE(StepUntil([&] { return ServerState("playerProgressData")["foodAmount"].get<double>() != foodBefore; }, 5));
  StepSeconds(0.5);
  EXPECT_DOUBLE_EQ(ServerState("playerProgressData")["foodAmount"].get<double>(), foodBefore + std::floor(stock));
  EXPECT_FLOAT_EQ(Player().Food, static_cast<float>(foodBefore + std::floor(stock)));
  Draw();
  Shot("10-collected");
  EXPECT_LT(StoredRoom(kEmptySlot)["currentProductionAmount"].get<double>(), 1.0);

  // To the map with its tab, and back with the shelter's.
  const json::Value roomsBeforeMap = ServerState("zizerizProgressData");
  TapText("MAP");
  ASSERT_TRUE(StepUntil([&] { return Player().CurrentScreen() == PlayerData::ScreenType::GLOBAL_VIEW; }, 5));
  StepSeconds(1.5);
  Draw();
  Shot("11-map");
  EXPECT_FALSE(RoomBox(kEmptySlot) && RoomBox(kEmptySlot)->rect.w > kWidth / 4) << "the map, not the shelter, fills the view";
  // The first location's label reads its name and progress, over its place on the map.
  const GlobalLocationData& city = *GlobalLocationsManager::Instance()->GlobalLocationsData().front();
  const std::string cityLabel =
      city.LocationName + " (" + std::to_string(GlobalLocation::CompletedMainPoints(city)) + "/" +
      std::to_string(city.PointLocations.size()) + ")";
  bool labelled = false;
  for (const auto& item : frame_.items) {
    labelled = labelled || (item.kind == engine::render::DrawItem::Kind::Text && PlainText(item) == cityLabel);
  }
  EXPECT_TRUE(labelled) << cityLabel << " is not drawn";
  EXPECT_EQ(ServerState("zizerizProgressData"), roomsBeforeMap);
  TapText("SHELTER");
  ASSERT_TRUE(StepUntil([&] { return Player().CurrentScreen() == PlayerData::ScreenType::ZIZERIZ; }, 5));
  StepSeconds(1.5);
  Draw();
  Shot("12-shelter-again");
  EXPECT_TRUE(RoomBox(kBarracks)) << "the shelter's rooms are seen again";
  EXPECT_EQ(ServerState("zizerizProgressData"), roomsBeforeMap) << "a change of view changes nothing stored";
  EXPECT_EQ(StoredRoom(kEmptySlot)["currentLevel"], 1);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// One coin short of the dining hall: the buy pop-up offers the coin at the exchange rate, the
// server sells it, and building mode opens a tenth of a second after its reply; the counters
// read the reply's totals, and the room is built at the server's price.
TEST_F(ClickedRoadTest, OneCoinShortTheBuyPopupSellsItAndBuildingModeFollowsTheServersReply) {
  ASSERT_TRUE(Launch());
  Quit();
  PastTheTutorial();
  EditState("virtualCurrency", [](json::Value& wallet) {
    wallet["SC"] = 149;
    wallet["HC"] = 50;
  });
  ASSERT_TRUE(Launch());
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  SlotMarketBuilding* hall = OpenTheBuildings();
  ASSERT_NE(hall, nullptr);
  ASSERT_EQ(hall->Data()->Cost, 150);
  const std::optional<Vector2> price = PriceOf(*hall);
  ASSERT_TRUE(price) << Shown();
  Tap(*price);
  StepSeconds(0.5);
  Draw();
  Shot("buy-money-01-popup");
  auto* popup = client_->engine().FindObjectOfType<PopupBuySoftCurrency>();
  ASSERT_TRUE(popup && popup->Shown()) << Shown();
  const int rate = static_cast<int>(TitleData::gameData.equivalenceHCtoSC);
  ASSERT_GT(rate, 1);
  EXPECT_EQ(popup->Amount(), 1);
  EXPECT_EQ(popup->Price(), 1) << "one coin at " << rate << " coins a gold piece, rounded up";
  EXPECT_EQ(popup->_txtNewAmount->text, "1");
  EXPECT_FALSE(buildingModeAt_) << "no building mode before the coin is bought";
  EXPECT_EQ(ServerState("virtualCurrency")["SC"], 149);

  // Buy: the server's reply, then building mode 100 ms of game time later.
  TapText("Buy");
  std::optional<double> soldAt;
  ASSERT_TRUE(StepUntil(
      [&] {
        if (!soldAt && Player().Money == 150) soldAt = client_->engine().time();
        return buildingModeAt_.has_value();
      },
      5));
  ASSERT_TRUE(soldAt) << "building mode came before the coin";
  EXPECT_NEAR(*buildingModeAt_ - *soldAt, 0.1, 1.5 / 60);
  EXPECT_EQ(ServerState("virtualCurrency")["SC"], 150);
  EXPECT_EQ(ServerState("virtualCurrency")["HC"], 49);
  StepSeconds(2.5);  // the counters have counted to the new totals
  Draw();
  Shot("buy-money-02-building-mode");
  const GameHUD& hud = *GameHUD::Instance();
  const ResourcesDisplayers& bar =
      hud._resourcesDisplayerSide->Enabled() ? *hud._resourcesDisplayerSide : *hud._resourcesDisplayerHeader;
  const auto at = [](ResourcesHUD kind) { return static_cast<size_t>(kind); };
  EXPECT_EQ(Drawn(*bar._texts[at(ResourcesHUD::SOFT_COINS)]), "150") << Shown();
  EXPECT_EQ(Drawn(*bar._labels[at(ResourcesHUD::SOFT_COINS)]), "Money") << Shown();
  EXPECT_NE(Control("Money"), std::nullopt) << "the money counter takes clicks; " << Shown();
  EXPECT_EQ(Drawn(*bar._texts[at(ResourcesHUD::HARD_COINS)]), "49") << Shown();
  EXPECT_EQ(Drawn(*bar._labels[at(ResourcesHUD::HARD_COINS)]), "Gold") << Shown();

  // The room is placed where the shelter turned, and paid at the server's price.
  BuildOnTheEmptySlot();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(StoredRoom(kEmptySlot)["settingsDataUID"], kDiningHall);
  EXPECT_EQ(ServerState("virtualCurrency")["SC"], 0);
  EXPECT_EQ(Player().Money, 0);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// From the world view the shelter comes back behind a fade before building mode opens.
TEST_F(ClickedRoadTest, ARoomBoughtFromTheWorldViewBringsTheShelterBackBehindAFadeFirst) {
  ASSERT_TRUE(Launch());
  Quit();
  PastTheTutorial();
  ASSERT_TRUE(Launch());
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  TapText("MAP");
  ASSERT_TRUE(StepUntil([&] { return Player().CurrentScreen() == PlayerData::ScreenType::GLOBAL_VIEW; }, 5));
  StepSeconds(1.5);

  SlotMarketBuilding* hall = OpenTheBuildings();
  ASSERT_NE(hall, nullptr);
  const std::optional<Vector2> price = PriceOf(*hall);
  ASSERT_TRUE(price) << Shown();
  input_.PointerDown(*price, frame_);
  Step();
  input_.PointerUp(*price, frame_);
  const double tappedAt = client_->engine().time();
  Step();
  // The switch and the fade come at once; building mode waits for the fade.
  EXPECT_EQ(Player().CurrentScreen(), PlayerData::ScreenType::ZIZERIZ);
  FadeScreenTransitions& fade = *FadeScreenTransitions::Instance();
  EXPECT_TRUE(fade.isFading());
  EXPECT_FALSE(buildingModeAt_);
  Draw();
  Shot("world-build-01-fade");
  ASSERT_TRUE(StepUntil([&] { return buildingModeAt_.has_value(); }, 2));
  EXPECT_NEAR(*buildingModeAt_ - tappedAt, 0.1, 2.5 / 60);
  StepSeconds(1.5);
  Draw();
  Shot("world-build-02-building-mode");
  BuildOnTheEmptySlot();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(ServerState("virtualCurrency")["SC"], 1000 - 150);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// The settings pop-up's game-services button, opened and clicked in the window: the sign-in
// links the account on the server.
TEST_F(ClickedRoadTest, TheSettingsGameServicesButtonIsDrawnAndAClickLinksTheAccount) {
  struct Services {
    std::shared_ptr<platform::LocalGameServices> local = std::make_shared<platform::LocalGameServices>("clicked-user");
    std::shared_ptr<platform::IGameServices> previous = platform::GameServices::Set(local);
    ~Services() {
      platform::GameServices::Set(std::move(previous));
      GameServicesMgr::userId.reset();
      GameServicesMgr::loginKey.reset();
    }
  } services;
  const auto linked = [this] {
    const auto reply =
        backend_->Handle("GetPlayFabIDsFromGoogleIDs", {{"googleIDs", {"clicked-user"}}}, MyProfile::sessionTicket);
    return reply.error ? std::string("<error>")
                       : json::FromValue<platform::GetPlayFabIDsFromGoogleIDsResult>(reply.result).data.at(0).playFabId;
  };
  ASSERT_TRUE(Launch());
  Quit();
  PastTheTutorial();
  ASSERT_TRUE(Launch());
  InstallTouches();
  TapText("START");
  StepSeconds(0.5);
  TapText("SETTINGS");
  StepSeconds(0.5);
  Draw();
  Shot("13-settings");
  EXPECT_EQ(services.local->authentications, 0);
  EXPECT_EQ(linked(), "");

  TapText("Game services");
  EXPECT_TRUE(StepUntil([&] { return linked() == PlayerId(); }, 5)) << linked();
  EXPECT_EQ(services.local->authentications, 1);
  Quit();
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
