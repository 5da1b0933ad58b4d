// Invasions, generic location events and the air drop on the local backend, against the
// repository's game data: invasions need the first-time tutorial over and chapter_0
// collected, the first one ("invasion_panzer_raid", level 1, at global_location_2) too, or
// the tutorial past its two city battles; later
// ones wait 21 600 s between starts and
// run at most two at a time; "invasion_scrap_war" (level 2) shares its location,
// "invasion_harbour_landing" (level 3) and "invasion_winter_siege" (level 4) hold
// global_location_5. One generic event runs at a time ("scouting_patrol" 7 200 s,
// "scouting_convoy"), the next one 7 200–14 400 s later.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "backend/records/BattleRecords.h"
#include "server/ServerTestSupport.h"

namespace platform {
namespace {
namespace json = engine::json;
using testing::kTestNow;

// These ids and the battle, location and point names used below are matched against the
// repository's game data, so renaming one there breaks the tests that expect it.
constexpr const char* kFirstEvent = "invasion_panzer_raid";
constexpr const char* kScrapWar = "invasion_scrap_war";
constexpr const char* kHarbour = "invasion_harbour_landing";
constexpr const char* kWinter = "invasion_winter_siege";
// Replies carry the end of the cooldown as an absolute time: a start at kTestNow gives kTestNow +
// 21 600 000 ms.
constexpr int64_t kCooldownMs = 21'600'000;
// Tests of a waiting time come in pairs around this value: with 2000 ms still to wait the call is
// accepted, with 2001 ms it is refused.
constexpr int64_t kT = 2000;  // the server's tolerance

// `start` is in milliseconds but `duration` in seconds, so the default event lasts 86 400 000 ms.
// The battle list is left empty because these records only occupy a slot and a location.
json::Value Invasion(const std::string& id, int64_t start, int duration = 86400) {
  return {{"id", id}, {"duration", duration}, {"timestampStart", start}, {"battles", json::Value::array()}};
}

// `next` is the absolute time in ms from which another start is allowed. An event id in `old`
// makes the player one who has already had an event, so the rules for later invasions apply and
// not those for the first.
json::Value Invasions(int64_t next, json::Value running, json::Value old) {
  return {{"nextEventInvocationChecking", next}, {"currentInvokedEvents", running}, {"oldInvokedEvents", old}};
}

// Only the status of chapter_0 varies, since that is the chapter the gate looks at. chapter_1 is
// the current chapter and stays STARTED, so a test cannot pass because of its state.
json::Value Missions(const std::string& firstChapterStatus) {
  const auto chapter = [](const std::string& uid, const std::string& status) {
    return json::Value{{"uid", uid},
                       {"display_name", uid},
                       {"status", status},
                       {"reward", {{"items", json::Value::array()}, {"resources", json::Value::array()}}},
                       {"missions", json::Value::array()}};
  };
  return {{"first_time", false},
          {"current_chapter_uid", "chapter_1"},
          {"chapters", {chapter("chapter_0", firstChapterStatus), chapter("chapter_1", "STARTED")}}};
}

// The start time 5 and duration 9 differ from what a start writes (kTestNow and 86400), so an
// entry that was rewritten and one that was left alone can be told apart.
json::Value LocationEntry(const std::string& uid, int amount, bool completed, bool finished, bool locked) {
  return {{"uid", uid},         {"mainProgressAmount", amount}, {"mainProgressCompleted", completed},
          {"isEvent", true},    {"eventStarted", false},        {"eventTimestampStart", 5},
          {"eventDuration", 9}, {"eventFinished", finished},    {"isLocked", locked}};
}

// Catalog id -> {class, rarity}.
struct Facts {
  std::string itemClass;
  int rarity = 0;
};
// Reads the repository's own catalog, so the facts also hold for a backend of EventDataTest as
// long as that test does not replace catalogs/Items.json.
std::map<std::string, Facts> CatalogFacts() {
  std::ifstream in(std::string(BURROW_DATA_DIR) + "/catalogs/Items.json");
  std::map<std::string, Facts> facts;
  for (const json::Value& item : json::Value::parse(in)) {
    // customData is a string that itself holds JSON, hence the second parse. An item without a
    // rarity gets 0, which lies outside the 1 to 4 that the air drop test accepts.
    const json::Value data = json::Value::parse(item["customData"].get<std::string>());
    facts[item["itemId"].get<std::string>()] = {item["itemClass"].get<std::string>(), data.value("rarity", 0)};
  }
  return facts;
}

class EventFunctionsTest : public testing::ServerTest {
 protected:
  explicit EventFunctionsTest(bool debug = false) : ServerTest(debug) {}

  // Each call uses a new device id ("dev-1", then "dev-2"), so the cases of a table test get
  // separate players and leave nothing behind for one another.
  Player Fresh() { return NewPlayer("dev-" + std::to_string(++players_)); }
  // A player past the first-time tutorial with the gate chapter collected: the client asks
  // for its first event.
  Player Ready() {
    const Player p = Fresh();
    OpenGates(p, true, "COLLECTED");
    return p;
  }
  // The progress record is read, changed and written back, so its other fields survive. The
  // missions record is replaced as a whole.
  void OpenGates(const Player& p, bool tutorialOver, const std::string& chapter) {
    json::Value progress = State(p, kStatePlayerProgressData);
    progress["ftueWasCompleted"] = tutorialOver;
    SetState(p, kStatePlayerProgressData, progress);
    SetState(p, kStatePlayerMissionsData, Missions(chapter));
  }

  // The command center at level 1, 2 or 3 makes the player level 1, 2 or 3.
  void SetShelterLevel(const Player& p, int commandCenterLevel) {
    json::Value rooms = State(p, kStateZizerizProgressData);
    for (json::Value& room : rooms["modules"]) {
      if (room["settingsDataUID"] == "zizeriz_module_command_center") room["currentLevel"] = commandCenterLevel;
    }
    SetState(p, kStateZizerizProgressData, rooms);
  }

  json::Value Start(const Player& p, const std::string& eventId, int level, bool ignoreCooldown = false) {
    return Call(p, "StartInvasionEvent",
                {{"eventId", eventId}, {"playerLevel", level}, {"ignoreCooldown", ignoreCooldown}});
  }

  // Returns a copy of the entry, or a null value when the player has none for this location. Null
  // differs from any full entry, so a missing location shows up as a failed comparison.
  json::Value LocationOf(const Player& p, const std::string& uid) {
    const json::Value progress = State(p, kStatePlayerProgressData);
    for (const json::Value& entry : progress["globalLocationsProgress"]) {
      if (entry["uid"] == uid) return entry;
    }
    return json::Value();
  }

  // The call is refused with `text` in its error fields and changes none of our slices.
  template <class R>
  R ExpectRefused(const Player& p, const std::string& function, const json::Value& params, const std::string& text) {
    // Items are in the list so that a refused air drop claim is also shown to have granted
    // nothing. A slice added to these server functions belongs here too, or a refusal that changes
    // it would go unnoticed.
    const std::vector<std::string_view> keys = {kStateInvasionProgress, kStatePlayerProgressData,
                                                kStateEventSystemProgressData, kStatePlayerAirDropData, kStateItems};
    std::vector<json::Value> before;
    // The snapshot has to be taken before the call, because the comparison below is against the
    // player's own earlier state and not against fixed values.
    for (std::string_view key : keys) before.push_back(State(p, key));
    const json::Value reply = Call(p, function, params);
    const R r = Decoded<R>(reply);
    EXPECT_FALSE(r.success) << function;
    EXPECT_EQ(r.errorCode, text) << function;
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(State(p, keys[i]), before[i]) << function << " " << keys[i];
    // The decoded reply goes back to the caller, which can then check what the refusal carries
    // beside its text, such as the unchanged invasion record.
    return r;
  }

  int players_ = 0;
};

class EventDebugTest : public EventFunctionsTest {
 protected:
  // Debug functions are set when the fixture is built, so tests that need them on have to use this
  // fixture. Those on the base fixture run with them off.
  EventDebugTest() : EventFunctionsTest(true) {}
};

// ---- invasions

TEST_F(EventFunctionsTest, TheFirstInvasionStartsPastTheClientsGatesAndOpensItsLocationClean) {
  const Player p = Ready();  // nothing played
  json::Value progress = State(p, kStatePlayerProgressData);
  // The entry for global_location_2 is the opposite of what a start should leave: 3 points must
  // become 0, and completed, finished and locked must all turn false. The entry for
  // global_location_0 is there to show that an unrelated location is not touched.
  progress["globalLocationsProgress"] = {LocationEntry("global_location_2", 3, true, true, true),
                                         LocationEntry("global_location_0", 4, false, false, false)};
  SetState(p, kStatePlayerProgressData, progress);

  // Whatever the client names or claims, the first event is the configured one.
  const auto r = Decoded<burrow::PlayerInvasionProgressResponse>(Start(p, kWinter, 9));
  ASSERT_TRUE(r.success) << r.errorCode;
  EXPECT_EQ(r.errorCode, "");
  ASSERT_EQ(r.playerInvasionProgress.currentInvokedEvents.size(), 1u);
  const burrow::PlayerInvasionEvent& e = r.playerInvasionProgress.currentInvokedEvents[0];
  EXPECT_EQ(e.id, kFirstEvent);
  EXPECT_EQ(e.duration, 86400);
  EXPECT_EQ(e.timestampStart, kTestNow);
  EXPECT_EQ(e.battles, (std::vector<std::string>{"invasion_panzer_raid_battle_1", "invasion_panzer_raid_battle_2",
                                                 "invasion_panzer_raid_battle_3"}));
  // The cooldown runs from the start of the event, not from its end, so finishing it later must
  // leave this value as it is.
  EXPECT_EQ(r.playerInvasionProgress.nextEventInvocationChecking, kTestNow + kCooldownMs);
  EXPECT_TRUE(r.playerInvasionProgress.oldInvokedEvents.empty());
  // The record the client loads at login has to be the one the start stored, or the event would be
  // gone after a restart.
  EXPECT_EQ(State(p, kStateInvasionProgress), Call(p, "getAllUserData")["playerInvasionProgress"]);
  EXPECT_EQ(State(p, kStateInvasionProgress)["currentInvokedEvents"][0]["id"], kFirstEvent);

  // Points won in an earlier event there don't carry over; other locations stay as they were.
  EXPECT_EQ(LocationOf(p, "global_location_2"),
            json::Value({{"uid", "global_location_2"},
                         {"mainProgressAmount", 0},
                         {"mainProgressCompleted", false},
                         {"isEvent", true},
                         {"eventStarted", true},
                         {"eventTimestampStart", kTestNow},
                         {"eventDuration", 86400},
                         {"eventFinished", false},
                         {"isLocked", false}}));
  EXPECT_EQ(LocationOf(p, "global_location_0"), LocationEntry("global_location_0", 4, false, false, false));
}

// The client asks for its first event once its missions show (the first-time tutorial over)
// and the gate chapter is collected, or at the tutorial's own event; asked before, it is refused with the one text the
// client knows, and nothing changes.
TEST_F(EventFunctionsTest, TheFirstInvasionIsRefusedBeforeTheClientsGates) {
  struct Case {
    const char* what;
    bool tutorialOver;
    std::string chapter;  // status of chapter_0
    int cityWon;          // the city's main points won
    bool starts;
  };
  // Together the rows say that the first event opens when chapter_0 is COLLECTED or two city
  // battles are won. The third and fourth rows differ only in 1 against 2 battles won. The
  // tutorial flag occurs with both values among the accepted and among the refused rows, so it
  // decides nothing alone.
  const Case cases[] = {
      {"a new player", false, "STARTED", 0, false},
      // The collected chapter opens it whatever the tutorial's flag says.
      {"the tutorial running, the chapter collected", false, "COLLECTED", 1, true},
      {"the tutorial running, one city battle won", false, "STARTED", 1, false},
      // The tutorial's own event comes after its two city battles, chapter or not.
      {"the tutorial at its event", false, "STARTED", 2, true},
      {"the tutorial over, the chapter completed but not collected, one city battle won", true, "COMPLETED", 1, false},
      // The first room's build marks the tutorial over before its event: the battles decide.
      {"the tutorial marked over by its first build, at its event", true, "STARTED", 2, true},
      {"the tutorial over, the chapter collected", true, "COLLECTED", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Player p = Fresh();
    OpenGates(p, c.tutorialOver, c.chapter);
    json::Value progress = State(p, kStatePlayerProgressData);
    // A player may or may not already have an entry for the city. An existing one is updated in
    // place and a new one is added only if none was found, since two entries with one uid would
    // leave it open which of them the server reads.
    bool placed = false;
    for (json::Value& entry : progress["globalLocationsProgress"]) {
      if (entry["uid"] != "global_location_0") continue;
      entry["mainProgressAmount"] = c.cityWon;
      placed = true;
    }
    if (!placed) progress["globalLocationsProgress"].push_back({{"uid", "global_location_0"}, {"mainProgressAmount", c.cityWon}});
    SetState(p, kStatePlayerProgressData, progress);
    const json::Value params = {{"eventId", kFirstEvent}, {"playerLevel", 1}, {"ignoreCooldown", false}};
    if (!c.starts) {
      // The client gets the same text for a closed gate, a running cooldown and a full set of
      // events. The reason can only be told from the log, which is checked after the loop.
      const auto r = ExpectRefused<burrow::PlayerInvasionProgressResponse>(p, "StartInvasionEvent", params,
                                                                           "maxSimultaneousEvents");
      EXPECT_TRUE(r.playerInvasionProgress.currentInvokedEvents.empty());
      continue;
    }
    const auto r = Decoded<burrow::PlayerInvasionProgressResponse>(Call(p, "StartInvasionEvent", params));
    ASSERT_TRUE(r.success) << r.errorCode;
    ASSERT_EQ(r.playerInvasionProgress.currentInvokedEvents.size(), 1u);
    EXPECT_EQ(r.playerInvasionProgress.currentInvokedEvents[0].id, kFirstEvent);
  }
  EXPECT_TRUE(log_.Contains("Local backend: StartInvasionEvent refuses the first event: the gate chapter is not "
                            "collected and the city's first battles are not won"));
}

TEST_F(EventFunctionsTest, LaterInvasionsPassTheGateTheCooldownAndTheMaximum) {
  struct Case {
    const char* what;
    std::string chapter;  // status of chapter_0
    // Added to kTestNow to give the end of the cooldown, so a negative value means it has passed:
    // -3'600'000 is an hour ago. The rows with kT and kT + 1 mark the exact edge of the tolerance.
    int64_t next;         // ms after now
    // An invasion holds its slot and location until it is finished by a call. The row with a start
    // 200 000 000 ms ago is far past its 86 400 000 ms and still counts towards the maximum of
    // two.
    json::Value running;
    int shelterLevel;  // player level
    std::string asked;
    bool ignoreCooldown;
    std::string started;  // "" refused
  };
  const json::Value none = json::Value::array();
  const json::Value panzer = {Invasion(kFirstEvent, kTestNow - 1000)};
  // Without a usable name the server picks an event that fits the level and whose location is
  // free, a new one before one already in the history. With kFirstEvent running, global_location_2
  // is taken, which rules out kScrapWar. At level 2 nothing is left, since kHarbour needs 3; at
  // level 3 kHarbour starts, and kWinter would need 4.
  const std::vector<Case> cases = {
      {"all clear, only the old one fits the level", "COLLECTED", -3'600'000, none, 1, "", false, kFirstEvent},
      {"gate chapter completed but not collected", "COMPLETED", -3'600'000, none, 1, "", false, ""},
      {"gate chapter only started", "STARTED", -3'600'000, none, 3, "", false, ""},
      {"cooldown not over", "COLLECTED", kT + 1, none, 1, "", false, ""},
      {"cooldown over within the tolerance", "COLLECTED", kT, none, 1, "", false, kFirstEvent},
      {"the cooldown flag needs debug functions", "COLLECTED", 3'600'000, none, 1, "", true, ""},
      {"two running", "COLLECTED", -1, {Invasion(kScrapWar, kTestNow), Invasion(kHarbour, kTestNow)}, 3, "", false,
       ""},
      {"two running, one long over but not finished", "COLLECTED", -1,
       {Invasion(kScrapWar, kTestNow - 200'000'000), Invasion(kHarbour, kTestNow)}, 3, "", false, ""},
      {"its location is taken, the rest too high", "COLLECTED", -1, panzer, 2, "", false, ""},
      {"the free location's event at level 3", "COLLECTED", -1, panzer, 3, "", false, kHarbour},
      {"a new event preferred to the old one", "COLLECTED", -1, none, 2, "", false, kScrapWar},
      {"the named event, whatever the level", "COLLECTED", -1, none, 1, kWinter, false, kWinter},
      {"a named event on a taken location is not started", "COLLECTED", -1, panzer, 3, kScrapWar, false, kHarbour},
      {"an unknown name lets us choose", "COLLECTED", -1, none, 1, "no_such_event", false, kFirstEvent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Player p = Fresh();
    // The tutorial flag and the city's points stay as a new player has them, so for a player with
    // a history the status of chapter_0 is the whole gate. Completed but not collected is not
    // enough.
    SetState(p, kStatePlayerMissionsData, Missions(c.chapter));
    SetShelterLevel(p, c.shelterLevel);
    // The history holds kFirstEvent in all rows. Without it the player would count as new and get
    // the first event whatever the cooldown says.
    SetState(p, kStateInvasionProgress, Invasions(kTestNow + c.next, c.running, {kFirstEvent}));
    // Level 9 is claimed in all rows while the real level is 1 to 3. If the server believed it,
    // events above the real level would start in rows that expect a refusal or kFirstEvent.
    const json::Value params = {{"eventId", c.asked}, {"playerLevel", 9}, {"ignoreCooldown", c.ignoreCooldown}};
    if (c.started.empty()) {
      const auto r = ExpectRefused<burrow::PlayerInvasionProgressResponse>(p, "StartInvasionEvent", params,
                                                                           "maxSimultaneousEvents");
      EXPECT_EQ(r.playerInvasionProgress.currentInvokedEvents.size(), c.running.size());  // the record as it is
      continue;
    }
    const auto r = Decoded<burrow::PlayerInvasionProgressResponse>(Call(p, "StartInvasionEvent", params));
    ASSERT_TRUE(r.success) << r.errorCode;
    const auto& running = r.playerInvasionProgress.currentInvokedEvents;
    // The new event is added to those already running, none of which may be dropped or replaced by
    // the start.
    ASSERT_EQ(running.size(), c.running.size() + 1);
    EXPECT_EQ(running.back().id, c.started);  // the client takes the last one as the new event
    EXPECT_EQ(running.back().timestampStart, kTestNow);
    EXPECT_EQ(r.playerInvasionProgress.nextEventInvocationChecking, kTestNow + kCooldownMs);
    EXPECT_EQ(State(p, kStateInvasionProgress)["currentInvokedEvents"].back()["id"], c.started);
    // kHarbour and kWinter are held at global_location_5, the other two at global_location_2, so
    // the location to check follows from the event that started.
    const bool harbour = c.started == kHarbour || c.started == kWinter;
    const std::string location = harbour ? "global_location_5" : "global_location_2";
    EXPECT_EQ(LocationOf(p, location)["eventStarted"], true);
  }
  // The claimed level is not grounds for a refusal. The server goes by its own value and notes the
  // difference in the log.
  EXPECT_TRUE(log_.Contains("Local backend: StartInvasionEvent uses player level 1, the client showed 9"));
}

TEST_F(EventDebugTest, TheCooldownFlagIsHonouredWithDebugFunctionsOn) {
  // Both values are tried with debug functions on: the debug mode alone must not lift the
  // cooldown, the request has to ask for it as well.
  for (const bool ignore : {false, true}) {
    const Player p = Fresh();
    SetState(p, kStatePlayerMissionsData, Missions("COLLECTED"));
    // The cooldown has a full hour left, far beyond the 2000 ms tolerance, so only the flag can
    // explain a start.
    SetState(p, kStateInvasionProgress, Invasions(kTestNow + 3'600'000, json::Value::array(), {kFirstEvent}));
    if (!ignore) {
      ExpectRefused<burrow::PlayerInvasionProgressResponse>(
          p, "StartInvasionEvent", {{"eventId", ""}, {"playerLevel", 1}, {"ignoreCooldown", false}},
          "maxSimultaneousEvents");
      continue;
    }
    const auto r = Decoded<burrow::PlayerInvasionProgressResponse>(Start(p, kHarbour, 1, true));
    ASSERT_TRUE(r.success);
    EXPECT_EQ(r.playerInvasionProgress.currentInvokedEvents.back().id, kHarbour);
    // Skipping a cooldown does not do away with the next one. The new end is counted from this
    // start and replaces the hour that was left.
    EXPECT_EQ(r.playerInvasionProgress.nextEventInvocationChecking, kTestNow + kCooldownMs);
  }
}

TEST_F(EventFunctionsTest, FinishingResetsTheLocationOnceAndARepeatChangesNothing) {
  const Player p = Ready();
  ASSERT_TRUE(Decoded<burrow::PlayerInvasionProgressResponse>(Start(p, "", 1)).success);
  // The location is given the points of a fully won event, so that the reset at the finish has
  // something to clear.
  json::Value progress = State(p, kStatePlayerProgressData);
  for (json::Value& entry : progress["globalLocationsProgress"]) {
    if (entry["uid"] == "global_location_2") {
      entry["mainProgressAmount"] = 3;  // every battle won
      entry["mainProgressCompleted"] = true;
    }
  }
  SetState(p, kStatePlayerProgressData, progress);

  // Only one second of the event's 86 400 has passed. The server must not refuse the finish for
  // being early.
  now_ = kTestNow + 1000;  // early: the client's countdown decides
  const auto r =
      Decoded<burrow::PlayerInvasionProgressResponse>(Call(p, "FinishInvasionEvent", {{"eventId", kFirstEvent}}));
  ASSERT_TRUE(r.success);
  EXPECT_TRUE(r.playerInvasionProgress.currentInvokedEvents.empty());
  EXPECT_EQ(r.playerInvasionProgress.oldInvokedEvents, std::vector<std::string>{kFirstEvent});
  // Counted from the start at kTestNow. Had the finish begun a new cooldown, the value would be
  // 1000 ms higher.
  EXPECT_EQ(r.playerInvasionProgress.nextEventInvocationChecking, kTestNow + kCooldownMs);
  const json::Value entry = LocationOf(p, "global_location_2");
  EXPECT_EQ(entry["mainProgressAmount"], 0);
  EXPECT_EQ(entry["mainProgressCompleted"], false);
  EXPECT_EQ(entry["eventStarted"], false);
  EXPECT_EQ(entry["eventFinished"], true);
  EXPECT_EQ(entry["isEvent"], true);
  // The flag belongs to the first event only; the next test finishes kHarbour and expects it to
  // stay false.
  EXPECT_EQ(State(p, kStatePlayerProgressData)["tankEventWasCompleted"], true);

  // Sent again (a catch-up after a lost reply), or for an event that never ran: nothing changes.
  for (const char* id : {kFirstEvent, kHarbour, ""}) {
    const json::Value invasions = State(p, kStateInvasionProgress);
    const json::Value after = State(p, kStatePlayerProgressData);
    const auto again =
        Decoded<burrow::PlayerInvasionProgressResponse>(Call(p, "FinishInvasionEvent", {{"eventId", id}}));
    EXPECT_TRUE(again.success) << id;
    EXPECT_EQ(again.playerInvasionProgress.oldInvokedEvents, std::vector<std::string>{kFirstEvent});
    EXPECT_EQ(State(p, kStateInvasionProgress), invasions) << id;
    EXPECT_EQ(State(p, kStatePlayerProgressData), after) << id;
  }
}

TEST_F(EventFunctionsTest, FinishingALaterEventKeepsTheNewestHistoryAndNotTheTankFlag) {
  const Player p = Fresh();
  json::Value old = json::Value::array();
  // Ten old entries fill the history to its limit. Finishing kHarbour makes eleven, so old_0 is
  // dropped from the front, old_1 becomes the first and kHarbour is the last.
  for (int i = 0; i < 10; ++i) old.push_back("old_" + std::to_string(i));
  SetState(p, kStateInvasionProgress, Invasions(kTestNow, {Invasion(kHarbour, kTestNow - 5)}, old));
  const auto r =
      Decoded<burrow::PlayerInvasionProgressResponse>(Call(p, "FinishInvasionEvent", {{"eventId", kHarbour}}));
  ASSERT_TRUE(r.success);
  const auto& kept = r.playerInvasionProgress.oldInvokedEvents;
  ASSERT_EQ(kept.size(), 10u);  // maxAmountOldEvents
  EXPECT_EQ(kept.front(), "old_1");
  EXPECT_EQ(kept.back(), kHarbour);
  EXPECT_EQ(State(p, kStatePlayerProgressData)["tankEventWasCompleted"], false);
}

TEST_F(EventFunctionsTest, MalformedRequestsAreRefusedAndChangeNothing) {
  struct Case {
    const char* function;
    json::Value params;
  };
  // The rows cover a missing field and a field of the wrong type for both families of calls. The
  // first lacks playerLevel: the server does not rely on that value, yet it must be present.
  const std::vector<Case> cases = {
      {"StartInvasionEvent", {{"eventId", ""}, {"ignoreCooldown", false}}},
      {"StartInvasionEvent", {{"eventId", ""}, {"playerLevel", 1}, {"ignoreCooldown", "yes"}}},
      {"StartInvasionEvent", {{"eventId", 3}, {"playerLevel", 1}, {"ignoreCooldown", false}}},
      {"FinishInvasionEvent", json::Value::object()},
      {"invokeEvent", {{"event_uid", 1}}},
      {"finishEvent", json::Value::object()},
  };
  // One player serves all rows, because ExpectRefused checks after each that the records are as
  // they were, so no row can affect the next.
  const Player p = Fresh();
  for (const Case& c : cases) {
    // The two families answer with different records, so the reply has to be decoded by the
    // function's name. The generic events' reply also repeats the text in `error`.
    if (std::string(c.function).find("Invasion") != std::string::npos) {
      ExpectRefused<burrow::PlayerInvasionProgressResponse>(p, c.function, c.params, "REFUSED_BAD_REQUEST");
    } else {
      const auto r =
          ExpectRefused<burrow::PlayerEventSystemProgressResponse>(p, c.function, c.params, "REFUSED_BAD_REQUEST");
      EXPECT_EQ(r.error, "REFUSED_BAD_REQUEST");
    }
  }
}

// ---- generic location events

json::Value LocationEvent(const std::string& uid, int64_t start, int duration) {
  return {{"uid", uid}, {"duration", duration}, {"timestampStart", start}, {"localPoints", json::Value::array()}};
}

// lastEventInvokedTimestamp is 0, so a later kTestNow in it can only have come from the call under
// test. A `next` of 0 means the next event is already due.
json::Value LocationEvents(int64_t next, json::Value running, json::Value old = json::Value::array()) {
  return {{"lastEventInvokedTimestamp", 0},
          {"nextEventInvocationChecking", next},
          {"currentInvokedEvents", running},
          {"oldInvokedEvents", old}};
}

TEST_F(EventFunctionsTest, InvokeEventRefusesWithTheThreeTextsExactlyOnTheirConditions) {
  struct Case {
    const char* what;
    json::Value state;
    std::string uid;
    std::string refusal;  // "" accepted
  };
  const json::Value none = json::Value::array();
  const json::Value patrol = {LocationEvent("scouting_patrol", kTestNow - 1000, 7200)};
  // The order of the server's checks shows in the third row: patrol is already running and the
  // limit of one is reached too, yet the answer is IsNotAvailable and not
  // MaxAmountCurrentEventsReached. In the last two rows patrol began 7 200 000 ms ago and lasts
  // 7200 s, so it ends exactly now and no longer blocks a start, even of itself.
  const std::vector<Case> cases = {
      {"unknown event", LocationEvents(0, none), "no_such_event", "EndpointError_InvokeNewEvent_IsNotAvailable"},
      {"no name", LocationEvents(0, none), "", "EndpointError_InvokeNewEvent_IsNotAvailable"},
      {"already running", LocationEvents(0, patrol), "scouting_patrol", "EndpointError_InvokeNewEvent_IsNotAvailable"},
      {"one at a time", LocationEvents(0, patrol), "scouting_convoy",
       "EndpointError_InvokeNewEvent_MaxAmountCurrentEventsReached"},
      {"too soon", LocationEvents(kTestNow + kT + 1, none), "scouting_convoy",
       "EndpointError_InvokeNewEvent_NoMoreAvailableEvents"},
      {"due within the tolerance", LocationEvents(kTestNow + kT, none), "scouting_convoy", ""},
      {"the running one is over", LocationEvents(0, {LocationEvent("scouting_patrol", kTestNow - 7'200'000, 7200)}),
       "scouting_convoy", ""},
      {"the same again once over", LocationEvents(0, {LocationEvent("scouting_patrol", kTestNow - 7'200'000, 7200)}),
       "scouting_patrol", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Player p = Fresh();
    SetState(p, kStateEventSystemProgressData, c.state);
    const json::Value params = {{"event_uid", c.uid}};
    if (!c.refusal.empty()) {
      const auto r = ExpectRefused<burrow::PlayerEventSystemProgressResponse>(p, "invokeEvent", params, c.refusal);
      EXPECT_EQ(r.error, c.refusal);
      continue;
    }
    const auto r = Decoded<burrow::PlayerEventSystemProgressResponse>(Call(p, "invokeEvent", params));
    ASSERT_TRUE(r.success) << r.errorCode;
    const auto& data = r.playerEventSystemProgressData;
    ASSERT_EQ(data.currentInvokedEvents.size(), 1u);
    EXPECT_EQ(data.currentInvokedEvents[0].uid, c.uid);
    EXPECT_EQ(data.currentInvokedEvents[0].timestampStart, kTestNow);
    EXPECT_EQ(data.lastEventInvokedTimestamp, kTestNow);
    // The wait is drawn at random, so only its limits can be checked: 7200 to 14 400 s after this
    // start.
    EXPECT_GE(data.nextEventInvocationChecking, kTestNow + 7'200'000);
    EXPECT_LE(data.nextEventInvocationChecking, kTestNow + 14'400'000);
    // An event whose time is up needs no finishEvent call: the next invokeEvent moves it to the
    // history. That gives one old entry in the rows that had such an event and none in the others.
    EXPECT_EQ(data.oldInvokedEvents.size(), c.state["currentInvokedEvents"].size());  // the settled one
    EXPECT_EQ(State(p, kStateEventSystemProgressData)["currentInvokedEvents"][0]["uid"], c.uid);
  }
}

// The points are drawn at random from the event's configuration, so the test checks limits and
// permitted ids, not exact values. New ranges or item lists for scouting_patrol in the game data
// have to be carried over here.
TEST_F(EventFunctionsTest, AnInvokedEventsPointsAreDrawnWithinTheirBounds) {
  const Player p = Fresh();
  const auto r =
      Decoded<burrow::PlayerEventSystemProgressResponse>(Call(p, "invokeEvent", {{"event_uid", "scouting_patrol"}}));
  ASSERT_TRUE(r.success);
  const burrow::PlayerEventLocationData& e = r.playerEventSystemProgressData.currentInvokedEvents.at(0);
  EXPECT_EQ(e.duration, 7200);
  ASSERT_EQ(e.localPoints.size(), 2u);
  const burrow::PlayerEventLocalPoint& point = e.localPoints[0];
  EXPECT_EQ(point.uid, "scouting_patrol_0");
  EXPECT_GE(point.foodCost, 10);
  EXPECT_LE(point.foodCost, 20);
  EXPECT_GE(point.rewardSC, 210);
  EXPECT_LE(point.rewardSC, 520);
  // An empty item list is valid, since the count only has an upper limit of two.
  EXPECT_LE(point.items.size(), 2u);
  const std::set<std::string> low = {"weapon_GE_mp40_01_A",    "weapon_RU_nagant01_A", "weapon_US_beretta01_A",
                                     "weapon_US_crossbow01_A", "US_armor_apron02_A",   "US_armor_gascape02_A",
                                     "US_armor_overalls02_A"};
  for (const std::string& id : point.items) EXPECT_TRUE(low.count(id)) << id;
  // Checked with ASSERT because the loop below would pass without looking at anything if the list
  // were empty.
  ASSERT_GE(point.enemies.size(), 2u);
  ASSERT_LE(point.enemies.size(), 4u);
  // The health range depends on the type, 50 to 80 for MELEE and 45 to 70 for ASSAULT. The else
  // branch first makes sure that no third type turns up.
  for (const burrow::PlayerEventEnemy& enemy : point.enemies) {
    if (enemy.type == "MELEE") {
      EXPECT_GE(enemy.health, 50);
      EXPECT_LE(enemy.health, 80);
      EXPECT_TRUE(enemy.weapon == "weapon_GE_bayonet01_A" || enemy.weapon == "weapon_RU_shashka01_A") << enemy.weapon;
    } else {
      EXPECT_EQ(enemy.type, "ASSAULT");
      EXPECT_GE(enemy.health, 45);
      EXPECT_LE(enemy.health, 70);
    }
  }
}

TEST_F(EventFunctionsTest, FinishEventEndsARunningEventOnce) {
  const Player p = Fresh();
  // The event has only just begun, so it is the call that ends it and not its 7200 s running out.
  SetState(p, kStateEventSystemProgressData, LocationEvents(0, {LocationEvent("scouting_patrol", kTestNow, 7200)}));
  const json::Value params = {{"event_uid", "scouting_patrol"}};
  auto r = Decoded<burrow::PlayerEventSystemProgressResponse>(Call(p, "finishEvent", params));
  ASSERT_TRUE(r.success);
  EXPECT_TRUE(r.playerEventSystemProgressData.currentInvokedEvents.empty());
  EXPECT_EQ(r.playerEventSystemProgressData.oldInvokedEvents, std::vector<std::string>{"scouting_patrol"});
  const json::Value after = State(p, kStateEventSystemProgressData);
  // The repeat is answered with success, but scouting_patrol must not enter the history a second
  // time.
  r = Decoded<burrow::PlayerEventSystemProgressResponse>(Call(p, "finishEvent", params));
  EXPECT_TRUE(r.success);
  EXPECT_EQ(r.playerEventSystemProgressData.oldInvokedEvents, std::vector<std::string>{"scouting_patrol"});
  EXPECT_EQ(State(p, kStateEventSystemProgressData), after);
}

// ---- air drop

TEST_F(EventFunctionsTest, AnAirDropCycleRunsFromCountdownToClaim) {
  const Player p = Fresh();
  // A new player may already own items, so the rewards are looked for after this many entries and
  // the final count is measured from it.
  const size_t itemsBefore = State(p, kStateItems).size();

  // Nothing to draw or claim before a cycle exists.
  ExpectRefused<burrow::AirDropDataResponse>(p, "generateAirDropRewards", json::Value::object(), "REFUSED_NOT_READY");
  ExpectRefused<burrow::AirDropClaimDataResponse>(p, "claimAirDropRewards", json::Value::object(), "REFUSED_NOT_READY");

  const auto made = Decoded<burrow::AirDropDataResponse>(Call(p, "generateAirDrop"));
  ASSERT_TRUE(made.success);
  EXPECT_EQ(made.now, kTestNow);
  const burrow::PlayerAirDropData& cycle = made.playerAirDropData;
  EXPECT_EQ(cycle.timestampStart, kTestNow);
  EXPECT_GE(cycle.duration, 14400);
  EXPECT_LE(cycle.duration, 28800);
  // The duration is in seconds and the expiry in ms: 14 400 s puts the expiry at kTestNow + 14 400
  // 000. The product is taken in 64 bits, as the timestamps are.
  EXPECT_EQ(cycle.expirationTime, kTestNow + int64_t{cycle.duration} * 1000);
  // In the first row a chance of 100 with an amount of 2 means two items of rarity 1 are certain,
  // which the check on `common` below relies on. The last row, rarity 4, has a chance of 5.
  ASSERT_EQ(cycle.rewardsConfiguration.size(), 4u);  // the default table
  EXPECT_EQ(cycle.rewardsConfiguration[0].rarity, 1);
  EXPECT_EQ(cycle.rewardsConfiguration[0].currentChance, 100);
  EXPECT_EQ(cycle.rewardsConfiguration[0].currentAmount, 2);
  EXPECT_EQ(cycle.rewardsConfiguration[3].rarity, 4);
  EXPECT_EQ(cycle.rewardsConfiguration[3].currentChance, 5);
  EXPECT_TRUE(cycle.rewardsToBeClaimed.empty());

  // Asked again later: the same cycle.
  const json::Value stored = State(p, kStatePlayerAirDropData);
  // A minute later the repeat must return the stored cycle unchanged, or asking again would push
  // the expiry back or draw a new duration. Only `now` in the reply moves on.
  now_ = kTestNow + 60'000;
  const json::Value again = Call(p, "generateAirDrop");
  EXPECT_TRUE(Decoded<burrow::AirDropDataResponse>(again).success);
  EXPECT_EQ(again["playerAirDropData"], stored);
  EXPECT_EQ(again["now"], now_);
  EXPECT_EQ(State(p, kStatePlayerAirDropData), stored);

  // Not before the countdown is over (within the tolerance), nor claimable.
  now_ = cycle.expirationTime - kT - 1;
  ExpectRefused<burrow::AirDropDataResponse>(p, "generateAirDropRewards", json::Value::object(), "REFUSED_NOT_READY");
  ExpectRefused<burrow::AirDropClaimDataResponse>(p, "claimAirDropRewards", json::Value::object(), "REFUSED_NOT_READY");

  now_ = cycle.expirationTime - kT;
  const auto drawn = Decoded<burrow::AirDropDataResponse>(Call(p, "generateAirDropRewards"));
  ASSERT_TRUE(drawn.success);
  // Kept for comparison with the second draw and the claim, both of which have to give exactly
  // this list in this order.
  const std::vector<std::string> rewards = drawn.playerAirDropData.rewardsToBeClaimed;
  const auto facts = CatalogFacts();
  int common = 0;
  for (const std::string& id : rewards) {
    ASSERT_TRUE(facts.count(id)) << id;
    const Facts& f = facts.at(id);
    EXPECT_TRUE(f.itemClass == "weapon" || f.itemClass == "cloth") << id;
    EXPECT_GE(f.rarity, 1);
    EXPECT_LE(f.rarity, 4);
    common += f.rarity == 1 ? 1 : 0;
  }
  EXPECT_GE(common, 2);  // the first row always drops
  EXPECT_EQ(drawn.playerAirDropData.expirationTime, cycle.expirationTime);

  // Drawn once: asked again, the same rewards.
  now_ += 10'000;
  // If the draw were repeated, a player could keep asking until the rewards suited them.
  const auto redrawn = Decoded<burrow::AirDropDataResponse>(Call(p, "generateAirDropRewards"));
  EXPECT_TRUE(redrawn.success);
  EXPECT_EQ(redrawn.playerAirDropData.rewardsToBeClaimed, rewards);

  const auto claimed = Decoded<burrow::AirDropClaimDataResponse>(Call(p, "claimAirDropRewards"));
  ASSERT_TRUE(claimed.success);
  EXPECT_EQ(claimed.rewardItems, rewards);
  // An expiry of 0 with an empty reward list marks that no cycle is running. In this state a
  // second claim is refused and generateAirDrop may begin a new cycle.
  EXPECT_EQ(claimed.playerAirDropData.expirationTime, 0);
  EXPECT_TRUE(claimed.playerAirDropData.rewardsToBeClaimed.empty());
  const json::Value items = State(p, kStateItems);
  ASSERT_EQ(items.size(), itemsBefore + rewards.size());
  ASSERT_EQ(claimed.newPlayerItems.size(), rewards.size());
  std::set<std::string> instanceIds;
  // The set takes in the items owned before as well, so it comes out smaller than the list if a
  // new instance id repeats another new one or an old one.
  for (const json::Value& item : items) instanceIds.insert(item["instanceId"]);
  EXPECT_EQ(instanceIds.size(), items.size());
  for (size_t i = 0; i < rewards.size(); ++i) {
    // The claim appends to the item list in the order of the rewards, so reward i is found at
    // itemsBefore + i. The same index links the stored item to its entry in newPlayerItems.
    const json::Value& item = items[itemsBefore + i];
    const burrow::PlayerItemReward& reward = claimed.newPlayerItems[i];
    EXPECT_EQ(item["id"], rewards[i]);
    EXPECT_EQ(item["type"], facts.at(rewards[i]).itemClass);
    EXPECT_EQ(item["durability"], 5);
    EXPECT_EQ(item["is_at_backpack"], false);
    EXPECT_EQ(item["character_equipped"], "");
    EXPECT_EQ(reward.itemId, rewards[i]);
    EXPECT_EQ(reward.instanceId, item["instanceId"]);
    EXPECT_EQ(reward.durability, 5);
    EXPECT_FALSE(reward.isAtBackpack);
  }

  // Claimed once; the next cycle starts when asked.
  ExpectRefused<burrow::AirDropClaimDataResponse>(p, "claimAirDropRewards", json::Value::object(), "REFUSED_NOT_READY");
  const auto next = Decoded<burrow::AirDropDataResponse>(Call(p, "generateAirDrop"));
  EXPECT_EQ(next.playerAirDropData.timestampStart, now_);
  EXPECT_GT(next.playerAirDropData.expirationTime, now_);
}

TEST_F(EventFunctionsTest, AnAirDropThatDropsNothingGivesOneItemOfTheFirstRowsRarity) {
  const Player p = Fresh();
  // With a chance of 0 in both rows nothing can drop, and the expiry at kTestNow makes the cycle
  // due at once. The replacement is a single item of rarity 3, from the first row: that row's
  // amount of 2 does not apply, nor does the rarity 5 of the second.
  SetState(p, kStatePlayerAirDropData,
           {{"timestampStart", kTestNow - 1000},
            {"duration", 1},
            {"expirationTime", kTestNow},
            {"rewardsConfiguration",
             {{{"rarity", 3}, {"currentChance", 0}, {"currentAmount", 2}},
              {{"rarity", 5}, {"currentChance", 0}, {"currentAmount", 1}}}},
            {"rewardsToBeClaimed", json::Value::array()}});
  const auto r = Decoded<burrow::AirDropDataResponse>(Call(p, "generateAirDropRewards"));
  ASSERT_TRUE(r.success);
  ASSERT_EQ(r.playerAirDropData.rewardsToBeClaimed.size(), 1u);
  EXPECT_EQ(CatalogFacts().at(r.playerAirDropData.rewardsToBeClaimed[0]).rarity, 3);
}

// ---- other game data

// The repository's game data with server settings of our own and some files replaced
// ("title-data/….json", "catalogs/….json" -> content).
class EventDataTest : public ::testing::Test {
 protected:
  // Has to run before Call or State, since it creates the backend and logs the player in. The
  // folder must be complete by then, so settings and replaced files are passed in here and not
  // changed later.
  void Open(const std::string& settings, const std::map<std::string, std::string>& replaced = {}) {
    namespace fs = std::filesystem;
    // The process id and the test's name keep tests that run side by side out of each other's
    // folders.
    dir_ = fs::temp_directory_path() / ("burrow-event-data-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by an aborted run could have the same name. Its old
    // links would make create_symlink fail.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "server");
    for (const char* folder : {"title-data", "catalogs"}) {
      fs::create_directories(dir_ / folder);
      for (const auto& file : fs::directory_iterator(fs::path(BURROW_DATA_DIR) / folder)) {
        const std::string name = std::string(folder) + "/" + file.path().filename().string();
        // Replacements are looked up by the names of files that exist in the repository, so an
        // entry for any other name has no effect.
        if (replaced.count(name)) {
          // The temporary stream closes at the end of the statement, so the content is written out
          // before the backend opens the file.
          std::ofstream(dir_ / name) << replaced.at(name);
        } else {
          fs::create_symlink(file.path(), dir_ / name);
        }
      }
    }
    std::ofstream(dir_ / "server" / "backend.json") << settings;
    LocalBackendOptions o;
    o.dataFolder = dir_.string();
    // The clock is read through `this` at each request, so a test moves time forward simply by
    // adding to now_.
    o.nowMs = [this] { return now_; };
    // A fixed seed makes the random draws the same from run to run.
    o.randomSeed = 5;
    backend_ = std::make_unique<LocalBackend>(o);
    // The login creates the account and supplies both keys the helpers need: the player id to read
    // stored state and the session ticket to make calls.
    const Reply reply =
        backend_->Handle("LoginWithAndroidDeviceID", {{"androidDeviceId", "dev"}, {"createAccount", true}}, "");
    player_ = reply.result.value("playFabId", "");
    ticket_ = reply.result.value("sessionTicket", "");
  }
  ~EventDataTest() override {
    // dir_ is empty if Open was never called. remove_all deletes the symbolic links themselves,
    // not the repository files they point to.
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  template <class R>
  static R Decoded(const json::Value& reply) {
    try {
      return json::FromValue<R>(reply);
    } catch (const json::JsonError& e) {
      // A reply that cannot be decoded fails the test with its full text. The default record
      // returned afterwards lets the test go on to its own checks without an exception.
      ADD_FAILURE() << "the reply does not read as the client's record: " << e.what() << "\n" << reply.dump();
      return R{};
    }
  }

  // The parameters are taken by value because the version is added to them, so a request such as
  // `start` can be sent twice unchanged.
  json::Value Call(std::string_view function, json::Value params = json::Value::object()) {
    params["version"] = "_16";
    const Reply reply = backend_->Handle(
        "ExecuteCloudScript", {{"functionName", std::string(function)}, {"functionParameter", params}}, ticket_);
    // A refusal by a function travels inside functionResult with success false. An error on the
    // reply itself means the call did not get through to a result, which no test here expects.
    EXPECT_FALSE(reply.error);
    return reply.result.value("functionResult", json::Value());
  }
  json::Value State(std::string_view key) { return backend_->GetPlayerState(player_, key).value_or(json::Value()); }

  engine::LogCapture log_;
  int64_t now_ = kTestNow;
  std::filesystem::path dir_;
  // Declared after now_, and so destroyed before it: the clock given to the backend never outlives
  // the value it reads.
  std::unique_ptr<LocalBackend> backend_;
  std::string player_;
  std::string ticket_;
};

TEST_F(EventDataTest, TheSettingsSetTheCountdownAndTheRewardTable) {
  // One duration in the list leaves no choice, so the countdown is exactly 600 s. The rarity is
  // given by name here and comes back as the number 4. A chance of 100 with an amount of 3 makes
  // three rewards certain.
  Open(R"({"airDrop": {"durationSec": [600], "rewards": [{"rarity": "EPIC", "chance": 100, "amount": 3}]}})");
  const auto made = Decoded<burrow::AirDropDataResponse>(Call("generateAirDrop"));
  ASSERT_TRUE(made.success);
  EXPECT_EQ(made.playerAirDropData.duration, 600);
  EXPECT_EQ(made.playerAirDropData.expirationTime, kTestNow + 600'000);
  ASSERT_EQ(made.playerAirDropData.rewardsConfiguration.size(), 1u);
  EXPECT_EQ(made.playerAirDropData.rewardsConfiguration[0].rarity, 4);
  EXPECT_EQ(made.playerAirDropData.rewardsConfiguration[0].currentAmount, 3);

  now_ += 600'000;
  const auto drawn = Decoded<burrow::AirDropDataResponse>(Call("generateAirDropRewards"));
  ASSERT_EQ(drawn.playerAirDropData.rewardsToBeClaimed.size(), 3u);
  const auto facts = CatalogFacts();
  for (const std::string& id : drawn.playerAirDropData.rewardsToBeClaimed) EXPECT_EQ(facts.at(id).rarity, 4) << id;
}

TEST_F(EventDataTest, UnusableSettingsKeepTheDefaults) {
  // Both values are unusable, a text where durations belong and a rarity of 9. Each falls back to
  // its default, and each is named in the log so that the mistake can be found in the settings.
  Open(R"({"airDrop": {"durationSec": "soon", "rewards": [{"rarity": 9, "chance": 100, "amount": 3}]}})");
  const auto made = Decoded<burrow::AirDropDataResponse>(Call("generateAirDrop"));
  ASSERT_TRUE(made.success);
  EXPECT_GE(made.playerAirDropData.duration, 14400);
  EXPECT_LE(made.playerAirDropData.duration, 28800);
  EXPECT_EQ(made.playerAirDropData.rewardsConfiguration.size(), 4u);
  EXPECT_TRUE(log_.Contains("airDrop.durationSec"));
  EXPECT_TRUE(log_.Contains("airDrop.rewards"));
}

// With no history kept, a player who has had an event would be taken for a new one again
// and get the first event past the cooldown.
TEST_F(EventDataTest, APlayerWhoHadAnEventKeepsItInTheHistoryWhateverItsLength) {
  std::ifstream in(std::string(BURROW_DATA_DIR) + "/title-data/invasionEventData.json");
  json::Value data = json::Value::parse(in);
  // Taken literally, a limit of 0 would drop the event from the history as soon as it is finished.
  // The test expects the latest one to be kept all the same.
  data["maxAmountOldEvents"] = 0;
  Open("{}", {{"title-data/invasionEventData.json", data.dump()}});
  Call("getAllUserData");
  json::Value progress = State(kStatePlayerProgressData);
  progress["ftueWasCompleted"] = true;
  ASSERT_TRUE(backend_->SetPlayerState(player_, kStatePlayerProgressData, progress));
  ASSERT_TRUE(backend_->SetPlayerState(player_, kStatePlayerMissionsData, Missions("COLLECTED")));
  const json::Value start = {{"eventId", kFirstEvent}, {"playerLevel", 1}, {"ignoreCooldown", false}};
  ASSERT_TRUE(Decoded<burrow::PlayerInvasionProgressResponse>(Call("StartInvasionEvent", start)).success);
  const auto finished =
      Decoded<burrow::PlayerInvasionProgressResponse>(Call("FinishInvasionEvent", {{"eventId", kFirstEvent}}));
  EXPECT_EQ(finished.playerInvasionProgress.oldInvokedEvents, std::vector<std::string>{kFirstEvent});
  // This leaves 2001 ms of the cooldown counted from the start, one more than the tolerance. The
  // gates are still open and the request is the same as before, so the history is what keeps the
  // player from getting the first event again.
  now_ += kCooldownMs - kT - 1;  // the cooldown is not over: no later event
  const auto again = Decoded<burrow::PlayerInvasionProgressResponse>(Call("StartInvasionEvent", start));
  EXPECT_FALSE(again.success);
  EXPECT_EQ(again.errorCode, "maxSimultaneousEvents");
}

// Success with nothing drawn would leave the client a cycle it could never claim.
TEST_F(EventDataTest, AnAirDropWithNothingToDrawIsRefusedAndStaysDue) {
  // An empty catalog has no item of any rarity, so even the one item given when nothing drops
  // cannot be found.
  Open("{}", {{"catalogs/Items.json", "[]"}});
  ASSERT_TRUE(Decoded<burrow::AirDropDataResponse>(Call("generateAirDrop")).success);
  // 28 800 s is the longest default countdown, so the cycle is due whatever duration was drawn,
  // and the refusal cannot come from asking too early.
  now_ += 28'800'000;
  const json::Value before = State(kStatePlayerAirDropData);
  const auto r = Decoded<burrow::AirDropDataResponse>(Call("generateAirDropRewards"));
  EXPECT_FALSE(r.success);
  EXPECT_EQ(r.errorCode, "REFUSED_CONFIG");
  // The cycle keeps its expiry and its empty reward list, so the draw can be asked for again once
  // there are items to draw.
  EXPECT_EQ(State(kStatePlayerAirDropData), before);
}

}  // namespace
}  // namespace platform
