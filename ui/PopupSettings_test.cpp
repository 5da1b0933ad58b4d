/*
 * Tests the settings pop-up in a small built scene, and the sampler that lowers the graphics
 * quality when frames are slow. The pop-up's tests store preferences first, since the switches are
 * loaded while the scene starts, then call its methods or raise the opening event. They compare
 * the switches, preferences, toggle images, recorded events and played sounds. The sampler's tests
 * drive frames of a chosen length and check how many samples were taken and whether the quality
 * changed.
 */
#include "ui/PopupSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Application.h"
#include "engine/Quality.h"
#include "platform/LocalNotifications.h"
#include "player/PlayerData.h"
#include "ui/AutoQuality.h"
#include "ui/Popup.h"
#include "ui/services/AudioTestScene.h"
#include "ui/services/NotificationMgr.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {
namespace {

using engine::PlayerPrefs;
using engine::QualitySettings;

// Records the settings events while it lives.
struct SettingsEvents {
  SettingsEvents() {
    // The lambdas capture this recorder, and the events outlive it, so it registers under its own
    // address and the destructor removes everything held under that address.
    GameEvents::OnChangeMusicState.Add(this, [this](bool on) { lines.push_back(std::string("music ") + Text(on)); });
    GameEvents::OnChangeSFXsState.Add(this, [this](bool on) { lines.push_back(std::string("sfx ") + Text(on)); });
    GameEvents::OnChangeHDState.Add(this, [this](bool on) { lines.push_back(std::string("hd ") + Text(on)); });
    GameEvents::OnChangeNotificationsState.Add(
        this, [this](bool on) { lines.push_back(std::string("notifications ") + Text(on)); });
    GameEvents::OnCloseSettings.Add(this, [this] { lines.push_back("closed"); });
  }
  ~SettingsEvents() {
    GameEvents::OnChangeMusicState.RemoveAll(this);
    GameEvents::OnChangeSFXsState.RemoveAll(this);
    GameEvents::OnChangeHDState.RemoveAll(this);
    GameEvents::OnChangeNotificationsState.RemoveAll(this);
    GameEvents::OnCloseSettings.RemoveAll(this);
  }
  static const char* Text(bool on) { return on ? "on" : "off"; }
  std::vector<std::string> lines;
};

class PopupSettingsTest : public scenetest::AudioSceneTest {
 protected:
  // Set before any scene is built, because PopupSettings::Start copies the id into its text once.
  // The id is static, so the destructor clears it for the tests that follow.
  PopupSettingsTest() { PlayerProfile::id = "PLAYER42"; }
  ~PopupSettingsTest() override { PlayerProfile::id.clear(); }

  void BuildScene() {
    Build([&](engine::Engine& e) {
      // The sound, animator and notification objects are created ahead of the pop-up that uses
      // them.
      e.CreateObject("SoundFxManager").AddComponent<SoundFxManager>();
      e.CreateObject("PopupAnimator").AddComponent<PopupAnimator>();
      notifications_ = e.CreateObject("NotificationMgr").AddComponent<NotificationMgr>().refAs<NotificationMgr>();
      engine::GameObject& root = e.CreateObject("PopupSettings");
      // PopupSettings::Awake looks for a canvas on its own object, and ShowPopup does nothing
      // without one.
      root.AddComponent<engine::ui::Canvas>();
      auto& s = root.AddComponent<PopupSettings>();
      engine::GameObject& content = layout::Child(root, "Content");
      s._content = content.ref();
      s._txtUserId = layout::Label(content, "UserId").refAs<engine::ui::Text>();
      s._txtVersion = layout::Label(content, "Version").refAs<engine::ui::Text>();
      s._btnTotalClose = layout::Child(root, "Close").ref();
      s._quitConfirmation = layout::Child(root, "Quit").ref();
      s._resetConfirmation = layout::Child(root, "Reset").ref();
      // The loop walks over pointers to the four references, so one body builds each row and
      // stores it in the right member.
      for (auto* toggle : {&s._toggleMusic, &s._toggleSfx, &s._toggleHd, &s._toggleNotifications}) {
        engine::GameObject& row = layout::Child(content, "Toggle");
        auto& t = row.AddComponent<ToggleSetting>();
        t._imgOn = layout::Child(row, "On").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
        t._imgOff = layout::Child(row, "Off").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
        *toggle = t.refAs<ToggleSetting>();
      }
      // The pop-up does not hide its confirmations when it wakes, so the scene has to start with
      // them inactive.
      s._quitConfirmation->SetActive(false);
      s._resetConfirmation->SetActive(false);
      settings_ = s.refAs<PopupSettings>();
    });
  }
  static bool Shows(const engine::Ref<ToggleSetting>& t, bool on) {
    // Both images are checked, so a toggle that shows its two states at once, or neither, fails.
    return t->_imgOn->gameObject().activeSelf() == on && t->_imgOff->gameObject().activeSelf() == !on;
  }

  // The phone's permission dialog: granted, at once, unless a test says otherwise.
  std::shared_ptr<platform::RecordingLocalNotifications> permission_ =
      std::make_shared<platform::RecordingLocalNotifications>();
  // Declared after permission_, which it is built from; members are initialised in the order of
  // their declaration.
  platform::ScopedLocalNotifications scopedPermission_{permission_};
  SettingsEvents events_;
  engine::Ref<PopupSettings> settings_;
  engine::Ref<NotificationMgr> notifications_;
};

TEST_F(PopupSettingsTest, AFreshInstallTurnsEverythingOnAndLeavesTheQualityAlone) {
  // Level 2 is neither of the levels the HD switch sets, 1 and 3. If it is still 2 after loading,
  // the pop-up did not apply a quality.
  QualitySettings::SetQualityLevel(2);
  BuildScene();
  EXPECT_EQ(PopupSettings::Instance(), settings_.get());
  EXPECT_TRUE(settings_->Music() && settings_->Sfxs() && settings_->Hd() && settings_->Notifications());
  for (const char* key : {PlayerData::SettingsMusicKey, PlayerData::SettingsSfxKey, PlayerData::SettingsHdKey,
                          PlayerData::SettingsNotificationsKey}) {
    // The fallback of -1 tells a missing key from a stored 0, so this proves that the defaults
    // were written and not just assumed.
    EXPECT_EQ(PlayerPrefs::GetInt(key, -1), 1) << key;
  }
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
  EXPECT_FALSE(PlayerPrefs::HasKey("quality_changed"));
  // Music is the only switch announced on loading; the other three raise their events only when
  // toggled.
  EXPECT_EQ(events_.lines, std::vector<std::string>{"music on"});
  EXPECT_TRUE(notifications_->NotificationsEnabled());
  for (const auto* t : {&settings_->_toggleMusic, &settings_->_toggleSfx, &settings_->_toggleHd,
                        &settings_->_toggleNotifications}) {
    EXPECT_TRUE(Shows(*t, true));
  }
  EXPECT_EQ(settings_->_txtUserId->text, "<color=#F8CF42>USER ID: </color> PLAYER42");
  EXPECT_EQ(settings_->_txtVersion->text, "v." + engine::Application::version());
  EXPECT_FALSE(settings_->_canvas->enabled());
}

TEST_F(PopupSettingsTest, StoredSettingsAreLoadedAndAStoredHdChoiceSetsTheQuality) {
  PlayerPrefs::SetInt(PlayerData::SettingsMusicKey, 0);
  PlayerPrefs::SetInt(PlayerData::SettingsSfxKey, 1);
  PlayerPrefs::SetInt(PlayerData::SettingsHdKey, 0);
  PlayerPrefs::SetInt(PlayerData::SettingsNotificationsKey, 0);
  // A returning player: asked once, switched off since.
  PlayerPrefs::SetInt(NotificationMgr::kAskedPermissionKey, 1);
  // The manager's answer and the pop-up's own key are both off here, so this test does not show
  // which of them wins. The next test sets them against each other.
  PlayerPrefs::SetInt(NotificationMgr::kHasPermissionKey, 0);
  BuildScene();
  EXPECT_FALSE(settings_->Music());
  EXPECT_TRUE(settings_->Sfxs());
  EXPECT_FALSE(settings_->Hd());
  EXPECT_FALSE(settings_->Notifications());
  EXPECT_EQ(QualitySettings::GetQualityLevel(), PlayerData::LOW_QUALITY);
  EXPECT_EQ(PlayerPrefs::GetInt("quality_changed"), 1);
  EXPECT_EQ(events_.lines, std::vector<std::string>{"music off"});
  EXPECT_FALSE(notifications_->NotificationsEnabled());
  EXPECT_TRUE(Shows(settings_->_toggleHd, false));
}

// The pop-up's own default (on) once overwrote a refused permission at every start.
TEST_F(PopupSettingsTest, ThePlayersAnswerToThePermissionStandsWhateverThePopupHasStored) {
  struct Case {
    const char* name;
    bool grant;
    bool later;         // answered after the game scene's pop-up has loaded its options
    int storedSetting;  // the pop-up's key before the start; -1: none
  };
  // The stale keys contradict the answer: with "refused, stale key on" the key starts at 1 and
  // must end at 0, and with "granted, stale key off" it starts at 0 and must end at 1. The later
  // cases add an answer that arrives after the options were loaded.
  for (const Case& c : {Case{"refused", false, false, -1}, Case{"refused, stale key on", false, false, 1},
                        Case{"granted, stale key off", true, false, 0}, Case{"refused later", false, true, -1},
                        Case{"granted later", true, true, 0}}) {
    SCOPED_TRACE(c.name);
    // Makes each case a fresh install, so the answer of the case before does not count as already
    // given.
    PlayerPrefs::DeleteAll();
    if (c.storedSetting >= 0) PlayerPrefs::SetInt(PlayerData::SettingsNotificationsKey, c.storedSetting);
    permission_->grant = c.grant;
    permission_->answerLater = c.later;
    // The start scene's manager asks; the game scene's pop-up comes after.
    Build([](engine::Engine& e) { e.CreateObject("NotificationMgr").AddComponent<NotificationMgr>(); });
    const NotificationMgr* manager = NotificationMgr::Instance();
    ASSERT_NE(manager, nullptr);
    BuildScene();
    // BuildScene adds another NotificationMgr, but the one from the start scene must remain the
    // instance, since it holds the answer.
    ASSERT_EQ(NotificationMgr::Instance(), manager);
    if (c.later) permission_->AnswerPermission(c.grant);
    // Opening runs LoadNotifications again, which is how an answer given after the start reaches
    // the switch, its image and the key.
    GameEvents::OnOpenSettings.Invoke();
    EXPECT_EQ(manager->NotificationsEnabled(), c.grant);
    EXPECT_EQ(settings_->Notifications(), c.grant);
    EXPECT_TRUE(Shows(settings_->_toggleNotifications, c.grant));
    EXPECT_EQ(PlayerPrefs::GetInt(PlayerData::SettingsNotificationsKey, -1), c.grant ? 1 : 0);

    // The next game scene starts with the same answer.
    BuildScene();
    EXPECT_EQ(manager->NotificationsEnabled(), c.grant);
    EXPECT_EQ(settings_->Notifications(), c.grant);
    EXPECT_TRUE(Shows(settings_->_toggleNotifications, c.grant));
    // The manager outlasts the scene builds, so it is destroyed here to let the next case start
    // with a new one that asks again.
    engine_.DestroyImmediate(NotificationMgr::Instance()->gameObject());
  }
  // Five cases with three scene builds each still give only one request per case.
  EXPECT_EQ(permission_->permissionRequests.size(), 5u);  // once per fresh install
}

TEST_F(PopupSettingsTest, TogglingHdStoresItAndSwitchesTheQuality) {
  BuildScene();
  settings_->ToggleHd();
  EXPECT_FALSE(settings_->Hd());
  // The key and the levels are written out instead of taken from the constants, so changing a
  // constant, which would orphan the players' stored choice, fails here.
  EXPECT_EQ(PlayerPrefs::GetInt("VARNOCK_SETTINGS_HD", -1), 0);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("quality_changed"), 1);
  EXPECT_TRUE(Shows(settings_->_toggleHd, false));
  settings_->ToggleHd();
  EXPECT_EQ(PlayerPrefs::GetInt("VARNOCK_SETTINGS_HD", -1), 1);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("quality_changed"), 1);
  // The leading "music on" comes from loading the options; the two HD events come from the
  // toggles.
  EXPECT_EQ(events_.lines, (std::vector<std::string>{"music on", "hd off", "hd on"}));
  EXPECT_EQ(Clips(), (std::vector<std::string>{"click", "click"}));
}

TEST_F(PopupSettingsTest, EachToggleStoresItsKeyAndRaisesItsEvent) {
  BuildScene();
  const struct {
    void (PopupSettings::*toggle)();
    bool (PopupSettings::*value)() const;
    const char* key;
    const char* event;
  } cases[] = {
      {&PopupSettings::ToggleMusic, &PopupSettings::Music, PlayerData::SettingsMusicKey, "music"},
      {&PopupSettings::ToggleSfx, &PopupSettings::Sfxs, PlayerData::SettingsSfxKey, "sfx"},
      {&PopupSettings::ToggleNotifications, &PopupSettings::Notifications, PlayerData::SettingsNotificationsKey,
       "notifications"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The switches load as on in a fresh install, so the first toggle gives off and the second
    // gives on again.
    for (const bool expected : {false, true}) {
      // Drops the event from loading and those of earlier toggles, so the comparison below sees
      // exactly one event.
      events_.lines.clear();
      (settings_.get()->*c.toggle)();
      EXPECT_EQ((settings_.get()->*c.value)(), expected);
      EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), expected ? 1 : 0);
      EXPECT_EQ(events_.lines, std::vector<std::string>{std::string(c.event) + (expected ? " on" : " off")});
    }
  }
  // The loop left notifications on after two toggles. This third one turns them off, to show that
  // the manager follows the switch.
  settings_->ToggleNotifications();
  EXPECT_FALSE(notifications_->NotificationsEnabled());
  // None of the toggles used here may touch the quality; only the HD switch does.
  EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::kDefaultLevel);
}

TEST_F(PopupSettingsTest, TheEffectsSwitchSilencesTwoDEffectsButNotThreeDWhileThePopupLives) {
  BuildScene();
  SoundFxManager& sounds = *SoundFxManager::Instance();
  // The checks below count from here: 1 for the switch's own click, 2 with the 3D horn, 3 for the
  // effect after switching on, and 4 for the effect once the pop-up is gone and the stored setting
  // is on.
  const size_t before = audio_->played().size();
  settings_->ToggleSfx();  // its own click still sounds
  ASSERT_FALSE(settings_->Sfxs());
  EXPECT_EQ(audio_->played().size(), before + 1);
  // The pop-up's switch decides, not what is stored.
  PlayerPrefs::SetInt(PlayerData::SettingsSfxKey, 1);
  // Both effects are dropped although the stored setting says on, so the count stays at one more
  // than before.
  sounds.PlaySfx(Sfx::GENERIC_BUTTON);
  sounds.PlaySfx(Sfx::GO_BATTLE);
  EXPECT_EQ(audio_->played().size(), before + 1);
  sounds.Play3D(Sfx::GO_BATTLE, {1, 2, 3});
  ASSERT_EQ(audio_->played().size(), before + 2);
  EXPECT_EQ(Clips().back(), "horn");
  PlayerPrefs::SetInt(PlayerData::SettingsSfxKey, 0);
  settings_->ToggleSfx();  // turning them on is silent
  EXPECT_EQ(audio_->played().size(), before + 2);
  // The toggle has just stored 1, so the key is set back to 0 to make it disagree with the pop-up
  // again. The effect must still sound.
  PlayerPrefs::SetInt(PlayerData::SettingsSfxKey, 0);
  sounds.PlaySfx(Sfx::GO_BATTLE);
  EXPECT_EQ(audio_->played().size(), before + 3);

  // Once the pop-up is gone the stored setting decides again.
  engine_.DestroyImmediate(settings_->gameObject());
  // The stored setting is still 0 from above, so this effect is silent; storing 1 lets the next
  // one through.
  sounds.PlaySfx(Sfx::GO_BATTLE);
  EXPECT_EQ(audio_->played().size(), before + 3);
  PlayerPrefs::SetInt(PlayerData::SettingsSfxKey, 1);
  sounds.PlaySfx(Sfx::GO_BATTLE);
  EXPECT_EQ(audio_->played().size(), before + 4);
}

TEST_F(PopupSettingsTest, OpensAnimatedAndTheConfirmationsSwapWithTheBody) {
  BuildScene();
  GameEvents::OnOpenSettings.Invoke();
  EXPECT_TRUE(settings_->_canvas->enabled());
  // The starting scale is set within the opening call itself, before any frame has run.
  EXPECT_FLOAT_EQ(settings_->_content->transform().localScale.x, 0.5f);
  // Longer than the animation's 0.25 seconds, so the scale has settled at exactly 1.
  Seconds(0.3);
  EXPECT_FLOAT_EQ(settings_->_content->transform().localScale.x, 1);

  settings_->QuitGame();
  EXPECT_FALSE(settings_->_content->activeSelf());
  EXPECT_FALSE(settings_->_btnTotalClose->activeSelf());
  EXPECT_TRUE(settings_->_quitConfirmation->activeSelf());
  settings_->CancelQuit();
  EXPECT_TRUE(settings_->_content->activeSelf());
  EXPECT_TRUE(settings_->_btnTotalClose->activeSelf());
  EXPECT_FALSE(settings_->_quitConfirmation->activeSelf());

  settings_->ResetProfile();
  EXPECT_TRUE(settings_->_resetConfirmation->activeSelf());
  EXPECT_FALSE(settings_->_content->activeSelf());
  settings_->ConfirmResetProfile();  // no player data in this scene: only the pop-up changes
  EXPECT_FALSE(settings_->_resetConfirmation->activeSelf());
  EXPECT_TRUE(settings_->_content->activeSelf());
  // Confirming the reset also closes the pop-up, whereas cancelling the quit above only brought
  // the body back.
  EXPECT_FALSE(settings_->_canvas->enabled());

  GameEvents::OnOpenSettings.Invoke();
  settings_->Close();
  EXPECT_FALSE(settings_->_canvas->enabled());
  EXPECT_EQ(events_.lines.back(), "closed");
  // One click each for QuitGame, CancelQuit, ResetProfile, ConfirmResetProfile and Close. The two
  // openings make no sound.
  EXPECT_EQ(audio_->played().size(), 5u);
}

TEST_F(PopupSettingsTest, ConfirmingTheQuitQuitsTheApplication) {
  auto host = std::make_shared<engine::BasicApplicationHost>();
  // SetHost hands back the host it replaces, which is put back at the end so that later tests do
  // not run on this one.
  const auto previous = engine::Application::SetHost(host);
  BuildScene();
  settings_->QuitGame();
  // Asking to quit only shows the confirmation; the host hears of it after ConfirmQuit.
  EXPECT_FALSE(host->quitRequested);
  settings_->ConfirmQuit();
  EXPECT_TRUE(host->quitRequested);
  engine::Application::SetHost(previous);
}

class AutoQualityTest : public scenetest::AudioSceneTest {
 protected:
  // Runs frames of `fps` until the sampler ends.
  void RunAt(double fps) {
    Build([](engine::Engine&) {});
    Frame(1 / fps);
    AutoQuality::Instance()->Run();
    // The limit of 2000 frames keeps a sampler that does not finish from hanging the test; the
    // assertion after the loop then reports it.
    for (int i = 0; i < 2000 && AutoQuality::Instance()->sampling(); ++i) Frame(1 / fps);
    ASSERT_FALSE(AutoQuality::Instance()->sampling());
  }
};

TEST_F(AutoQualityTest, FiftySamplesJustBelowThirtyFiveFramesLowerTheQuality) {
  RunAt(34.9);
  EXPECT_EQ(AutoQuality::Instance()->samples, 50);
  // The average is cut down to a whole number: 34.9 gives 34, which is below 35. Rounded, it would
  // read 35, the value that keeps the quality in the next test.
  EXPECT_EQ(AutoQuality::Instance()->AverageFPS(), 34);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), PlayerData::LOW_QUALITY);
  EXPECT_EQ(PlayerPrefs::GetInt("quality_changed"), 1);
}

TEST_F(AutoQualityTest, ThirtyFiveFramesKeepTheQuality) {
  // Exactly on the limit: 35 is not below 35, so the level stays at 3 and no change is marked.
  RunAt(35.0);
  EXPECT_EQ(AutoQuality::Instance()->samples, 50);
  EXPECT_EQ(AutoQuality::Instance()->AverageFPS(), 35);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
  EXPECT_FALSE(PlayerPrefs::HasKey("quality_changed"));
}

TEST_F(AutoQualityTest, SlowedGameTimeIsNotSampled) {
  Build([](engine::Engine&) {});
  engine_.set_timeScale(0.5f);
  AutoQuality::Instance()->Run();
  // Ten frames a second would be slow enough to lower the quality, but at half time scale none of
  // them is sampled, and the average of no samples reads -1.
  Seconds(20, 1 / 10.0);
  EXPECT_EQ(AutoQuality::Instance()->samples, 0);
  EXPECT_EQ(AutoQuality::Instance()->AverageFPS(), -1);
  engine_.set_timeScale(1);
  // Run is not called again: the sampling begun under slowed time is still waiting and now
  // collects its 50 samples.
  Seconds(12, 1 / 10.0);
  EXPECT_EQ(AutoQuality::Instance()->samples, 50);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), PlayerData::LOW_QUALITY);
}

TEST_F(AutoQualityTest, DoesNothingAtLowQualityOrOnceTheQualityWasChosen) {
  Build([](engine::Engine&) {});
  for (const bool chosen : {false, true}) {
    // Each round has one reason to do nothing: first the quality is already low with no choice
    // marked, then it is high but marked as chosen.
    QualitySettings::SetQualityLevel(chosen ? 3 : 1);
    if (chosen) PlayerPrefs::SetInt("quality_changed", 1);
    AutoQuality::Instance()->Run();
    EXPECT_FALSE(AutoQuality::Instance()->sampling());
  }
}

}  // namespace
}  // namespace burrow
