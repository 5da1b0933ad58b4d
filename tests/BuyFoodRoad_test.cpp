// A battle short of food, clicked in the off-screen window over the late-game profile: GO on a
// point that costs more food than the refrigerator holds opens the food offer, its buy sends
// "buyFoodwithHC", the server sells only what fits and charges for that, and the counters end on
// the server's totals. Each pop-up of the missing resources is drawn for a look.

#include "tests/OffscreenRoadTest.h"
#include "tests/SeededBattleRoadTest.h"

#if BURROW_HAS_WINDOW

#include <cmath>
#include <functional>
#include <string>

#include "backend/records/GlobalLocationData.h"
#include "battle/screens/PreBattlePopup.h"
#include "core/GameEvents.h"
#include "engine/Log.h"
#include "market/PopupBuyFood.h"
#include "market/PopupBuyGunpowder.h"
#include "market/PopupBuySoftCurrency.h"
#include "market/PopupBuyingMaxCapacity.h"
#include "market/PopupResourceIsNotEnough.h"
#include "player/PlayerData.h"
#include "world/map/GlobalLocation.h"
#include "world/map/GlobalLocationHUD.h"
#include "world/map/LocationMap.h"

namespace burrow::tests {
namespace {

// A test seeds the server's stored state, starts the late-game client on it and then works through
// drawn frames: a control is located in the frame, tapped, and the result read from both sides.
// LaunchOnTheMap comes first, as it seeds the wallet and food and installs the touches.
// OpenThePointsPopup continues from the shelter it leaves on screen. The first test follows one
// purchase from the offer to the final totals, while the second raises its pop-ups through game
// events. This location id is used both for seeding the progress and for finding the place to tap.
constexpr const char* kLocation = "global_location_7";

class BuyFoodRoadTest : public SeededBattleRoadTest {
 protected:
  // An object of type T must already exist in the scene. A fatal assertion needs a void function,
  // so this one can only record a failed lookup.
  template <class T>
  T& Find() {
    T* found = client_->engine().FindObjectOfType<T>();
    EXPECT_NE(found, nullptr);
    return *found;
  }
  // These two read the server's stored state, not the client's copy, so comparing them with
  // PlayerData compares two sides.
  double ServerFood() { return ServerState("playerProgressData")["foodAmount"].get<double>(); }
  double ServerHC() { return ServerState("virtualCurrency")["HC"].get<double>(); }

  void LaunchOnTheMap() {
    LaunchLateGame([this] {
      EditState("playerProgressData", [](engine::json::Value& progress) {
        for (engine::json::Value& entry : progress["globalLocationsProgress"]) {
          if (entry["uid"] != kLocation) continue;
          // Leaves the location's main story begun but unfinished, so that OpenThePointsPopup has
          // an open main point to find.
          entry["mainProgressAmount"] = 1;
          entry["mainProgressCompleted"] = false;
        }
        // The first test's sums start from exactly 40 food; change both together.
        progress["foodAmount"] = 40;
      });
      EditState("virtualCurrency", [](engine::json::Value& currencies) { currencies["HC"] = 5000; });
    });
    InstallTouches();
    ASSERT_TRUE(ClickStart());
  }
  // From the shelter to the world view, the location's map, and its open point's pre-battle pop-up.
  void OpenThePointsPopup() {
    GameEvents::OnChangeGameView.Invoke();
    StepSeconds(0.5);
    Draw();
    const GlobalLocation* location = nullptr;
    for (const GlobalLocation* l : client_->engine().FindObjectsOfType<GlobalLocation>()) {
      // Locations without data are passed over instead of being dereferenced.
      if (l->Data() && l->Data()->UID == kLocation) location = l;
    }
    ASSERT_NE(location, nullptr);
    const engine::render::DrawItem* pad = BoxOf(*location->_btnSelection->GetComponent<engine::Renderer>());
    ASSERT_NE(pad, nullptr);
    Tap(Centre(pad->VisibleRect()));
    ASSERT_TRUE(StepUntil([this] { return client_->engine().FindObjectOfType<MapGlobalLocation>() != nullptr; }, 5));
    const MapGlobalLocation& map = *client_->engine().FindObjectOfType<MapGlobalLocation>();
    const engine::ui::Button* open = nullptr;
    for (const auto& point : map._locations) {
      const PointLocationData* data = point->pointLocationData();
      // Testing open first keeps the earliest point that is main story, not completed and not
      // locked.
      if (!open && data && data->IsMainStory && !data->WasCompleted && !data->IsLocked) open = point->_btnSelection.get();
    }
    ASSERT_NE(open, nullptr);
    const engine::render::DrawItem* drawn = nullptr;
    // Being drawn is not enough: the hit test at the button's centre must return this very button,
    // so the tap waits until nothing else lies over it. Each round draws again and looks the item
    // up anew, because drawn points into the current frame.
    ASSERT_TRUE(StepUntil([&] {
      Draw();
      drawn = frame_.Find(*open);
      return drawn && engine::render::HitTest(frame_, Centre(drawn->VisibleRect())) == open;
    }, 3)) << Shown();
    Tap(Centre(drawn->VisibleRect()));
    StepSeconds(0.5);
  }
};

TEST_F(BuyFoodRoadTest, ABattleShortOfFoodBuysWhatFitsAtTheServersPrice) {
  LaunchOnTheMap();
  engine::LogCapture log;
  // A fatal failure inside a helper only leaves that helper; this wrapper ends the test as well.
  ASSERT_NO_FATAL_FAILURE(OpenThePointsPopup());
  PreBattlePopup& preBattle = Find<PreBattlePopup>();
  ASSERT_TRUE(preBattle.Shown());
  PlayerData& player = Player();
  ASSERT_EQ(player.Food, 40);
  ASSERT_GT(player.MaxFoodCapacity, 40);
  // A point dearer than the refrigerator holds: not all of the missing food can fit.
  const int capacity = static_cast<int>(player.MaxFoodCapacity);
  // The cost is set relative to capacity so that the shortage always exceeds the free room by 250.
  // With a capacity of 200, say, the battle costs 450, 410 food is missing and 160 fits; at a rate
  // of 10 food per HC the offer shows 41 and the server charges 16.
  preBattle.Point()->BattleCost = capacity + 250;
  const int missing = capacity + 250 - 40;
  const int fits = capacity - 40;
  const int rate = player.GameData.equivalenceHCtoFood;
  // The rate divides both prices below.
  ASSERT_GT(rate, 0);
  const double hc = ServerHC();

  Draw();
  ASSERT_NO_FATAL_FAILURE(Click("GO"));
  PopupBuyFood& offer = Find<PopupBuyFood>();
  ASSERT_TRUE(offer.Shown());
  StepSeconds(0.5);  // the opening animation
  Draw();
  Shot("buy-food-offer");
  // The casts to float keep the fraction for ceil; integer division would already have rounded the
  // price down.
  const int clientPrice = static_cast<int>(std::ceil(static_cast<float>(missing) / static_cast<float>(rate)));
  EXPECT_EQ(Drawn(*offer._txtNewAmount), std::to_string(missing));
  EXPECT_EQ(Drawn(*offer._txtCost), std::to_string(clientPrice));
  // Opening the offer must not send anything by itself.
  EXPECT_EQ(Calls(log, "buyFoodwithHC"), 0);

  ASSERT_NO_FATAL_FAILURE(Click("Buy"));
  EXPECT_FALSE(offer.Shown());
  ASSERT_TRUE(StepUntil([&] { return ServerFood() != 40; }, 5)) << "nothing bought";
  // The wait above ends as soon as the server's food changes; this second lets the client take in
  // the reply, and lets a repeated request show up in the count.
  StepSeconds(1);
  EXPECT_EQ(Calls(log, "buyFoodwithHC"), 1);
  EXPECT_EQ(ServerFood(), capacity) << "only what fits";
  const int serverPrice = static_cast<int>(std::ceil(static_cast<float>(fits) / static_cast<float>(rate)));
  // The shortage and the part that fits differ by 250, so the prices are sure to differ up to a
  // rate of 250. Above that both may round up to the same number, and the charge check would prove
  // nothing.
  ASSERT_LT(serverPrice, clientPrice) << "the road needs a charge other than the one shown";
  EXPECT_EQ(ServerHC(), hc - serverPrice) << "charged only for what fits";
  EXPECT_EQ(player.Food, ServerFood());
  EXPECT_EQ(player.HardCurrency, ServerHC());
  EXPECT_TRUE(preBattle.Shown()) << "the battle is still to be started";
}

// The offers and messages, each opened over the shelter and drawn for a look.
TEST_F(BuyFoodRoadTest, EachPopupIsDrawnLegibly) {
  LaunchOnTheMap();
  Draw();
  using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
  // Each row holds a picture name and the calls that open, test and close one pop-up. The lambdas
  // look the pop-up up at each call, so a further case needs only another row.
  const struct {
    const char* shot;
    std::function<void()> open;
    std::function<bool()> shown;
    std::function<void()> close;
  } cases[] = {
      {"buy-popup-soft-currency", [] { GameEvents::OnSoftCurrencyIsNotEnoughToBuyAtMarket.Invoke(2500, 25, nullptr); },
       [this] { return Find<PopupBuySoftCurrency>().Shown(); }, [this] { Find<PopupBuySoftCurrency>().Cancel(); }},
      {"buy-popup-gunpowder", [] { GameEvents::OnGunpowderNotEnough.Invoke(12.2f); },
       [this] { return Find<PopupBuyGunpowder>().Shown(); }, [this] { Find<PopupBuyGunpowder>().Cancel(); }},
      {"buy-popup-max-capacity", [] { GameEvents::OnMaxCapacityWillBeSurpased.Invoke(Resources::GUNPOWDER); },
       [this] { return Find<PopupBuyingMaxCapacity>().Shown(); }, [this] { Find<PopupBuyingMaxCapacity>().Close(); }},
      {"buy-popup-not-enough-gold", [] { GameEvents::OnErrorHardCurrencyNotEnough.Invoke(); },
       [this] { return Find<PopupResourceIsNotEnough>().Shown(); }, [this] { Find<PopupResourceIsNotEnough>().Cancel(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shot);
    c.open();
    StepSeconds(0.5);
    ASSERT_TRUE(c.shown());
    Draw();
    Shot(c.shot);
    c.close();
    // One step after closing, the pop-up must be gone, so that it does not lie over the next
    // case's picture.
    Step();
    EXPECT_FALSE(c.shown());
  }
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
