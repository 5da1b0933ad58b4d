// A character's selection, near-death and death sounds.

#include "dwellers/CharacterSoundManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dwellers/CharacterBase.h"
#include "dwellers/Health.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {
namespace {

using Kind = CConstants::DamageTypes;

// Runs real components against a manual clock and a local audio that records what is played. The
// clock is declared first because the engine and the audio are both built from it.
class CharacterSoundTest : public ::testing::Test {
 protected:
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{clock};
  std::shared_ptr<platform::LocalAudio> audio = std::make_shared<platform::LocalAudio>(clock);
  // Start takes its source from the current platform audio, so the recording one must be in place
  // before Make steps the engine.
  platform::ScopedAudio scopedAudio{audio};
  // The settings pop-up: absent, or there with its effects switch.
  std::optional<bool> popupSfx = true;

  CharacterSoundTest() {
    // The hook reads popupSfx at each call, so a test can flip the switch between two hits.
    SoundFxManager::settingsSfx = [this] { return popupSfx; };
  }
  // The hook is static and its lambda holds this fixture's address, so it must not outlive the
  // fixture.
  ~CharacterSoundTest() override { SoundFxManager::settingsSfx = nullptr; }

  struct Character {
    CharacterBase* base;
    Health* health;
    CharacterSoundManager* sounds;
  };
  // Builds a character at 60 of 100 health, a ratio of 0.6 and so just above the near-death limit.
  // Clip names carry the uid, which lets a test tell whose sound it heard.
  Character Make(const std::string& uid) {
    engine::GameObject& o = engine.CreateObject("Character " + uid);
    Health& health = o.AddComponent<Health>();
    CharacterBase& base = o.AddComponent<CharacterBase>();
    auto state = std::make_shared<UnitInfoData>();
    state->UID = uid;
    state->BaseData.Name = "Def " + uid;
    state->BaseData.SelectionSFX = "select_" + uid;
    state->BaseData.NearDeathSFX = "near_death_" + uid;
    state->BaseData.DeathSFXs = {"death_a", "death_b", "death_c"};
    // The data has to be bound before the step below, since Start counts the death clips from it.
    base._unitInfoData = state;
    CharacterSoundManager& sounds = o.AddComponent<CharacterSoundManager>();
    engine.Step(0.02);  // starts
    // Set after the step, when the sound component has already subscribed to the health events.
    health.SetInitialHealth(60, 100);
    return {&base, &health, &sounds};
  }
  std::vector<std::string> Played() const {
    std::vector<std::string> clips;
    for (const auto& p : audio->played()) {
      // Also checks that each clip went through PlayOneShot, as Play does it.
      EXPECT_TRUE(p.oneShot) << p.clip;
      clips.push_back(p.clip);
    }
    return clips;
  }
};

TEST_F(CharacterSoundTest, TheNearDeathSoundPlaysOnceAtTheFirstHitToHalfOrBelow) {
  const struct {
    const char* name;
    std::vector<float> hits;  // from 60 of 100
    // Running totals, not plays for that hit alone: {0, 1, 1} means the second hit played and the
    // third added nothing.
    std::vector<size_t> playsAfterEach;
  } cases[] = {
      {"60 -> 40 -> 10", {20, 30}, {1, 1}},
      {"60 -> 55 -> 50 -> 20", {5, 5, 30}, {0, 1, 1}},  // exactly half counts
      {"60 -> 51", {9}, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The recording is shared by the whole test, so each case empties it to count from zero.
    audio->ClearPlayed();
    Character character = Make(c.name);
    for (size_t i = 0; i < c.hits.size(); ++i) {
      character.health->TakeDamage(c.hits[i], Kind::NORMAL);
      EXPECT_EQ(Played().size(), c.playsAfterEach[i]) << "after hit " << i;
    }
    for (const std::string& clip : Played()) EXPECT_EQ(clip, std::string("near_death_") + c.name);
    engine.DestroyImmediate(character.base->gameObject());
  }
}

TEST_F(CharacterSoundTest, TheNearDeathSoundNeedsThePopupWithItsSwitchOn) {
  const struct {
    std::optional<bool> popup;
    // Without a pop-up the near-death clip stays silent, although selection and death clips do
    // play then.
    size_t plays;
  } cases[] = {{true, 1}, {false, 0}, {std::nullopt, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.popup ? (*c.popup ? "on" : "off") : "no pop-up");
    audio->ClearPlayed();
    popupSfx = c.popup;
    Character character = Make("d");
    // 60 to 40 gives a ratio of 0.4, so this hit crosses the limit.
    character.health->TakeDamage(20, Kind::NORMAL);
    EXPECT_EQ(Played().size(), c.plays);
    // Its one chance is used up either way.
    popupSfx = true;
    // The switch is on now and 30 of 100 is still low, yet the count must not change.
    character.health->TakeDamage(10, Kind::NORMAL);
    EXPECT_EQ(Played().size(), c.plays);
    engine.DestroyImmediate(character.base->gameObject());
  }
}

TEST_F(CharacterSoundTest, SelectionPlaysForItsOwnDwellerWhenEffectsAreAllowed) {
  const struct {
    std::optional<bool> popup;
    std::vector<std::string> played;
  } cases[] = {{true, {"select_a"}}, {std::nullopt, {"select_a"}}, {false, {}}};
  Character a = Make("a");
  Make("b");  // hears every selection too and keeps quiet
  for (const auto& c : cases) {
    SCOPED_TRACE(c.popup ? (*c.popup ? "on" : "off") : "no pop-up");
    audio->ClearPlayed();
    popupSfx = c.popup;
    // The event reaches both characters; only the one whose UID matches the selected dweller may
    // play, so a second clip would show up in the list.
    CharacterBase::OnSelected.Invoke(*a.base);
    EXPECT_EQ(Played(), c.played);
  }
}

TEST_F(CharacterSoundTest, DeathPicksItsClipFromTheSharedRandom) {
  const std::vector<std::string> clips{"death_a", "death_b", "death_c"};
  std::vector<std::string> expected;
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    engine::Rng reference(seed);
    // Mirrors the draw in Dead: the same seed and the same range of three clips must give the same
    // index.
    expected.push_back(clips[static_cast<size_t>(reference.Range(0, 3))]);
  }
  // The seeds pick different clips, so a fixed pick cannot pass.
  ASSERT_NE(std::count(expected.begin(), expected.end(), expected.front()), static_cast<long>(expected.size()));
  // On and absent both let the death clip play.
  for (std::optional<bool> popup : {std::optional<bool>(true), std::optional<bool>()}) {
    popupSfx = popup;
    uint32_t seed = 1;
    for (const std::string& clip : expected) {
      SCOPED_TRACE(seed);
      audio->ClearPlayed();
      Character character = Make("d");
      // Seeded after Make and right before the hit, so that no draw during set-up shifts the
      // sequence.
      engine::SharedRandom().InitState(seed++);
      character.health->TakeDamage(100, Kind::NORMAL);  // 60 -> 0: near death, then dead
      const std::vector<std::string> played = Played();
      ASSERT_FALSE(played.empty());
      // The near-death clip may come first in the list when the pop-up is on, so only the last
      // entry is compared.
      EXPECT_EQ(played.back(), clip);
      engine.DestroyImmediate(character.base->gameObject());
    }
  }
}

TEST_F(CharacterSoundTest, NoDeathClipsAndSwitchedOffEffectsStaySilent) {
  Character quiet = Make("quiet");
  quiet.base->_unitInfoData->BaseData.DeathSFXs.clear();  // counted when it started: still 3
  popupSfx = false;
  // This one hit passes the near-death limit and kills as well, so the silence covers both sounds.
  quiet.health->TakeDamage(100, Kind::NORMAL);
  EXPECT_TRUE(Played().empty());

  engine::GameObject& o = engine.CreateObject("Without clips");
  o.AddComponent<Health>();
  auto& base = o.AddComponent<CharacterBase>();
  // Fresh data has no near-death or death clips; Start therefore counts 0.
  base._unitInfoData = std::make_shared<UnitInfoData>();
  o.AddComponent<CharacterSoundManager>();
  engine.Step(0.02);
  // Effects are on again, so here the silence can come only from the missing clips.
  popupSfx = true;
  base.health()->SetInitialHealth(10, 10);
  base.health()->TakeDamage(10, Kind::NORMAL);
  EXPECT_TRUE(Played().empty());
}

TEST_F(CharacterSoundTest, ADestroyedCharacterNoLongerListens) {
  Character a = Make("a");
  CharacterBase& keep = *Make("b").base;
  // Runs OnDestroy, which must take the component off the static selection event while b stays
  // subscribed.
  engine.DestroyImmediate(a.base->gameObject());
  audio->ClearPlayed();
  CharacterBase::OnSelected.Invoke(keep);
  EXPECT_EQ(Played(), (std::vector<std::string>{"select_b"}));
}

}  // namespace
}  // namespace burrow
