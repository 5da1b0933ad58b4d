/*
 * Tests two shelter components with an engine on a manual clock. One fixture builds rooms on three
 * faces, then changes the face, stock, tutorial state or screen and reads back which arrows are
 * active. The other checks that the ambience loop follows the screen and the effects setting.
 * Arrows are brought up to date by a frame, so those checks need engine.Step first.
 */
#include "zizeriz/ZizerizResourceRecollectionIndicators.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/ui/Canvas.h"
#include "platform/Audio.h"
#include "player/PlayerData.h"
#include "ui/services/SoundFxManager.h"
#include "zizeriz/WorldRotator.h"
#include "zizeriz/ZizerizAmbienceSound.h"
#include "zizeriz/ZizerizManager.h"

namespace burrow {
namespace {

using Kind = ZizerizModuleSettingData;
using Types = Kind::ZizerizModuleTypes;
using Resources = Kind::ZizerizModuleResources;

class IndicatorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    player = &Add<PlayerData>();
    player->SetFTUEWasCompleted(true);
    shelter = &Add<ZizerizManager>();
    rotator = &Add<WorldRotator>();
    engine::GameObject& object = engine.CreateObject("Indicators");
    // The object stays inactive until the threshold and the arrow references are filled in, so the
    // component does not start half configured.
    object.SetActive(false);
    object.AddComponent<engine::ui::Canvas>();
    arrows = &object.AddComponent<ZizerizResourceRecollectionIndicators>();
    arrows->_minProductionAmountToNotify = 1;
    for (auto [ref, name] : {std::pair{&arrows->_foodIndicatorR, "food R"}, {&arrows->_moneyIndicatorR, "money R"},
                             {&arrows->_trainingIndicatorR, "training R"}, {&arrows->_gunpowderIndicatorR, "gunpowder R"},
                             {&arrows->_foodIndicatorL, "food L"}, {&arrows->_moneyIndicatorL, "money L"},
                             {&arrows->_trainingIndicatorL, "training L"}, {&arrows->_gunpowderIndicatorL, "gunpowder L"}}) {
      engine::GameObject& arrow = engine.CreateObject(name);
      arrow.SetParent(&object);
      *ref = arrow.ref();
    }
    object.SetActive(true);
    // The first number in a uid is the room's face: money and training sit on face 1, food on 0,
    // gunpowder on 2. Training holds 9 and gunpowder 5, both above the threshold of 1, yet no test
    // expects an arrow for either.
    money = Room("zizeriz_module_1_2", Types::PRODUCTION, Resources::MONEY, 3);
    Room("zizeriz_module_1_1", Types::TRAINING, Resources::NONE, 9);
    food = Room("zizeriz_module_0_3", Types::PRODUCTION, Resources::FOOD, 2);
    Room("zizeriz_module_2_0", Types::PRODUCTION, Resources::GUNPOWDER, 5);
    player->ChangeToZizerizView();
    engine.Step(0.02);
  }

  template <class T>
  T& Add() {
    return engine.CreateObject(engine::TypeName<T>()).template AddComponent<T>();
  }
  // The shelter's lists keep the kind and the slot alive; the returned pointer lets a test change
  // the stock later without a lookup.
  ZizerizModuleData* Room(const std::string& uid, Types type, Resources resource, float stock) {
    auto kind = std::make_shared<Kind>();
    kind->UID = "kind_of_" + uid;
    kind->Type = type;
    kind->Resource = resource;
    kind->Levels.resize(2);
    auto slot = std::make_shared<ZizerizModuleData>();
    slot->UID = uid;
    slot->LoadSettings(kind);
    slot->CurrentLevel = 1;
    slot->CurrentProductionAmount = stock;
    shelter->_zizerizModuleSettingsData.push_back(kind);
    shelter->_zizerizModulesData.push_back(slot);
    return slot.get();
  }
  // The names of the arrows shown.
  std::vector<std::string> Shown() const {
    // The order is fixed, right arrows before left and food first, because the tests compare whole
    // vectors.
    std::vector<std::string> shown;
    for (const auto* ref : {&arrows->_foodIndicatorR, &arrows->_moneyIndicatorR, &arrows->_trainingIndicatorR,
                            &arrows->_gunpowderIndicatorR, &arrows->_foodIndicatorL, &arrows->_moneyIndicatorL,
                            &arrows->_trainingIndicatorL, &arrows->_gunpowderIndicatorL}) {
      if ((*ref)->activeSelf()) shown.push_back((*ref)->name());
    }
    return shown;
  }

  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{clock};
  PlayerData* player = nullptr;
  ZizerizManager* shelter = nullptr;
  WorldRotator* rotator = nullptr;
  ZizerizResourceRecollectionIndicators* arrows = nullptr;
  ZizerizModuleData* money = nullptr;
  ZizerizModuleData* food = nullptr;
};

TEST_F(IndicatorsTest, AnArrowPointsToTheNeighbouringFacesProductionOnFacesZeroAndOneOnly) {
  struct Case {
    const char* name;
    int face;
    bool turnEnded;  // else the shelter is still turning towards `face` from face 0
    bool tutorial;
    float moneyStock;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"face 0: money on face 1, to the right", 0, true, false, 3, {"money R"}},
      {"face 0: below the threshold", 0, true, false, 0.5f, {}},
      {"face 1: food on face 0, to the left", 1, true, false, 3, {"food L"}},
      {"turning to face 1: still face 0's arrow", 1, false, false, 3, {"money R"}},
      {"face 2", 2, true, false, 3, {}},
      {"face 3", 3, true, false, 3, {}},
      {"the tutorial", 0, true, true, 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case first brings the component back to face 0, whatever the last one left. The
    // component takes up a new column when a turn ends, so a column of 1 without the event stands
    // for a turn still under way.
    player->CurrentZizerizColumn = 0;
    GameEvents::OnEndZizerizRotation.Invoke();
    player->CurrentZizerizColumn = c.face;
    if (c.turnEnded) GameEvents::OnEndZizerizRotation.Invoke();
    // Clears arrows left from the previous case, so what shows afterwards comes from the single
    // frame below.
    arrows->HideAll();
    player->SetFTUEWasCompleted(!c.tutorial);
    money->CurrentProductionAmount = c.moneyStock;
    engine.Step(0.02);
    EXPECT_EQ(Shown(), c.shown);
  }
}

TEST_F(IndicatorsTest, AnArrowTurnsTheShelterAndTheArrowsHideUntilTheNextFrame) {
  ASSERT_EQ(Shown(), (std::vector<std::string>{"money R"}));
  // A turn to the left raises the column: 0 becomes 1 here, and the rotator's turn below makes it
  // 2.
  arrows->RotateZizeriz(true);
  EXPECT_EQ(player->CurrentZizerizColumn, 1);
  // No frame has run since the tap, so even the food arrow due on face 1 is still off.
  EXPECT_TRUE(Shown().empty());
  engine.Step(0.02);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"food L"}));
  rotator->Rotate(true);  // on to face 2: hidden at the turn's end, nothing there to show
  EXPECT_TRUE(Shown().empty());
  engine.Step(0.02);
  EXPECT_TRUE(Shown().empty());

  // Off the shelter screen, and under the market, the canvas is off.
  player->ChangeToGlobalView();
  EXPECT_FALSE(arrows->CanvasShown());
  player->ChangeToZizerizView();
  // The shelter is still the current screen, so the market alone turns the canvas off and closing
  // it brings the canvas back.
  GameEvents::OnOpenMarket.Invoke(MarketFocusType{});
  EXPECT_FALSE(arrows->CanvasShown());
  GameEvents::OnCloseMarket.Invoke();
  EXPECT_TRUE(arrows->CanvasShown());
}

class AmbienceTest : public ::testing::Test {
 protected:
  // The setting's callback is static, so one left in place would carry over into later tests.
  void TearDown() override { SoundFxManager::settingsSfx = nullptr; }
  ZizerizAmbienceSound& Ambience() {
    auto& sound = engine.CreateObject("ZizerizAmbienceSound").AddComponent<ZizerizAmbienceSound>();
    sound.clip = "hum";
    engine.Step(0.02);
    return sound;
  }
  std::vector<std::string> Clips() const {
    std::vector<std::string> clips;
    for (const auto& p : audio->played()) clips.push_back(p.clip);
    return clips;
  }
  // Members are destroyed in reverse order, so the engine and its components go before the audio
  // and the preferences.
  engine::ScopedPreferenceStore prefs;
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  std::shared_ptr<platform::LocalAudio> audio = std::make_shared<platform::LocalAudio>(clock);
  platform::ScopedAudio scopedAudio{audio};
  engine::Engine engine{clock};
};

TEST_F(AmbienceTest, TheShelterScreenPlaysTheLoopUnlessEffectsAreOff) {
  SoundFxManager::settingsSfx = [] { return std::optional<bool>(false); };
  ZizerizAmbienceSound& sound = Ambience();
  EXPECT_FALSE(sound._audioSource->enabled());
  GameEvents::OnScreenHasChanged.Invoke(ScreenType::ZIZERIZ);
  EXPECT_TRUE(Clips().empty());

  GameEvents::OnChangeSFXsState.Invoke(true);
  // Effects are on again, but the loop waits for the next entry to the shelter; the single clip
  // recorded below shows the muted visit added none.
  GameEvents::OnScreenHasChanged.Invoke(ScreenType::GLOBAL_VIEW);
  EXPECT_FALSE(sound._audioSource->isPlaying());
  GameEvents::OnScreenHasChanged.Invoke(ScreenType::ZIZERIZ);
  EXPECT_EQ(Clips(), (std::vector<std::string>{"hum"}));
  EXPECT_TRUE(sound._audioSource->isPlaying());
  GameEvents::OnScreenHasChanged.Invoke(ScreenType::BATTLE);
  EXPECT_FALSE(sound._audioSource->isPlaying());
}

}  // namespace
}  // namespace burrow
