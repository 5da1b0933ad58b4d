// The game scene's start-up and one frame of the started game, for the late-game sample
// profile, on a manual clock (the waits are frames stepped, not time slept).

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Client.h"
#include "app/GameSceneManagersImpl.h"
#include "app/Scenes.h"
#include "backend/records/SlotData.h"
#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "bench/LateGame.h"
#include "dwellers/CharacterHUDs.h"
#include "dwellers/DwellerManagers.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/HealthRecoveryManager.h"
#include "dwellers/MoodDwellersManager.h"
#include "dwellers/SquadTeamUnitsManager.h"
#include "items/PlayerItemsManager.h"
#include "items/inventory/ExplorerCards.h"
#include "market/MarketManager.h"
#include "market/SlotMarketCrate.h"
#include "market/SmartPackViews.h"
#include "market/SmartPacksManager.h"
#include "player/PlayerData.h"
#include "social/ChatManager.h"
#include "zizeriz/CAssistantsManager.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"
#include "zizeriz/ZizerizModuleSelectionUI.h"
#include "ui/GameHUD.h"
#include "world/events/AirDropHUD.h"
#include "world/events/AirDropManager.h"
#include "world/missions/MissionsHUD.h"
#include "world/missions/MissionsManager.h"
#include "ui/services/HandIndicatorTemplate.h"
#include "world/story/MissionIndicator.h"
#include "core/signin/MyProfile.h"
#include "workshops/powerups/PopupPowerupLab.h"
#include "workshops/crafting/CraftingDisplays.h"
#include "workshops/crafting/CraftingUI.h"
#include "workshops/repair/PopupRepairWorkshop.h"
#include "workshops/repair/PopupSelectRepairItem.h"
#include "workshops/repair/RepairSlotController.h"
#include "workshops/powerups/PowerupManager.h"
#include "workshops/powerups/PowerupZizerizUI.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::Initialised;
using bench::InGameScene;
using bench::kFrame;
using bench::kFrameBudgetMs;
using bench::LateGameFolder;

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The game scene's managers with the roster's share of the start-up timed: the main thread's
// CPU time in its steps (the reset, the definitions, the characters, their equipment and their
// activities).
class TimedRoster : public burrow::GameSceneManagersImpl {
 public:
  double cpuMs = 0;
  int steps = 0;

  void CleanPlayerDwellersData() override { Timed([this] { GameSceneManagersImpl::CleanPlayerDwellersData(); }); }
  void InitDwellers() override { Timed([this] { GameSceneManagersImpl::InitDwellers(); }); }
  void LoadPlayerCharacters() override { Timed([this] { GameSceneManagersImpl::LoadPlayerCharacters(); }); }
  void LoadPlayerCharactersEquippedItems() override {
    Timed([this] { GameSceneManagersImpl::LoadPlayerCharactersEquippedItems(); });
  }
  void LoadCharactersActions() override { Timed([this] { GameSceneManagersImpl::LoadCharactersActions(); }); }

 private:
  template <class F>
  void Timed(F step) {
    const double start = ThreadCpuMs();
    step();
    cpuMs += ThreadCpuMs() - start;
    ++steps;
  }
};

// From the game scene loaded to GameEvents::OnInitialized (the sign-in before is not timed).
// "roster_ms" is the main thread's CPU time in the roster's load of the 60 characters (all but
// the reset of the records, which comes before the start is announced), "roster_share" its
// part of a 16.7 ms frame, "roster_steps" the load's steps seen (four); "worst_frame_ms" the
// longest frame of the start, from the one the scene comes in (wall time, the worst of all
// runs), "worst_frame_share" its part of a 16.7 ms frame.
void BM_GameSceneStartupLateGame(benchmark::State& state) {
  auto previousSink = engine::Log::SetSink([](const engine::LogEntry&) {});
  const auto& dir = LateGameFolder::Get();
  if (!dir) {
    state.SkipWithError("the late-game account could not be made");
    engine::Log::SetSink(std::move(previousSink));
    return;
  }
  double frames = 0;
  double rosterMs = 0;
  double rosterSteps = 0;
  double characters = 0;
  double worstMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Initialised initialised;
    // The start-up runs the roster's load in the frame the scene comes in, right after it
    // announces the start.
    auto roster = std::make_shared<TimedRoster>();
    burrow::GameEvents::StartGame.Add(roster.get(), [roster](burrow::PlayerData& player) { player.SetSceneManagers(roster); });
    burrow::Client client({.dataDir = dir->string()}, std::make_shared<engine::ManualClock>());
    if (!client.Start()) {
      state.SkipWithError("the client did not start");
      burrow::GameEvents::StartGame.RemoveAll(roster.get());
      break;
    }
    // The frame the scene comes in (with the roster's load) counts for the worst frame.
    double sceneFrameMs = 0;
    for (int frame = 0; frame < 60 * 60 && !InGameScene(client); ++frame) {
      const auto begin = Clock::now();
      client.engine().Step(kFrame);
      sceneFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    }
    worstMs = std::max(worstMs, sceneFrameMs);
    state.ResumeTiming();
    int stepped = 0;
    while (!initialised.count && stepped < 60 * 60) {
      const auto begin = Clock::now();
      client.engine().Step(kFrame);
      worstMs = std::max(worstMs, std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
      ++stepped;
    }
    state.PauseTiming();
    burrow::GameEvents::StartGame.RemoveAll(roster.get());
    if (!initialised.count) {
      state.SkipWithError("the game was not initialised");
      break;
    }
    frames += stepped;
    rosterMs += roster->cpuMs;
    rosterSteps += roster->steps;
    if (const burrow::DwellersManager* dwellers = burrow::DwellersManager::Instance()) {
      characters = static_cast<double>(dwellers->Characters.size());
    }
    client.Stop();
    state.ResumeTiming();
  }
  if (state.iterations() > 0) {
    const double n = static_cast<double>(state.iterations());
    state.counters["frames"] = frames / n;
    state.counters["roster_ms"] = rosterMs / n;
    state.counters["roster_share"] = rosterMs / n / kFrameBudgetMs;
    state.counters["roster_steps"] = rosterSteps / n;
    state.counters["characters"] = characters;
    state.counters["worst_frame_ms"] = worstMs;
    state.counters["worst_frame_share"] = worstMs / kFrameBudgetMs;
  }
  engine::Log::SetSink(std::move(previousSink));
}
BENCHMARK(BM_GameSceneStartupLateGame)->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame of the started game scene with the late-game profile; "frame_share" is its part
// of a 16.7 ms frame. With room_selected 1 the panel of the first room of the shelter is open,
// its bars and speed-up price written every frame; with 2 the squad's row of cards is open
// instead; with 3 the market, on its crates, each crate counting down ("crates_counting");
// with 4 to 7 see below.
// Every registered dweller is wounded first, so the regeneration heals all along;
// "recovering", "hp_healed" and "cards_updating" tell that the squad's parts did run.
void BM_GameSceneFrameLateGame(benchmark::State& state) {
  auto previousSink = engine::Log::SetSink([](const engine::LogEntry&) {});
  const auto& dir = LateGameFolder::Get();
  if (!dir) {
    state.SkipWithError("the late-game account could not be made");
    engine::Log::SetSink(std::move(previousSink));
    return;
  }
  // The offer that 0 puts on stays in its own copy of the account.
  std::optional<bench::FolderCopy> copy;
  if (state.range(0) == 0) copy.emplace(*dir);
  Initialised initialised;
  burrow::Client client({.dataDir = (copy ? copy->dir : *dir).string()}, std::make_shared<engine::ManualClock>());
  if (!client.Start()) {
    state.SkipWithError("the client did not start");
    engine::Log::SetSink(std::move(previousSink));
    return;
  }
  bench::StepUntilInitialised(client, initialised);
  const burrow::HealthRecoveryManager* recovery = client.engine().FindObjectOfType<burrow::HealthRecoveryManager>();
  double healthBefore = 0;
  if (recovery) {
    for (const auto& dweller : recovery->Dwellers()) {
      dweller->Health = 1;
      healthBefore += dweller->Health;
    }
  }
  const burrow::SquadTeamUnitsManager* squad = burrow::SquadTeamUnitsManager::Instance();
  // The plain frame with an offer on: the server makes it active, its pop-up is closed, and
  // its button counts down on the HUD.
  if (state.range(0) == 0 && initialised.count) {
    burrow::SmartPacksManager* packs = burrow::SmartPacksManager::Instance();
    if (packs) {
      packs->AddPack("com.burrow.pack.builder");
      for (int frame = 0; frame < 120; ++frame) client.engine().Step(kFrame);
      packs->CloseSmartPack();
      for (int frame = 0; frame < 120; ++frame) client.engine().Step(kFrame);
    }
  }
  if (state.range(0) == 2 && initialised.count) {
    if (!squad || squad->AllUnits().empty() || !squad->AllUnits().front()) {
      state.SkipWithError("no squad to open");
      client.Stop();
      engine::Log::SetSink(std::move(previousSink));
      return;
    }
    burrow::GameEvents::OnSelectedExploringTeamAtGlobalView.Invoke(*squad->AllUnits().front());
    for (int frame = 0; frame < 60; ++frame) client.engine().Step(kFrame);
  }
  if (state.range(0) == 1 && initialised.count) {
    burrow::ZizerizModuleSelectionUI* panel = client.engine().FindObjectOfType<burrow::ZizerizModuleSelectionUI>();
    burrow::ZizerizManager* shelter = burrow::ZizerizManager::Instance();
    burrow::ZizerizModuleData* room = shelter ? shelter->GetZizerizModuleDataByUID("zizeriz_module_0_0") : nullptr;
    if (!panel || !room) {
      state.SkipWithError("no room panel to open");
      client.Stop();
      engine::Log::SetSink(std::move(previousSink));
      return;
    }
    burrow::GameEvents::OnSelectZizerizModule.Invoke(*room);
    for (int frame = 0; frame < 60; ++frame) client.engine().Step(kFrame);
    if (!panel->Shown()) state.SkipWithError("the room's panel did not open");
  }
  if (state.range(0) == 3 && initialised.count) {
    burrow::MarketManager* market = burrow::MarketManager::Instance();
    burrow::PlayerData* player = burrow::PlayerData::Instance();
    if (!market || !market->Initielized() || !player) {
      state.SkipWithError("no market built");
      client.Stop();
      engine::Log::SetSink(std::move(previousSink));
      return;
    }
    // Each crate far from its end, so that the market and its slots count all along.
    for (const auto& crate : player->SlotsCrateData) {
      if (crate && !crate->Type.empty()) crate->RealRemainingTime = 1e6f;
    }
    for (size_t i = 0; i < 2; ++i) {
      burrow::SlotMarketCrate* slot = market->CrateSlot(i);
      burrow::SlotCrateData* data = slot ? slot->Data() : nullptr;
      if (data && data->SettingsData) slot->SetData(*player, *data, static_cast<float>(data->SettingsData->duration));
    }
    burrow::GameEvents::OnOpenMarket.Invoke(burrow::MarketFocusType::CRATES);
    for (int frame = 0; frame < 60; ++frame) client.engine().Step(kFrame);
    if (!market->IsOpen()) state.SkipWithError("the market did not open");
  }
  // With 4 the world view, the air drop's button counting down and the guide's hand following
  // a location; "above_plain_share" is what the two add to the same frame without them, as a
  // part of 16.7 ms.
  burrow::AirDropHUD* airDropHud = nullptr;
  burrow::MissionIndicator* guide = nullptr;
  double plainMs = 0;
  if (state.range(0) == 4 && initialised.count) {
    airDropHud = client.engine().FindObjectOfType<burrow::AirDropHUD>();
    guide = client.engine().FindObjectOfType<burrow::MissionIndicator>();
    burrow::GameHUD* hud = client.engine().FindObjectOfType<burrow::GameHUD>();
    const burrow::AirDropManager* airDrop = burrow::AirDropManager::Instance();
    for (int frame = 0; frame < 600 && !(airDrop && airDrop->IsEnabled()); ++frame) client.engine().Step(kFrame);
    if (!airDropHud || !guide || !hud || !airDropHud->ButtonShown() || !airDrop || airDrop->Data.IsCollectable) {
      state.SkipWithError("no air drop counting down");
      client.Stop();
      engine::Log::SetSink(std::move(previousSink));
      return;
    }
    burrow::MissionsManager::OnAskForMissionHelpAssistance.Invoke(std::string("mission_5_4"));
    hud->ChangeGameView();
    for (int frame = 0; frame < 120; ++frame) client.engine().Step(kFrame);
    if (!guide->PathInProgress() || !guide->Target() || !guide->HandShown()) {
      state.SkipWithError("the hand follows no location");
      client.Stop();
      engine::Log::SetSink(std::move(previousSink));
      return;
    }
    // The same frames without the two: their components off, the hand hidden.
    constexpr int kPlainFrames = 20000;
    airDropHud->set_enabled(false);
    guide->set_enabled(false);
    guide->Hand()->gameObject().SetActive(false);
    const auto plainStart = Clock::now();
    for (int frame = 0; frame < kPlainFrames; ++frame) client.engine().Step(kFrame);
    plainMs = std::chrono::duration<double, std::milli>(Clock::now() - plainStart).count() / kPlainFrames;
    airDropHud->set_enabled(true);
    guide->set_enabled(true);
    guide->Hand()->gameObject().SetActive(true);
  }
  // With 5 the supplies workshop open on nine ready power-ups and a queue of three, its queue
  // price written every frame; with 6 the research lab open on the running research.
  // "above_plain_share" is what the open screen adds to the same frames with it closed.
  if ((state.range(0) == 5 || state.range(0) == 6) && initialised.count) {
    burrow::PowerupManager* powerups = burrow::PowerupManager::Instance();
    burrow::PowerupZizerizUI* supplies = client.engine().FindObjectOfType<burrow::PowerupZizerizUI>();
    burrow::PopupPowerupLab* lab = client.engine().FindObjectOfType<burrow::PopupPowerupLab>();
    if (!powerups || !powerups->IsInit() || !supplies || !lab) {
      state.SkipWithError("no power-up screens");
      client.Stop();
      engine::Log::SetSink(std::move(previousSink));
      return;
    }
    if (state.range(0) == 5) {
      burrow::PlayerPowerupsData data = burrow::PlayerProfile::playerPowerupsData;
      const std::vector<burrow::PlayerPowerupData> stored = data.powerupStorage;
      if (stored.empty()) {
        state.SkipWithError("no stored power-up to copy");
        client.Stop();
        engine::Log::SetSink(std::move(previousSink));
        return;
      }
      data.powerupStorage.clear();
      const int64_t now = burrow::MyProfile::ServerNow();
      for (int i = 0; i < 12; ++i) {
        burrow::PlayerPowerupData record = stored[static_cast<size_t>(i) % stored.size()];
        // The last three end far apart, days from now.
        record.readyTimestamp = i < 9 ? 0 : now + (i - 8) * 86'400'000LL;
        data.powerupStorage.push_back(record);
      }
      burrow::PlayerProfile::playerPowerupsData = data;
      burrow::PowerupManager::OnPlayerPowerupsUpdated.Invoke(data);
    }
    for (int frame = 0; frame < 60; ++frame) client.engine().Step(kFrame);
    constexpr int kPlainFrames = 20000;
    const auto plainStart = Clock::now();
    for (int frame = 0; frame < kPlainFrames; ++frame) client.engine().Step(kFrame);
    plainMs = std::chrono::duration<double, std::milli>(Clock::now() - plainStart).count() / kPlainFrames;
    if (state.range(0) == 5) {
      burrow::PowerupZizerizUI::OnOpenSuppliesWorkshopPopup.Invoke();
    } else {
      burrow::PopupPowerupLab::OnOpenSuppliesLabPopup.Invoke();
    }
    for (int frame = 0; frame < 60; ++frame) client.engine().Step(kFrame);
    const bool open = state.range(0) == 5 ? supplies->IsOpen() : lab->IsOpen();
    if (!open) {
      state.SkipWithError("the screen did not open");
      client.Stop();
      engine::Log::SetSink(std::move(previousSink));
      return;
    }
    state.counters["queued"] = static_cast<double>(powerups->GetQueuedPowerups().size());
    state.counters["stored"] = static_cast<double>(powerups->GetStorageCurrentCapacity());
  }
  // With 7 the repair workshop open on three running repairs, each counting down and pricing
  // its speed-up every frame, and the picker over it on one of them, its block running.
  if (state.range(0) == 7 && initialised.count) {
    burrow::PopupRepairWorkshop* workshop = burrow::PopupRepairWorkshop::Instance();
    const burrow::PlayerItemsManager* items = burrow::PlayerItemsManager::Instance();
    if (!workshop || !workshop->selectRepairItemPopup || !items) {
      state.SkipWithError("no repair screens");
      client.Stop();
      engine::Log::SetSink(std::move(previousSink));
      return;
    }
    // The idle slot takes a worn item that no slot holds, ending in a day.
    for (auto& slot : burrow::PlayerProfile::repairWorkshopData.slotDatas) {
      if (!slot.playerItemInstanceId.empty()) continue;
      for (const std::string& id : items->StorageItems()) {
        if (items->GetPlayerItemByInstanceId(id).durability > 4 || burrow::PlayerProfile::IsItemInRepairWorkshop(id)) continue;
        slot.playerItemInstanceId = id;
        slot.expirationTimestamp = burrow::MyProfile::ServerNow() + 86'400'000LL;
        break;
      }
    }
    for (auto& slot : burrow::PlayerProfile::repairWorkshopData.slotDatas) {
      if (!slot.playerItemInstanceId.empty()) slot.expirationTimestamp = burrow::MyProfile::ServerNow() + 86'400'000LL;
    }
    burrow::GameEvents::OnRepairWorkshopUpdated.Invoke();
    for (int frame = 0; frame < 60; ++frame) client.engine().Step(kFrame);
    constexpr int kPlainFrames = 20000;
    const auto plainStart = Clock::now();
    for (int frame = 0; frame < kPlainFrames; ++frame) client.engine().Step(kFrame);
    plainMs = std::chrono::duration<double, std::milli>(Clock::now() - plainStart).count() / kPlainFrames;
    burrow::PopupRepairWorkshop::OnOpenRepairWorkshopPopup.Invoke();
    const std::string repaired = burrow::PlayerProfile::repairWorkshopData.slotDatas.front().playerItemInstanceId;
    workshop->selectRepairItemPopup->OpenPopup(repaired);
    for (int frame = 0; frame < 60; ++frame) client.engine().Step(kFrame);
    double active = 0;
    for (const auto& slot : workshop->SlotControllers()) {
      active += slot && slot->State() == burrow::RepairSlotController::RepairSlotState::ACTIVE ? 1 : 0;
    }
    if (!workshop->IsOpen() || !workshop->selectRepairItemPopup->IsOpen()) {
      state.SkipWithError("the repair screens did not open");
      client.Stop();
      engine::Log::SetSink(std::move(previousSink));
      return;
    }
    state.counters["repairs_active"] = active;
    state.counters["picker_on"] = workshop->selectRepairItemPopup->SelectedItemId() == repaired ? 1 : 0;
  }
  // With 8 both workshops crafting, each room's badge counting down every frame, and the
  // crafting screen open on the weapon craft, its bar filling and its price written each frame.
  if (state.range(0) == 8 && initialised.count) {
    burrow::CraftingUI* crafting = burrow::CraftingUI::Instance();
    if (!crafting) {
      state.SkipWithError("no crafting screen");
      client.Stop();
      engine::Log::SetSink(std::move(previousSink));
      return;
    }
    for (int frame = 0; frame < 60; ++frame) client.engine().Step(kFrame);
    constexpr int kPlainFrames = 20000;
    const auto plainStart = Clock::now();
    for (int frame = 0; frame < kPlainFrames; ++frame) client.engine().Step(kFrame);
    plainMs = std::chrono::duration<double, std::milli>(Clock::now() - plainStart).count() / kPlainFrames;
    // A day from its end each, with charges full, so that no reply is asked for.
    burrow::PlayerProfile::PlayerCurrentCraftingProgress line;
    line.workshopLevel = 6;
    line.rarity = burrow::ItemData::ItemRarity::UNCOMMON;
    line.subtype = 1;
    line.timestamp = burrow::MyProfile::ServerNow() + 86'400'000LL;
    line.adsCharges = 99;
    line.adRechargeTimestamp = burrow::MyProfile::ServerNow();
    burrow::PlayerProfile::playerCraftingData.weaponCraftingProgress = line;
    burrow::PlayerProfile::playerCraftingData.outfitCraftingProgress = line;
    burrow::CraftingUI::OnOpenWeaponCraftingUI.Invoke();
    for (int frame = 0; frame < 60; ++frame) client.engine().Step(kFrame);
    double badges = 0;
    for (const auto* badge : client.engine().FindObjectsOfType<burrow::CraftingModuleDisplayer>()) {
      badges += badge->_craftingProgress && badge->_craftingProgress->activeInHierarchy() ? 1 : 0;
    }
    if (!crafting->IsOpen() || !crafting->IsCrafting(burrow::CraftingUI::CraftingModuleType::WEAPONS_CRAFTING)) {
      state.SkipWithError("the crafting screen did not open on the craft");
      client.Stop();
      engine::Log::SetSink(std::move(previousSink));
      return;
    }
    state.counters["crafting_badges"] = badges;
  }
  if (!initialised.count) {
    state.SkipWithError("the game was not initialised");
  } else {
    const auto start = Clock::now();
    for (auto _ : state) client.engine().Step(kFrame);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (state.iterations() > 0) {
      state.counters["frame_share"] = ms / static_cast<double>(state.iterations()) / kFrameBudgetMs;
      if (state.range(0) >= 4) {
        state.counters["plain_frame_us"] = plainMs * 1000;
        state.counters["above_plain_share"] = (ms / static_cast<double>(state.iterations()) - plainMs) / kFrameBudgetMs;
        if (guide && airDropHud) {
          state.counters["hand_following"] = guide->HandShown() && guide->Target() ? 1 : 0;
          state.counters["air_drop_counting"] = airDropHud->ButtonShown() ? 1 : 0;
        }
      }
    }
    // What the frame carried: the shelter's rooms, those producing, the dwellers inside.
    if (const burrow::ZizerizManager* shelter = burrow::ZizerizManager::Instance()) {
      double producing = 0;
      double dwellers = 0;
      for (const burrow::ZizerizModule* room : shelter->ZizerizModules()) {
        if (!room) continue;
        producing += room->_canProduce ? 1 : 0;
        dwellers += static_cast<double>(room->_dwellersData.size());
      }
      state.counters["rooms"] = static_cast<double>(shelter->ZizerizModules().size());
      state.counters["producing"] = producing;
      state.counters["dwellers_in_rooms"] = dwellers;
    }
    // The trainings counted down and the training HUDs drawn over their dwellers.
    double trainings = 0;
    if (const auto* gym = burrow::DwellersTrainingManager::Instance()) trainings += gym->CurrentDwellersTraining().size();
    if (const auto* account = burrow::DwellersTrainingAccountManager::Instance()) {
      trainings += account->CurrentDwellersTraining().size();
    }
    if (const auto* food = burrow::DwellersTrainingFoodManager::Instance()) trainings += food->CurrentDwellersTraining().size();
    if (const auto* gunpowder = burrow::DwellersTrainingGunpowderManager::Instance()) {
      trainings += gunpowder->CurrentDwellersTraining().size();
    }
    double huds = 0;
    double bars = 0;
    for (const auto* hud : client.engine().FindObjectsOfType<burrow::CharacterTrainingHUDBase>()) {
      ++huds;
      bars += hud->ProgressShown() ? 1 : 0;
    }
    state.counters["trainings"] = trainings;
    state.counters["training_huds"] = huds;
    state.counters["bars_shown"] = bars;
    // The squad, its healing and its cards, as they ran.
    state.counters["squad"] = squad ? static_cast<double>(squad->AllUnits().size()) : 0;
    double recovering = 0;
    double healthAfter = 0;
    if (recovery) {
      for (const auto& dweller : recovery->Dwellers()) {
        recovering += dweller->IsRecovering ? 1 : 0;
        healthAfter += dweller->Health;
      }
    }
    state.counters["recovering"] = recovering;
    state.counters["hp_healed"] = healthAfter - healthBefore;
    double cards = 0;
    for (const auto* card : client.engine().FindObjectsOfType<burrow::ExplorerInformation>()) {
      cards += card->gameObject().activeInHierarchy() && card->Data() && card->_canUpdateHealth ? 1 : 0;
    }
    state.counters["cards_updating"] = cards;
    double counting = 0;
    if (const burrow::MarketManager* market = burrow::MarketManager::Instance()) {
      for (size_t i = 0; i < 2; ++i) {
        const burrow::SlotMarketCrate* slot = market->CrateSlot(i);
        counting += slot && slot->RemainingToBeAvailable() > 0 ? 1 : 0;
      }
    }
    state.counters["crates_counting"] = counting;
    // The rest that runs in every frame of the late game: the assistant, the moods, the
    // missions' button, the air drop, the offers' buttons and the chat's connection.
    const burrow::CAssistantsManager* assistants = burrow::CAssistantsManager::Instance();
    state.counters["assistant"] = assistants && assistants->ActiveAssistant() ? 1 : 0;
    const burrow::MoodDwellersManager* moods = burrow::MoodDwellersManager::Instance();
    state.counters["moods"] = moods && moods->_isEnable ? static_cast<double>(moods->_data.dwellersMood.size()) : 0;
    const burrow::MissionsHUD* missions = client.engine().FindObjectOfType<burrow::MissionsHUD>();
    state.counters["missions_hud"] = missions && missions->_btnInfo && missions->_btnInfo->activeInHierarchy() ? 1 : 0;
    const burrow::AirDropManager* drop = burrow::AirDropManager::Instance();
    state.counters["air_drop"] = drop && drop->IsEnabled() ? 1 : 0;
    double offers = 0;
    for (const auto* button : client.engine().FindObjectsOfType<burrow::SmartPackButton>()) {
      offers += button->gameObject().activeInHierarchy() ? 1 : 0;
    }
    state.counters["offers_shown"] = offers;
    const burrow::ChatManager* chat = burrow::ChatManager::Current();
    state.counters["chat_online"] = chat && chat->Connected() ? 1 : 0;
  }
  client.Stop();
  engine::Log::SetSink(std::move(previousSink));
}
BENCHMARK(BM_GameSceneFrameLateGame)->ArgName("room_selected")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Arg(6)->Arg(7)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
