#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "backend/records/PlayerInfoSmall.h"
#include "core/Const.h"
#include "core/ErrorManager.h"
#include "core/Singleton.h"
#include "engine/Event.h"
#include "engine/Json.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/ui/Controls.h"
#include "platform/BackendClient.h"
#include "platform/WebClient.h"

namespace burrow {

// The watchdog of the game's link to its web host and the owner of the soft restart. One of
// the persistent services of the start scene. It checks the build against the forced-update
// version of the web host, polls the host's status file (every 10 s of real time while the
// link is up, with a growing wait while it is down, game time stopped meanwhile), keeps the
// process-wide `connected` flag the sign-in waits on, shows a blocking overlay with one of
// seven screens, and restarts the game softly. All of its timing is real time.
class ConnectionStatus : public EssentialSingleton<ConnectionStatus> {
 public:
  // The overlay's screens; the value is the index into `screens`.
  enum class CSSreen : int32_t {
    NewVersion = 0,
    NotConnected = 1,
    UnderMaintenance = 2,
    DebugPopup = 3,
    OtherLogin = 4,
    AccountExist = 5,
    Banned = 6,
  };
  static constexpr size_t kScreenCount = 7;
  static std::string_view ToString(CSSreen screen);

  // The version file's content, and the title data's "forceUpdate".
  struct BackendVersion {
    int android = 0;  // a value above Const::forceUpdateVersion means this build must be updated
    int ios = 0;      // read, never compared
    BURROW_JSON_RECORD(BackendVersion, android, ios)
  };

  // Listeners of the return from a short stay in the background. A handler is held at most
  // once (adding it again first removes it); a listener that throws is logged and ignored.
  class UnpauseEvent {
   public:
    template <class T, class M>
      requires std::is_member_function_pointer_v<M>
    void Add(T* target, M method) {
      event_.Remove(target, method);
      event_.Add(target, method);
    }
    template <class T, class M>
      requires std::is_member_function_pointer_v<M>
    void Remove(T* target, M method) {
      event_.Remove(target, method);
    }
    template <class F>
      requires std::is_function_v<F>
    void Add(F* fn) {
      event_.Remove(fn);
      event_.Add(fn);
    }
    template <class F>
      requires std::is_function_v<F>
    void Remove(F* fn) {
      event_.Remove(fn);
    }
    size_t size() const { return event_.size(); }
    void Invoke();

   private:
    engine::Event<> event_;
  };

  // Texts of the overlay.
  struct Texts {
    static constexpr const char* kNewVersionTitle = "NEW VERSION AVAILABLE";
    static constexpr const char* kNewVersionMessage = "A new version of the game is out. Update it to keep playing.";
    static constexpr const char* kNewVersionButton = "UPDATE";
    static constexpr const char* kNotConnectedTitle = "NO CONNECTION";
    static constexpr const char* kNotConnectedMessage =
        "The game's servers can't be reached. Check your internet connection; the game goes on by itself once "
        "it is back.";
    static constexpr const char* kMaintenanceTitle = "UNDER MAINTENANCE";
    static constexpr const char* kMaintenanceMessage = "The game is under maintenance. Please come back later.";
    static constexpr const char* kQuitButton = "QUIT";
    static constexpr const char* kDebugTitle = "ERROR";
    static constexpr const char* kRetryButton = "RETRY";      // in the start scene
    static constexpr const char* kRestartButton = "RESTART";  // anywhere else
    static constexpr const char* kOtherLoginTitle = "SIGNED IN ELSEWHERE";
    static constexpr const char* kOtherLoginMessage = "Your account has been signed in on another device.";
    static constexpr const char* kAccountExistTitle = "ACCOUNT FOUND";
    static constexpr const char* kBannedTitle = "ACCOUNT BANNED";
    static constexpr const char* kBannedMessage = "This account has been banned.";
  };

  // ---- process-wide state
  // The last status answer was "ok". The sign-in waits for it.
  static inline bool connected = false;
  // Real time (seconds since the process started) of the last move to the background; also
  // set when a watchdog wakes.
  static inline float pauseTime = 0;
  // The application is in the background.
  static inline bool paused = false;

  // ---- settings
  // Base addresses of the web host a new watchdog uses, each ending in "/"; the app sets
  // the one of its command line.
  static inline std::vector<std::string> defaultHosts{platform::kLocalWebHostBase};
  // Where players send a screenshot of a fatal error.
  static inline std::string supportAddress = "support@fennick.games";

  // ---- hooks
  // Shows the final new-version screen and ends the polling. Set by the watchdog when it
  // wakes, cleared when it goes; empty until then, so a check before that only reports.
  static inline std::function<void()> showNewVersionScreen;
  // Hands the found account to the account-exists pop-up, which sets this.
  static inline std::function<void(const PlayerInfoSmall&)> storeOtherAccountInfo;

  static constexpr int maxAttempt = 20;
  static constexpr float kConnectedWait = 10;     // s of real time between two polls
  static constexpr float kTimeOutSeconds = 1200;  // a longer stay in the background restarts

  // True when a newer forced version exists; then the new-version screen is shown.
  static bool CheckNewVersion(const BackendVersion& version) {
    if (version.android <= Const::forceUpdateVersion) return false;
    if (showNewVersionScreen) showNewVersionScreen();
    return true;
  }

  // The wait after a failed poll: min(max((attempt + 1) * 0.5, 0.5), 30) s.
  static float DisconnectedWait(int attempt);

  // `paused` is set and more than 1200 s of real time have passed since `pauseTime`.
  static bool TimeOut();

  // The debug report of a failure that is retried or does no harm: a log line only, so a
  // failure that mends itself never leaves a screen behind.
  static void ShowDebugPopup(const std::string& text);
  // A failure nothing will recover from by itself: the message screen with the way on (a
  // restart). It stays up through "ok" polls until the player answers it or a sign-in
  // succeeds.
  static void ShowFailureMessage(const std::string& text);
  // Lowers a failure message when one is up; final screens stay.
  static void LowerFailureMessage();

  // Restarts the game softly for a banned account or a missing or expired sign-in, when a
  // watchdog exists.
  static void DefaultPlayfabErrorHandler(const platform::BackendError& error);

  // The classes a restart may destroy, by name: our own services, each with the step that
  // destroys every live object carrying one. `classesToRemove` names entries of this.
  using Remover = std::function<void(engine::Engine&, const engine::GameObject& keep)>;
  static const std::map<std::string, Remover, std::less<>>& RemovableClasses();

  // ---- data (set when the scene is built)
  std::vector<std::string> classesToRemove{"MyProfile", "TitleData", "Catalog"};
  // Skips the version check, and keeps polling after a newer version or maintenance.
  bool versionCheckOverride = false;
  std::vector<std::string> hosts;

  engine::Ref<engine::GameObject> overlayCanvas;
  std::array<engine::Ref<engine::GameObject>, kScreenCount> screens;
  engine::Ref<engine::ui::Text> debugText;
  engine::Ref<engine::ui::Text> debugButtonLabel;

  // ---- state
  UnpauseEvent OnUnpause;
  int attempt = 0;  // failed requests since the last good status answer
  bool newVersionExist = false;
  int currentHost = 0;
  // A final screen is up: nothing replaces it, only a forced HideAll lowers the overlay.
  bool freeze = false;
  bool started = false;

  // ---- operations
  // The soft restart: clears the flags, makes the sign-in sign in afresh, destroys the
  // services of `classesToRemove`, loads the start scene and starts polling afresh.
  void Restart();
  void ShowScreen(CSSreen screen, bool forceFreeze);
  void HideAll(bool force);
  // Shows the account-exists screen for `inf` once the player's profile is loaded.
  void ShowOtherAccount(PlayerInfoSmall inf);
  // "FATAL ERROR: {code:000}\n\nUSER ID: {id}\n\nSend this screenshot to {support}" on the
  // message screen, and GameEvents::OnPlayfabError.
  void ShowNonProgressionError(int code, bool freeze);
  // url + "?r=" + twenty random digits.
  std::string RandomizeUrl(const std::string& url);

  // Buttons.
  void OnClickStore();
  void OnClickNoSpace();
  void OnClickOtherLogin();
  void OnClickDebugPopup();

  bool overlayShown() const { return overlayCanvas && overlayCanvas->activeSelf(); }
  // The screen last shown, while the overlay is up.
  std::optional<CSSreen> shownScreen() const;
  // The game-time scale to give back once connected again.
  std::optional<float> savedTimeScale() const { return savedTimeScale_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool pause) override;
  void DestroyBehaviour() override;

 private:
  struct WebResult {
    int status = 0;
    std::string body;
    std::string error;
  };

  bool IsInstance() const { return Instance() == this; }
  void BuildOverlay();
  void StartMainLoop(bool keepSavedTimeScale);
  engine::Routine MainLoop();
  engine::Routine CheckVersion();
  engine::Routine Check();
  // After a failed request: true when another host is to be tried at once; else shows the
  // not-connected screen and counts the attempt.
  bool FailedRequest(const std::string& what, const std::string& error);
  engine::Task<WebResult> Fetch(const std::string& file);
  // The message screen with `text` and the way on that fits the scene.
  void ShowMessage(const std::string& text, bool freezeScreen);
  void OnNewVersion();
  void OnFatalErrorShown(ErrorManager::GameException exception);
  static engine::Task<void> WaitForProfileThenShow(engine::Ref<ConnectionStatus> self);

  engine::Rng random_;
  std::optional<CSSreen> shown_;
  std::optional<float> savedTimeScale_;
  // The fatal-error screen is up: game time stays stopped until the restart.
  bool fatalErrorShown_ = false;
  // The message screen holds a failure message (frozen by it, not by a final screen).
  bool failureShown_ = false;
};

}  // namespace burrow
