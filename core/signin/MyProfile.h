#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/gateway/BackendSession.h"
#include "backend/records/NameChangeRequest.h"
#include "core/ServerClock.h"
#include "core/Singleton.h"
#include "engine/Event.h"
#include "engine/Task.h"
#include "platform/BackendClient.h"

namespace burrow {

// The fixed test account: every sign-in is a device sign-in with this id. Off, and without
// an id, unless a developer's build or tool sets it.
struct TestAccountSettings {
  bool enabled = false;
  std::string deviceId;
  bool iosDevice = false;  // sign in as an iOS device instead
};

// The sign-in service of the start scene: signs the player in once the watchdog reports a
// connection (retrying after 1000 ms until it works, except for a banned account), keeps
// the session ticket, hands on the title data, reads the account's links and creation time
// and loads the player snapshot. It ties a game-services account to the backend account
// and switches to another account on request, serves the name change, the profile
// deletion and the currency refresh, and keeps the server clock with its "pullInfo" loop.
// Main thread only; replies that arrive for a replaced instance are dropped.
class MyProfile : public EssentialSingleton<MyProfile> {
 public:
  enum class LoginType : int32_t { deviceId = 0, social = 1, custom = 2 };

  // Read when the service wakes.
  static inline TestAccountSettings testAccount;

  static constexpr const char* kDeviceIdKey = "deviceId";
  static constexpr const char* kSnapshotFailedMessage =
      "Cannot connect to your profile, please contact Fennick developers to get assistance";
  static constexpr const char* kSwitchFailedMessage = "The other account could not be loaded. Please try again.";

  // Process-wide: they survive soft restarts.
  // The signed-in player's session ticket; empty before the first sign-in. Never log it.
  // The gateway's, which every cloud-function call carries.
  static inline std::string& sessionTicket = BackendSession::sessionTicket;
  // A new sign-in is due although the backend client may still hold a session.
  static inline bool restarting = false;
  static inline LoginType loginType = LoginType::deviceId;
  // An account switch is under way; the start scene does not move on meanwhile.
  static inline bool forcingSocialLogin = false;
  // The id of the custom sign-in; nothing sets it.
  static inline std::optional<std::string> customLinkId;
  // Raised after a successful name change.
  static inline engine::Event<> OnNameChanged;

  // The player's A/B-test segments from the last snapshot.
  std::vector<std::string> playerSegments;
  bool linkedToGooglePlus = false;
  // The account info of the current sign-in has been read.
  bool accountInfoReady = false;
  // The account's creation moment in milliseconds since 1970 UTC; decides which A/B tests
  // apply and is shown by the account pop-up.
  int64_t creationTime = 0;
  // What every sign-in reply brings along: title data, account info and player profile.
  platform::CombinedInfoRequest initialInfoRequest = InitialInfoRequest();
  // The backend created the account in the current sign-in.
  bool newlyCreated = false;
  // The game-services user linked to the signed-in account.
  std::optional<std::string> socialId;

  // ---- sign-in
  // Signs in with `loginType` when forced, restarting or not signed in; completes when the
  // first attempt has ended (retries run on by themselves).
  engine::Task<void> Login(bool force);
  // The platform's "android_id" (up to five tries from `retryCount`), else the engine's
  // device identifier. Never empty unless the engine's is.
  std::string GetDeviceId(int retryCount);
  engine::Task<void> LoginWithDeviceID(std::string id);
  // The success path shared by every kind of sign-in.
  void OnLoginResult(const platform::LoginResult& result);
  void GetAccountInfo(const std::optional<platform::UserAccountInfo>& info);
  // Loads the snapshot with up to five tries; started, not awaited.
  void GetAllData();
  bool IsHarcodedUser() const { return _harcodedUser && !_harcodedUserDeviceId.empty(); }

  // ---- account operations
  using NameErrorCallback = std::function<void(namechange::ErrorType)>;
  void SetPlayerName(std::string playerName, int hcCost, std::function<void()> onSuccessCallback,
                     NameErrorCallback onErrorCallback);
  // The same, with the server's reply for the success callback (its count of changes made).
  using NameSuccessCallback = std::function<void(const NameChangeRequest&)>;
  void SetPlayerName(std::string playerName, int hcCost, NameSuccessCallback onSuccessCallback,
                     NameErrorCallback onErrorCallback);
  // Deletes the server profile; on success wipes the preferences and restarts softly.
  // Always completes normally: true when the server deleted the profile.
  engine::Task<bool> RemoveProfile();
  void UpdateCurrencys(const std::string& product_id);
  // Reads the "HC" and "SC" balances from the backend into the snapshot; the failure's text,
  // empty after a success.
  static engine::Task<std::string> ReadCurrencyBalances();
  void AddItem(const std::string&) {}

  // ---- game services (account linking and switching)
  bool SocialLinked() const { return accountInfoReady && linkedToGooglePlus; }
  void OnSocialInfoReady();
  engine::Task<bool> LinkSocial(bool force);
  void GetProfileFromSocialId();
  void ForceSocialLogin();
  engine::Task<void> LoginSocial();
  // True when a link request was sent, whether or not it worked.
  engine::Task<bool> LinkDeviceId(bool force);

  // ---- server clock
  // The server's current time in milliseconds since 1970 UTC.
  int64_t playfabTimestamp() const;
  void set_playfabTimestamp(int64_t value);
  // Stores a time the server sent (snapshot or pull); the first one is logged. A time
  // outside IsPlausibleServerTime is refused with a warning (false): the clock keeps running.
  bool StoreServerTime(int64_t value);
  // 2000-01-01 to 2200-01-01 UTC: anything else is a broken reply, and adding to it could
  // overflow.
  static bool IsPlausibleServerTime(int64_t ms);
  // The device's clock in milliseconds since 1970 UTC.
  static int64_t GetTimeStamp();
  // The server clock of the running service; the device's clock while there is none.
  static int64_t ServerNow();
  // (Re)starts the "pullInfo" loop; with `poolNow` the first pull is made at once.
  void StartPullInfo(bool poolNow);

 protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void DestroyBehaviour() override;

 private:
  static platform::CombinedInfoRequest InitialInfoRequest();

  engine::Task<void> StartLogin();
  engine::Task<void> LoginCustom();
  engine::Task<void> LoadAllData(uint64_t signIn);
  // After `ms`, marks a sign-in as due and starts it (a retry).
  engine::Task<void> RetryLogin(int ms);
  engine::Task<void> PullInfo(engine::CancellationToken cancelToken, bool poolNow);
  engine::Task<void> ReadProfileFromSocialId();
  engine::Task<void> SwitchFromNewAccount();
  // True when the server deleted the profile.
  static engine::Task<bool> ResetServerProfile();
  engine::Task<void> RefreshCurrencies();

  bool _harcodedUser = false;
  bool _isIOSDeviceTesting = false;
  std::string _harcodedUserDeviceId;

  bool serverTimeLogged_ = false;
  // The one the timers read while this is the instance.
  ServerClock serverClock_;
  std::optional<engine::CancellationTokenSource> pullInfoCancelToken;
  // Counts sign-ins, so that a snapshot of an earlier one is not stored over a later one.
  uint64_t signInCount_ = 0;
};

// A developer's profile-reset button: it hides itself as soon as it wakes, so players never
// see it.
class ResetProfileButton : public engine::Component {
 protected:
  void Awake() override { gameObject().SetActive(false); }
};

}  // namespace burrow
