/*
 * Tests the air drop manager against a fake cloud, a settable server clock and hand-stepped
 * frames. The fixture builds the player, the items and the manager, and writes each event it hears
 * into `told`, so one comparison checks both which events came and their order. A typical test
 * queues replies with Answer, calls Start to store a record and run Init, steps time with Run or
 * Until, then checks calls, events and Data. Cases that need untouched flags and no delayed calls
 * destroy the manager and create another, whose scene settings must be set again. The last test
 * covers the data file without the fixture.
 */
#include "world/events/AirDropManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/BattleRecords.h"
#include "backend/records/PlayerItemReward.h"
#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "core/ServerClock.h"
#include "core/signin/PlayerProfile.h"
#include "engine/FileUtil.h"
#include "engine/Json.h"
#include "items/PlayerItemsManager.h"
#include "platform/Analytics.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"

namespace burrow {
namespace {

// Server time in ms that the records are placed around, so expected countdowns are the same in
// every run.
constexpr int64_t kNow = 1'700'000'000'000;
// In seconds, unlike the timestamps, hence the factor of 1000 wherever the two meet.
constexpr int kDuration = 3600;
using Strings = std::vector<std::string>;

// Gives the clock an engine object to live on, as Run is handed a component's ref.
struct ClockOwner : engine::Component {
  ServerClock clock;
};

// A record ending `endsInMs` from now (none: never had one), with those ids drawn.
PlayerAirDropData Record(std::optional<int64_t> endsInMs, std::vector<std::string> drawn = {}) {
  PlayerAirDropData d;
  // Without an end the time fields keep their defaults, which Init takes as a player who never had
  // an air drop.
  if (endsInMs) {
    d.duration = kDuration;
    d.expirationTime = kNow + *endsInMs;
    // Worked back from the end: a record that ended 1 s ago started 3601 s before kNow.
    d.timestampStart = d.expirationTime - int64_t(kDuration) * 1000;
    // Each row is rarity, chance, amount. The start test counts on there being two of them.
    d.rewardsConfiguration = {{1, 100, 2}, {3, 20, 1}};
  }
  d.rewardsToBeClaimed = std::move(drawn);
  return d;
}

std::string Reply(bool success, const PlayerAirDropData& record) {
  return std::string(R"({"success":)") + (success ? "true" : "false") +
         R"(,"playerAirDropData":)" + engine::json::Dump(record) + "}";
}

// The reward ids and the number of new items are independent, so a reply can name rewards and
// still bring no new item.
std::string ClaimReply(bool success, std::vector<std::string> ids, int newItems) {
  AirDropClaimDataResponse r;
  r.success = success;
  r.rewardItems = ids;
  for (int i = 0; i < newItems; ++i) {
    PlayerItemReward item;
    item.itemId = "gun";
    // The "new" prefix keeps these instance ids apart from the "old" ones that Stored makes.
    item.instanceId = "new" + std::to_string(i);
    item.durability = 5;
    r.newPlayerItems.push_back(item);
  }
  return engine::json::Dump(r);
}

class AirDropTest : public testing::BackendServiceTest {
 protected:
  AirDropTest() {
    auto& owner = engine_.CreateObject("ServerClock").AddComponent<ClockOwner>();
    // Points into the component, so it is valid as long as the engine keeps that object.
    clock = &owner.clock;
    clock->Set(kNow);
    clock->Run(owner.ref());
    player = &engine_.CreateObject("PlayerData").AddComponent<PlayerData>();
    player->SetBackendService(std::make_shared<BackendServicePlayfab>());
    // Init returns early while the tutorial runs, so the default for the tests is a finished one.
    player->SetFTUEWasCompleted(true);
    items = &engine_.CreateObject("Items").AddComponent<PlayerItemsManager>();
    ItemData gun;
    gun.ID = "gun";
    items->_catalogItems = {gun};
    items->_storageMaxCapacity = 10;
    manager = &engine_.CreateObject("AirDrop").AddComponent<AirDropManager>();
    // The manager's own default is off, and Init would do nothing.
    manager->_featureAvailable = true;
    // Every handler appends to the same list, which is what makes the order between different
    // events visible.
    GameEvents::OnAirDropInitialized.Add(this, [this] { told.push_back("initialized"); });
    GameEvents::OnAirDropRewardsAreCollectable.Add(this, [this] { told.push_back("collectable"); });
    GameEvents::OnStorageCapacityNotEnoughForAirDropRewards.Add(this, [this] { told.push_back("no room"); });
    GameEvents::OnStartWaiting.Add(this, [this] { told.push_back("wait"); });
    GameEvents::OnEndWaiting.Add(this, [this] { told.push_back("end wait"); });
    GameEvents::OnNewPlayerItemsFromAirDrop.Add(
        this, [this](std::vector<PlayerItemReward>& r) { told.push_back("new items " + std::to_string(r.size())); });
    GameEvents::OnAirDropRewardWasClaimed.Add(this, [this](std::vector<std::string>& ids) {
      std::string line = "claimed";
      for (const std::string& id : ids) line += " " + id;
      told.push_back(line);
    });
  }
  ~AirDropTest() override {
    // The events are static and the handlers capture this fixture, so any left behind would be
    // called on a destroyed object in the next test. The two events with parameters have other
    // types and cannot join this list.
    for (auto* e : {&GameEvents::OnAirDropInitialized, &GameEvents::OnAirDropRewardsAreCollectable,
                    &GameEvents::OnStorageCapacityNotEnoughForAirDropRewards, &GameEvents::OnStartWaiting,
                    &GameEvents::OnEndWaiting}) {
      e->RemoveAll(this);
    }
    GameEvents::OnNewPlayerItemsFromAirDrop.RemoveAll(this);
    GameEvents::OnAirDropRewardWasClaimed.RemoveAll(this);
    // The profile is static as well; clearing it keeps one test's record and items out of the
    // next.
    PlayerProfile::playerAirDropData = {};
    PlayerProfile::playerItems.clear();
  }

  // The server's clock back at kNow, then the start with that record stored.
  void Start(const PlayerAirDropData& record) {
    // Earlier frames have moved the clock on, and a record ending at kNow + 5000 would otherwise
    // have less than 5 s left.
    clock->Set(kNow);
    PlayerProfile::playerAirDropData = record;
    manager->Init();
  }
  // `count` items already in storage.
  void Stored(int count) {
    std::vector<profile::PlayerItem> owned;
    for (int i = 0; i < count; ++i) {
      profile::PlayerItem item;
      item.id = "gun";
      item.instanceId = "old" + std::to_string(i);
      item.durability = 3;
      owned.push_back(item);
    }
    PlayerProfile::playerItems = owned;
    // The storage check asks the items manager, not the profile, so the new profile items have to
    // be loaded into it.
    items->LoadPlayerItemsFromServer();
  }
  // Game time in half-second frames; the server clock runs with them.
  void Run(float seconds) {
    // Half a second is exact in binary, so the sum does not drift: Run(1.5f) is exactly three
    // frames.
    for (float t = 0; t < seconds; t += 0.5f) engine_.Step(0.5);
  }
  // Tenth-of-a-second frames until `function` has gone out `count` times (for at most
  // `limit` s); the game time that took.
  float Until(const std::string& function, int count, float limit) {
    float waited = 0;
    // The limit keeps a call that never comes from looping forever; the caller then sees a wait of
    // about `limit`, outside its tolerance.
    while (Calls(function) < count && waited < limit) {
      engine_.Step(0.1);
      waited += 0.1f;
    }
    return waited;
  }
  Strings AirDropCalls() const {
    Strings out;
    for (const auto& call : cloud_->calls) {
      // Matches by substring to catch every air drop function, including ones a test does not
      // expect, while calls of other systems are left out.
      if (call.function.find("AirDrop") != std::string::npos) out.push_back(call.function);
    }
    return out;
  }
  int Calls(const std::string& function) const {
    int n = 0;
    // Compares the whole name, so "generateAirDropRewards" does not count as "generateAirDrop".
    for (const auto& call : cloud_->calls) n += call.function == function;
    return n;
  }

  ServerClock* clock = nullptr;
  PlayerData* player = nullptr;
  PlayerItemsManager* items = nullptr;
  AirDropManager* manager = nullptr;
  std::vector<std::string> told;
};

// What the start does with the stored record, and the order the screens hear it in.
TEST_F(AirDropTest, TheStartFollowsTheStoredRecord) {
  struct Case {
    const char* name;
    bool feature;
    bool tutorialRunning;
    PlayerAirDropData record;
    Strings atInit;    // events raised by Init itself
    Strings calls;     // functions sent by Init
    Strings afterward; // events once the replies are in
    float remaining;
    bool collectable;
  };
  // The two cases that ended while away differ in order. Ids already drawn make the rewards
  // collectable inside Init, before the initialized event; without them the collectable event has
  // to wait for the draw's reply. The running case shows 90'999 ms read as 90 s.
  const Case cases[] = {
      {"never had one", true, false, Record(std::nullopt), {}, {"generateAirDrop"}, {"initialized"}, 90, false},
      {"running", true, false, Record(90'999), {"initialized"}, {}, {"initialized"}, 90, false},
      {"ended while away, drawn", true, false, Record(-1000, {"a", "b"}), {"collectable", "initialized"}, {},
       {"collectable", "initialized"}, 0, true},
      {"ended while away, not drawn", true, false, Record(-1000), {"initialized"}, {"generateAirDropRewards"},
       {"initialized", "collectable"}, 0, true},
      {"feature off", false, false, Record(std::nullopt), {}, {}, {}, 0, false},
      {"feature off, running", false, false, Record(90'999), {}, {}, {}, 0, false},
      {"tutorial running", true, true, Record(std::nullopt), {}, {}, {}, 0, false},
      {"tutorial running, ended", true, true, Record(-1000), {}, {}, {}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager->Data = {};
    cloud_->calls.clear();
    cloud_->replies.clear();
    told.clear();
    // Both replies are queued in every case, so a wrong request would be answered and show up in
    // the calls and events.
    cloud_->Answer("generateAirDrop", Reply(true, Record(90'999)));
    cloud_->Answer("generateAirDropRewards", Reply(true, Record(-1000, {"x"})));
    manager->_featureAvailable = c.feature;
    player->SetFTUEWasCompleted(!c.tutorialRunning);
    ASSERT_EQ(player->FTUEInProgress(), c.tutorialRunning);

    Start(c.record);
    // Checked before any frame is stepped, so only what Init does by itself counts here.
    EXPECT_EQ(told, c.atInit);
    EXPECT_EQ(AirDropCalls(), c.calls);
    // Five frames let the replies in and take only about 0.08 s off the countdown, within the 0.2
    // tolerance below.
    for (int i = 0; i < 5; ++i) engine_.Step(1.0 / 60);
    EXPECT_EQ(told, c.afterward);
    EXPECT_EQ(AirDropCalls(), c.calls) << "nothing more is sent";
    EXPECT_NEAR(manager->Data.RemainingTime, c.remaining, 0.2f);
    EXPECT_EQ(manager->Data.IsCollectable, c.collectable);
    if (c.feature && !c.tutorialRunning) {
      EXPECT_TRUE(manager->IsEnabled());
      EXPECT_EQ(manager->Data.Duration, kDuration);
      EXPECT_EQ(manager->Data.RewardsConfiguration.size(), 2u);
    } else {
      EXPECT_FALSE(manager->IsEnabled());
      EXPECT_EQ(manager->Data.ExpirationTime, 0) << "the record was not even read";
    }
    // A new manager starts clean; the old one's delayed calls go with it.
    engine_.DestroyImmediate(manager->gameObject());
    manager = &engine_.CreateObject("AirDrop").AddComponent<AirDropManager>();
  }
}

// The record's fields land where the screens read them, rarity by its number.
TEST_F(AirDropTest, TheServersRecordIsMappedIntoTheData) {
  // The values set here differ from the defaults, so the test can tell a field Map leaves alone
  // from one it resets. The three rows must give way to the record's two rather than add up to
  // five.
  manager->Data.RemainingTime = 12;
  manager->Data.IsCollectable = true;
  manager->Data.RewardsConfiguration = {{}, {}, {}};
  PlayerAirDropData r = Record(5000, {"i1", "i2"});
  r.rewardsConfiguration = {{4, 5, 1}, {2, 60, 3}};
  manager->Data.Map(r);
  EXPECT_EQ(manager->Data.ExpirationTime, r.expirationTime);
  EXPECT_EQ(manager->Data.TimestampStartTimer, r.timestampStart);
  EXPECT_EQ(manager->Data.Duration, kDuration);
  ASSERT_EQ(manager->Data.RewardsConfiguration.size(), 2u);
  // Rarity travels as a number, so the enumerators' values are part of the agreement with the
  // server: 4 is EPIC and 2 is UNCOMMON.
  EXPECT_EQ(manager->Data.RewardsConfiguration[0].Rarity, ItemData::ItemRarity::EPIC);
  EXPECT_EQ(manager->Data.RewardsConfiguration[0].currentChance, 5);
  EXPECT_EQ(manager->Data.RewardsConfiguration[1].Rarity, ItemData::ItemRarity::UNCOMMON);
  EXPECT_EQ(manager->Data.RewardsConfiguration[1].currentAmount, 3);
  EXPECT_EQ(manager->Data.RewardItemsGenerated, (Strings{"i1", "i2"}));
  EXPECT_EQ(manager->Data.RemainingTime, 12) << "the countdown is the client's";
  EXPECT_TRUE(manager->Data.IsCollectable);
}

// The data holds the whole of the server's table and drawn ids, however many: the screens
// show what fits their tiles.
TEST_F(AirDropTest, TheDataKeepsEveryRowAndIdTheServerSends) {
  // One Data takes all four records in turn, which also proves replacement: after the record with
  // one row, the one with nine must give 9 and not 10.
  for (const size_t n : {size_t(0), size_t(1), size_t(9), size_t(40)}) {
    PlayerAirDropData r = Record(5000);
    r.rewardsConfiguration.clear();
    // The remainder keeps the rarity within 1 to 6, while the chance carries the index, so a lost
    // or swapped row shows.
    for (size_t i = 0; i < n; ++i) r.rewardsConfiguration.push_back({int(i % 6) + 1, int(i), 1});
    for (size_t i = 0; i < n; ++i) r.rewardsToBeClaimed.push_back("id" + std::to_string(i));
    manager->Data.Map(r);
    ASSERT_EQ(manager->Data.RewardsConfiguration.size(), n);
    ASSERT_EQ(manager->Data.RewardItemsGenerated.size(), n);
    for (size_t i = 0; i < n; ++i) {
      EXPECT_EQ(int(manager->Data.RewardsConfiguration[i].Rarity), int(i % 6) + 1) << i;
      EXPECT_EQ(manager->Data.RewardsConfiguration[i].currentChance, int(i)) << i;
      EXPECT_EQ(manager->Data.RewardItemsGenerated[i], "id" + std::to_string(i)) << i;
    }
  }
}

// The countdown is whole seconds of the server's time left, truncated.
TEST_F(AirDropTest, TheCountdownIsTheServersTimeLeftInWholeSeconds) {
  const struct {
    int64_t leftMs;
    // The last ms decides: 90'999 gives 90 and 91'000 gives 91. With 1 ms left the result is 0,
    // yet the air drop still counts as running.
    float seconds;
  } cases[] = {{90'999, 90}, {91'000, 91}, {1, 0}, {3'600'000, 3600}};
  for (const auto& c : cases) {
    manager->Data.ExpirationTime = kNow + c.leftMs;
    // Set to true so that the false checked below can only come from the call.
    manager->Data.IsCollectable = true;
    manager->GetRemainingTime(kNow);
    EXPECT_EQ(manager->Data.RemainingTime, c.seconds) << c.leftMs;
    EXPECT_FALSE(manager->Data.IsCollectable) << c.leftMs;
  }
}

// A refused configuration is asked for again after the scene's delay, until one comes.
TEST_F(AirDropTest, RefusedConfigurationsAreRetriedAfterTheDelay) {
  // The second delay differs from the default of 10, which proves that the retry reads the scene's
  // setting.
  for (const float delay : {10.0f, 4.0f}) {
    SCOPED_TRACE(delay);
    cloud_->calls.clear();
    cloud_->replies.clear();
    told.clear();
    manager->_delayToGenerateNewConfiguration = delay;
    cloud_->Answer("generateAirDrop", Reply(false, {}));
    cloud_->Answer("generateAirDrop", Reply(false, {}));
    // An hour is left, so the countdown cannot end and send a draw during the waits below.
    cloud_->Answer("generateAirDrop", Reply(true, Record(kDuration * 1000)));
    Start(Record(std::nullopt));
    // The first request leaves within Init, before any frame.
    EXPECT_EQ(Calls("generateAirDrop"), 1);
    for (int retry = 1; retry <= 2; ++retry) {
      // The tolerance covers the tenth-of-a-second frames and the time the refusal takes to
      // arrive, as the delay starts only then.
      EXPECT_NEAR(Until("generateAirDrop", retry + 1, 20), delay, 0.25f) << retry;
      EXPECT_EQ(Calls("generateAirDrop"), retry + 1);
    }
    for (int i = 0; i < 5; ++i) engine_.Step(1.0 / 60);
    EXPECT_EQ(told, Strings{"initialized"});
    EXPECT_FALSE(manager->NeedGeneration());
    // Three delays are long enough for any retry still scheduled to show itself.
    Run(3 * delay);
    EXPECT_EQ(Calls("generateAirDrop"), 3) << "a success ends the retries";
    engine_.DestroyImmediate(manager->gameObject());
    manager = &engine_.CreateObject("AirDrop").AddComponent<AirDropManager>();
    manager->_featureAvailable = true;
  }
}

// The countdown runs on game time; at 0 one draw goes out, and while it is pending or
// retried the countdown stands at 0 and no second one starts. A refused draw waits 10 s
// whatever the scene set for the configuration.
TEST_F(AirDropTest, TheEndOfTheCountdownDrawsOnceAndRetriesAFailedDrawEveryTenSeconds) {
  // Different from the draw's 10 s, so a draw retried with the wrong delay would come after about
  // 3 s and fail.
  manager->_delayToGenerateNewConfiguration = 3;
  cloud_->Answer("generateAirDropRewards", Reply(false, {}));
  cloud_->Answer("generateAirDropRewards", Reply(false, {}));
  cloud_->Answer("generateAirDropRewards", Reply(true, Record(0, {"d1", "d2"})));
  Start(Record(5'000));
  EXPECT_EQ(manager->Data.RemainingTime, 5);
  // Four frames of half a second take the 5 s down to 3, with no draw asked for yet.
  Run(2);
  EXPECT_NEAR(manager->Data.RemainingTime, 3, 0.01f);
  EXPECT_EQ(Calls("generateAirDropRewards"), 0);
  EXPECT_NEAR(Until("generateAirDropRewards", 1, 5), 3, 0.15f);
  // The flag holds from the first request until a success, across both refusals, and keeps Update
  // from counting or drawing.
  EXPECT_TRUE(manager->TryingToGenerateRewards());
  for (int retry = 1; retry <= 2; ++retry) {
    EXPECT_NEAR(Until("generateAirDropRewards", retry + 1, 20), 10.0f, 0.25f) << retry;
    EXPECT_EQ(Calls("generateAirDropRewards"), retry + 1);
    EXPECT_EQ(manager->Data.RemainingTime, 0);
  }
  for (int i = 0; i < 5; ++i) engine_.Step(1.0 / 60);
  EXPECT_EQ(told, (Strings{"initialized", "collectable"}));
  EXPECT_TRUE(manager->Data.IsCollectable);
  EXPECT_FALSE(manager->TryingToGenerateRewards());
  EXPECT_EQ(manager->Data.RewardItemsGenerated, (Strings{"d1", "d2"}));
  // Long enough for three more retries, had the success not ended them.
  Run(30);
  EXPECT_EQ(Calls("generateAirDropRewards"), 3);
  EXPECT_EQ(manager->Data.RemainingTime, 0);

  // Held by the server: one draw on its way, the countdown frozen at 0.
  engine_.DestroyImmediate(manager->gameObject());
  manager = &engine_.CreateObject("AirDrop").AddComponent<AirDropManager>();
  manager->_featureAvailable = true;
  cloud_->calls.clear();
  // Replies are kept back from here on, so the draw stays pending for as long as the test wants.
  cloud_->hold = true;
  Start(Record(1'000));
  // The countdown ends after 1 s; in the other 29 s Update runs on with the draw pending and must
  // not send another.
  Run(30);
  EXPECT_EQ(Calls("generateAirDropRewards"), 1);
  EXPECT_EQ(manager->Data.RemainingTime, 0);
  EXPECT_FALSE(manager->Data.IsCollectable);
  cloud_->hold = false;
  cloud_->Release();
}

// The return from the background sets the countdown from the event's server time, within
// 0 and the duration, unless the rewards wait to be claimed.
TEST_F(AirDropTest, TheReturnFromTheBackgroundClampsTheCountdown) {
  const struct {
    const char* name;
    int64_t leftMs;
    bool collectable;
    float remaining;
  } cases[] = {
      {"ended while away", -5'000, false, 0},
      {"clock jump", 2 * int64_t(kDuration) * 1000, false, kDuration},
      {"within", 1'500'999, false, 1500},
      {"collectable", -5'000, true, 77},
  };
  for (const auto& c : cases) {
    manager->Data.Duration = kDuration;
    // The fixture's clock stays at kNow while the event carries a time 60 s later. Reading the
    // clock instead would make the "within" case 1560 rather than 1500.
    manager->Data.ExpirationTime = kNow + 60'000 + c.leftMs;
    manager->Data.IsCollectable = c.collectable;
    // A marker that no calculation here gives, so finding 77 again means the countdown was not
    // touched.
    manager->Data.RemainingTime = 77;
    // Goes through the event, so the subscription made in Awake is tested too.
    GameEvents::OnResumeFromBackground.Invoke(kNow + 60'000);
    EXPECT_EQ(manager->Data.RemainingTime, c.remaining) << c.name;
  }
}

// A claim: the room in storage first, then the server; the screens hear the outcome and a
// new air drop is asked for 30 s after a success.
TEST_F(AirDropTest, AClaimChecksTheRoomThenTellsTheOutcome) {
  struct Case {
    const char* name;
    int capacity;
    int stored;
    bool success;
    int newItems;
    Strings calls;
    Strings events;
  };
  // Two items are drawn in each case. Capacity 5 with 3 stored leaves exactly 2, which is enough;
  // capacity 4 leaves 1, so no request is sent and "end wait" comes without a "wait". With no new
  // items in the reply that event is skipped, but the claim is still announced.
  const Case cases[] = {
      {"room for exactly the drawn items", 5, 3, true, 2, {"claimAirDropRewards"},
       {"wait", "new items 2", "claimed d1 d2", "end wait"}},
      {"one short", 4, 3, true, 2, {}, {"no room", "end wait"}},
      {"nothing new in the reply", 9, 0, true, 0, {"claimAirDropRewards"}, {"wait", "claimed d1 d2", "end wait"}},
      {"refused", 9, 0, false, 0, {"claimAirDropRewards"}, {"wait", "end wait"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Also drops the delayed request of the case before, which would otherwise count in this one.
    engine_.DestroyImmediate(manager->gameObject());
    manager = &engine_.CreateObject("AirDrop").AddComponent<AirDropManager>();
    manager->_featureAvailable = true;
    items->_storageMaxCapacity = c.capacity;
    // The items are loaded before the claim, which compares the room left with the drawn ids.
    Stored(c.stored);
    // Ended and already drawn, so the rewards are collectable at once without a draw request.
    Start(Record(-1000, {"d1", "d2"}));
    ASSERT_TRUE(manager->Data.IsCollectable);
    cloud_->calls.clear();
    cloud_->replies.clear();
    told.clear();
    cloud_->Answer("claimAirDropRewards", ClaimReply(c.success, {"d1", "d2"}, c.newItems));
    cloud_->Answer("generateAirDrop", Reply(true, Record(kDuration * 1000)));
    auto analytics = std::make_shared<platform::RecordingAnalytics>();
    // Routes tracking to the recorder until the end of this case.
    platform::ScopedAnalytics scoped(analytics);

    GameEvents::OnClaimAirDropRewards.Invoke();
    Run(1);
    EXPECT_EQ(AirDropCalls(), c.calls);
    EXPECT_EQ(told, c.events);
    int claims = 0;
    for (const auto& e : analytics->events) {
      // rfind from position 0 matches only at the start of the name, so this is a prefix test.
      if (e.name.rfind("air_drop_claim", 0) != 0) continue;
      ++claims;
      EXPECT_EQ(e.params, (platform::IAnalytics::Params{{"items", "d1,d2"}}));
    }
    // A case's reply alone does not decide: "one short" has a successful one queued, but its claim
    // never goes out.
    const bool claimed = c.success && !c.calls.empty();
    EXPECT_EQ(claims, claimed ? 1 : 0);
    // The items manager takes the new items from the event: 3 stored and 2 new make 5, while a
    // refused claim leaves the count as it was.
    EXPECT_EQ(items->StorageItems().size(), size_t(c.stored + (claimed ? c.newItems : 0)));
    EXPECT_EQ(manager->IsEnabled(), !claimed);
    EXPECT_EQ(manager->NeedGeneration(), claimed);
    EXPECT_TRUE(manager->Data.IsCollectable) << "stays until the next configuration";

    // With the second already run this makes 29 s, just short of the delay after a claim; the next
    // two seconds pass it and let the reply in.
    Run(28);
    EXPECT_EQ(Calls("generateAirDrop"), 0) << "asked for before 30 s";
    Run(2);
    EXPECT_EQ(Calls("generateAirDrop"), claimed ? 1 : 0);
    if (claimed) {
      // The new record brings no drawn ids and a running countdown, which ends the claimed state.
      EXPECT_FALSE(manager->Data.IsCollectable);
      EXPECT_TRUE(manager->Data.RewardItemsGenerated.empty());
      EXPECT_TRUE(manager->IsEnabled());
    }
  }
}

// A second claim while the first waits for the server sends nothing more.
TEST_F(AirDropTest, OneClaimIsOnItsWayAtATime) {
  Start(Record(-1000, {"d1"}));
  cloud_->calls.clear();
  cloud_->Answer("claimAirDropRewards", ClaimReply(true, {"d1"}, 1));
  // The reply is held, so the second event arrives while the first claim is still waiting.
  cloud_->hold = true;
  GameEvents::OnClaimAirDropRewards.Invoke();
  Run(1);
  GameEvents::OnClaimAirDropRewards.Invoke();
  Run(1);
  EXPECT_EQ(Calls("claimAirDropRewards"), 1);
  EXPECT_TRUE(manager->Claiming());
  cloud_->hold = false;
  cloud_->Release();
  // Gives the released reply frames in which to resume the claim and clear its flag.
  Run(1);
  EXPECT_FALSE(manager->Claiming());
  int claimed = 0;
  // Adds one for each line that starts with "claimed", as the ids follow in the same line.
  for (const std::string& line : told) claimed += line.rfind("claimed", 0) == 0;
  EXPECT_EQ(claimed, 1);
  EXPECT_EQ(Calls("claimAirDropRewards"), 1);
}

// The end of the tutorial starts the air drop after the scene's delay of game time.
TEST_F(AirDropTest, TheEndOfTheTutorialStartsItAfterTheDelay) {
  // The first Init must find the tutorial running and send nothing, so that the later request can
  // only come from its end.
  player->SetFTUEWasCompleted(false);
  Start(Record(std::nullopt));
  EXPECT_TRUE(AirDropCalls().empty());
  cloud_->Answer("generateAirDrop", Reply(true, Record(kDuration * 1000)));
  // The flag goes first: the delayed Init checks it again, and a tutorial still running would stop
  // it.
  player->SetFTUEWasCompleted(true);
  TutorialState::OnCompleted.Invoke();
  // One second short of the default delay of 65 s; the three frames after it reach 65.5 s, which
  // leaves time for the reply.
  Run(64);
  EXPECT_EQ(Calls("generateAirDrop"), 0);
  Run(1.5f);
  EXPECT_EQ(Calls("generateAirDrop"), 1);
  EXPECT_EQ(told, Strings{"initialized"});
}

// The data file: read as it is, a clear error when missing or malformed.
TEST(AirDropDataTest, TheFileIsReadOrRefusedWithItsPath) {
  const AirDropSystemData shipped = LoadAirDropSystemData(std::string(BURROW_DATA_DIR) + "/world/air_drop.json");
  EXPECT_FALSE(shipped.RewardsConfiguration.empty());
  // The file holds only the editor's values, so before a server record is mapped there is no air
  // drop.
  EXPECT_EQ(shipped.ExpirationTime, 0);

  const std::string dir = ::testing::TempDir();
  const struct {
    const char* name;
    const char* text;  // none: no file
  } cases[] = {
      {"missing", nullptr},
      {"not json", "{ nope"},
      {"a row that is not a record", R"({"RewardsConfiguration":[3]})"},
      {"bounds out of order", R"({"MinTimeToClaimReward":10,"MaxTimeToClaimReward":5})"},
  };
  for (const auto& c : cases) {
    // The case's index, taken from its distance to the start of the array, gives each case a file
    // of its own.
    const std::string path = dir + "/air_drop_" + std::to_string(&c - cases) + ".json";
    // A file left by an earlier run would make the "missing" case find something to read.
    std::remove(path.c_str());
    if (c.text) {
      FILE* f = std::fopen(path.c_str(), "w");
      ASSERT_TRUE(f);
      std::fputs(c.text, f);
      // Closing writes the buffered text out before the loader opens the file.
      std::fclose(f);
    }
    try {
      (void)LoadAirDropSystemData(path);
      // Reached only if the loader returned instead of throwing.
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const std::runtime_error& e) {
      // The path has to be in the message whether the file is absent, unreadable as JSON or out of
      // bounds, so the error says which file to mend.
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace burrow
