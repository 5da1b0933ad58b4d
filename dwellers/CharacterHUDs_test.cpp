// The HUDs over a dweller: the training bars and collect buttons, the collect lock, the name
// with its buttons and the new-dweller badge, and the mood bubble.

#include "dwellers/CharacterHUDs.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/DwellerMoodData.h"
#include "backend/records/GameUiTypes.h"
#include "backend/records/SlotData.h"
#include "backend/records/ZizerizModuleData.h"
#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/CharacterHUDsTesting.h"
#include "dwellers/DwellerManagers.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/Health.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "player/InventoryEvents.h"
#include "player/PlayerData.h"

namespace burrow {
namespace {

using Types = ZizerizModuleSettingData::ZizerizModuleTypes;

// Sets up what the tests share: a player on the shelter view, rooms looked up by UID, and a record
// of the rooms queued for collection. DwellersManager reaches the last two through static hooks,
// which exist only as long as the fixture does.
class CharacterHUDsTest : public ::testing::Test, protected testing::CloudTestBed {
 protected:
  CharacterHUDsTest() {
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    // The bars move only on the shelter view, so a test that wants them to stand still must leave
    // it first.
    player->ChangeToZizerizView();
    for (const auto& [uid, type] : std::map<std::string, Types>{{"gym", Types::TRAINING},
                                                                {"office", Types::ACCOUNT_OFFICE},
                                                                {"kitchen", Types::KITCHEN},
                                                                {"armoury", Types::ARMOURER_ACADEMY},
                                                                {"hall", Types::PRODUCTION}}) {
      // Each room gets settings of its own with only the type filled in. "hall" is the room that
      // belongs to none of the tracks in kTracks, which makes it the place to move a dweller out
      // of training.
      auto kind = std::make_shared<ZizerizModuleSettingData>();
      kind->Type = type;
      auto room = std::make_shared<ZizerizModuleData>();
      room->UID = uid;
      room->LoadSettings(kind);
      rooms[uid] = room;
    }
    // A UID outside the map gives null. The map keeps the rooms alive, so the raw pointer holds
    // for the whole test.
    DwellersManager::findRoom = [this](const std::string& uid) -> ZizerizModuleData* {
      const auto it = rooms.find(uid);
      return it == rooms.end() ? nullptr : it->second.get();
    };
    // Keeps order and repeats, so a room queued twice shows up as two entries.
    DwellersManager::queueRoomCollection = [this](const std::string& uid) { queued.push_back(uid); };
  }
  // The hooks are static and capture this fixture; left in place, they would point to a destroyed
  // object in the next test.
  ~CharacterHUDsTest() override {
    DwellersManager::findRoom = nullptr;
    DwellersManager::queueRoomCollection = nullptr;
  }

  // Sets only the identity and the room; a test fills in the training fields it needs.
  std::shared_ptr<UnitInfoData> Dweller(const std::string& uid, const std::string& room) {
    auto d = std::make_shared<UnitInfoData>();
    d->UID = uid;
    d->ModuleUID = room;
    return d;
  }
  // A HUD of type T on a character of its own, initialised for `dweller`.
  template <class T>
  T& TrainingHUD(const std::shared_ptr<UnitInfoData>& dweller) {
    // The character is named after the dweller, and the HUD is woken before Init binds the record.
    T& hud = testing::AddTrainingHUD<T>(engine.CreateObject(dweller->UID));
    hud.Init(dweller, nullptr);
    return hud;
  }
  // Steps the engine by sixtieths of a second of real time; the game time that passes also depends
  // on the time scale.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
  }
  // The added half rounds to the nearest frame: 2.4 seconds give 144.5, cut to 144 frames. Without
  // it, a product that falls just under a whole number would lose a frame.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

  PlayerData* player = nullptr;
  std::map<std::string, std::shared_ptr<ZizerizModuleData>> rooms;
  std::vector<std::string> queued;
};

// The look of a training HUD in one line: canvas, progress, collect button.
template <class T>
std::string Look(const T& hud) {
  // There is always one word or dash for each of the three parts, in a fixed order: a running
  // training reads "canvas progress -", a completed one "canvas - collect".
  return std::string(hud.CanvasShown() ? "canvas" : "-") + (hud.ProgressShown() ? " progress" : " -") +
         (hud.RecollectShown() ? " collect" : " -");
}

// Each training HUD's own track of the dweller, and the room it trains in.
struct Track {
  // The key by which HUDOf picks the HUD.
  const char* name;
  // The UID of one of the fixture's rooms.
  const char* room;
  // Writes the running flag and both times of this track only. The completed flag is left alone,
  // so a test that needs it sets it itself.
  std::function<void(UnitInfoData&, bool training, float remaining, int duration)> set;
};
// Lets one test body run over all tracks. A new entry needs a branch of its own in HUDOf, which
// takes any name it does not know for gunpowder.
const std::vector<Track> kTracks = {
    {"fighter", "gym",
     [](UnitInfoData& d, bool training, float remaining, int duration) {
       d.IsTraining = training;
       d.TrainingRemainingTime = remaining;
       d.TrainingDuration = duration;
     }},
    {"account", "office",
     [](UnitInfoData& d, bool training, float remaining, int duration) {
       d.IsAccountTraining = training;
       d.AccountTrainingRemainingTime = remaining;
       d.AccountTrainingDuration = duration;
     }},
    {"food", "kitchen",
     [](UnitInfoData& d, bool training, float remaining, int duration) {
       d.IsFoodTraining = training;
       d.FoodTrainingRemainingTime = remaining;
       d.FoodTrainingDuration = duration;
     }},
    {"gunpowder", "armoury",
     [](UnitInfoData& d, bool training, float remaining, int duration) {
       d.IsGunpowderTraining = training;
       d.GunpowderTrainingRemainingTime = remaining;
       d.GunpowderTrainingDuration = duration;
     }},
};

// The HUD of a track's name, as a base for reading its look and bar.
CharacterTrainingHUDBase& HUDOf(engine::GameObject& character, const std::string& track) {
  // The component is dereferenced unchecked, so the character must carry the HUD asked for, as one
  // from FourHUDs does.
  if (track == "fighter") return *character.GetComponent<CharacterZizerizTrainingHUD>();
  if (track == "account") return *character.GetComponent<CharacterZizerizAccountTrainingHUD>();
  if (track == "food") return *character.GetComponent<CharacterZizerizFoodTrainingHUD>();
  return *character.GetComponent<CharacterZizerizGunpowderTrainingHUD>();
}

// A character carrying all four training HUDs, initialised for `dweller`.
engine::GameObject& FourHUDs(engine::Engine& engine, const std::shared_ptr<UnitInfoData>& dweller) {
  // All four HUDs share one record, so a HUD that reads another track's fields or hears another
  // manager's event gives itself away.
  engine::GameObject& character = engine.CreateObject(dweller->UID);
  testing::AddTrainingHUD<CharacterZizerizTrainingHUD>(character).Init(dweller, nullptr);
  testing::AddTrainingHUD<CharacterZizerizAccountTrainingHUD>(character).Init(dweller, nullptr);
  testing::AddTrainingHUD<CharacterZizerizFoodTrainingHUD>(character).Init(dweller, nullptr);
  testing::AddTrainingHUD<CharacterZizerizGunpowderTrainingHUD>(character).Init(dweller, nullptr);
  return character;
}

// ---- the training bars

TEST_F(CharacterHUDsTest, TheCanvasIsHiddenUntilTheFirstInitAndTheFirstDwellerStaysBound) {
  auto first = Dweller("d0", "gym");
  auto& hud = testing::AddTrainingHUD<CharacterZizerizFoodTrainingHUD>(engine.CreateObject("d0"));
  // The template's canvas object is active, so the hidden look here comes from the HUD having
  // woken.
  EXPECT_EQ(Look(hud), "- - -");
  hud.Init(first, nullptr);
  EXPECT_EQ(Look(hud), "canvas - -");
  // A second Init with another dweller is ignored; the check below compares pointers, so even an
  // equal copy of the first record would fail.
  hud.Init(Dweller("d1", "gym"), nullptr);
  EXPECT_EQ(hud._dwellerData, first);
}

TEST_F(CharacterHUDsTest, TheFillIsTheShareLeftAndNothingForADurationOfZero) {
  struct Case {
    float remaining;
    int duration;
    float fill;
    std::string time;
  };
  // The fill is remaining over duration: 30 of 120 gives 0.25, and 90 of 90 a full bar. With a
  // duration of 0 there is no division and the fill is 0, but the time text still shows the 10
  // seconds. Minutes appear in the text only from the first full one.
  const std::vector<Case> cases = {{30, 120, 0.25f, "30s"}, {10, 0, 0.0f, "10s"}, {90, 90, 1.0f, "1m 30s"}};
  for (const Track& t : kTracks) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(t.name) + " " + std::to_string(c.duration));
      auto d = Dweller("d0", t.room);
      engine::GameObject& character = FourHUDs(engine, d);
      t.set(*d, true, c.remaining, c.duration);
      // The record was changed without any event, so it is the frame's update that brings the
      // values to the bar.
      Frames(1);
      CharacterTrainingHUDBase& hud = HUDOf(character, t.name);
      EXPECT_FLOAT_EQ(hud._imgFillProgressBar->fillAmount(), c.fill);
      EXPECT_EQ(hud._txtProgressTime->text, c.time);
      // The next case starts with a new character, with no HUD of this one still listening or
      // updating.
      engine.DestroyImmediate(character);
    }
  }
}

TEST_F(CharacterHUDsTest, TheBarStandsOffTheShelterScreenAndCatchesUpOnItsFirstFrame) {
  for (const Track& t : kTracks) {
    SCOPED_TRACE(t.name);
    auto d = Dweller("d0", t.room);
    engine::GameObject& character = FourHUDs(engine, d);
    CharacterTrainingHUDBase& hud = HUDOf(character, t.name);
    t.set(*d, true, 80, 100);
    Frames(1);
    // Fixes the starting point, 80 of 100, since the checks below are about this value not moving.
    ASSERT_FLOAT_EQ(hud._imgFillProgressBar->fillAmount(), 0.8f);
    player->ChangeToGlobalView();
    // The record goes on changing while the bar stands still, as it does when a training runs on
    // behind another screen.
    t.set(*d, true, 40, 100);
    Seconds(2);
    EXPECT_FLOAT_EQ(hud._imgFillProgressBar->fillAmount(), 0.8f);
    // Still the text of the old 80 seconds.
    EXPECT_EQ(hud._txtProgressTime->text, "1m 20s");
    player->ChangeToZizerizView();
    // One frame is enough: the bar is worked out from the record's current values, not counted
    // down by the HUD, so there is nothing to make up for.
    Frames(1);
    EXPECT_FLOAT_EQ(hud._imgFillProgressBar->fillAmount(), 0.4f);
    EXPECT_EQ(hud._txtProgressTime->text, "40s");
    engine.DestroyImmediate(character);
  }
}

TEST_F(CharacterHUDsTest, EachTwinFollowsItsOwnManagersEventsOnly) {
  using Account = DwellersTrainingAccountManager;
  using Food = DwellersTrainingFoodManager;
  using Gunpowder = DwellersTrainingGunpowderManager;
  struct Case {
    const char* name;
    std::function<void(UnitInfoData&)> raise;
    // The one track whose HUD may react.
    const char* track;
  };
  const std::vector<Case> cases = {
      {"account start", [](UnitInfoData& d) { Account::OnStartTraining.Invoke(d); }, "account"},
      {"food start", [](UnitInfoData& d) { Food::OnStartTraining.Invoke(d); }, "food"},
      {"gunpowder start", [](UnitInfoData& d) { Gunpowder::OnStartTraining.Invoke(d); }, "gunpowder"},
      {"gym start", [](UnitInfoData& d) { DwellersTrainingManager::OnStartTrainingDweller.Invoke(d); }, "fighter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The record's room plays no part here, as no frame is stepped and only the event handlers
    // run.
    auto d = Dweller("d0", "hall");
    engine::GameObject& character = FourHUDs(engine, d);
    // Every track gets time left but no running flag, so the tracks differ in nothing but the
    // event raised.
    for (const Track& t : kTracks) t.set(*d, false, 30, 60);
    c.raise(*d);
    for (const Track& t : kTracks) {
      // The comparison goes through std::string to compare the letters, not the addresses of the
      // two literals.
      EXPECT_EQ(Look(HUDOf(character, t.name)), t.name == std::string(c.track) ? "canvas progress -" : "canvas - -")
          << t.name;
    }
    engine.DestroyImmediate(character);
  }
}

TEST_F(CharacterHUDsTest, AResourceTrainingGoesThroughItsLooksAndOnlyForItsOwnDweller) {
  using Food = DwellersTrainingFoodManager;
  struct Step {
    const char* name;
    std::function<void(UnitInfoData&)> raise;
    std::string look;
  };
  // The steps run on one HUD, each from the look the one before it left. Each expected look
  // differs from its predecessor, so a step whose handler did nothing would fail. Reordering them
  // can lose that.
  const std::vector<Step> steps = {
      {"start", [](UnitInfoData& d) { Food::OnStartTraining.Invoke(d); }, "canvas progress -"},
      {"completed", [](UnitInfoData& d) { Food::OnCompleteTraining.Invoke(d); }, "canvas - collect"},
      {"collected", [](UnitInfoData& d) { Food::OnCompleteTrainingWasCollected.Invoke(d); }, "canvas - -"},
      {"resumed", [](UnitInfoData& d) { Food::OnResumeTraining.Invoke(d, 20); }, "canvas progress -"},
      {"stopped", [](UnitInfoData& d) { Food::OnStopTraining.Invoke(d); }, "canvas - -"},
      {"done while closed", [](UnitInfoData& d) { Food::OnResumeTrainingCompleted.Invoke(d); }, "canvas - collect"},
      {"sped up", [](UnitInfoData& d) { Food::OnSpeedUpTraining.Invoke(d); }, "canvas - -"},
  };
  auto d = Dweller("d0", "kitchen");
  auto other = Dweller("d1", "kitchen");
  auto& hud = TrainingHUD<CharacterZizerizFoodTrainingHUD>(d);
  // Half the time is left, so the bar has something to show when start and resume bring it up.
  d->FoodTrainingRemainingTime = 30;
  d->FoodTrainingDuration = 60;
  for (const Step& s : steps) {
    const std::string before = Look(hud);
    // The other dweller's event comes first, while the HUD still has its earlier look, so any
    // reaction to it is visible before the dweller's own event changes the look.
    s.raise(*other);
    EXPECT_EQ(Look(hud), before) << s.name << " of another dweller";
    s.raise(*d);
    EXPECT_EQ(Look(hud), s.look) << s.name;
  }
}

TEST_F(CharacterHUDsTest, AnAccountTrainingCompletedWhileClosedShowsItsButtonAndQueuesItsRoom) {
  auto d = Dweller("d0", "office");
  auto other = Dweller("d1", "office");
  // A different room, so that a queue entry made for the wrong dweller could be recognised by its
  // name.
  other->ModuleUID = "office_2";
  auto& hud = TrainingHUD<CharacterZizerizAccountTrainingHUD>(d);
  DwellersTrainingAccountManager::OnResumeTrainingCompleted.Invoke(*other);
  EXPECT_TRUE(queued.empty());
  EXPECT_EQ(Look(hud), "canvas - -");
  // The event alone brings the button up, but the frames stepped below read the record, so it has
  // to say completed as well.
  d->AccountTrainingWasCompleted = true;
  DwellersTrainingAccountManager::OnResumeTrainingCompleted.Invoke(*d);
  EXPECT_EQ(Look(hud), "canvas - collect");
  EXPECT_EQ(queued, std::vector<std::string>{"office"});
  // The button stays while the dweller is in the office.
  Seconds(1);
  EXPECT_EQ(Look(hud), "canvas - collect");
  // The room is queued when the completed look is shown, not again on each of the sixty frames
  // since.
  EXPECT_EQ(queued.size(), 1u);
}

TEST_F(CharacterHUDsTest, ARunningBarThatReachesTheEndShowsTheCompletedLook) {
  auto d = Dweller("d0", "gym");
  auto& hud = TrainingHUD<CharacterZizerizTrainingHUD>(d);
  d->IsTraining = true;
  d->TrainingDuration = 60;
  d->TrainingRemainingTime = 1;
  // The argument has no effect on the bar, which reads the record: 1 second left out of 60.
  hud.StartTraining(60);
  EXPECT_EQ(Look(hud), "canvas progress -");
  // No completion event is raised; the fighter HUD itself notices on its update that the running
  // training has no time left.
  d->TrainingRemainingTime = 0;
  Frames(3);
  EXPECT_EQ(Look(hud), "canvas - collect");
  // Reaching the completed look this way queues the room too.
  EXPECT_EQ(queued, std::vector<std::string>{"gym"});
  // A food bar at 0 waits for the manager's word that the training is completed.
  auto cook = Dweller("d1", "kitchen");
  // A second character with its own dweller, so the fighter HUD above does not mix in.
  auto& food = TrainingHUD<CharacterZizerizFoodTrainingHUD>(cook);
  cook->IsFoodTraining = true;
  cook->FoodTrainingDuration = 60;
  DwellersTrainingFoodManager::OnStartTraining.Invoke(*cook);
  Frames(1);
  EXPECT_EQ(Look(food), "canvas progress -");
  // Only the flag is set and no event raised: the food HUD finds it on its next frame.
  cook->FoodTrainingWasCompleted = true;
  Frames(1);
  EXPECT_EQ(Look(food), "canvas - collect");
}

// ---- the fighter HUD's collect step

TEST_F(CharacterHUDsTest, ACollectLocksFurtherCollectsForFiveSecondsOfGameTime) {
  auto d = Dweller("d0", "gym");
  d->TrainingWasCompleted = true;
  auto& hud = TrainingHUD<CharacterZizerizTrainingHUD>(d);
  int collects = 0;
  hud.OnRecollect.Add(this, [&collects] { ++collects; });
  // At double speed game time and real time part ways. The lock of 5 game seconds ends after 2.5
  // real ones, so a lock counted in real time would still hold at the third collect, 2.6 seconds
  // in.
  engine.set_timeScale(2);
  // Another dweller's collection neither counts nor starts the lock; otherwise the next one would
  // be refused.
  GameEvents::OnCollectTrainingCompleted.Invoke("d1");
  EXPECT_EQ(collects, 0);
  GameEvents::OnCollectTrainingCompleted.Invoke("d0");
  EXPECT_EQ(collects, 1);
  Seconds(2.4);  // 4.8 s of game time
  GameEvents::OnCollectTrainingCompleted.Invoke("d0");
  EXPECT_EQ(collects, 1);
  Seconds(0.2);  // 5.2 s
  // The record still says completed, so the lock alone decides whether this collect counts.
  GameEvents::OnCollectTrainingCompleted.Invoke("d0");
  EXPECT_EQ(collects, 2);
  // Nothing to collect: no collect, no lock.
  Seconds(3);
  // The 3 real seconds before this are 6 of game time, enough to release the lock of the second
  // collect. What refuses the next one is therefore the missing completed training.
  d->TrainingWasCompleted = false;
  GameEvents::OnCollectTrainingCompleted.Invoke("d0");
  EXPECT_EQ(collects, 2);
  // A refused collect must leave the HUD free, or a training completed right afterwards could not
  // be collected until a lock ran out.
  EXPECT_TRUE(hud._canBeSelected);
}

TEST_F(CharacterHUDsTest, TheFirstCollectRemovesTheHintAndStoresThatItHappened) {
  auto d = Dweller("d0", "gym");
  d->TrainingWasCompleted = true;
  auto& hud = TrainingHUD<CharacterZizerizTrainingHUD>(d);
  hud.ShowTrainingRecollection();
  // Stops the test here if the hint is gone, since the next line dereferences it.
  ASSERT_TRUE(hud._firstTimeIndicator);
  // The hint's own flag is set from the start; only the hierarchy tells whether the button above
  // it is shown.
  EXPECT_TRUE(hud._firstTimeIndicator->activeInHierarchy());
  // Needs preferences that start empty for each test, because the stored value outlives the HUD
  // that wrote it.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerData::FirstTimeCollectingTrainingKey), 0);
  GameEvents::OnCollectTrainingCompleted.Invoke("d0");
  Frames(1);
  EXPECT_FALSE(hud._firstTimeIndicator);
  // Checked apart from the reference, since clearing the field alone would leave the object in the
  // scene.
  EXPECT_EQ(engine.Find("First Time Indicator"), nullptr);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerData::FirstTimeCollectingTrainingKey), 1);
}

TEST_F(CharacterHUDsTest, AMovedGymDwellerLosesItsHintAtTheMoveAndItsButtonOnTheNextShelterFrame) {
  auto d = Dweller("d0", "gym");
  d->TrainingWasCompleted = true;
  auto& hud = TrainingHUD<CharacterZizerizTrainingHUD>(d);
  hud.ShowTrainingRecollection();
  GameEvents::MoveDwellerFromOneModuleToAnother.Invoke("d1", "gym", "hall");
  Frames(1);
  EXPECT_TRUE(hud._firstTimeIndicator);
  // Leaving the shelter view stops the per-frame check, which separates what the move event does
  // from what the update does.
  player->ChangeToGlobalView();
  // The record already names the new room when the event is raised; the later shelter frame reads
  // the room from here.
  d->ModuleUID = "hall";
  GameEvents::MoveDwellerFromOneModuleToAnother.Invoke("d0", "gym", "hall");
  // No frame has passed since the event, so its handler took the hint away.
  EXPECT_FALSE(hud._firstTimeIndicator);
  // The handler leaves the button alone.
  EXPECT_EQ(Look(hud), "canvas - collect");
  Seconds(1);
  EXPECT_EQ(Look(hud), "canvas - collect");  // off the shelter screen nothing is checked
  player->ChangeToZizerizView();
  Frames(1);
  // The first shelter frame finds the dweller in the hall, which is no training room, and takes
  // the button away even though the record still says completed.
  EXPECT_EQ(Look(hud), "canvas - -");
}

TEST_F(CharacterHUDsTest, TheFighterHUDHearsItsOwnDwellerOnly) {
  struct Case {
    const char* name;
    std::function<void(UnitInfoData&)> raise;
    std::string look;  // from the completed look
  };
  const std::vector<Case> cases = {
      {"start", [](UnitInfoData& d) { DwellersTrainingManager::OnStartTrainingDweller.Invoke(d); },
       "canvas progress -"},
      {"speed-up", [](UnitInfoData& d) { GameEvents::OnSpeedUpDwellerTraining.Invoke(d.UID); }, "canvas - -"},
      {"completed", [](UnitInfoData& d) { GameEvents::OnCompleteDwellerTraining.Invoke(d); }, "canvas - collect"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = Dweller("d0", "gym");
    auto other = Dweller("d1", "gym");
    d->TrainingRemainingTime = 30;
    d->TrainingDuration = 60;
    auto& hud = TrainingHUD<CharacterZizerizTrainingHUD>(d);
    // The stop event is tried from the running look, where hiding the progress can be seen; the
    // table's events start from the completed look instead.
    DwellersTrainingManager::OnStartTrainingDweller.Invoke(*d);
    DwellersTrainingManager::OnStopTrainingDweller.Invoke(*other);
    EXPECT_EQ(Look(hud), "canvas progress -");
    DwellersTrainingManager::OnStopTrainingDweller.Invoke(*d);
    // Gives all cases the same starting look, whatever the stop left behind.
    hud.ShowTrainingRecollection();
    // The wrong dweller goes first, so the completed look must survive it before the right one
    // changes it.
    c.raise(*other);
    EXPECT_EQ(Look(hud), "canvas - collect");
    c.raise(*d);
    EXPECT_EQ(Look(hud), c.look);
    engine.DestroyImmediate(hud.gameObject());
  }
}

// ---- the selection HUD

class SelectionHUDTest : public CharacterHUDsTest {
 protected:
  // Builds a selectable character with its own record. Health is added first, so it is already on
  // the object when CharacterBase arrives.
  CharacterBase& Character(const std::string& uid, const std::string& room = "hall") {
    engine::GameObject& object = engine.CreateObject(uid);
    object.AddComponent<Health>();
    auto& character = object.AddComponent<CharacterBase>();
    character._unitInfoData = Dweller(uid, room);
    // Differs from the UID, so a HUD that showed the UID in place of the name would be noticed.
    character._unitInfoData->BaseData.Name = "Name of " + uid;
    return character;
  }
  // The HUD gets the character's own record, which is how it recognises that character when one is
  // selected.
  CharacterZizerizSelectionHUD& HUD(CharacterBase& character, bool newUnit = false) {
    auto& hud = testing::AddSelectionHUD(character.gameObject());
    hud.Init(character._unitInfoData, nullptr, newUnit, player);
    return hud;
  }
};

TEST_F(SelectionHUDTest, TheBadgeStaysUntilThisDwellerIsFirstSelected) {
  CharacterBase& fresh = Character("d0");
  CharacterBase& other = Character("d1");
  auto& hud = HUD(fresh, true);
  EXPECT_TRUE(hud.BadgeShown());
  EXPECT_FALSE(hud.NameShown());
  // Selecting somebody else must not use up the badge.
  CharacterBase::OnSelected.Invoke(other);
  EXPECT_TRUE(hud.BadgeShown());
  CharacterBase::OnSelected.Invoke(fresh);
  EXPECT_FALSE(hud.BadgeShown());
  // Only a new dweller gets one.
  EXPECT_FALSE(HUD(other).BadgeShown());
}

TEST_F(SelectionHUDTest, TheNameTogglesForItsDwellerAndHidesForAnotherOrAnyScreenChange) {
  CharacterBase& mine = Character("d0");
  CharacterBase& other = Character("d1");
  auto& hud = HUD(mine);
  // Calls the handler directly to see the toggle by itself: the first call shows the name, the
  // second hides it.
  hud.CharacterSelected(mine);
  EXPECT_TRUE(hud.NameShown());
  EXPECT_EQ(hud._txtName->text, "Name of d0");
  hud.CharacterSelected(mine);
  EXPECT_FALSE(hud.NameShown());
  // Everything here must hide the name without naming the bound dweller.
  const std::vector<std::pair<const char*, std::function<void()>>> hiders = {
      {"another selected", [&] { CharacterBase::OnSelected.Invoke(other); }},
      {"global view", [] { GameEvents::OnGlobalView.Invoke(); }},
      {"room selected", [] {
         // An empty room will do, since the name hides whichever room is selected.
         ZizerizModuleData room;
         GameEvents::OnSelectZizerizModule.Invoke(room);
       }},
      {"rotation", [] { GameEvents::OnStartZizerizRotation.Invoke(); }},
      {"market", [] { GameEvents::OnOpenMarket.Invoke(MarketFocusType{}); }},
      {"building", [] {
         SlotMarketData slot;
         GameEvents::OnStartBuildingMode.Invoke(slot);
       }},
      {"inventory", [] { InventoryEvents::OnOpen.Invoke(); }},
  };
  for (const auto& [name, hide] : hiders) {
    // The name is hidden at the top of each round, so this toggle shows it. If a hider failed, the
    // toggle of the next round would hide the name instead, and the assertion below would stop the
    // test there.
    hud.CharacterSelected(mine);
    ASSERT_TRUE(hud.NameShown()) << name;
    hide();
    EXPECT_FALSE(hud.NameShown()) << name;
  }
}

TEST_F(SelectionHUDTest, MoveAndInventoryRaiseTheirEventsForTheBoundDweller) {
  struct Case {
    const char* room;
    // In the order raised: the movement event comes first, then the attempt to move a dweller out
    // of training.
    std::vector<std::string> told;
  };
  // Only the gym and the office have an event of their own for the attempt. The kitchen trains
  // too, but its dweller raises just the movement event.
  const std::vector<Case> cases = {
      {"gym", {"move d0 gym", "trying gym d0"}},
      {"office", {"move d0 office", "trying office d0"}},
      {"kitchen", {"move d0 kitchen"}},
  };
  // All listeners write to one list, so the order between different events is checked along with
  // their arguments.
  std::vector<std::string> told;
  GameEvents::OnSelectedCharacterForMovement.Add(
      this, [&told](std::string uid, std::string room) { told.push_back("move " + uid + " " + room); });
  GameEvents::OnTryingMoveTrainingDweller.Add(this, [&told](UnitInfoData& d) { told.push_back("trying gym " + d.UID); });
  GameEvents::OnTryingMoveAccountTrainingDweller.Add(
      this, [&told](UnitInfoData& d) { told.push_back("trying office " + d.UID); });
  GameEvents::OnSelectedCharacterForShowingInventory.Add(this,
                                                          [&told](std::string uid) { told.push_back("inventory " + uid); });
  for (const Case& c : cases) {
    // Each case begins with an empty list, as whole lists are compared.
    told.clear();
    CharacterBase& character = Character("d0", c.room);
    auto& hud = HUD(character);
    hud.Move();
    EXPECT_EQ(told, c.told) << c.room;
    told.clear();
    hud.Inventory();
    EXPECT_EQ(told, std::vector<std::string>{"inventory d0"}) << c.room;
    engine.DestroyImmediate(character.gameObject());
  }
  // Unbound, the buttons do nothing.
  told.clear();
  // Never given an Init, so it has its buttons but no record.
  auto& unbound = testing::AddSelectionHUD(engine.CreateObject("unbound"));
  unbound.Move();
  unbound.Inventory();
  EXPECT_TRUE(told.empty());
  // These events are static and the listeners hold a reference to the local list, so they must be
  // gone before the test returns.
  GameEvents::OnSelectedCharacterForMovement.RemoveAll(this);
  GameEvents::OnTryingMoveTrainingDweller.RemoveAll(this);
  GameEvents::OnTryingMoveAccountTrainingDweller.RemoveAll(this);
  GameEvents::OnSelectedCharacterForShowingInventory.RemoveAll(this);
}

TEST_F(SelectionHUDTest, TheTutorialLimitsTheButtonsToItsNamedDwellers) {
  using Op = void (CharacterZizerizSelectionHUD::*)();
  // Per dweller_0 .. dweller_3: inventory usable, move usable, tutorial state ("I", "M", "T").
  struct Case {
    const char* name;
    // A member function pointer, so that one loop can run every preparation.
    Op op;
    // Indexed by the number in the dweller's name: "-MT" in first place means that dweller_0 can
    // be moved but not open its inventory, with the tutorial state on.
    std::vector<std::string> states;
  };
  // Apart from the reset, which frees both buttons for everybody, each step enables one button for
  // its named dwellers and leaves the others with none.
  const std::vector<Case> cases = {
      {"reset", &CharacterZizerizSelectionHUD::FTUEResetState, {"IM-", "IM-", "IM-", "IM-"}},
      {"first move", &CharacterZizerizSelectionHUD::FTUEFirstTimeDwellerMovementSelection, {"-MT", "---", "---", "---"}},
      {"first inventory",
       &CharacterZizerizSelectionHUD::FTUEFirstTimeDwellerInventorySelection,
       {"I-T", "I-T", "---", "---"}},
      {"second move",
       &CharacterZizerizSelectionHUD::FTUESecondTimeDwellerMovementSelection,
       {"---", "---", "-MT", "---"}},
      {"recollection",
       &CharacterZizerizSelectionHUD::FTUEUnitInventorySelectionForRecollection,
       {"I-T", "I-T", "---", "---"}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 4; ++i) {
      CharacterBase& character = Character("dweller_" + std::to_string(i));
      auto& hud = HUD(character);
      // From the other extreme, so that each cell is set by the operation.
      hud.FTUEDisabled();
      // Disabling does not touch this flag, so it is set by hand to the opposite of what is
      // expected: on before the reset, which must clear it, and off before the steps, which must
      // raise it for their dwellers.
      hud._ftueState = c.op == &CharacterZizerizSelectionHUD::FTUEResetState;
      (hud.*c.op)();
      const std::string state = std::string(hud._btnInventory->interactable ? "I" : "-") +
                                (hud._btnMovement->interactable ? "M" : "-") + (hud._ftueState ? "T" : "-");
      EXPECT_EQ(state, c.states[static_cast<size_t>(i)]) << c.name << " dweller_" << i;
      // Every cell gets a new character and HUD, so no state carries over from one operation to
      // the next.
      engine.DestroyImmediate(character.gameObject());
    }
  }
  // Disabling leaves the tutorial state as it was.
  CharacterBase& character = Character("dweller_0");
  auto& hud = HUD(character);
  // Gives dweller_0 the move button and the tutorial state; disabling then takes the button and
  // keeps the state.
  hud.FTUEFirstTimeDwellerMovementSelection();
  hud.FTUEDisabled();
  EXPECT_FALSE(hud._btnMovement->interactable);
  EXPECT_FALSE(hud._btnInventory->interactable);
  EXPECT_TRUE(hud._ftueState);
  // A finished step resets it.
  GameEvents::OnFTUEStepWasCompleted.Invoke();
  // The event carries no dweller, so the HUD goes back to free buttons whomever the step was
  // about.
  EXPECT_TRUE(hud._btnMovement->interactable);
  EXPECT_FALSE(hud._ftueState);
}

// ---- the mood HUD

TEST_F(CharacterHUDsTest, TheMoodBubbleShowsItsDwellersEmojiUntilCollected) {
  // The HUD has no pictures of its own; it gets them by index from this manager, which has to
  // exist before a mood is shown.
  auto& moods = engine.CreateObject("Moods").AddComponent<MoodDwellersManager>();
  const auto happy = std::make_shared<engine::Sprite>(engine::Sprite{"happy"});
  const auto sad = std::make_shared<engine::Sprite>(engine::Sprite{"sad"});
  // The position is the index: 0 is happy, 1 is sad.
  moods._data.MoodIcons = {happy, sad};
  auto d = Dweller("d0", "hall");
  auto& hud = testing::AddMoodHUD(engine.CreateObject("d0"));
  hud.Init(d, nullptr);
  EXPECT_FALSE(hud.Shown());
  // Has a valid picture, so only its dweller keeps the bubble hidden.
  DwellerMoodData other{Dweller("d1", "hall")};
  other.CurrentIndexEmoji = 1;
  GameEvents::OnShowDwellerMood.Invoke(other);
  EXPECT_FALSE(hud.Shown());
  DwellerMoodData mood{d};
  // The second picture, so a HUD that always took the first would fail.
  mood.CurrentIndexEmoji = 1;
  GameEvents::OnShowDwellerMood.Invoke(mood);
  EXPECT_TRUE(hud.Shown());
  EXPECT_EQ(hud._imgEmoji->sprite, sad);
  GameEvents::OnCollectDwellerMood.Invoke("d1");
  EXPECT_TRUE(hud.Shown());
  GameEvents::OnCollectDwellerMood.Invoke("d0");
  EXPECT_FALSE(hud.Shown());
  // Collecting clears the picture as well, so the next mood does not open with the old one.
  EXPECT_EQ(hud._imgEmoji->sprite, nullptr);
  // An index past the list shows the bubble without a picture.
  for (const int index : {2, -1}) {
    // With two icons the valid indexes are 0 and 1, so 2 is the first one past the end and -1 lies
    // before the start.
    mood.CurrentIndexEmoji = index;
    GameEvents::OnShowDwellerMood.Invoke(mood);
    EXPECT_TRUE(hud.Shown()) << index;
    EXPECT_EQ(hud._imgEmoji->sprite, nullptr) << index;
  }
  // The bubble used only index 1 of the valid ones; this covers the lower end of the range on the
  // manager itself.
  EXPECT_EQ(moods.GetEmojiByIndex(0), happy);
}

}  // namespace
}  // namespace burrow
