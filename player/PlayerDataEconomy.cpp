// The player's spending: hard-currency buys, crates and lootboxes, the store's hard
// currency, builders, travel energy, the market's building slots and the developer credits.

// Request options name only the fields they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "backend/gateway/PlayfabUtils.h"
#include "backend/records/CurrencyRecords.h"
#include "backend/records/GameUiTypes.h"
#include "backend/records/MarketRecords.h"
#include "backend/records/SharedResponses.h"
#include "backend/records/TravelRecords.h"
#include "backend/records/ZizerizRecords.h"
#include "backend/service/IBackendService.h"
#include "core/GameEvents.h"
#include "core/IconsManagerData.h"
#include "core/SfxRequests.h"
#include "core/signin/Catalog.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"
#include "player/RequestHandler.h"

namespace burrow {

namespace {
using Type = ErrorManager::GameExceptionType;
using player_detail::Report;
using Callback = PlayerData::Callback;

// Copies a server total; its changed event only when the value moved.
template <class T, class V>
void StoreIfChanged(T& field, V value, engine::Event<>& changed) {
  // The comparison is made in the field's own type, so it tests exactly what would be stored. With
  // Food at 40.0f and a server total of 40, nothing is written and no listener runs.
  if (field == static_cast<T>(value)) return;
  StoreThenRaise(field, value, changed);
}

// A total that an opening gave is announced by the reward pop-up when it closes, so the
// counter moves as the icons arrive; any other total that moved is announced now.
template <class T, class V>
void StoreOpenedTotal(T& field, V value, int given, engine::Event<>& changed) {
  // The field takes the new total at once; only the event is held back. With Food at 40, a reply
  // of 55 and 15 given, Food becomes 55 silently. With 0 given and a total of 38, StoreIfChanged
  // below stores 38 and raises the event.
  if (given > 0) {
    field = static_cast<T>(value);
    return;
  }
  StoreIfChanged(field, value, changed);
}

// The hard-currency buys: the hard currency first, then the bought resource, then the
// caller; a refusal for lack of hard currency only tells the player.
template <class Start, class ApplyResource>
void HardCurrencyBuy(engine::Ref<PlayerData> self, RequestOptions options, Start start, ApplyResource apply,
                     Callback callback) {
  // The reply arrives later, when the player object may be gone, so `self` is asked again inside
  // the handler. If it is gone, neither the totals, the events nor the caller's callback are
  // touched.
  RunRequest(
      std::move(options), std::move(start),
      [self, apply, callback](const auto& reply) {
        PlayerData* player = self.get();
        if (!player) return;
        // The reply holds new totals, not differences, so the fields are overwritten. Both totals
        // are in place before the callback runs, so a caller may read them there.
        StoreThenRaise(player->HardCurrency, reply.hc, GameEvents::OnHardCurrencyHasChanged);
        apply(*player, reply);
        if (callback) callback();
      },
      [](const auto&) { GameEvents::OnErrorHardCurrencyNotEnough.Invoke(); })
      .Forget();
}

// Used by the single buy and the pack buy alike, so both fail under the same type. It sets no
// wording of its own for the log or the report, unlike the food and gunpowder options.
RequestOptions SoftCurrencyBuyOptions() { return {.text = "Buy SC with HC", .type = Type::BUY_SC_WITH_HC}; }
RequestOptions FoodBuyOptions() {
  // The log line gets a prefix while the report keeps the bare message: a message "timeout" is
  // logged after the long sentence and reported as just "timeout".
  return {.text = "Buy Food with HC",
          .type = Type::BUY_FOOD_WITH_HC,
          .logLine = [](const std::string& m) { return "An error ocurred when trying to buy Food with Hard Currency " + m; },
          .reportText = [](const std::string& m) { return m; }};
}
RequestOptions GunpowderBuyOptions() {
  return {.text = "Buy Gunpowder with HC",
          .type = Type::BUY_GUNPOWDER_WITH_HC,
          .logLine =
              [](const std::string& m) { return "An error ocurred when trying to buy Gunpowder with Hard Currency " + m; },
          .reportText = [](const std::string& m) { return m; }};
}

// Generic in the reply, so one lambda serves any reply type with an `sc` member. HardCurrencyBuy
// calls it only after it has found the player alive and stored the hard currency.
const auto applySoftCurrency = [](PlayerData& p, const auto& r) {
  StoreThenRaise(p.Money, r.sc, GameEvents::OnSoftCurrencyHasChanged);
};
const auto applyFood = [](PlayerData& p, const auto& r) {
  // The reply's number is turned into a float because Food is handled as one; gunpowder below
  // follows the same rule.
  StoreThenRaise(p.Food, static_cast<float>(r.food), GameEvents::OnFoodHasChanged);
};
const auto applyGunpowder = [](PlayerData& p, const auto& r) {
  StoreThenRaise(p.Gunpowder, static_cast<float>(r.gunpowder), GameEvents::OnGunpowderHasChanged);
};

// ---- the bought container, kept until it is open

struct PendingLootbox {
  // The id the server gave the granted container, and the one the opening call needs.
  // ReadPendingLootbox treats an empty one as no record at all.
  std::string containerIID;
  // Passed through unchanged from BuyLootbox to the opening call, so a later opening repeats the
  // same request.
  std::string rewardId;
  // Not sent when opening; it is kept so that the reward event can still say which lootbox was
  // opened.
  std::string lootboxId;
};

// The three key names must match those ReadPendingLootbox looks up. A renamed key would make that
// lookup throw, and a container already paid for would be dropped from the preferences.
void StorePendingLootbox(const PendingLootbox& pending) {
  const engine::json::Value value{
      {"containerIID", pending.containerIID}, {"rewardId", pending.rewardId}, {"lootboxId", pending.lootboxId}};
  engine::PlayerPrefs::SetString(PlayerData::PendingLootboxKey, value.dump());
  engine::PlayerPrefs::Save();
}

void ClearPendingLootbox() {
  // Without a stored record there is nothing to delete, so repeated calls cost no extra save.
  // OpenPendingLootboxTask relies on this when it clears a second time after a late exception.
  if (!engine::PlayerPrefs::HasKey(PlayerData::PendingLootboxKey)) return;
  engine::PlayerPrefs::DeleteKey(PlayerData::PendingLootboxKey);
  engine::PlayerPrefs::Save();
}

// The stored container; none when nothing is stored or the text is unreadable (then it is
// dropped, with an error line).
std::optional<PendingLootbox> ReadPendingLootbox() {
  if (!engine::PlayerPrefs::HasKey(PlayerData::PendingLootboxKey)) return std::nullopt;
  const std::string text = engine::PlayerPrefs::GetString(PlayerData::PendingLootboxKey);
  try {
    const engine::json::Value value = engine::json::Value::parse(text);
    // Broken text, a missing key and a value that is not a string all throw and end in the handler
    // below. A record that reads well but has an empty container id leaves the try block without
    // an error line and is cleared too.
    PendingLootbox pending{value.at("containerIID").get<std::string>(), value.at("rewardId").get<std::string>(),
                           value.at("lootboxId").get<std::string>()};
    if (!pending.containerIID.empty()) return pending;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Pending lootbox unreadable, dropped. Error: ") + e.what());
  }
  ClearPendingLootbox();
  return std::nullopt;
}

// Shared by a fresh purchase and by one opened at a later start, so both show the same rewards.
// The four totals are stored before the reward events go out, so a listener that reads the player
// sees the state after the opening.
void ApplyOpenedLootbox(PlayerData& player, const std::string& lootboxId, OpenLootboxResponse& reply) {
  StoreOpenedTotal(player.Food, static_cast<float>(reply.food), reply.food_earn, GameEvents::OnFoodHasChanged);
  StoreOpenedTotal(player.HardCurrency, reply.hc, reply.hc_earn, GameEvents::OnHardCurrencyHasChanged);
  StoreOpenedTotal(player.Money, reply.sc, reply.sc_earn, GameEvents::OnSoftCurrencyHasChanged);
  StoreOpenedTotal(player.Gunpowder, static_cast<float>(reply.gunpowder), reply.gunpowder_earn,
                   GameEvents::OnGunpowderHasChanged);
  GameEvents::OnCrateWasOpenedByPlayer.Invoke(
      PlayerCrateRewardData{lootboxId, reply.hc_earn, reply.sc_earn, reply.food_earn, reply.gunpowder_earn},
      reply.playerItems);
  // The items are already part of the event above; this second event is for listeners that care
  // only about new items, and it is skipped when the lootbox held none.
  if (!reply.playerItems.empty()) GameEvents::OnNewPlayerItemsFromLootbox.Invoke(reply.playerItems);
}

// What RunRequest tests: the buy-then-open sequence reports its own refusals.
struct LootboxOutcome {
  bool success = true;
};

// The strings are taken by value because a coroutine outlives its caller's arguments once it
// suspends. Refusals are logged here and still end with success = true. An exception is not caught
// here: it passes to whoever awaits the task, and if it comes from the opening call the stored
// container remains.
engine::Task<LootboxOutcome> BuyThenOpenLootbox(engine::Ref<PlayerData> self, std::shared_ptr<IBackendService> service,
                                                std::string lootboxId, std::string currencyCode, int currencyCost,
                                                int playerLevel, std::string rewardId) {
  // Each call made first and awaited after: no temporaries in a co_await expression (GCC 12).
  engine::Task<BuyLootboxResponse> buying = service->BuyLootboxAsync(lootboxId, currencyCode, currencyCost, playerLevel);
  const BuyLootboxResponse bought = co_await buying;
  if (!bought.success) {
    engine::Log::Error("BuyLootbox Playfab Error: " + bought.errorCode);
    co_return LootboxOutcome{};
  }
  // Paid for: until it is open the container is kept, so a failed opening loses nothing.
  StorePendingLootbox({bought.grantedContainerIID, rewardId, lootboxId});
  // The player is looked up again after each await. If it is gone the sequence still goes on to
  // open the container; only the local totals and events are skipped. Just the currency that was
  // paid with is updated: "SC" changes Money and leaves HardCurrency alone, and any other code
  // changes neither.
  if (PlayerData* player = self.get()) {
    if (currencyCode == "HC") StoreThenRaise(player->HardCurrency, bought.hc, GameEvents::OnHardCurrencyHasChanged);
    if (currencyCode == "SC") StoreThenRaise(player->Money, bought.sc, GameEvents::OnSoftCurrencyHasChanged);
  }
  engine::Task<OpenLootboxResponse> opening = service->OpenLootboxAsync(bought.grantedContainerIID, rewardId);
  OpenLootboxResponse opened = co_await opening;
  // Leaving here skips ClearPendingLootbox, so the record stays for OpenPendingLootbox to try
  // again.
  if (!opened.success) {
    engine::Log::Error("OpenLootbox Playfab Error: " + opened.errorCode);
    co_return LootboxOutcome{};
  }
  ClearPendingLootbox();
  if (PlayerData* player = self.get()) ApplyOpenedLootbox(*player, lootboxId, opened);
  co_return LootboxOutcome{};
}

// This task runs without RunRequest, so it catches its own exceptions and logs them in one place
// at the end. The result decides what happens to the record: an opening or a refusal clears it,
// while a PlayFabException keeps it for another try.
engine::Task<void> OpenPendingLootboxTask(engine::Ref<PlayerData> self, std::shared_ptr<IBackendService> service,
                                          PendingLootbox pending) {
  std::string failure;
  bool keep = false;
  try {
    engine::Task<OpenLootboxResponse> opening = service->OpenLootboxAsync(pending.containerIID, pending.rewardId);
    OpenLootboxResponse opened = co_await opening;
    if (opened.success) {
      // Cleared before the rewards are announced. If a listener then throws, the handlers below
      // only log it, and the container that is already open is not requested again at the next
      // start.
      ClearPendingLootbox();
      if (PlayerData* player = self.get()) ApplyOpenedLootbox(*player, pending.lootboxId, opened);
      co_return;
    }
    failure = opened.errorCode;
  } catch (const PlayfabUtils::PlayFabException& e) {
    // Not reached: the container stays for the next start.
    keep = true;
    failure = e.what();
  } catch (const std::exception& e) {
    failure = e.what();
  }
  // A refusal means the server has no such closed container: trying again at every start
  // would only bring up the error screen each time.
  if (!keep) ClearPendingLootbox();
  engine::Log::Error("Open pending lootbox. Error: " + failure);
}
}  // namespace

// ---- hard-currency buys

void PlayerData::BuySCwithHC(int amountSC, int amountHC, Callback callback) {
  // The service pointer and the amounts are copied into the closure, so starting the request does
  // not depend on this object. Nothing is credited or deducted before the reply: a refused buy
  // leaves both totals as they were.
  auto service = backendService_;
  HardCurrencyBuy(
      refAs<PlayerData>(), SoftCurrencyBuyOptions(),
      [service, amountSC, amountHC] { return service->BuySCWithHCAsync(amountSC, amountHC); }, applySoftCurrency,
      std::move(callback));
}

// As in BuySCwithHC, the amount gained comes first and the amount spent second. Both are plain
// ints, so swapped arguments would compile without a warning.
void PlayerData::BuySCPackWithHC(int scEarn, int hcSpend, std::string offerId, Callback callback) {
  auto service = backendService_;
  HardCurrencyBuy(
      refAs<PlayerData>(), SoftCurrencyBuyOptions(),
      [service, scEarn, hcSpend, offerId] { return service->BuySCPackWithHCAsync(scEarn, hcSpend, offerId); },
      applySoftCurrency, std::move(callback));
}

void PlayerData::BuyFoodWithHC(int amountFood, int amountHC, Callback callback) {
  auto service = backendService_;
  HardCurrencyBuy(
      refAs<PlayerData>(), FoodBuyOptions(),
      [service, amountFood, amountHC] { return service->BuyFoodWithHCAsync(amountFood, amountHC); }, applyFood,
      std::move(callback));
}

// Differs from the single buy only in the offer id that goes to the server; the options and the
// way the reply is applied are shared, so a change to either reaches both.
void PlayerData::BuyFoodPackWithHC(int amountFood, int amountHC, std::string offerId, Callback callback) {
  auto service = backendService_;
  HardCurrencyBuy(
      refAs<PlayerData>(), FoodBuyOptions(),
      [service, amountFood, amountHC, offerId] { return service->BuyFoodPackWithHCAsync(amountFood, amountHC, offerId); },
      applyFood, std::move(callback));
}

void PlayerData::BuyGunpowderWithHC(int amountGunpowder, int amountHC, Callback callback) {
  auto service = backendService_;
  HardCurrencyBuy(
      refAs<PlayerData>(), GunpowderBuyOptions(),
      [service, amountGunpowder, amountHC] { return service->BuyGunpowderWithHCAsync(amountGunpowder, amountHC); },
      applyGunpowder, std::move(callback));
}

// Follows the food pack's pattern: the offer id travels with the amounts, and applyGunpowder
// stores the server's total without adding amountGunpowder locally.
void PlayerData::BuyGunpowderPackWithHC(int amountGunpowder, int amountHC, std::string offerId, Callback callback) {
  auto service = backendService_;
  HardCurrencyBuy(
      refAs<PlayerData>(), GunpowderBuyOptions(),
      [service, amountGunpowder, amountHC, offerId] {
        return service->BuyGunpowderPackWithHCAsync(amountGunpowder, amountHC, offerId);
      },
      applyGunpowder, std::move(callback));
}

// ---- crates and lootboxes

void PlayerData::OpenCrate(std::string crateId) {
  auto service = backendService_;
  const engine::Ref<PlayerData> self = refAs<PlayerData>();
  // The time flag and the capacities are read when the call is made, so a request already under
  // way is not affected by a later AccelerateCrates or a new capacity.
  const bool checkTime = _checkCrateTime;
  // The capacities are sent as whole numbers, rounded down so that they do not exceed the real
  // limit: 1500.9 goes out as 1500.
  const int maxMoney = static_cast<int>(std::floor(MaxMoneyCapacity));
  const int maxFood = static_cast<int>(std::floor(MaxFoodCapacity));
  RunRequest(
      {.text = "Open crate",
       .type = Type::OPEN_CRATE,
       .logLine =
           [crateId](const std::string& m) {
             return "An error Ocurred when trying to open a crate of type '" + crateId + "'. Error: " + m;
           },
       .reportText = [](const std::string& m) { return "Error trying to open crate. Error: " + m; }},
      [service, crateId, checkTime, maxMoney, maxFood] {
        return service->OpenCrateAsync(crateId, checkTime, maxMoney, maxFood);
      },
      [self, crateId](OpenCrateResponse& reply) {
        PlayerData* player = self.get();
        if (!player) return;
        // As with lootboxes, the totals come before the reward event. Totals that the crate raised
        // stay silent here, and the others raise their event only if they moved.
        StoreOpenedTotal(player->Money, reply.sc, reply.sc_earn, GameEvents::OnSoftCurrencyHasChanged);
        StoreOpenedTotal(player->HardCurrency, reply.hc, reply.hc_earn, GameEvents::OnHardCurrencyHasChanged);
        StoreOpenedTotal(player->Food, static_cast<float>(reply.food), reply.food_earn, GameEvents::OnFoodHasChanged);
        StoreOpenedTotal(player->Gunpowder, static_cast<float>(reply.gunpowder), reply.gunpowder_earn,
                         GameEvents::OnGunpowderHasChanged);
        GameEvents::OnCrateWasOpenedByPlayer.Invoke(
            PlayerCrateRewardData{crateId, reply.hc_earn, reply.sc_earn, reply.food_earn, reply.gunpowder_earn},
            reply.playerItems);
        if (!reply.playerItems.empty()) GameEvents::OnNewPlayerItemsFromCrate.Invoke(reply.playerItems);
        // Names the type of crate to put at the market next. After "ftue" comes "regular"; any
        // other type is followed by itself, so opening a "regular" one asks for another "regular".
        GameEvents::OnGenerateNewCrateAtMarket.Invoke(crateId == "ftue" ? std::string("regular") : crateId);
        // The missions are replaced only when the reply says it carries them; otherwise the ones
        // already shown stay. The managers may also be absent, hence the second test.
        if (reply.updatePlayerMissions && player->managers_) {
          player->managers_->UpdatePlayerMissions(reply.playerMissionsData);
        }
      },
      [crateId](const OpenCrateResponse& reply) {
        // A refusal leaves the totals alone and asks for no new crate. It is logged with the
        // crate's type, while the report carries only the error code.
        engine::Log::Error("An error at <b>response</b> ocurred when trying to open a crate of type '" + crateId +
                           "'. Error: " + reply.errorCode);
        Report(Type::OPEN_CRATE, "Error trying to open crate. Error: " + reply.errorCode);
      })
      .Forget();
}

void PlayerData::BuyLootbox(std::string lootboxId, std::string currencyCode, int currencyCost, std::string rewardId) {
  auto service = backendService_;
  const engine::Ref<PlayerData> self = refAs<PlayerData>();
  // The level is copied now because the closure may run without this object; the purchase uses the
  // level the player had when pressing buy.
  const int level = _playerLevel;
  const auto text = [](const std::string& m) { return "BuyLootbox Error: " + m; };
  RunRequest(
      {.text = "BuyLootbox", .type = Type::BUY_LOOTBOX, .logLine = text, .reportText = text},
      [self, service, lootboxId, currencyCode, currencyCost, level, rewardId] {
        return BuyThenOpenLootbox(self, service, lootboxId, currencyCode, currencyCost, level, rewardId);
      },
      [](const LootboxOutcome&) {})
      .Forget();
}

void PlayerData::OpenPendingLootbox() {
  const std::optional<PendingLootbox> pending = ReadPendingLootbox();
  if (!pending) return;
  engine::Log::Info("Opening the lootbox bought before: " + pending->containerIID);
  // The record is copied into the task, since the local optional ends with this function while the
  // task may still be waiting for the server.
  OpenPendingLootboxTask(refAs<PlayerData>(), backendService_, *pending).Forget();
}

// Affects the openings requested from now on: OpenCrate copies this flag into each request and the
// server receives it as the time check.
void PlayerData::AccelerateCrates() { _checkCrateTime = false; }

// ---- the store's hard currency

void PlayerData::UpdateHCAfterPurchase(int, std::string purchaseItemId) {
  // Used only in the log line below. An unknown purchase id or an absent catalog leaves it at 0
  // and does not stop the balance from being read. The "new HC" in the log is therefore an
  // expected figure, not the one that gets stored.
  int gain = 0;
  if (const Catalog* catalog = Catalog::Instance()) {
    const auto& packs = catalog->hcPacks;
    const auto it = std::find_if(packs.begin(), packs.end(), [&](const auto& p) { return p.id == purchaseItemId; });
    if (it != packs.end()) gain = it->amount;
  }
  engine::Log::Info("<b>Update HC After Purchase</b> -> purchase item id: " + purchaseItemId +
                    ", hcAmount: " + std::to_string(gain) + ", old HC: " + std::to_string(HardCurrency) +
                    ", new HC: " + std::to_string(HardCurrency + gain));
  // The client's catalog is no proof of payment: the credit is the server's balance, read
  // again here, never the catalog amount added on the device.
  engine::Task<std::string> balances = MyProfile::ReadCurrencyBalances();
  // The market is told to close before the coroutine starts, and the short wait in the coroutine
  // comes before the animation. The pending read is moved along, so the coroutine owns it.
  GameEvents::OnCloseMarketFromOutside.Invoke();
  StartCoroutine(ShowHCAnimationAfterPurchase(std::move(balances)));
}

engine::Routine PlayerData::ShowHCAnimationAfterPurchase(engine::Task<std::string> balances) {
  co_await engine::WaitForSeconds{0.25f};
  const std::string error = co_await balances;
  // An empty string means the balances were read, and PlayerProfile::hc then holds the one to
  // copy. On an error HardCurrency keeps its old value, and the animation below plays all the
  // same.
  if (error.empty()) {
    HardCurrency = PlayerProfile::hc;
  } else {
    engine::Log::Warning("<b>Update HC After Purchase</b> - the balance could not be read: " + error);
  }
  // HardCurrency was set above without its event, because this call raises it after starting the
  // animation. Raising it earlier would move the counter before the icons set off.
  ShowHCAnimationToHUD();
}

void PlayerData::ShowHCAnimationToHUD() {
  SfxRequests::Play("PICK_UP_HC");
  // Without an icons manager an empty sprite is used. Without a start pivot the animation is
  // skipped, but the changed event at the end is still raised, so the counter is refreshed either
  // way.
  const engine::ui::SpriteRef icon = _iconsManagerData ? _iconsManagerData->GetIconByType(CConstants::IconsType::HC)
                                                       : engine::ui::SpriteRef{};
  if (_startPivotForPurchaseHCAnimation) {
    GameEvents::OnStartResourceAnimationWithPivotDestination.Invoke(
        *_startPivotForPurchaseHCAnimation, TypePivotAnimationDestination::GAME_HUD_HC, icon,
        0.5f, engine::Ease::InFlash, Callback{}, false, engine::Vector2{});
  }
  GameEvents::OnHardCurrencyHasChanged.Invoke();
}

// ---- builders and travel

engine::Task<void> PlayerData::BuyConstructor(int hcCost, Callback onSuccessCallback, Callback onErrorCallback) {
  auto service = backendService_;
  const engine::Ref<PlayerData> self = refAs<PlayerData>();
  // The task is returned instead of forgotten, so the caller can wait for the purchase to end as
  // well as use the two callbacks. The success callback runs after both the hard currency and the
  // count are stored.
  return RunRequest(
      {.text = "Buy constructor", .type = Type::BUY_CONSTRUCTOR}, [service, hcCost] { return service->BuyConstructor(hcCost); },
      [self, onSuccessCallback](const BuyConstructorResponse& reply) {
        PlayerData* player = self.get();
        if (!player) return;
        StoreThenRaise(player->HardCurrency, reply.hc, GameEvents::OnHardCurrencyHasChanged);
        // The server's count: a request repeated or refused halfway must not count twice.
        player->_playerProgress.constructorsUnlocked = reply.constructorsUnlocked;
        if (onSuccessCallback) onSuccessCallback();
      },
      [onErrorCallback](const BuyConstructorResponse&) {
        if (onErrorCallback) onErrorCallback();
      });
}

// The leading string is not used; only the duration and the cost go to the server.
void PlayerData::SpeedUpTravel(std::string, int duration, int cost) {
  auto service = backendService_;
  const engine::Ref<PlayerData> self = refAs<PlayerData>();
  static constexpr const char* kLine = "Error when trying to Speed Up travel";
  RunRequest(
      {.text = kLine, .type = Type::SPEED_UP_TRAVEL, .logLine = [](const std::string&) { return std::string(kLine); }},
      [service, duration, cost] { return service->SpeedUpTravelAsync(duration, cost); },
      [self](const StartTravellingResponse& reply) {
        PlayerData* player = self.get();
        if (!player) return;
        // Tested before the new amount is stored, since afterwards the full state could no longer
        // be seen. Going from 10 of 10 to 7 starts the regeneration; going from 7 to 5 does not
        // raise the event again.
        if (player->EnergyForTravelling == player->MaxEnergyForTravelling) {
          GameEvents::OnStartGeneratingEnergyForTravelling.Invoke(player->GameData.energyForTravellingRegenerationTime);
        }
        // The server's energy may have a fraction, and only whole points are kept: 7.8 is stored
        // as 7.
        StoreThenRaise(player->EnergyForTravelling, std::floor(reply.energyAmount),
                       GameEvents::OnEnergyForTravellingHasChanged);
      },
      [](const StartTravellingResponse& reply) {
        engine::Log::Error(kLine);
        Report(Type::SPEED_UP_TRAVEL, std::string(kLine) + ". Error: " + reply.error);
      })
      .Forget();
}

void PlayerData::BuyEnergyWithHardCurrency(int amount, int cost, Callback callback) {
  auto service = backendService_;
  const engine::Ref<PlayerData> self = refAs<PlayerData>();
  RunRequest(
      {.text = "Buy energy for travelling",
       .type = Type::BUY_ENERGY_FOR_TRAVELLING,
       .reportText = [](const std::string& m) { return "Error buying energy for travelling. Error: " + m; }},
      [service, amount, cost] { return service->BuyEnergyForTravelling(amount, cost); },
      [self, callback](const BuyEnergyForTravellingResponse& reply) {
        PlayerData* player = self.get();
        if (!player) return;
        // Energy and hard currency both come from the reply and are stored before the callback.
        // The amount and cost passed in are only part of the request and are not applied locally.
        StoreThenRaise(player->EnergyForTravelling, std::floor(reply.energyAmount),
                       GameEvents::OnEnergyForTravellingHasChanged);
        StoreThenRaise(player->HardCurrency, std::floor(reply.hc), GameEvents::OnHardCurrencyHasChanged);
        if (callback) callback();
      })
      .Forget();
}

// ---- the market's building slots

void PlayerData::CheckUnlocksAfterUpgrade(const MarketProgressData& marketProgressData) {
  // An exception ends the loop: slots handled before it keep their new values and the rest stay as
  // they were. It is logged and reported here and does not reach the caller.
  try {
    for (size_t i = 0; i < marketProgressData.slots.size() && i < SlotsMarketData.size(); ++i) {
      UpdateSlotDataByUID(marketProgressData.slots[i]);
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Check unlocks after upgrade. Error: ") + e.what());
    Report(Type::ZIZERIZ_UPGRADE_UNLOCKS, e.what());
  }
}

void PlayerData::UpdateSlotDataByUID(const MarketSlotData& serverSlotData) {
  SlotMarketData* slot = GetSlotByZizerizUID(serverSlotData.moduleUID);
  // A module without a local slot is skipped quietly, with no log line and no event. For a known
  // one the pointer leads to the player's own slot, so the two counts are changed in place before
  // the event shows them.
  if (!slot) return;
  slot->AmountBuilt = serverSlotData.built;
  slot->AmountCap = serverSlotData.cap;
  engine::Log::Info("Update Slot data for module: " + serverSlotData.moduleUID +
                    ", cap: " + std::to_string(serverSlotData.cap) + ", built: " + std::to_string(serverSlotData.built));
  GameEvents::OnSlotMarketUpdated.Invoke(*slot);
}

SlotMarketData* PlayerData::GetSlotByZizerizUID(const std::string& zizerizModuleUID) const {
  return GetSlotMarketDataByZizerizModuleTypeUID(zizerizModuleUID);
}

// ---- local credits

void PlayerData::GenerateHardCurrency(int amount) {
  // Unlike money and food, hard currency has no capacity, so the amount is added without a clamp.
  HardCurrency += amount;
  GameEvents::OnHardCurrencyHasChanged.Invoke();
}

void PlayerData::GetHardCurrency(int amount) { GenerateHardCurrency(amount); }

void PlayerData::GenerateMoney(int amount) {
  // The result is held between 0 and the capacity: 950 + 100 with a capacity of 1000 gives 1000,
  // and 30 - 50 gives 0. The inner max matters because std::clamp needs its upper bound not to lie
  // below the lower one, which a negative capacity would break.
  Money = std::clamp(amount + Money, 0, std::max(0, static_cast<int>(MaxMoneyCapacity)));
  GameEvents::OnSoftCurrencyHasChanged.Invoke();
}

void PlayerData::GenerateFood(float amount) {
  try {
    // The clamp follows GenerateMoney's rule, in floats. Food is stored before the event, so an
    // exception thrown by a listener is logged and reported below while the credit stays.
    Food = std::clamp(Food + amount, 0.0f, std::max(0.0f, MaxFoodCapacity));
    GameEvents::OnFoodHasChanged.Invoke();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Generate food. Error: ") + e.what());
    Report(Type::ADD_FOOD, e.what());
  }
}

// ---- developer credits

void PlayerData::GetHardCurrencyFromCheat(int amount) {
  auto service = backendService_;
  const engine::Ref<PlayerData> self = refAs<PlayerData>();
  RunRequest(
      {.text = "Error trying to get HC from Cheat manager",
       .type = Type::GET_HC,
       .logLine = [](const std::string& m) { return "Error trying to get HC from Cheat manager. Error: " + m; },
       .reportText = [](const std::string& m) { return "Error trying to get HC from cheat. Error: " + m; }},
      [service, amount] { return service->AddPlayerCurrenciesAsync(0, amount); },
      [self, amount](const VirtualCurrencyResponse&) {
        if (PlayerData* player = self.get()) player->GenerateHardCurrency(amount);
      })
      .Forget();
}

namespace {
// The part of a cheat's amount that fits under the capacity, after the local credit.
float Fitted(float old, float amount, float capacity) {
  // Cuts off what would spill over. With 90 held, 30 asked for and a capacity of 100, the overflow
  // is 20 and the result 10. At exactly full the result is 0, and the request is still sent with
  // it.
  return old + amount > capacity ? amount - (old + amount - capacity) : amount;
}
}  // namespace

void PlayerData::GetFoodFromCheat(float amount) {
  // Kept before the store below, because Fitted needs the amount held before the credit. Read
  // afterwards, 90 + 30 under a capacity of 100 would look like 100 + 30 and give 0 instead of 10.
  const float old = Food;
  StoreThenRaise(Food, std::clamp(old + amount, 0.0f, std::max(0.0f, MaxFoodCapacity)), GameEvents::OnFoodHasChanged);
  const float fitted = Fitted(old, amount, MaxFoodCapacity);
  auto service = backendService_;
  const engine::Ref<PlayerData> self = refAs<PlayerData>();
  RunRequest(
      {.text = "Generate food from Cheat",
       .type = Type::ADD_FOOD,
       .showWaiting = false,
       .reportText = [](const std::string& m) { return m; }},
      [service, fitted] { return service->AddFoodAsync(fitted); },
      [self](const PlayerProgressDataResponse& reply) {
        if (PlayerData* player = self.get()) {
          // The server's total, rounded down, replaces the local credit made above, so any
          // difference between the two ends with the server's figure.
          StoreThenRaise(player->Food, std::floor(reply.playerProgressData.foodAmount), GameEvents::OnFoodHasChanged);
        }
      })
      .Forget();
}

void PlayerData::GetGunpowderFromCheat(float amount) {
  const float old = Gunpowder;
  // Shown at once, before the server has answered; the request runs without the waiting indicator
  // for the same reason. The later reply overwrites this value.
  StoreThenRaise(Gunpowder, std::clamp(old + amount, 0.0f, std::max(0.0f, MaxGunpowderCapacity)),
                 GameEvents::OnGunpowderHasChanged);
  const float fitted = Fitted(old, amount, MaxGunpowderCapacity);
  auto service = backendService_;
  const engine::Ref<PlayerData> self = refAs<PlayerData>();
  RunRequest(
      {.text = "Generate gunpowder from Cheat",
       .type = Type::ADD_GUNPOWDER,
       .showWaiting = false,
       .reportText = [](const std::string& m) { return m; }},
      [service, fitted] { return service->AddGunpowderAsync(fitted); },
      [self](const PlayerProgressDataResponse& reply) {
        if (PlayerData* player = self.get()) {
          StoreThenRaise(player->Gunpowder, std::floor(reply.playerProgressData.gunpowderAmount),
                         GameEvents::OnGunpowderHasChanged);
        }
      })
      .Forget();
}

}  // namespace burrow
