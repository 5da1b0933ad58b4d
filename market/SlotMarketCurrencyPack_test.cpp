// The store's packs: the money, food and gunpowder pack each makes of the player's storage
// and the exchange rate, which changes it follows, what its buy button does; the gold packs'
// prices and purchase; the market's four lists that hold them.

#include "market/SlotMarketCurrencyPack.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "market/MarketManager.h"
#include "market/Purchaser.h"
#include "platform/InAppStore.h"
#include "core/signin/Catalog.h"
#include "core/signin/PlayerProfile.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

using Item = titledata::CurrencyExchangeItem;
// The resource a test case is about; the helpers below use it to pick the storage, the rate, the
// slot class and the events that belong together.
enum class Kind { SC, FOOD, GUNPOWDER };

const char* Name(Kind kind) { return kind == Kind::SC ? "money" : kind == Kind::FOOD ? "food" : "gunpowder"; }

// One pack slot as the scene holds it: texts, a preview, a buy button and the start of its
// icons' flight.
void Furnish(engine::Engine& engine, engine::GameObject& o, SlotMarketCurrencyPack& slot) {
  // Makes a named child of the slot's object with a transform of its own, ready to take one
  // widget.
  const auto child = [&](const char* name) -> engine::GameObject& {
    engine::GameObject& c = engine.CreateObject(name);
    c.SetParent(&o);
    c.AddComponent<engine::ui::RectTransform>();
    return c;
  };
  slot._txtTitle = child("Title").AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
  slot._txtAmount = child("Amount").AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
  slot._txtPrice = child("Price").AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
  slot._imgPreview = child("Preview").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
  slot._buyButton = child("Buy").AddComponent<engine::ui::Button>().refAs<engine::ui::Button>();
  // The pivot needs no widget: it is the transform that `child` already added.
  slot._startPivotForPurchaseAnimation =
      child("Pivot").GetComponent<engine::ui::RectTransform>()->refAs<engine::ui::RectTransform>();
}

// Builds a complete slot of the given class and leaves it active but without a pack; the caller
// still has to run `Init`.
template <class Slot>
Slot& MakeSlot(engine::Engine& engine) {
  engine::GameObject& o = engine.CreateObject("Slot");
  // The object stays inactive while it is assembled. `OnEnable` adds the click listener only if
  // the button is already there, so a slot enabled before `Furnish` would ignore its clicks.
  o.SetActive(false);
  o.AddComponent<engine::ui::RectTransform>();
  auto& slot = o.AddComponent<Slot>();
  Furnish(engine, o, slot);
  o.SetActive(true);
  return slot;
}

// Sets up a player past the tutorial with plenty of hard currency, and records what the slots ask
// for through the global events. Tests change the storage and rates first, then make a slot or
// raise an event, then look at the slot or at `told`.
class PackTest : public ::testing::Test {
 protected:
  PackTest() {
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    // Every `Buy` returns early during the tutorial, so it counts as finished unless a case says
    // otherwise.
    player->SetFTUEWasCompleted(true);
    player->HardCurrency = 1000;
    // Every other resource far from the case's, so that a slot reading the wrong one shows.
    Storage(Kind::SC, 50000, 3);
    Storage(Kind::FOOD, 40000, 7);
    Storage(Kind::GUNPOWDER, 30000, 11);
    Rates(1, 1, 1);
    // The events are global and outlive the fixture, so each handler is added under `this`, the
    // key by which the destructor removes it.
    GameEvents::OnBuySoftCurrencyPackWithHardCurrency.Add(this, Recorder("money"));
    GameEvents::OnBuyFoodPackWithHardCurrency.Add(this, Recorder("food"));
    GameEvents::OnBuyGunpowderPackWithHardCurrency.Add(this, Recorder("gunpowder"));
    GameEvents::OnErrorHardCurrencyNotEnough.Add(this, [this] { told.push_back("not enough"); });
  }
  // Leaves the global state as the next test expects it: no handler pointing at this dead fixture,
  // and no rates or store lists left over.
  ~PackTest() override {
    GameEvents::OnBuySoftCurrencyPackWithHardCurrency.RemoveAll(this);
    GameEvents::OnBuyFoodPackWithHardCurrency.RemoveAll(this);
    GameEvents::OnBuyGunpowderPackWithHardCurrency.RemoveAll(this);
    GameEvents::OnErrorHardCurrencyNotEnough.RemoveAll(this);
    GameEvents::OnStartResourceAnimationWithPivotDestination.RemoveAll(this);
    TitleData::gameData = {};
    TitleData::storeData = {};
  }

  // Stands in for the listener that would carry out the purchase: it writes the request down as
  // one line of text and keeps the callback, so that a test decides when the purchase is answered.
  std::function<void(int, int, std::string, std::function<void()>)> Recorder(const std::string& what) {
    return [this, what](int amount, int price, std::string id, std::function<void()> then) {
      told.push_back("buy " + what + " " + id + " " + std::to_string(amount) + " for " + std::to_string(price));
      // Only the latest request's callback is kept.
      bought = std::move(then);
    };
  }
  // Changes the player's numbers without raising an event, so existing slots keep their old offer
  // until `Changed` or `CapacityChanged` is called.
  void Storage(Kind kind, float capacity, float stock) {
    switch (kind) {
      case Kind::SC:
        player->MaxMoneyCapacity = capacity;
        // Money is held in whole units, unlike food and gunpowder, which may have a fraction such
        // as 250.5.
        player->Money = static_cast<int>(stock);
        break;
      case Kind::FOOD:
        player->MaxFoodCapacity = capacity;
        player->Food = stock;
        break;
      case Kind::GUNPOWDER:
        player->MaxGunpowderCapacity = capacity;
        player->Gunpowder = stock;
        break;
    }
  }
  static void Rates(int sc, int food, int gunpowder) {
    TitleData::gameData.equivalenceHCtoSC = sc;
    TitleData::gameData.equivalenceHCtoFood = food;
    TitleData::gameData.equivalenceHCtoGunpowder = gunpowder;
  }
  // The kind's rate set to `rate`, the others to decoys.
  static void RateOf(Kind kind, int rate) {
    // For food at 200 this gives 3, 200 and 13, so a slot that read a neighbour's rate would show
    // a wrong price.
    Rates(kind == Kind::SC ? rate : 3, kind == Kind::FOOD ? rate : 9, kind == Kind::GUNPOWDER ? rate : 13);
  }
  // The storage and the rate have to be set before this call, because `Init` works the pack out at
  // once.
  SlotMarketExchangePack& Slot(Kind kind, const Item& item) {
    SlotMarketExchangePack* slot = nullptr;
    switch (kind) {
      case Kind::SC: slot = &MakeSlot<SlotMarketSCPack>(engine); break;
      case Kind::FOOD: slot = &MakeSlot<SlotMarketFoodPack>(engine); break;
      case Kind::GUNPOWDER: slot = &MakeSlot<SlotMarketGunpowderPack>(engine); break;
    }
    slot->Init(item, "Title of " + item.id, nullptr);
    return *slot;
  }
  // The event carries no number: the slots that follow it read the player data again.
  static void Changed(Kind kind) {
    (kind == Kind::SC     ? GameEvents::OnSoftCurrencyHasChanged
     : kind == Kind::FOOD ? GameEvents::OnFoodHasChanged
                          : GameEvents::OnGunpowderHasChanged)
        .Invoke();
  }
  // The slots ignore `to` and read the capacity from the player data, so call `Storage` first to
  // make a real change.
  static void CapacityChanged(Kind kind, int to) {
    (kind == Kind::SC     ? GameEvents::OnMaxSoftCurrencyCapacityChanged
     : kind == Kind::FOOD ? GameEvents::OnMaxFoodCapacityChanged
                          : GameEvents::OnMaxGunpowderCapacityChanged)
        .Invoke(to);
  }
  static bool Interactable(const SlotMarketExchangePack& slot) { return slot._buyButton->interactable; }

  // Declared first and so destroyed last: the callback in `bought` holds a reference to a slot and
  // goes before the engine does.
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  PlayerData* player = nullptr;
  std::vector<std::string> told;
  // The latest purchase's callback; calling it plays the answer that the purchase succeeded.
  std::function<void()> bought;
};

// Each row gives a storage, an item and a rate, with the pack they must make. The rows cover both
// sides of the share of 1, each rounding step, and the modifier's effect on the price.
TEST_F(PackTest, APackIsAShareOfTheCapacityOrTheFreeRoomPricedAtTheRateToThreeDecimals) {
  struct Case {
    const char* name;
    Kind kind;
    float capacity, stock;
    float percent, modifier;
    int rate;
    int amount, price;
    // Whether the pack fits, which is separate from its price: half of 1000 is offered at 500 for
    // 5 HC even with 900 stored, but the button is off.
    bool interactable;
  };
  // Some rows worked through: food with 250.5 of 1000 stored has room for 749 whole units, and 749
  // / 200 = 3.745 costs 4. A stock of 1200 in 1000 gives -200, raised to 0. With a modifier of 2
  // at 100, each HC buys 200, so 1000 units cost 5; with 0.5 it buys 50, so they cost 20.
  const Case cases[] = {
      {"a half share, though only 100 fit", Kind::SC, 1000, 900, 0.5f, 1, 100, 500, 5, false},
      {"a half share that fits", Kind::SC, 1000, 400, 0.5f, 1, 100, 500, 5, true},
      {"the whole of food with half a unit stored", Kind::FOOD, 1000, 250.5f, 1, 1, 200, 749, 4, true},
      {"more than the whole: the free room", Kind::GUNPOWDER, 1000, 300, 1.5f, 1, 20, 700, 35, true},
      {"the whole of a full storage", Kind::FOOD, 1000, 1000, 1, 1, 200, 0, 0, false},
      {"the whole of an overfull storage", Kind::SC, 1000, 1200, 1, 1, 100, 0, 0, false},
      {"a share rounded up", Kind::SC, 1005, 0, 0.1f, 1, 100, 101, 2, true},
      {"200 at 100 a unit", Kind::SC, 2000, 0, 0.1f, 1, 100, 200, 2, true},
      {"250 at 100 a unit", Kind::SC, 2500, 0, 0.1f, 1, 100, 250, 3, true},
      {"21 at 7 a unit: no noise", Kind::GUNPOWDER, 21, 0, 1, 1, 7, 21, 3, true},
      {"1.0004 HC is taken to 1.000", Kind::SC, 10004, 0, 1, 1, 10000, 10004, 1, true},
      {"1.0006 HC is taken to 1.001", Kind::SC, 10006, 0, 1, 1, 10000, 10006, 2, true},
      {"a modifier makes each HC buy more", Kind::FOOD, 1000, 0, 1, 2, 100, 1000, 5, true},
      {"a modifier below 1 makes it dearer", Kind::FOOD, 1000, 0, 1, 0.5f, 100, 1000, 20, true},
      {"a modifier of 0 prices as 1", Kind::GUNPOWDER, 1000, 0, 1, 0, 100, 1000, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Storage(c.kind, c.capacity, c.stock);
    RateOf(c.kind, c.rate);
    // The item's fields are its id, its share of the capacity and its modifier.
    SlotMarketExchangePack& slot = Slot(c.kind, Item{"pack", c.percent, c.modifier});
    EXPECT_EQ(slot.pack().amount, c.amount);
    EXPECT_EQ(slot.pack().price, c.price);
    EXPECT_EQ(slot.pack().id, "pack");
    EXPECT_EQ(Interactable(slot), c.interactable);
    EXPECT_EQ(slot._txtTitle->text, "Title of pack");
    // Put back what the case changed, so that it is a decoy for the next one.
    Storage(c.kind, c.kind == Kind::SC ? 50000 : c.kind == Kind::FOOD ? 40000 : 30000,
            c.kind == Kind::SC ? 3 : c.kind == Kind::FOOD ? 7 : 11);
  }
}

// The modifier of 0 is replaced by 1 before the rate is tested, so each time the pack is made
// exactly one error is logged and the pack still gets a price.
TEST_F(PackTest, AModifierOfZeroIsLoggedWithItsIdEachTimeThePackIsMade) {
  engine::LogCapture log;
  Storage(Kind::SC, 1000, 0);
  RateOf(Kind::SC, 100);
  SlotMarketExchangePack& slot = Slot(Kind::SC, Item{"sc_broken", 1, 0});
  const std::string line =
      "CurrencyExchangeItem tiene 0 en su modificador. No se puede dividir por 0. Favor modificar TitleData. ID: sc_broken";
  EXPECT_TRUE(log.Contains(line, engine::LogLevel::Error));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  // Makes the pack a second time, which must log a second time: the error is not held back after
  // the first.
  slot.UpdateOffer();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  // A sound item adds no line, so the count stays at two.
  Slot(Kind::SC, Item{"sc_fine", 1, 1});
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

// A hundredth of 250000 is 2500 units, and at 2 units each HC they cost 1250; both are large
// enough to need a thousands separator.
TEST_F(PackTest, TheTextsReadTheAmountWithThousandsAndThePrice) {
  Storage(Kind::FOOD, 250000, 0);
  RateOf(Kind::FOOD, 2);
  SlotMarketExchangePack& slot = Slot(Kind::FOOD, Item{"food_big", 0.01f, 1});
  EXPECT_EQ(slot._txtAmount->text, "2,500");
  EXPECT_EQ(slot._txtPrice->text, "1,250");
}

// What each kind follows: its own stock and capacity, no other's.
TEST_F(PackTest, AShareKeepsItsPackWhenTheStockChangesAndTheWholeFollowsIt) {
  for (Kind kind : {Kind::SC, Kind::FOOD, Kind::GUNPOWDER}) {
    SCOPED_TRACE(Name(kind));
    Storage(kind, 1000, 900);
    RateOf(kind, 100);
    // With 900 of 1000 stored, the half share is 500 units and doesn't fit, while the whole is the
    // 100 units left. The two slots therefore start with different reasons to react.
    SlotMarketExchangePack& share = Slot(kind, Item{"half", 0.5f, 1});
    SlotMarketExchangePack& whole = Slot(kind, Item{"whole", 1, 1});
    EXPECT_FALSE(Interactable(share));
    EXPECT_EQ(whole.pack().amount, 100);

    // The stock falls, but only the other resources' events are raised. Both slots must stay as
    // they were, which proves they don't listen to those.
    Storage(kind, 1000, 400);
    for (Kind other : {Kind::SC, Kind::FOOD, Kind::GUNPOWDER}) {
      if (other != kind) Changed(other);
    }
    EXPECT_FALSE(Interactable(share)) << "another resource's change";
    EXPECT_EQ(whole.pack().amount, 100) << "another resource's change";

    // The capacity grew unannounced: a stock change remakes the whole, not the share.
    Storage(kind, 2000, 400);
    Changed(kind);
    // The room is now 2000 - 400 = 1600, so the unchanged pack of 500 fits.
    EXPECT_TRUE(Interactable(share));
    EXPECT_EQ(share.pack().amount, 500);
    EXPECT_EQ(share._txtAmount->text, "500");
    // The whole takes all of the 1600 free units, at 100 each HC for 16.
    EXPECT_EQ(whole.pack().amount, 1600);
    EXPECT_EQ(whole._txtAmount->text, "1,600");
    EXPECT_EQ(whole._txtPrice->text, "16");
    EXPECT_TRUE(Interactable(whole));
  }
}

// A capacity change alters shares as well as wholes, since both are taken from it; here even the
// slot that ignores stock changes has to make its pack again.
TEST_F(PackTest, ACapacityChangeRemakesEveryPackOfThatResourceOnly) {
  for (Kind kind : {Kind::SC, Kind::FOOD, Kind::GUNPOWDER}) {
    SCOPED_TRACE(Name(kind));
    Storage(kind, 1000, 0);
    RateOf(kind, 100);
    SlotMarketExchangePack& share = Slot(kind, Item{"tenth", 0.1f, 1});
    SlotMarketExchangePack& whole = Slot(kind, Item{"whole", 1, 1});
    // The new capacity is in place before any event, so a slot that wrongly followed another
    // resource would show 300 instead of 100.
    Storage(kind, 3000, 0);
    for (Kind other : {Kind::SC, Kind::FOOD, Kind::GUNPOWDER}) {
      if (other != kind) CapacityChanged(other, 3000);
    }
    EXPECT_EQ(share.pack().amount, 100) << "another resource's capacity";
    CapacityChanged(kind, 3000);
    // A tenth of 3000 is 300 units, which cost 3 HC at 100.
    EXPECT_EQ(share.pack().amount, 300);
    EXPECT_EQ(share._txtPrice->text, "3");
    EXPECT_EQ(whole.pack().amount, 3000);
    EXPECT_EQ(whole._txtAmount->text, "3,000");
  }
}

TEST_F(PackTest, ADestroyedSlotFollowsNothing) {
  Storage(Kind::SC, 1000, 0);
  RateOf(Kind::SC, 100);
  // Counts are taken before the slots exist and compared as differences, so listeners that were
  // already there don't matter.
  const size_t changed = GameEvents::OnSoftCurrencyHasChanged.size();
  const size_t capacity = GameEvents::OnMaxSoftCurrencyCapacityChanged.size();
  SlotMarketExchangePack& share = Slot(Kind::SC, Item{"tenth", 0.1f, 1});
  SlotMarketExchangePack& whole = Slot(Kind::SC, Item{"whole", 1, 1});
  EXPECT_EQ(GameEvents::OnSoftCurrencyHasChanged.size(), changed + 2);
  EXPECT_EQ(GameEvents::OnMaxSoftCurrencyCapacityChanged.size(), capacity + 2);
  // A second `Init` must replace the item, making a fifth of 1000 = 200, without adding its
  // handlers again.
  share.Init(Item{"tenth", 0.2f, 1}, "again", nullptr);
  EXPECT_EQ(GameEvents::OnSoftCurrencyHasChanged.size(), changed + 2) << "subscribed once";
  EXPECT_EQ(share.pack().amount, 200);
  // A `Ref` reads as empty once its object is destroyed, so it can be tested after the slot itself
  // may no longer be touched.
  engine::Ref<SlotMarketExchangePack> kept = whole.refAs<SlotMarketExchangePack>();
  engine.DestroyImmediate(share.gameObject());
  engine.DestroyImmediate(whole.gameObject());
  EXPECT_EQ(GameEvents::OnSoftCurrencyHasChanged.size(), changed);
  EXPECT_EQ(GameEvents::OnMaxSoftCurrencyCapacityChanged.size(), capacity);
  // Raised with both slots gone: a handler left behind would run on a destroyed object here.
  Changed(Kind::SC);
  CapacityChanged(Kind::SC, 10);
  EXPECT_FALSE(kept);
}

// Covers the way from a click to the event of the right resource, and the two refusals: too little
// hard currency raises the error event, while the tutorial raises nothing at all.
TEST_F(PackTest, TheBuyButtonAsksThePlayerDataForItsKindsPackWhenThereIsEnoughHardCurrency) {
  struct Case {
    const char* name;
    Kind kind;
    bool tutorial;
    int hardCurrency;
    std::vector<std::string> told;
  };
  // Each pack: 300 units at 100 a unit, 3 HC.
  const Case cases[] = {
      {"money", Kind::SC, false, 3, {"buy money pack 300 for 3"}},
      {"food", Kind::FOOD, false, 1000, {"buy food pack 300 for 3"}},
      {"gunpowder", Kind::GUNPOWDER, false, 3, {"buy gunpowder pack 300 for 3"}},
      {"one HC short", Kind::SC, false, 2, {"not enough"}},
      {"during the tutorial", Kind::FOOD, true, 1000, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Storage(c.kind, 3000, 0);
    RateOf(c.kind, 100);
    player->SetFTUEWasCompleted(!c.tutorial);
    // Both 3 and 2 are used against a price of 3, to fix the limit: exactly the price buys, one
    // less does not.
    player->HardCurrency = c.hardCurrency;
    SlotMarketExchangePack& slot = Slot(c.kind, Item{"pack", 0.1f, 1});
    // Drops the lines of the previous case, since the fixture's list lasts for the whole test.
    told.clear();
    // The click goes through in the refused cases too. The button only tells whether the pack
    // fits; the tutorial and the hard currency are tested in `Buy`.
    EXPECT_TRUE(slot._buyButton->Click());
    EXPECT_EQ(told, c.told);
  }
}

// The flight starts from the purchase's callback, not from `Buy`, and goes to the counter of the
// resource that was bought.
TEST_F(PackTest, ABoughtPackFliesToItsCounterOnlyWhenSomeoneFliesIcons) {
  using D = TypePivotAnimationDestination;
  struct Case {
    Kind kind;
    D destination;
  };
  for (const Case& c : {Case{Kind::SC, D::GAME_HUD_SC}, Case{Kind::FOOD, D::GAME_HUD_FOOD},
                        Case{Kind::GUNPOWDER, D::GAME_HUD_GUNPOWDER}}) {
    SCOPED_TRACE(Name(c.kind));
    Storage(c.kind, 3000, 0);
    RateOf(c.kind, 100);
    SlotMarketExchangePack& slot = Slot(c.kind, Item{"pack", 0.1f, 1});
    // Different from the default of 1, so the check below shows that the slot's own duration is
    // passed on.
    slot._animationToHUDDuration = 0.75f;
    // Cleared so that the assertion below can't pass on the callback of the previous kind.
    bought = nullptr;
    slot.Buy();
    ASSERT_TRUE(bought);
    bought();  // nobody flies icons: nothing to do

    std::vector<D> flown;
    GameEvents::OnStartResourceAnimationWithPivotDestination.Add(
        this, [&](engine::ui::RectTransform& from, D to, engine::ui::SpriteRef, float duration, engine::Ease,
                  GameEvents::Callback, bool worldSpace, engine::Vector2) {
          // The start is compared by address: it must be this slot's pivot, not an equal one of a
          // slot from an earlier round.
          EXPECT_EQ(&from, slot._startPivotForPurchaseAnimation.get());
          EXPECT_EQ(duration, 0.75f);
          EXPECT_FALSE(worldSpace);
          flown.push_back(to);
        });
    EXPECT_TRUE(flown.empty()) << "before the server's answer";
    // The same callback as before, now with a listener: each call looks at the event afresh, so
    // only the listener makes the difference.
    bought();
    EXPECT_EQ(flown, std::vector<D>{c.destination});
    // The handler refers to `flown`, which ends with this round, and the next round needs the
    // event to be empty again for its first call.
    GameEvents::OnStartResourceAnimationWithPivotDestination.RemoveAll(this);
  }
}

// The click listener follows the slot's enabled state: it is removed on disable and added once on
// enable.
TEST_F(PackTest, ADisabledSlotsButtonBuysNothing) {
  Storage(Kind::SC, 3000, 0);
  RateOf(Kind::SC, 100);
  SlotMarketExchangePack& slot = Slot(Kind::SC, Item{"pack", 0.1f, 1});
  slot.gameObject().SetActive(false);
  // Raises the click event directly, without going through `Click`, so the missing listener is
  // what prevents the purchase and not the button's own state.
  slot._buyButton->onClick.Invoke();
  slot.gameObject().SetActive(true);
  slot._buyButton->onClick.Invoke();
  // One line for two clicks: the disabled one bought nothing, and enabling again left a single
  // listener.
  EXPECT_EQ(told, std::vector<std::string>{"buy money pack 300 for 3"});
}

// Rates of 0 and -5 are each tried with a sound modifier and with 0. A modifier of 0 becomes 1
// first, so it can't hide the bad rate, and the pack is refused either way.
TEST_F(PackTest, ARateOfZeroOrLessOffersNothingAndSaysWhy) {
  for (int rate : {0, -5}) {
    for (float modifier : {1.0f, 0.0f}) {
      SCOPED_TRACE(std::to_string(rate) + " with the modifier " + std::to_string(modifier));
      engine::LogCapture log;
      Storage(Kind::FOOD, 1000, 0);
      RateOf(Kind::FOOD, rate);
      // Plenty of hard currency, so an empty `told` can't be explained by a shortage, which would
      // have recorded "not enough".
      player->HardCurrency = 1000;
      SlotMarketExchangePack& slot = Slot(Kind::FOOD, Item{"food_bad", 0.5f, modifier});
      EXPECT_EQ(slot.pack().amount, 0);
      EXPECT_EQ(slot.pack().price, 0);
      EXPECT_FALSE(Interactable(slot));
      EXPECT_TRUE(log.Contains("No price for the pack food_bad: the exchange rate is " + std::to_string(rate),
                               engine::LogLevel::Error))
          << "no line";
      told.clear();
      // The result of the click is left alone; what counts is that neither a purchase nor an error
      // is recorded.
      slot._buyButton->Click();
      EXPECT_TRUE(told.empty()) << "a pack of nothing is not bought";
    }
  }
  // The same slot prices again once the rate is sound.
  RateOf(Kind::FOOD, 100);
  SlotMarketExchangePack& slot = Slot(Kind::FOOD, Item{"food_fine", 0.5f, 1});
  EXPECT_EQ(slot.pack().price, 5);
  EXPECT_TRUE(Interactable(slot));
}

// ---- the hard-currency packs

// Remembers what it was asked to sell.
class RecordingStore : public platform::LocalInAppStore {
 public:
  // Writes the id down, then lets the local store go on as usual, so that the purchase still gets
  // its outcome.
  void InitiatePurchase(const std::string& id) override {
    purchased.push_back(id);
    LocalInAppStore::InitiatePurchase(id);
  }
  std::vector<std::string> purchased;
};

// Adds a store that records purchases and has fixed prices. It starts with the store not yet
// initialized, so a test can look at the prices before and after `StoreUp`.
class HCPackTest : public PackTest {
 protected:
  HCPackTest() {
    // `Set` hands back the store that was in place, which the destructor puts back. `store` is
    // already built here, because members are initialized before the constructor's body runs.
    previous = platform::InAppStore::Set(store);
    // Prices are in hundredths, like the catalog's: 499 is 4.99. Any other id has no price, which
    // stands for a product the store doesn't sell.
    platform::LocalInAppStore::prices = [](const std::string& id) -> std::optional<int> {
      if (id == "hc_small") return 499;
      if (id == "hc_big") return 1000;
      return std::nullopt;
    };
    // These flags are static and may be left set by another test; `StoreUp` sets them when a test
    // wants the purchaser to start.
    Catalog::loaded = false;
    PlayerProfile::loaded = false;
  }
  ~HCPackTest() override {
    platform::InAppStore::Set(std::move(previous));
    platform::LocalInAppStore::prices = nullptr;
    Catalog::loaded = false;
    PlayerProfile::loaded = false;
  }
  SlotMarketHCPack& HcSlot(const catalog::CurrencyPack& pack) {
    SlotMarketHCPack& slot = MakeSlot<SlotMarketHCPack>(engine);
    slot.Init(pack, "Gold", nullptr);
    return slot;
  }
  // Call it from the test body after the slots that should show the catalog's price have been
  // made. A failed assertion in here ends this helper only, not the test that called it.
  void StoreUp() {
    Catalog::loaded = true;
    PlayerProfile::loaded = true;
    Purchaser::Instance().InitializePurchasing({"hc_small", "hc_big"});
    // Twelve steps of a sixtieth make 0.2 seconds of engine time for the store to answer; the
    // assertion below tells if that was not enough.
    for (int i = 0; i < 12; ++i) engine.Step(1.0 / 60);
    ASSERT_TRUE(Purchaser::Instance().IsInitialized());
  }
  std::shared_ptr<RecordingStore> store = std::make_shared<RecordingStore>();
  std::shared_ptr<platform::IInAppStore> previous;
};

// Before the store is up, each price is the catalog's number divided by 100 with a dollar sign:
// 1999 shows as "$19.99" and 1000 as "$10", without decimals. Afterwards the store's text replaces
// it where the store has a price.
TEST_F(HCPackTest, ThePriceIsTheStoresOnceItIsUpAndTheCatalogsInDollarsBefore) {
  struct Case {
    catalog::CurrencyPack pack;
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {{"hc_small", 80, 499}, "$4.99", "EUR 4.99"},
      {{"hc_big", 200, 1000}, "$10", "EUR 10"},
      // The store doesn't sell it: the catalog's price stays.
      {{"hc_unsold", 500, 1999}, "$19.99", "$19.99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pack.id);
    SlotMarketHCPack& slot = HcSlot(c.pack);
    EXPECT_EQ(slot._txtPrice->text, c.before);
    EXPECT_EQ(slot._txtAmount->text, std::to_string(c.pack.amount));
    EXPECT_EQ(slot._txtTitle->text, "Gold");
    // Gold has no storage limit to fit into, so the button is on whatever the pack.
    EXPECT_TRUE(slot._buyButton->interactable);
  }
  StoreUp();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pack.id);
    // A new slot is made for the second look, because the price text is written during `Init`.
    SlotMarketHCPack& slot = HcSlot(c.pack);
    EXPECT_EQ(slot._txtPrice->text, c.after);
    EXPECT_EQ(slot.GetPrice(), c.after);
  }
}

// Checks what reaches the store, not what the player receives: one request with the pack's id, or
// none during the tutorial or for an empty id.
TEST_F(HCPackTest, TheBuyButtonStartsTheStoresPurchaseOutsideTheTutorialOnly) {
  StoreUp();
  struct Case {
    const char* name;
    std::string id;
    bool tutorial;
    bool purchases;
  };
  const Case cases[] = {
      {"during the tutorial", "hc_small", true, false},
      {"a pack without id", "", false, false},
      {"after the tutorial", "hc_small", false, true},
      {"another pack", "hc_big", false, true},
  };
  // Every purchase ends as cancelled, so no case has anything to deliver.
  store->outcome = platform::LocalInAppStore::Outcome::Cancel;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player->SetFTUEWasCompleted(!c.tutorial);
    SlotMarketHCPack& slot = HcSlot({c.id, 80, 499});
    store->purchased.clear();
    // The button is clickable in the refused cases as well; the refusal is made in `Buy`.
    EXPECT_TRUE(slot._buyButton->Click());
    EXPECT_EQ(store->purchased, c.purchases ? std::vector<std::string>{c.id} : std::vector<std::string>{});
    // The store answers some frames later. Waiting here finishes one purchase before the next case
    // starts its own.
    for (int i = 0; i < 12; ++i) engine.Step(1.0 / 60);  // the cancellation comes back
  }
}

TEST_F(HCPackTest, AFlightGoesToTheGoldCounter) {
  SlotMarketHCPack& slot = HcSlot({"hc_small", 80, 499});
  slot._animationToHUDDuration = 0.5f;
  // Without a listener the call returns before anything is raised, so it must simply do no harm.
  slot.AnimatePurchase();  // nobody flies icons: nothing to do
  std::vector<TypePivotAnimationDestination> flown;
  GameEvents::OnStartResourceAnimationWithPivotDestination.Add(
      this, [&](engine::ui::RectTransform& from, TypePivotAnimationDestination to, engine::ui::SpriteRef, float duration,
                engine::Ease, GameEvents::Callback, bool worldSpace, engine::Vector2) {
        EXPECT_EQ(&from, slot._startPivotForPurchaseAnimation.get());
        EXPECT_EQ(duration, 0.5f);
        EXPECT_FALSE(worldSpace);
        flown.push_back(to);
      });
  // Called directly, since a hard-currency pack's `Buy` passes no callback that would lead here.
  slot.AnimatePurchase();
  EXPECT_EQ(flown, std::vector<TypePivotAnimationDestination>{TypePivotAnimationDestination::GAME_HUD_HC});
}

// ---- the market's four lists

class PackListsTest : public PackTest {
 protected:
  // Prepares the catalog, the store lists and one template for each kind of slot, then a market
  // that refers to them. No slot is made yet: that waits for `OnInitialized`, so a test can still
  // change the data first.
  PackListsTest() {
    catalog = &engine.CreateObject("Catalog").AddComponent<Catalog>();
    catalog->hcPacks = {{"hc_small", 80, 499}, {"hc_big", 200, 1000}};
    auto& packs = TitleData::storeData.storePacksData;
    // Each list has its own length and ids, so a list filled from the wrong data is noticed.
    packs.shopConversionSC = {{"sc_small", 0.1f, 1}, {"sc_fill", 1, 1}};
    packs.shopConversionFood = {{"food_small", 0.1f, 1}};
    packs.shopConversionGunpowder = {{"gp_small", 0.1f, 1}, {"gp_half", 0.5f, 1}, {"gp_fill", 1, 1}};
    const char* templates[] = {"Test/HC", "Test/SC", "Test/Food", "Test/Gunpowder"};
    engine.RegisterTemplate(templates[0], [](engine::GameObject& o) { Row<SlotMarketHCPack>(o); });
    engine.RegisterTemplate(templates[1], [](engine::GameObject& o) { Row<SlotMarketSCPack>(o); });
    engine.RegisterTemplate(templates[2], [](engine::GameObject& o) { Row<SlotMarketFoodPack>(o); });
    engine.RegisterTemplate(templates[3], [](engine::GameObject& o) { Row<SlotMarketGunpowderPack>(o); });
    engine::GameObject& root = engine.CreateObject("Market");
    // Inactive until its templates, panels and lists are set, so the market is never enabled half
    // assembled.
    root.SetActive(false);
    root.AddComponent<engine::ui::RectTransform>();
    root.AddComponent<engine::ui::Canvas>();
    market = &root.AddComponent<MarketManager>();
    // Titles for three of the packs only; "gp_small" is left out on purpose to see what a pack
    // without an entry shows.
    market->PacksInfo = {{"sc_small", nullptr, "Small Money Pack"},
                         {"food_small", nullptr, "Small Food Pack"},
                         {"hc_big", nullptr, "Chest of Gold"}};
    market->_hcPackSlotTemplate = templates[0];
    market->_scPackSlotTemplate = templates[1];
    market->_foodPackSlotTemplate = templates[2];
    market->_gunpowderPackSlotTemplate = templates[3];
    market->_storePanel = Under(root).AddComponent<engine::ui::Canvas>().refAs<engine::ui::Canvas>();
    market->_buildingsPanel = Under(root).AddComponent<engine::ui::Canvas>().refAs<engine::ui::Canvas>();
    for (auto* list : {&market->_hcList, &market->_scList, &market->_foodList, &market->_gunpowderList}) {
      *list = Under(market->_storePanel->gameObject()).ref();
    }
    root.SetActive(true);
  }
  ~PackListsTest() override { TitleData::lootboxData = {}; }
  // Makes an empty object with a transform under `parent`, used for the panels as well as the
  // lists.
  engine::GameObject& Under(engine::GameObject& parent) {
    engine::GameObject& o = engine.CreateObject("List");
    o.SetParent(&parent);
    o.AddComponent<engine::ui::RectTransform>();
    return o;
  }
  // The body of a slot template, with a title and nothing else. The slot tests each widget before
  // using it, so the missing amount, price, image and button are simply skipped.
  template <class Slot>
  static void Row(engine::GameObject& o) {
    o.AddComponent<engine::ui::RectTransform>();
    auto& slot = o.AddComponent<Slot>();
    slot._txtTitle = o.AddComponent<engine::ui::Text>().template refAs<engine::ui::Text>();
  }
  engine::GameObject* ListOf(MarketFocusType focus) const { return market->ListOf(focus); }
  // Returns the ids in the order of the slots, and checks on the way that each slot hangs under
  // its own list and that the list holds nothing more.
  std::vector<std::string> SlotIds(MarketFocusType focus) const {
    std::vector<std::string> ids;
    for (const auto& slot : market->PackSlots(focus)) {
      EXPECT_EQ(slot->gameObject().parent(), ListOf(focus));
      ids.push_back(slot->pack().id);
    }
    EXPECT_EQ(ListOf(focus)->children().size(), ids.size()) << "nothing else under the list";
    return ids;
  }

  Catalog* catalog = nullptr;
  MarketManager* market = nullptr;
};

// The start event is raised twice and the lists must still hold one slot for each pack, in the
// order of the data.
TEST_F(PackListsTest, TheGameStartMakesOneSlotPerPackOfEachListOnce) {
  using F = MarketFocusType;
  GameEvents::OnInitialized.Invoke();
  GameEvents::OnInitialized.Invoke();
  EXPECT_EQ(SlotIds(F::GOLD), (std::vector<std::string>{"hc_small", "hc_big"}));
  EXPECT_EQ(SlotIds(F::MONEY), (std::vector<std::string>{"sc_small", "sc_fill"}));
  EXPECT_EQ(SlotIds(F::FOOD), std::vector<std::string>{"food_small"});
  EXPECT_EQ(SlotIds(F::GUNPOWDER), (std::vector<std::string>{"gp_small", "gp_half", "gp_fill"}));
  EXPECT_TRUE(market->PackSlots(F::CRATES).empty());
  EXPECT_EQ(market->PackSlots(F::GOLD)[1]->_txtTitle->text, "Chest of Gold");
  EXPECT_EQ(market->PackSlots(F::GOLD)[1]->pack().price, 1000) << "the catalog's pack as it is";
  EXPECT_EQ(market->PackSlots(F::MONEY)[0]->_txtTitle->text, "Small Money Pack");
  EXPECT_EQ(market->PackSlots(F::FOOD)[0]->_txtTitle->text, "Small Food Pack");
  EXPECT_EQ(market->PackSlots(F::GUNPOWDER)[0]->_txtTitle->text, "") << "a pack the market has no look for";
  EXPECT_FALSE(market->IsOpen());
  // A slot of a list is of that list's kind: it reads that resource.
  EXPECT_NE(dynamic_cast<SlotMarketHCPack*>(market->PackSlots(F::GOLD)[0].get()), nullptr);
  // Only gunpowder's capacity changes, from 30000 to 2000, so its tenth becomes 200. The money and
  // food slots keep a tenth of 50000 and of 40000, which shows that each list was made with the
  // right class.
  player->MaxGunpowderCapacity = 2000;
  GameEvents::OnMaxGunpowderCapacityChanged.Invoke(2000);
  EXPECT_EQ(market->PackSlots(F::GUNPOWDER)[0]->pack().amount, 200);
  EXPECT_EQ(market->PackSlots(F::MONEY)[0]->pack().amount, 5000);
  EXPECT_EQ(market->PackSlots(F::FOOD)[0]->pack().amount, 4000);
}

// Missing data leaves its own list empty and doesn't stop the others: money still gets its two
// slots.
TEST_F(PackListsTest, WithoutTheCatalogOrAListNoSlotIsMade) {
  // Both sources are taken away before the start event, which is when the slots are made.
  engine.DestroyImmediate(catalog->gameObject());
  TitleData::storeData.storePacksData.shopConversionFood.clear();
  GameEvents::OnInitialized.Invoke();
  EXPECT_TRUE(SlotIds(MarketFocusType::GOLD).empty());
  EXPECT_TRUE(SlotIds(MarketFocusType::FOOD).empty());
  EXPECT_EQ(SlotIds(MarketFocusType::MONEY).size(), 2u);
}

// The four pack lists share one panel, so each focus must lead to it from wherever the market was.
TEST_F(PackListsTest, EachPackFocusOpensTheStorePanelAndCloseHidesIt) {
  GameEvents::OnInitialized.Invoke();
  for (MarketFocusType focus : {MarketFocusType::FOOD, MarketFocusType::GOLD, MarketFocusType::MONEY,
                                MarketFocusType::GUNPOWDER}) {
    SCOPED_TRACE(static_cast<int>(focus));
    GameEvents::OnOpenMarket.Invoke(focus);
    EXPECT_TRUE(market->IsOpen());
    EXPECT_EQ(market->CurrentPanel(), 2) << "the store panel";
    EXPECT_FALSE(market->PackSlots(focus).empty());
    // Moves to another panel between rounds, so that the next focus has to bring the store panel
    // back instead of finding it already shown.
    GameEvents::OnOpenMarket.Invoke(MarketFocusType::MODULES);
    EXPECT_EQ(market->CurrentPanel(), 1);
  }
  market->Close();
  EXPECT_FALSE(market->IsOpen());
  // Opened again so that the event for closing from outside has an open market to close, as
  // `Close` had above.
  GameEvents::OnOpenMarket.Invoke(MarketFocusType::FOOD);
  GameEvents::OnCloseMarketFromOutside.Invoke();
  EXPECT_FALSE(market->IsOpen());
}

}  // namespace
}  // namespace burrow
