// The store's money, food and gunpowder packs: the pack each makes of the player's storage
// and the exchange rate, which changes it follows, what its buy button does, and the section
// that shows them.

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
#include "market/MarketPackSlots.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

using Item = titledata::CurrencyExchangeItem;
enum class Kind { SC, FOOD, GUNPOWDER };

const char* Name(Kind kind) { return kind == Kind::SC ? "money" : kind == Kind::FOOD ? "food" : "gunpowder"; }

// One pack slot as the scene holds it: texts, a preview, a buy button and the start of its
// icons' flight.
void Furnish(engine::Engine& engine, engine::GameObject& o, SlotMarketCurrencyPack& slot) {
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
  slot._startPivotForPurchaseAnimation =
      child("Pivot").GetComponent<engine::ui::RectTransform>()->refAs<engine::ui::RectTransform>();
}

template <class Slot>
Slot& MakeSlot(engine::Engine& engine) {
  engine::GameObject& o = engine.CreateObject("Slot");
  o.SetActive(false);
  o.AddComponent<engine::ui::RectTransform>();
  auto& slot = o.AddComponent<Slot>();
  Furnish(engine, o, slot);
  o.SetActive(true);
  return slot;
}

class PackTest : public ::testing::Test {
 protected:
  PackTest() {
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    player->SetFTUEWasCompleted(true);
    player->HardCurrency = 1000;
    // Every other resource far from the case's, so that a slot reading the wrong one shows.
    Storage(Kind::SC, 50000, 3);
    Storage(Kind::FOOD, 40000, 7);
    Storage(Kind::GUNPOWDER, 30000, 11);
    Rates(1, 1, 1);
    GameEvents::OnBuySoftCurrencyPackWithHardCurrency.Add(this, Recorder("money"));
    GameEvents::OnBuyFoodPackWithHardCurrency.Add(this, Recorder("food"));
    GameEvents::OnBuyGunpowderPackWithHardCurrency.Add(this, Recorder("gunpowder"));
    GameEvents::OnErrorHardCurrencyNotEnough.Add(this, [this] { told.push_back("not enough"); });
  }
  ~PackTest() override {
    GameEvents::OnBuySoftCurrencyPackWithHardCurrency.RemoveAll(this);
    GameEvents::OnBuyFoodPackWithHardCurrency.RemoveAll(this);
    GameEvents::OnBuyGunpowderPackWithHardCurrency.RemoveAll(this);
    GameEvents::OnErrorHardCurrencyNotEnough.RemoveAll(this);
    GameEvents::OnStartResourceAnimationWithPivotDestination.RemoveAll(this);
    TitleData::gameData = {};
    TitleData::storeData = {};
  }

  std::function<void(int, int, std::string, std::function<void()>)> Recorder(const std::string& what) {
    return [this, what](int amount, int price, std::string id, std::function<void()> then) {
      told.push_back("buy " + what + " " + id + " " + std::to_string(amount) + " for " + std::to_string(price));
      bought = std::move(then);
    };
  }
  void Storage(Kind kind, float capacity, float stock) {
    switch (kind) {
      case Kind::SC:
        player->MaxMoneyCapacity = capacity;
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
    Rates(kind == Kind::SC ? rate : 3, kind == Kind::FOOD ? rate : 9, kind == Kind::GUNPOWDER ? rate : 13);
  }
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
  static void Changed(Kind kind) {
    (kind == Kind::SC     ? GameEvents::OnSoftCurrencyHasChanged
     : kind == Kind::FOOD ? GameEvents::OnFoodHasChanged
                          : GameEvents::OnGunpowderHasChanged)
        .Invoke();
  }
  static void CapacityChanged(Kind kind, int to) {
    (kind == Kind::SC     ? GameEvents::OnMaxSoftCurrencyCapacityChanged
     : kind == Kind::FOOD ? GameEvents::OnMaxFoodCapacityChanged
                          : GameEvents::OnMaxGunpowderCapacityChanged)
        .Invoke(to);
  }
  static bool Interactable(const SlotMarketExchangePack& slot) { return slot._buyButton->interactable; }

  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  PlayerData* player = nullptr;
  std::vector<std::string> told;
  std::function<void()> bought;
};

TEST_F(PackTest, APackIsAShareOfTheCapacityOrTheFreeRoomPricedAtTheRateToThreeDecimals) {
  struct Case {
    const char* name;
    Kind kind;
    float capacity, stock;
    float percent, modifier;
    int rate;
    int amount, price;
    bool interactable;
  };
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

TEST_F(PackTest, AModifierOfZeroIsLoggedWithItsIdEachTimeThePackIsMade) {
  engine::LogCapture log;
  Storage(Kind::SC, 1000, 0);
  RateOf(Kind::SC, 100);
  SlotMarketExchangePack& slot = Slot(Kind::SC, Item{"sc_broken", 1, 0});
  const std::string line =
      "CurrencyExchangeItem tiene 0 en su modificador. No se puede dividir por 0. Favor modificar TitleData. ID: sc_broken";
  EXPECT_TRUE(log.Contains(line, engine::LogLevel::Error));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  slot.UpdateOffer();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  Slot(Kind::SC, Item{"sc_fine", 1, 1});
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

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
    SlotMarketExchangePack& share = Slot(kind, Item{"half", 0.5f, 1});
    SlotMarketExchangePack& whole = Slot(kind, Item{"whole", 1, 1});
    EXPECT_FALSE(Interactable(share));
    EXPECT_EQ(whole.pack().amount, 100);

    Storage(kind, 1000, 400);
    for (Kind other : {Kind::SC, Kind::FOOD, Kind::GUNPOWDER}) {
      if (other != kind) Changed(other);
    }
    EXPECT_FALSE(Interactable(share)) << "another resource's change";
    EXPECT_EQ(whole.pack().amount, 100) << "another resource's change";

    // The capacity grew unannounced: a stock change remakes the whole, not the share.
    Storage(kind, 2000, 400);
    Changed(kind);
    EXPECT_TRUE(Interactable(share));
    EXPECT_EQ(share.pack().amount, 500);
    EXPECT_EQ(share._txtAmount->text, "500");
    EXPECT_EQ(whole.pack().amount, 1600);
    EXPECT_EQ(whole._txtAmount->text, "1,600");
    EXPECT_EQ(whole._txtPrice->text, "16");
    EXPECT_TRUE(Interactable(whole));
  }
}

TEST_F(PackTest, ACapacityChangeRemakesEveryPackOfThatResourceOnly) {
  for (Kind kind : {Kind::SC, Kind::FOOD, Kind::GUNPOWDER}) {
    SCOPED_TRACE(Name(kind));
    Storage(kind, 1000, 0);
    RateOf(kind, 100);
    SlotMarketExchangePack& share = Slot(kind, Item{"tenth", 0.1f, 1});
    SlotMarketExchangePack& whole = Slot(kind, Item{"whole", 1, 1});
    Storage(kind, 3000, 0);
    for (Kind other : {Kind::SC, Kind::FOOD, Kind::GUNPOWDER}) {
      if (other != kind) CapacityChanged(other, 3000);
    }
    EXPECT_EQ(share.pack().amount, 100) << "another resource's capacity";
    CapacityChanged(kind, 3000);
    EXPECT_EQ(share.pack().amount, 300);
    EXPECT_EQ(share._txtPrice->text, "3");
    EXPECT_EQ(whole.pack().amount, 3000);
    EXPECT_EQ(whole._txtAmount->text, "3,000");
  }
}

TEST_F(PackTest, ADestroyedSlotFollowsNothing) {
  Storage(Kind::SC, 1000, 0);
  RateOf(Kind::SC, 100);
  const size_t changed = GameEvents::OnSoftCurrencyHasChanged.size();
  const size_t capacity = GameEvents::OnMaxSoftCurrencyCapacityChanged.size();
  SlotMarketExchangePack& share = Slot(Kind::SC, Item{"tenth", 0.1f, 1});
  SlotMarketExchangePack& whole = Slot(Kind::SC, Item{"whole", 1, 1});
  EXPECT_EQ(GameEvents::OnSoftCurrencyHasChanged.size(), changed + 2);
  EXPECT_EQ(GameEvents::OnMaxSoftCurrencyCapacityChanged.size(), capacity + 2);
  share.Init(Item{"tenth", 0.2f, 1}, "again", nullptr);
  EXPECT_EQ(GameEvents::OnSoftCurrencyHasChanged.size(), changed + 2) << "subscribed once";
  EXPECT_EQ(share.pack().amount, 200);
  engine::Ref<SlotMarketExchangePack> kept = whole.refAs<SlotMarketExchangePack>();
  engine.DestroyImmediate(share.gameObject());
  engine.DestroyImmediate(whole.gameObject());
  EXPECT_EQ(GameEvents::OnSoftCurrencyHasChanged.size(), changed);
  EXPECT_EQ(GameEvents::OnMaxSoftCurrencyCapacityChanged.size(), capacity);
  Changed(Kind::SC);
  CapacityChanged(Kind::SC, 10);
  EXPECT_FALSE(kept);
}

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
    player->HardCurrency = c.hardCurrency;
    SlotMarketExchangePack& slot = Slot(c.kind, Item{"pack", 0.1f, 1});
    told.clear();
    EXPECT_TRUE(slot._buyButton->Click());
    EXPECT_EQ(told, c.told);
  }
}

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
    slot._animationToHUDDuration = 0.75f;
    bought = nullptr;
    slot.Buy();
    ASSERT_TRUE(bought);
    bought();  // nobody flies icons: nothing to do

    std::vector<D> flown;
    GameEvents::OnStartResourceAnimationWithPivotDestination.Add(
        this, [&](engine::ui::RectTransform& from, D to, engine::ui::SpriteRef, float duration, engine::Ease,
                  GameEvents::Callback, bool worldSpace, engine::Vector2) {
          EXPECT_EQ(&from, slot._startPivotForPurchaseAnimation.get());
          EXPECT_EQ(duration, 0.75f);
          EXPECT_FALSE(worldSpace);
          flown.push_back(to);
        });
    EXPECT_TRUE(flown.empty()) << "before the server's answer";
    bought();
    EXPECT_EQ(flown, std::vector<D>{c.destination});
    GameEvents::OnStartResourceAnimationWithPivotDestination.RemoveAll(this);
  }
}

TEST_F(PackTest, ADisabledSlotsButtonBuysNothing) {
  Storage(Kind::SC, 3000, 0);
  RateOf(Kind::SC, 100);
  SlotMarketExchangePack& slot = Slot(Kind::SC, Item{"pack", 0.1f, 1});
  slot.gameObject().SetActive(false);
  slot._buyButton->onClick.Invoke();
  slot.gameObject().SetActive(true);
  slot._buyButton->onClick.Invoke();
  EXPECT_EQ(told, std::vector<std::string>{"buy money pack 300 for 3"});
}

// ---- the section

class PackSectionTest : public PackTest {
 protected:
  PackSectionTest() {
    auto& market = engine.CreateObject("MarketManager").AddComponent<MarketManager>();
    market.PacksInfo = {{"sc_small", nullptr, "Small Money Pack"}, {"food_small", nullptr, "Small Food Pack"}};
    auto& packs = TitleData::storeData.storePacksData;
    packs.shopConversionSC = {{"sc_small", 0.1f, 1}, {"sc_fill", 1, 1}};
    packs.shopConversionFood = {{"food_small", 0.1f, 1}};
    packs.shopConversionGunpowder = {{"gp_small", 0.1f, 1}, {"gp_half", 0.5f, 1}, {"gp_fill", 1, 1}};
    const char* templates[] = {"Test/SC", "Test/Food", "Test/Gunpowder"};
    engine.RegisterTemplate(templates[0], [](engine::GameObject& o) { Row<SlotMarketSCPack>(o); });
    engine.RegisterTemplate(templates[1], [](engine::GameObject& o) { Row<SlotMarketFoodPack>(o); });
    engine.RegisterTemplate(templates[2], [](engine::GameObject& o) { Row<SlotMarketGunpowderPack>(o); });
    engine::GameObject& root = engine.CreateObject("Packs");
    root.SetActive(false);
    root.AddComponent<engine::ui::RectTransform>();
    root.AddComponent<engine::ui::Canvas>();
    section = &root.AddComponent<MarketPackSlots>();
    section->_txtTitle = root.AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
    for (size_t i = 0; i < MarketPackSlots::kSections; ++i) {
      engine::GameObject& list = engine.CreateObject("List");
      list.SetParent(&root);
      list.AddComponent<engine::ui::RectTransform>();
      section->_lists[i] = list.ref();
      section->_slotTemplates[i] = templates[i];
    }
    root.SetActive(true);
  }
  template <class Slot>
  static void Row(engine::GameObject& o) {
    o.AddComponent<engine::ui::RectTransform>();
    auto& slot = o.AddComponent<Slot>();
    slot._txtTitle = o.AddComponent<engine::ui::Text>().template refAs<engine::ui::Text>();
  }
  std::vector<std::string> SlotIds(MarketPackSlots::Section s) const {
    std::vector<std::string> ids;
    for (const auto& slot : section->Slots(s)) {
      EXPECT_EQ(slot->gameObject().parent(), section->_lists[static_cast<size_t>(s)].get());
      ids.push_back(slot->pack().id);
    }
    return ids;
  }
  bool ListShown(MarketPackSlots::Section s) const { return section->_lists[static_cast<size_t>(s)]->activeSelf(); }

  MarketPackSlots* section = nullptr;
};

TEST_F(PackSectionTest, TheGameStartMakesOneSlotPerPackOfEachListOnce) {
  using S = MarketPackSlots::Section;
  GameEvents::OnInitialized.Invoke();
  GameEvents::OnInitialized.Invoke();
  EXPECT_EQ(SlotIds(S::SC), (std::vector<std::string>{"sc_small", "sc_fill"}));
  EXPECT_EQ(SlotIds(S::FOOD), std::vector<std::string>{"food_small"});
  EXPECT_EQ(SlotIds(S::GUNPOWDER), (std::vector<std::string>{"gp_small", "gp_half", "gp_fill"}));
  EXPECT_EQ(section->Slots(S::SC)[0]->_txtTitle->text, "Small Money Pack");
  EXPECT_EQ(section->Slots(S::FOOD)[0]->_txtTitle->text, "Small Food Pack");
  EXPECT_EQ(section->Slots(S::GUNPOWDER)[0]->_txtTitle->text, "") << "a pack the market has no look for";
  EXPECT_FALSE(section->Shown());
  // A slot of a section is of that section's kind: it reads that resource.
  player->MaxGunpowderCapacity = 2000;
  GameEvents::OnMaxGunpowderCapacityChanged.Invoke(2000);
  EXPECT_EQ(section->Slots(S::GUNPOWDER)[0]->pack().amount, 200);
  EXPECT_EQ(section->Slots(S::SC)[0]->pack().amount, 5000);
}

TEST_F(PackSectionTest, EachPackFocusOpensItsSectionAndAnyOtherFocusOrCloseHidesIt) {
  using S = MarketPackSlots::Section;
  struct Case {
    MarketFocusType focus;
    std::optional<S> shown;
    const char* title;
  };
  const Case cases[] = {
      {MarketFocusType::FOOD, S::FOOD, "FOOD"},
      {MarketFocusType::MONEY, S::SC, "MONEY"},
      {MarketFocusType::GUNPOWDER, S::GUNPOWDER, "GUNPOWDER"},
      {MarketFocusType::CRATES, std::nullopt, ""},
      {MarketFocusType::GOLD, std::nullopt, ""},
      {MarketFocusType::MONEY, S::SC, "MONEY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.focus));
    GameEvents::OnOpenMarket.Invoke(c.focus);
    EXPECT_EQ(section->ShownSection(), c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(section->_txtTitle->text, c.title);
    for (S s : {S::SC, S::FOOD, S::GUNPOWDER}) EXPECT_EQ(ListShown(s), s == *c.shown);
  }
  EXPECT_EQ(SlotIds(S::SC).size(), 2u) << "an open before the game's start makes the slots";
  GameEvents::OnCloseMarket.Invoke();
  EXPECT_FALSE(section->Shown());
  GameEvents::OnOpenMarket.Invoke(MarketFocusType::FOOD);
  GameEvents::OnCloseMarketFromOutside.Invoke();
  EXPECT_FALSE(section->Shown());
}

}  // namespace
}  // namespace burrow
