/*
 * Signs the player in to the backend and keeps the session, account links, player snapshot and
 * server clock in step. Awake waits for a connection and calls Login, which picks one of three
 * sign-in requests; each goes through SendSignIn, and a success ends in OnLoginResult. That stores
 * the ticket, reads the account info and starts loading the snapshot, while failures lead back to
 * Login through RetryLogin. Static flags such as loginType and restarting carry the choice of the
 * next sign-in across soft restarts, so linking and account switching work largely by setting
 * them. Coroutines that use the instance after a wait check a handle to it first.
 */
#include "core/signin/MyProfile.h"

#include <ctime>
#include <exception>
#include <stdexcept>
#include <utility>

#include "backend/gateway/PlayfabUtils.h"
#include "backend/records/NameChangeRequest.h"
#include "backend/records/PlayerInfoSmall.h"
#include "backend/records/PlayerProfileResponse.h"
#include "backend/records/PulledInfo.h"
#include "backend/records/SimpleResponse.h"
#include "core/AnalyticsReports.h"
#include "core/GameEvents.h"
#include "core/Utils.h"
#include "core/signin/ConnectionStatus.h"
#include "core/signin/GameServicesAccount.h"
#include "core/signin/PlayerModelLink.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "core/signin/UIAccountExistPopup.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "platform/BackendHttpProtocol.h"
#include "platform/SecureSettings.h"

namespace burrow {

namespace {

using engine::Log;
using engine::PlayerPrefs;
using BackendCode = platform::BackendErrorCode;

constexpr int kRetryMs = 1000;
constexpr int kSnapshotTries = 5;
constexpr int kDeviceIdTries = 5;
// The cap on the pull interval: 86,400 seconds. Multiplied by 1000 it gives 86,400,000 ms, which
// still fits a 32-bit int; a much larger cap would overflow in PullInfo.
constexpr int kMaxPullSeconds = 24 * 60 * 60;

// The engine is running and not on its way out.
bool ApplicationRunning() {
  const engine::Engine* e = engine::Engine::TryCurrent();
  return e && !e->quitRequested();
}

// Without a backend client the answer is false, so Login goes ahead and LinkSocial gives up.
bool ClientSignedIn() {
  const platform::IBackendClient* client = platform::BackendClient::Current();
  return client && client->IsClientLoggedIn();
}

// What a failed request left: the backend's code when the backend refused it.
struct Failure {
  // The code means something only while this is true. Other failures leave the code at 0, and Is()
  // tests this flag first so that such a 0 is not taken for a backend code.
  bool backend = false;
  int code = 0;
  std::string message;

  // The backend refused the request with this code.
  bool Is(BackendCode expected) const { return backend && code == static_cast<int>(expected); }

  // Rethrows the stored exception to sort it by type. The backend's own exception comes first,
  // because a more general handler would keep the text but lose the code that the callers branch
  // on.
  static Failure From(std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const PlayfabUtils::PlayFabException& e) {
      return {true, e.error->code, e.what()};
    } catch (const std::exception& e) {
      return {false, 0, e.what()};
    } catch (...) {
      return {false, 0, "unknown error"};
    }
  }
};

// ---- the watchdog, where it exists

void ShowBannedScreen() {
  if (ConnectionStatus* watchdog = ConnectionStatus::Instance()) {
    watchdog->ShowScreen(ConnectionStatus::CSSreen::Banned, false);
  }
}

// A failure that a retry mends, or that costs the player nothing: a log line only.
void ShowDebugPopup(const std::string& text) { ConnectionStatus::ShowDebugPopup(text); }
// A failure nothing retries: the player gets a message with a way on.
void ShowFailureMessage(const std::string& text) { ConnectionStatus::ShowFailureMessage(text); }

// A restart can destroy the service that asked for it, so callers touch no instance member
// afterwards. Without a watchdog nothing restarts and the caller simply carries on.
void SoftRestart() {
  if (ConnectionStatus* watchdog = ConnectionStatus::Instance()) {
    watchdog->Restart();
  } else {
    Log::Warning("<b>MyProfile</b> - no connection watchdog to restart the game");
  }
}

// Sends one sign-in request (made by `request`) and hands a success to the service; a
// banned account gets the banned screen. Returns the failure the caller still has to
// handle; none after a success, a ban, or when the service went meanwhile.
template <class MakeRequest>
engine::Task<std::optional<Failure>> SendSignIn(MyProfile& profile, MakeRequest request) {
  // The reply may come after the service was destroyed. The handle is taken before the wait and
  // tested before `profile` is used again, since the plain reference can't tell.
  const auto self = profile.refAs<MyProfile>();
  std::exception_ptr error;
  try {
    const platform::LoginResult result = co_await request();
    // OnLoginResult handles its own standard exceptions and schedules its own retry, so an error
    // while completing a sign-in does not come back to the caller as a failed request as well.
    if (self) profile.OnLoginResult(result);
    co_return std::nullopt;
  } catch (...) {
    error = std::current_exception();
  }
  if (!self) co_return std::nullopt;
  Failure failure = Failure::From(error);
  if (failure.Is(BackendCode::AccountBanned)) {
    ShowBannedScreen();
    co_return std::nullopt;
  }
  co_return failure;
}

// The text without its last two characters (the country code).
std::string WithoutCountryCode(const std::string& name) {
  // Steps back over whole UTF-8 characters: the inner loop passes continuation bytes (binary
  // 10xxxxxx) until it reaches a lead byte. "AnnUS" becomes "Ann"; text of two characters or fewer
  // becomes empty.
  size_t cut = name.size();
  for (int dropped = 0; dropped < 2 && cut > 0; ++dropped) {
    do {
      --cut;
    } while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80);
  }
  return name.substr(0, cut);
}

// Counts the characters (code points) of UTF-8 text.
size_t CharacterCount(const std::string& text) {
  size_t n = 0;
  // Continuation bytes are not counted, so a two-byte letter such as "é" adds 1, not 2.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

// OnLoginResult depends on these parts of the reply: the title data goes to TitleData, and
// GetAccountInfo throws when the account info is absent. Without that flag each sign-in would end
// in another retry.
platform::CombinedInfoRequest MyProfile::InitialInfoRequest() {
  platform::CombinedInfoRequest request;
  request.getTitleData = true;
  request.getUserAccountInfo = true;
  request.getPlayerProfile = true;
  return request;
}

// ---------------------------------------------------------------- wake-up and destruction

void MyProfile::Awake() {
  EssentialSingleton::Awake();
  if (Instance() != this) return;  // a duplicate, destroyed at once
  // The timers read the instance's clock while it lives.
  serverClock_.Run(ref());
  // The test account is copied before StartLogin runs, because Login and LoginWithDeviceID decide
  // by IsHarcodedUser() which id and which kind of request to use.
  _harcodedUser = testAccount.enabled;
  _harcodedUserDeviceId = testAccount.deviceId;
  _isIOSDeviceTesting = testAccount.iosDevice;
  if (_harcodedUser && _harcodedUserDeviceId.empty()) Log::Warning("<b>MyProfile</b> - test account without an id: off");
  engine().set_timeScale(1);
  StartLogin().Forget();
  // Starts the server clock from the device's time, so that it has a usable value until the server
  // sends a time of its own.
  set_playfabTimestamp(GetTimeStamp());
}

void MyProfile::DestroyBehaviour() {
  PlayerProfile::loaded = false;
  PlayerPrefs::Save();
  // The pull loop holds its own token, so cancelling here still reaches it after the source is
  // gone; it ends at its next check.
  if (pullInfoCancelToken) pullInfoCancelToken->Cancel();
  pullInfoCancelToken.reset();
}

void MyProfile::OnApplicationPause(bool paused) {
  // Coming back to the foreground pulls the time at once instead of after a full interval.
  // StartPullInfo also replaces a loop that is still waiting, so resuming does not add a second
  // one.
  if (!paused) StartPullInfo(true);
}

// ---------------------------------------------------------------- sign-in

engine::Task<void> MyProfile::StartLogin() {
  // Polls every 500 ms until the watchdog reports a connection. The object can be destroyed during
  // a wait, hence the check after each one.
  const auto self = refAs<MyProfile>();
  while (!ConnectionStatus::connected) {
    co_await engine::Delay(500);
    if (!self) co_return;
  }
  co_await Login(false);
}

engine::Task<void> MyProfile::Login(bool force) {
  if (!ApplicationRunning()) co_return;
  // An existing session makes an unforced call do nothing. The retry paths set `restarting` to get
  // past this line even while the client still counts as signed in.
  if (!force && !restarting && ClientSignedIn()) co_return;

  PlayerProfile::loaded = false;
  forcingSocialLogin = false;
  restarting = false;
  socialId.reset();
  // Makes the snapshot loads of earlier sign-ins stale: LoadAllData compares the number it was
  // given with this one and drops its result when they differ.
  ++signInCount_;
  // The test account overrides whatever login type an earlier switch left behind.
  if (IsHarcodedUser()) loginType = LoginType::deviceId;

  switch (loginType) {
    case LoginType::custom:
      co_await LoginCustom();
      break;
    case LoginType::social:
      co_await LoginSocial();
      break;
    case LoginType::deviceId: {
      std::string id;
      // The id is chosen in order: the test account's, then the one stored when an account was
      // bound to this device, then the device's own. The stored id has to come before the device's
      // own, or a player who switched accounts could land on a different one.
      if (IsHarcodedUser()) {
        id = _harcodedUserDeviceId;
      } else if (std::string stored = PlayerPrefs::GetString(kDeviceIdKey); !stored.empty()) {
        id = std::move(stored);
      } else {
        id = GetDeviceId(0);
      }
      co_await LoginWithDeviceID(std::move(id));
      break;
    }
  }
}

std::string MyProfile::GetDeviceId(int retryCount) {
  if (platform::ISecureSettings* settings = platform::SecureSettings::Current()) {
    // Only exceptions count as failed tries; a missing or empty value goes straight to the
    // engine's identifier. Starting from 0 allows five reads, starting from 3 allows two, and
    // there is at least one read whatever the start.
    for (int failed = retryCount;;) {
      try {
        // A missing value leads to the engine's identifier below, never to an empty id.
        if (std::optional<std::string> id = settings->GetString("android_id"); id && !id->empty()) return *id;
        break;
      } catch (const std::exception& e) {
        Log::Warning(std::string("<b>MyProfile</b> - android_id could not be read: ") + e.what());
        if (++failed >= kDeviceIdTries) break;
      }
    }
  }
  return engine::Application::deviceUniqueIdentifier();
}

engine::Task<void> MyProfile::LoginWithDeviceID(std::string id) {
  // Holds back OnSocialInfoReady and SocialLinked() until GetAccountInfo has read the new account,
  // so that links of the previous account are not acted on.
  accountInfoReady = false;
  const std::optional<Failure> failure = co_await SendSignIn(*this, [&]() -> engine::Task<platform::LoginResult> {
    if (IsHarcodedUser() && _isIOSDeviceTesting) {
      platform::LoginWithIOSDeviceIDRequest req;
      req.deviceId = id;
      req.createAccount = true;
      req.infoRequestParameters = initialInfoRequest;
      return PlayfabUtils::LoginWithIOSDeviceID(std::move(req));
    }
    platform::LoginWithAndroidDeviceIDRequest req;
    req.androidDeviceId = id;
    req.createAccount = true;
    req.infoRequestParameters = initialInfoRequest;
    return PlayfabUtils::LoginWithAndroidDeviceID(std::move(req));
  });
  // An empty result also covers a ban and a service that has gone, so the code below may use
  // members and a banned account is not retried.
  if (!failure) co_return;
  if (failure->backend) ShowDebugPopup(failure->message);
  Log::Warning("<b>MyProfile</b> - device sign-in failed: " + failure->message);
  // Only a definite "no such account" makes the stored id worthless; a network failure or
  // a busy server says nothing about it.
  if (failure->Is(BackendCode::AccountNotFound) && PlayerPrefs::HasKey(kDeviceIdKey)) {
    PlayerPrefs::DeleteKey(kDeviceIdKey);
  }
  // Lets the next Login run in spite of a session the client may still hold.
  restarting = true;
  RetryLogin(kRetryMs).Forget();
}

engine::Task<void> MyProfile::RetryLogin(int ms) {
  const auto self = refAs<MyProfile>();
  co_await engine::Delay(ms);
  if (!self) co_return;
  // Set again after the wait, because another Login in the meantime clears the flag and this retry
  // would then stop at the signed-in check.
  restarting = true;
  co_await Login(false);
}

engine::Task<void> MyProfile::LoginCustom() {
  const std::optional<Failure> failure = co_await SendSignIn(*this, [&] {
    platform::LoginWithCustomIDRequest req;
    req.customId = customLinkId.value_or(engine::Application::deviceUniqueIdentifier());
    // An account may be created only when the engine's identifier stands in; a given link id has
    // to belong to an existing account. After a failure the link id is dropped and the device
    // sign-in takes over.
    req.createAccount = !customLinkId.has_value();
    req.infoRequestParameters = initialInfoRequest;
    return PlayfabUtils::LoginWithCustomID(std::move(req));
  });
  if (!failure) co_return;
  customLinkId.reset();
  loginType = LoginType::deviceId;
  restarting = true;
  RetryLogin(kRetryMs).Forget();
}

void MyProfile::OnLoginResult(const platform::LoginResult& result) {
  if (Instance() != this) return;  // a reply for an instance that a restart replaced
  newlyCreated = result.newlyCreated;
  try {
    AnalyticsReports::SetUserId(result.playFabId);
    Log::Info("<b>LOG IN:</b> " + result.playFabId);
    ConnectionStatus::LowerFailureMessage();  // whatever failed before, this sign-in starts afresh
    PlayerProfile::id = result.playFabId;
    // Has to be stored before GetAllData, because the cloud-function call that loads the snapshot
    // carries this ticket.
    sessionTicket = result.sessionTicket;
    TitleData::SetTitleData(result.infoResultPayload.titleData);
    GetAccountInfo(result.infoResultPayload.accountInfo);
    GetAllData();
    AnalyticsReports::SignedIn(result.playFabId);
  } catch (const std::exception& e) {
    Log::Error(std::string("<b>MyProfile</b> - sign-in could not be completed: ") + e.what());
    // Reached when a step above throws, for example on a reply without account info. The client is
    // already signed in by then, and RetryLogin sets `restarting` so that the new attempt is not
    // skipped.
    RetryLogin(kRetryMs).Forget();
  }
}

void MyProfile::GetAccountInfo(const std::optional<platform::UserAccountInfo>& info) {
  // Thrown before a field changes, so a reply without account info leaves the previous values in
  // place until the retry.
  if (!info) throw std::runtime_error("the sign-in reply holds no account info");
  socialId.reset();
  linkedToGooglePlus = !info->googleId.empty();
  creationTime = info->created;
  if (linkedToGooglePlus) socialId = info->googleId;
  customLinkId.reset();

  // After an account switch the later sign-ins should go by device again. If the account already
  // has a device id, that id is stored and used; otherwise this device is linked, and LinkDeviceId
  // changes the login type only once the backend has accepted.
  if (loginType == LoginType::social) {
    // The sign-in that completes an account switch: bind a device id to the account.
    if (!info->androidDeviceId.empty()) {
      loginType = LoginType::deviceId;
      PlayerPrefs::SetString(kDeviceIdKey, info->androidDeviceId);
      PlayerPrefs::Save();
    } else {
      LinkDeviceId(true).Forget();
    }
  }
  accountInfoReady = true;
}

// The current count is passed by value, so the load remembers which sign-in it belongs to while
// signInCount_ moves on.
void MyProfile::GetAllData() { LoadAllData(signInCount_).Forget(); }

engine::Task<void> MyProfile::LoadAllData(uint64_t signIn) {
  const auto self = refAs<MyProfile>();
  for (int i = 0; i < kSnapshotTries; ++i) {
    // On the way out the load ends quietly, without the failure message.
    if (!ApplicationRunning()) co_return;
    try {
      PlayerProfileResponse data = co_await PlayfabUtils::ExecuteCloudscript<PlayerProfileResponse>("getAllUserData");
      // A later sign-in (or a restart) owns the snapshot now.
      if (!self || signIn != signInCount_) co_return;
      // Inside the try on purpose of the retry: a standard exception thrown while the data is
      // taken over counts as a failed attempt, just like a failed request.
      PlayerProfile::SetData(std::move(data));
      co_return;
    } catch (const std::exception& e) {
      Log::Warning(std::string("<b>MyProfile</b> - getAllUserData failed: ") + e.what());
    }
    // The pause grows by 500 ms per attempt: 500, 1000, 1500, 2000 and 2500. Five failures
    // therefore add 7.5 seconds of waiting, besides the requests themselves, before the player
    // sees the message.
    co_await engine::Delay(i * 500 + 500);
    if (!self || signIn != signInCount_) co_return;
  }
  // Nothing tries again from here: the message offers the way on.
  ShowFailureMessage(kSnapshotFailedMessage);
}

// ---------------------------------------------------------------- account operations

namespace {

// Sends the name with the country code attached and strips it from the reply: "Ann" goes out as
// "AnnUS", and a reply of "AnnUS" stores "Ann" and country "US". It is a free function that owns
// its arguments and uses no instance, so it can finish after the service has been replaced.
engine::Task<void> ChangePlayerName(std::string playerName, int hcCost, MyProfile::NameSuccessCallback onSuccess,
                                    MyProfile::NameErrorCallback onError) {
  using Origin = ErrorManager::GameExceptionOrigin;
  using Type = ErrorManager::GameExceptionType;
  GameEvents::OnStartWaiting.Invoke();
  std::optional<ErrorManager::GameException> report;
  try {
    engine::json::OrderedValue parameters = engine::json::OrderedValue::object();
    parameters["name"] = playerName + "US";
    parameters["hcCost"] = hcCost;
    const NameChangeRequest reply = co_await PlayfabUtils::ExecuteCloudscript<NameChangeRequest>("changePlayerName", &parameters);
    if (reply.success) {
      // The server's name must hold at least the two characters that are cut off below. The
      // exception is caught further down and reported like a failed request, before the profile
      // has been changed.
      if (CharacterCount(reply.name) < 2) throw std::runtime_error("the new name is too short: '" + reply.name + "'");
      PlayerProfile::name = WithoutCountryCode(reply.name);
      PlayerProfile::country = "US";
      if (PlayerModelLink::SetHardCurrency(reply.hc)) GameEvents::OnHardCurrencyHasChanged.Invoke();
      MyProfile::OnNameChanged.Invoke();
      // Called last, so the callback already sees the new name, country and currency. A standard
      // exception it throws is reported as a name-change failure although the server has made the
      // change.
      if (onSuccess) onSuccess(reply);
    } else if (const auto type = namechange::ParseErrorType(reply.errorCode)) {
      // A refusal with a known code goes to the caller alone; it is not raised as a game
      // exception.
      if (onError) onError(*type);
    } else {
      Log::Error("Error when try to edit the player name: " + reply.name);
      report = ErrorManager::GameException{Origin::BACKEND_ERROR, Type::NAME_CHANGE, reply.errorCode};
    }
  } catch (const std::exception& e) {
    report = ErrorManager::GameException{Origin::CLIENT_LOGIC, Type::NAME_CHANGE, e.what()};
  }
  if (report) GameEvents::OnThrowException.Invoke(*report);
  // Matches OnStartWaiting above. It comes after the try block so that success, refusal and caught
  // failure all reach it.
  GameEvents::OnEndWaiting.Invoke();
}

}  // namespace

void MyProfile::SetPlayerName(std::string playerName, int hcCost, std::function<void()> onSuccessCallback,
                              NameErrorCallback onErrorCallback) {
  NameSuccessCallback success;
  // An empty callback stays empty. Wrapping it regardless would give a non-empty function that
  // passes the `if (onSuccess)` test and then throws when it calls the empty one.
  if (onSuccessCallback) success = [done = std::move(onSuccessCallback)](const NameChangeRequest&) { done(); };
  SetPlayerName(std::move(playerName), hcCost, std::move(success), std::move(onErrorCallback));
}

void MyProfile::SetPlayerName(std::string playerName, int hcCost, NameSuccessCallback onSuccessCallback,
                              NameErrorCallback onErrorCallback) {
  ChangePlayerName(std::move(playerName), hcCost, std::move(onSuccessCallback), std::move(onErrorCallback)).Forget();
}

engine::Task<bool> MyProfile::ResetServerProfile() {
  try {
    const SimpleResponse reply = co_await PlayfabUtils::ExecuteCloudscript<SimpleResponse>("resetProfile");
    co_return reply.success;
  } catch (const std::exception& e) {
    Log::Warning(std::string("<b>MyProfile</b> - resetProfile failed: ") + e.what());
  }
  co_return false;
}

engine::Task<bool> MyProfile::RemoveProfile() {
  // Awaited into a variable: GCC 12 miscompiles a co_await in an if condition.
  const bool reset = co_await ResetServerProfile();
  if (!reset) co_return false;
  // The preferences go only after the server has confirmed the reset; on a failure the local data
  // stays and the game runs on. The restart comes last because it can destroy this object.
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
  SoftRestart();
  co_return true;
}

void MyProfile::UpdateCurrencys(const std::string&) { RefreshCurrencies().Forget(); }

// The product id given to UpdateCurrencys plays no part: both balances are read again.
engine::Task<void> MyProfile::RefreshCurrencies() {
  const std::string error = co_await ReadCurrencyBalances();
  if (!error.empty()) ShowDebugPopup(error);
}

engine::Task<std::string> MyProfile::ReadCurrencyBalances() {
  std::string error;
  try {
    platform::GetPlayerCombinedInfoRequest req;
    req.infoRequestParameters.getUserVirtualCurrency = true;
    const platform::GetPlayerCombinedInfoResult result = co_await PlayfabUtils::GetPlayerCombinedInfo(std::move(req));
    const auto& balances = result.infoResultPayload.userVirtualCurrency;
    // at() throws std::out_of_range for a currency the reply lacks, where operator[] would not
    // work on a const map. The matching handler must stand before the std::exception one, its base
    // class, to give the clearer text.
    PlayerProfile::hc = balances.at("HC");
    PlayerProfile::sc = balances.at("SC");
  } catch (const std::out_of_range&) {
    error = "a currency balance is missing";
  } catch (const std::exception& e) {
    error = e.what();
  }
  co_return error;
}

// ---------------------------------------------------------------- game services

void MyProfile::OnSocialInfoReady() {
  const auto& userId = GameServicesAccount::userId;
  const auto& loginKey = GameServicesAccount::loginKey;
  // The game-services user, the login key and the account info arrive independently; with one of
  // them absent nothing happens yet. After that an unlinked account is linked, an account linked
  // to another user leads to a lookup, and one linked to the same user needs nothing.
  if (!userId || userId->empty() || !loginKey || loginKey->empty() || !accountInfoReady) return;
  if (!linkedToGooglePlus) {
    LinkSocial(false).Forget();
  } else if (socialId != userId) {
    GetProfileFromSocialId();
  }
}

// Links the game-services user to the signed-in account. Without `force` a user already claimed by
// another account is refused, which starts the lookup of that account; with it the link is
// requested regardless.
engine::Task<bool> MyProfile::LinkSocial(bool force) {
  const auto self = refAs<MyProfile>();
  if (!ClientSignedIn()) co_return false;
  std::exception_ptr error;
  try {
    platform::LinkGoogleAccountRequest req;
    req.serverAuthCode = GameServicesAccount::loginKey.value_or("");
    req.forceLink = force;
    co_await PlayfabUtils::LinkGoogleAccount(std::move(req));
    if (!self) co_return false;
    linkedToGooglePlus = true;
    socialId = GameServicesAccount::userId;
    co_return true;
  } catch (...) {
    // Kept for later because C++ does not allow co_await inside a handler, and the refused-code
    // case below has to wait for a new one.
    error = std::current_exception();
  }
  if (!self) co_return false;
  const Failure failure = Failure::From(error);
  if (!failure.backend) co_return false;
  if (failure.Is(BackendCode::LinkedAccountAlreadyClaimed)) {
    GetProfileFromSocialId();
  } else if (failure.Is(BackendCode::InvalidGoogleToken)) {
    try {
      co_await GameServicesAccount::GetToken();
    } catch (const std::exception&) {
      co_return false;
    }
    // The repeat runs on its own with the same `force`. The caller gets false for the first
    // request even if the repeat then succeeds.
    if (self) LinkSocial(force).Forget();
  } else {
    ShowDebugPopup(failure.message);
  }
  co_return false;
}

void MyProfile::GetProfileFromSocialId() { ReadProfileFromSocialId().Forget(); }

// Goes from the game-services user to the backend account, then to a short description of that
// account. If one is found, the watchdog shows the choice between the accounts; if it no longer
// exists and the current account is unlinked, the link is forced over; otherwise the game services
// are logged out.
engine::Task<void> MyProfile::ReadProfileFromSocialId() {
  const auto self = refAs<MyProfile>();
  PlayerInfoSmall info;
  try {
    if (!GameServicesAccount::userId) co_await GameServicesAccount::GetUserId();
    if (!GameServicesAccount::userId) co_return;
    platform::GetPlayFabIDsFromGoogleIDsRequest req;
    req.googleIDs = {*GameServicesAccount::userId};
    const platform::GetPlayFabIDsFromGoogleIDsResult ids = co_await PlayfabUtils::GetPlayFabIDsFromGoogleIDs(std::move(req));
    if (ids.data.empty() || ids.data.front().playFabId.empty()) co_return;  // no account holds this user
    engine::json::OrderedValue parameters = engine::json::OrderedValue::object();
    parameters["userId"] = ids.data.front().playFabId;
    info = co_await PlayfabUtils::ExecuteCloudscript<PlayerInfoSmall>("getPlayerInfoSmall", &parameters);
  } catch (const std::exception& e) {
    Log::Warning(std::string("<b>MyProfile</b> - the game-services account could not be looked up: ") + e.what());
    co_return;
  }
  if (!self) co_return;
  if (!info.error) {
    if (ConnectionStatus* watchdog = ConnectionStatus::Instance()) {
      // The pop-up has to be on the watchdog before it is asked to show the other account.
      UIAccountExistPopup::EnsureOn(*watchdog);
      watchdog->ShowOtherAccount(info);
    }
  } else if (info.accountDontExist && !SocialLinked()) {
    LinkSocial(true).Forget();
  } else {
    GameServicesAccount::Logout();
  }
}

// Switches to the game-services account. A freshly created account is deleted first; otherwise the
// sign-in starts in place on the splash screen, or through a soft restart elsewhere. The static
// loginType survives that restart and makes the next Login a social one.
void MyProfile::ForceSocialLogin() {
  forcingSocialLogin = true;
  loginType = LoginType::social;
  if (newlyCreated) {
    // Cleared while the deletion is under way; SwitchFromNewAccount sets it again if the server
    // refuses.
    newlyCreated = false;
    // The account made for this device in this sign-in goes first; the preferences are
    // wiped only once it has, and a failure calls the switch off.
    SwitchFromNewAccount().Forget();
    return;
  }
  if (Utils::InSplash()) {
    restarting = true;
    Login(false).Forget();
  } else {
    SoftRestart();  // destroys this object: nothing of it is touched below
  }
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
}

engine::Task<void> MyProfile::SwitchFromNewAccount() {
  const auto self = refAs<MyProfile>();
  const bool reset = co_await ResetServerProfile();  // not in the condition: see RemoveProfile
  if (reset) {
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    SoftRestart();  // the reloaded start scene signs in with the game-services account
    co_return;
  }
  // The player stays on the current account and the start scene goes on; the account
  // screen has gone, so the watchdog may show other screens again.
  forcingSocialLogin = false;
  // Static, like forcingSocialLogin, so both are put back even if the instance has gone;
  // newlyCreated belongs to the instance and needs the handle.
  loginType = LoginType::deviceId;
  if (self) newlyCreated = true;
  if (ConnectionStatus* watchdog = ConnectionStatus::Instance()) watchdog->freeze = false;
  ShowFailureMessage(kSwitchFailedMessage);
}

engine::Task<void> MyProfile::LoginSocial() {
  const auto self = refAs<MyProfile>();
  accountInfoReady = false;
  const std::optional<Failure> failure = co_await SendSignIn(*this, [&] {
    platform::LoginWithGoogleAccountRequest req;
    req.serverAuthCode = GameServicesAccount::loginKey.value_or("");
    // A switch must reach an existing account: an unknown game-services user makes the sign-in
    // fail instead of creating a new account.
    req.createAccount = false;
    req.infoRequestParameters = initialInfoRequest;
    return PlayfabUtils::LoginWithGoogleAccount(std::move(req));
  });
  if (!failure) co_return;
  if (failure->Is(BackendCode::InvalidGoogleToken)) {
    bool renewed = false;
    try {
      co_await GameServicesAccount::GetToken();
      renewed = true;
    } catch (const std::exception& e) {
      Log::Warning(std::string("<b>MyProfile</b> - no new game-services code: ") + e.what());
    }
    if (!self) co_return;
    if (renewed) {
      // The refused code has been replaced, so the switch starts over with the new one. If no new
      // code could be had, the fallback to the device sign-in below applies.
      ForceSocialLogin();
      co_return;
    }
  }
  if (failure->backend) ShowDebugPopup(failure->message);
  // Back to the device's own account.
  restarting = true;
  loginType = LoginType::deviceId;
  RetryLogin(kRetryMs).Forget();
}

engine::Task<bool> MyProfile::LinkDeviceId(bool force) {
  const std::string id = GetDeviceId(0);
  if (id.empty()) co_return false;
  try {
    platform::LinkAndroidDeviceIDRequest req;
    req.androidDeviceId = id;
    req.forceLink = force;
    co_await PlayfabUtils::LinkAndroidDeviceID(std::move(req));
  } catch (const std::exception& e) {
    // The link did not happen: this device still reaches the other account only through
    // the game services, so the next sign-in stays social.
    ShowDebugPopup(e.what());
    co_return false;
  }
  // Stored only after the backend has accepted the link, since Login prefers this id to the
  // device's own. Only static state is touched after the wait, so no handle is needed.
  PlayerPrefs::SetString(kDeviceIdKey, id);
  loginType = LoginType::deviceId;
  co_return true;
}

// ---------------------------------------------------------------- server clock

int64_t MyProfile::playfabTimestamp() const { return serverClock_.Read(); }

void MyProfile::set_playfabTimestamp(int64_t value) { serverClock_.Set(value); }

bool MyProfile::IsPlausibleServerTime(int64_t ms) { return platform::http::IsPlausibleTimeMs(ms); }

bool MyProfile::StoreServerTime(int64_t value) {
  // Checked before the clock is set, so a broken value leaves the running time untouched.
  if (!IsPlausibleServerTime(value)) {
    Log::Warning("<b>MyProfile</b> - the server sent the time " + std::to_string(value) +
                 ", which can't be right; the server clock is kept");
    return false;
  }
  set_playfabTimestamp(value);
  if (serverTimeLogged_) return true;
  serverTimeLogged_ = true;
  // gmtime_r wants whole seconds: 1,700,000,000,999 ms becomes 1,700,000,000. The formatted text
  // takes 19 characters plus the terminator, and "?" remains if the conversion fails.
  const std::time_t seconds = static_cast<std::time_t>(value / 1000);
  std::tm utc{};
  char text[32] = "?";
  if (gmtime_r(&seconds, &utc)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
  Log::Info(std::string("<b>MyProfile</b> - server time: ") + text + " UTC");
  return true;
}

int64_t MyProfile::GetTimeStamp() { return ServerClock::DeviceNow(); }

int64_t MyProfile::ServerNow() { return ServerClock::Now(); }

void MyProfile::StartPullInfo(bool poolNow) {
  // The old loop keeps a token of the old source, so it has to be cancelled before emplace
  // replaces that source; otherwise two loops would go on pulling.
  if (pullInfoCancelToken) pullInfoCancelToken->Cancel();
  pullInfoCancelToken.emplace();
  PullInfo(pullInfoCancelToken->Token(), poolNow).Forget();
}

engine::Task<void> MyProfile::PullInfo(engine::CancellationToken cancelToken, bool poolNow) {
  const auto self = refAs<MyProfile>();
  // Whole seconds (a fraction of the setting is cut off), at least one, so that a broken
  // setting can't make the loop spin.
  const auto interval = [] {
    const float seconds = TitleData::pullFrequency;
    // Written as a negated comparison so that NaN lands here too, along with zero and negative
    // values. A setting of 2.7 gives 2000 ms, 0.4 gives 1000 ms and 100,000 is capped at
    // 86,400,000 ms. The cap is tested before the cast, because converting a float too large for
    // int is undefined.
    if (!(seconds >= 1.0f)) return 1000;
    return seconds >= kMaxPullSeconds ? kMaxPullSeconds * 1000 : static_cast<int>(seconds) * 1000;
  };
  // The waits run to their end; a cancelled loop stops at its next check.
  if (!poolNow) co_await engine::Delay(interval());
  while (self && !cancelToken.IsCancellationRequested()) {
    try {
      const PulledInfo info = co_await PlayfabUtils::ExecuteCloudscript<PulledInfo>("pullInfo");
      // The instance may have gone during the request, so the handle is tested again. Cancellation
      // is not: a reply already on its way still updates the clock.
      if (self) self->StoreServerTime(info.playfabTime);
    } catch (const std::exception&) {
      // The clock runs on from the last server time; the next pull may do better.
    }
    // The setting is read anew for each wait, so title data that arrives later changes the pace
    // without restarting the loop. Failed pulls wait just as long as successful ones.
    co_await engine::Delay(interval());
  }
}

}  // namespace burrow
