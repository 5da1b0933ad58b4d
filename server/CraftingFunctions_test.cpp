// Crafting on the local backend, against the repository's game data: a level-1 weapon
// workshop crafts UNCOMMON items of levels 1-5 for 8 COMMON blueprints, 60 gunpowder and
// 900 s; outfits the same for 50 gunpowder. Three advertisement charges, one back every 4 h,
// 900 s off per advertisement. Speed-ups: 2 HC per started 60 s beyond 60 free seconds.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "backend/records/WorkshopRecords.h"
#include "server/ServerTestSupport.h"

namespace platform::testing {
namespace {

using burrow::CraftingClaimResponse;
using burrow::CraftingSpeedupAdResponse;
using burrow::CraftingSpeedupHCResponse;
using burrow::CraftingStartResponse;

// Stored stamps are in milliseconds, but room durations and recipe times are in seconds, so
// multiply by this only where a stamp is built.
constexpr int64_t kSecond = 1000;
// 14,400 s are 4 h, the time one advertisement charge takes to come back.
constexpr int64_t kRecharge = 14'400 * kSecond;
constexpr const char* kWeaponWorkshop = "zizeriz_module_0_4";
constexpr const char* kOutfitWorkshop = "zizeriz_module_0_5";

// The keys of the two lines inside the crafting slice; moduleType 0 works on the first, 1 on the
// second.
constexpr const char* kWeapons = "weaponCraftingProgress";
constexpr const char* kOutfits = "outfitCraftingProgress";

// A complete stored line. The tests compare whole records with it, so a field the server adds,
// drops or changes by mistake fails them. `timestamp` is when the craft ends, not when it began.
// The default recharge stamp is a constant, so a line built before a call equals one built after
// it unless the call touched the charges.
json::Value Line(int rarity, int subtype, int64_t timestamp, int minLvl, int maxLvl, int charges = 3,
                 int64_t recharge = kTestNow - 10 * kSecond, int workshopLevel = 1) {
  return {{"workshopLevel", workshopLevel}, {"rarity", rarity},   {"subtype", subtype},
          {"timestamp", timestamp},         {"minLvl", minLvl},   {"maxLvl", maxLvl},
          {"adsCharges", charges},          {"adRechargeTimestamp", recharge}};
}
// An idle line differs from a finished one by its zeroed recipe fields, workshop level included,
// which is why the level is passed explicitly instead of taking Line's default of 1. Only the
// charges and their recharge stamp carry over between crafts.
json::Value Idle(int charges = 3, int64_t recharge = kTestNow - 10 * kSecond) {
  return Line(0, 0, 0, 0, 0, charges, recharge, 0);
}

// The level-1 UNCOMMON weapon recipe as the client sends it (rarities as numbers).
json::Value WeaponRecipe() {
  // The costs equal what SetUp stocks, 8 blueprints and 60 gunpowder, so one start succeeds and
  // leaves nothing over.
  return {{"workshopLevel", 1},         {"resultItemRarity", 2},      {"blueprintsRequiredRarity", 1},
          {"blueprintsRequiredAmount", 8}, {"gunpowderRequired", 60}, {"timeRequiredSec", 900.0},
          {"minResultItemLevel", 1},    {"maxResultItemLevel", 5}};
}

// Each test starts from a fresh player with two level-1 workshops, idle lines and the stock for
// exactly one craft. Tests write the state slices directly, call a cloud function by name, then
// check both the reply and what was stored.
class CraftingFunctionsTest : public ServerTest {
 protected:
  void SetUp() override {
    // The player comes first: the helpers below read and write the slices of p_.
    p_ = NewPlayer("crafting");
    SetRoom(kWeaponWorkshop, "zizeriz_module_weapon_workshop", 1);
    SetRoom(kOutfitWorkshop, "zizeriz_module_outfit_workshop", 1);
    SetLines(Idle(), Idle());
    SetStock(8, 60);
    SetWallet(p_, 100, 500);
  }

  // Changes the room with this uid and leaves the others alone; a uid the player lacks changes
  // nothing. An empty kind stands for a room without a workshop. The start is in milliseconds and
  // the duration in seconds, as the server's record has them.
  void SetRoom(std::string_view uid, std::string_view kind, int level, bool building = false, int64_t startMs = 0,
               int64_t durationSec = 0) {
    json::Value rooms = State(p_, kStateZizerizProgressData);
    for (json::Value& room : rooms["modules"]) {
      if (room["uid"] != uid) continue;
      // Merging keeps the room's other fields, such as its uid.
      room.update({{"settingsDataUID", kind},
                   {"currentLevel", level},
                   {"isBuilding", building},
                   {"timestampStartBuilding", startMs},
                   {"buildingDuration", durationSec}});
    }
    // `rooms` is a copy of the slice, so the edits count only once they are written back.
    SetState(p_, kStateZizerizProgressData, rooms);
  }
  // Replaces the whole slice, so both lines must be given even when a test is about one.
  void SetLines(const json::Value& weapons, const json::Value& outfits) {
    SetState(p_, kStatePlayerCraftingData, {{kWeapons, weapons}, {kOutfits, outfits}});
  }
  json::Value StoredLine(const char* key) { return State(p_, kStatePlayerCraftingData)[key]; }
  // COMMON blueprints and gunpowder.
  void SetStock(int64_t common, double gunpowder) {
    // Starts from the stored slice so that the player's other progress survives.
    json::Value progress = State(p_, kStatePlayerProgressData);
    progress["gunpowderAmount"] = gunpowder;
    // The order matters: tests address COMMON as index 0 and UNCOMMON as index 1. The 2 UNCOMMON
    // are there to show that a COMMON recipe leaves them alone.
    progress["playerBlueprints"] = {{"blueprintCurrencies", json::Value::array({{{"rarity", "COMMON"}, {"amount", common}},
                                                                                {{"rarity", "UNCOMMON"}, {"amount", 2}},
                                                                                {{"rarity", "RARE"}, {"amount", 0}},
                                                                                {{"rarity", "EPIC"}, {"amount", 0}},
                                                                                {{"rarity", "LEGENDARY"}, {"amount", 0}}})}};
    SetState(p_, kStatePlayerProgressData, progress);
  }
  json::Value Start(int moduleType, const json::Value& config, int subtype = 1) {
    return Call(p_, "CraftingStart", {{"moduleType", moduleType}, {"craftingConfig", config}, {"subtype", subtype}});
  }
  json::Value Claim(int moduleType, std::string_view id) {
    return Call(p_, "CraftingClaim", {{"moduleType", moduleType}, {"itemCatalogId", std::string(id)}});
  }
  // The slices a crafting call could plausibly change: wallet, stock, rooms, lines and items. A
  // change to another slice would go unnoticed by ExpectRefused.
  json::Value Snapshot() {
    json::Value s = json::Value::object();
    for (const std::string_view key : {kStateVirtualCurrency, kStatePlayerProgressData, kStateZizerizProgressData,
                                       kStatePlayerCraftingData, kStateItems}) {
      s[std::string(key)] = State(p_, key);
    }
    return s;
  }
  // Expects a refusal with this error text and no effect at all. Whole slices are compared, so a
  // cost taken before a later check fails, or an item granted too early, shows up here. R is the
  // function's own reply type, since the replies differ.
  template <class R>
  void ExpectRefused(std::string_view function, const json::Value& params, std::string_view text) {
    const json::Value before = Snapshot();
    const R reply = Decoded<R>(Call(p_, function, params));
    EXPECT_FALSE(reply.success) << function;
    EXPECT_EQ(reply.errorCode, text) << function;
    EXPECT_EQ(Snapshot(), before) << function;
  }

  Player p_;
};

TEST_F(CraftingFunctionsTest, StartUsesOurRecipeOfTheWorkshopsLevelAndChargesItsCosts) {
  // The client's row is only compared: its numbers do not change what is charged.
  json::Value shown = WeaponRecipe();
  // The stored line must still say level 1, the workshop's own level.
  shown["workshopLevel"] = 3;
  shown["gunpowderRequired"] = 1;
  shown["blueprintsRequiredAmount"] = 1;
  shown["timeRequiredSec"] = 1.5;
  // The rarity is the field that selects the recipe, and it may come as a name as well as a
  // number: "UNCOMMON" is stored as 2 below.
  shown["resultItemRarity"] = "UNCOMMON";
  // One blueprint and a fraction of gunpowder too many, so the remainders show the real costs: 9 -
  // 8 = 1 and 60.7 - 60 = 0.7. With the client's numbers 8 and 59.7 would be left.
  SetStock(9, 60.7);
  // Drops earlier messages, so the one expected at the end must come from this call.
  log_.Clear();
  const auto reply = Decoded<CraftingStartResponse>(Start(0, shown, 2));
  ASSERT_TRUE(reply.success) << reply.errorCode;
  // The sub-type is the client's choice; the end is 900 s away, not the 1.5 s shown.
  const json::Value line = Line(2, 2, now_ + 900 * kSecond, 1, 5);
  EXPECT_EQ(StoredLine(kWeapons), line);
  EXPECT_EQ(StoredLine(kOutfits), Idle());
  EXPECT_EQ(reply.craftingProgress.timestamp, now_ + 900 * kSecond);
  EXPECT_EQ(reply.craftingProgress.adsCharges, 3);
  // The reply carries whole gunpowder, 0.7 floored to 0, while the stored amount keeps its
  // fraction.
  EXPECT_EQ(reply.gunpowder, 0);
  EXPECT_NEAR(State(p_, kStatePlayerProgressData)["gunpowderAmount"].get<double>(), 0.7, 1e-9);
  // Must stop the test on failure, because the lines below index the list.
  ASSERT_EQ(reply.blueprints.blueprintCurrencies.size(), 5u);
  EXPECT_EQ(reply.blueprints.blueprintCurrencies[0].rarity, "COMMON");
  EXPECT_EQ(reply.blueprints.blueprintCurrencies[0].amount, 1);
  EXPECT_EQ(reply.blueprints.blueprintCurrencies[1].amount, 2);
  EXPECT_TRUE(log_.Contains("Local backend: CraftingStart uses the recipe"));
}

TEST_F(CraftingFunctionsTest, StartIsRefusedWhenTheCraftCannotBeginAndChangesNothing) {
  json::Value rare = WeaponRecipe();
  rare["resultItemRarity"] = 3;  // a level-2 workshop's
  json::Value zeros = WeaponRecipe();
  // Unlike the row without its rarity, this one is well formed, so it must fail as an unknown
  // recipe and not as a bad request.
  for (auto& [key, value] : zeros.items()) value = 0;
  struct Case {
    const char* name;
    int moduleType;
    json::Value config;
    int subtype;
    int workshopLevel;  // of the weapon workshop; -1: none built
    json::Value line;
    int64_t blueprints;
    double gunpowder;
    const char* error;
  };
  // Each row breaks one condition and meets the others, so the error can only come from that
  // condition. The two recipe rows have 30 blueprints and 500 gunpowder to rule out a shortage;
  // 59.99 gunpowder counts as 59, one below the 60 needed.
  const std::vector<Case> cases = {
      {"no workshop", 0, WeaponRecipe(), 1, -1, Idle(), 8, 60, "REFUSED_LOCKED"},
      {"a workshop under construction", 0, WeaponRecipe(), 1, 0, Idle(), 8, 60, "REFUSED_LOCKED"},
      {"the line busy", 0, WeaponRecipe(), 1, 1, Line(2, 1, now_ + kSecond, 1, 5), 8, 60, "REFUSED_BUSY"},
      {"no recipe at this level", 0, rare, 1, 1, Idle(), 30, 500, "REFUSED_NOT_FOUND"},
      {"the zero row of a missing recipe", 0, zeros, 1, 1, Idle(), 30, 500, "REFUSED_NOT_FOUND"},
      {"short of blueprints", 0, WeaponRecipe(), 1, 1, Idle(), 7, 500, "REFUSED_NOT_ENOUGH_BLUEPRINTS"},
      {"short of gunpowder (floored)", 0, WeaponRecipe(), 1, 1, Idle(), 8, 59.99, "REFUSED_NOT_ENOUGH_GUNPOWDER"},
      {"no sub-type", 0, WeaponRecipe(), 0, 1, Idle(), 8, 60, "REFUSED_BAD_REQUEST"},
      {"an unknown module", 2, WeaponRecipe(), 1, 1, Idle(), 8, 60, "REFUSED_BAD_REQUEST"},
      {"a row without its rarity", 0, json::Value({{"workshopLevel", 1}}), 1, 1, Idle(), 8, 60, "REFUSED_BAD_REQUEST"},
  };
  // All cases share one player, so room, lines and stock are set anew for each.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.workshopLevel < 0) {
      SetRoom(kWeaponWorkshop, "", 0);
    } else {
      // Level 0 is a first construction: begun now and lasting 600 s, it cannot be settled as
      // complete during the call.
      SetRoom(kWeaponWorkshop, "zizeriz_module_weapon_workshop", c.workshopLevel, c.workshopLevel == 0, now_, 600);
    }
    SetLines(c.line, Idle());
    SetStock(c.blueprints, c.gunpowder);
    ExpectRefused<CraftingStartResponse>(
        "CraftingStart", {{"moduleType", c.moduleType}, {"craftingConfig", c.config}, {"subtype", c.subtype}},
        c.error);
  }
}

// The stored room still says level 1 and building, started 601 s ago for 600 s. The start must
// therefore settle the construction before it looks up the recipe; at level 1 a rarity-3 recipe is
// refused as not found.
TEST_F(CraftingFunctionsTest, AWorkshopDueToFinishCraftsAtItsNewLevel) {
  // The workshop's upgrade to level 2 ended a second ago; the client already shows level 2.
  SetRoom(kWeaponWorkshop, "zizeriz_module_weapon_workshop", 1, true, now_ - 601 * kSecond, 600);
  json::Value rare = WeaponRecipe();
  rare["workshopLevel"] = 2;
  rare["resultItemRarity"] = 3;
  SetStock(0, 500);
  // The level-2 recipe takes UNCOMMON blueprints. This edit has to follow SetStock, which puts
  // their amount back to 2.
  json::Value progress = State(p_, kStatePlayerProgressData);
  progress["playerBlueprints"]["blueprintCurrencies"][1]["amount"] = 12;
  SetState(p_, kStatePlayerProgressData, progress);
  const auto reply = Decoded<CraftingStartResponse>(Start(0, rare));
  ASSERT_TRUE(reply.success) << reply.errorCode;
  EXPECT_EQ(reply.craftingProgress.workshopLevel, 2);
  EXPECT_EQ(reply.craftingProgress.rarity, 3);
  // The level-2 recipe costs 140 gunpowder, leaving 360, and all 12 UNCOMMON blueprints.
  EXPECT_EQ(reply.gunpowder, 500 - 140);
  EXPECT_EQ(reply.blueprints.blueprintCurrencies[1].amount, 0);
  // The finished upgrade must be stored, not just assumed for the one call.
  const json::Value rooms = State(p_, kStateZizerizProgressData);
  for (const json::Value& room : rooms["modules"]) {
    if (room["uid"] == kWeaponWorkshop) {
      EXPECT_EQ(room["currentLevel"], 2);
    }
  }
}

TEST_F(CraftingFunctionsTest, AClaimGrantsTheClientsPickWhenTheCraftCanGiveItElseOurs) {
  const int64_t done = now_ - kSecond;
  // Weapons of rarity 2 within levels 1-5, whatever their sub-type: the pool once neither the
  // sub-type nor its fallback yields an item.
  const std::set<std::string> kUncommonUpTo5 = {"weapon_US_gun02_A",      "weapon_US_knife02_A",
                                                "weapon_GE_mp40_01_A",    "weapon_RU_nagant01_A",
                                                "weapon_US_revolver02_A", "weapon_US_wrench02_A"};
  struct Case {
    const char* name;
    int moduleType;
    json::Value line;
    const char* asked;
    std::set<std::string> granted;  // the one asked, or the server's pool
  };
  // The rows walk down the server's choices: rarity, sub-type and level window together; then the
  // fallback below the window; then the rarity in the window with any sub-type; then the rarity at
  // the workshop's levels. A pick from the set that applies is granted as asked. Any other pick is
  // replaced by an item of that set, so a test can only check membership.
  const std::vector<Case> cases = {
      {"a matching weapon", 0, Line(2, 1, done, 1, 5), "weapon_US_wrench02_A", {"weapon_US_wrench02_A"}},
      {"a higher rarity while one matches", 0, Line(2, 1, done, 1, 5), "weapon_US_wrench03_A",
       {"weapon_US_knife02_A", "weapon_US_wrench02_A"}},
      {"another sub-type", 0, Line(2, 1, done, 1, 5), "weapon_US_revolver02_A",
       {"weapon_US_knife02_A", "weapon_US_wrench02_A"}},
      {"an item the catalog lacks", 0, Line(2, 1, done, 1, 5), "weapon_none",
       {"weapon_US_knife02_A", "weapon_US_wrench02_A"}},
      {"the fallback below the window while nothing matches", 0, Line(2, 3, done, 5, 10), "weapon_US_knife02_A",
       {"weapon_US_knife02_A"}},
      {"outside the fallback while nothing matches", 0, Line(2, 3, done, 5, 10), "weapon_US_wrench02_A",
       {"weapon_US_gun02_A", "weapon_US_knife02_A"}},
      // Past both sets (the client picks among the whole catalog): the recipe's rarity in its
      // window, any sub-type.
      {"an item of the recipe while both are empty", 0, Line(2, 3, done, 1, 5), "weapon_GE_mp40_01_A",
       {"weapon_GE_mp40_01_A"}},
      {"an outfit while both are empty", 0, Line(2, 3, done, 1, 5), "US_armor_suit01_A", kUncommonUpTo5},
      {"a higher rarity while both are empty", 0, Line(2, 3, done, 1, 5), "weapon_US_revolver03_A", kUncommonUpTo5},
      {"a lower rarity while both are empty", 0, Line(2, 3, done, 1, 5), "weapon_US_revolver01_A", kUncommonUpTo5},
      // A window without an item of the rarity: the levels of the workshop's recipes (3-10).
      {"the workshop's levels when the window holds none", 0, Line(3, 3, done, 1, 4, 3, now_ - 10 * kSecond, 2),
       "weapon_GE_luger01_A", {"weapon_GE_luger01_A"}},
      {"another rarity when the window holds none", 0, Line(3, 3, done, 1, 4, 3, now_ - 10 * kSecond, 2),
       "weapon_GE_kar98k01_A",
       {"weapon_US_revolver03_A", "weapon_US_wrench03_A", "weapon_GE_luger01_A", "weapon_US_club03_A",
        "weapon_US_rifle03_A"}},
      {"a matching outfit (sub-type by name)", 1, Line(2, 1, done, 1, 5), "US_armor_padded02_A",
       {"US_armor_padded02_A"}},
      {"an outfit of another sub-type", 1, Line(2, 1, done, 1, 5), "US_armor_suit02_A",
       {"US_armor_overalls02_A", "US_armor_padded02_A"}},
      {"ready within the tolerance", 0, Line(2, 1, now_ + 1500, 1, 5), "weapon_US_knife02_A", {"weapon_US_knife02_A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const json::Value line = c.line;
    // The other line stays idle, so a claim that read the wrong one would be refused.
    SetLines(c.moduleType == 0 ? line : Idle(), c.moduleType == 1 ? line : Idle());
    // Items pile up from case to case, hence a count taken before each claim and not a fixed
    // number.
    const size_t owned = State(p_, kStateItems).size();
    const auto reply = Decoded<CraftingClaimResponse>(Claim(c.moduleType, c.asked));
    ASSERT_TRUE(reply.success) << reply.errorCode;
    EXPECT_TRUE(c.granted.count(reply.grantedItem.itemId)) << reply.grantedItem.itemId;
    EXPECT_EQ(reply.grantedItem.durability, 5);
    EXPECT_FALSE(reply.grantedItem.isAtBackpack);
    const json::Value items = State(p_, kStateItems);
    ASSERT_EQ(items.size(), owned + 1);
    // A new item is appended, so the last entry is the one just granted.
    EXPECT_EQ(items.back()["id"], reply.grantedItem.itemId);
    EXPECT_EQ(items.back()["instanceId"], reply.grantedItem.instanceId);
    EXPECT_EQ(items.back()["durability"], 5);
    // The line is idle again; its charges stay.
    EXPECT_EQ(StoredLine(c.moduleType == 0 ? kWeapons : kOutfits), Idle());
  }
}

TEST_F(CraftingFunctionsTest, AClaimBeforeTheEndOrOfAnIdleLineIsRefused) {
  // Three seconds early is beyond the tolerance, while the claim test accepts 1.5 s. An idle line
  // has end 0, long past, so the end time alone must not make it claimable.
  for (const json::Value& line : {Line(2, 1, now_ + 3 * kSecond, 1, 5), Idle()}) {
    SetLines(line, Idle());
    ExpectRefused<CraftingClaimResponse>("CraftingClaim",
                                         {{"moduleType", 0}, {"itemCatalogId", "weapon_US_knife02_A"}},
                                         "REFUSED_NOT_READY");
  }
  // The line is still idle from the loop, yet the missing item id is what gets reported:
  // parameters are checked before readiness.
  ExpectRefused<CraftingClaimResponse>("CraftingClaim", {{"moduleType", 0}}, "REFUSED_BAD_REQUEST");
}

TEST_F(CraftingFunctionsTest, AdChargesComeBackByWholeIntervalsAndNoRechargeIsLeftDue) {
  const int64_t t = now_;
  struct Case {
    const char* name;
    json::Value before;
    int charges;
    int64_t stamp;
  };
  // Only whole intervals count, and the stamp moves on by as many, so the started part is not
  // lost: 1.5 intervals give one charge and leave the stamp half an interval back. Reaching 3
  // discards the rest: from 1 charge, 2.5 intervals add two and the stamp becomes now.
  const std::vector<Case> cases = {
      {"never charged", Idle(0, 0), 3, t},
      {"one and a half intervals", Idle(0, t - kRecharge * 3 / 2), 1, t - kRecharge / 2},
      {"not yet an interval", Idle(2, t - kRecharge + kSecond), 2, t - kRecharge + kSecond},
      {"filled up: the stamp is now", Idle(1, t - kRecharge * 5 / 2), 3, t},
      {"full stays as it is", Idle(3, t - 5 * kRecharge), 3, t - 5 * kRecharge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both lines get the same state because one call must bring both up to date.
    SetLines(c.before, c.before);
    const auto reply = Decoded<CraftingSpeedupAdResponse>(Call(p_, "CraftingUpdateAdCharges"));
    ASSERT_TRUE(reply.success) << reply.errorCode;
    EXPECT_EQ(StoredLine(kWeapons), Idle(c.charges, c.stamp));
    EXPECT_EQ(StoredLine(kOutfits), Idle(c.charges, c.stamp));
    EXPECT_EQ(reply.playerCraftingData.outfitCraftingProgress.adsCharges, c.charges);
    EXPECT_EQ(reply.playerCraftingData.weaponCraftingProgress.adRechargeTimestamp, c.stamp);
    // The client's test of a due recharge fails on the reply.
    const auto& line = reply.playerCraftingData.weaponCraftingProgress;
    EXPECT_FALSE(line.adsCharges < 3 && line.adRechargeTimestamp + kRecharge - t < 0);
  }
}

TEST_F(CraftingFunctionsTest, AnAdvertisementTakesItsShareOffAndUsesACharge) {
  const int64_t t = now_;
  // A full line starts recharging with its first advertisement.
  SetLines(Line(2, 1, t + 1000 * kSecond, 1, 5, 3, t - 9 * kRecharge), Idle());
  auto reply = Decoded<CraftingSpeedupAdResponse>(Call(p_, "CraftingSpeedupAd", {{"moduleType", 0}}));
  ASSERT_TRUE(reply.success) << reply.errorCode;
  // 1000 s less the advertisement's 900 s leaves 100 s; the charges drop from 3 to 2.
  EXPECT_EQ(StoredLine(kWeapons), Line(2, 1, t + 100 * kSecond, 1, 5, 2, t));
  // Less left than an advertisement's share: over now.
  reply = Decoded<CraftingSpeedupAdResponse>(Call(p_, "CraftingSpeedupAd", {{"moduleType", 0}}));
  ASSERT_TRUE(reply.success) << reply.errorCode;
  // Taking 900 s off the remaining 100 s stops at now instead of going into the past. The recharge
  // already under way keeps its stamp.
  EXPECT_EQ(StoredLine(kWeapons), Line(2, 1, t, 1, 5, 1, t));
  EXPECT_EQ(reply.playerCraftingData.weaponCraftingProgress.timestamp, t);

  // The last recharge was a second ago, so no charge is due that could rescue the call.
  SetLines(Line(2, 1, t + 1000 * kSecond, 1, 5, 0, t - kSecond), Idle());
  ExpectRefused<CraftingSpeedupAdResponse>("CraftingSpeedupAd", {{"moduleType", 0}}, "REFUSED_LIMIT");
  // Three charges but no craft: the refusal must not use one up.
  SetLines(Idle(), Idle());
  ExpectRefused<CraftingSpeedupAdResponse>("CraftingSpeedupAd", {{"moduleType", 0}}, "REFUSED_NOT_READY");
}

TEST_F(CraftingFunctionsTest, TheHardCurrencySpeedUpChargesOurPriceAndIsFreeOnceOver) {
  const int64_t t = now_;
  struct Case {
    const char* name;
    int64_t end;
    int64_t hc;
    const char* error;
    int64_t price;
  };
  // Two seconds are taken off before pricing. 900 s become 898 s, which is 15 started minutes at 2
  // HC, so 30; the free minute is a threshold and is not deducted. 61 s become 59 s, within the
  // free time. The price of the refused row is not read.
  const std::vector<Case> cases = {
      {"898 s priced: 15 units", t + 900 * kSecond, 100, "", 30},
      {"short of HC", t + 900 * kSecond, 29, "REFUSED_NOT_ENOUGH_HC", 0},
      {"within the free time", t + 61 * kSecond, 0, "", 0},
      {"over just before", t - 3 * kSecond, 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLines(Idle(), Line(2, 2, c.end, 1, 5));
    SetWallet(p_, c.hc, 500);
    // The client's 7 matches none of the prices, so charging it would show.
    const json::Value params = {{"moduleType", 1}, {"hcCost", 7}};
    // An empty error text marks a case that must succeed.
    if (*c.error) {
      ExpectRefused<CraftingSpeedupHCResponse>("CraftingSpeedupHC", params, c.error);
      continue;
    }
    const auto reply = Decoded<CraftingSpeedupHCResponse>(Call(p_, "CraftingSpeedupHC", params));
    ASSERT_TRUE(reply.success) << reply.errorCode;
    EXPECT_EQ(reply.hc, c.hc - c.price);
    EXPECT_EQ(State(p_, kStateVirtualCurrency)["HC"], c.hc - c.price);
    // The speed-up moves the end to now and leaves the craft waiting for its claim; one already
    // over keeps its earlier end.
    EXPECT_EQ(StoredLine(kOutfits), Line(2, 2, std::min(c.end, t), 1, 5));
    EXPECT_EQ(reply.craftingProgress.timestamp, std::min(c.end, t));
  }
  // With nothing being crafted even a free speed-up is refused.
  SetLines(Idle(), Idle());
  ExpectRefused<CraftingSpeedupHCResponse>("CraftingSpeedupHC", {{"moduleType", 1}, {"hcCost", 0}},
                                           "REFUSED_NOT_READY");
}

}  // namespace
}  // namespace platform::testing
