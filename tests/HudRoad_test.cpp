// Roads of the HUD's header clicked in the off-screen window on the late-game profile: the
// squad button opens the inventory on the squad, each capped counter and the gold button open
// the market's store on that resource's packs, and packs bought by click leave the server's
// totals on the counters. Each step's frame is saved under screens/.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CustomNumberFormat.h"
#include "core/GameEvents.h"
#include "core/signin/TitleData.h"
#include "core/Utils.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/SquadTeamUnitsManager.h"
#include "engine/Log.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RectTransform.h"
#include "items/inventory/InventoryManager.h"
#include "market/MarketManager.h"
#include "market/Purchaser.h"
#include "platform/InAppStore.h"
#include "core/signin/Catalog.h"
#include "market/ResourcesDisplayers.h"
#include "market/SlotMarketCurrencyPack.h"
#include "player/PlayerData.h"
#include "tests/OffscreenRoadTest.h"
#include "ui/GameHUD.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;
using engine::render::DrawItem;
using Focus = MarketFocusType;

// Drives the header by real taps. The tap helpers draw a frame, find the target's item in frame_
// and tap its centre, so a control that is not drawn fails the step. Drawn and ExpectPackDrawn
// only read frame_ and leave the Draw() call to the test.
class HudRoadTest : public OffscreenRoadTest {
 protected:
  using OffscreenRoadTest::Drawn;
  // Compares the whole text, so "GOLD" does not match a longer line that contains it. The
  // using-declaration above keeps the base class's overloads callable; without it this one would
  // hide them, and the wallet test calls Drawn with a text component.
  bool Drawn(std::string_view text) const {
    return std::any_of(frame_.items.begin(), frame_.items.end(), [&](const DrawItem& item) {
      return item.kind == DrawItem::Kind::Text && PlainText(item) == text;
    });
  }
  // Draws the frame and taps the control whose text reads `text`.
  void TapText(const std::string& text) {
    Draw();
    const std::optional<engine::Vector2> at = Control(text);
    // A failed ASSERT leaves only this helper, not the test that called it. The test runs on with
    // the failure recorded, so later failures may merely follow from this one.
    ASSERT_TRUE(at) << "no control reads \"" << text << "\" in " << Shown();
    Tap(*at);
    StepSeconds(0.5);
  }
  // Instance() is dereferenced unchecked here and in Market(), so call these only once the game is
  // up.
  GameHUD& Hud() { return *GameHUD::Instance(); }
  MarketManager& Market() { return *MarketManager::Instance(); }
  // The market shows its store panel.
  bool StoreShown() { return Market().IsOpen() && Market().CurrentPanel() == 2; }
  // The cast to a reference throws when the slot is of another type, and at() throws on an index
  // past the end, so a wrong focus or index fails the test instead of returning a bad slot.
  const SlotMarketExchangePack& Exchange(Focus focus, size_t i) {
    return dynamic_cast<const SlotMarketExchangePack&>(*Market().PackSlots(focus).at(i));
  }
  // The HC counter's button, tapped where it is drawn.
  void TapGold() {
    Draw();
    const DrawItem* drawn = frame_.Find(*Hud()._btnHC);
    ASSERT_NE(drawn, nullptr) << Shown();
    Tap(Centre(drawn->VisibleRect()));
    Step();
  }
  // A pack's buy button tapped where it is drawn.
  void TapBuy(const SlotMarketCurrencyPack& slot) {
    Draw();
    const DrawItem* buy = frame_.Find(*slot._buyButton);
    ASSERT_NE(buy, nullptr) << Shown();
    Tap(Centre(buy->VisibleRect()));
  }
  // The shelter's counter tapped on its name, where it is drawn.
  void TapCounter(ResourcesHUD kind) {
    // The labels are indexed by the enum's value, so their order must match ResourcesHUD. The
    // check below compares the label's words with the kind's, so a changed order is reported here
    // and not just as the wrong store opening.
    const engine::ui::Text& name = *Hud()._resourcesDisplayerSide->_labels[static_cast<size_t>(kind)];
    EXPECT_EQ(name.text, ResourcesDisplayers::Label(kind));
    Draw();
    const DrawItem* drawn = frame_.Find(name, DrawItem::Kind::Text);
    ASSERT_NE(drawn, nullptr) << Shown();
    Tap(Centre(drawn->VisibleRect()));
    Step();
  }
  // Counts log entries, not occurrences within an entry. The closing tag is part of the search, so
  // looking for "buySCPack" does not count a call of "buySCPackWithHC".
  static int Calls(const engine::LogCapture& log, const std::string& function) {
    const std::string line = "functionName: <i>" + function + "</i>";
    return static_cast<int>(std::count_if(log.entries().begin(), log.entries().end(),
                                          [&](const engine::LogEntry& e) { return e.text.find(line) != std::string::npos; }));
  }
  // A frame shows a pack's title, amount and price, all within the window.
  void ExpectPackDrawn(const SlotMarketCurrencyPack& slot) {
    SCOPED_TRACE(slot.pack().id);
    for (const engine::ui::Text* text : {slot._txtTitle.get(), slot._txtAmount.get(), slot._txtPrice.get()}) {
      ASSERT_NE(text, nullptr);
      EXPECT_FALSE(text->text.empty());
      const DrawItem* item = frame_.Find(*text);
      ASSERT_NE(item, nullptr) << text->gameObject().name() << " is not drawn";
      const auto r = item->VisibleRect();
      // The edges are inclusive: a text that ends exactly at kWidth or kHeight still counts as
      // inside.
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= kWidth && r.y + r.h <= kHeight) << text->text;
    }
    EXPECT_NE(frame_.Find(*slot._buyButton), nullptr) << "its buy button";
  }
};

TEST_F(HudRoadTest, TheSquadButtonOpensTheInventoryOnASquadMember) {
  LaunchLateGame();
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  const SquadTeamUnitsManager& squad = *SquadTeamUnitsManager::Instance();
  ASSERT_FALSE(squad.allUnits.empty()) << "the late-game profile has a squad";
  Draw();
  Shot("hud-01-shelter");

  TapText("SQUAD");
  Draw();
  Shot("hud-02-squad-inventory");
  InventoryManager& inventory = *InventoryManager::Instance();
  ASSERT_TRUE(inventory.IsOpen());
  EXPECT_EQ(inventory.ViewType(), InventoryManager::InventoryViewType::SQUAD);
  ASSERT_NE(inventory.ShownCharacter(), nullptr);
  const std::string shown = inventory.ShownCharacter()->UnitInfo()->UID;
  EXPECT_TRUE(std::any_of(squad.allUnits.begin(), squad.allUnits.end(),
                          [&](const auto& unit) { return unit && unit->UID == shown; }))
      << shown << " is no squad member";
  // The message after the check is evaluated only when the check fails, so front() is never called
  // on an empty list.
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(HudRoadTest, EachCappedCounterOpensTheStoreOnItsResourcesPacks) {
  LaunchLateGame();
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  struct Case {
    std::optional<ResourcesHUD> counter;  // none: the gold button
    Focus focus;
    const char* title;
    size_t packs;
    const char* shot;
  };
  const auto& store = TitleData::storeData.storePacksData;
  // The expected counts are read after the launch. The three exchange lists come from the title
  // data, while gold comes from the catalog, which is why the id check below treats gold apart.
  const Case cases[] = {
      {ResourcesHUD::SOFT_COINS, Focus::MONEY, "MONEY", store.shopConversionSC.size(), "hud-03-money-packs"},
      {ResourcesHUD::FOOD, Focus::FOOD, "FOOD", store.shopConversionFood.size(), "hud-04-food-packs"},
      {ResourcesHUD::GUNPOWDER, Focus::GUNPOWDER, "GUNPOWDER", store.shopConversionGunpowder.size(),
       "hud-05-gunpowder-packs"},
      {std::nullopt, Focus::GOLD, "GOLD", Catalog::Instance()->hcPacks.size(), "hud-05b-gold-packs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // An empty list would let the id loop pass without checking anything and would make
    // slots.front() invalid further down.
    ASSERT_GT(c.packs, 0u) << "the sample data has packs";
    if (c.counter) {
      TapCounter(*c.counter);  // the counter as the shelter shows it, tapped where it is drawn
    } else {
      TapGold();
    }
    StepSeconds(0.2);
    Draw();
    Shot(c.shot);
    ASSERT_TRUE(StoreShown()) << Shown();
    EXPECT_TRUE(Drawn(c.title)) << Shown();
    const auto& slots = Market().PackSlots(c.focus);
    ASSERT_EQ(slots.size(), c.packs);
    for (size_t i = 0; i < slots.size(); ++i) {
      if (c.focus == Focus::GOLD) {
        // Ids are compared position by position, so packs shown in another order than the data's
        // fail too.
        EXPECT_EQ(slots[i]->pack().id, Catalog::Instance()->hcPacks[i].id);
      } else {
        const auto& items = c.focus == Focus::MONEY  ? store.shopConversionSC
                            : c.focus == Focus::FOOD ? store.shopConversionFood
                                                     : store.shopConversionGunpowder;
        EXPECT_EQ(slots[i]->pack().id, items[i].id);
      }
    }
    // The list stands at the top of the view, or as near as the content's end lets it: its
    // caption and its first pack are drawn.
    ExpectPackDrawn(*slots.front());
    const engine::ui::ScrollRect& view = *Market()._marketScrollView;
    const float content = view.content->rect().height;
    const float shown = view.gameObject().GetComponent<engine::ui::RectTransform>()->rect().height;
    // The list's y is negative below the content's top, so negating it gives the scroll distance:
    // a list at -900 wants an offset of 900.
    const float wanted = -Market().ListOf(c.focus)->GetComponent<engine::ui::RectTransform>()->anchoredPosition().y;
    // At distance zero a view that never scrolled would pass the offset check below.
    ASSERT_GT(wanted, 0) << "the list is not the first";
    const float at = MarketManager::ClampScroll(wanted, content, shown);
    EXPECT_NEAR(MarketManager::ScrollOffset(view), at, 1.0f);
    // Closes the market so that the next case starts from the shelter's counters again.
    TapText("Close");
    EXPECT_FALSE(Market().IsOpen());
  }
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(HudRoadTest, AMoneyPackBoughtByClickLeavesTheServersTotalsOnTheCounters) {
  LaunchLateGame([this] { backend_->SetPlayerState(PlayerId(), "virtualCurrency", {{"HC", 400}, {"SC", 100}}); });
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  ASSERT_EQ(Player().Money, 100);
  TapCounter(ResourcesHUD::SOFT_COINS);
  ASSERT_TRUE(StoreShown());
  const SlotMarketExchangePack& pack = Exchange(Focus::MONEY, 0);
  // Copied before the tap, so the sums below use the amount and price that were on offer.
  const int amount = pack.pack().amount, price = pack.pack().price;
  ASSERT_GT(amount, 0);
  ASSERT_TRUE(pack._buyButton->interactable);
  Draw();
  const DrawItem* buy = frame_.Find(*pack._buyButton);
  ASSERT_NE(buy, nullptr) << Shown();
  // Capturing starts just before the tap, so only calls logged from here on are counted.
  engine::LogCapture log;
  Tap(Centre(buy->VisibleRect()));
  // Waits for the logged call and the changed money together. The count must be exactly one, so a
  // second purchase call logged before the money moves makes the wait fail.
  ASSERT_TRUE(StepUntil([&] { return Calls(log, "buySCPackWithHC") == 1 && Player().Money != 100; })) << Shown();
  StepSeconds(2.5);  // the counters count to the new totals
  Draw();
  Shot("hud-06-money-pack-bought");

  const json::Value wallet = ServerState("virtualCurrency");
  // With a pack of 500 coins for 50 gold, the server would hold 100 + 500 = 600 SC and 400 - 50 =
  // 350 HC.
  EXPECT_EQ(wallet["SC"].get<int>(), 100 + amount);
  EXPECT_EQ(wallet["HC"].get<int>(), 400 - price);
  EXPECT_EQ(Player().Money, wallet["SC"].get<int>());
  EXPECT_EQ(Player().HardCurrency, wallet["HC"].get<int>());
  // The header's counters stand over the sheet.
  const ResourcesDisplayers& header = *Hud()._resourcesDisplayerHeader;
  for (const auto& [kind, total] : {std::pair{ResourcesHUD::SOFT_COINS, wallet["SC"].get<int>()},
                                    std::pair{ResourcesHUD::HARD_COINS, wallet["HC"].get<int>()}}) {
    // Gold is written out in full, while money goes through the shortening format.
    const std::string expected =
        kind == ResourcesHUD::HARD_COINS ? std::to_string(total) : Utils::GetKiloFormatNumber(total);
    // This amount hides the pack's amount declared above for the rest of the loop body. The
    // component's text and the drawn text are checked separately, since a right value may still
    // not reach the frame.
    const engine::ui::Text& amount = *header._texts[static_cast<size_t>(kind)];
    EXPECT_EQ(amount.text, expected);
    EXPECT_EQ(Drawn(amount), expected) << Shown();
    EXPECT_EQ(Drawn(*header._labels[static_cast<size_t>(kind)]), ResourcesDisplayers::Label(kind)) << Shown();
  }
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
