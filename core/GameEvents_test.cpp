/*
 * Pins the parameter lists of the GameEvents members at compile time, then checks at run time that
 * handlers act on the raiser's own objects. The static assertions fail the build as soon as a
 * listed signature changes, before any test runs. The single test registers a local listener on
 * two static events, raises them, inspects the caller's data, then unregisters and raises one
 * again.
 */
#include "core/GameEvents.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "backend/records/UnitInfoData.h"
#include "backend/records/ZizerizModuleData.h"

namespace burrow {
namespace {

// The match is exact: int and int& are different arguments, so changing an event from reference to
// value breaks its assertion. Only const, volatile and reference on the event itself are stripped.
template <class E, class... Args>
constexpr bool Is = std::is_same_v<std::remove_cvref_t<E>, engine::Event<Args...>>;

using Resource = ZizerizModuleSettingData::ZizerizModuleResources;

// Records by reference, small value records and enumerations by value.
static_assert(Is<decltype(GameEvents::OnStartDwellerTraining), UnitInfoData&>);
static_assert(Is<decltype(GameEvents::OnZizerizModuleRegularUpgrade), ZizerizModuleData&, int>);
static_assert(Is<decltype(GameEvents::StartGame), PlayerData&>);
static_assert(Is<decltype(GameEvents::OnScreenHasChanged), ScreenType>);
static_assert(Is<decltype(GameEvents::OnNewAlert), AlertType>);
static_assert(Is<decltype(GameEvents::OnThrowException), ErrorManager::GameException>);
static_assert(Is<decltype(GameEvents::OnViewLootboxInfo), titledata::LootboxData>);
static_assert(Is<decltype(GameEvents::OnOpenMarket), MarketFocusType>);
static_assert(Is<decltype(GameEvents::ZizerizModuleRecollection), std::string, Resource, float>);
static_assert(Is<decltype(GameEvents::OnResumeFromBackground), int64_t>);

// Arrays: the raiser's vector, of values or of pointers to live records.
static_assert(Is<decltype(GameEvents::OnCrateWasOpenedByPlayer), PlayerCrateRewardData, std::vector<PlayerItem>&>);
// Two levels of sharing: the reference lets a handler resize the raiser's vector, and the pointers
// let it write to the records.
static_assert(Is<decltype(GameEvents::OnNewRescuedUnitsAreAtZizeriz), std::vector<UnitInfoData*>&>);
static_assert(Is<decltype(GameEvents::OnDestroyExplorersItems), std::map<std::string, std::vector<ItemData*>>&>);

// Requests carrying callbacks with arguments of their own.
static_assert(
    Is<decltype(GameEvents::OnBuySoftCurrencyPackWithHardCurrency), int, int, std::string, std::function<void()>>);
static_assert(
    Is<decltype(GameEvents::OnStartItemRepair), std::string, int, int, std::function<void(RepairWorkshopSlotData)>>);
static_assert(Is<decltype(GameEvents::OnTryingDropItem), std::vector<std::string>&,
                 std::function<void(std::vector<std::string>&, bool)>, std::function<void()>>);

// The longest signatures.
static_assert(Is<decltype(GameEvents::OnStartResourceAnimationWithPivotDestination), engine::ui::RectTransform&,
                 TypePivotAnimationDestination, engine::ui::SpriteRef, float, engine::Ease, std::function<void()>, bool,
                 engine::Vector2>);
// Only types and order are compared, so swapping two of the four adjacent floats would still
// compile.
static_assert(Is<decltype(GameEvents::ScoutingAreaSelected), std::string, std::string, float, float, float, float,
                 engine::Vector3, std::string, engine::ui::SpriteRef>);

// The events are reached as static members, without an instance.
static_assert(!std::is_default_constructible_v<GameEvents>);

struct Listener {
  void Train(UnitInfoData& unit) { unit.ModuleUID = "zizeriz_module_1_2"; }
  void Rescued(std::vector<UnitInfoData*>& units) {
    for (UnitInfoData* u : units) u->IsOutsideZizeriz = false;
    // Needs a non-empty vector. It runs after the loop, so the dropped record has been updated
    // too.
    units.pop_back();
  }
};

TEST(GameEventsTest, HandlersWorkOnTheRaisersObjects) {
  Listener listener;
  // The events are static and outlive this test, while the listener is a local, hence the matching
  // Remove calls below.
  GameEvents::OnStartDwellerTraining.Add(&listener, &Listener::Train);
  GameEvents::OnNewRescuedUnitsAreAtZizeriz.Add(&listener, &Listener::Rescued);

  UnitInfoData dweller{"dweller_7", false, "zizeriz_module_0_1"};
  GameEvents::OnStartDwellerTraining.Invoke(dweller);
  EXPECT_EQ(dweller.ModuleUID, "zizeriz_module_1_2");

  // Both flags start true, so a false afterwards can only come from the handler.
  UnitInfoData a{"a", true, ""};
  UnitInfoData b{"b", true, ""};
  std::vector<UnitInfoData*> rescued{&a, &b};
  GameEvents::OnNewRescuedUnitsAreAtZizeriz.Invoke(rescued);
  EXPECT_FALSE(a.IsOutsideZizeriz);
  EXPECT_FALSE(b.IsOutsideZizeriz);
  // Two entries minus one popped leaves 1; the assertion stops the test before rescued[0] could
  // read an empty vector.
  ASSERT_EQ(rescued.size(), 1u);  // the vector itself is the raiser's
  EXPECT_EQ(rescued[0], &a);

  // Removal names the same object and method pair that was added.
  GameEvents::OnStartDwellerTraining.Remove(&listener, &Listener::Train);
  GameEvents::OnNewRescuedUnitsAreAtZizeriz.Remove(&listener, &Listener::Rescued);
  UnitInfoData other{"dweller_8", false, "zizeriz_module_0_1"};
  GameEvents::OnStartDwellerTraining.Invoke(other);
  // With the handler gone, the module keeps its initial value instead of becoming
  // zizeriz_module_1_2.
  EXPECT_EQ(other.ModuleUID, "zizeriz_module_0_1");
}

}  // namespace
}  // namespace burrow
