// The profile as a whole and the currencies.

#include <stdexcept>
#include <utility>

#include "backend/records/CurrencyRecords.h"
#include "backend/records/SharedResponses.h"
#include "backend/records/SimpleResponse.h"
#include "backend/service/BackendOperation.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"

namespace burrow {

namespace {


// The server is only told; nothing waits on its answer.
BackendServicePlayfab::Operation<SimpleResponse> Notice(std::string function) {
  auto op = MakeOperation<SimpleResponse>(std::move(function), ErrorManager::GameExceptionType::NONE);
  // Set before the operation is handed to Run. The methods that use Notice have no result to pass
  // on, so their callers get no reply data.
  op.swallow = true;
  return op;
}

// A purchase with hard currency: the lack of it is an answer for the caller to show.
template <class R>
BackendServicePlayfab::Operation<R> Purchase(std::string function, ErrorManager::GameExceptionType type,
                                             const char* refusal) {
  auto op = MakeOperation<R>(std::move(function), type);
  // The assignment replaces the whole list, leaving this refusal as its one entry. Other failures
  // of the same purchase are not listed as tolerated.
  op.tolerated = {refusal};
  return op;
}

// Raises the event only when someone listens, so a failure with no listener attached passes
// through here without effect.
void RaiseBackendError(const std::string& text) {
  if (!GameEvents::OnBackendError.empty()) GameEvents::OnBackendError.Invoke(text);
}

// Each text is shared by the plain purchase and the pack purchase of the same currency, so an edit
// changes both.
constexpr const char* kNoHcForSc = "Couldn't buy SC because HC is not enough";
constexpr const char* kNoHcForFood = "Couldn't buy Food because HC is not enough";
constexpr const char* kNoHcForGunpowder = "Couldn't buy Gunpowder because HC is not enough";

}  // namespace

BackendServicePlayfab::Task<> BackendServicePlayfab::ResetPlayerProfile() {
  auto op = MakeOperation<ResetPlayerResponse>("resetPlayer", Type::RESET_PLAYER);
  // A refusal by the server with the text "busy" raises "RESET_PLAYER: not success, error: busy".
  // Any other origin raises the fixed "RESET_PLAYER: exception", and the text is dropped.
  op.beforeReport = [](Origin origin, const std::string& text) {
    RaiseBackendError(origin == Origin::BACKEND_RESPONSE ? "RESET_PLAYER: not success, error: " + text
                                                         : std::string("RESET_PLAYER: exception"));
  };
  co_await Run(std::move(op), Dict());
}

BackendServicePlayfab::Task<> BackendServicePlayfab::ResetProfile() {
  auto op = MakeOperation<ResetPlayerResponse>("resetProfile", Type::RESET_PROFILE);
  op.beforeReport = [](Origin origin, const std::string& text) {
    // Narrower than ResetPlayerProfile: failures of another origin raise no backend event here, so
    // a listener can't count on hearing of every failed reset.
    if (origin == Origin::BACKEND_RESPONSE) RaiseBackendError("RESET_PROFILE: not success, error: " + text);
  };
  co_await Run(std::move(op), Dict());
}

BackendServicePlayfab::Task<VirtualCurrencyResponse> BackendServicePlayfab::AddPlayerCurrenciesAsync(
    int softCurrencyAmount, int hardCurrencyAmount) {
  // The soft amount comes first in the signature but the hard one is packed first, so the keys and
  // not the order decide: a call with (100, 5) sends SC 100 and HC 5. Both are ints, so swapped
  // arguments compile.
  return Run(MakeOperation<VirtualCurrencyResponse>("addPlayerCurrencies", Type::ADD_PLAYER_CURRENCIES),
             Dict("HC", hardCurrencyAmount, "SC", softCurrencyAmount));
}

BackendServicePlayfab::Task<> BackendServicePlayfab::RemovePlayerCurrenciesAsync(int softCurrencyAmount,
                                                                                 int hardCurrencyAmount) {
  // Awaited and not returned, because the reply's type doesn't fit the empty task. The balances in
  // the reply are therefore not handed to the caller.
  co_await Run(MakeOperation<VirtualCurrencyResponse>("removePlayerCurrencies", Type::REMOVE_PLAYER_CURRENCIES),
               Dict("HC", hardCurrencyAmount, "SC", softCurrencyAmount));
}

BackendServicePlayfab::Task<> BackendServicePlayfab::SaveAppPauseData() {
  // Passes no parameters at all, which is distinct from the empty dictionary that the two resets
  // send.
  co_await Run(Notice("saveAppPauseTimeData"), std::nullopt);
}

BackendServicePlayfab::Task<> BackendServicePlayfab::ReachMaxSoftCurrency(int amount) {
  co_await Run(Notice("reachMaxSC"), Dict("amount", amount));
}

BackendServicePlayfab::Task<> BackendServicePlayfab::ReachMaxFood(int amount) {
  co_await Run(Notice("reachMaxFood"), Dict("amount", amount));
}

BackendServicePlayfab::Task<> BackendServicePlayfab::ReachMaxGunpowder(int amount) {
  co_await Run(Notice("reachMaxGunpowder"), Dict("amount", amount));
}

BackendServicePlayfab::Task<> BackendServicePlayfab::LoginAsync() {
  MyProfile* profile = MyProfile::Instance();
  // Checked before the call below uses the pointer. As this is a coroutine, the exception ends up
  // in the task, and the caller meets it on awaiting and not at the call.
  if (!profile) throw std::logic_error("BackendServicePlayfab: no sign-in service to sign in again with");
  co_await profile->Login(true);
}

// The amount to receive comes first and the price second: (1000, 20) sends amountSC 1000 and
// costHC 20. The other purchases below keep this order.
BackendServicePlayfab::Task<BuySCWithHCResponse> BackendServicePlayfab::BuySCWithHCAsync(int amountSC, int amountHC) {
  return Run(Purchase<BuySCWithHCResponse>("buySCwithHC", Type::BUY_SC_WITH_HC, kNoHcForSc),
             Dict("costHC", amountHC, "amountSC", amountSC));
}

BackendServicePlayfab::Task<FoodWithHCResponse> BackendServicePlayfab::BuyFoodWithHCAsync(int amountFood,
                                                                                          int amountHC) {
  return Run(Purchase<FoodWithHCResponse>("buyFoodwithHC", Type::BUY_FOOD_WITH_HC, kNoHcForFood),
             Dict("costHC", amountHC, "amountFood", amountFood));
}

BackendServicePlayfab::Task<BuySCPackWithHCResponse> BackendServicePlayfab::BuySCPackWithHCAsync(int amountSC,
                                                                                                 int amountHC,
                                                                                                 std::string offerId) {
  // Uses the same error type and refusal as BuySCWithHCAsync, so a report's type alone doesn't
  // separate them; the function name and the offerId do.
  return Run(Purchase<BuySCPackWithHCResponse>("buySCPackWithHC", Type::BUY_SC_WITH_HC, kNoHcForSc),
             Dict("costHC", amountHC, "amountSC", amountSC, "offerId", offerId));
}

BackendServicePlayfab::Task<BuyFoodPackWithHCResponse> BackendServicePlayfab::BuyFoodPackWithHCAsync(
    int amountFood, int amountHC, std::string offerId) {
  return Run(Purchase<BuyFoodPackWithHCResponse>("buyFoodPackWithHC", Type::BUY_FOOD_WITH_HC, kNoHcForFood),
             Dict("costHC", amountHC, "amountFood", amountFood, "offerId", offerId));
}

BackendServicePlayfab::Task<GunpowderWithHCResponse> BackendServicePlayfab::BuyGunpowderWithHCAsync(
    int amountGunpowder, int amountHC) {
  return Run(Purchase<GunpowderWithHCResponse>("buyGunpowderwithHC", Type::BUY_GUNPOWDER_WITH_HC, kNoHcForGunpowder),
             Dict("costHC", amountHC, "amountGunpowder", amountGunpowder));
}

BackendServicePlayfab::Task<BuyGunpowderPackWithHCResponse> BackendServicePlayfab::BuyGunpowderPackWithHCAsync(
    int amountGunpowder, int amountHC, std::string offerId) {
  return Run(Purchase<BuyGunpowderPackWithHCResponse>("buyGunpowderPackWithHC", Type::BUY_GUNPOWDER_WITH_HC,
                                                      kNoHcForGunpowder),
             Dict("costHC", amountHC, "amountGunpowder", amountGunpowder, "offerId", offerId));
}

BackendServicePlayfab::Task<> BackendServicePlayfab::BuyHardCurrencyByPurchase(int amount) {
  // The amount travels as hc_amount here, not under the HC key of the currency calls above. The
  // reply is awaited for failures and its content dropped.
  co_await Run(MakeOperation<WatchCrateAdResponse>("buyHardCurrencyByPurchase", Type::BUY_HC_BY_IAP), Dict("hc_amount", amount));
}

BackendServicePlayfab::Task<PlayerProgressDataResponse> BackendServicePlayfab::AddFoodAsync(float amount) {
  return Run(MakeOperation<PlayerProgressDataResponse>("addFood", Type::ADD_FOOD), Dict("amount", amount));
}

// The sign is not turned round: removing 2.5 sends amount 2.5, and the function name carries the
// direction. A negative amount is sent as it is.
BackendServicePlayfab::Task<PlayerProgressDataResponse> BackendServicePlayfab::RemoveFoodAsync(float amount) {
  return Run(MakeOperation<PlayerProgressDataResponse>("removeFood", Type::REMOVE_FOOD), Dict("amount", amount));
}

BackendServicePlayfab::Task<PlayerProgressDataResponse> BackendServicePlayfab::AddGunpowderAsync(float amount) {
  return Run(MakeOperation<PlayerProgressDataResponse>("addGunpowder", Type::ADD_GUNPOWDER), Dict("amount", amount));
}

BackendServicePlayfab::Task<FTUEStepsDataResponse> BackendServicePlayfab::FTUEStepCompleted(int step,
                                                                                            std::string stepName) {
  // The number and the name of the step are sent side by side without being compared, so the
  // caller has to keep them in agreement.
  return Run(MakeOperation<FTUEStepsDataResponse>("ftueStepCompleted", Type::FTUE_STEP_COMPLETED),
             Dict("step", step, "stepName", stepName));
}

}  // namespace burrow
