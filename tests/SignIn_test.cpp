// The sign-in service from a cold start: the watchdog's connection, the sign-in with its
// retries, the snapshot, the server clock and its pulls, the name change and the switch to
// the account of a game-services user. Against the in-process local backend and the
// repository's game data; a scripted client in front of it injects the failures.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/signin/ConnectionStatus.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "core/signin/UIAccountExistPopup.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ui/Query.h"
#include "platform/GameServices.h"
#include "platform/SecureSettings.h"
#include "platform/WebClient.h"
#include "player/PlayerData.h"
#include "pvp/PopupChangeDisplayName.h"
#include "server/LocalBackend.h"
#include "server/LocalBackendClient.h"
#include "server/WebHost.h"
#include "tests/ScriptedBackendClient.h"
#include "ui/StartScreens.h"
#include "ui/services/GameServicesMgr.h"

namespace burrow {
namespace {

using platform::BackendError;
using platform::BackendErrorCode;
namespace json = engine::json;
using Screen = ConnectionStatus::CSSreen;

// The two clocks stand 30'774'400'000 ms apart, about 356 days, while the widest tolerance in
// these tests is 300 ms. A timestamp therefore shows at once whether it came from the server or
// from the device.
constexpr int64_t kServerNow = 1'798'000'000'000;  // the backend's clock
constexpr int64_t kDeviceNow = 1'767'225'600'000;  // the device's, weeks behind
// The id the application host reports. Sign-in falls back to it when neither a stored preference
// nor a platform setting supplies one, so tests compare against it to see that fallback.
constexpr const char* kDevice = "device-own";

using tests::Error;
using tests::ScriptedClient;

// These values outlive a fixture because they are static, so SetUp and TearDown both call this.
// Clearing the events matters most: their handlers capture the fixture's this pointer, and one
// left registered would be called after that fixture is destroyed. The pull frequency has to go
// back to 50 because the pull test leaves it at -3.
void ResetStatics() {
  MyProfile::sessionTicket.clear();
  MyProfile::restarting = false;
  MyProfile::loginType = MyProfile::LoginType::deviceId;
  MyProfile::forcingSocialLogin = false;
  MyProfile::customLinkId.reset();
  MyProfile::OnNameChanged.Clear();
  MyProfile::testAccount = {};
  PlayerProfile::loaded = false;
  PlayerProfile::id.clear();
  PlayerProfile::name.clear();
  PlayerProfile::country.clear();
  TitleData::loaded = false;
  TitleData::pullFrequency = 50;
  ConnectionStatus::connected = false;
  ConnectionStatus::paused = false;
  ConnectionStatus::storeOtherAccountInfo = nullptr;
  GameServicesMgr::userId.reset();
  GameServicesMgr::loginKey.reset();
  GameEvents::OnStartWaiting.Clear();
  GameEvents::OnEndWaiting.Clear();
  GameEvents::OnHardCurrencyHasChanged.Clear();
  GameEvents::OnThrowException.Clear();
  UIAccountExistPopup::newAccountInfo = {};
}

struct SignInTest : ::testing::Test {
  // Time moves only when a test steps the engine or advances this clock. Members are built in
  // declaration order, so the clock must precede the engine that takes it, and the engine must
  // precede the clients that take its shared queue.
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>(kDeviceNow);
  engine::Engine engine{clock};
  engine::LogCapture log;
  engine::ScopedPreferenceStore prefs;
  std::shared_ptr<engine::BasicApplicationHost> host = [] {
    auto h = std::make_shared<engine::BasicApplicationHost>();
    h->deviceId = kDevice;
    return h;
  }();
  engine::ScopedApplicationHost scopedHost{host};

  // The backend reads this through a lambda on each request for the time, so assigning to it moves
  // the server's clock at once. It stands still while the engine steps; the client's estimate
  // therefore runs ahead of it until the next reply is taken.
  int64_t serverNow = kServerNow;
  std::shared_ptr<platform::LocalBackend> backend = std::make_shared<platform::LocalBackend>(
      platform::LocalBackendOptions{":memory:", BURROW_DATA_DIR, [this] { return serverNow; }});
  // The scripted client wraps the real local client: it counts calls and can fail, hold or edit
  // them, and the rest reaches the backend. Set hands back the client installed before, which
  // TearDown puts back.
  std::shared_ptr<ScriptedClient> client = std::make_shared<ScriptedClient>(
      std::make_shared<platform::LocalBackendClient>(backend, engine.sharedQueue()), engine.sharedQueue());
  std::shared_ptr<platform::IBackendClient> previousClient = platform::BackendClient::Set(client);

  std::shared_ptr<platform::WebHost> web = std::make_shared<platform::WebHost>();
  std::shared_ptr<platform::IWebClient> previousWeb =
      platform::WebClient::Set(std::make_shared<platform::LocalWebClient>(web, engine.sharedQueue()));
  std::shared_ptr<platform::LocalGameServices> gameServices = std::make_shared<platform::LocalGameServices>();
  std::shared_ptr<platform::IGameServices> previousGameServices = platform::GameServices::Set(gameServices);
  // With no secure settings installed, the device id lookup takes the desktop path and ends at the
  // host's id, unless a test installs settings of its own.
  std::shared_ptr<platform::ISecureSettings> previousSettings = platform::SecureSettings::Set(nullptr);
  // Copied while the fixture is being constructed, before SetUp replaces the list with the local
  // host.
  std::vector<std::string> savedHosts = ConnectionStatus::defaultHosts;

  // Nothing starts here: the scenes are only registered, and their objects appear when scene 0 is
  // loaded. This gives a test room to script failures or change the backend before the first
  // sign-in.
  void SetUp() override {
    ResetStatics();
    ConnectionStatus::defaultHosts = {platform::kLocalWebHostBase};
    // The start scene, as a restart loads it again.
    engine.RegisterScene(0, "start", [](engine::Engine& e) {
      e.CreateObject("ConnectionStatus").AddComponent<ConnectionStatus>();
      e.CreateObject("MyProfile").AddComponent<MyProfile>();
    });
    engine.RegisterScene(2, "game", [](engine::Engine&) {});
  }
  void TearDown() override {
    platform::BackendClient::Set(previousClient);
    platform::WebClient::Set(previousWeb);
    platform::GameServices::Set(previousGameServices);
    platform::SecureSettings::Set(previousSettings);
    ConnectionStatus::defaultHosts = savedHosts;
    ResetStatics();
  }

  // The single 16 ms frame lets the new components begin their work. It is also the 16 in the
  // device-clock check of the cold-start test.
  void Start() {
    engine.LoadScene(0);
    engine.Step(0.016);
  }
  // Steps real time in small frames until `done` holds; false after `seconds`.
  template <class F>
  bool StepUntil(F done, double seconds = 30, double frame = 0.05) {
    // The condition is tested before each frame, so one that already holds costs no time. The test
    // after the loop counts the effect of the last frame. With the defaults this gives about 600
    // frames of 50 ms.
    for (double t = 0; t < seconds; t += frame) {
      if (done()) return true;
      engine.Step(frame);
    }
    return done();
  }
  void StepFor(double seconds, double frame = 0.05) {
    // Starting half a frame in keeps rounding from adding or losing a frame. For 0.95 s in frames
    // of 0.01 s, t runs from 0.005 to 0.945, which is 95 frames. Starting at 0, the accumulated
    // sum could end just below 0.95 and run one frame more, close to the one-second retries these
    // tests measure.
    for (double t = frame / 2; t < seconds; t += frame) engine.Step(frame);
  }
  MyProfile& Profile() {
    // Looked up on each call because a restart replaces the component. A reference kept from
    // before a restart must not be used after it.
    MyProfile* p = MyProfile::Instance();
    if (!p) throw std::logic_error("no MyProfile");
    return *p;
  }
  ConnectionStatus& Watchdog() {
    ConnectionStatus* w = ConnectionStatus::Instance();
    if (!w) throw std::logic_error("no ConnectionStatus");
    return *w;
  }
  // Tests wait on this straight after Restart or a forced Login, so they depend on those calls
  // dropping at least one of the three parts before they return. Otherwise the wait would end at
  // once on the old sign-in.
  bool SignedIn() { return PlayerProfile::loaded && TitleData::loaded && !MyProfile::sessionTicket.empty(); }

  // An account of its own on the backend, outside the client.
  std::string AccountFor(const std::string& device) {
    // Goes straight to the backend, so the call is not counted by the scripted client and injected
    // failures don't touch it. Since createAccount is set, the first call for a device makes the
    // account and later calls return the same id, which lets tests also use it as a lookup.
    const platform::Reply reply =
        backend->Handle("LoginWithAndroidDeviceID", {{"androidDeviceId", device}, {"createAccount", true}}, "");
    EXPECT_FALSE(reply.error);
    return reply.result.value("playFabId", "");
  }
};

// ---- cold start

TEST_F(SignInTest, AColdStartWaitsForTheConnectionThenSignsInAndTakesTheServersClock) {
  // The web host still answers, but with a text other than "ok", and the watchdog must not take
  // that for a connection. No sign-in may go out during the five seconds below.
  web->SetStatusText("down");
  Start();
  EXPECT_EQ(Profile().playfabTimestamp(), kDeviceNow + 16);  // the device's clock until the server speaks
  StepFor(5);
  EXPECT_EQ(client->Calls("LoginWithAndroidDeviceID"), 0);
  EXPECT_FALSE(ConnectionStatus::connected);

  web->SetStatusText("ok");
  ASSERT_TRUE(StepUntil([] { return ConnectionStatus::connected; }));
  ASSERT_TRUE(StepUntil([&] { return SignedIn(); }, 5));
  EXPECT_EQ(client->androidIds, std::vector<std::string>{kDevice});
  EXPECT_EQ(MyProfile::sessionTicket.size(), 64u);
  EXPECT_EQ(PlayerProfile::id, AccountFor(kDevice));
  EXPECT_TRUE(Profile().accountInfoReady);
  EXPECT_TRUE(Profile().newlyCreated);
  EXPECT_FALSE(Profile().linkedToGooglePlus);
  // Together with the next check this leaves a window of under one millisecond: the account must
  // carry the backend's frozen time, not the device's.
  EXPECT_GT(Profile().creationTime, kServerNow - 1);
  EXPECT_LE(Profile().creationTime, kServerNow);
  // The snapshot's time, advanced by the real time since it came.
  EXPECT_GE(Profile().playfabTimestamp(), kServerNow);
  // The backend's clock has not moved since the snapshot, so the excess is just the real time
  // stepped after it arrived. 200 ms allows for a few 50 ms frames.
  EXPECT_LT(Profile().playfabTimestamp(), kServerNow + 200);
  EXPECT_TRUE(log.Contains("<b>LOG IN:</b> " + PlayerProfile::id));
  // The account id belongs in the log, but the ticket that authorises the session must not appear
  // there.
  EXPECT_FALSE(log.Contains(MyProfile::sessionTicket));

  // Signed in: a second sign-in happens only when forced.
  auto again = Profile().Login(false);
  // Completed without a single engine step, so the call returned before sending a request. The
  // unchanged count of one below confirms it.
  EXPECT_TRUE(again.IsCompleted());
  EXPECT_TRUE(PlayerProfile::loaded);
  EXPECT_EQ(client->Calls("LoginWithAndroidDeviceID"), 1);
}

TEST_F(SignInTest, ABannedAccountShowsTheBannedScreenAndIsNeverTriedAgain) {
  // The lookup creates the account for this device's id before the client starts, so the client's
  // own sign-in lands on the banned account.
  ASSERT_TRUE(backend->SetBanned(AccountFor(kDevice), true));
  Start();
  ASSERT_TRUE(StepUntil([&] { return client->Calls("LoginWithAndroidDeviceID") == 1; }));
  ASSERT_TRUE(StepUntil([&] { return Watchdog().shownScreen() == Screen::Banned; }, 2));
  // Ten seconds would hold several of the one-second retries that other sign-in errors cause, so
  // an unchanged count shows that the ban stopped them.
  StepFor(10);
  EXPECT_EQ(client->Calls("LoginWithAndroidDeviceID"), 1);
  EXPECT_EQ(Watchdog().shownScreen(), Screen::Banned);
  EXPECT_TRUE(Watchdog().freeze);
  EXPECT_TRUE(MyProfile::sessionTicket.empty());
}

// Each case stores an id, fails one forced sign-in and looks at the id the retry sends. After
// ServiceUnavailable the ids are "stored-device" twice. After AccountNotFound they are
// "stored-device" and then "device-own", because the stored id leads to no account and has been
// removed.
TEST_F(SignInTest, FailedSignInsAreRetriedAfterASecondAndOnlyAMissingAccountDropsTheStoredId) {
  struct Case {
    BackendErrorCode code;
    bool keepsStoredId;
  } cases[] = {
      {BackendErrorCode::ServiceUnavailable, true},
      {BackendErrorCode::ConnectionError, true},
      {BackendErrorCode::InternalServerError, true},
      {BackendErrorCode::AccountNotFound, false},
  };
  Start();
  ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    // Written again for each case, since a case that drops the id would leave the next one without
    // it.
    engine::PlayerPrefs::SetString(MyProfile::kDeviceIdKey, "stored-device");
    client->androidIds.clear();
    const int before = client->Calls("LoginWithAndroidDeviceID");
    client->FailNext("LoginWithAndroidDeviceID", Error(c.code));
    Profile().Login(true).Forget();
    ASSERT_TRUE(StepUntil([&] { return MyProfile::restarting; }, 1, 0.01));  // the attempt has failed

    // The failure was noticed within one 10 ms frame, so these 95 frames end at about 0.96 s at
    // the latest, just short of the retry. The wait that follows then crosses the full second.
    StepFor(0.95, 0.01);
    EXPECT_EQ(client->Calls("LoginWithAndroidDeviceID"), before + 1);
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }, 2, 0.01));
    const std::string retryId = c.keepsStoredId ? "stored-device" : kDevice;
    EXPECT_EQ(client->androidIds, (std::vector<std::string>{"stored-device", retryId}));
    EXPECT_EQ(engine::PlayerPrefs::HasKey(MyProfile::kDeviceIdKey), c.keepsStoredId);
    EXPECT_FALSE(MyProfile::restarting);
  }
}

TEST_F(SignInTest, ATransientSignInErrorIsRetriedWithoutAScreen) {
  // The count of 2 makes the first two attempts fail and lets the third reach the backend, which
  // gives the three calls expected below.
  client->FailNext("LoginWithAndroidDeviceID", Error(BackendErrorCode::ServiceUnavailable), 2);
  Start();
  ASSERT_TRUE(StepUntil([&] { return SignedIn(); }, 10));
  EXPECT_EQ(client->Calls("LoginWithAndroidDeviceID"), 3);
  EXPECT_TRUE(log.Contains("debug report: injected", engine::LogLevel::Warning));
  // Neither while it failed nor after: the retries are the way on.
  EXPECT_FALSE(Watchdog().overlayShown());
  StepFor(12);
  EXPECT_FALSE(Watchdog().overlayShown());
}

TEST_F(SignInTest, AFailureInTheSuccessPathSignsInAgainAfterASecond) {
  // The backend accepts the sign-in, but the reply loses its account info on the way. The failure
  // thus arises while the client handles a success, a path that no error code reaches.
  client->editNextLogin = [](platform::LoginResult& result) { result.infoResultPayload.accountInfo.reset(); };
  Start();
  // The call is counted before its reply is edited, so the wait also needs the hook to have been
  // used up. One more short frame then lets the client handle the damaged reply.
  ASSERT_TRUE(StepUntil([&] { return client->Calls("LoginWithAndroidDeviceID") == 1 && !client->editNextLogin; }));
  engine.Step(0.01);
  EXPECT_TRUE(log.Contains("the sign-in reply holds no account info", engine::LogLevel::Error));
  StepFor(0.95, 0.01);
  EXPECT_EQ(client->Calls("LoginWithAndroidDeviceID"), 1);
  ASSERT_TRUE(StepUntil([&] { return SignedIn(); }, 2, 0.01));
  EXPECT_EQ(client->Calls("LoginWithAndroidDeviceID"), 2);
  EXPECT_TRUE(Profile().accountInfoReady);
  EXPECT_FALSE(Watchdog().overlayShown());
}

TEST_F(SignInTest, ASignInReplyArrivingAfterARestartChangesNothing) {
  client->HoldNext("LoginWithAndroidDeviceID");
  Start();
  ASSERT_TRUE(StepUntil([&] { return client->HeldCount() == 1; }));
  // The first sign-in is still held here, so the restart replaces the service that is waiting for
  // it. The second call is the new service's own and is not held.
  Watchdog().Restart();
  ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
  ASSERT_EQ(client->Calls("LoginWithAndroidDeviceID"), 2);
  const std::string ticket = MyProfile::sessionTicket;
  const int snapshots = client->Calls("cloud:getAllUserData");

  // The first service's reply comes last: nothing of it is taken.
  TitleData::loaded = false;  // would be set again by a reply that got through
  client->ReleaseHeld();
  // Three seconds also cover the one-second retry delay. If the late reply were treated as a
  // failure, the extra sign-in would show in the last count.
  StepFor(3);
  EXPECT_EQ(MyProfile::sessionTicket, ticket);
  EXPECT_FALSE(TitleData::loaded);
  EXPECT_EQ(client->Calls("cloud:getAllUserData"), snapshots);
  EXPECT_EQ(client->Calls("LoginWithAndroidDeviceID"), 2);
}

// The cases run in order on one profile, and each starts from the balances the previous one left.
// Hard currency goes 7, 11, 11, 11 while soft stays 9. In the second case 11 is copied before the
// missing soft balance stops the work; in the third the missing hard balance stops it first, so
// the 5 is not taken.
TEST_F(SignInTest, TheCurrencyRefreshCopiesHardThenSoftAndKeepsWhatItCannotRead) {
  Start();
  ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
  struct Case {
    const char* what;
    std::optional<std::map<std::string, int>> balances;  // none: the request fails
    int hc, sc;
  } cases[] = {
      {"both", std::map<std::string, int>{{"HC", 7}, {"SC", 9}}, 7, 9},
      {"no soft currency: the hard one is copied first", std::map<std::string, int>{{"HC", 11}}, 11, 9},
      {"no hard currency: nothing is copied", std::map<std::string, int>{{"SC", 5}}, 11, 9},
      {"a failed request", std::nullopt, 11, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.balances) {
      // The hook owns its copy of the balances because it runs later, while the engine steps, and
      // not during this assignment.
      client->editCombinedInfo = [b = *c.balances](platform::GetPlayerCombinedInfoResult& r) {
        r.infoResultPayload.userVirtualCurrency = b;
      };
    } else {
      client->FailNext("GetPlayerCombinedInfo", Error(BackendErrorCode::ServiceUnavailable));
    }
    const int before = client->Calls("GetPlayerCombinedInfo");
    Profile().UpdateCurrencys("hc_pack_1");
    StepFor(0.2);
    EXPECT_EQ(client->Calls("GetPlayerCombinedInfo"), before + 1);
    EXPECT_EQ(PlayerProfile::hc, c.hc);
    EXPECT_EQ(PlayerProfile::sc, c.sc);
    EXPECT_FALSE(Watchdog().overlayShown());  // reported, not shown: the next snapshot mends it
  }
  EXPECT_TRUE(log.Contains("debug report: a currency balance is missing", engine::LogLevel::Warning));
}

TEST_F(SignInTest, RemovingTheProfileWipesThePreferencesThenRestarts) {
  Start();
  ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
  // The stored id equals the host's own, so wiping it does not change the id sent after the
  // restart. That is why the same account can be expected at the end.
  engine::PlayerPrefs::SetString(MyProfile::kDeviceIdKey, kDevice);
  engine::PlayerPrefs::SetInt("VARNOCK_TUTORIAL", 1);

  // A refused or failed deletion changes nothing.
  client->FailNext("cloud:resetProfile", Error(BackendErrorCode::ServiceUnavailable));
  auto failed = Profile().RemoveProfile();
  StepFor(0.5);
  EXPECT_TRUE(failed.IsCompleted());
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("VARNOCK_TUTORIAL"));
  EXPECT_EQ(client->Calls("LoginWithAndroidDeviceID"), 1);
  EXPECT_TRUE(PlayerProfile::loaded);

  const std::string account = PlayerProfile::id;
  auto removed = Profile().RemoveProfile();
  ASSERT_TRUE(StepUntil([&] { return removed.IsCompleted(); }));
  // Checked as soon as the task completes and before the new sign-in is awaited: the wipe belongs
  // to the removal itself. The earlier failed attempt left the same key in place, so the wipe must
  // wait for the server's success.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("VARNOCK_TUTORIAL"));
  // The restart signs in afresh, to the same account, whose state starts over.
  ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
  // Failed requests count as well: one injected failure and one real deletion. The two sign-ins
  // are the first start and the restart, so the failed deletion caused none.
  EXPECT_EQ(client->Calls("cloud:resetProfile"), 2);
  EXPECT_EQ(client->Calls("LoginWithAndroidDeviceID"), 2);
  EXPECT_EQ(PlayerProfile::id, account);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("VARNOCK_TUTORIAL"));
}

TEST_F(SignInTest, TheSplashResetButtonReportsTheDeletionOnlyWhenTheServerDidIt) {
  Start();
  ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
  engine::PlayerPrefs::SetInt("VARNOCK_TUTORIAL", 1);
  // Kept across the restart the deletion causes, so its status can be read afterwards.
  engine.RegisterTemplate("Splash", [](engine::GameObject& root) { SplashScreenManager::Build(root); });
  engine::GameObject* object = engine.Instantiate("Splash");
  ASSERT_NE(object, nullptr);
  engine.DontDestroyOnLoad(*object);
  SplashScreenManager& splash = *object->GetComponent<SplashScreenManager>();
  GameEvents::OnPlayfabError.Invoke();
  ASSERT_TRUE(splash.shown());

  client->FailNext("cloud:resetProfile", Error(BackendErrorCode::ServiceUnavailable));
  ASSERT_TRUE(engine::ui::ClickButton(engine, "RESET PROFILE"));
  // The text changes within the click itself, before any reply can arrive.
  EXPECT_EQ(splash._txtResponse->text, SplashScreenManager::kDeleting);
  StepFor(0.5);
  EXPECT_EQ(client->Calls("cloud:resetProfile"), 1);
  // A failure leaves the progress text standing, since the text for a finished deletion is
  // reserved for the server's success. The button stays usable, as the second click shows.
  EXPECT_EQ(splash._txtResponse->text, SplashScreenManager::kDeleting);
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("VARNOCK_TUTORIAL"));

  ASSERT_TRUE(engine::ui::ClickButton(engine, "RESET PROFILE"));
  ASSERT_TRUE(StepUntil([&] { return splash._txtResponse->text == SplashScreenManager::kDeleted; }));
  EXPECT_EQ(client->Calls("cloud:resetProfile"), 2);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("VARNOCK_TUTORIAL"));
  ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
}

// Reading the platform id gets five tries in total, and the retry count passed in uses some of
// them up. From 4, one failed read exhausts them and the host's id is used. From 3, a failed read
// leaves one more, which succeeds, making two reads. A missing or empty id is an answer and not a
// failure, so it is read once and not tried again.
TEST_F(SignInTest, TheDeviceIdComesFromThePreferenceThenThePlatformThenTheEngine) {
  Start();
  ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
  auto settings = std::make_shared<platform::FixedSecureSettings>();
  struct Case {
    const char* what;
    bool platform;
    std::optional<std::string> androidId;
    int failures;
    int retryCount;
    std::string expected;
    int reads;
  } cases[] = {
      {"no platform setting (desktop)", false, "unused", 0, 0, kDevice, 0},
      {"platform id", true, "android-7", 0, 0, "android-7", 1},
      {"platform has none", true, std::nullopt, 0, 0, kDevice, 1},
      {"platform gives empty", true, "", 0, 0, kDevice, 1},
      {"four failed reads, then one", true, "android-7", 4, 0, "android-7", 5},
      {"five failed reads", true, "android-7", 5, 0, kDevice, 5},
      {"tries counted on from the retry count", true, "android-7", 1, 4, kDevice, 1},
      {"tries counted on from the retry count, one left", true, "android-7", 1, 3, "android-7", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings->androidId = c.androidId;
    settings->failuresLeft = c.failures;
    // Reset for each case so that the count covers this one lookup alone.
    settings->reads = 0;
    platform::SecureSettings::Set(c.platform ? settings : nullptr);
    EXPECT_EQ(Profile().GetDeviceId(c.retryCount), c.expected);
    EXPECT_EQ(settings->reads, c.reads);
  }

  // A stored id wins; an empty stored one counts as none.
  settings->androidId = "android-7";
  settings->failuresLeft = 0;
  platform::SecureSettings::Set(settings);
  for (const char* stored : {"stored-9", ""}) {
    client->androidIds.clear();
    engine::PlayerPrefs::SetString(MyProfile::kDeviceIdKey, stored);
    Profile().Login(true).Forget();
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }, 5));
    // An empty string begins with its terminator, so the first case expects the stored id and the
    // second expects the platform's.
    EXPECT_EQ(client->androidIds, std::vector<std::string>{*stored ? stored : "android-7"});
  }
}

TEST_F(SignInTest, TheTestAccountIsOffUnlessSetAndThenSignsInWithItsOwnId) {
  Start();
  // Asked before the sign-in completes, because the choice of id has to be settled by then.
  EXPECT_FALSE(Profile().IsHarcodedUser());
  ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
  EXPECT_EQ(client->androidIds, std::vector<std::string>{kDevice});

  // Set before the service wakes, as a developer tool would; a restart brings a new one.
  MyProfile::testAccount = {true, "test-account-1", false};
  Watchdog().Restart();
  ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
  EXPECT_TRUE(Profile().IsHarcodedUser());
  EXPECT_EQ(client->androidIds.back(), "test-account-1");

  MyProfile::testAccount = {true, "", false};  // without an id it stays off
  Watchdog().Restart();
  ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
  EXPECT_FALSE(Profile().IsHarcodedUser());
  EXPECT_EQ(client->androidIds.back(), kDevice);
}

// ---- snapshot

TEST_F(SignInTest, FiveFailedSnapshotLoadsReachThePlayerWithAWayOn) {
  // Five failures use up all five tries, and the failures are spent by the time RETRY is clicked,
  // so the next load reaches the backend.
  client->FailNext("cloud:getAllUserData", Error(BackendErrorCode::InternalServerError), 5);
  Start();
  ASSERT_TRUE(StepUntil([&] { return client->Calls("cloud:getAllUserData") == 1; }));
  // Tries after waits of 500, 1000, 1500 and 2000 ms; the message after 2500 more.
  const double waits[] = {0.5, 1.0, 1.5, 2.0};
  for (int i = 0; i < 4; ++i) {
    // Each wait is bracketed: 0.1 s before it ends there is no new call, and 0.02 s after it ends
    // there is exactly one. For the first wait that means checks at 0.4 s and 0.52 s. The small
    // overshoot carries into the next wait but stays well inside the 0.1 s margin.
    StepFor(waits[i] - 0.1, 0.01);
    EXPECT_EQ(client->Calls("cloud:getAllUserData"), i + 1);
    StepFor(0.12, 0.01);
    EXPECT_EQ(client->Calls("cloud:getAllUserData"), i + 2);
  }
  StepFor(2.4, 0.01);
  // At 2.4 s after the fifth try the message must still be absent, and at 2.52 s it must be there.
  // A player therefore waits about 7.5 s in total after the first failure.
  EXPECT_NE(Watchdog().shownScreen(), Screen::DebugPopup);
  StepFor(0.12, 0.01);
  EXPECT_EQ(Watchdog().shownScreen(), Screen::DebugPopup);
  EXPECT_TRUE(engine::ui::IsTextShown(engine, MyProfile::kSnapshotFailedMessage));
  EXPECT_FALSE(PlayerProfile::loaded);
  EXPECT_EQ(client->Calls("cloud:getAllUserData"), 5);

  // RETRY restarts softly; the new sign-in loads the snapshot.
  ASSERT_TRUE(engine::ui::ClickButton(engine, "RETRY"));
  ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
  EXPECT_EQ(client->Calls("LoginWithAndroidDeviceID"), 2);
}

// ---- server clock

TEST_F(SignInTest, AServerTimeOutsideTheCenturiesItCanBeIsRefusedAndTheClockRunsOn) {
  // The service is created without the watchdog scene, so no connection check starts a sign-in
  // that could set the clock in the middle of the test.
  engine.CreateObject("MyProfile").AddComponent<MyProfile>();
  engine.Step(0.016);
  MyProfile& p = Profile();
  ASSERT_TRUE(p.StoreServerTime(kServerNow));
  struct Case {
    int64_t time;
    bool taken;
  };
  // The accepted range runs from 2000-01-01 UTC, included, to 2200-01-01 UTC, excluded, in
  // milliseconds. The last four cases sit on both sides of each bound. The extreme integers check
  // that the comparison itself copes with them.
  for (const Case& c : {Case{INT64_MAX, false}, Case{INT64_MIN, false}, Case{-1, false}, Case{0, false},
                        Case{946'684'799'999, false}, Case{7'258'118'400'000, false}, Case{946'684'800'000, true},
                        Case{7'258'118'399'999, true}}) {
    SCOPED_TRACE(c.time);
    log.Clear();
    EXPECT_EQ(p.StoreServerTime(c.time), c.taken);
    // Moving the clock without stepping the engine lets time pass while no reply is handled, so
    // the stored time is the only source of the result. A refused value must leave kServerNow plus
    // 2000 ms.
    clock->Advance(2.0);
    EXPECT_NEAR(static_cast<double>(p.playfabTimestamp()), static_cast<double>(c.taken ? c.time : kServerNow) + 2000, 1);
    EXPECT_EQ(log.Contains("can't be right", engine::LogLevel::Warning), !c.taken);
    // Puts the known time back for the next case, and shows that a refusal does not block a later
    // valid time.
    ASSERT_TRUE(p.StoreServerTime(kServerNow));
  }
}

TEST_F(SignInTest, TheClockAdvancesWithRealTimeInWholeMillisecondsWithoutDrift) {
  engine.CreateObject("MyProfile").AddComponent<MyProfile>();
  engine.Step(0.016);
  MyProfile& p = Profile();
  // Brings the real time to a round 10 s before the base is taken. From an arbitrary fraction such
  // as 0.016, rounding in the subtraction could turn 1500 ms into 1499 after truncation.
  clock->Advance(10.0 - engine.realtimeSinceStartup());
  p.set_playfabTimestamp(kServerNow);
  EXPECT_EQ(p.playfabTimestamp(), kServerNow);
  clock->Advance(1.5);
  EXPECT_EQ(p.playfabTimestamp(), kServerNow + 1500);
  engine.set_timeScale(0);  // game time stopped: the clock still runs
  clock->Advance(0.0004);
  EXPECT_EQ(p.playfabTimestamp(), kServerNow + 1500);  // truncated
  p.set_playfabTimestamp(kServerNow - 2000);           // a reply behind the clock moves it back
  EXPECT_EQ(p.playfabTimestamp(), kServerNow - 2000);
  // A process that has run for four months still counts single milliseconds.
  clock->Advance(1e7);
  // At ten million seconds a 32-bit float can step only by whole seconds, so the single
  // millisecond added next would vanish. The base and the elapsed time need higher precision than
  // that.
  p.set_playfabTimestamp(kServerNow);
  clock->Advance(0.001);
  EXPECT_EQ(p.playfabTimestamp(), kServerNow + 1);
  clock->Advance(123.456);
  // The two advances add up to 123.457 s. Rounding in the sum must not cost a millisecond through
  // truncation.
  EXPECT_EQ(p.playfabTimestamp(), kServerNow + 123'457);
  EXPECT_EQ(MyProfile::ServerNow(), p.playfabTimestamp());
}

TEST_F(SignInTest, ThePullRunsAtOnceOnEveryReturnAndThenEveryFiftySecondsOfRealTime) {
  const auto pulls = [&] { return client->Calls("cloud:pullInfo"); };
  // Steps until the next pull and gives the real time it went out.
  const auto nextPull = [&] {
    // The count is taken on entry, so a pull that has already gone out is not mistaken for the
    // next one. The returned time can be late by one 0.1 s frame, which the 0.25 s tolerances
    // absorb. EXPECT is used because ASSERT cannot leave a function that returns a value.
    const int before = pulls();
    EXPECT_TRUE(StepUntil([&] { return pulls() > before; }, 120, 0.1));
    return engine.realtimeSinceStartup();
  };
  Start();
  EXPECT_EQ(pulls(), 1);  // at start-up, before any sign-in: it fails quietly
  const double first = engine.realtimeSinceStartup();
  ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));

  // Moves the server an hour ahead. The client can learn of it only from a reply, so the next pull
  // has to bring its clock across.
  serverNow = kServerNow + 3'600'000;
  const double second = nextPull();
  EXPECT_NEAR(second - first, 50.0, 0.25);
  // The pull is counted when it goes out; one more frame lets its reply arrive.
  engine.Step(0.1);
  EXPECT_NEAR(static_cast<double>(Profile().playfabTimestamp()), static_cast<double>(serverNow), 200.0);

  client->FailNext("cloud:pullInfo", Error(BackendErrorCode::ServiceUnavailable));
  // The server's clock stays fixed from here on. A successful pull would set the client back to
  // nearly this value, whereas a failed one leaves about 50 s of waiting plus the 0.1 s frame,
  // hence the 50'100 below.
  const int64_t beforeFailure = Profile().playfabTimestamp();
  const double third = nextPull();
  EXPECT_NEAR(third - second, 50.0, 0.25);
  engine.Step(0.1);
  // The failed pull leaves the clock running on.
  EXPECT_NEAR(static_cast<double>(Profile().playfabTimestamp() - beforeFailure), 50'100.0, 300.0);
  EXPECT_NEAR(nextPull() - third, 50.0, 0.25);  // and the rhythm goes on

  // Back from the background: a pull at once, then only the new loop's rhythm (the old
  // loop's turn would come 40 s later).
  StepFor(10, 0.1);
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  const double resumed = engine.realtimeSinceStartup();
  // Four timed pulls came before, counting the one at start-up, and the fifth goes out within the
  // resume call itself, since no frame has been stepped in between.
  EXPECT_EQ(pulls(), 5);
  const double afterResume = nextPull();
  EXPECT_NEAR(afterResume - resumed, 50.0, 0.25);
  EXPECT_NEAR(nextPull() - afterResume, 50.0, 0.25);

  // Whole seconds of the setting: 2.5 waits 2 s; a broken one can't make the loop spin.
  for (const auto& [frequency, wait] : {std::pair{2.5f, 2.0}, std::pair{0.0f, 1.0}, std::pair{-3.0f, 1.0}}) {
    TitleData::pullFrequency = frequency;
    // Pausing and resuming starts a new loop, so the changed setting counts from a known moment
    // and not after the remainder of an old 50 s wait.
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    const double at = engine.realtimeSinceStartup();
    EXPECT_NEAR(nextPull() - at, wait, 0.25) << frequency;
  }
}

TEST_F(SignInTest, ARestartCancelsThePullLoopAndDropsRepliesForTheOldService) {
  Start();
  ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
  const std::string firstTicket = MyProfile::sessionTicket;
  const int pulls = client->Calls("cloud:pullInfo");
  Watchdog().Restart();
  // The new service pulls once at its start; the old loop never pulls again.
  ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
  EXPECT_NE(MyProfile::sessionTicket, firstTicket);
  StepFor(60, 0.25);
  // Sixty seconds hold the new service's first pull and one timed pull at 50 s. A surviving old
  // loop would also have come due in that time and raised the count above two.
  EXPECT_EQ(client->Calls("cloud:pullInfo"), pulls + 2);
}

// ---- name change

struct NameChangeTest : SignInTest {
  // Not owned here: the engine holds the object and its component.
  PlayerData* player = nullptr;
  std::vector<std::string> events;
  std::vector<std::string> results;

  void SetUp() override {
    SignInTest::SetUp();
    // The sign-in is finished before any handler is added, so the recorded events belong to the
    // name change alone.
    Start();
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    // This is the client's own copy of the balance. The currency event depends on whether the
    // server's reply differs from it.
    player->HardCurrency = 120;
    GameEvents::OnStartWaiting.Add(this, [this] { events.push_back("start waiting"); });
    GameEvents::OnEndWaiting.Add(this, [this] { events.push_back("end waiting"); });
    GameEvents::OnHardCurrencyHasChanged.Add(this, [this] { events.push_back("hc changed"); });
    GameEvents::OnThrowException.Add(this, [this](ErrorManager::GameException e) {
      events.push_back(std::string("fatal ") + ToString(e.origin) + " " + ToString(e.type) + " " + e.extraMessage);
    });
    MyProfile::OnNameChanged.Add(this, [this] { events.push_back("name changed"); });
  }
  // Changes only the server's side. The change count decides the price: with 0 the next change is
  // free, with 1 it costs 100. The progress is read, altered in one field and written back so that
  // its other fields survive.
  void SetWallet(int hc, int nameChanges) {
    backend->SetPlayerState(PlayerProfile::id, platform::kStateVirtualCurrency, {{"HC", hc}, {"SC", 0}});
    json::Value progress = backend->GetPlayerState(PlayerProfile::id, platform::kStatePlayerProgressData).value();
    progress["nameChangeCount"] = nameChanges;
    backend->SetPlayerState(PlayerProfile::id, platform::kStatePlayerProgressData, progress);
  }
  void ChangeName(const std::string& name, int hcCost) {
    events.clear();
    results.clear();
    Profile().SetPlayerName(
        name, hcCost, [this] { results.push_back("success"); },
        [this](PopupChangeDisplayName::ErrorType type) {
          results.push_back(std::string("error ") + PopupChangeDisplayName::ToString(type));
        });
    // The end-waiting event closes the exchange on success and on failure alike, so it marks the
    // moment when both lists are complete. A time-out here ends this helper but not the calling
    // test.
    ASSERT_TRUE(StepUntil([&] { return !events.empty() && events.back() == "end waiting"; }, 2));
  }
};

TEST_F(NameChangeTest, TheServerPriceIsChargedAndTheNewNameStored) {
  SetWallet(120, 1);  // the second change costs 100
  ChangeName("Rover", 0);
  // The country code travels attached to the name and is split off again for the profile. The cost
  // of 0 is merely what the client believes: the server takes its own 100, and 120 becomes 20.
  EXPECT_EQ(client->lastParameters["changePlayerName"]["name"], "RoverUS");
  EXPECT_EQ(client->lastParameters["changePlayerName"]["hcCost"], 0);
  EXPECT_EQ(results, std::vector<std::string>{"success"});
  EXPECT_EQ(events, (std::vector<std::string>{"start waiting", "hc changed", "name changed", "end waiting"}));
  EXPECT_EQ(PlayerProfile::name, "Rover");
  EXPECT_EQ(PlayerProfile::country, "US");
  EXPECT_EQ(player->HardCurrency, 20);

  // The same balance raises no currency event, but the name event still.
  SetWallet(20, 0);
  // The roles are reversed here: the client says 100 while the server charges nothing, so the
  // balance stays 20 and no currency event is raised.
  ChangeName("Rover", 100);
  EXPECT_EQ(events, (std::vector<std::string>{"start waiting", "name changed", "end waiting"}));
}

TEST_F(NameChangeTest, ATakenNameGoesToThePopUpAndTooLittleCurrencyIsAFatalReport) {
  const std::string other = AccountFor("device-other");
  backend->SetPlayerState(other, platform::kStateDisplayName, "Taken");
  SetWallet(500, 1);
  // The lower-case spelling still collides with "Taken", so names are compared without regard to
  // case. This refusal goes to the error callback, which lets the player choose another name, and
  // raises no fatal event.
  ChangeName("taken", 100);
  EXPECT_EQ(results, std::vector<std::string>{"error NAME_TAKEN"});
  EXPECT_EQ(events, (std::vector<std::string>{"start waiting", "end waiting"}));

  SetWallet(50, 1);  // the client believes the change costs 0
  ChangeName("Rover", 0);
  // Neither callback runs: a refusal the pop-up has no code for goes to the error event instead.
  // The price of 100 exceeds the 50 in the wallet, and the balance must stay untouched.
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(events, (std::vector<std::string>{"start waiting", "fatal BACKEND_ERROR NAME_CHANGE NOT_ENOUGH_HC",
                                              "end waiting"}));
  EXPECT_TRUE(log.Contains("Error when try to edit the player name: RoverUS", engine::LogLevel::Error));
  EXPECT_EQ(backend->GetPlayerState(PlayerProfile::id, platform::kStateVirtualCurrency).value()["HC"], 50);

  client->FailNext("cloud:changePlayerName", Error(BackendErrorCode::ServiceUnavailable, "busy"));
  ChangeName("Rover", 0);
  // A request that fails outright is reported with the origin CLIENT_LOGIC, while a refusal in the
  // server's answer above carries BACKEND_ERROR.
  EXPECT_EQ(events, (std::vector<std::string>{"start waiting", "fatal CLIENT_LOGIC NAME_CHANGE busy", "end waiting"}));
}

TEST(PopupChangeDisplayNameTest, ErrorCodesParseByExactNameOrNumber) {
  using T = PopupChangeDisplayName::ErrorType;
  EXPECT_EQ(PopupChangeDisplayName::ParseErrorType("NAME_TAKEN"), T::NAME_TAKEN);
  EXPECT_EQ(PopupChangeDisplayName::ParseErrorType("4"), T::VALIDATION);
  // Zero must parse to a value of its own and not be confused with the empty result of a failed
  // parse.
  EXPECT_EQ(PopupChangeDisplayName::ParseErrorType("0"), T::NO_ERROR);
  // The whole text must match: case, a trailing space or trailing letters are enough to refuse it.
  // 4 is accepted and 5 is not, so numbers are checked against the known codes. NOT_ENOUGH_HC is
  // no code of this pop-up, which is why the name change reports it as fatal.
  for (const char* text : {"", "name_taken", "NAME_TAKEN ", "5", "-1", "1x", "NOT_ENOUGH_HC"}) {
    EXPECT_FALSE(PopupChangeDisplayName::ParseErrorType(text)) << text;
  }
}

// ---- the switch to the account of a game-services user

struct AccountSwitchTest : SignInTest {
  std::string owner;  // the account that holds the game-services user

  // `ownerDevice` empty: the owner has no Android device link.
  void GivenAnOwner(const std::string& ownerDevice) {
    // Signing in with the game-services user creates an account that has no device link. In the
    // other branch the account starts from a device, and a second sign-in supplies the session
    // ticket that linking requires.
    if (ownerDevice.empty()) {
      const platform::Reply reply = backend->Handle(
          "LoginWithGoogleAccount", {{"serverAuthCode", "authcode:g-user"}, {"createAccount", true}}, "");
      ASSERT_FALSE(reply.error);
      owner = reply.result.value("playFabId", "");
    } else {
      owner = AccountFor(ownerDevice);
      const platform::Reply ticket =
          backend->Handle("LoginWithAndroidDeviceID", {{"androidDeviceId", ownerDevice}}, "");
      ASSERT_FALSE(
          backend->Handle("LinkGoogleAccount", {{"serverAuthCode", "authcode:g-user"}}, ticket.result.value("sessionTicket", ""))
              .error);
    }
    backend->SetPlayerState(owner, platform::kStateDisplayName, "Owner");
    // The owner's account is already created, so it keeps kServerNow as its creation time. The
    // hour makes the two dates in the pop-up come from different times.
    serverNow += 3'600'000;  // this device's account comes an hour later
  }
  // Signs this device in, then the player signs in to game services.
  void SignInBothWays() {
    Start();
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
    // A marker that reveals whether the preferences were wiped: gone after a completed switch,
    // kept after one that was called off.
    engine::PlayerPrefs::SetString("some setting", "kept?");
    gameServices->userId = "g-user";
    // Added only after the device's sign-in, so that an account of this device exists before the
    // game-services user turns up.
    engine.CreateObject("GameServicesMgr").AddComponent<GameServicesMgr>();
    GameServicesMgr::Instance()->Login();  // as the settings' button does
  }
  std::string Shown() {
    // Gives an empty text when there is no pop-up or no label, so a comparison fails cleanly
    // instead of dereferencing null.
    const auto* popup = engine.FindObjectOfType<UIAccountExistPopup>();
    return popup && popup->message ? popup->message->text : std::string();
  }
};

TEST_F(AccountSwitchTest, TheFoundAccountIsOfferedConfirmedAndTakenOverByThisDevice) {
  GivenAnOwner("device-owner");
  SignInBothWays();
  const std::string mine = PlayerProfile::id;
  ASSERT_TRUE(StepUntil([&] { return Watchdog().shownScreen() == Screen::AccountExist; }, 5));
  EXPECT_EQ(client->Calls("LinkGoogleAccount"), 1);  // refused: the owner holds the user
  EXPECT_EQ(UIAccountExistPopup::newAccountInfo.creationTime, kServerNow);
  EXPECT_EQ(Shown(), std::string("We found an existing account, do you want to load it?\nCreation Date: "
                                 "<color=#FFFF00>") +
                         UIAccountExistPopup::EpochToDateString(kServerNow) +
                         "</color>\nWARNING: You will delete the data on this device by loading.");

  // This account has no game-services link: first the confirmation, and No goes back.
  ASSERT_TRUE(engine::ui::ClickButton(engine, "YES"));
  EXPECT_EQ(Shown(), "Are you sure to REMOVE the current account?\nCreation Date: <color=#FFFF00>" +
                         UIAccountExistPopup::EpochToDateString(Profile().creationTime) + "</color>");
  ASSERT_TRUE(engine::ui::ClickButton(engine, "NO"));
  EXPECT_TRUE(Shown().starts_with("We found an existing account"));
  ASSERT_TRUE(engine::ui::ClickButton(engine, "YES"));
  // The No returned to the first question, so two more Yes answers are needed: one for the offer
  // and one for the confirmation.
  ASSERT_TRUE(engine::ui::ClickButton(engine, "YES"));
  EXPECT_TRUE(MyProfile::forcingSocialLogin);

  // The account made for this device in this sign-in is deleted, then the game restarts
  // and signs in with the game-services account.
  ASSERT_TRUE(StepUntil([&] { return SignedIn() && PlayerProfile::id == owner; }, 10));
  EXPECT_FALSE(MyProfile::forcingSocialLogin);
  // The state of the account made for this device is gone from the backend, so the deletion
  // happened there and not only on the client.
  EXPECT_FALSE(backend->GetPlayerState(mine, platform::kStateVirtualCurrency));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("some setting"));
  // The owner's device id has to be stored after the wipe, or the wipe would remove it too. With
  // it in place, later sign-ins go by device id and no longer need game services.
  EXPECT_EQ(engine::PlayerPrefs::GetString(MyProfile::kDeviceIdKey), "device-owner");
  EXPECT_EQ(MyProfile::loginType, MyProfile::LoginType::deviceId);
  EXPECT_TRUE(Profile().linkedToGooglePlus);
  EXPECT_EQ(Profile().socialId, "g-user");

  // From now on this device signs in to the owner's account by the stored device id.
  Watchdog().Restart();
  ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
  EXPECT_EQ(client->androidIds.back(), "device-owner");
  EXPECT_EQ(PlayerProfile::id, owner);
}

TEST_F(AccountSwitchTest, AnOwnerWithoutADeviceGetsThisOneLinkedAndAFailedLinkKeepsTheSocialSignIn) {
  GivenAnOwner("");
  // Scripted before the sign-in begins, because the link attempt comes by itself once the owner's
  // account is loaded.
  client->FailNext("LinkAndroidDeviceID", Error(BackendErrorCode::ServiceUnavailable, "link failed"));
  SignInBothWays();
  ASSERT_TRUE(StepUntil([&] { return Watchdog().shownScreen() == Screen::AccountExist; }, 5));
  ASSERT_TRUE(engine::ui::ClickButton(engine, "YES"));
  ASSERT_TRUE(engine::ui::ClickButton(engine, "YES"));
  ASSERT_TRUE(StepUntil([&] { return SignedIn() && PlayerProfile::id == owner; }, 10));
  ASSERT_TRUE(StepUntil([&] { return client->Calls("LinkAndroidDeviceID") == 1; }, 2));
  // The call is counted when it is sent, so a few more frames are needed before the effects of its
  // failure can be checked.
  StepFor(0.2);
  // The link failed: no stored id, and the next sign-in is again by game services.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(MyProfile::kDeviceIdKey));
  // The device id does not lead to the owner yet. Going back to it now would sign the player in to
  // a different account, so the social sign-in stays until a link succeeds.
  EXPECT_EQ(MyProfile::loginType, MyProfile::LoginType::social);
  // Reported, not shown: the player plays on and the next sign-in links again.
  EXPECT_TRUE(log.Contains("debug report: link failed", engine::LogLevel::Warning));
  EXPECT_FALSE(Watchdog().overlayShown());

  auto link = Profile().LinkDeviceId(true);
  ASSERT_TRUE(StepUntil([&] { return link.IsCompleted(); }, 2));
  EXPECT_TRUE(link.GetResult());
  EXPECT_EQ(MyProfile::loginType, MyProfile::LoginType::deviceId);
  EXPECT_EQ(engine::PlayerPrefs::GetString(MyProfile::kDeviceIdKey), kDevice);
  // The lookup would create a fresh account for an unlinked device, so getting the owner's id back
  // proves that the link exists on the server.
  EXPECT_EQ(AccountFor(kDevice), owner);  // this device now reaches the owner's account
}

TEST_F(AccountSwitchTest, AFailedDeletionOfTheNewAccountCallsTheSwitchOffAndKeepsThePreferences) {
  GivenAnOwner("device-owner");
  client->FailNext("cloud:resetProfile", Error(BackendErrorCode::ServiceUnavailable));
  SignInBothWays();
  const std::string mine = PlayerProfile::id;
  ASSERT_TRUE(StepUntil([&] { return Watchdog().shownScreen() == Screen::AccountExist; }, 5));
  ASSERT_TRUE(engine::ui::ClickButton(engine, "YES"));
  ASSERT_TRUE(engine::ui::ClickButton(engine, "YES"));
  ASSERT_TRUE(StepUntil([&] { return !MyProfile::forcingSocialLogin; }, 2));
  // Three seconds are longer than the one-second retry delay, so a restart or another sign-in
  // still under way would show in the checks below.
  for (int i = 0; i < 60; ++i) engine.Step(0.05);
  EXPECT_EQ(MyProfile::loginType, MyProfile::LoginType::deviceId);
  EXPECT_EQ(engine::PlayerPrefs::GetString("some setting"), "kept?");
  EXPECT_EQ(PlayerProfile::id, mine);
  EXPECT_TRUE(PlayerProfile::loaded);
  // Unlike a failed device link, this failure is shown: the player confirmed a switch that did not
  // take place.
  EXPECT_EQ(Watchdog().shownScreen(), Screen::DebugPopup);
}

TEST_F(AccountSwitchTest, NoKeepsTheCurrentAccountAndSignsOutOfGameServices) {
  GivenAnOwner("device-owner");
  SignInBothWays();
  ASSERT_TRUE(StepUntil([&] { return Watchdog().shownScreen() == Screen::AccountExist; }, 5));
  ASSERT_TRUE(engine::ui::ClickButton(engine, "NO"));
  // Answering No to the first question closes the pop-up at once, without a second confirmation,
  // and releases the watchdog's freeze.
  EXPECT_FALSE(Watchdog().shownScreen());
  EXPECT_FALSE(Watchdog().freeze);
  EXPECT_FALSE(GameServicesMgr::userId);
  EXPECT_EQ(gameServices->signOuts, 1);
  // The default of 1 makes a missing key fail the check: the refusal has to be stored as 0.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(GameServicesMgr::kEnabledKey, 1), 0);
}

TEST_F(AccountSwitchTest, AGameServicesUserNoAccountHoldsIsLinkedToThisOne) {
  SignInBothWays();
  ASSERT_TRUE(StepUntil([&] { return Profile().linkedToGooglePlus; }, 5));
  EXPECT_EQ(Profile().socialId, "g-user");
  EXPECT_TRUE(Profile().SocialLinked());
  // The link is tried first, and the search for the account behind a user follows only when the
  // link is refused. Here it succeeds, so no search is made.
  EXPECT_EQ(client->Calls("GetPlayFabIDsFromGoogleIDs"), 0);
  // Signing in to game services again with the linked user changes nothing.
  GameServicesMgr::Instance()->Login();
  StepFor(1);
  EXPECT_EQ(client->Calls("LinkGoogleAccount"), 1);
  EXPECT_EQ(client->Calls("GetPlayFabIDsFromGoogleIDs"), 0);
}

TEST(UIAccountExistPopupTest, CreationDatesAreShownInTheDevicesZone) {
  // At this instant the zones at UTC-12 and UTC+11 show 00:26:40 and 23:26:40 on the 13th, and
  // UTC+12 shows 00:26:40 on the 14th. The samples thus lie just inside both ends of one day and
  // just past it. The signs in Etc zone names are reversed, so Etc/GMT+12 lies behind UTC.
  constexpr int64_t kCreated = 1'600'000'000'000;  // 2020-09-13 12:26:40 UTC
  EXPECT_EQ(UIAccountExistPopup::EpochToDateString(kCreated, "Etc/GMT+12", "en_US"), "9/13/20");  // UTC-12
  EXPECT_EQ(UIAccountExistPopup::EpochToDateString(kCreated, "Etc/GMT-11", "en_US"), "9/13/20");  // UTC+11
  EXPECT_EQ(UIAccountExistPopup::EpochToDateString(kCreated, "Etc/GMT-12", "en_US"), "9/14/20");  // UTC+12
  // The locale decides the order and the separators, independently of the zone.
  EXPECT_EQ(UIAccountExistPopup::EpochToDateString(kCreated, "UTC", "de_DE"), "13.09.20");
}

}  // namespace
}  // namespace burrow
