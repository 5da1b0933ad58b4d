// One table of food packs priced twice: by the market's slot on the client's player data and
// by the server's pack purchase on the same stock, capacity, rate and row. Where the slot
// offers a pack, the server must charge what the slot shows and give what it offers.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "market/SlotMarketCurrencyPack.h"
#include "player/PlayerData.h"
#include "server/ServerTestSupport.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;

// The server on the repository's data with the food rate and one food row replaced.
class PackServer : public platform::testing::ServerTest {
 public:
  explicit PackServer(const std::string& folder) : ServerTest(false, folder) {}
  void TestBody() override {}
  using ServerTest::Call;
  using ServerTest::Player;
  using ServerTest::NewPlayer;
  using ServerTest::SetState;
  using ServerTest::SetWallet;
  using ServerTest::State;
};

struct Row {
  const char* name;
  float capacity, stock;
  float percent, modifier;
  int rate;
  int amount, price;
  bool offered;
};

TEST(PackPricesTest, TheServerChargesWhatTheSlotShowsOnEveryRow) {
  // A new player's food capacity on the server is 1000.
  const Row rows[] = {
      {"half of 1000 with 900 stored", 1000, 900, 0.5f, 1, 100, 500, 5, false},
      {"the whole with 250.5 stored", 1000, 250.5f, 1, 1, 100, 749, 8, true},
      {"150 % is the free room", 1000, 250.5f, 1.5f, 1, 100, 749, 8, true},
      {"the whole of a full storage", 1000, 1000, 1, 1, 100, 0, 0, false},
      {"200 at 100 a HC", 1000, 800, 1, 1, 100, 200, 2, true},
      {"250 at 100 a HC", 1000, 750, 1, 1, 100, 250, 3, true},
      {"21 at 7 a HC", 1000, 979, 1, 1, 7, 21, 3, true},
      {"a modifier of 0 prices as 1", 1000, 0, 0.5f, 0, 100, 500, 5, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The client: the slot on the player data.
    engine::Engine engine{std::make_shared<engine::ManualClock>()};
    auto& player = engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    player.SetFTUEWasCompleted(true);
    player.HardCurrency = 100;
    player.MaxFoodCapacity = r.capacity;
    player.Food = r.stock;
    TitleData::gameData.equivalenceHCtoFood = r.rate;
    engine::GameObject& o = engine.CreateObject("Pack");
    o.AddComponent<engine::ui::RectTransform>();
    auto& slot = o.AddComponent<SlotMarketFoodPack>();
    slot._buyButton = o.AddComponent<engine::ui::Button>().refAs<engine::ui::Button>();
    slot.Init(titledata::CurrencyExchangeItem{"food_row", r.percent, r.modifier}, "Food", nullptr);
    EXPECT_EQ(slot.pack().amount, r.amount);
    EXPECT_EQ(slot.pack().price, r.price);
    EXPECT_EQ(slot._buyButton->interactable, r.offered);
    TitleData::gameData = {};
    if (!r.offered) continue;

    // The server: the same row, rate, stock and capacity.
    json::Value game = platform::testing::GameDataCopy::Original("gameData");
    game["equivalenceHCtoFood"] = r.rate;
    json::Value store = platform::testing::GameDataCopy::Original("storeData");
    store["storePacksData"]["shopConversionFood"] = json::Value::array(
        {{{"id", "food_row"}, {"percent", r.percent}, {"equivalenceModifier", r.modifier}}});
    const platform::testing::GameDataCopy data({{"gameData", game}, {"storeData", store}});
    PackServer server(data.path());
    const PackServer::Player p = server.NewPlayer("dev-pack");
    server.SetWallet(p, 100, 500);
    json::Value progress = server.State(p, "playerProgressData");
    progress["foodAmount"] = static_cast<double>(r.stock);
    server.SetState(p, "playerProgressData", progress);
    engine::LogCapture log;
    const json::Value reply = server.Call(
        p, "buyFoodPackWithHC",
        {{"costHC", slot.pack().price}, {"amountFood", slot.pack().amount}, {"offerId", slot.pack().id}});
    EXPECT_EQ(reply["success"], true) << reply.dump();
    EXPECT_EQ(server.State(p, "virtualCurrency")["HC"].get<int>(), 100 - r.price) << "charged another price";
    EXPECT_DOUBLE_EQ(server.State(p, "playerProgressData")["foodAmount"].get<double>(),
                     static_cast<double>(r.stock) + r.amount);
    EXPECT_FALSE(log.Contains("Local backend: buyFoodPackWithHC charges", engine::LogLevel::Info));
  }
}

}  // namespace
}  // namespace burrow::tests
