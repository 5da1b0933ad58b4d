/*
 * Polls a web host in a coroutine loop and turns each answer into the process-wide connected flag,
 * an attempt count and a screen on the overlay. MainLoop runs CheckVersion once and then Check
 * again and again; both get their answer through Fetch and let FailedRequest choose between the
 * next host and a failed attempt. Screen changes go through ShowScreen, where freeze decides
 * whether a new screen may replace the one that is up. Restart clears that state, destroys the
 * listed services, reloads scene 0 and begins a new loop. Callers stop the old coroutines around
 * each new loop, so that a single one drives the flags.
 */
#include "core/signin/ConnectionStatus.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <random>
#include <utility>

#include "backend/gateway/PlayfabUtils.h"
#include "core/AnalyticsReports.h"
#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "core/Utils.h"
#include "core/signin/Catalog.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Application.h"
#include "engine/Log.h"

namespace burrow {
namespace {

using CSSreen = ConnectionStatus::CSSreen;
using Texts = ConnectionStatus::Texts;

// ShowScreen freezes the overlay for these. NotConnected is left out because the next "ok" must be
// able to lower it, and DebugPopup because it freezes only when its caller asks for that.
bool IsFinal(CSSreen screen) {
  return screen == CSSreen::NewVersion || screen == CSSreen::UnderMaintenance || screen == CSSreen::OtherLogin ||
         screen == CSSreen::AccountExist || screen == CSSreen::Banned;
}

// The walk starts at the object itself, so an object counts as its own ancestor here.
bool IsSelfOrAncestor(const engine::GameObject& candidate, const engine::GameObject& of) {
  for (const engine::GameObject* o = &of; o; o = o->parent()) {
    if (o == &candidate) return true;
  }
  return false;
}

// Destroys every live object carrying a T, except the one that holds the watchdog.
template <class T>
void DestroyObjectsOf(engine::Engine& engine, const engine::GameObject& keep) {
  // The references are gathered before anything is destroyed, because destroying one object can
  // take others on the list with it. An object that carries two T components is listed twice, and
  // the check below skips its second entry.
  std::vector<engine::Ref<engine::GameObject>> objects;
  for (T* found : engine.FindObjectsOfType<T>()) objects.push_back(found->gameObject().ref());
  for (const auto& object : objects) {
    if (!object || object->destroyed()) continue;  // went with an earlier one
    if (IsSelfOrAncestor(*object, keep)) {
      engine::Log::Warning("<b>ConnectionStatus</b> - '" + object->name() + "' holds the watchdog; not destroyed");
      continue;
    }
    engine.DestroyImmediate(*object);
  }
}

// Requires the button's first child to carry the Text; nothing here checks for a button without
// children.
engine::ui::Text& ButtonLabel(engine::ui::Button& button) {
  return *button.gameObject().children().front()->GetComponent<engine::ui::Text>();
}

}  // namespace

// ---------------------------------------------------------------- statics

std::string_view ConnectionStatus::ToString(CSSreen screen) {
  switch (screen) {
    case CSSreen::NewVersion: return "NewVersion";
    case CSSreen::NotConnected: return "NotConnected";
    case CSSreen::UnderMaintenance: return "UnderMaintenance";
    case CSSreen::DebugPopup: return "DebugPopup";
    case CSSreen::OtherLogin: return "OtherLogin";
    case CSSreen::AccountExist: return "AccountExist";
    case CSSreen::Banned: return "Banned";
  }
  // Reached only by a value outside the enum. ShowScreen logs the name before it checks the index,
  // so this text can turn up in the log.
  return "?";
}

void ConnectionStatus::UnpauseEvent::Invoke() {
  try {
    event_.Invoke();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("<b>ConnectionStatus</b> - an OnUnpause listener failed: ") + e.what());
  } catch (...) {
    engine::Log::Warning("<b>ConnectionStatus</b> - an OnUnpause listener failed");
  }
}

float ConnectionStatus::DisconnectedWait(int attempt) {
  // The wait grows by half a second per attempt: attempt 0 gives 0.5 s, 1 gives 1 s, 19 gives 10
  // s, and from 59 on it stays at 30 s. FailedRequest counts before MainLoop waits, so the first
  // failed poll already waits 1 s.
  return std::min(std::max((static_cast<float>(attempt) + 1.0f) * 0.5f, 0.5f), 30.0f);
}

bool ConnectionStatus::TimeOut() {
  const engine::Engine* e = engine::Engine::TryCurrent();
  // Needs paused to be still set, so a caller must ask before clearing it. A stay of exactly 1200
  // s is not yet a timeout, and without a running engine the answer is false.
  return paused && e && e->realtimeSinceStartup() - static_cast<double>(pauseTime) > kTimeOutSeconds;
}

void ConnectionStatus::ShowDebugPopup(const std::string& text) {
  engine::Log::Warning("<b>ConnectionStatus</b> - debug report: " + text);
}

void ConnectionStatus::ShowFailureMessage(const std::string& text) {
  ConnectionStatus* self = Instance();
  if (!self) {
    engine::Log::Warning("<b>ConnectionStatus</b> - no watchdog to show: " + text);
    return;
  }
  engine::Log::Warning("<b>ConnectionStatus</b> - failure shown: " + text);
  // Passes when the frozen screen is itself a failure message. ShowScreen then refuses the second
  // call, but ShowMessage has already put the new text on the screen that is up.
  if (self->freeze && !self->failureShown_) return;  // a final screen says more than this
  // Frozen, so that the link's "ok" doesn't lower it before the player has answered.
  self->ShowMessage(text, true);
  self->failureShown_ = true;  // after ShowScreen, which clears it
}

void ConnectionStatus::LowerFailureMessage() {
  ConnectionStatus* self = Instance();
  if (!self || !self->failureShown_) return;
  self->failureShown_ = false;
  if (self->shown_ != CSSreen::DebugPopup) return;
  // Without this, ShowScreen would go on refusing the not-connected screen after the message has
  // gone.
  self->freeze = false;
  self->HideAll(true);
}

void ConnectionStatus::DefaultPlayfabErrorHandler(const platform::BackendError& error) {
  using Code = platform::BackendErrorCode;
  const bool restarts = error.code == static_cast<int>(Code::AccountBanned) ||
                        error.code == static_cast<int>(Code::NotAuthenticated) ||
                        error.code == static_cast<int>(Code::AuthTokenExpired);
  if (!restarts) return;
  if (ConnectionStatus* self = Instance()) self->Restart();
}

const std::map<std::string, ConnectionStatus::Remover, std::less<>>& ConnectionStatus::RemovableClasses() {
  // Built on the first call and kept. A name in classesToRemove has to match a key here exactly,
  // or Restart only logs a warning for it.
  static const std::map<std::string, Remover, std::less<>> classes = {
      {"MyProfile", &DestroyObjectsOf<MyProfile>},
      {"TitleData", &DestroyObjectsOf<TitleData>},
      {"Catalog", &DestroyObjectsOf<Catalog>},
  };
  return classes;
}

// ---------------------------------------------------------------- life

void ConnectionStatus::Awake() {
  EssentialSingleton::Awake();
  // These three run on a duplicate too.
  engine::Application::Host().SetKeepAwake(true);
  pauseTime = static_cast<float>(engine().realtimeSinceStartup());
  AnalyticsReports::TrackAppStart();
  // A duplicate stops here, so it can't take over the hooks below from the survivor.
  if (!IsInstance()) return;

  try {
    // random_device may throw where no random source is available. The clock will do instead, as
    // the numbers only serve to make request addresses differ.
    random_.InitState(std::random_device{}());
  } catch (const std::exception&) {
    random_.InitState(static_cast<uint32_t>(engine().UtcNowMilliseconds()));
  }
  if (hosts.empty()) hosts = defaultHosts;
  if (!overlayCanvas) BuildOverlay();

  // The hooks are static and can be called at any time, so they hold a checked reference and not a
  // plain this.
  const engine::Ref<ConnectionStatus> self = refAs<ConnectionStatus>();
  showNewVersionScreen = [self] {
    if (self) self->OnNewVersion();
  };
  PlayfabUtils::softRestart = [self] {
    if (self) self->Restart();
  };
  GameEvents::OnErrorManagerShowError.Add(this, &ConnectionStatus::OnFatalErrorShown);
}

void ConnectionStatus::Start() {
  if (!IsInstance()) return;
  StopAllCoroutines();
  StartMainLoop(false);
  // Until this is set OnApplicationPause does nothing, so an early pause report can't start a loop
  // ahead of this one.
  started = true;
  GameEvents::OnRestartGame.Add(this, &ConnectionStatus::Restart);
}

void ConnectionStatus::DestroyBehaviour() {
  if (!IsInstance()) return;  // a duplicate leaves the survivor's hooks alone
  showNewVersionScreen = nullptr;
  PlayfabUtils::softRestart = nullptr;
  GameEvents::OnRestartGame.Remove(this, &ConnectionStatus::Restart);
  GameEvents::OnErrorManagerShowError.Remove(this, &ConnectionStatus::OnFatalErrorShown);
}

void ConnectionStatus::OnApplicationPause(bool pause) {
  if (!started || !IsInstance()) return;
  if (pause) {
    pauseTime = static_cast<float>(engine().realtimeSinceStartup());
    paused = true;
    return;
  }
  // The engine also reports "not paused" once after the start; that counts as a short
  // stay away too: the loop starts afresh and the listeners hear of it.
  if (TimeOut()) {
    paused = false;
    Restart();
    return;
  }
  paused = false;
  StopAllCoroutines();
  StartMainLoop(true);
  OnUnpause.Invoke();
}

// ---------------------------------------------------------------- polling

void ConnectionStatus::StartMainLoop(bool keepSavedTimeScale) {
  // A return from the background keeps the scale to give back: the loop that saved it was
  // cut short while game time was stopped.
  if (!keepSavedTimeScale) savedTimeScale_.reset();
  // This does not end a loop that is already running; each caller calls StopAllCoroutines first.
  StartCoroutine(MainLoop());
}

engine::Routine ConnectionStatus::MainLoop() {
  if (!versionCheckOverride) co_await CheckVersion();
  for (;;) {
    // Check sets the flag for maintenance too, so this also ends the loop on the round after an
    // "um" answer.
    if (newVersionExist && !versionCheckOverride) co_return;
    // With waits of 1 s up to 10.5 s, twenty failed status polls in a row take 115 s plus the time
    // of the requests. In the start scene the polling simply goes on.
    if (attempt >= maxAttempt && !Utils::InSplash()) {
      Restart();  // starts a new loop
      co_return;
    }
    co_await Check();
    if (connected) {
      if (savedTimeScale_) {
        // Behind the fatal-error screen game time stays stopped until the restart.
        if (!fatalErrorShown_) engine().set_timeScale(*savedTimeScale_);
        savedTimeScale_.reset();
      }
      co_await engine::WaitForSecondsRealtime{kConnectedWait};
    } else {
      // Saved only on the first failed poll. Later ones would read the 0 set below and lose the
      // real scale.
      if (!savedTimeScale_) savedTimeScale_ = engine().timeScale();
      engine().set_timeScale(0);
      co_await engine::WaitForSecondsRealtime{DisconnectedWait(attempt)};
    }
  }
}

// Tries the hosts in turn until one gives a readable file. When the list is used up the version
// stays unchecked, and MainLoop goes on to the status polls; the next check comes with the next
// loop.
engine::Routine ConnectionStatus::CheckVersion() {
  for (;;) {
    const WebResult reply = co_await Fetch("version2.html");
    std::string error = reply.error;
    BackendVersion version;
    if (error.empty()) {
      try {
        version = engine::json::Parse<BackendVersion>(reply.body);
      } catch (const std::exception& e) {
        // A host that answers something else is as good as none.
        error = std::string("the version file is not readable: ") + e.what();
      }
    }
    if (error.empty()) {
      if (version.android > Const::forceUpdateVersion) OnNewVersion();
      co_return;
    }
    if (!FailedRequest("version", error)) co_return;
  }
}

engine::Routine ConnectionStatus::Check() {
  for (;;) {
    const WebResult reply = co_await Fetch("status.html");
    if (reply.error.empty()) {
      // The whole body is compared, so "ok" followed by a line break lands in the last branch and
      // counts as a failed attempt.
      if (reply.body == "ok") {
        connected = true;
        // MainLoop makes the same test before each poll, so this catches a game that left the
        // start scene while the request was under way.
        if (attempt >= maxAttempt && !Utils::InSplash()) Restart();
        attempt = 0;
        // Not forced, so a frozen screen stays up although the link is back.
        if (overlayShown()) HideAll(false);
      } else if (reply.body == "um") {
        ShowScreen(CSSreen::UnderMaintenance, false);
        connected = false;
        newVersionExist = true;
      } else {
        ShowScreen(CSSreen::NotConnected, false);
        connected = false;
        // The host did answer, so unlike in FailedRequest the current host is kept.
        ++attempt;
      }
      co_return;
    }
    if (!FailedRequest("status", reply.error)) co_return;
  }
}

// With three hosts, failures at 0 and 1 move on to the next and return true; a failure at 2 shows
// the screen, counts one attempt for the whole round and goes back to 0. A host that answers stays
// current, so a round that begins at 1 tries only 1 and 2.
bool ConnectionStatus::FailedRequest(const std::string& what, const std::string& error) {
  const std::string host = hosts.empty() ? std::string("(none)") : hosts[static_cast<size_t>(currentHost)];
  engine::Log::Warning("<b>ConnectionStatus</b> - the " + what + " request to " + host + " failed: " + error);
  if (hosts.empty() || currentHost >= static_cast<int>(hosts.size()) - 1) {
    ShowScreen(CSSreen::NotConnected, false);
    ++attempt;
    connected = false;
    currentHost = 0;
    return false;
  }
  currentHost = (currentHost + 1) % static_cast<int>(hosts.size());
  return true;
}

// Missing hosts, a missing client and a throwing request all end as a finished task with an error
// text, so the callers need to look only at error.
engine::Task<ConnectionStatus::WebResult> ConnectionStatus::Fetch(const std::string& file) {
  engine::TaskCompletionSource<WebResult> done;
  platform::IWebClient* client = platform::WebClient::Current();
  if (hosts.empty()) {
    done.SetResult(WebResult{0, {}, "no web host is set"});
  } else if (!client) {
    done.SetResult(WebResult{0, {}, "no web client is installed"});
  } else {
    if (currentHost < 0 || currentHost >= static_cast<int>(hosts.size())) currentHost = 0;
    const std::string url = RandomizeUrl(hosts[static_cast<size_t>(currentHost)] + file);
    try {
      // The callback may run after Fetch has returned, so it holds its own copy of done. The
      // result is set with the Try form because the callback and the catch below could both come
      // to set it.
      client->Get(url, {}, [done](int status, std::string body, std::string error) {
        done.TrySetResult(WebResult{status, std::move(body), std::move(error)});
      });
    } catch (const std::exception& e) {
      done.TrySetResult(WebResult{0, {}, e.what()});
    }
  }
  return done.task();
}

std::string ConnectionStatus::RandomizeUrl(const std::string& url) {
  char digits[32];
  const int first = random_.Range(0, 2147483647);
  const int second = random_.Range(0, 2147483647);
  // Padding keeps the length at twenty digits: 42 and 7 give 00000000420000000007.
  std::snprintf(digits, sizeof digits, "%010d%010d", first, second);
  return url + "?r=" + digits;
}

// The flag is needed besides stopping the coroutines: a loop begun later, as on a return from the
// background, ends on it before its first status poll unless versionCheckOverride is set.
void ConnectionStatus::OnNewVersion() {
  ShowScreen(CSSreen::NewVersion, false);
  connected = false;
  newVersionExist = true;
  StopAllCoroutines();
}

void ConnectionStatus::OnFatalErrorShown(ErrorManager::GameException) { fatalErrorShown_ = true; }

// ---------------------------------------------------------------- restart

void ConnectionStatus::Restart() {
  engine::Log::Info("<b>ConnectionStatus</b> - restart");
  freeze = false;
  connected = false;
  MyProfile::restarting = true;
  PlayerProfile::loaded = false;
  Catalog::loaded = false;
  TitleData::loaded = false;
  fatalErrorShown_ = false;
  failureShown_ = false;
  // A copy, so that a change to the list while objects are being destroyed can't upset the
  // iteration.
  const std::vector<std::string> names = classesToRemove;
  for (const std::string& name : names) {
    const auto& classes = RemovableClasses();
    const auto it = classes.find(name);
    if (it == classes.end()) {
      engine::Log::Warning("<b>ConnectionStatus</b> - no class '" + name + "' to remove");
      continue;
    }
    it->second(engine(), gameObject());
  }
  // Must be zero before the new loop runs; left at the limit, it would make MainLoop restart again
  // outside the start scene.
  attempt = 0;
  engine().LoadScene(0);
  StopAllCoroutines();
  StartMainLoop(false);
}

// ---------------------------------------------------------------- overlay

void ConnectionStatus::ShowScreen(CSSreen screen, bool forceFreeze) {
  engine::Log::Info("Show ConnectionStatus screen: " + std::string(ToString(screen)));
  const auto index = static_cast<size_t>(screen);
  // A negative value turns into a huge index in the cast, so this one test covers both ends.
  if (index >= kScreenCount) return;
  // The final screen stays; a failure message gives way to one.
  if (freeze && !(failureShown_ && IsFinal(screen))) return;
  failureShown_ = false;
  if (overlayCanvas && !overlayCanvas->activeSelf()) overlayCanvas->SetActive(true);
  // Freeze is only ever raised here; Restart and LowerFailureMessage clear it.
  if (IsFinal(screen) || forceFreeze) freeze = true;
  for (size_t i = 0; i < kScreenCount; ++i) {
    if (!screens[i]) continue;
    if (i == index) {
      screens[i]->SetActive(true);
    } else if (screens[i]->activeSelf()) {
      screens[i]->SetActive(false);
    }
  }
  shown_ = screen;
}

void ConnectionStatus::HideAll(bool force) {
  if ((!freeze || force) && overlayShown()) overlayCanvas->SetActive(false);
}

// shown_ keeps its value after the overlay is hidden, so the overlay has to be asked first.
std::optional<ConnectionStatus::CSSreen> ConnectionStatus::shownScreen() const {
  if (!overlayShown()) return std::nullopt;
  return shown_;
}

void ConnectionStatus::ShowOtherAccount(PlayerInfoSmall inf) {
  if (freeze) return;
  if (storeOtherAccountInfo) storeOtherAccountInfo(inf);
  // The account is handed over at once but the screen may come much later, so ShowScreen tests
  // freeze again then.
  WaitForProfileThenShow(refAs<ConnectionStatus>()).Forget();
}

engine::Task<void> ConnectionStatus::WaitForProfileThenShow(engine::Ref<ConnectionStatus> self) {
  for (;;) {
    // Tested on every round, since the watchdog or the engine may go during the delay.
    if (!self || !engine::Engine::TryCurrent()) co_return;  // the application has gone
    if (PlayerProfile::loaded) {
      self->ShowScreen(CSSreen::AccountExist, false);
      co_return;
    }
    co_await engine::Delay(100);
  }
}

void ConnectionStatus::ShowNonProgressionError(int code, bool freezeScreen) {
  char number[16];
  // Pads to at least three digits: 7 becomes 007, while 1234 stays as it is.
  std::snprintf(number, sizeof number, "%03d", code);
  const std::string id = PlayerProfile::loaded ? PlayerProfile::id : std::string("?");
  ShowMessage("FATAL ERROR: " + std::string(number) + "\n\nUSER ID: " + id + "\n\nSend this screenshot to " +
                  supportAddress,
              freezeScreen);
  // Raised even when a frozen screen kept the message from being shown.
  GameEvents::OnPlayfabError.Invoke();
}

// The texts are set before ShowScreen and whether or not it accepts the screen.
void ConnectionStatus::ShowMessage(const std::string& text, bool freezeScreen) {
  layout::SetText(debugText, text);
  layout::SetText(debugButtonLabel, Utils::InSplash() ? Texts::kRetryButton : Texts::kRestartButton);
  ShowScreen(CSSreen::DebugPopup, freezeScreen);
}

void ConnectionStatus::OnClickStore() { engine::Application::OpenURL(Const::RateLinkAndroid()); }

void ConnectionStatus::OnClickNoSpace() { engine::Application::Quit(); }

void ConnectionStatus::OnClickOtherLogin() {
  Restart();
  HideAll(true);
}

void ConnectionStatus::OnClickDebugPopup() {
  Restart();
  HideAll(true);
}

void ConnectionStatus::BuildOverlay() {
  using namespace layout;
  engine::GameObject& overlay = Child(gameObject(), "ConnectionStatusOverlay");
  overlay.GetComponent<engine::ui::RectTransform>()->Stretch();
  overlay.AddComponent<engine::ui::Canvas>().sortingOrder = 2000;  // above every screen of the game
  overlayCanvas = overlay.ref();

  const engine::Ref<ConnectionStatus> self = refAs<ConnectionStatus>();
  // Stores each screen under its enum value, the index ShowScreen uses, and leaves it inactive. A
  // null message makes no message label.
  auto screen = [&](CSSreen which, const char* name, const char* title, const char* message) -> engine::GameObject& {
    engine::GameObject& s = Child(overlay, name);
    s.GetComponent<engine::ui::RectTransform>()->Stretch();
    Label(s, "Title", title);
    if (message) Label(s, "Message", message);
    screens[static_cast<size_t>(which)] = s.ref();
    s.SetActive(false);
    return s;
  };
  auto button = [&](engine::GameObject& parent, const char* label, void (ConnectionStatus::*op)()) {
    engine::ui::Button& b = LabelledButton(parent, "Button", label);
    b.onClick.AddListener([self, op] {
      if (self) (self.get()->*op)();
    });
    return b.refAs<engine::ui::Button>();
  };

  button(screen(CSSreen::NewVersion, "NewVersionScreen", Texts::kNewVersionTitle, Texts::kNewVersionMessage),
         Texts::kNewVersionButton, &ConnectionStatus::OnClickStore);
  screen(CSSreen::NotConnected, "NotConnectedScreen", Texts::kNotConnectedTitle, Texts::kNotConnectedMessage);
  button(
      screen(CSSreen::UnderMaintenance, "UnderMaintenanceScreen", Texts::kMaintenanceTitle, Texts::kMaintenanceMessage),
      Texts::kQuitButton, &ConnectionStatus::OnClickNoSpace);

  engine::GameObject& debug = screen(CSSreen::DebugPopup, "DebugPopupScreen", Texts::kDebugTitle, nullptr);
  // Kept because ShowMessage fills in the text each time.
  debugText = Label(debug, "Message").refAs<engine::ui::Text>();
  const auto debugButton = button(debug, Texts::kRetryButton, &ConnectionStatus::OnClickDebugPopup);
  debugButtonLabel = ButtonLabel(*debugButton).refAs<engine::ui::Text>();

  button(screen(CSSreen::OtherLogin, "OtherLoginScreen", Texts::kOtherLoginTitle, Texts::kOtherLoginMessage),
         Texts::kRestartButton, &ConnectionStatus::OnClickOtherLogin);
  // The account-exists pop-up fills the content.
  Child(screen(CSSreen::AccountExist, "AccountExistScreen", Texts::kAccountExistTitle, nullptr), "Content");
  button(screen(CSSreen::Banned, "BannedScreen", Texts::kBannedTitle, Texts::kBannedMessage), Texts::kQuitButton,
         &ConnectionStatus::OnClickNoSpace);

  // The overlay starts hidden; ShowScreen activates it together with the chosen screen.
  overlay.SetActive(false);
}

}  // namespace burrow
