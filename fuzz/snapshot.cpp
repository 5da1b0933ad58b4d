// The player snapshot ("getAllUserData"): its JSON decoded into the reply record and taken
// over by the profile, the server clock read after.

#include "backend/records/PlayerProfileResponse.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SilenceLog();
  // Kept for the whole run: the clock lives on the sign-in service.
  static engine::Engine* const engine = [] {
    auto* e = new engine::Engine(std::make_shared<engine::ManualClock>());
    e->CreateObject("MyProfile").AddComponent<burrow::MyProfile>();
    return e;
  }();
  (void)engine;
  try {
    burrow::PlayerProfile::SetData(engine::json::Parse<burrow::PlayerProfileResponse>(fuzz::Text(data, size)));
  } catch (const engine::json::JsonError&) {
  }
  (void)burrow::MyProfile::ServerNow();
  for (const auto& item : burrow::PlayerProfile::playerItems) (void)burrow::PlayerProfile::GetPlayerItem(item.instanceId);
  return 0;
}
