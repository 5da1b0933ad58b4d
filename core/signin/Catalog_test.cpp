/*
 * Runs the catalog load against a scripted backend and checks what ends up in the catalog, the
 * store callback, the log and the `loaded` flag. The fixture installs the fake client, marks the
 * profile as loaded and steps an engine on a manual clock, so a test scripts its replies, starts a
 * Catalog and then runs frames until the answers have travelled through the engine's queue. The
 * client, the store callback and the two `loaded` flags are static state shared between tests,
 * which is why the fixture sets them up and puts them back. Cloth type parsing and the lootbox
 * rarity map are tested directly on their record types, without a load.
 */
#include "core/signin/Catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/signin/PlayerProfile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/BackendClient.h"
#include "platform/JsonBackendClient.h"

namespace burrow {
namespace {

using engine::LogLevel;
using engine::json::Value;
using platform::CatalogItem;
using R = ItemData::ItemRarity;

// Answers catalog requests from a script, a frame later through the engine's queue like a
// real client; with `hold` set the answers wait for Release().
class ScriptedBackend : public platform::JsonBackendClient {
 public:
  bool loggedIn = true;
  bool hold = false;
  std::map<std::string, platform::Reply> replies;  // by catalog version
  // Grows with each catalog request, answered or not, so a test can tell that a later catalog was
  // never asked for.
  std::vector<std::string> requested;              // catalog versions, in order

  bool IsClientLoggedIn() const override { return loggedIn; }

  // The result is dumped to JSON text and parsed again, so the entries reach the catalog through
  // the same decoding as a server's answer and not as ready-made structs.
  void Script(const std::string& version, const std::vector<CatalogItem>& entries) {
    platform::GetCatalogItemsResult result;
    result.catalog = entries;
    replies[version] = {std::nullopt, Value::parse(engine::json::Dump(result))};
  }
  void ScriptError(const std::string& version, int code, std::string message) {
    replies[version] = {platform::BackendError{code, "ServiceUnavailable", std::move(message), 503}, nullptr};
  }
  void Release() {
    // The list is emptied before the answers run, so a second Release() can't deliver the same
    // answer twice. Running an answer only posts it to the engine's queue; the catalog sees it
    // when later frames are stepped.
    auto answers = std::move(pending_);
    pending_.clear();
    for (auto& answer : answers) answer();
  }
  size_t pending() const { return pending_.size(); }

 protected:
  void Send(std::string operation, engine::json::OrderedValue request, std::string,
            std::function<void(platform::Reply)> done) override {
    platform::Reply reply;
    if (operation == "GetCatalogItems") {
      const std::string version = request.value("catalogVersion", "");
      requested.push_back(version);
      const auto it = replies.find(version);
      if (it != replies.end()) {
        // The reply is copied when the request arrives, so scripting the same version again
        // doesn't change an answer that is already held.
        reply = it->second;
      } else {
        // A version without a script fails like an unknown catalog, which ends the load. Tests
        // that expect a full load must therefore script all three versions or call ScriptEmpty().
        reply.error = platform::BackendError{1047, "ItemNotFound", "Catalog version " + version + " is not known", 400};
      }
    } else {
      reply.error = platform::BackendError{1000, "InvalidParams", operation + " is not scripted", 400};
    }
    // The queue is looked up at request time and captured by value together with `done` and
    // `reply`, so a held answer still has all it needs after Send() has returned.
    auto queue = engine::Engine::Current().sharedQueue();
    auto answer = [queue, done, reply] { queue->Post([done, reply] { done(reply); }); };
    if (hold) {
      pending_.push_back(answer);
    } else {
      answer();
    }
  }

 private:
  std::vector<std::function<void()>> pending_;
};

// Without a `price` the "RM" entry is left out altogether, which is how a test gets a pack that
// can't be read.
CatalogItem HcPack(std::string id, int hc, std::optional<int> price) {
  CatalogItem e;
  e.itemId = std::move(id);
  e.itemClass = "hcpack";
  if (price) e.virtualCurrencyPrices["RM"] = *price;
  e.bundle = platform::CatalogBundle{{{"HC", hc}}, {}};
  return e;
}

CatalogItem Offer(std::string id, int price, int hc, std::string customData) {
  CatalogItem e;
  e.itemId = std::move(id);
  e.itemClass = "smartpack";
  e.displayName = "Offer " + e.itemId;
  e.description = "About " + e.itemId;
  e.customData = std::move(customData);
  e.virtualCurrencyPrices["RM"] = price;
  e.bundle = platform::CatalogBundle{{{"HC", hc}}, {}};
  return e;
}

// `tables` sets the length of the container's list, and that length is what GetLootboxMaxItem
// returns: 3 tables give 3. The entries' text plays no part in these tests.
CatalogItem Box(std::string id, int tables, std::string customData) {
  CatalogItem e;
  e.itemId = std::move(id);
  e.itemClass = "lootboxReward";
  e.customData = std::move(customData);
  e.container = platform::CatalogContainer{std::vector<std::string>(static_cast<size_t>(tables), "table")};
  return e;
}

// Takes any item class, so it also makes entries the catalog has to skip, such as "bundle" or the
// wrongly cased "Weapon".
CatalogItem Template(std::string id, std::string itemClass, std::string customData, std::string name = "Name") {
  CatalogItem e;
  e.itemId = std::move(id);
  e.itemClass = std::move(itemClass);
  e.displayName = std::move(name);
  e.description = "Description of " + e.itemId;
  e.customData = std::move(customData);
  return e;
}

// Keeps the order of hcPacks, so comparing the result checks the sorting as well as the content.
std::vector<std::string> PackIds(const Catalog& catalog) {
  std::vector<std::string> ids;
  for (const auto& p : catalog.hcPacks) ids.push_back(p.id);
  return ids;
}

class CatalogTest : public ::testing::Test {
 protected:
  CatalogTest() {
    // The body runs after all members are built, so `backend_` already exists. The client that was
    // set before is kept for the destructor to put back.
    previousClient_ = platform::BackendClient::Set(backend_);
    // Each call is stored as a list of its own, so tests can check how often the store was called
    // and with what, not just the last state. The callback captures `this` and must be cleared
    // before the fixture goes away.
    Catalog::registerProducts = [this](std::vector<std::string> ids) { registrations_.push_back(std::move(ids)); };
    // With the profile marked as loaded and the backend signed in by default, a started catalog
    // has nothing to wait for unless a test takes one of the two away.
    PlayerProfile::loaded = true;
    Catalog::loaded = false;
  }
  ~CatalogTest() override {
    platform::BackendClient::Set(std::move(previousClient_));
    Catalog::registerProducts = nullptr;
    PlayerProfile::loaded = false;
    Catalog::loaded = false;
  }

  // The reference is valid until the catalog's object is destroyed. Only one Catalog may live at a
  // time: a second one is a duplicate and is destroyed on wake, so a test that loops must destroy
  // the old one before calling this again.
  Catalog& StartCatalog() {
    Catalog& c = engine_.CreateObject("Catalog").AddComponent<Catalog>();
    Frame();
    return c;
  }
  void Frame(double seconds = 1.0 / 60) { engine_.Step(seconds); }
  // Steps in sixtieths of a second, so RunFor(0.5) is about 30 frames. Many small steps are needed
  // because each request and its answer take frames of their own; one long step would not do the
  // same.
  void RunFor(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) Frame();
  }
  // Empty replies for the catalogs a test does not script.
  void ScriptEmpty() {
    for (const char* v : {"Inapp_16", "Items_16", "Characters_16"}) {
      // Versions that already have a reply are left alone, so this can follow a test's own scripts
      // without wiping them.
      if (!backend_->replies.count(v)) backend_->Script(v, {});
    }
  }

  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
  std::shared_ptr<ScriptedBackend> backend_ = std::make_shared<ScriptedBackend>();
  // The product lists handed to the store, in order.
  std::vector<std::vector<std::string>> registrations_;
  std::shared_ptr<platform::IBackendClient> previousClient_;
  engine::LogCapture log_;
};

TEST(CatalogLifecycle, DestroyingAnyCatalogClearsTheLoadedFlag) {
  auto clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{clock};
  Catalog& first = engine.CreateObject("Catalog").AddComponent<Catalog>();
  // Set by hand, since no load runs in this test; only the destruction can clear it.
  Catalog::loaded = true;
  // The duplicate's destruction clears the flag even though the first catalog lives on and stays
  // the instance, as the next two checks show.
  engine.CreateObject("Catalog").AddComponent<Catalog>();  // a duplicate, destroyed on wake
  EXPECT_FALSE(Catalog::loaded);
  EXPECT_EQ(Catalog::Instance(), &first);

  // Set again, so that the second half proves the first catalog's own destruction clears it and
  // doesn't merely find it cleared.
  Catalog::loaded = true;
  engine.DestroyImmediate(first.gameObject());
  EXPECT_FALSE(Catalog::loaded);
  EXPECT_EQ(Catalog::Instance(), nullptr);
}

// ---------------------------------------------------------------- the load

TEST_F(CatalogTest, WaitsForTheSignInAndTheProfileCheckingEveryTenthOfASecond) {
  ScriptEmpty();
  backend_->loggedIn = false;
  PlayerProfile::loaded = false;
  StartCatalog();
  // Two seconds cover about twenty checks, and none of them may send a request.
  RunFor(2);
  backend_->loggedIn = true;  // signed in, but the snapshot is not there yet
  RunFor(2);
  EXPECT_TRUE(backend_->requested.empty());

  PlayerProfile::loaded = true;
  // The two steps add up to 0.11 s, just over one interval, so a check is sure to fall within
  // them. Running many more frames would let the empty first answer arrive and the next catalog be
  // requested, and the count of 1 would no longer hold.
  Frame(0.05);
  Frame(0.06);  // the next check comes at most 100 ms later
  ASSERT_EQ(backend_->requested.size(), 1u);
  EXPECT_EQ(backend_->requested[0], "Inapp_16");
}

TEST_F(CatalogTest, NoBackendClientMeansNotSignedIn) {
  // Replaces the fixture's client, but `backend_` still owns the fake, so its request list can be
  // read below. The destructor puts back the earlier client as usual.
  platform::BackendClient::Set(nullptr);
  StartCatalog();
  RunFor(1);
  EXPECT_TRUE(backend_->requested.empty());
  EXPECT_FALSE(Catalog::loaded);
  // A missing client counts as waiting, not as a failed load, so nothing is logged as an error.
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

TEST_F(CatalogTest, ReadsTheCatalogsOneAfterAnotherAndHandsTheIdsReadSoFarToTheStore) {
  backend_->hold = true;
  // The box's id is absent from the expected lists: a container is no product, and only packs and
  // offers add an id.
  backend_->Script("Inapp_16", {HcPack("hc_small", 100, 199), Box("box", 2, R"({"rare": "5%"})")});
  backend_->Script("Items_16", {Offer("offer", 299, 50, R"({"labelText": "NEW"})")});
  backend_->Script("Characters_16", {});  // an empty catalog still reaches the store
  StartCatalog();

  // Each finished catalog hands the store its own copy of the ids read so far.
  const std::vector<std::vector<std::string>> handed = {{"hc_small"}, {"hc_small", "offer"}, {"hc_small", "offer"}};
  // Counts the catalogs answered so far, which is also how many store calls must have been made.
  // On the second pass it is 1, so only {"hc_small"} may have been handed over while the "Items"
  // request is still open.
  size_t done = 0;
  for (const char* version : {"Inapp_16", "Items_16", "Characters_16"}) {
    // These frames do two jobs: they deliver the answer released on the previous pass and let the
    // catalog send its next request.
    RunFor(0.5);
    ASSERT_EQ(backend_->pending(), 1u) << "one request at a time";
    EXPECT_EQ(backend_->requested.back(), version);
    EXPECT_FALSE(Catalog::loaded);
    EXPECT_EQ(registrations_, std::vector<std::vector<std::string>>(handed.begin(), handed.begin() + done));
    backend_->Release();
    ++done;
  }
  // The last answer has only been posted at this point; it takes further frames to be read and for
  // `loaded` to be set.
  RunFor(0.5);
  EXPECT_EQ(backend_->requested.size(), 3u);
  EXPECT_TRUE(Catalog::loaded);
  for (const char* name : {"<b>Catalog</b> - Inapp", "<b>Catalog</b> - Items", "<b>Catalog</b> - Characters"}) {
    EXPECT_TRUE(log_.Contains(name, LogLevel::Info)) << name;
  }
  EXPECT_EQ(registrations_, handed);
}

TEST_F(CatalogTest, PacksAreSortedByPriceAndEqualPricesKeepTheirReadingOrder) {
  struct Case {
    std::vector<CatalogItem> inapp;
    std::vector<CatalogItem> items;
    std::vector<std::string> order;
  };
  // In the second case b, d and e all cost 199 and a and c cost 299. The equal ones stay in
  // reading order even though e comes from a later catalog, and f at 99 moves to the front, which
  // gives f, b, d, e, a, c.
  const Case cases[] = {
      {{HcPack("dear", 500, 499), HcPack("cheap", 100, 199)}, {}, {"cheap", "dear"}},
      {{HcPack("a", 1, 299), HcPack("b", 2, 199), HcPack("c", 3, 299), HcPack("d", 4, 199)},
       {HcPack("e", 5, 199), HcPack("f", 6, 99)},
       {"f", "b", "d", "e", "a", "c"}},
  };
  for (const Case& c : cases) {
    Catalog::loaded = false;
    backend_->replies.clear();
    backend_->Script("Inapp_16", c.inapp);
    backend_->Script("Items_16", c.items);
    ScriptEmpty();
    Catalog& catalog = StartCatalog();
    RunFor(0.5);
    ASSERT_TRUE(Catalog::loaded);
    EXPECT_EQ(PackIds(catalog), c.order);
    // The object must go before the next pass, or the next Catalog would be the duplicate and be
    // destroyed on wake, leaving StartCatalog() with a dead reference.
    engine_.DestroyImmediate(catalog.gameObject());
  }
}

// A broken entry ends the load where it stands: the player is told, nothing later is read.
TEST_F(CatalogTest, ABrokenEntryStopsTheLoadAndTellsThePlayer) {
  auto withoutBundle = HcPack("broken", 100, 199);
  withoutBundle.bundle.reset();
  auto withoutHc = HcPack("broken", 100, 199);
  // The bundle is there and holds a currency, just not "HC", so this case differs from the one
  // with no bundle at all.
  withoutHc.bundle->bundledVirtualCurrencies = {{"SC", 5}};
  auto offerWithoutRm = Offer("broken", 299, 10, "{}");
  offerWithoutRm.virtualCurrencyPrices.clear();
  auto boxWithoutContainer = Box("broken", 1, "{}");
  boxWithoutContainer.container.reset();

  struct Case {
    const char* what;
    CatalogItem entry;
    const char* reason;
  };
  // `reason` is a part of the message that names the entry's id and class, and for a bad number
  // also the path to it. 1e400 is valid JSON but larger than a double can hold (about 1.8e308),
  // and it stops the load even under a key such as "x", inside a list.
  const Case cases[] = {
      {"hcpack without RM", HcPack("broken", 100, std::nullopt), "\"broken\" (hcpack) has no \"RM\" price"},
      {"hcpack without bundle", withoutBundle, "\"broken\" (hcpack) has no bundle"},
      {"hcpack bundle without HC", withoutHc, "\"broken\" (hcpack) has no \"HC\" in its bundle"},
      {"smartpack without RM", offerWithoutRm, "\"broken\" (smartpack) has no \"RM\" price"},
      {"smartpack without custom data", Offer("broken", 299, 10, ""), "custom data of \"broken\" (smartpack)"},
      {"lootbox without container", boxWithoutContainer, "\"broken\" (lootboxReward) has no container"},
      {"lootbox with a list for custom data", Box("broken", 1, "[1]"), "custom data of \"broken\" (lootboxReward)"},
      {"weapon with text for custom data", Template("broken", "weapon", "sharp"), "custom data of \"broken\" (weapon)"},
      {"cloth with a wrong type", Template("broken", "cloth", R"({"defense": "high"})"),
       "custom data of \"broken\" (cloth)"},
      {"weapon with a number beyond any double", Template("broken", "weapon", R"({"damage": 1e400})"),
       "custom data of \"broken\" (weapon) can't be read: 'damage': number out of range"},
      {"lootbox with a number beyond any double", Box("broken", 1, R"({"x": [1e400]})"),
       "custom data of \"broken\" (lootboxReward) can't be read: 'x[0]': number out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log_.Clear();
    Catalog::loaded = false;
    backend_->replies.clear();
    // The request list lives as long as the fixture, so without this the check for exactly one
    // request would fail from the second case on.
    backend_->requested.clear();
    // The broken entry stands in the middle: the pack and the offer before it must be kept, and
    // the pack and the box after it must not appear.
    backend_->Script("Inapp_16", {HcPack("first", 100, 199), Offer("offer", 299, 10, "{}"), c.entry,
                                  HcPack("after", 50, 99), Box("box_after", 1, "{}")});
    ScriptEmpty();
    Catalog& catalog = StartCatalog();
    RunFor(1);

    EXPECT_FALSE(Catalog::loaded);
    // "after" costs 99 and would sort ahead of "first" at 199, so its absence shows it was never
    // read.
    EXPECT_EQ(PackIds(catalog), std::vector<std::string>{"first"});
    EXPECT_EQ(catalog.smartPacks.size(), 1u);
    EXPECT_TRUE(catalog.lootboxData.empty());
    EXPECT_EQ(backend_->requested, std::vector<std::string>{"Inapp_16"});  // later catalogs not read
    EXPECT_TRUE(log_.Contains("<b>Catalog</b> - Cannot load the catalog Inapp: ", LogLevel::Error));
    EXPECT_TRUE(log_.Contains(c.reason, LogLevel::Error)) << c.reason;
    EXPECT_TRUE(log_.Contains(c.reason, LogLevel::Warning)) << "shown to the player";
    // This line is logged only for a catalog read to its end, and the error text above doesn't
    // contain it.
    EXPECT_FALSE(log_.Contains("<b>Catalog</b> - Inapp", LogLevel::Info));
    engine_.DestroyImmediate(catalog.gameObject());
  }
}

TEST_F(CatalogTest, AFailureInALaterCatalogKeepsTheStoreToTheCatalogsRead) {
  backend_->Script("Inapp_16", {HcPack("hc_small", 100, 199)});
  // The offer is read and kept before the pack without a price fails, but its id must not reach
  // the store, because ids are handed over only when a catalog is finished.
  backend_->Script("Items_16", {Offer("offer", 299, 10, "{}"), HcPack("no_price", 100, std::nullopt)});
  ScriptEmpty();
  Catalog& catalog = StartCatalog();
  RunFor(1);
  ASSERT_FALSE(Catalog::loaded);
  EXPECT_EQ(backend_->requested, (std::vector<std::string>{"Inapp_16", "Items_16"}));
  EXPECT_EQ(catalog.smartPacks.size(), 1u);  // read before the broken pack

  // Only the finished catalog called the store.
  EXPECT_EQ(registrations_, std::vector<std::vector<std::string>>{{"hc_small"}});
}

TEST_F(CatalogTest, ABackendErrorReachesThePlayer) {
  backend_->Script("Inapp_16", {HcPack("hc_small", 100, 199)});
  backend_->ScriptError("Items_16", 1123, "try later");
  backend_->Script("Characters_16", {});
  Catalog& catalog = StartCatalog();
  RunFor(1);
  EXPECT_FALSE(Catalog::loaded);
  EXPECT_EQ(backend_->requested, (std::vector<std::string>{"Inapp_16", "Items_16"}));
  EXPECT_EQ(PackIds(catalog), std::vector<std::string>{"hc_small"});
  // The text is put together from the catalog's name, the error's code, its name and its message;
  // the HTTP status 503 doesn't appear in it.
  const char* text = "Cannot load the catalog Items: backend error 1123 ServiceUnavailable: try later";
  EXPECT_TRUE(log_.Contains(std::string("<b>Catalog</b> - ") + text, LogLevel::Error));
  // Without a watchdog the message screen can only log what it would show.
  EXPECT_TRUE(log_.Contains(text, LogLevel::Warning));
  RunFor(2);
  EXPECT_EQ(backend_->requested.size(), 2u);  // no retry of its own
}

TEST_F(CatalogTest, OtherItemClassesAreSkippedWithoutALog) {
  // Class names are matched with their exact case, so "Weapon" and "HCPACK" are skipped. Skipping
  // comes before decoding, which is why the custom data "not json" does no harm here.
  backend_->Script("Inapp_16", {Template("bundle", "bundle", ""), Template("shout", "Weapon", "not json"),
                                Template("hc", "HCPACK", ""), HcPack("hc_small", 100, 199)});
  ScriptEmpty();
  Catalog& catalog = StartCatalog();
  RunFor(1);
  EXPECT_TRUE(Catalog::loaded);
  EXPECT_TRUE(catalog.items.empty());
  EXPECT_EQ(PackIds(catalog), std::vector<std::string>{"hc_small"});
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
}

// ---------------------------------------------------------------- item templates

TEST_F(CatalogTest, ItemTemplatesComeFromTheCustomDataAndALaterCatalogWins) {
  // Nearly every value differs from the default, so a field that isn't read shows up in the
  // checks. The key "unknown" must be passed over without failing the entry.
  const char* weaponData = R"({"rarity": 3, "training_level_required": 4, "defense": 99, "damage": 12,
      "chemicalDamage": 5, "chemicalKnowledge": 6, "chemicalKnowledgeFactor": 0.25, "fire_rate": 900,
      "radius_attack_detection": 4.5, "weapon_type": 42, "damageType": "Chemical", "use": 2, "power": 77,
      "stats": [{"type": "criticalChance", "value": 5}, {"type": "damage", "value": -2}],
      "skills": [{"type": "stun", "triggerType": "doHit", "cooldown": 1.5, "chance": 0.3, "effectPercentage": 0.5,
                  "duration": 2, "health": 10, "skillKnowledgeFactor": 0.75}],
      "is_at_backpack": true, "character_equipped": "dweller_3", "is_at_dead_backpack": true,
      "undestroyable": true, "unknown": "ignored"})";
  backend_->Script("Inapp_16", {Template("shared_id", "weapon", R"({"damage": 1})")});
  backend_->Script("Items_16", {Template("rifle", "weapon", weaponData, "Old Rifle"),
                                Template("plain", "weapon", "{}", "Plain"),
                                Template("coat", "cloth",
                                         R"({"rarity": 2, "defense": 8, "chemicalKnowledge": 3, "cloth_type": "MELEE",
                                             "power": 20, "stats": [{"type": "armor", "value": 4}]})",
                                         "Coat")});
  backend_->Script("Characters_16", {Template("shared_id", "cloth", R"({"cloth_type": "RANGED"})", "Later")});
  Catalog& catalog = StartCatalog();
  RunFor(1);
  ASSERT_TRUE(Catalog::loaded);
  // Five templates are read, but "shared_id" occurs twice and counts once.
  ASSERT_EQ(catalog.items.size(), 4u);

  // The map holds pointers to the base type, so the cast tells whether a weapon or a cloth was
  // built. It gives null for the wrong kind, and the assertion after it stops the test before the
  // pointer is used.
  const auto* rifle = dynamic_cast<const Catalog::WeaponData*>(catalog.items.at("rifle").get());
  ASSERT_NE(rifle, nullptr);
  EXPECT_EQ(rifle->type, EquipType::Weapon);
  EXPECT_EQ(rifle->name, "Old Rifle");
  EXPECT_EQ(rifle->description, "Description of rifle");
  EXPECT_EQ(rifle->rarity, 3);
  EXPECT_EQ(rifle->training_level_required, 4);
  EXPECT_EQ(rifle->damage, 12);
  EXPECT_EQ(rifle->chemicalDamage, 5);
  EXPECT_EQ(rifle->chemicalKnowledge, 6);
  EXPECT_FLOAT_EQ(rifle->chemicalKnowledgeFactor, 0.25f);
  EXPECT_EQ(rifle->fire_rate, 900);
  EXPECT_FLOAT_EQ(rifle->radius_attack_detection, 4.5f);
  EXPECT_EQ(rifle->weapon_type, 42);        // not checked here
  EXPECT_EQ(rifle->damageType, "Chemical");  // nor this
  EXPECT_EQ(rifle->use, 2);
  EXPECT_EQ(rifle->power, 77);
  EXPECT_EQ(rifle->stats, (std::vector<Catalog::Stats>{{"criticalChance", 5}, {"damage", -2}}));
  // The values follow the order of the Skill fields: type, trigger, cooldown, chance, effect
  // percentage, duration, health and knowledge factor.
  EXPECT_EQ(rifle->skills, (std::vector<Catalog::Skill>{{"stun", "doHit", 1.5f, 0.3f, 0.5f, 2, 10, 0.75f}}));
  EXPECT_TRUE(rifle->is_at_backpack);
  EXPECT_TRUE(rifle->is_at_dead_backpack);
  EXPECT_EQ(rifle->character_equipped, "dweller_3");
  EXPECT_TRUE(rifle->undestroyable);

  const auto* plain = dynamic_cast<const Catalog::WeaponData*>(catalog.items.at("plain").get());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->type, EquipType::Weapon);
  EXPECT_TRUE(plain->stats.empty());
  EXPECT_TRUE(plain->skills.empty());
  // Custom data of "{}" is enough for a weapon; keys that are missing leave zero, false or an
  // empty list.
  EXPECT_EQ(plain->damage, 0);
  EXPECT_FALSE(plain->undestroyable);

  const auto* coat = dynamic_cast<const Catalog::ClothData*>(catalog.items.at("coat").get());
  ASSERT_NE(coat, nullptr);
  EXPECT_EQ(coat->type, EquipType::Cloth);
  EXPECT_EQ(coat->name, "Coat");
  EXPECT_EQ(coat->defense, 8);
  EXPECT_EQ(coat->chemicalKnowledge, 3);
  // The custom data gives the type by name, and the record stores it as a number.
  EXPECT_EQ(coat->cloth_type, static_cast<int>(ItemData::ClothType::MELEE));
  EXPECT_EQ(coat->stats, (std::vector<Catalog::Stats>{{"armor", 4}}));
  EXPECT_TRUE(coat->skills.empty());

  const auto& later = *catalog.items.at("shared_id");
  // The weapon read first from "Inapp_16" is replaced as a whole, kind and name included, and not
  // merged with the later cloth.
  EXPECT_EQ(later.type, EquipType::Cloth);
  EXPECT_EQ(later.name, "Later");
}

TEST(CatalogClothType, ReadFromANumberOrAMemberNameElseNoneWithAnError) {
  struct Case {
    const char* customData;
    int clothType;
    const char* error;  // null: no error
  };
  // Names match in any case, and text holding a whole number is taken as it is, even 7 or -1. All
  // else gives 0 with an error that quotes the text: "2.5" isn't whole, 99999999999 is beyond a
  // 32-bit int (at most 2147483647), and a missing key is quoted as empty.
  const Case cases[] = {
      {R"({"cloth_type": "ranged"})", 2, nullptr},
      {R"({"cloth_type": "RANGED"})", 2, nullptr},
      {R"({"cloth_type": "Chemical"})", 3, nullptr},
      {R"({"cloth_type": "none"})", 0, nullptr},
      {R"({"cloth_type": "2"})", 2, nullptr},
      {R"({"cloth_type": "7"})", 7, nullptr},
      {R"({"cloth_type": "-1"})", -1, nullptr},
      {R"({"cloth_type": "sword"})", 0, "Cannot parse cloty type [sword]!"},
      {R"({"cloth_type": "2.5"})", 0, "Cannot parse cloty type [2.5]!"},
      {R"({"cloth_type": "99999999999"})", 0, "Cannot parse cloty type [99999999999]!"},
      {R"({"defense": 1})", 0, "Cannot parse cloty type []!"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so the count of zero errors isn't spoilt by the messages of
    // earlier cases.
    engine::LogCapture log;
    const auto cloth = Catalog::ClothData::FromCatalog("Coat", c.customData, "");
    EXPECT_EQ(cloth.cloth_type, c.clothType) << c.customData;
    if (c.error) {
      EXPECT_TRUE(log.Contains(c.error, LogLevel::Error)) << c.customData;
    } else {
      EXPECT_EQ(log.Count(LogLevel::Error), 0u) << c.customData;
    }
  }
}

// ---------------------------------------------------------------- offers, containers, lookups

TEST_F(CatalogTest, OffersAndLootboxContainersAndTheirLookups) {
  backend_->Script(
      "Inapp_16",
      {Offer("starter", 299, 300,
             R"({"extra": 150.0, "discountPercentage": 60.5, "labelText": "BEST VALUE", "imgURL": "bg.png",
                 "img2URL": "store.png", "iconURL": "icon.png", "foodAmount": 1500, "scAmount": 3000,
                 "assistantTime": 86400000000, "items": [{"id": "rifle", "itemClass": "weapon", "amount": 2}],
                 "units": ["dweller_1", "dweller_2"]})"),
       Offer("starter", 999, 1, "{}"),  // a repeated id stays; lookups find the first
       Box("box_two", 3, R"({"rare": "5%", "epic": "1%"})"), Box("box_empty", 1, R"({"common": ""})"),
       Box("box_two", 9, "{}")});
  ScriptEmpty();
  Catalog& catalog = StartCatalog();
  RunFor(1);
  ASSERT_TRUE(Catalog::loaded);
  log_.Clear();

  ASSERT_EQ(catalog.smartPacks.size(), 2u);
  const auto offer = catalog.GetSmartPack("starter");
  ASSERT_NE(offer, nullptr);
  // Comparing the pointers shows that the lookup shares the stored offer: a change made through
  // one pointer is seen through the other.
  EXPECT_EQ(offer, catalog.smartPacks[0]);  // the stored one
  EXPECT_EQ(offer->price, 299);
  EXPECT_EQ(offer->hcAmount, 300);
  EXPECT_EQ(offer->name, "Offer starter");
  EXPECT_EQ(offer->description, "About starter");
  const auto& data = offer->CustomData;
  EXPECT_FLOAT_EQ(data.extra, 150);
  EXPECT_FLOAT_EQ(data.discountPercentage, 60.5f);
  EXPECT_EQ(data.labelText, "BEST VALUE");
  EXPECT_EQ(data.imgURL, "bg.png");
  EXPECT_EQ(data.img2URL, "store.png");
  EXPECT_EQ(data.iconURL, "icon.png");
  EXPECT_EQ(data.foodAmount, 1500);
  EXPECT_EQ(data.scAmount, 3000);
  // 86400000000 doesn't fit in 32 bits, so the field has to be a 64-bit integer.
  EXPECT_EQ(data.assistantTime, 86400000000);
  ASSERT_EQ(data.items.size(), 1u);
  EXPECT_EQ(data.items[0].id, "rifle");
  EXPECT_EQ(data.items[0].itemClass, "weapon");
  EXPECT_EQ(data.items[0].amount, 2);
  EXPECT_EQ(data.units, (std::vector<std::string>{"dweller_1", "dweller_2"}));
  // The id must match exactly: another case, a trailing space or an empty id finds nothing.
  for (const char* missing : {"Starter", "starter ", ""}) EXPECT_EQ(catalog.GetSmartPack(missing), nullptr) << missing;

  // Two containers carry this id, with 3 and 9 tables, and the first one read answers.
  EXPECT_EQ(catalog.GetLootboxMaxItem("box_two"), 3);
  EXPECT_EQ(catalog.GetLootboxMaxItem("box_empty"), 1);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
  EXPECT_EQ(catalog.GetLootboxMaxItem("box_gone"), 0);
  EXPECT_TRUE(log_.Contains("Can't find lootbox id [box_gone].", LogLevel::Error));

  log_.Clear();
  const auto two = catalog.GetItemRarityDictionary("box_two");
  ASSERT_TRUE(two.has_value());
  // Only the rarities that have a text are in the map; those the custom data leaves out get no
  // entry.
  EXPECT_EQ(*two, (Catalog::RarityMap{{R::RARE, "5%"}, {R::EPIC, "1%"}}));
  EXPECT_FALSE(catalog.lootboxData[0].rarityDic.has_value());  // built on a copy
  // A container that exists but shows no text gives an empty map, which callers must tell apart
  // from no value, the answer for an unknown id.
  const auto empty = catalog.GetItemRarityDictionary("box_empty");
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  EXPECT_TRUE(catalog.lootboxData[1].itemRarityDisplay.IsNullOrEmpty());
  EXPECT_EQ(catalog.GetItemRarityDictionary(""), std::nullopt);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
  EXPECT_EQ(catalog.GetItemRarityDictionary("box_gone"), std::nullopt);
  EXPECT_TRUE(log_.Contains("Can't find lootbox id [box_gone].", LogLevel::Error));
}

TEST(CatalogLootbox, TheRarityMapIsBuiltOnceInAscendingRarity) {
  Catalog::LootboxData box;
  // The texts go from the lowest rarity to the highest. Two of the six are blank and get no entry,
  // which leaves the four in the expected order.
  box.itemRarityDisplay = {"60%", "", "10%", "", "2%", "0.1%"};
  const Catalog::RarityMap& map = box.RarityDic();
  std::vector<R> order;
  for (const auto& [rarity, text] : map) order.push_back(rarity);
  EXPECT_EQ(order, (std::vector<R>{R::COMMON, R::RARE, R::LEGENDARY, R::RELIC}));
  // The map was already built by the first call, so this text comes too late and the size stays 4
  // instead of 5. The display texts must be complete before RarityDic() is first called.
  box.itemRarityDisplay.uncommon = "30%";
  EXPECT_EQ(box.RarityDic().size(), 4u);  // kept from the first use
  EXPECT_FALSE(box.itemRarityDisplay.IsNullOrEmpty());
}

}  // namespace
}  // namespace burrow
