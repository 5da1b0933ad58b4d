/*
 * Polls the static flags of the sign-in code once at the start and then every frame, and turns
 * them into log lines, bar progress and finally a scene load. Logging, the bar and the scene
 * request each keep their own record of what is done, so a flag that drops and returns is not
 * handled twice. The scene request does not wait for the bar or the connection: with the three
 * required loads done in one frame, it goes out while the bar has gained a single quarter.
 */
#include "ui/SplashLoader.h"

#include <charconv>
#include <string>

#include "core/signin/Catalog.h"
#include "core/signin/ConnectionStatus.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "platform/BackendClient.h"

namespace burrow {
namespace {

// Seconds with two decimals and a point, whatever the locale.
std::string Seconds(double seconds) {
  char buf[32];
  // `to_chars` writes no terminating zero, so the string must end at `res.ptr`.
  const auto res = std::to_chars(buf, buf + sizeof buf, seconds, std::chars_format::fixed, 2);
  return std::string(buf, res.ptr);
}

// Since start-up, and since the stage before.
void LogReached(const char* what, double seconds, double previous) {
  engine::Log::Info(std::string("<b>SplashLoader</b> - ") + what + " after " + Seconds(seconds) + " s (+" +
                    Seconds(seconds - previous) + " s)");
}

bool SignedIn() {
  const platform::IBackendClient* client = platform::BackendClient::Current();
  return client && client->IsClientLoggedIn();
}

}  // namespace

void SplashLoader::Start() {
  if (_txtVersion) _txtVersion->text = engine::Application::version();
  // The scene's own scale and alpha are kept, and each frame is computed from them; working from
  // the current values would compound the change.
  if (_logoAnimation) {
    logoScale_ = _logoAnimation->transform().localScale;
    logoAlpha_ = _logoAnimation->color.a;
  }
  if (progressBar) progressBar->set_fillAmount(progress_);
  Check();
}

void SplashLoader::Update() {
  logoTime_ += engine().deltaTime();
  AnimateLogo();
  Check();
}

void SplashLoader::AnimateLogo() {
  if (!_logoAnimation) return;
  // Held at 1 once the time is up. Halfway, at 3.5 s, t is 0.5: the scale is 1.1 times the
  // original and the alpha half of it.
  const float t = logoTime_ >= kLogoSeconds ? 1.0f : logoTime_ / kLogoSeconds;
  _logoAnimation->transform().localScale = logoScale_ * (1.0f + (kLogoScale - 1.0f) * t);
  _logoAnimation->color.a = logoAlpha_ * (1.0f - t);
}

void SplashLoader::CountOneLoad() {
  bool* next = nullptr;
  // The order of the branches is the order in which loads that finished together are counted.
  if (!profile && PlayerProfile::loaded) {
    next = &profile;
  } else if (!title && TitleData::loaded) {
    next = &title;
  } else if (!catalog && Catalog::loaded) {
    next = &catalog;
  } else if (!connected && ConnectionStatus::connected) {
    next = &connected;
  }
  if (!next) return;
  *next = true;
  AddQuarter();
}

void SplashLoader::AddQuarter() {
  progress_ += 0.25f;
  if (progressBar) progressBar->set_fillAmount(progress_);
}

bool SplashLoader::Reached(Stage stage, bool reached) {
  if (!reached || seen_[stage]) return false;
  seen_[stage] = true;
  // Indexed by `Stage`, so the lines must stay in the order of that enum.
  static constexpr const char* kLines[kStageCount] = {"connected", "signed in", "title data loaded",
                                                      "snapshot loaded", "catalogs loaded"};
  const double now = engine().realtimeSinceStartup();
  LogReached(kLines[stage], now, lastLine_);
  lastLine_ = now;
  return true;
}

void SplashLoader::Check() {
  Reached(kConnected, ConnectionStatus::connected);
  Reached(kSignedIn, SignedIn());
  Reached(kTitleData, TitleData::loaded);
  Reached(kSnapshot, PlayerProfile::loaded);
  Reached(kCatalogs, Catalog::loaded);
  CountOneLoad();

  if (sceneRequested_) return;
  if (!TitleData::loaded || !PlayerProfile::loaded || !Catalog::loaded || MyProfile::forcingSocialLogin) return;
  // Set before the load is tried, so a scene that is not registered is asked for once and not
  // again every frame.
  sceneRequested_ = true;
  auto load = engine().LoadScene(nextScene);
  if (!load) return;  // not registered: the engine has logged it
  // The loader goes with this scene, so the callback keeps what it needs.
  load->OnCompleted([previous = lastLine_](engine::AsyncOperation&) {
    // The callback may find no engine current, and then there is no time to log.
    if (const engine::Engine* e = engine::Engine::TryCurrent()) {
      LogReached("scene loaded", e->realtimeSinceStartup(), previous);
    }
  });
}

}  // namespace burrow
