#pragma once

#include <functional>
#include <string>

#include "core/Singleton.h"
#include "platform/Attribution.h"
#include "ui/services/MyAnalytics.h"

namespace burrow {

// The install attribution (platform::Attribution): started once the player has signed in to
// the backend, with the backend player id on every session; forwards the app's pause and
// resume once started, tracks the milestones and reports the device's ids to analytics.
// Found, or made from its template, on first use; kept across scenes.
class AdjustManager : public AutoSingleton<AdjustManager> {
 public:
  static constexpr const char* pathToResources = "_AdjustManager";
  static constexpr bool dontDestroy = true;
  static constexpr const char* kPlayerIdParameter = "playfabid";

  // One token per milestone, as the service gave them.
  struct EventToken {
    std::string purchase;
    std::string tutorialCompleted;
    std::string levelUp;
    std::string achievement;
    std::string adImpression;
    std::string subscription;
    std::string freeTrial;
  };

  std::string token;
  platform::AttributionLogLevel logLevel = platform::AttributionLogLevel::Suppress;
  EventToken eventToken;
  bool initialized = false;
  // The last platform advertising id received.
  static inline AdvertisingId advertisingId;
  std::string playfabid;

  // The template "_AdjustManager": a bare manager (no tokens configured on the desktop).
  static void RegisterTemplate(engine::Engine& engine);
  // Runs `use` on the instance (made from the template, registered first when missing);
  // nothing without an engine. A failure is logged, never passed to the caller.
  static void Use(const std::function<void(AdjustManager&)>& use);

  // After every sign-in: starts the client on the first call, swaps the session's player id
  // when it changed; nothing for the same id again.
  void Initialize(const std::string& playfabid);
  // Asks for the platform's advertising id; stored and reported when it arrives.
  void TrackAdvertisingId();

  void TrackPurchase(const std::string& product, const std::string& currency, double amount);
  void TrackSubscription(const std::string& product, const std::string& currency, double amount);
  void TrackFreeTrial(const std::string& product);
  void TrackTutorialComplete();
  void TrackLevelUp(int level);
  void TrackAchievement(const std::string& type);
  void TrackAdImpression(const std::string& type);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  void OnSessionSuccess(const std::string& adid);
  void Track(const std::string& eventToken, platform::AttributionEvent::Params params);
  void OnLocationUnlocked(const std::string& uid);

  bool paused_ = false;
};

}  // namespace burrow
