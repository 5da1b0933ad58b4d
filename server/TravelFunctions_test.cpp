// Travel on the local backend, against the repository's game data: a bar of 30 energy that
// regains 1 every 600 s, 2 energy per HC, 5 energy per video for 3 videos refilled after
// 14 400 s; paths of 20 s (shelter to the first location) and 35 s (to the second), walked
// at 1 s and boosted at 0.25 s per unit, 0.1 energy per unit and 30 boost seconds per energy;
// the first location's third point opens the second location.

#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "backend/records/SharedResponses.h"
#include "backend/records/TravelRecords.h"
#include "server/ServerTestSupport.h"

namespace platform {
namespace {
namespace json = engine::json;
using testing::kTestNow;

// One regeneration interval in milliseconds, the unit of the stored stamps and of now_; replies
// give the same span as 600 seconds.
constexpr int64_t kInterval = 600'000;
constexpr const char* kFirst = "global_location_0";
constexpr const char* kSecond = "global_location_1";

// A complete progress entry, used both as stored state and as what a client sends. Every field is
// filled in because updateGlobalLocationsData refuses an entry that carries only a uid. The amount
// counts won points, so 3 means that points 0, 1 and 2 are done.
json::Value LocationProgress(const std::string& uid, int amount, bool locked = false) {
  return {{"uid", uid},         {"mainProgressAmount", amount}, {"mainProgressCompleted", false},
          {"isEvent", false},   {"eventStarted", false},        {"eventTimestampStart", 0},
          {"eventDuration", 0}, {"eventFinished", false},       {"isLocked", locked}};
}

// The helpers read and write a player's stored slices directly, so a test can set up a state that
// no sequence of calls would reach quickly. The calls under test then run against that state at
// the time held in now_, which tests move by hand.
class TravelFunctionsTest : public testing::ServerTest {
 protected:
  // The flag decides whether the developer functions answer. It is off here, so a plain test sees
  // them refused, and TravelDebugTest turns it on.
  explicit TravelFunctionsTest(bool debug = false) : ServerTest(debug) {}

  // Every call uses a new device id, dev-1, dev-2 and so on, so each row of a case table starts
  // from its own account and nothing left by one row can reach the next.
  Player Fresh() { return NewPlayer("dev-" + std::to_string(++players_)); }

  // A player with `energy` stamped at `stamp` and the locations' progress given.
  Player WithEnergy(double energy, int64_t stamp, json::Value locations = json::Value::array()) {
    Player p = Fresh();
    // Starts from the record the new account already has and replaces three fields, so the rest
    // stays as account creation left it. By default the location list is empty, which also means
    // no location has a stored lock.
    json::Value progress = State(p, kStatePlayerProgressData);
    progress["energyAmount"] = energy;
    progress["energyForTravellingRegenerationTimestamp"] = stamp;
    progress["globalLocationsProgress"] = std::move(locations);
    SetState(p, kStatePlayerProgressData, progress);
    return p;
  }

  // Replaces one field of the stored progress without a server call, so it settles neither energy
  // nor a journey.
  void SetProgress(const Player& p, const std::string& key, const json::Value& value) {
    json::Value progress = State(p, kStatePlayerProgressData);
    progress[key] = value;
    SetState(p, kStatePlayerProgressData, progress);
  }
  // Overwrites the given keys of the stored team record and keeps the others, which lets a test
  // put a journey in progress without paying for it.
  void SetTeam(const Player& p, const json::Value& fields) {
    json::Value team = State(p, kStateExplorerTeamData);
    team.update(fields);
    SetState(p, kStateExplorerTeamData, team);
  }

  double Energy(const Player& p) { return State(p, kStatePlayerProgressData)["energyAmount"].get<double>(); }
  int64_t Stamp(const Player& p) {
    return State(p, kStatePlayerProgressData)["energyForTravellingRegenerationTimestamp"].get<int64_t>();
  }
  json::Value Team(const Player& p) { return State(p, kStateExplorerTeamData); }

  // The call is refused with `text` and leaves every slice it could touch as it was.
  template <class R>
  void ExpectRefused(const Player& p, const std::string& function, const json::Value& params, const std::string& text) {
    // The slices are copied before the call and compared whole afterwards. The comparison is
    // exact, so a refused call that charged the wallet, changed the energy or its stamp, or ended
    // a journey would fail here even if its reply were right.
    const json::Value progress = State(p, kStatePlayerProgressData);
    const json::Value team = State(p, kStateExplorerTeamData);
    const json::Value wallet = State(p, kStateVirtualCurrency);
    const json::Value reply = Call(p, function, params);
    const R r = Decoded<R>(reply);
    EXPECT_FALSE(r.success) << function;
    // A refusal's text may arrive under errorCode or under error; errorCode is taken when both are
    // there.
    EXPECT_EQ(reply.contains("errorCode") ? reply["errorCode"] : reply["error"], text) << function;
    EXPECT_EQ(State(p, kStatePlayerProgressData), progress) << function;
    EXPECT_EQ(State(p, kStateExplorerTeamData), team) << function;
    EXPECT_EQ(State(p, kStateVirtualCurrency), wallet) << function;
  }

  int players_ = 0;
};

// The same fixture and helpers with the developer functions switched on, for tests that need
// addExplorerBackpackResources or setEnergyForTravelling.
class TravelDebugTest : public TravelFunctionsTest {
 protected:
  TravelDebugTest() : TravelFunctionsTest(true) {}
};

// Regeneration adds one energy per whole interval since the stamp and moves the stamp forward by
// just those intervals, so waiting time is not lost. With 20 energy and a stamp 1 900 s old, three
// intervals give 23 and the new stamp is 100 s before now. Once the bar is full the remainder is
// dropped and the stamp becomes now.
TEST_F(TravelFunctionsTest, EnergyRegeneratesWholeIntervalsUpToTheCap) {
  struct Case {
    double energy;
    int64_t sinceStamp;  // ms before now
    double energyAfter;
    int64_t stampAfter;  // ms before now
  };
  const Case cases[] = {
      {20, kInterval - 100, 20, kInterval - 100},  // not a whole interval yet
      {20, kInterval, 21, 0},                      // exactly one
      {20, 3 * kInterval + 100'000, 23, 100'000},  // the part interval carries over
      {29, 5 * kInterval, 30, 0},                  // capped, stamp at now once full
      {30, 7 * kInterval, 30, 0},                  // full: the stamp follows the clock
      {20, -kInterval, 20, -kInterval},            // a stamp ahead of us gives nothing
  };
  // Both stamp columns are offsets back from kTestNow, so a negative one lies in the future. The
  // stored record is checked as well as the reply, since the next call settles from what was
  // stored.
  for (const Case& c : cases) {
    const Player p = WithEnergy(c.energy, kTestNow - c.sinceStamp);
    const auto r = Decoded<burrow::EnergyForTravellingResponse>(Call(p, "regenerateEnergyForTravelling"));
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.energyAmount, c.energyAfter) << c.energy << " " << c.sinceStamp;
    EXPECT_EQ(r.regenerationTime, 600);
    EXPECT_EQ(r.now, kTestNow);
    EXPECT_EQ(Energy(p), c.energyAfter);
    EXPECT_EQ(Stamp(p), kTestNow - c.stampAfter) << c.energy << " " << c.sinceStamp;
  }
}

// The energy functions read and write the energy fields of the progress record alone: the
// rest of it, the locations above all, stays as it was stored; a record of the wrong kind
// still fails the call saying so.
TEST_F(TravelFunctionsTest, EnergyCallsChangeTheEnergyFieldsAndLeaveTheRestOfTheProgressAsStored) {
  // One open and one locked entry, so a call that rebuilt the list or changed a lock would show up
  // in the comparison.
  const json::Value locations = json::Value::array({LocationProgress(kFirst, 3), LocationProgress(kSecond, 0, true)});
  // The list names the fields a call may change besides the energy amount and its stamp, which are
  // added to every row in the loop.
  struct Case {
    const char* function;
    json::Value params;
    std::vector<std::string> changed;
  } cases[] = {
      {"regenerateEnergyForTravelling", json::Value::object(), {}},
      {"getEnergyForTravellingByAd", {{"amount", 5}}, {"remainingAdsForEnergy"}},
      {"buyEnergyForTravelling", {{"energyAmount", 4}, {"hc", 2}}, {}},
      {"getTravelInformation", {{"distanceInSeconds", 20}}, {}},
  };
  for (Case& c : cases) {
    // One interval has passed: each settles the bar first.
    const Player p = WithEnergy(20, kTestNow - kInterval, locations);
    // Both fields must change in every row: the due interval alone takes 20 to 21 and moves the
    // stamp to now. The video then makes it 26 and the purchase 25, while getTravelInformation
    // only settles.
    c.changed.insert(c.changed.end(), {"energyAmount", "energyForTravellingRegenerationTimestamp"});
    // A field the server has no use for must survive too. Writing back only the fields the server
    // knows would drop it.
    SetProgress(p, "someFieldOfALaterClient", {{"kept", true}});
    // Enough HC for the purchase row, where 4 energy cost 2; a refused purchase would leave the
    // energy unchanged and fail the check below.
    SetWallet(p, 50, 0);
    const json::Value before = State(p, kStatePlayerProgressData);
    Call(p, c.function, c.params);
    json::Value after = State(p, kStatePlayerProgressData);
    // Each allowed field must differ, and is then set back to its old value. After the loop one
    // comparison of the whole record proves that nothing else moved, without listing the other
    // fields.
    for (const std::string& key : c.changed) {
      EXPECT_NE(after[key], before[key]) << c.function << " " << key;
      after[key] = before[key];
    }
    EXPECT_EQ(after, before) << c.function;
  }

  // An array stored where an object belongs. The call must end in a script error, not in an
  // ordinary refusal, so the raw reply is examined, and the stored value must not be replaced by a
  // fresh record.
  const Player broken = Fresh();
  SetState(broken, kStatePlayerProgressData, json::Value::array({1}));
  const json::Value raw = CallRaw(broken, "regenerateEnergyForTravelling");
  EXPECT_EQ(ScriptError(raw), "JavascriptException");
  EXPECT_NE(raw.dump().find("is a array, not a object"), std::string::npos) << raw.dump();
  EXPECT_EQ(State(broken, kStatePlayerProgressData), json::Value::array({1}));
}

// The amount is first cut to the room left in the bar, then priced at 2 energy per HC, rounded up.
// Asking for 15 at 20 energy buys 10 for 5 HC, so 9 becomes 4; asking for 3 costs 2 HC, so 9
// becomes 7. A full bar or a negative amount is a success that buys and charges nothing.
TEST_F(TravelFunctionsTest, EnergyBoughtAtTheServersPriceAndOnlyWhatFits) {
  struct Case {
    double energy;
    int64_t asked;
    int64_t hc;
    bool ok;
    double energyAfter;
    int64_t hcAfter;
  };
  const Case cases[] = {
      {20, 10, 5, true, 30, 0},   // exactly enough HC
      {20, 10, 4, false, 20, 4},  // one short
      {20, 15, 9, true, 30, 4},   // only the 10 that fit are bought
      {20, 3, 9, true, 23, 7},    // a half HC is a whole one
      {30, 5, 9, true, 30, 9},    // full: nothing bought, nothing paid
      {20, -4, 9, true, 20, 9},
  };
  for (const Case& c : cases) {
    const Player p = WithEnergy(c.energy, kTestNow);
    SetWallet(p, c.hc, 100);
    // The client's price is 1 HC in every row, whatever the amount. The rows expect other charges,
    // which shows that the server uses its own price and not the one sent.
    const json::Value params = {{"energyAmount", c.asked}, {"hc", 1}};
    if (!c.ok) {
      ExpectRefused<burrow::BuyEnergyForTravellingResponse>(p, "buyEnergyForTravelling", params,
                                                            "REFUSED_NOT_ENOUGH_HC");
      continue;
    }
    const auto r = Decoded<burrow::BuyEnergyForTravellingResponse>(Call(p, "buyEnergyForTravelling", params));
    EXPECT_TRUE(r.success) << c.energy << " " << c.asked;
    EXPECT_EQ(r.energyAmount, c.energyAfter) << c.energy << " " << c.asked;
    EXPECT_EQ(r.hc, c.hcAfter) << c.energy << " " << c.asked;
    EXPECT_EQ(Energy(p), c.energyAfter);
    EXPECT_EQ(State(p, kStateVirtualCurrency)["HC"], c.hcAfter);
  }
}

// Two due intervals raise 20 to 22, and the 8 bought fill the bar exactly. They cost 4 HC, all the
// wallet holds, so charging the 5 the client showed could not succeed. The difference is only
// logged, and the stamp is now because the bar is full.
TEST_F(TravelFunctionsTest, BuyingSettlesTheBarFirstAndAFullBarKeepsItsStampAtNow) {
  const Player p = WithEnergy(20, kTestNow - 2 * kInterval);  // 22 once settled
  SetWallet(p, 4, 0);
  const auto r = Decoded<burrow::BuyEnergyForTravellingResponse>(
      Call(p, "buyEnergyForTravelling", {{"energyAmount", 8}, {"hc", 5}}));
  EXPECT_TRUE(r.success);
  EXPECT_EQ(r.energyAmount, 30);
  EXPECT_EQ(r.hc, 0);
  EXPECT_EQ(Stamp(p), kTestNow);
  EXPECT_TRUE(log_.Contains("Local backend: buyEnergyForTravelling charges 4, the client showed 5"));
}

// The amount of 50 in the request has no effect. Each video gives 5, so 17 goes to 22, 27 and then
// 30, the last one cut by the cap. The video that leaves none also starts the refill wait.
TEST_F(TravelFunctionsTest, VideosGiveTheGameDataAmountUntilNoneAreLeftThenRefillAfterTheirTime) {
  const Player p = WithEnergy(17, kTestNow);
  int64_t emptied = 0;
  for (int i = 0; i < 3; ++i) {
    // The videos are a second apart so that the time of the last one differs from the first. The
    // refill stamp and the energy stamp must both hold that last time, kTestNow + 2 000.
    now_ = kTestNow + i * 1000;
    const auto r = Decoded<burrow::GetEnergyByAdResponse>(Call(p, "getEnergyForTravellingByAd", {{"amount", 50}}));
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.energyAmount, std::min(30, 17 + 5 * (i + 1)));
    EXPECT_EQ(r.remainingAds, 2 - i);
    EXPECT_EQ(r.now, now_);
    emptied = now_;
  }
  EXPECT_EQ(Stamp(p), emptied);  // the third video filled the bar
  EXPECT_EQ(State(p, kStatePlayerProgressData)["timestampStartRefillAdsForEnergy"], emptied);
  ExpectRefused<burrow::GetEnergyByAdResponse>(p, "getEnergyForTravellingByAd", {{"amount", 5}}, "REFUSED_LIMIT");

  // The wait counts from the last video, not the first. A refill asked for too early is still a
  // success, but it reports 0 videos; 2 000 ms before the due time it gives all three back.
  const int64_t due = emptied + 14'400'000;
  now_ = due - 2001;  // the client's wait may end up to the tolerance early, no sooner
  auto r = Decoded<burrow::GetEnergyByAdResponse>(Call(p, "refillEnergyAds"));
  EXPECT_TRUE(r.success);
  EXPECT_EQ(r.remainingAds, 0);
  now_ = due - 2000;
  r = Decoded<burrow::GetEnergyByAdResponse>(Call(p, "refillEnergyAds"));
  EXPECT_TRUE(r.success);
  EXPECT_EQ(r.remainingAds, 3);
  EXPECT_EQ(r.energyAmount, 30);
  // A stamp of 0 means no refill wait is running. If it kept the old time, the next empty supply
  // could look long overdue.
  EXPECT_EQ(State(p, kStatePlayerProgressData)["timestampStartRefillAdsForEnergy"], 0);
  EXPECT_EQ(State(p, kStatePlayerProgressData)["remainingAdsForEnergy"], 3);
  // With videos left a refill changes nothing.
  r = Decoded<burrow::GetEnergyByAdResponse>(Call(p, "refillEnergyAds"));
  EXPECT_EQ(r.remainingAds, 3);
}

// unlockGlobalLocation needs a won point that names the location. A refused unlock must leave the
// stored list alone, while a location that is open from the start succeeds without gaining an
// entry.
TEST_F(TravelFunctionsTest, ALocationOpensOnlyOnceACompletedPointNamesIt) {
  struct Case {
    json::Value locations;
    std::string uid;
    bool ok;
  };
  // The point that opens the second location has index 2, so an amount of 2 falls one short and 3
  // is enough. The fourth row has a locked entry already stored, which must be opened in place and
  // not added again.
  const std::vector<Case> cases = {
      {json::Value::array(), kSecond, false},
      {json::Value::array({LocationProgress(kFirst, 2)}), kSecond, false},  // its point 2 not yet won
      {json::Value::array({LocationProgress(kFirst, 3)}), kSecond, true},
      {json::Value::array({LocationProgress(kFirst, 3), LocationProgress(kSecond, 0, true)}), kSecond, true},
      {json::Value::array({LocationProgress(kFirst, 10)}), "global_location_2", false},  // named elsewhere
      {json::Value::array({LocationProgress(kFirst, 10)}), "no_such_location", false},
      {json::Value::array(), kFirst, true},  // the first is always open
      {json::Value::array(), "zizeriz", true},
  };
  for (const Case& c : cases) {
    const Player p = WithEnergy(20, kTestNow, c.locations);
    if (!c.ok) {
      ExpectRefused<burrow::PlayerProgressDataResponse>(p, "unlockGlobalLocation", {{"global_location_uid", c.uid}},
                                                        "REFUSED_LOCKED");
      continue;
    }
    const auto r =
        Decoded<burrow::PlayerProgressDataResponse>(Call(p, "unlockGlobalLocation", {{"global_location_uid", c.uid}}));
    EXPECT_TRUE(r.success) << c.uid;
    // Opening the second location reaches its story checkpoint, handed over with this reply.
    const bool opened = c.uid == kSecond && (c.locations.size() < 2 || c.locations[1]["isLocked"] == true);
    EXPECT_EQ(r.storyProgressUpdated, opened) << c.uid;
    // A missing entry for the second location is added, so one stored entry becomes two, and two
    // stay two. For the other accepted locations the list stays empty.
    EXPECT_EQ(r.playerProgressData.globalLocationsProgress.size(),
              std::max<size_t>(c.locations.size(), c.uid == kSecond ? 2 : 0));
    for (const auto& entry : r.playerProgressData.globalLocationsProgress) EXPECT_FALSE(entry.isLocked) << entry.uid;
    const json::Value stored = State(p, kStatePlayerProgressData)["globalLocationsProgress"];
    EXPECT_EQ(stored.size(), r.playerProgressData.globalLocationsProgress.size());
    for (const json::Value& entry : stored) EXPECT_EQ(entry["isLocked"], false);
  }
}

// The same player serves all the refusals, since none of them may change anything. An unknown uid,
// a locked location and a missing parameter each have their own code, and the first location is
// accepted even though it has no stored entry.
TEST_F(TravelFunctionsTest, TheCurrentLocationMustBeKnownOpenAndNotWhileTravelling) {
  const Player p = WithEnergy(20, kTestNow, json::Value::array({LocationProgress(kSecond, 0, true)}));
  ExpectRefused<burrow::ExplorerTeamDataResponse>(p, "updateCurrentGlobalLocation", {{"globalLocationUID", "nowhere"}},
                                                  "REFUSED_NOT_FOUND");
  ExpectRefused<burrow::ExplorerTeamDataResponse>(p, "updateCurrentGlobalLocation", {{"globalLocationUID", kSecond}},
                                                  "REFUSED_LOCKED");
  ExpectRefused<burrow::ExplorerTeamDataResponse>(p, "updateCurrentGlobalLocation", {}, "REFUSED_BAD_REQUEST");
  const auto r = Decoded<burrow::ExplorerTeamDataResponse>(
      Call(p, "updateCurrentGlobalLocation", {{"globalLocationUID", kFirst}}));
  EXPECT_TRUE(r.success);
  EXPECT_EQ(r.explorerTeamData.currentGlobalLocation, kFirst);
  EXPECT_EQ(r.now, kTestNow);
  EXPECT_EQ(Team(p)["currentGlobalLocation"], kFirst);

  // Puts a 20 s journey that starts now straight into the team record. It is still on at this
  // time, so the location may not be changed, not even to the journey's own goal.
  SetTeam(p, {{"currentGoalGlobalLocation", "zizeriz"}, {"timestampStartTraveling", kTestNow}, {"travelDuration", 20}});
  ExpectRefused<burrow::ExplorerTeamDataResponse>(p, "updateCurrentGlobalLocation", {{"globalLocationUID", "zizeriz"}},
                                                  "REFUSED_BUSY");
}

// Duration and cost come from the path between the two locations. The plain journey of 20 units
// takes 20 s and costs 2; boosted it takes 20 × 0.25 = 5 s and costs 3.
TEST_F(TravelFunctionsTest, AJourneyCostsThePathsEnergyAndArrivesAtItsEndWithinTheTolerance) {
  struct Case {
    bool boost;
    int duration;
    int cost;
  };
  for (const Case c : {Case{false, 20, 2}, Case{true, 5, 3}}) {
    const Player p = WithEnergy(30, kTestNow);
    // The distance, boosted duration and boosted cost sent here fit neither row, so using any of
    // them would give other results than expected.
    const json::Value params = {{"goalGlobalLocationUID", kFirst},
                                {"distanceInSeconds", 99.5},
                                {"boost", c.boost},
                                {"boostedDurationInSeconds", 1},
                                {"boostedEnergyCost", 0}};
    const auto r = Decoded<burrow::StartTravellingResponse>(Call(p, "startTravelling", params));
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.cost, c.cost);
    EXPECT_EQ(r.energyAmount, 30 - c.cost);
    EXPECT_EQ(r.explorerTeamData.travelDuration, c.duration);
    EXPECT_EQ(r.explorerTeamData.travelBoosted, c.boost);
    EXPECT_EQ(r.explorerTeamData.timestampStartTraveling, kTestNow);
    EXPECT_EQ(r.explorerTeamData.currentGoalGlobalLocation, kFirst);
    EXPECT_EQ(Stamp(p), kTestNow);  // a full bar starts regenerating now

    // One tolerance before the end the journey is still on; at the tolerance it is over.
    now_ = kTestNow + c.duration * 1000 - 2001;
    // An energy call also settles a journey that has ended, so it serves here to move the state
    // on. For the 20 s journey the team is still travelling at 17 999 ms and has arrived at 18
    // 000.
    Call(p, "regenerateEnergyForTravelling");
    EXPECT_EQ(Team(p)["currentGoalGlobalLocation"], kFirst);
    now_ += 1;
    Call(p, "regenerateEnergyForTravelling");
    EXPECT_EQ(Team(p)["currentGlobalLocation"], kFirst);
    EXPECT_EQ(Team(p)["currentGoalGlobalLocation"], "");
    EXPECT_EQ(Team(p)["timestampStartTraveling"], 0);
    EXPECT_EQ(Team(p)["travelDuration"], 0);
    EXPECT_EQ(Team(p)["travelBoosted"], false);
    // The next row expects its journey to start at kTestNow, so the clock goes back first.
    now_ = kTestNow;
  }
}

// With 1 energy the player cannot afford any of these journeys, yet an unknown or locked goal is
// reported as such. The goal is therefore judged before the energy.
TEST_F(TravelFunctionsTest, AJourneyIsRefusedForUnknownLockedOrBusyGoalsAndShortEnergy) {
  const json::Value base = {
      {"distanceInSeconds", 20.0}, {"boost", false}, {"boostedDurationInSeconds", 0}, {"boostedEnergyCost", 0}};
  auto to = [&](const std::string& goal) {
    json::Value params = base;
    params["goalGlobalLocationUID"] = goal;
    return params;
  };
  const Player p = WithEnergy(1, kTestNow);
  ExpectRefused<burrow::StartTravellingResponse>(p, "startTravelling", to("nowhere"), "REFUSED_NOT_FOUND");
  ExpectRefused<burrow::StartTravellingResponse>(p, "startTravelling", to(kSecond), "REFUSED_LOCKED");
  ExpectRefused<burrow::StartTravellingResponse>(p, "startTravelling", to(kFirst), "REFUSED_NOT_ENOUGH_ENERGY");
  ExpectRefused<burrow::StartTravellingResponse>(p, "startTravelling", {{"goalGlobalLocationUID", kFirst}},
                                                 "REFUSED_BAD_REQUEST");
  // The path costs 2, so the bar may be emptied to exactly 0. The next start finds no energy
  // either, but it is answered as busy because this journey is still on.
  SetProgress(p, "energyAmount", 2);  // exactly enough
  EXPECT_TRUE(Decoded<burrow::StartTravellingResponse>(Call(p, "startTravelling", to(kFirst))).success);
  EXPECT_EQ(Energy(p), 0);
  ExpectRefused<burrow::StartTravellingResponse>(p, "startTravelling", to("zizeriz"), "REFUSED_BUSY");
}

TEST_F(TravelFunctionsTest, ASpeedUpPaysTheRestOfTheJourneyLessTheTolerance) {
  // The second location is given an unlocked entry, because a journey to it would otherwise be
  // refused.
  const Player p =
      WithEnergy(30, kTestNow, json::Value::array({LocationProgress(kFirst, 3), LocationProgress(kSecond, 0)}));
  ExpectRefused<burrow::StartTravellingResponse>(p, "speedUpTravel", {{"distanceInSeconds", 10}, {"cost", 1}},
                                                 "REFUSED_NOT_READY");
  const json::Value params = {{"goalGlobalLocationUID", kSecond},
                              {"distanceInSeconds", 35.0},
                              {"boost", false},
                              {"boostedDurationInSeconds", 0},
                              {"boostedEnergyCost", 0}};
  // 35 units at 0.1 are 3.5 energy, charged as 4, which leaves 26.
  ASSERT_TRUE(Decoded<burrow::StartTravellingResponse>(Call(p, "startTravelling", params)).success);  // 35 s, 4
  EXPECT_EQ(Energy(p), 26);

  now_ = kTestNow + 2'999;  // 32.001 s left: 30.001 priced, two energy
  // One energy is enough for one price step but not for two, so a single millisecond decides
  // between refusal and success. 32 001 ms left less the 2 000 ms tolerance is 30 001, just over
  // one step of 30 s, and costs 2; at 30 000 it costs 1.
  SetProgress(p, "energyAmount", 1);
  ExpectRefused<burrow::StartTravellingResponse>(p, "speedUpTravel", {{"distanceInSeconds", 32}, {"cost", 2}},
                                                 "REFUSED_NOT_ENOUGH_ENERGY");
  now_ = kTestNow + 3'000;  // 32 s left: 30 priced, one energy
  auto r = Decoded<burrow::StartTravellingResponse>(Call(p, "speedUpTravel", {{"distanceInSeconds", 32}, {"cost", 2}}));
  EXPECT_TRUE(r.success);
  EXPECT_EQ(r.cost, 1);
  EXPECT_EQ(r.energyAmount, 0);
  EXPECT_EQ(r.explorerTeamData.currentGlobalLocation, kSecond);
  EXPECT_EQ(r.explorerTeamData.currentGoalGlobalLocation, "");
  EXPECT_TRUE(log_.Contains("Local backend: speedUpTravel charges 1, the client showed 2"));

  // A speed-up sent while the client's countdown runs out finds the journey over: free.
  now_ = kTestNow + 100'000;
  Call(p, "regenerateEnergyForTravelling");
  SetProgress(p, "energyAmount", 10);
  // Only the goal changes. The distance sent is still 35, but the way back is charged by its own
  // path, 3 energy for 30 s.
  json::Value back = params;
  back["goalGlobalLocationUID"] = kFirst;
  ASSERT_TRUE(Decoded<burrow::StartTravellingResponse>(Call(p, "startTravelling", back)).success);  // 30 s, 3
  // 1.5 s remain, less than the tolerance, so the journey counts as over. The speed-up then
  // succeeds with cost 0 and leaves the 7 energy that remained of 10 after the start.
  now_ += 28'500;
  r = Decoded<burrow::StartTravellingResponse>(Call(p, "speedUpTravel", {{"distanceInSeconds", 1}, {"cost", 0}}));
  EXPECT_TRUE(r.success);
  EXPECT_EQ(r.cost, 0);
  EXPECT_EQ(r.energyAmount, 7);
  EXPECT_EQ(r.explorerTeamData.currentGlobalLocation, kFirst);
}

// The figures follow from the distance in the request: 20 units give 20 s, 5 s boosted and 2
// energy. A negative distance counts as 0, while one that is not a number fails the call.
TEST_F(TravelFunctionsTest, TravelInformationIsThePathsFiguresAndChangesNothingElse) {
  const Player p = Fresh();
  auto r = Decoded<burrow::TravelInformationResponse>(Call(p, "getTravelInformation", {{"distanceInSeconds", 20.0}}));
  EXPECT_TRUE(r.success);
  EXPECT_FLOAT_EQ(r.regularDuration, 20);
  EXPECT_FLOAT_EQ(r.boostedDuration, 5);
  EXPECT_FLOAT_EQ(r.cost, 2);
  r = Decoded<burrow::TravelInformationResponse>(Call(p, "getTravelInformation", {{"distanceInSeconds", -3}}));
  EXPECT_TRUE(r.success);
  EXPECT_EQ(r.regularDuration, 0);
  EXPECT_FALSE(Decoded<burrow::TravelInformationResponse>(Call(p, "getTravelInformation", {{"distanceInSeconds", "x"}}))
                   .success);
}

TEST_F(TravelDebugTest, BackpackResourcesMoveBetweenBackpacksAndToThePlayerWithinCapacity) {
  const Player p = Fresh();
  // The current location must be set, because moving the backpack to the dead backpack records
  // where that happened.
  SetTeam(p, {{"currentGlobalLocation", kFirst}});
  // Amounts are added to what the backpack holds and never take it below 0, so -30 food on an
  // empty backpack leaves 0.
  auto r = Decoded<burrow::ExplorerTeamDataResponse>(
      Call(p, "addExplorerBackpackResources", {{"HC", 20}, {"SC", 10}, {"Food", -30}}));
  EXPECT_TRUE(r.success);
  EXPECT_EQ(r.explorerTeamData.backpackHC, 20);
  EXPECT_EQ(r.explorerTeamData.backpackSC, 10);
  EXPECT_EQ(r.explorerTeamData.backpackFood, 0);

  r = Decoded<burrow::ExplorerTeamDataResponse>(Call(p, "sendResourcesFromExplorerBackpackToDeadBackpack"));
  EXPECT_EQ(r.explorerTeamData.deadBackpackHC, 20);
  EXPECT_EQ(r.explorerTeamData.deadBackpackSC, 10);
  EXPECT_EQ(r.explorerTeamData.backpackHC, 0);
  EXPECT_EQ(r.explorerTeamData.deadCurrentGlobalLocation, kFirst);

  r = Decoded<burrow::ExplorerTeamDataResponse>(Call(p, "sendResourcesFromExplorerDeadBackpackToBackpack"));
  EXPECT_EQ(r.explorerTeamData.backpackHC, 20);
  EXPECT_EQ(r.explorerTeamData.deadBackpackHC, 0);
  EXPECT_EQ(r.explorerTeamData.deadCurrentGlobalLocation, "");

  Call(p, "addExplorerBackpackResources", {{"HC", 0}, {"SC", 0}, {"Food", 50}});
  SetWallet(p, 7, 1'000'000);  // no room for soft currency
  // Each amount is limited by what the backpack holds and by the room the player has. 99 HC asked
  // with 20 held turns 7 into 27, 30 of the 50 food are moved, and the 10 SC stay behind because
  // the wallet is full.
  const auto sent = Decoded<burrow::BackpackSendResourcesToPlayerResponse>(
      Call(p, "sendResourcesFromExplorerBackpackToPlayer", {{"sc", 10}, {"hc", 99}, {"food", 30}}));
  EXPECT_TRUE(sent.success);
  EXPECT_EQ(sent.hc, 27);  // only what the backpack holds
  EXPECT_EQ(sent.sc, 1'000'000);
  EXPECT_EQ(sent.food, 230);
  EXPECT_EQ(sent.explorerTeamData.backpackSC, 10);  // what doesn't fit stays
  EXPECT_EQ(sent.explorerTeamData.backpackHC, 0);
  EXPECT_EQ(sent.explorerTeamData.backpackFood, 20);
  EXPECT_EQ(State(p, kStateVirtualCurrency)["HC"], 27);
  EXPECT_EQ(State(p, kStatePlayerProgressData)["foodAmount"], 230);

  // The backpack still holds 10 SC and 20 food, so the dead backpack has something for the
  // cleaning to remove. Cleaning must clear its location and point as well.
  Call(p, "sendResourcesFromExplorerBackpackToDeadBackpack");
  Call(p, "updateDeadCurrentGlobalLocation",
       {{"deadGlobalLocationUID", kFirst}, {"deadLocalPointUID", "local_point_0_4"}});
  EXPECT_EQ(Team(p)["deadLocalPoint"], "local_point_0_4");
  r = Decoded<burrow::ExplorerTeamDataResponse>(Call(p, "cleanExplorerDeadBackpack"));
  EXPECT_EQ(r.explorerTeamData.deadBackpackSC, 0);
  EXPECT_EQ(r.explorerTeamData.deadBackpackFood, 0);
  EXPECT_EQ(r.explorerTeamData.deadLocalPoint, "");
  EXPECT_EQ(r.explorerTeamData.deadCurrentGlobalLocation, "");
}

// The point must belong to the location sent with it. local_point_1_0 is refused for the first
// location and for an empty one, and accepted for the second.
TEST_F(TravelFunctionsTest, TheDeadBackpacksPlaceMustBeAKnownLocationAndOneOfItsPoints) {
  const Player p = Fresh();
  ExpectRefused<burrow::ExplorerTeamDataResponse>(p, "updateDeadCurrentGlobalLocation",
                                                  {{"deadGlobalLocationUID", "nowhere"}, {"deadLocalPointUID", ""}},
                                                  "REFUSED_NOT_FOUND");
  ExpectRefused<burrow::ExplorerTeamDataResponse>(
      p, "updateDeadCurrentGlobalLocation",
      {{"deadGlobalLocationUID", kFirst}, {"deadLocalPointUID", "local_point_1_0"}}, "REFUSED_NOT_FOUND");
  ExpectRefused<burrow::ExplorerTeamDataResponse>(
      p, "updateDeadCurrentGlobalLocation", {{"deadGlobalLocationUID", ""}, {"deadLocalPointUID", "local_point_1_0"}},
      "REFUSED_NOT_FOUND");
  const auto r = Decoded<burrow::ExplorerTeamDataResponse>(
      Call(p, "updateDeadCurrentGlobalLocation",
           {{"deadGlobalLocationUID", kSecond}, {"deadLocalPointUID", "local_point_1_0"}}));
  EXPECT_TRUE(r.success);
  EXPECT_EQ(r.explorerTeamData.deadCurrentGlobalLocation, kSecond);
  EXPECT_EQ(r.explorerTeamData.deadLocalPoint, "local_point_1_0");
}

// Both requests are well formed, so the refusal comes from the switch alone.
TEST_F(TravelFunctionsTest, TheDeveloperFunctionsAreRefusedWhenOff) {
  const Player p = Fresh();
  ExpectRefused<burrow::ExplorerTeamDataResponse>(p, "addExplorerBackpackResources",
                                                  {{"HC", 1}, {"SC", 1}, {"Food", 1}}, "DEBUG_FUNCTIONS_DISABLED");
  ExpectRefused<burrow::BuyEnergyForTravellingResponse>(
      p, "setEnergyForTravelling", {{"energyAmount", 5}, {"timestamp", kTestNow}}, "DEBUG_FUNCTIONS_DISABLED");
}

// 99 becomes 30 and -3 becomes 0. Unlike a settled full bar, the stamp given is kept even at 30.
// The second stamp lies one interval back, so the next regeneration turns 0 into 1. The wallet is
// only reported.
TEST_F(TravelDebugTest, SettingEnergyClampsToTheBarAndTakesTheStamp) {
  const Player p = Fresh();
  SetWallet(p, 42, 0);
  auto r = Decoded<burrow::BuyEnergyForTravellingResponse>(
      Call(p, "setEnergyForTravelling", {{"energyAmount", 99}, {"timestamp", kTestNow - 5}}));
  EXPECT_TRUE(r.success);
  EXPECT_EQ(r.energyAmount, 30);
  EXPECT_EQ(r.hc, 42);
  EXPECT_EQ(Stamp(p), kTestNow - 5);
  r = Decoded<burrow::BuyEnergyForTravellingResponse>(
      Call(p, "setEnergyForTravelling", {{"energyAmount", -3}, {"timestamp", kTestNow - kInterval}}));
  EXPECT_EQ(r.energyAmount, 0);
  Call(p, "regenerateEnergyForTravelling");
  EXPECT_EQ(Energy(p), 1);
}

TEST_F(TravelDebugTest, AmountsAndStampsAtTheEdgesOfTheirTypesNeitherOverflowNorPoisonTheAccount) {
  const Player p = Fresh();
  // 5 HC are already there, so adding the largest 64-bit value would overflow a plain sum. The
  // result must stop at the 32-bit maximum, and the smallest 64-bit value must end at 0.
  SetTeam(p, {{"currentGlobalLocation", kFirst}, {"backpackHC", 5}});
  const int64_t huge = std::numeric_limits<int64_t>::max();
  auto r = Decoded<burrow::ExplorerTeamDataResponse>(
      Call(p, "addExplorerBackpackResources", {{"HC", huge}, {"SC", huge - 1}, {"Food", std::numeric_limits<int64_t>::min()}}));
  EXPECT_TRUE(r.success);
  EXPECT_EQ(r.explorerTeamData.backpackHC, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(r.explorerTeamData.backpackSC, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(r.explorerTeamData.backpackFood, 0);
  EXPECT_EQ(Team(p)["backpackHC"], std::numeric_limits<int32_t>::max());

  // A stamp no clock could have written is refused and stores nothing.
  const json::Value before = State(p, kStatePlayerProgressData);
  // The values run from the smallest 64-bit number through 0 to the largest, with two
  // ordinary-looking ones among them; the stored energy must stay unchanged for each.
  for (const int64_t stamp : {std::numeric_limits<int64_t>::min(), int64_t{-1}, int64_t{0}, huge,
                              int64_t{946'684'799'999}, int64_t{7'258'118'400'000}}) {
    SCOPED_TRACE(stamp);
    ExpectRefused<burrow::BuyEnergyForTravellingResponse>(
        p, "setEnergyForTravelling", {{"energyAmount", 5}, {"timestamp", stamp}}, "REFUSED_BAD_REQUEST");
    EXPECT_EQ(State(p, kStatePlayerProgressData), before);
  }

  // One an older server stored settles from now: no negative energy, no overflow.
  json::Value poisoned = before;
  // Written straight to storage, since the call would refuse such a stamp. Subtracting it from now
  // does not fit in 64 bits, so it must be replaced by now without granting any energy: 3 stays 3.
  poisoned["energyAmount"] = 3;
  poisoned["energyForTravellingRegenerationTimestamp"] = std::numeric_limits<int64_t>::min();
  SetState(p, kStatePlayerProgressData, poisoned);
  Call(p, "regenerateEnergyForTravelling");
  EXPECT_EQ(Energy(p), 3);
  EXPECT_EQ(Stamp(p), kTestNow);
}

// For an event location the update takes the completion flag, the started flag and the duration,
// but not a higher amount or a lock. For a location that is not an event nothing is taken.
TEST_F(TravelFunctionsTest, LocationUpdatesTakeOnlyEventFieldsAndNeverRaiseProgress) {
  json::Value event = LocationProgress("global_location_2", 3);
  event["isEvent"] = true;
  event["mainProgressCompleted"] = true;
  const Player p = WithEnergy(20, kTestNow, json::Value::array({LocationProgress(kFirst, 2), event}));

  // Each field differs from the stored one, so the checks show which were taken: the amount stays
  // 3 and not 9, and the entry stays open.
  json::Value sentEvent = event;
  sentEvent["mainProgressAmount"] = 9;
  sentEvent["mainProgressCompleted"] = false;
  sentEvent["eventStarted"] = true;
  sentEvent["eventDuration"] = 3600;
  sentEvent["isLocked"] = true;
  json::Value sentFirst = LocationProgress(kFirst, 8);
  // The entries are sent in the opposite order to the stored ones, so they have to be matched by
  // uid. Matching by position would mix up the two locations.
  const auto r = Decoded<burrow::GlobalLocationsProgressDataResponse>(
      Call(p, "updateGlobalLocationsData", {{"locations", json::Value::array({sentEvent, sentFirst})}}));
  EXPECT_TRUE(r.success);
  const json::Value stored = State(p, kStatePlayerProgressData)["globalLocationsProgress"];
  EXPECT_EQ(stored[0], LocationProgress(kFirst, 2));
  EXPECT_EQ(stored[1]["mainProgressAmount"], 3);
  EXPECT_EQ(stored[1]["mainProgressCompleted"], false);
  EXPECT_EQ(stored[1]["eventStarted"], true);
  EXPECT_EQ(stored[1]["eventDuration"], 3600);
  EXPECT_EQ(stored[1]["isLocked"], false);

  // An empty list is a valid update that changes nothing, whereas an entry with missing fields
  // makes the whole call a bad request.
  EXPECT_TRUE(Decoded<burrow::GlobalLocationsProgressDataResponse>(
                  Call(p, "updateGlobalLocationsData", {{"locations", json::Value::array()}}))
                  .success);
  ExpectRefused<burrow::GlobalLocationsProgressDataResponse>(
      p, "updateGlobalLocationsData", {{"locations", json::Value::array({{{"uid", kFirst}}})}}, "REFUSED_BAD_REQUEST");
}

}  // namespace
}  // namespace platform
