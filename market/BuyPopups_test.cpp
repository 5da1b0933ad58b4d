// The pop-ups of an action short of soft currency, food, gunpowder or hard currency, and of a
// purchase that would overflow a store: what each offers, where each buy goes, and how each closes.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/GameUiTypes.h"
#include "backend/records/ZizerizModuleData.h"
#include "core/CConstants.h"
#include "core/GameEvents.h"
#include "core/IconsManagerData.h"
#include "core/signin/Catalog.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "market/PopupBuyFood.h"
#include "market/PopupBuyGunpowder.h"
#include "market/PopupBuySoftCurrency.h"
#include "market/PopupBuyingMaxCapacity.h"
#include "market/PopupConfirmOpenCrate.h"
#include "market/PopupResourceIsNotEnough.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;
using Resources = ZizerizModuleSettingData::ZizerizModuleResources;

// Two clearly different colours, so that a test can tell from the buy button's tint whether the
// price was judged payable.
constexpr engine::Color kCanPay{0, 1, 0, 1};
constexpr engine::Color kCannotPay{1, 0, 0, 1};

// Sets up the player, the popups and a listener on the events they send. Tests invoke the game
// events that open a popup, press its buttons by calling its methods, and compare the lines
// gathered in `told`, which gives both what was sent and in what order.
class BuyPopupsTest : public ::testing::Test {
 protected:
  BuyPopupsTest() {
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    // The rates are units per piece of hard currency: 10 food or 5 gunpowder for one.
    player->GameData.equivalenceHCtoFood = 10;
    player->GameData.equivalenceHCtoGunpowder = 5;
    // The overflow cases are built around these two limits, so a change here shifts their
    // boundaries.
    player->MaxMoneyCapacity = 1000;
    player->MaxGunpowderCapacity = 100;
    // The tests start on the shelter, where going to the market needs no leaving of the map first.
    player->ChangeToZizerizView();
    GameEvents::StartGame.Invoke(*player);
    sc = &Offer<PopupBuySoftCurrency>("PopupBuySoftCurrency");
    food = &Offer<PopupBuyFood>("PopupBuyFood");
    gunpowder = &Offer<PopupBuyGunpowder>("PopupBuyGunpowder");
    full = &MaxCapacity();
    gold = &NotEnoughGold();
    // Makes a handler that logs one fixed line. The line is captured by value, because the handler
    // outlives this call.
    const auto tell = [this](std::string line) { return [this, line] { told.push_back(line); }; };
    GameEvents::OnOpenMarket.Add(this, [this](MarketFocusType f) {
      told.push_back("market " + std::to_string(static_cast<int>(f)));
    });
    GameEvents::ExitGlobalLocation.Add(this, tell("exit location"));
    GameEvents::OnBackFromInternalView.Add(this, tell("back from map"));
    GameEvents::OnCloseMarketFromOutside.Add(this, tell("close market"));
    GameEvents::OnDeselectZizerizModule.Add(this, tell("deselect"));
    GameEvents::OnZizerizInformationOptionClosed.Add(this, tell("information closed"));
    GameEvents::OnBuyResourceMaxCapacity.Add(this, tell("max capacity"));
    GameEvents::OnAskForZizerizModuleUpgradeAssistance.Add(
        this, [this](ZizerizModuleData& room) { told.push_back("guide upgrade " + room.UID); });
    GameEvents::OnAskForBuildingRoomAssistance.Add(this,
                                                   [this](std::string uid) { told.push_back("guide build " + uid); });
    // Stands in for the purchase: it logs the amount and the price, then runs the continuation at
    // once if there is one. No currency changes hands, so the player's balances stay as the test
    // set them.
    const auto buy = [this](const char* what) {
      return [this, what](int amount, int hc, std::function<void()> then) {
        told.push_back(std::string("buy ") + what + " " + std::to_string(amount) + " for " + std::to_string(hc));
        if (then) then();
      };
    };
    GameEvents::OnBuySoftCurrencyWithHardCurrency.Add(this, buy("sc"));
    GameEvents::OnBuyFoodWithHardCurrency.Add(this, buy("food"));
    GameEvents::OnBuyGunpowderWithHardCurrency.Add(this, buy("gunpowder"));
  }
  ~BuyPopupsTest() override {
    // These events take no arguments and so share one type, which lets a loop clear them; those
    // with arguments differ in type and are cleared one by one below.
    for (engine::Event<>* event :
         {&GameEvents::ExitGlobalLocation, &GameEvents::OnBackFromInternalView, &GameEvents::OnCloseMarketFromOutside,
          &GameEvents::OnDeselectZizerizModule, &GameEvents::OnZizerizInformationOptionClosed,
          &GameEvents::OnBuyResourceMaxCapacity}) {
      event->RemoveAll(this);
    }
    GameEvents::OnOpenMarket.RemoveAll(this);
    GameEvents::OnAskForZizerizModuleUpgradeAssistance.RemoveAll(this);
    GameEvents::OnAskForBuildingRoomAssistance.RemoveAll(this);
    GameEvents::OnBuySoftCurrencyWithHardCurrency.RemoveAll(this);
    GameEvents::OnBuyFoodWithHardCurrency.RemoveAll(this);
    GameEvents::OnBuyGunpowderWithHardCurrency.RemoveAll(this);
    // Both hooks are static, and a test sets them to lambdas that refer to its local variables.
    // Left in place, they would point at variables that no longer exist.
    PopupBuyingMaxCapacity::storageRoomOf = nullptr;
    PopupBuyingMaxCapacity::focusRoom = nullptr;
    TitleData::gameData.zizerizModuleSettings = savedSettings;
    TitleData::gameData.notEnoughHardCurrencyPackID = savedPackId;
  }

  template <class C>
  engine::Ref<C> Part(engine::GameObject& parent, const char* name) {
    engine::GameObject& o = engine.CreateObject(name);
    o.SetParent(&parent);
    return o.AddComponent<C>().template refAs<C>();
  }
  // Returned inactive with a canvas; the caller adds the popup, fills in its parts and then
  // activates the object, so the popup wakes with its references set.
  engine::GameObject& Root(const char* name) {
    engine::GameObject& object = engine.CreateObject(name);
    object.SetActive(false);
    object.AddComponent<engine::ui::Canvas>();
    return object;
  }
  // Builds any of the three buy popups, which have the same parts and differ in the event that
  // opens them and in their rate.
  template <class T>
  T& Offer(const char* name) {
    engine::GameObject& object = Root(name);
    T& popup = object.AddComponent<T>();
    popup._txtNewAmount = Part<Text>(object, "Amount");
    popup._txtCost = Part<Text>(object, "Cost");
    popup._btnBuy = Part<Button>(object, "Buy");
    popup._btnBuy->gameObject().template AddComponent<Image>();
    popup._colorEnable = kCanPay;
    popup._colorDisable = kCannotPay;
    object.SetActive(true);
    return popup;
  }
  PopupBuyingMaxCapacity& MaxCapacity() {
    engine::GameObject& object = Root("PopupBuyingMaxCapacity");
    auto& popup = object.AddComponent<PopupBuyingMaxCapacity>();
    popup._txtMessage = Part<Text>(object, "Message");
    popup._imgIconResource = Part<Image>(object, "Icon");
    popup._iconsManagerData = std::make_shared<IconsManagerData>();
    // Each sprite is named after its resource, so a test can recognise the icon by name.
    for (auto [type, name] : {std::pair{CConstants::IconsType::FOOD, "food"},
                              std::pair{CConstants::IconsType::MONEY, "money"},
                              std::pair{CConstants::IconsType::GUNPOWDER, "gunpowder"}}) {
      popup._iconsManagerData->Icons.push_back({std::make_shared<engine::Sprite>(engine::Sprite{name}), type});
    }
    object.SetActive(true);
    return popup;
  }
  PopupResourceIsNotEnough& NotEnoughGold() {
    engine::GameObject& object = Root("PopupResourceIsNotEnough");
    auto& popup = object.AddComponent<PopupResourceIsNotEnough>();
    popup._txtTitle = Part<Text>(object, "Title");
    popup._txtInfo = Part<Text>(object, "Info");
    popup._txtAmount = Part<Text>(object, "Amount");
    popup._txtPrice = Part<Text>(object, "Price");
    // A text made up for the test, so that finding it in the popup shows it came from this field.
    popup._messageNotEnoughHardCurrency = "Short of gold";
    object.SetActive(true);
    return popup;
  }
  // An empty name stands for no icon, which lets a case that opens no message expect "".
  std::string IconShown() const {
    const auto& sprite = full->_imgIconResource->sprite;
    return sprite ? sprite->name : "";
  }

  // Declared first and therefore destroyed last, after the log and the saved settings; the
  // pointers below refer to components of objects it created.
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  PlayerData* player = nullptr;
  PopupBuySoftCurrency* sc = nullptr;
  PopupBuyFood* food = nullptr;
  PopupBuyGunpowder* gunpowder = nullptr;
  PopupBuyingMaxCapacity* full = nullptr;
  PopupResourceIsNotEnough* gold = nullptr;
  std::vector<std::string> told;
  // Copied while the members are initialised, before a test body can change the settings, and put
  // back by the destructor.
  const std::vector<titledata::ZizerizModuleSettings> savedSettings = TitleData::gameData.zizerizModuleSettings;
  const std::string savedPackId = TitleData::gameData.notEnoughHardCurrencyPackID;
};

TEST_F(BuyPopupsTest, FoodAndGunpowderOfferTheMissingAmountRoundedUpAtTheirRates) {
  player->HardCurrency = 1000;
  const struct {
    const char* name;
    std::function<void()> ask;
    PopupBuyResource* popup;
    const char* amount;
    const char* cost;
  } cases[] = {
      {"gunpowder 12.2 at 5", [] { GameEvents::OnGunpowderNotEnough.Invoke(12.2f); }, gunpowder, "13", "3"},
      {"gunpowder whole", [] { GameEvents::OnGunpowderNotEnough.Invoke(10); }, gunpowder, "10", "2"},
      {"food 0.5 at 10", [] { GameEvents::OnFoodIsNotEnoughForBattle.Invoke(0.5f); }, food, "1", "1"},
      {"food plain digits", [] { GameEvents::OnFoodIsNotEnoughForBattle.Invoke(1234.5f); }, food, "1235", "124"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.ask();
    ASSERT_TRUE(c.popup->Shown());
    EXPECT_EQ(c.popup->_txtNewAmount->text, c.amount);
    EXPECT_EQ(c.popup->_txtCost->text, c.cost);
    // The three pointers have different types, so each is cast to the common base to be looped
    // over. Only the popup that was asked for may be open.
    for (PopupBuyResource* other : {static_cast<PopupBuyResource*>(sc), static_cast<PopupBuyResource*>(food),
                                    static_cast<PopupBuyResource*>(gunpowder)}) {
      if (other != c.popup) {
        EXPECT_FALSE(other->Shown());
      }
    }
    c.popup->Cancel();
    EXPECT_FALSE(c.popup->Shown());
  }
  // Offering and cancelling must send nothing: no purchase and no trip to the market.
  EXPECT_TRUE(told.empty());
}

// Short of hard currency, the buy button is tinted but still answers: it takes the player back
// from the map to the market's gold packs, or to its gunpowder packs.
TEST_F(BuyPopupsTest, TooLittleHardCurrencySendsThePlayerToTheMarketsPacks) {
  // One short of the price in all three cases: the soft currency costs 3 outright, 21 food at 10
  // rounds up to 3, and 11 gunpowder at 5 rounds up to 3.
  player->HardCurrency = 2;
  const struct {
    const char* name;
    std::function<void()> ask;
    PopupBuyResource* popup;
    const char* market;
  } cases[] = {
      {"soft currency", [] { GameEvents::OnSoftCurrencyIsNotEnoughToBuyAtMarket.Invoke(300, 3, nullptr); }, sc,
       "market 2"},
      {"food", [] { GameEvents::OnFoodIsNotEnoughForBattle.Invoke(21); }, food, "market 2"},
      {"gunpowder", [] { GameEvents::OnGunpowderNotEnough.Invoke(11); }, gunpowder, "market 7"},
  };
  for (const auto& c : cases) {
    // Run from both views, because from the world view the player has to leave the map before the
    // market opens.
    for (bool onTheShelter : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (onTheShelter ? " on the shelter" : " on the world view"));
      if (onTheShelter) {
        player->ChangeToZizerizView();
      } else {
        player->ChangeToGlobalView();
      }
      told.clear();
      c.ask();
      EXPECT_EQ(c.popup->BuyTint(), kCannotPay);
      c.popup->Buy();  // tinted, and still bought from
      std::vector<std::string> expected;
      // The order matters as well: both steps out of the map come ahead of the market line.
      if (!onTheShelter) expected = {"exit location", "back from map"};
      expected.push_back(c.market);
      EXPECT_EQ(told, expected);
      EXPECT_FALSE(c.popup->Shown());
    }
  }
  // Enough to pay: the tint says so.
  player->HardCurrency = 3;
  // The price is again 3, so a balance equal to the price counts as enough.
  GameEvents::OnGunpowderNotEnough.Invoke(11);
  EXPECT_EQ(gunpowder->BuyTint(), kCanPay);
}

// Soft currency and gunpowder that would overflow their stores open the store-full message; food is
// asked for whole, the server keeping only what fits.
TEST_F(BuyPopupsTest, AnOverflowingPurchaseOpensTheStoreFullMessageExceptForFood) {
  // Far above the prices used here, so a purchase that does not happen was stopped by the store's
  // limit and not by the balance.
  player->HardCurrency = 1000;
  const struct {
    const char* name;
    float money, gunpowderHeld;
    std::function<void()> ask;
    std::vector<std::string> told;
    const char* message;
    const char* icon;
  } cases[] = {
      {"soft currency fits", 700, 0, [] { GameEvents::OnSoftCurrencyIsNotEnoughToUpgradeZizerizModule.Invoke(300, 3, nullptr); },
       {"buy sc 300 for 3"}, "", ""},
      {"soft currency over", 701, 0, [] { GameEvents::OnSoftCurrencyIsNotEnoughToUpgradeZizerizModule.Invoke(300, 3, nullptr); },
       {},
       "Can't buy more <color=#F8CF42>MONEY</color> because it exceeds the max capacity that Zizeriz allows. \n"
       "Upgrade <color=#F8CF42>VAULT</color> room if you want more capacity.",
       "money"},
      {"gunpowder fits", 0, 90, [] { GameEvents::OnGunpowderNotEnough.Invoke(10); }, {"buy gunpowder 10 for 2"}, "", ""},
      {"gunpowder over", 0, 90.5f, [] { GameEvents::OnGunpowderNotEnough.Invoke(10); }, {},
       "Can't buy more <color=#F8CF42>GUNPOWDER</color> because it exceeds the max capacity that Zizeriz allows. \n"
       "Upgrade <color=#F8CF42>AMMUNITION DUMP</color> room if you want more capacity.",
       "gunpowder"},
      {"food over its store", 0, 0, [] { GameEvents::OnFoodIsNotEnoughForBattle.Invoke(5000); },
       {"buy food 5000 for 500"}, "", ""},
  };
  // Food is asked for at 5000 against this limit of 10, and still goes through whole for 5000 / 10
  // = 500.
  player->MaxFoodCapacity = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The limit itself still fits: 700 + 300 = 1000 and 90 + 10 = 100 are bought, while 701 + 300
    // and 90.5 + 10 go over.
    player->Money = static_cast<int>(c.money);
    player->Gunpowder = c.gunpowderHeld;
    told.clear();
    // The message popup is shared by the cases, so it is closed and emptied to keep an earlier
    // text or icon from passing for a new one.
    full->Close();
    full->_txtMessage->text.clear();
    full->_imgIconResource->sprite = nullptr;
    c.ask();
    for (PopupBuyResource* popup : {static_cast<PopupBuyResource*>(sc), static_cast<PopupBuyResource*>(food),
                                    static_cast<PopupBuyResource*>(gunpowder)}) {
      // Only the popup opened by this case is shown, so one loop serves the three kinds.
      if (popup->Shown()) popup->Buy();
    }
    EXPECT_EQ(told, c.told);
    // An empty expected message means the popup must stay closed.
    EXPECT_EQ(full->Shown(), *c.message != '\0');
    EXPECT_EQ(full->_txtMessage->text, c.message);
    EXPECT_EQ(IconShown(), c.icon);
  }
  // The one for food, asked directly, names the refrigerator; a resource without a store opens nothing.
  GameEvents::OnMaxCapacityWillBeSurpased.Invoke(Resources::FOOD);
  EXPECT_EQ(full->_txtMessage->text,
            "Can't buy more <color=#F8CF42>FOOD</color> because it exceeds the max capacity that Zizeriz allows. \n"
            "Upgrade <color=#F8CF42>REFRIGERATOR</color> room if you want more capacity.");
  EXPECT_EQ(IconShown(), "food");
  full->Close();
  // Closed just before, so a popup found open afterwards could only come from this request.
  GameEvents::OnMaxCapacityWillBeSurpased.Invoke(Resources::NONE);
  EXPECT_FALSE(full->Shown());
}

// Soft currency bought from a market building carries the building's continuation to the purchase.
TEST_F(BuyPopupsTest, TheSoftCurrencyContinuationGoesWithThePurchase) {
  player->HardCurrency = 10;
  // The continuation is handed over with the request and must not run until the purchase does.
  GameEvents::OnSoftCurrencyIsNotEnoughToBuyAtMarket.Invoke(5, 1, [this] { told.push_back("built"); });
  EXPECT_EQ(sc->BuyTint(), kCanPay);
  sc->Buy();
  EXPECT_EQ(told, (std::vector<std::string>{"buy sc 5 for 1", "built"}));
}

// Follows the upgrade button through its three outcomes: a storage room exists, none exists but
// one can be built, and no kind of room is known for the resource.
TEST_F(BuyPopupsTest, GoUpgradeLeadsToTheStorageRoomOrToBuildingTheFirstKindOfIt) {
  using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
  TitleData::gameData.zizerizModuleSettings.clear();
  // The order of the entries is part of the test: ammo_room comes first for gunpowder but is a
  // TRAINING room and must be passed over, and ammo_dump must win over ammo_dump_2 by coming
  // earlier.
  for (auto [uid, type, resource] :
       {std::tuple{"kitchen", Types::SUPPORT, Resources::MONEY}, std::tuple{"ammo_room", Types::TRAINING, Resources::GUNPOWDER},
        std::tuple{"ammo_dump", Types::SUPPORT, Resources::GUNPOWDER},
        std::tuple{"ammo_dump_2", Types::SUPPORT, Resources::GUNPOWDER}}) {
    titledata::ZizerizModuleSettings settings;
    settings.uid = uid;
    settings.type = static_cast<int>(type);
    settings.resource = static_cast<int>(resource);
    TitleData::gameData.zizerizModuleSettings.push_back(settings);
  }
  ZizerizModuleData vault;
  vault.UID = "zizeriz_module_1_2";
  std::function<void()> focused;
  // Only money has a room, so the gunpowder and food requests take the other two paths.
  PopupBuyingMaxCapacity::storageRoomOf = [&](Resources r) { return r == Resources::MONEY ? &vault : nullptr; };
  // Keeps the continuation instead of running it, so the test can look at the log before and after
  // the camera would have arrived.
  PopupBuyingMaxCapacity::focusRoom = [&](ZizerizModuleData& room, std::function<void()> then) {
    told.push_back("focus " + room.UID);
    focused = std::move(then);
  };
  // Sent in this order in all three outcomes, ahead of anything that guides the player.
  const std::vector<std::string> closing = {"close market", "deselect", "information closed", "max capacity"};

  // With a vault: the camera goes to it, and once there the guide points at its upgrade.
  GameEvents::OnMaxCapacityWillBeSurpased.Invoke(Resources::MONEY);
  full->GoUpgradeModule();
  EXPECT_FALSE(full->Shown());
  std::vector<std::string> expected = closing;
  expected.push_back("focus zizeriz_module_1_2");
  // The guide line must still be missing here, since the camera has not reached the room.
  EXPECT_EQ(told, expected);
  ASSERT_TRUE(focused);
  focused();
  expected.push_back("guide upgrade zizeriz_module_1_2");
  EXPECT_EQ(told, expected);

  // Without an ammunition dump: the guide points at building the first storage kind of gunpowder.
  told.clear();
  GameEvents::OnMaxCapacityWillBeSurpased.Invoke(Resources::GUNPOWDER);
  full->GoUpgradeModule();
  expected = closing;
  expected.push_back("guide build ammo_dump");
  EXPECT_EQ(told, expected);

  // Without any kind of it: only the closing.
  told.clear();
  // No settings entry above names food, so there is no room to suggest.
  GameEvents::OnMaxCapacityWillBeSurpased.Invoke(Resources::FOOD);
  full->GoUpgradeModule();
  EXPECT_EQ(told, closing);
}

// The pack is looked up in the catalog by the configured id. Its amount of 1500 is shown with a
// thousands separator, and its price of 499 is shown as 4.99.
TEST_F(BuyPopupsTest, TheGoldOfferShowsItsPackAndClosesOnAnyCompletedPurchase) {
  auto& catalog = engine.CreateObject("Catalog").AddComponent<Catalog>();
  // Two packs, so that the purchase below can be of a different one from the pack on offer.
  catalog.hcPacks = {{"hc_small", 100, 199}, {"hc_mid", 1500, 499}};
  TitleData::gameData.notEnoughHardCurrencyPackID = "hc_mid";
  GameEvents::OnErrorHardCurrencyNotEnough.Invoke();
  ASSERT_TRUE(gold->Shown());
  EXPECT_EQ(gold->_txtTitle->text, "BUY GOLD");
  EXPECT_EQ(gold->_txtInfo->text, "Short of gold");
  EXPECT_EQ(gold->_txtAmount->text, "1,500");
  EXPECT_EQ(gold->_txtPrice->text, "4.99") << "no currency sign without the store's price";
  // A purchase of any pack, also from the market, closes it.
  GameEvents::OnHCWasUpdatedAfterPurchase.Invoke(2000, "hc_small");
  EXPECT_FALSE(gold->Shown());

  // The shop button leaves for the market's gold packs.
  GameEvents::OnErrorHardCurrencyNotEnough.Invoke();
  told.clear();
  gold->GoToShop();
  EXPECT_FALSE(gold->Shown());
  // The player is on the shelter, so no lines about leaving the map come before the market.
  EXPECT_EQ(told, std::vector<std::string>{"market 2"});

  // No such pack: nothing offered.
  TitleData::gameData.notEnoughHardCurrencyPackID = "hc_gone";
  GameEvents::OnErrorHardCurrencyNotEnough.Invoke();
  // With the id unknown the popup still opens, showing 0. Buying then leaves it open, and
  // cancelling closes it.
  EXPECT_EQ(gold->_txtAmount->text, "0");
  gold->Buy();
  EXPECT_TRUE(gold->Shown());
  gold->Cancel();
  EXPECT_FALSE(gold->Shown());
}

// An answer is used up by the first press, so pressing again does nothing, and a new request
// replaces both waiting answers without running either.
TEST_F(BuyPopupsTest, EachCrateWarningAnswerRunsOnceAndANewQuestionDropsTheOldAnswers) {
  engine::GameObject& object = Root("Confirm");
  auto& confirm = object.AddComponent<PopupConfirmOpenCrateMaxResourceCapacity>();
  object.SetActive(true);
  // The label is captured by value because the answers run after this call has returned; the log
  // is reached by reference.
  const auto ask = [&](const std::string& which) {
    GameEvents::OnResourceCapacityNotEnoughForCrateOpening.Invoke(
        "crate_daily", Resources::FOOD, [&, which] { told.push_back("accept " + which); },
        [&, which] { told.push_back("refuse " + which); });
  };
  ask("first");
  // Asked while the first question is still open, so "first" must not show up in the log in either
  // form.
  ask("second");
  confirm.Cancel();
  confirm.Cancel();
  // Accepting after a refusal must do nothing, just like the repeated cancel before it.
  confirm.Open();
  EXPECT_FALSE(confirm.Shown());
  // A fresh question works again after the last one was used up, and this time accepting comes
  // first and blocks the later cancel.
  ask("third");
  confirm.Open();
  confirm.Open();
  confirm.Cancel();
  EXPECT_EQ(told, (std::vector<std::string>{"refuse second", "accept third"}));
}

}  // namespace
}  // namespace burrow
