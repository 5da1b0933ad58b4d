/*
 * Feeds the game's milestones, pauses and player id to the attribution client, and the ids it
 * returns to MyAnalytics. Callers reach the manager through Use, which makes it when needed.
 * Initialize starts the client on a manager's first call and later only swaps the player id.
 * Milestones need no Initialize: the methods for them each send one event to the current client,
 * and the map's unlocks arrive through the subscriptions made in Awake.
 */
#include "ui/services/AdjustManager.h"

#include <utility>

#include "backend/records/GlobalLocationData.h"
#include "core/GameEvents.h"
#include "engine/Log.h"

namespace burrow {

void AdjustManager::RegisterTemplate(engine::Engine& engine) {
  engine.RegisterTemplate(pathToResources, [](engine::GameObject& object) { object.AddComponent<AdjustManager>(); });
}

void AdjustManager::Use(const std::function<void(AdjustManager&)>& use) {
  engine::Engine* e = engine::Engine::TryCurrent();
  if (!e) return;
  try {
    // Must come before Instance(), which makes the manager from this template when none lives. A
    // template already registered under the name is kept.
    if (!e->HasTemplate(pathToResources)) RegisterTemplate(*e);
    use(*Instance());
  } catch (const std::exception& ex) {
    engine::Log::Warning(std::string("<b>AdjustManager</b> - ") + ex.what());
  }
}

void AdjustManager::Awake() {
  // The world map's unlocks, a repaired missed one included, are milestones.
  GameEvents::OnNewGlobalLocationUnlocked.Add(this, [this](GlobalLocationData& l) { OnLocationUnlocked(l.UID); });
  GameEvents::OnMissingGlobalLocationUnlocked.Add(this, [this](GlobalLocationData& l) { OnLocationUnlocked(l.UID); });
}

// The handlers capture a raw `this`, so they must be gone before the manager is.
void AdjustManager::OnDestroy() {
  GameEvents::OnNewGlobalLocationUnlocked.RemoveAll(this);
  GameEvents::OnMissingGlobalLocationUnlocked.RemoveAll(this);
}

void AdjustManager::OnApplicationPause(bool paused) {
  // The engine's first "not paused", after Start, is no return from the background.
  const bool resumed = !paused && paused_;
  // Recorded even before the client has started: a pause, then Initialize, then a return still
  // reaches the client as a resume.
  paused_ = paused;
  if (!initialized) return;
  if (paused) {
    platform::Attribution::Current().OnPause();
  } else if (resumed) {
    platform::Attribution::Current().OnResume();
  }
}

void AdjustManager::Initialize(const std::string& id) {
  platform::IAttribution& client = platform::Attribution::Current();
  if (!initialized) {
    // Stored first, so a later call can tell the same player from a new one.
    playfabid = id;
    platform::AttributionConfig config;
    config.appToken = token;
    config.production = true;
    config.logLevel = logLevel;
    // Follows from the level: true for Suppress, false for Verbose or Error.
    config.allowSuppressLogLevel = logLevel == platform::AttributionLogLevel::Suppress;
    config.sendInBackground = true;
    // Holds a reference rather than `this`, because the client may answer after the manager has
    // been destroyed.
    config.onSessionSuccess = [self = refAs<AdjustManager>()](const std::string& adid) {
      if (AdjustManager* manager = self.get()) manager->OnSessionSuccess(adid);
    };
    // Added before Start, so that the first session already carries the player id.
    client.AddSessionCallbackParameter(kPlayerIdParameter, id);
    client.Start(config);
    initialized = true;
    TrackAdvertisingId();
    return;
  }
  if (id == playfabid) return;
  // Another account on this device.
  playfabid = id;
  client.RemoveSessionCallbackParameter(kPlayerIdParameter);
  client.AddSessionCallbackParameter(kPlayerIdParameter, id);
  TrackAdvertisingId();
  // Known only once the client has an id; an empty one is skipped here, and OnSessionSuccess
  // reports it later.
  const std::string adid = client.GetAdid();
  if (!adid.empty()) MyAnalytics::TrackAdvertisingId({true, "Adjust", adid});
}

void AdjustManager::TrackAdvertisingId() {
  // Captures nothing and writes to a static, so the answer may arrive after the manager has gone.
  platform::Attribution::Current().GetAdvertisingId([](const std::string& id) {
    advertisingId = AdvertisingId{true, "Adid", id};
    MyAnalytics::TrackAdvertisingId(advertisingId);
  });
}

void AdjustManager::OnSessionSuccess(const std::string& adid) { MyAnalytics::TrackAdvertisingId({true, "Adjust", adid}); }

void AdjustManager::Track(const std::string& eventTokenValue, platform::AttributionEvent::Params params) {
  platform::AttributionEvent event;
  event.eventToken = eventTokenValue;
  event.partnerParameters = std::move(params);
  platform::Attribution::Current().TrackEvent(event);
}

void AdjustManager::TrackPurchase(const std::string& product, const std::string& currency, double amount) {
  platform::AttributionEvent event;
  event.eventToken = eventToken.purchase;
  // Only purchases and subscriptions set revenue and currency, so they fill the event themselves
  // instead of going through Track.
  event.revenue = amount;
  event.currency = currency;
  event.partnerParameters = {{"product_id", product}, {"product_type", "product"}};
  platform::Attribution::Current().TrackEvent(event);
}

void AdjustManager::TrackSubscription(const std::string& product, const std::string& currency, double amount) {
  platform::AttributionEvent event;
  event.eventToken = eventToken.subscription;
  event.revenue = amount;
  event.currency = currency;
  event.partnerParameters = {{"product_id", product}, {"product_type", "subscription"}};
  platform::Attribution::Current().TrackEvent(event);
}

void AdjustManager::TrackFreeTrial(const std::string& product) {
  Track(eventToken.freeTrial, {{"product_id", product}, {"product_type", "subscription"}});
}

void AdjustManager::TrackTutorialComplete() {
  Track(eventToken.tutorialCompleted, {{"success", "1"}, {"content_id", "1"}});
}

void AdjustManager::TrackLevelUp(int level) { Track(eventToken.levelUp, {{"level", std::to_string(level)}}); }

void AdjustManager::TrackAchievement(const std::string& type) { Track(eventToken.achievement, {{"description", type}}); }

void AdjustManager::TrackAdImpression(const std::string& type) { Track(eventToken.adImpression, {{"ad_type", type}}); }

// The UID "global_location_3" is sent as the achievement "unlock_new_location_global_location_3".
void AdjustManager::OnLocationUnlocked(const std::string& uid) { TrackAchievement("unlock_new_location_" + uid); }

}  // namespace burrow
