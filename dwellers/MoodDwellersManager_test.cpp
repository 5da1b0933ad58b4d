// Dwellers' moods: when they show, which emoji they take, and what a collection does.

#include "dwellers/MoodDwellersManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/Health.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "platform/Analytics.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

// Seconds, used as the bounds of the random wait.
constexpr float kMin = 30, kMax = 60;
// A quarter has an exact binary form, so adding up frames brings no drift into the times compared
// below.
constexpr double kFrame = 0.25;

class MoodDwellersTest : public ::testing::Test, protected testing::CloudTestBed {
 protected:
  // Members are built in the order they are declared: the clock has to exist before the engine
  // that takes it, and the recorder before the scope that installs it.
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{clock};
  engine::ScopedPreferenceStore prefs;
  std::shared_ptr<platform::RecordingAnalytics> analytics = std::make_shared<platform::RecordingAnalytics>();
  platform::ScopedAnalytics scopedAnalytics{analytics};
  PlayerData* player = nullptr;
  DwellersManager* roster = nullptr;
  MoodDwellersManager* moods = nullptr;
  double now = 0;
  // Each mood shown, in order: the dweller and the emoji, and the game time it came.
  struct Shown {
    std::string uid;
    int emoji;
    double at;
  };
  std::vector<Shown> shown;

  MoodDwellersTest() {
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    // Update returns at once while the tutorial runs, so without this no wait would move.
    player->SetFTUEWasCompleted(true);
    roster = &engine.CreateObject("DwellersManager").AddComponent<DwellersManager>();
    moods = &engine.CreateObject("Moods").AddComponent<MoodDwellersManager>();
    GameEvents::OnShowDwellerMood.Add(this, [this](DwellerMoodData& mood) {
      shown.push_back({mood.DwellerData->UID, mood.CurrentIndexEmoji, now});
    });
  }
  // The handler writes into this fixture, so it must not outlive it.
  ~MoodDwellersTest() override { GameEvents::OnShowDwellerMood.RemoveAll(this); }

  // Owned dwellers d0, d1, ... with `icons` emoji, then the start-up's Init on `seed`.
  void Start(int dwellers, int icons, uint32_t seed = 7, int maxTrack = 3) {
    // Seeded before Init, which draws the first waits; the same seed then repeats them.
    engine::SharedRandom().InitState(seed);
    DwellersMoodSystemData data;
    data.MinTimeToShowDwellerMood = kMin;
    data.MaxTimeToShowDwellerMood = kMax;
    data.MaxTrackAmount = maxTrack;
    for (int i = 0; i < icons; ++i) data.MoodIcons.push_back(std::make_shared<engine::Sprite>(engine::Sprite{"e" + std::to_string(i)}));
    // Some tests call Start several times, and uids of an earlier round would otherwise stay
    // owned.
    roster->AllDwellersUID.clear();
    for (int i = 0; i < dwellers; ++i) {
      auto dweller = std::make_shared<UnitInfoData>();
      dweller->UID = "d" + std::to_string(i);
      dweller->ModuleUID = "room_" + std::to_string(i);
      roster->AllDwellersUID.push_back(dweller->UID);
      data.dwellersMood.push_back(std::make_shared<DwellerMoodData>(DwellerMoodData{dweller}));
    }
    // Copying the data copies pointers, so Record reaches the very records the manager works on.
    // Init comes after, because it resets those records and lists their icons.
    moods->_data = data;
    moods->Init();
  }
  DwellerMoodData& Record(int i) { return *moods->_data.dwellersMood[static_cast<size_t>(i)]; }
  // Runs whole frames, rounding up: 1.5 seconds are 6 frames and 0.3 seconds are 2. The small
  // margin keeps a rounding error from adding a frame.
  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) {
      // Moved ahead before the step, because the listener reads it during the step to date a mood.
      now += kFrame;
      engine.Step(kFrame);
    }
  }
  // One "dweller@module" entry per reported collection, in order; events with another name are
  // left out.
  std::vector<std::string> Reported() const {
    std::vector<std::string> uids;
    for (const auto& e : analytics->events) {
      if (e.name != "dweller_mood_collected.0") continue;
      std::map<std::string, std::string> params(e.params.begin(), e.params.end());
      uids.push_back(params["dweller_uid"] + "@" + params["module_uid"]);
    }
    return uids;
  }
};

TEST_F(MoodDwellersTest, EachFirstMoodShowsAtItsOwnRandomWaitWithinTheBounds) {
  std::vector<float> waits;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    shown.clear();
    now = 0;
    Start(3, 8, seed);
    std::map<std::string, float> wait;
    for (int i = 0; i < 3; ++i) {
      EXPECT_FALSE(Record(i).IsCollectable);
      wait[Record(i).DwellerData->UID] = Record(i).RemainingRealtimeToBeCollected;
      waits.push_back(Record(i).RemainingRealtimeToBeCollected);
    }
    // One second past the longest wait, so all three moods are due. Nobody collects, so none can
    // show twice.
    Run(kMax + 1);
    ASSERT_EQ(shown.size(), 3u);
    for (const Shown& s : shown) {
      EXPECT_GE(wait[s.uid], kMin);
      EXPECT_LE(wait[s.uid], kMax);
      // Shown on the frame its wait runs out.
      EXPECT_GE(s.at, wait[s.uid] - 1e-3);
      // A wait ends on the first frame that reaches it. One of 30.1 seconds runs out on frame 121,
      // at 30.25, which is less than a frame late.
      EXPECT_LT(s.at, wait[s.uid] + kFrame + 1e-3) << s.uid;
      EXPECT_TRUE(moods->MoodForCollectionByDweller(s.uid));
    }
  }
  // Both ends of the range are reached over the seeds, and the waits differ.
  EXPECT_LT(*std::min_element(waits.begin(), waits.end()), kMin + 3);
  EXPECT_GT(*std::max_element(waits.begin(), waits.end()), kMax - 3);
  // 20 seeds with 3 dwellers give 60 waits, and more than half of them have to differ.
  EXPECT_GT(std::set<float>(waits.begin(), waits.end()).size(), waits.size() / 2);
}

// While its dweller is away, not owned, or the tutorial runs, a wait stands still; it runs
// on from where it stood once that ends.
TEST_F(MoodDwellersTest, AWaitStandsStillWhileItsDwellerIsAwayOrNotOwnedOrTheTutorialRuns) {
  struct Case {
    const char* name;
    std::function<void(bool)> hold;
  };
  // Each hold stops d0. In the second, d1 also moves from position 1 to 0 in the roster and its
  // wait must still run on, which takes a new search for its place. The tutorial flag is inverted
  // because holding means not completed.
  const std::vector<Case> cases = {
      {"outside the shelter", [this](bool on) { Record(0).DwellerData->IsOutsideZizeriz = on; }},
      {"not owned", [this](bool on) { roster->AllDwellersUID = on ? std::vector<std::string>{"d1"} : std::vector<std::string>{"d0", "d1"}; }},
      {"tutorial", [this](bool on) { player->SetFTUEWasCompleted(!on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    now = 0;
    Start(2, 8);
    // Fixed waits replace the random ones, so that the times below can be worked out.
    Record(1).RemainingRealtimeToBeCollected = 10;
    Record(0).RemainingRealtimeToBeCollected = 40;
    Run(5);
    c.hold(true);
    Run(200);
    // 40 less the 5 seconds before the hold; the 200 held seconds take nothing off.
    EXPECT_FLOAT_EQ(Record(0).RemainingRealtimeToBeCollected, 35);
    EXPECT_FALSE(Record(0).IsCollectable);
    c.hold(false);
    Run(35);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().uid, "d0");
    // 5 seconds before the hold, 200 during it and the remaining 35 after it make 240.
    EXPECT_NEAR(shown.back().at, 240, kFrame + 1e-3);
    // The other dweller only stood still in the tutorial.
    const bool tutorial = std::string(c.name) == "tutorial";
    ASSERT_EQ(shown.size(), 2u);
    // Its wait of 10 runs through the first two holds. In the tutorial it stops with 5 left and
    // ends at 5 + 200 + 5 = 210.
    EXPECT_NEAR(shown.front().at, tutorial ? 210 : 10, kFrame + 1e-3);
  }
}

// More moods due than emoji: those without one wait, due, until a collection frees an emoji,
// and no two shown moods ever share one.
TEST_F(MoodDwellersTest, MoodsNeverShareAnEmojiAndOneDueWithoutAFreeEmojiWaitsForOne) {
  Start(5, 3);
  // All five fall due in the same frame. Records are visited in order, so d0, d1 and d2 take the
  // three emoji while d3 and d4 stay at 0.
  for (int i = 0; i < 5; ++i) Record(i).RemainingRealtimeToBeCollected = 1;
  Run(2);
  ASSERT_EQ(shown.size(), 3u);
  std::set<int> emojis;
  for (const Shown& s : shown) emojis.insert(s.emoji);
  EXPECT_EQ(emojis, (std::set<int>{0, 1, 2}));
  EXPECT_TRUE(moods->_emojisAvailable.empty());
  Run(100);
  EXPECT_EQ(shown.size(), 3u) << "no emoji is free";
  EXPECT_FALSE(Record(3).IsCollectable);
  EXPECT_FLOAT_EQ(Record(3).RemainingRealtimeToBeCollected, 0);

  // Collecting one frees its emoji for the first mood that waits, on the next frame.
  const Shown collected = shown[1];
  // Works on a copy of the entry, since the next mood shown may move the vector's storage.
  GameEvents::OnCollectDwellerMood.Invoke(collected.uid);
  EXPECT_FALSE(moods->MoodForCollectionByDweller(collected.uid));
  EXPECT_EQ(moods->_emojisAvailable, std::vector<int>{collected.emoji});
  Run(kFrame);
  ASSERT_EQ(shown.size(), 4u);
  // d3 stands before d4 in the records and so gets the freed emoji; d4 goes on waiting.
  EXPECT_EQ(shown[3].uid, "d3");
  EXPECT_EQ(shown[3].emoji, collected.emoji);
  EXPECT_TRUE(moods->_emojisAvailable.empty());
  EXPECT_FALSE(Record(4).IsCollectable);
  // The collected dweller waits anew within the bounds.
  const auto& again = *std::find_if(moods->_data.dwellersMood.begin(), moods->_data.dwellersMood.end(),
                                    [&](const auto& r) { return r->DwellerData->UID == collected.uid; });
  // The new wait has already lost the one frame run since the collection, so it may lie 0.25 below
  // the minimum.
  EXPECT_GE(again->RemainingRealtimeToBeCollected, kMin - 1);
  EXPECT_LE(again->RemainingRealtimeToBeCollected, kMax);

  // The emoji is drawn from the free ones at random, not the first one free.
  std::set<int> firsts;
  for (uint32_t seed = 1; seed <= 10; ++seed) {
    shown.clear();
    Start(1, 4, seed);
    // Short enough to run out in the single frame below. Start has just freed all four emoji, so
    // the seed decides which one comes.
    Record(0).RemainingRealtimeToBeCollected = 0.1f;
    Run(kFrame);
    ASSERT_EQ(shown.size(), 1u);
    firsts.insert(shown[0].emoji);
  }
  EXPECT_GT(firsts.size(), 1u);
}

// A tap's collection plays and flies the emoji every time, but only the first MaxTrackAmount
// of this device are reported; a dweller without a shown mood changes nothing.
TEST_F(MoodDwellersTest, ACollectionFliesItsEmojiToTheDwellersCounterAndOnlyTheFirstThreeAreReported) {
  // The dweller's character seen by the shelter's camera, and a screen canvas for the start.
  auto& camera = engine.CreateObject("Camera").AddComponent<engine::Camera>();
  // The flight finds its camera through the player's data, and without one no flight starts.
  player->_zizerizCamera = camera.refAs<engine::Camera>();
  engine::GameObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<engine::ui::RectTransform>().Stretch();
  canvas.AddComponent<engine::ui::Canvas>();
  engine::GameObject& pivot = engine.CreateObject("Pivot");
  pivot.SetParent(&canvas);
  moods->_startPivot = pivot.AddComponent<engine::ui::RectTransform>().refAs<engine::ui::RectTransform>();
  moods->_emojiSize = {70, 80};
  engine::GameObject& body = engine.CreateObject("d1");
  body.AddComponent<Health>();
  auto& character = body.AddComponent<CharacterBase>();
  body.transform().set_position({1, 0.5f, 10});
  // The flight looks its character up by uid in the roster, so the character has to be listed
  // here.
  roster->Characters = {&character};

  struct Flight {
    engine::Vector2 start;
    TypePivotAnimationDestination to;
    std::string icon;
    float duration;
    engine::Ease ease;
    bool world;
    engine::Vector2 size;
  };
  std::vector<Flight> flights;
  GameEvents::OnStartResourceAnimationWithPivotDestination.Add(
      this, [&](engine::ui::RectTransform& start, TypePivotAnimationDestination to, engine::ui::SpriteRef icon, float duration,
                engine::Ease ease, GameEvents::Callback, bool world, engine::Vector2 size) {
        // Read while the event is being raised, which shows that the pivot was placed before it. A
        // pivot without a laid out place is marked with -1, -1.
        const auto rect = engine::render::LaidOutRect(start.gameObject());
        flights.push_back({rect ? engine::Vector2{rect->x, rect->y} : engine::Vector2{-1, -1}, to, icon ? icon->name : "",
                           duration, ease, world, size});
      });

  Start(2, 8);
  // Only possible after Start, which makes new dweller records. The pivot and the emoji size set
  // above stay, as Start replaces nothing but the mood data.
  character._unitInfoData = Record(1).DwellerData;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    // Due after 4 of the 6 frames run below. The five rounds take 7.5 seconds in all, well under
    // the 30 that d0 waits at least, so d0 has no mood to collect.
    Record(1).RemainingRealtimeToBeCollected = 1;
    Run(1.5);
    ASSERT_TRUE(moods->MoodForCollectionByDweller("d1"));
    // Noted before the collection, which sets the index back to 0.
    const std::string icon = "e" + std::to_string(Record(1).CurrentIndexEmoji);
    GameEvents::OnCollectDwellerMood.Invoke("d0");  // no mood shown: nothing
    GameEvents::OnCollectDwellerMood.Invoke("d1");
    EXPECT_FALSE(moods->MoodForCollectionByDweller("d1"));
    ASSERT_EQ(flights.size(), static_cast<size_t>(round + 1));
    const Flight& f = flights.back();
    EXPECT_EQ(f.to, TypePivotAnimationDestination::GAME_HUD_DWELLERS);
    EXPECT_EQ(f.icon, icon);
    EXPECT_FLOAT_EQ(f.duration, 0.5f);
    EXPECT_EQ(f.ease, engine::Ease::InFlash);
    EXPECT_FALSE(f.world);
    EXPECT_FLOAT_EQ(f.size.x, 70);
    EXPECT_FLOAT_EQ(f.size.y, 80);
    // From 0.2 above the character, on the window (y down from the top).
    const engine::Vector3 seen = camera.WorldToScreenPoint({1, 0.7f, 10});
    const auto layout = engine::render::ScreenLayout::Current();
    EXPECT_NEAR(f.start.x, seen.x / camera.pixelWidth() * layout.width, 1);
    EXPECT_NEAR(f.start.y, (1 - seen.y / camera.pixelHeight()) * layout.height, 1);
  }
  // Five flights but three reports, the limit that Start sets by default. The taps on d0 left no
  // report either.
  EXPECT_EQ(Reported(), (std::vector<std::string>{"d1@room_1", "d1@room_1", "d1@room_1"}));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(MoodDwellersManager::kCollectedKey), 3);
  EXPECT_FALSE(Record(0).IsCollectable);
  // The handler refers to the local list of flights, so it has to go before the test returns.
  GameEvents::OnStartResourceAnimationWithPivotDestination.RemoveAll(this);
}

TEST(MoodSettingsFileTest, BadSettingsAreRefusedWithTheirReason) {
  // Each text is paired with a part of the message it must cause. Fields left out keep their
  // defaults, so the third text has a valid minimum of 0 and fails on its track amount alone. The
  // last one fails in the JSON reader, whose message must still name the field.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {R"({"MinTimeToShowDwellerMood": 60, "MaxTimeToShowDwellerMood": 30, "MoodIcons": ["a"]})", "wait bounds"},
      {R"({"MinTimeToShowDwellerMood": -1, "MaxTimeToShowDwellerMood": 30, "MoodIcons": ["a"]})", "wait bounds"},
      {R"({"MaxTimeToShowDwellerMood": 30, "MaxTrackAmount": -2, "MoodIcons": ["a"]})", "MaxTrackAmount"},
      {R"({"MaxTimeToShowDwellerMood": 30})", "no MoodIcons"},
      {R"({"MaxTimeToShowDwellerMood": 30, "MoodIcons": ["a", "a"]})", "'a' is listed twice"},
      {R"({"MaxTimeToShowDwellerMood": 30, "MoodIcons": ["a"], "dwellersMood": ["d", ""]})", "empty name"},
      {R"({"MaxTimeToShowDwellerMood": "x"})", "MaxTimeToShowDwellerMood"},
  };
  for (const auto& [text, reason] : cases) {
    try {
      MoodSettingsFile::Parse(text);
      // Reached only if the bad text was accepted.
      ADD_FAILURE() << text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
    }
  }
  const auto file = MoodSettingsFile::Parse(R"({"MaxTimeToShowDwellerMood": 30, "MoodIcons": ["a"], "dwellersMood": ["d1", "d9"]})");
  auto d1 = std::make_shared<UnitInfoData>();
  d1->UID = "d1";
  // Parse accepts d9 because it has no dwellers to compare with; the unknown uid comes to light
  // only when the records are looked up.
  EXPECT_THROW(file.SystemData({d1}), std::runtime_error);
}

}  // namespace
}  // namespace burrow
