// The smart-pack views: the reward slots, the pop-up and the market's offer slot with their
// prices and countdowns, and the HUD bar of active packs.
// The views read their pictures through the offer image cache's component.

#include "market/SmartPackViews.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/records/CatalogRecords.h"
#include "backend/records/ProfileRecordsWorkshops.h"
#include "core/CConstants.h"
#include "core/GameEvents.h"
#include "core/IconsManagerData.h"
#include "core/signin/Catalog.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "items/PlayerItemsManager.h"
#include "items/inventory/InventoryManager.h"
#include "market/UIOfferImageManager.h"

namespace burrow {
namespace {

using engine::ui::Text;
using Icon = CConstants::IconsType;

// Milliseconds. The fixture sets the server clock to this instant, and the expirations in the
// tests are sums on top of it, so every countdown text follows from constants and not from the day
// the test runs.
constexpr int64_t kNow = 1'800'000'000'000;
constexpr int64_t kSecond = 1000;
constexpr int64_t kHour = 3600 * kSecond;
constexpr int64_t kDay = 24 * kHour;

// A new texture on each call, two by two pixels of four bytes, hence the 16 bytes. The tests
// compare textures by reference, so a view that took another pack's picture, or the pop-up's in
// place of the store's, would fail although the pixels are equal.
engine::TextureRef Picture() {
  auto texture = std::make_shared<engine::Texture2D>();
  texture->width = 2;
  texture->height = 2;
  texture->rgba.assign(16, 200);
  return texture;
}

// Half a second over the whole seconds: the server clock runs on with the frames.
ActivePacks Entry(const std::string& id, const std::string& state = "ACTIVE", int64_t expiration = kNow + kDay + 500) {
  // With a frame's 17 ms gone, a day and 500 ms still cuts down to 24:00:00; an exact day would
  // already read 23:59:59. The defaults make an active pack with a day left, so a test spells out
  // only what differs.
  ActivePacks entry;
  entry.pack_id = id;
  entry.state = state;
  entry.expiration = expiration;
  return entry;
}

// Only the name is set, because Shown() tells icons apart by sprite name.
engine::ui::SpriteRef Named(const char* name) { return std::make_shared<engine::Sprite>(engine::Sprite{name}); }

// Builds by hand the objects and references a scene would supply, then lets each test fill the
// catalog and the profile's active packs. The views read both, so a pack can be shown only after
// AddPack() and an Entry() agree on its id.
class SmartPackViewsTest : public ::testing::Test {
 protected:
  SmartPackViewsTest() {
    // The image manager keeps static state, so whatever an earlier test left goes before this
    // test's component is added.
    UIOfferImageManager::ResetForTests();
    profile = &engine_.CreateObject("MyProfile").AddComponent<MyProfile>();
    profile->set_playfabTimestamp(kNow);
    catalog = &engine_.CreateObject("Catalog").AddComponent<Catalog>();
    items = &engine_.CreateObject("Items").AddComponent<PlayerItemsManager>();
    // Two items with templates, one weapon and one piece of equipment. Rewards with another id
    // have no template here, which the slot tests use for their unknown ids.
    ItemData gun;
    gun.ID = "gun";
    gun.Type = ItemData::ItemType::WEAPON;
    gun.Icon = "items/gun";
    ItemData suit;
    suit.ID = "suit";
    suit.Type = ItemData::ItemType::EQUIPMENT;
    suit.Icon = "items/suit";
    items->_catalogItems = {gun, suit};
    engine_.CreateObject("Offer Images").AddComponent<UIOfferImageManager>();
    icons = std::make_shared<IconsManagerData>();
    // One named sprite for each reward that is not an item. Items bring their own icon through
    // ItemData, so they need no entry here.
    for (auto [type, name] : {std::pair{Icon::HC_REWARD, "icons/hc"}, std::pair{Icon::MONEY_REWARD, "icons/money"},
                              std::pair{Icon::ASSISTANT_ICON, "icons/assistant"},
                              std::pair{Icon::FOOD_REWARD, "icons/food"}, std::pair{Icon::UNIT_REWARD, "icons/unit"}}) {
      icons->Icons.push_back({Named(name), type});
    }
    // Static as well: active packs or a market index from another test would otherwise show up in
    // this one.
    PlayerProfile::smartPacksData = {};
    GameEvents::OnClosePopup.Add(this, [this](std::string id) { closed.push_back(id); });
  }
  ~SmartPackViewsTest() override {
    // The handler captures this fixture while the event is static, so it must be removed here or a
    // later close event would write into a dead vector. The picture maps are emptied for the same
    // reason as the profile's packs: the next test must find only its own.
    GameEvents::OnClosePopup.RemoveAll(this);
    PlayerProfile::smartPacksData = {};
    UIOfferImageManager::ResetForTests();
    UIOfferImageManager::backgrounds.clear();
    UIOfferImageManager::storeBackgrounds.clear();
    UIOfferImageManager::buttonIcons.clear();
  }

  // The reference stays good while more packs are added, because the catalog's list holds shared
  // pointers and growing it does not move the pack. Tests rely on this to change price, label or
  // rewards after the call. Without pictures the pack is still in the catalog but has no entry in
  // the three maps, which is how a view meets a pack it cannot draw.
  catalog::SmartPack& AddPack(const std::string& id, bool pictures = true) {
    auto pack = std::make_shared<catalog::SmartPack>();
    pack->id = id;
    pack->name = "Pack " + id;
    pack->price = 499;
    pack->hcAmount = 1500;
    pack->CustomData.extra = 150;
    catalog->smartPacks.push_back(pack);
    if (pictures) {
      UIOfferImageManager::backgrounds[id] = Picture();
      UIOfferImageManager::storeBackgrounds[id] = Picture();
      UIOfferImageManager::buttonIcons[id] = Picture();
    }
    return *pack;
  }

  engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& o = engine_.CreateObject(name);
    o.SetParent(&parent);
    o.AddComponent<engine::ui::RectTransform>();
    return o;
  }
  engine::Ref<Text> TextUnder(engine::GameObject& parent, const std::string& name) {
    return Child(parent, name).AddComponent<Text>().refAs<Text>();
  }

  // The order of the vector is the order in which rewards fill the slots, so expected lists can be
  // compared position by position.
  std::vector<engine::Ref<SmartPackItem>> Slots(engine::GameObject& parent, int count) {
    std::vector<engine::Ref<SmartPackItem>> slots;
    for (int i = 0; i < count; ++i) {
      engine::GameObject& o = Child(parent, "Slot " + std::to_string(i));
      auto& slot = o.AddComponent<SmartPackItem>();
      slot._icon = Child(o, "Icon").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
      slot._txtAmount = TextUnder(o, "Amount");
      slots.push_back(slot.refAs<SmartPackItem>());
    }
    return slots;
  }

  // The canvas starts disabled, so the pop-up begins hidden and a refused pack must leave it that
  // way.
  SmartPackPopup& MakePopup(int slots = 6) {
    engine::GameObject& o = engine_.CreateObject("Popup");
    o.AddComponent<engine::ui::RectTransform>();
    o.AddComponent<engine::ui::Canvas>().set_enabled(false);
    auto& popup = o.AddComponent<SmartPackPopup>();
    popup._txtTitle = TextUnder(o, "Title");
    popup._txtLabel = TextUnder(o, "Label");
    popup._txtDescription = TextUnder(o, "Description");
    popup._txtOldPrice = TextUnder(o, "Old");
    popup._txtNewPrice = TextUnder(o, "New");
    popup._txtExtra = TextUnder(o, "Extra");
    popup._txtTimeLeftText = TextUnder(o, "Time");
    popup._imgBackground = Child(o, "Image").AddComponent<engine::ui::RawImage>().refAs<engine::ui::RawImage>();
    popup._packItems = Slots(o, slots);
    popup._iconsManagerData = icons;
    return popup;
  }

  // The slot under its offer list, as the market makes it.
  MarketSmartPackSlot& MakeSlot() {
    // The parent matters: the slot hides this list and not itself, so the tests read the active
    // flag of the slot's parent.
    engine::GameObject& list = engine_.CreateObject("Offer List");
    list.AddComponent<engine::ui::RectTransform>();
    engine::GameObject& o = Child(list, "Offer Slot");
    auto& slot = o.AddComponent<MarketSmartPackSlot>();
    slot._txtNewPrice = TextUnder(o, "New");
    slot._txtExtra = TextUnder(o, "Extra");
    slot._txtTimeLeftText = TextUnder(o, "Time");
    slot._imgBackground = Child(o, "Image").AddComponent<engine::ui::RawImage>().refAs<engine::ui::RawImage>();
    slot._packItems = Slots(o, 4);
    slot._iconsManagerData = icons;
    return slot;
  }

  SmartPackButtons& MakeBar(int buttons) {
    engine::GameObject& o = engine_.CreateObject("Bar");
    o.AddComponent<engine::ui::RectTransform>();
    // The bar is hidden through this group's alpha and interactable flag, together with its
    // buttons.
    o.AddComponent<engine::ui::CanvasGroup>();
    auto& bar = o.AddComponent<SmartPackButtons>();
    for (int i = 0; i < buttons; ++i) {
      engine::GameObject& b = Child(o, "Button " + std::to_string(i));
      auto& button = b.AddComponent<SmartPackButton>();
      button._buttonImage = b.AddComponent<engine::ui::RawImage>().refAs<engine::ui::RawImage>();
      button._txtTimeLeft = TextUnder(b, "Time");
      bar._buttons.push_back(button.refAs<SmartPackButton>());
    }
    return bar;
  }

  // What each slot shows, the hidden ones as "-".
  static std::vector<std::string> Shown(const std::vector<engine::Ref<SmartPackItem>>& slots) {
    // A visible slot gives its sprite's name and its amount text, such as "icons/hc x1500". A slot
    // without a sprite gives "?", so a missing icon fails the comparison instead of dereferencing
    // null.
    std::vector<std::string> shown;
    for (const auto& slot : slots) {
      if (!slot->gameObject().activeSelf()) {
        shown.push_back("-");
        continue;
      }
      const engine::ui::SpriteRef& sprite = slot->Icon()->sprite;
      shown.push_back((sprite ? sprite->name : std::string("?")) + " " + slot->Amount()->text);
    }
    return shown;
  }
  // The pack of each shown button, in order.
  static std::vector<std::string> ButtonPacks(const SmartPackButtons& bar) {
    std::vector<std::string> packs;
    for (const auto& button : bar._buttons) {
      // A hidden button counts as "-" whatever pack it held before, so an old id left in it does
      // not disturb the comparison.
      packs.push_back(button->gameObject().activeSelf() ? button->packID() : "-");
    }
    return packs;
  }

  // The countdown texts and the hiding at zero happen in the views' frame update, so a test runs
  // one frame before it reads either.
  void Frame() { engine_.Step(1.0 / 60); }

  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
  engine::LogCapture log_;
  // These three point at components of objects made in engine_ and are usable only as long as it
  // lives.
  MyProfile* profile = nullptr;
  Catalog* catalog = nullptr;
  PlayerItemsManager* items = nullptr;
  std::shared_ptr<IconsManagerData> icons;
  // Ids received from the close event, in order. An empty list proves that a view hid itself
  // without announcing it.
  std::vector<std::string> closed;
};

// ---- the reward slots

TEST_F(SmartPackViewsTest, SlotsTakeTheRewardsInTheirOrderAndOnlyItemsWithATemplate) {
  struct Case {
    const char* name;
    int hc, sc, food;
    int64_t assistant;
    std::vector<std::string> units;
    std::vector<catalog::SmartPackItem> items;
    std::vector<std::string> shown;
  };
  // Rewards come in a fixed order: hard currency, soft currency, assistant time, food, units, then
  // items. A reward of zero takes no slot. Assistant time is cut to whole days, so two and a half
  // days read "x2 days", and one millisecond under a day still takes a slot with "x0 days". Units
  // share one slot with their count. An item takes a slot if its amount is above zero, its class
  // is weapon or cloth and its id has a template.
  const std::vector<Case> cases = {
      {"hc, days and two weapons", 1500, 0, 0, 2 * kDay + kDay / 2, {}, {{"gun", "weapon", 1}, {"gun", "weapon", 2}},
       {"icons/hc x1500", "icons/assistant x2 days", "items/gun Weapon", "items/gun Weapon", "-", "-"}},
      {"every currency and units", 10, 20000, 30, kDay - 1, {"u1", "u2"}, {},
       {"icons/hc x10", "icons/money x20000", "icons/assistant x0 days", "icons/food x30", "icons/unit x2", "-"}},
      {"armor; none, other classes and unknown ids pass", 0, 0, 0, 0, {},
       {{"gun", "weapon", 0}, {"suit", "cloth", 1}, {"gun", "utility", 1}, {"nothing", "weapon", 1}, {"gun", "weapon", 1}},
       {"items/suit Armor", "items/gun Weapon", "-", "-", "-", "-"}},
  };
  engine::GameObject& root = engine_.CreateObject("Root");
  // The same six slots serve all cases, so the last one, with two rewards after a case with five,
  // also checks that slots filled before are hidden again.
  const auto slots = Slots(root, 6);
  for (const Case& c : cases) {
    catalog::SmartPack pack;
    pack.id = "p";
    pack.hcAmount = c.hc;
    pack.CustomData.scAmount = c.sc;
    pack.CustomData.foodAmount = c.food;
    pack.CustomData.assistantTime = c.assistant;
    pack.CustomData.units = c.units;
    pack.CustomData.items = c.items;
    FillSmartPackSlots(pack, slots, icons.get());
    EXPECT_EQ(Shown(slots), c.shown) << c.name;
  }
  // Items that are passed over are no error; only rewards that find no slot are.
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

// Three slots hold the currency and the first two items. The message counts the item list alone,
// hence a total of 4, and gives the index of the last item that found a slot, here 1, the first
// suit. The two items behind it are left out with one message between them.
TEST_F(SmartPackViewsTest, MoreRewardsThanSlotsShowWhatFitsAndLogTheOverflow) {
  engine::GameObject& root = engine_.CreateObject("Root");
  const auto slots = Slots(root, 3);
  catalog::SmartPack pack;
  pack.id = "big";
  pack.hcAmount = 5;
  pack.CustomData.items = {{"gun", "weapon", 1}, {"suit", "cloth", 1}, {"gun", "weapon", 1}, {"suit", "cloth", 1}};
  FillSmartPackSlots(pack, slots, icons.get());
  EXPECT_EQ(Shown(slots), (std::vector<std::string>{"icons/hc x5", "items/gun Weapon", "items/suit Armor"}));
  EXPECT_TRUE(log_.Contains("There are more items than pack slot items to show. Total amount: 4, index reached: 1. "
                            "Last item processed: suit",
                            engine::LogLevel::Error));

  // The currencies alone fill more than the slots: no index runs past them.
  log_.Clear();
  // Five kinds of reward for two slots: hard and soft currency fill them, and food, units and
  // items all fall away with a single error.
  const auto two = Slots(root, 2);
  pack.CustomData.scAmount = 1;
  pack.CustomData.foodAmount = 2;
  pack.CustomData.units = {"u"};
  FillSmartPackSlots(pack, two, icons.get());
  EXPECT_EQ(Shown(two), (std::vector<std::string>{"icons/hc x5", "icons/money x1"}));
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log_.Contains("Pack: big, slots: 2", engine::LogLevel::Error));

  // The last item filling the last slot is no overflow.
  log_.Clear();
  // The boundary case: one currency and two items are exactly three slots, so a check that fires
  // on reaching the last slot instead of passing it would log here.
  catalog::SmartPack exact;
  exact.id = "exact";
  exact.hcAmount = 1;
  exact.CustomData.items = {{"gun", "weapon", 1}, {"suit", "cloth", 1}};
  FillSmartPackSlots(exact, slots, icons.get());
  EXPECT_EQ(Shown(slots), (std::vector<std::string>{"icons/hc x1", "items/gun Weapon", "items/suit Armor"}));
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(SmartPackViewsTest, CountdownAndPriceTexts) {
  // The trailing 999 ms are cut off, not rounded up to a fifth second, and the hours run on past a
  // day: 24 + 2 gives 26.
  EXPECT_EQ(SmartPackCountdown(kDay + 2 * kHour + 3 * 60 * kSecond + 4 * kSecond + 999), "26:03:04");
  EXPECT_EQ(SmartPackCountdown(5 * kSecond), "00:00:05");
  EXPECT_EQ(SmartPackCountdown(100 * kHour), "100:00:00");
  // The store is down in tests: the catalog's hundredths.
  EXPECT_EQ(SmartPackPrice("p", 499), "4.99");
  // A whole amount loses its decimals, and thousands are grouped, so 1000 hundredths read "10" and
  // 123456 read "1,234.56".
  EXPECT_EQ(SmartPackPrice("p", 1000), "10");
  EXPECT_EQ(SmartPackPrice("p", 123456), "1,234.56");
}

// ---- the pop-up

TEST_F(SmartPackViewsTest, ThePopupShowsThePackAndCountsDownOnTheServerClock) {
  catalog::SmartPack& pack = AddPack("starter");
  pack.description = "Everything to start";
  pack.CustomData.labelText = "BEST";
  pack.CustomData.extra = 12.5f;
  // The pack stands second, behind one with a different expiration. If the pop-up took the first
  // active entry, the countdown would start with 24 and not with 26:03:04; 184 seconds are the 3
  // minutes and 4 seconds.
  PlayerProfile::smartPacksData.activePacks = {Entry("other"),
                                               Entry("starter", "ACTIVE", kNow + kDay + 2 * kHour + 184 * kSecond + 500)};
  SmartPackPopup& popup = MakePopup();
  ASSERT_TRUE(popup.ShowSmartPack("starter"));
  EXPECT_TRUE(popup.visible());
  EXPECT_EQ(popup._txtTitle->text, "Pack starter");
  EXPECT_EQ(popup._txtLabel->text, "BEST");
  EXPECT_EQ(popup._txtDescription->text, "Everything to start");
  EXPECT_EQ(popup._txtExtra->text, "12.5%\nextra");
  EXPECT_EQ(popup._txtNewPrice->text, "4.99");
  EXPECT_EQ(popup._txtOldPrice->text, "");
  EXPECT_EQ(popup._imgBackground->texture, UIOfferImageManager::backgrounds["starter"]);
  EXPECT_EQ(Shown(popup._packItems)[0], "icons/hc x1500");
  Frame();
  EXPECT_EQ(popup._txtTimeLeftText->text, "Time left 26:03:04");

  // At zero it hides itself without the close event.
  profile->set_playfabTimestamp(kNow + kDay + 2 * kHour + 184 * kSecond + 500);
  // The clock now stands at the expiration itself, so nothing is left and this frame must hide the
  // pop-up.
  Frame();
  EXPECT_FALSE(popup.visible());
  EXPECT_TRUE(closed.empty());

  // No frame runs between this call and Close(): at the expired clock a frame would hide the
  // pop-up first, and the test could not see that Close() does it and sends the event.
  ASSERT_TRUE(popup.ShowSmartPack("starter"));
  popup.Close();
  EXPECT_FALSE(popup.visible());
  EXPECT_EQ(closed, (std::vector<std::string>{"SmartPack"}));
}

TEST_F(SmartPackViewsTest, ThePopupShowsNothingItCannotShow) {
  AddPack("listed");
  AddPack("notListed");
  AddPack("noImage", false);
  // Each id fails at a different point: "notListed" has a catalog entry and pictures but no active
  // entry, "noImage" lacks only the picture, and "unknown" is active but not in the catalog. The
  // title checked at the end is still that of "noImage", because "unknown" was refused before any
  // text was written.
  PlayerProfile::smartPacksData.activePacks = {Entry("listed"), Entry("noImage"), Entry("unknown")};
  SmartPackPopup& popup = MakePopup();
  for (const char* id : {"notListed", "noImage", "unknown"}) {
    EXPECT_FALSE(popup.ShowSmartPack(id)) << id;
    EXPECT_FALSE(popup.visible()) << id;
  }
  EXPECT_TRUE(log_.Contains("The smart pack unknown is not in the catalog", engine::LogLevel::Error));
  // The texts are written before the image is asked for.
  EXPECT_EQ(popup._txtTitle->text, "Pack noImage");
}

TEST_F(SmartPackViewsTest, ThePopupBuysItsPackWhileActiveElseCloses) {
  AddPack("a");
  AddPack("b");
  PlayerProfile::smartPacksData.activePacks = {Entry("a"), Entry("b")};
  SmartPackPopup& popup = MakePopup();
  ASSERT_TRUE(popup.ShowSmartPack("b"));
  popup.BuyPackButtonPressed();  // "a" before it does not matter here
  EXPECT_TRUE(log_.Contains("BUY PACK: b"));
  EXPECT_TRUE(popup.visible());
  EXPECT_TRUE(closed.empty());

  // The pop-up is still open on "b" when its record changes, so this checks that the state is read
  // at the press and not remembered from the moment of showing. The refused press closes through
  // the same event as Close().
  PlayerProfile::smartPacksData.activePacks[1].state = "CONSUMED";
  log_.Clear();
  popup.BuyPackButtonPressed();
  EXPECT_FALSE(log_.Contains("BUY PACK"));
  EXPECT_FALSE(popup.visible());
  EXPECT_EQ(closed, (std::vector<std::string>{"SmartPack"}));
}

// ---- the market's offer slot

TEST_F(SmartPackViewsTest, TheMarketSlotShowsThePackAtTheMarketIndex) {
  AddPack("a");
  catalog::SmartPack& b = AddPack("b");
  b.price = 1999;
  b.CustomData.extra = 50;
  PlayerProfile::smartPacksData.activePacks = {Entry("a"), Entry("b", "ACTIVE", kNow + 2 * kHour + 5 * 60 * kSecond + 7 * kSecond + 500)};
  // The index is a position in activePacks, so 1 selects "b" although "a" is active too.
  PlayerProfile::smartPacksData.marketPackIndex = 1;
  MarketSmartPackSlot& slot = MakeSlot();
  ASSERT_TRUE(slot.ShowSmartPack());
  EXPECT_EQ(slot.currentPackID(), "b");
  EXPECT_EQ(slot._txtNewPrice->text, "19.99");
  EXPECT_EQ(slot._txtExtra->text, "50%\nextra");
  // The market takes its picture from the store backgrounds, a different map from the one the
  // pop-up reads.
  EXPECT_EQ(slot._imgBackground->texture, UIOfferImageManager::storeBackgrounds["b"]);
  Frame();
  EXPECT_EQ(slot._txtTimeLeftText->text, "Time left 02:05:07");

  // The slot's buy needs its pack first among the "ACTIVE": "a" comes first, so it hides.
  slot.BuyPackButtonPressed();
  EXPECT_FALSE(log_.Contains("BUY PACK"));
  EXPECT_FALSE(slot.gameObject().parent()->activeSelf());

  // The refused press hid the list, so it is turned on again by hand. With "a" consumed, "b" is
  // the first active entry and the same press goes through.
  slot.gameObject().parent()->SetActive(true);
  PlayerProfile::smartPacksData.activePacks[0].state = "CONSUMED";
  slot.BuyPackButtonPressed();
  EXPECT_TRUE(log_.Contains("BUY PACK: b"));
  EXPECT_TRUE(slot.gameObject().parent()->activeSelf());

  // The countdown's end hides the offer list.
  profile->set_playfabTimestamp(kNow + 3 * kHour);
  // The pack had a little over two hours and five minutes, so at three hours this frame finds its
  // time over.
  Frame();
  EXPECT_FALSE(slot.gameObject().parent()->activeSelf());
}

TEST_F(SmartPackViewsTest, TheMarketSlotRefusesABadIndexAndAnUnknownPack) {
  AddPack("a");
  PlayerProfile::smartPacksData.activePacks = {Entry("a"), Entry("gone")};
  MarketSmartPackSlot& slot = MakeSlot();
  struct Case {
    int index;
    const char* error;  // empty: none
  };
  // An index of -1 means no offer and is refused without a log line. With two entries, 2 is the
  // first index past the end, and -2 shows that other negative values are reported. Index 1 is in
  // range, but its pack is not in the catalog.
  for (const Case c : {Case{-1, ""}, Case{2, "The market's smart pack index 2 is outside the active packs (2)"},
                       Case{-2, "The market's smart pack index -2 is outside the active packs (2)"},
                       Case{1, "The smart pack gone is not in the catalog"}}) {
    // Cleared for each case, so the count below covers this call alone.
    log_.Clear();
    PlayerProfile::smartPacksData.marketPackIndex = c.index;
    EXPECT_FALSE(slot.ShowSmartPack()) << c.index;
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), std::string(c.error).empty() ? 0u : 1u) << c.index;
    if (*c.error) {
      EXPECT_TRUE(log_.Contains(c.error, engine::LogLevel::Error)) << c.index;
    }
  }
  // After four refusals the same slot still accepts a good index.
  PlayerProfile::smartPacksData.marketPackIndex = 0;
  EXPECT_TRUE(slot.ShowSmartPack());
}

// ---- the HUD bar

TEST_F(SmartPackViewsTest, TheBarGivesEachActivePackWithAnIconTheNextButton) {
  AddPack("one");
  AddPack("two", false);
  AddPack("three");
  AddPack("off");
  // A button is used up only by a pack that can be shown. "off" is not active and "two" has no
  // icon, so "three" moves up to the second button and the third stays hidden.
  PlayerProfile::smartPacksData.activePacks = {Entry("one"), Entry("off", "CONSUMED"), Entry("two"), Entry("three")};
  SmartPackButtons& bar = MakeBar(3);
  bar.Init(nullptr);
  EXPECT_EQ(ButtonPacks(bar), (std::vector<std::string>{"one", "three", "-"}));
  EXPECT_EQ(bar._buttons[1]->_buttonImage->texture, UIOfferImageManager::buttonIcons["three"]);
  Frame();
  EXPECT_EQ(bar._buttons[0]->_txtTimeLeft->text, "24:00:00");
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);

  // A button whose pack ran out hides itself.
  PlayerProfile::smartPacksData.activePacks[3].expiration = kNow + kHour;
  // CheckPacks() lays out the bar with the shortened expiration while that still lies an hour
  // ahead. Only then does the clock pass it, so the button is hidden by the frame and not by the
  // layout.
  bar.CheckPacks();
  profile->set_playfabTimestamp(kNow + 2 * kHour);
  Frame();
  EXPECT_EQ(ButtonPacks(bar), (std::vector<std::string>{"one", "-", "-"}));
}

TEST_F(SmartPackViewsTest, MorePacksThanButtonsShowWhatFitsAndLogTheRest) {
  for (const char* id : {"a", "b", "c", "d"}) AddPack(id);
  AddPack("noIcon", false);
  // "noIcon" comes right after the buttons are full but is not the pack reported, since it would
  // have had no button anyway. The message names "c", the first that could have been shown, and
  // "d" adds no second error.
  PlayerProfile::smartPacksData.activePacks = {Entry("a"), Entry("b"), Entry("noIcon"), Entry("c"), Entry("d")};
  SmartPackButtons& bar = MakeBar(2);
  bar.CheckPacks();
  EXPECT_EQ(ButtonPacks(bar), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log_.Contains("There are more active packs than pack buttons to show. Buttons: 2. Pack left out: c",
                            engine::LogLevel::Error));
}

TEST_F(SmartPackViewsTest, TheBarHidesInBattleAndWhileTheInventoryIsOpen) {
  AddPack("a");
  PlayerProfile::smartPacksData.activePacks = {Entry("a")};
  SmartPackButtons& bar = MakeBar(2);
  bar.Init(nullptr);
  auto* group = bar.GetComponent<engine::ui::CanvasGroup>();
  // Hiding takes three things together: the group is transparent, takes no input, and the button
  // objects are inactive. Testing them as one catches a change that restores only some of them.
  const auto shown = [&] { return group->alpha == 1 && group->interactable && bar._buttons[0]->gameObject().activeSelf(); };
  const auto hidden = [&] { return group->alpha == 0 && !group->interactable && !bar._buttons[0]->gameObject().activeSelf(); };
  ASSERT_TRUE(shown());
  GameEvents::OnScreenHasChanged.Invoke(ScreenType::BATTLE);
  EXPECT_TRUE(hidden());
  GameEvents::OnScreenHasChanged.Invoke(ScreenType::ZIZERIZ);
  EXPECT_TRUE(shown());
  InventoryManager::OnOpen.Invoke();
  EXPECT_TRUE(hidden());
  GameEvents::OnScreenHasChanged.Invoke(ScreenType::ZIZERIZ);  // the inventory still covers it
  EXPECT_TRUE(hidden());
  InventoryManager::OnClose.Invoke();
  EXPECT_TRUE(shown());
  // Closing the inventory shows it whatever the screen.
  GameEvents::OnScreenHasChanged.Invoke(ScreenType::BATTLE);
  // The screen is still BATTLE here, which alone had hidden the bar earlier in this test.
  InventoryManager::OnOpen.Invoke();
  InventoryManager::OnClose.Invoke();
  EXPECT_TRUE(shown());

  // Gone with the bar: the events reach nothing.
  engine_.Destroy(bar.gameObject());
  Frame();
  // The events are static and outlive the bar, so a handler still registered would run on a
  // destroyed object. The check is that these calls return, which is why no expectation follows.
  GameEvents::OnScreenHasChanged.Invoke(ScreenType::BATTLE);
  InventoryManager::OnOpen.Invoke();
}

}  // namespace
}  // namespace burrow
