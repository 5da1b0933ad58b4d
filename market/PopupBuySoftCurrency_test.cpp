// The soft-currency offer of an upgrade or a market building: what its buy control does by the player's hard
// currency and money capacity, and that the continuation it was given is the one bought with.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/GameUiTypes.h"
#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "market/PopupBuySoftCurrency.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

using Resources = ZizerizModuleSettingData::ZizerizModuleResources;

// Records in `told`, in order, each event the popup raises, so a test can compare a whole outcome
// with one list.
class PopupBuySoftCurrencyTest : public ::testing::Test {
 protected:
  PopupBuySoftCurrencyTest() {
    // StartGame is not raised in these tests, so the popup finds its player through
    // PlayerData::Instance().
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    engine::GameObject& object = engine.CreateObject("PopupBuySoftCurrency");
    // Inactive until its texts are set, so activation comes after the wiring.
    object.SetActive(false);
    object.AddComponent<engine::ui::Canvas>();
    popup = &object.AddComponent<PopupBuySoftCurrency>();
    const auto text = [&](const char* name) {
      engine::GameObject& child = engine.CreateObject(name);
      child.SetParent(&object);
      return child.AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
    };
    popup->_txtNewAmount = text("Amount");
    popup->_txtCost = text("Price");
    object.SetActive(true);
    GameEvents::OnOpenMarket.Add(this, [this](MarketFocusType f) {
      told.push_back("market " + std::to_string(static_cast<int>(f)));
    });
    GameEvents::OnMaxCapacityWillBeSurpased.Add(this, [this](Resources r) {
      told.push_back("over capacity " + std::to_string(static_cast<int>(r)));
    });
    // Stands in for the player data: it logs the purchase and runs the continuation at once. It
    // changes no balance, so the values a test sets stay put.
    GameEvents::OnBuySoftCurrencyWithHardCurrency.Add(this, [this](int sc, int hc, std::function<void()> then) {
      told.push_back("buy " + std::to_string(sc) + " for " + std::to_string(hc));
      if (then) then();
    });
  }
  // The events are static and outlive the fixture, so handlers that capture `this` must go with
  // it.
  ~PopupBuySoftCurrencyTest() override {
    GameEvents::OnOpenMarket.RemoveAll(this);
    GameEvents::OnMaxCapacityWillBeSurpased.RemoveAll(this);
    GameEvents::OnBuySoftCurrencyWithHardCurrency.RemoveAll(this);
  }

  // Declared first, so it exists before the constructor body creates objects in it.
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  PlayerData* player = nullptr;
  PopupBuySoftCurrency* popup = nullptr;
  std::vector<std::string> told;
};

TEST_F(PopupBuySoftCurrencyTest, TheBuyGoesToTheMarketTheCapacityWarningOrThePurchase) {
  // Each case asks for 250 at a price of 3. Holding 2 sends the player to the market; 800 + 250 =
  // 1050 is over 1000; 750 + 250 = 1000 just fits; and 0 + 250 exactly fills a store of 250. The
  // numbers after "market" and "over capacity" are enum values.
  const struct {
    int hardCurrency, money;
    float capacity;
    std::vector<std::string> told;
  } cases[] = {
      {2, 50, 1000, {"market 2"}},
      {3, 800, 1000, {"over capacity 2"}},
      {3, 750, 1000, {"buy 250 for 3", "continued"}},
      {30, 0, 250, {"buy 250 for 3", "continued"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told.front() + " " + std::to_string(c.money));
    player->HardCurrency = c.hardCurrency;
    player->Money = c.money;
    player->MaxMoneyCapacity = c.capacity;
    told.clear();
    GameEvents::OnSoftCurrencyIsNotEnoughToUpgradeZizerizModule.Invoke(250, 3, [this] { told.push_back("continued"); });
    ASSERT_TRUE(popup->Shown());
    EXPECT_EQ(popup->_txtNewAmount->text, "250");
    EXPECT_EQ(popup->_txtCost->text, "3");
    popup->Buy();
    EXPECT_EQ(told, c.told);
    EXPECT_FALSE(popup->Shown());
  }
  // Cancelled, it buys nothing.
  told.clear();
  // The player still has the last case's 30 hard currency and empty store, so this offer could be
  // bought. The empty log is therefore due to Cancel, and it shows that the continuation did not
  // run either.
  GameEvents::OnSoftCurrencyIsNotEnoughToUpgradeZizerizModule.Invoke(100, 1, [this] { told.push_back("continued"); });
  popup->Cancel();
  EXPECT_FALSE(popup->Shown());
  EXPECT_TRUE(told.empty());
}

// The market's building slot asks through its own event: the same pop-up, its values, and the
// building's continuation once bought.
TEST_F(PopupBuySoftCurrencyTest, AnUpgradeAndAMarketBuildingBothOpenTheOffer) {
  using Ask = engine::Event<int, int, PopupBuySoftCurrency::Callback>;
  const struct {
    const char* name;
    // A reference, because the popup listens to these very event objects.
    Ask& ask;
  } cases[] = {
      {"upgrade", GameEvents::OnSoftCurrencyIsNotEnoughToUpgradeZizerizModule},
      {"market building", GameEvents::OnSoftCurrencyIsNotEnoughToBuyAtMarket},
  };
  player->HardCurrency = 10;
  player->Money = 0;
  player->MaxMoneyCapacity = 1000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    told.clear();
    // The name in the continuation tells the two rounds apart: a popup that kept the first round's
    // continuation would log "continued upgrade" in the second.
    c.ask.Invoke(1, 2, [this, &c] { told.push_back(std::string("continued ") + c.name); });
    ASSERT_TRUE(popup->Shown());
    EXPECT_EQ(popup->_txtNewAmount->text, "1");
    EXPECT_EQ(popup->_txtCost->text, "2");
    popup->Buy();
    EXPECT_EQ(told, (std::vector<std::string>{"buy 1 for 2", std::string("continued ") + c.name}));
  }
}

}  // namespace
}  // namespace burrow
