/*
 * Drives the item and repair operations against a scripted cloud and checks the parameters sent,
 * the result or fault handed back and the error reports made. A test queues replies with Answer,
 * starts a task, awaits it, then reads the calls the cloud recorded and the reports the fixture
 * gathered. Replies queued for one function are used in order, so a test with two of them depends
 * on the sequence of its calls; where none is queued, the default reply counts as success. The
 * player profile and the game events outlive a single test, so tests that change them put them
 * back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/records/ItemRecords.h"
#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"

namespace burrow::testing {
namespace {

using Origin = ErrorManager::GameExceptionOrigin;
using Type = ErrorManager::GameExceptionType;

PlayerProfile::PlayerItem Item(std::string instanceId, int durability) {
  PlayerProfile::PlayerItem item;
  item.type = EquipType::Weapon;
  // Must come before the move on the next line, which leaves instanceId without a dependable
  // value.
  item.id = "catalog_" + instanceId;
  item.instanceId = std::move(instanceId);
  item.isAtBackpack = true;
  item.characterEquipped = "d1";
  item.durability = durability;
  // The type, id and isNew set here don't show up in the expected update text below: the wire form
  // carries the instance id, the two backpack flags, the wearer and the durability.
  item.isNew = true;
  return item;
}

// Instance ids count up from i0, and the durability equals the index, so both order and identity
// can be checked after a save is split.
std::vector<PlayerProfile::PlayerItem> Items(size_t n) {
  std::vector<PlayerProfile::PlayerItem> items;
  for (size_t i = 0; i < n; ++i) items.push_back(Item("i" + std::to_string(i), static_cast<int>(i)));
  return items;
}

// Ids("c", 3) gives c0, c1, c2.
std::vector<std::string> Ids(const char* prefix, size_t n) {
  std::vector<std::string> ids;
  for (size_t i = 0; i < n; ++i) ids.push_back(prefix + std::to_string(i));
  return ids;
}

// The values of one array key of a sent parameter text.
std::vector<std::string> Sent(const FakeCloud::Call& call, const char* key, const char* field = nullptr) {
  std::vector<std::string> out;
  // Kept in a named variable because the loop refers into it; parsing inside the loop header could
  // leave the loop reading a destroyed temporary.
  const engine::json::Value sent = engine::json::Value::parse(call.parameters);
  for (const auto& v : sent.at(key)) {
    // With a field name the array's elements are objects and that field is read; without one the
    // elements are the strings themselves.
    out.push_back(field ? v.at(field).get<std::string>() : v.get<std::string>());
  }
  return out;
}

// One workshop state shared by many replies; the two adjacent literals join into a single JSON
// text. The expiry is far above 2147483647, so it would not survive a 32-bit field.
const char* kRepairState = R"({"repairWorkshopTutorialState":80,"repairItemInstanceId":"",)"
                           R"("slotDatas":[{"slotId":"s1","playerItemInstanceId":"i1","expirationTimestamp":1800000000000}]})";

// Each row holds the method's name, the cloud function, the parameters expected, the reply, the
// call and the result expected. The result is left empty for UpdateItemsAsync, whose task has no
// value. Some results name fewer fields than the reply: SpeedUpRepairSlot is answered with hc and
// the workshop state, yet its row lists just hc.
TEST_F(CloudTable, ItemAndRepairOperations) {
  // A std::string, since the rows join it to literals with +, which two plain character pointers
  // don't allow.
  const std::string state = kRepairState;
  RunCases({
      {"UpdateItemsAsync", "updateIndividualPlayerItems",
       R"({"collectedItems":[{"instanceId":"a","isAtBackpack":true,"isAtDeadBackpack":false,"characterEquipped":"d1","durability":40},)"
       R"({"instanceId":"b","isAtBackpack":true,"isAtDeadBackpack":false,"characterEquipped":"d1","durability":0}]})",
       R"({"success":true})", Calls([](auto& s) { return s.UpdateItemsAsync({Item("a", 40), Item("b", 0)}); }), ""},
      {"CreateNewPlayerItemAsync", "createNewPlayerItem",
       R"({"itemCatalogId":"knife_1","itemDurability":30,"itemAtBackpack":false})",
       R"({"success":true,"newItemInstanceId":"NEW1"})",
       Calls([](auto& s) { return s.CreateNewPlayerItemAsync("knife_1", 30, false); }), R"("NEW1")"},
      {"DropItems", "removePlayerItems", R"({"items":["i1","i2"],"catalogIds":["c1","c2"],"grantBlueprints":true})",
       R"({"success":true,"blueprints":{"blueprintCurrencies":[{"rarity":"RARE","amount":7}]}})",
       Calls([](auto& s) { return s.DropItems({"i1", "i2"}, {"c1", "c2"}, true); }),
       R"({"success":true,"blueprints":{"blueprintCurrencies":[{"rarity":"RARE","amount":7}]}})"},
      {"StartItemRepair", "startItemRepairs", R"({"playerItemInstanceId":"i1","scCost":150,"duration":600})",
       R"({"success":true,"sc":850,"slotId":"s1","expiration":1800000000000,"repairWorkshopData":)" + state + "}",
       Calls([](auto& s) { return s.StartItemRepair("i1", 150, 600); }),
       R"({"sc":850,"slotId":"s1","expiration":1800000000000,"repairWorkshopData":)" + state + "}"},
      {"ClaimItemRepair", "claimRepairItem", R"({"playerItemInstanceId":"i1","repairSlotId":"s1"})",
       R"({"success":true,"repairWorkshopData":)" + state + "}",
       Calls([](auto& s) { return s.ClaimItemRepair("i1", "s1"); }), R"({"repairWorkshopData":)" + state + "}"},
      {"InstantItemRepair", "instantItemRepair", R"({"playerItemInstanceId":"i1","repairCost":12})",
       R"({"success":true,"hc":88,"repairItemId":"i1"})", Calls([](auto& s) { return s.InstantItemRepair("i1", 12); }),
       R"({"hc":88,"repairItemId":"i1"})"},
      {"PurchaseRepairSlot", "purchaseRepairSlot", R"({"slotId":"s2","hcCost":50})",
       R"({"success":true,"hc":50,"repairWorkshopData":)" + state + "}",
       Calls([](auto& s) { return s.PurchaseRepairSlot("s2", 50); }), R"({"hc":50,"repairWorkshopData":)" + state + "}"},
      {"SpeedUpRepairSlot", "speedUpRepairSlot", R"({"slotId":"s1","playerItemInstanceId":"i1","hcCost":5})",
       R"({"success":true,"hc":95,"repairWorkshopData":)" + state + "}",
       Calls([](auto& s) { return s.SpeedUpRepairSlot("s1", "i1", 5); }), R"({"hc":95})"},
      {"SpeedUpRepairSlotWatchAd", "speedUpRepairSlotWatchAd", R"({"slotId":"s1"})",
       R"({"success":true,"expirationTime":1800000000500,"repairWorkshopData":)" + state + "}",
       Calls([](auto& s) { return s.SpeedUpRepairSlotWatchAd("s1"); }), R"({"expirationTime":1800000000500})"},
      {"GrantRepairTutorialItem", "grantRepairTutorialItem", "{}",
       R"({"success":true,"itemInstanceId":"T1","repairWorkshopData":)" + state + "}",
       Calls([](auto& s) { return s.GrantRepairTutorialItem(); }), R"({"itemInstanceId":"T1"})"},
  });
}

TEST_F(BackendServiceTest, ItemSavesGoInBlocksOfFourThenFive) {
  // The sizes sit on the edges: 0 still makes one call with no items, 5 is the last size sent
  // whole, 6 is the first to split, 14 fills its blocks exactly and 15 leaves one item over.
  const struct {
    size_t items;
    std::vector<size_t> blocks;
  } cases[] = {{0, {0}}, {5, {5}}, {6, {4, 2}}, {14, {4, 5, 5}}, {15, {4, 5, 5, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    // The fixture lives through all the cases, so calls from the previous one would spoil the
    // counts.
    cloud_->calls.clear();
    const auto items = Items(c.items);
    auto task = service_.UpdateItemsAsync(items);
    Await(task);
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << FaultOf(task);
    ASSERT_EQ(cloud_->calls.size(), c.blocks.size());
    // Runs on across the blocks instead of restarting, which exposes an item skipped or sent twice
    // where two blocks meet.
    size_t next = 0;
    for (size_t b = 0; b < c.blocks.size(); ++b) {
      EXPECT_EQ(cloud_->calls[b].function, "updateIndividualPlayerItems");
      const auto ids = Sent(cloud_->calls[b], "collectedItems", "instanceId");
      ASSERT_EQ(ids.size(), c.blocks[b]);
      for (const std::string& id : ids) EXPECT_EQ(id, "i" + std::to_string(next++));
    }
    EXPECT_TRUE(reports_.empty());
  }
}

TEST_F(BackendServiceTest, ARefusedItemBlockEndsTheSaveAndFaults) {
  // Fourteen items make blocks of 4, 5 and 5. The first is accepted and the second refused, so the
  // save stops with four items stored.
  cloud_->Answer("updateIndividualPlayerItems", R"({"success":true})");
  cloud_->Answer("updateIndividualPlayerItems", R"({"success":false,"errorCode":"item_locked"})");
  // The list is a temporary, gone when this statement ends; the save has to work from its own
  // copy.
  auto task = service_.UpdateItemsAsync(Items(14));
  Await(task);
  EXPECT_EQ(FaultOf(task), "item_locked");
  ASSERT_EQ(cloud_->calls.size(), 2u);  // the third block is never sent
  // Two reports come from the refused call itself and the third from UpdateItemsAsync once its
  // loop has ended.
  ASSERT_EQ(reports_.size(), 3u);
  EXPECT_EQ(reports_[0].origin, Origin::BACKEND_RESPONSE);
  for (const Report& r : reports_) {
    EXPECT_EQ(r.type, Type::UPDATE_PLAYER_ITEMS);
    EXPECT_EQ(r.extraMessage, "item_locked");
  }
  EXPECT_EQ(reports_[2].origin, Origin::BACKEND_ERROR);
}

TEST_F(BackendServiceTest, RemovalsGoInBatchesOf25EachWithTheWholeCatalogList) {
  // One full batch, one id over, and two full batches with one over. Since 25 gives a single call,
  // a full last batch isn't followed by an empty one.
  const struct {
    size_t ids;
    std::vector<size_t> batches;
  } cases[] = {{25, {25}}, {26, {25, 1}}, {51, {25, 25, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ids);
    cloud_->calls.clear();
    auto task = service_.DropItems(Ids("i", c.ids), Ids("c", c.ids), false);
    Await(task);
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << FaultOf(task);
    ASSERT_EQ(cloud_->calls.size(), c.batches.size());
    size_t next = 0;
    for (size_t b = 0; b < c.batches.size(); ++b) {
      const auto ids = Sent(cloud_->calls[b], "items");
      ASSERT_EQ(ids.size(), c.batches[b]);
      for (const std::string& id : ids) EXPECT_EQ(id, "i" + std::to_string(next++));
      // The server never pairs the catalog ids with a batch's items.
      EXPECT_EQ(Sent(cloud_->calls[b], "catalogIds"), Ids("c", c.ids));
    }
  }
}

TEST_F(BackendServiceTest, ARefusedRemovalBatchIsReportedAndStopsTheRest) {
  cloud_->Answer("removePlayerItems", R"({"success":false,"errorCode":"not_owned"})");
  // Stays unused when the code is right: it would let a second batch through if the refusal didn't
  // stop the run.
  cloud_->Answer("removePlayerItems", R"({"success":true})");
  auto task = service_.DropItems(Ids("i", 51), Ids("c", 51), true);
  Await(task);
  EXPECT_EQ(FaultOf(task), "not_owned");
  EXPECT_EQ(cloud_->calls.size(), 1u);
  // One report fewer than for a refused item block, because DropItems adds none of its own.
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_EQ(reports_[0].origin, Origin::BACKEND_RESPONSE);
  EXPECT_EQ(reports_[0].type, Type::DROP_ITEM);
  EXPECT_EQ(reports_[0].extraMessage, "not_owned");
  EXPECT_EQ(reports_[1].origin, Origin::BACKEND_ERROR);
}

TEST_F(BackendServiceTest, RemovingNothingCompletesAtOnceWithTheBlueprintsHeldNow) {
  // Saved for the last line, as the profile is static and later tests would see the changed
  // amounts.
  const auto held = PlayerProfile::playerProgressData.playerBlueprints;
  PlayerProfile::playerProgressData.playerBlueprints = PlayerProfile::Blueprints(1, 2, 3, 4, 5);
  // The player's counters have moved on since sign-in: those are the ones answered.
  FakePlayerState player;
  // Differs from the snapshot at every rarity and includes zeros, so a wrong source, or a zero
  // amount dropped on the way, would show.
  player.blueprints = PlayerProfile::Blueprints(6, 0, 8, 0, 10);
  const struct {
    const char* what;
    IBackendPlayerState* player;
    PlayerProfile::Blueprints expected;
  } cases[] = {{"player data", &player, PlayerProfile::Blueprints(6, 0, 8, 0, 10)},
               {"no player data: the snapshot", nullptr, PlayerProfile::Blueprints(1, 2, 3, 4, 5)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    service_.SetPlayerState(c.player);
    // There is no Await on purpose: the task must already be complete when DropItems returns.
    auto task = service_.DropItems({}, {}, true);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    const DropDisassembleItemsResponse reply = task.GetResult();
    EXPECT_TRUE(reply.success);
    // Turns the wire form back into profile amounts, so the rarity names are checked in both
    // directions.
    EXPECT_EQ(reply.blueprints.GetBlueprints(), c.expected);
  }
  // player is local to this test, so the service must not keep a pointer to it afterwards.
  service_.SetPlayerState(nullptr);
  EXPECT_TRUE(cloud_->calls.empty());
  EXPECT_TRUE(reports_.empty());
  PlayerProfile::playerProgressData.playerBlueprints = held;
}

// Two items against one catalog id: the lengths aren't compared on the client, and neither list is
// trimmed or padded.
TEST_F(BackendServiceTest, UnpairedRemovalListsGoAsGivenForTheServerNeverPairsThem) {
  auto task = service_.DropItems({"i1", "i2"}, {"c1"}, false);
  Await(task);
  ASSERT_TRUE(task.IsCompletedSuccessfully()) << FaultOf(task);
  ASSERT_EQ(cloud_->calls.size(), 1u);
  EXPECT_EQ(Sent(cloud_->calls[0], "items"), (std::vector<std::string>{"i1", "i2"}));
  EXPECT_EQ(Sent(cloud_->calls[0], "catalogIds"), (std::vector<std::string>{"c1"}));
  EXPECT_TRUE(reports_.empty());
}

TEST_F(BackendServiceTest, ARepairRefusedForMoneyTellsThePlayerWithoutAReport) {
  int notEnough = 0;
  // The handler refers to a local counter and is registered under this test object, so RemoveAll
  // at the end must take it off before the counter is gone.
  GameEvents::OnErrorSoftCurrencyNotEnough.Add(this, [&notEnough] { ++notEnough; });
  cloud_->Answer("startItemRepairs", R"({"success":false,"errorCode":"cannot_afford"})");
  // Differs from the tolerated text in one capital letter, which is enough to make it an ordinary
  // refusal.
  cloud_->Answer("startItemRepairs", R"({"success":false,"errorCode":"Cannot_afford"})");
  auto tolerated = service_.StartItemRepair("i1", 10, 60);
  Await(tolerated);
  ASSERT_TRUE(tolerated.IsCompletedSuccessfully());
  // The task completed, yet the repair was refused: success is the caller's only sign of it in the
  // result.
  EXPECT_FALSE(tolerated.GetResult().success);
  EXPECT_EQ(notEnough, 1);
  EXPECT_TRUE(reports_.empty());

  auto refused = service_.StartItemRepair("i1", 10, 60);
  Await(refused);
  EXPECT_EQ(FaultOf(refused), "Cannot_afford");
  // Still one: the second refusal takes the report-and-throw path and doesn't raise the event
  // again.
  EXPECT_EQ(notEnough, 1);
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_EQ(reports_[0].type, Type::START_ITEM_REPAIR);
  GameEvents::OnErrorSoftCurrencyNotEnough.RemoveAll(this);
}

TEST_F(BackendServiceTest, ARefusedItemCreationReportsItsErrorText) {
  // The reason stands under "error" here, while the refused removal above gives it under
  // "errorCode". Neither operation picks a text field, so the default has to find the reason in
  // both places.
  cloud_->Answer("createNewPlayerItem", R"({"success":false,"error":"unknown_item"})");
  auto task = service_.CreateNewPlayerItemAsync("nothing", 1, true);
  Await(task);
  EXPECT_EQ(FaultOf(task), "unknown_item");
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_EQ(reports_[0].type, Type::CREATE_PLAYER_ITEM);
  EXPECT_EQ(reports_[0].extraMessage, "unknown_item");
}

}  // namespace
}  // namespace burrow::testing
