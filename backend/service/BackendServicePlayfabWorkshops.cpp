// Power-up and crafting operations.

#include <string>
#include <vector>

#include "backend/records/SimpleResponse.h"
#include "backend/records/WorkshopRecords.h"
#include "backend/service/BackendOperation.h"
#include "backend/service/BackendServicePlayfab.h"

namespace burrow {

using engine::Task;
using Type = ErrorManager::GameExceptionType;

namespace {

// Sends the server calls for making, equipping, upgrading and spending power-ups and for crafting
// items. Each method asks this helper for an operation that reports the reply's errorCode on
// refusal, adds its named parameters and returns Run's task. The methods keep no state and make no
// checks of their own, so costs and ids go out as the caller gave them. R cannot be deduced from
// the arguments, so each call names its reply type.
template <class R>
BackendServicePlayfab::Operation<R> Op(const char* function, Type type) {
  // The choice of text is made once for all operations here. A claim refused with errorCode
  // "not_ready" reports and throws exactly that text.
  return MakeOperation<R>(function, type, BackendServicePlayfab::Text::ErrorCode);
}

}  // namespace

Task<PowerupEnqueueResponse> BackendServicePlayfab::PowerupEnqueueAsync(std::string id) {
  return Run(Op<PowerupEnqueueResponse>("PowerupEnqueue", Type::POWERUP_ENQUEUE), Dict("powerupId", id));
}

// The tutorial variant sends no power-up id, yet its reply has the same type as the ordinary
// enqueue, so callers can handle both alike.
Task<PowerupEnqueueResponse> BackendServicePlayfab::TutorialPowerupEnqueueAsync() {
  return Run(Op<PowerupEnqueueResponse>("PowerupTutorialEnqueue", Type::TUTORIAL_POWERUP_ENQUEUE), Dict());
}

// Both lists are sent in full, and an empty one goes out as [] and is not left out. Equipped comes
// first; the two share a type, so a swap would compile.
Task<PowerupUpdateLoadoutResponse> BackendServicePlayfab::PowerupUpdateLoadout(
    std::vector<PlayerPowerupData> equippedPowerups, std::vector<PlayerPowerupData> storedPowerups) {
  return Run(Op<PowerupUpdateLoadoutResponse>("PowerupUpdateLoadout", Type::POWERUP_UPDATE_LOADOUT),
             Dict("equippedPowerups", equippedPowerups, "storedPowerups", storedPowerups));
}

// Sends the whole power-up as one nested object, whereas PowerupSpent spreads its id and timestamp
// over two separate parameters.
Task<PowerupEnqueueResponse> BackendServicePlayfab::PowerupCancel(PlayerPowerupData powerup) {
  return Run(Op<PowerupEnqueueResponse>("PowerupCancel", Type::POWERUP_CANCEL), Dict("powerup", powerup));
}

Task<PowerupSpeedupCraftResponse> BackendServicePlayfab::PowerupSpeedupCraft(int hcCost) {
  return Run(Op<PowerupSpeedupCraftResponse>("PowerupSpeedupCraft", Type::POWERUP_CRAFT_SPEEDUP),
             Dict("hcCost", hcCost));
}

Task<PowerupSpeedupCraftResponse> BackendServicePlayfab::TutorialPowerupSpeedupCraft() {
  return Run(Op<PowerupSpeedupCraftResponse>("PowerupTutorialSpeedupCraft", Type::TUTORIAL_POWERUP_SPEED_UP),
             Dict());
}

// The cloud function is called PowerupStartLevelUp; the names differ, so search for both when
// tracing an upgrade.
Task<PowerupUpgradeResponse> BackendServicePlayfab::PowerupUpgradeStartAsync(std::string id) {
  return Run(Op<PowerupUpgradeResponse>("PowerupStartLevelUp", Type::POWERUP_UPGRADE_START), Dict("powerupId", id));
}

// No id is sent. The reply names the power-up whose upgrade has finished.
Task<PowerupUpgradeFinishedResponse> BackendServicePlayfab::PowerupUpgradeFinishedAsync() {
  return Run(Op<PowerupUpgradeFinishedResponse>("PowerupFinishedLevelUp", Type::POWERUP_UPGRADE_FINISHED), Dict());
}

Task<PowerupSpeedupUpgradeResponse> BackendServicePlayfab::PowerupSpeedupUpgrade(std::string powerupId, int hcCost) {
  return Run(Op<PowerupSpeedupUpgradeResponse>("PowerupSpeedupUpgrade", Type::POWERUP_UPGRADE_SPEEDUP),
             Dict("powerupId", powerupId, "hcCost", hcCost));
}

// Only the id and readyTimestamp are taken from the power-up; its other content, if any, is not
// sent.
Task<PowerupSpentResponse> BackendServicePlayfab::PowerupSpent(PlayerPowerupData powerup) {
  return Run(Op<PowerupSpentResponse>("PowerupSpent", Type::POWERUP_SPENT),
             Dict("powerupId", powerup.id, "readyTimestamp", powerup.readyTimestamp));
}

Task<SimpleResponse> BackendServicePlayfab::PowerupTutorialFinished() {
  return Run(Op<SimpleResponse>("PowerupTutorialFinished", Type::TUTORIAL_POWERUP_FINISHED), Dict());
}

// The recipe travels whole inside the request, with rarities as names such as "EPIC" and the time
// as a number, 90.5 or plain 12. The two ints on either side of it are easy to swap.
Task<CraftingStartResponse> BackendServicePlayfab::CraftingStart(int moduleType, TitleData::CraftingConfig craftingConfig,
                                                                  int subtype) {
  return Run(Op<CraftingStartResponse>("CraftingStart", Type::CRAFTING_START),
             Dict("moduleType", moduleType, "craftingConfig", craftingConfig, "subtype", subtype));
}

Task<CraftingClaimResponse> BackendServicePlayfab::CraftingClaim(int moduleType, std::string itemCatalogId) {
  return Run(Op<CraftingClaimResponse>("CraftingClaim", Type::CRAFTING_CLAIM),
             Dict("moduleType", moduleType, "itemCatalogId", itemCatalogId));
}

Task<CraftingSpeedupHCResponse> BackendServicePlayfab::CraftingSpeedupHC(int moduleType, int hcCost) {
  return Run(Op<CraftingSpeedupHCResponse>("CraftingSpeedupHC", Type::CRAFTING_SPEEDUP_HC),
             Dict("moduleType", moduleType, "hcCost", hcCost));
}

// Unlike the paid speed-up, this sends only the module type and no cost.
Task<CraftingSpeedupAdResponse> BackendServicePlayfab::CraftingSpeedupAd(int moduleType) {
  return Run(Op<CraftingSpeedupAdResponse>("CraftingSpeedupAd", Type::CRAFTING_SPEEDUP_AD),
             Dict("moduleType", moduleType));
}

// Passes nullopt where the other calls without parameters pass an empty Dict; the request still
// arrives as {}. The reply type is shared with CraftingSpeedupAd.
Task<CraftingSpeedupAdResponse> BackendServicePlayfab::CraftingUpdateAdCharges() {
  return Run(Op<CraftingSpeedupAdResponse>("CraftingUpdateAdCharges", Type::CRAFTING_UPDATE_AD_CHARGES),
             std::nullopt);
}

}  // namespace burrow
