/*
 * Turns a tap on a footer tab into the action the HUD supplied for it, then shows that tab as the
 * pressed one. A tap goes through Click, which asks the tab's permission, runs its action and ends
 * in Press, which rewrites the pressed flag of each wired tab. ChangeActiveToggle enters at Press,
 * so it changes the picture alone. The tab controllers keep no state of their own: they write
 * booleans to an animator.
 */
#include "ui/GameHUDFooter.h"

#include <string>
#include <utility>

#include "engine/Log.h"

namespace burrow {

// ---- tab button

void MainMenuTabController::Awake() {
  animator();
  if (isInitiallyOn) TogglePressed(true);
}

// Searches again on each call until an animator is found, so one added after Awake is still picked
// up. Null until then, and SetBool drops the value.
engine::Animator* MainMenuTabController::animator() {
  if (!animator_) {
    if (auto* found = GetComponent<engine::Animator>()) animator_ = found->refAs<engine::Animator>();
  }
  return animator_.get();
}

void MainMenuTabController::SetBool(const char* parameter, bool value) {
  if (engine::Animator* a = animator()) a->SetBool(parameter, value);
}

void MainMenuTabController::TogglePressed(bool pressed) { SetBool(kIsPressed, pressed); }

void MainMenuTabController::ToggleVisibility(bool visible) {
  SetBool(kIsVisible, visible);
  // Ends here: the unclickable branch does not call back. Likewise, making a tab clickable calls
  // ToggleVisibility(true), which goes no further.
  if (!visible) ToggleButtonClickable(false);
}

void MainMenuTabController::ToggleButtonClickable(bool clickable) {
  engine::Log::Info("MainMenuTabController: " + gameObject().name() + " set to " +
                    (clickable ? "clickable" : "unclickable"));
  SetBool(kIsClickable, clickable);
  if (clickable) ToggleVisibility(true);
}

// ---- footer

void GameHUDFooter::Setup(Action onMarket, Permission canMarket, Action onBuild, Permission canBuild,
                          Action onZizeriz, Permission canZizeriz, Action onMap, Permission canMap,
                          Action onEquipment, Permission canEquipment) {
  onClickMarket = std::move(onMarket);
  canClickMarket = std::move(canMarket);
  onClickBuild = std::move(onBuild);
  canClickBuild = std::move(canBuild);
  onClickZizeriz = std::move(onZizeriz);
  canClickZizeriz = std::move(canZizeriz);
  onClickMap = std::move(onMap);
  canClickMap = std::move(canMap);
  onClickEquipment = std::move(onEquipment);
  canClickEquipment = std::move(canEquipment);
}

void GameHUDFooter::Click(MenuTabType tab) {
  const Action* action = nullptr;
  const Permission* permission = nullptr;
  switch (tab) {
    case MenuTabType::MARKET: action = &onClickMarket, permission = &canClickMarket; break;
    case MenuTabType::BUILD: action = &onClickBuild, permission = &canClickBuild; break;
    case MenuTabType::ZIZERIZ: action = &onClickZizeriz, permission = &canClickZizeriz; break;
    case MenuTabType::MAP: action = &onClickMap, permission = &canClickMap; break;
    case MenuTabType::EQUIPMENT: action = &onClickEquipment, permission = &canClickEquipment; break;
  }
  // Still null for a value outside the enum.
  if (!action) return;
  if (*permission) {
    const bool allowed = (*permission)();
    // A refusal leaves before Press, so the previous tab stays pressed.
    if (!allowed) return;
  }
  // The action may replace the footer's callbacks or close a screen: run a copy.
  if (*action) {
    const Action run = *action;
    const engine::Ref<GameHUDFooter> self = refAs<GameHUDFooter>();
    run();
    // The action may have destroyed this footer; Press would then read dead members.
    if (!self) return;
  }
  Press(tab);
}

void GameHUDFooter::Press(MenuTabType tab) {
  const std::pair<MenuTabType, MainMenuTabController*> tabs[] = {
      {MenuTabType::MARKET, menuTabMarket.get()},   {MenuTabType::BUILD, menuTabBuild.get()},
      {MenuTabType::ZIZERIZ, menuTabZizeriz.get()}, {MenuTabType::MAP, menuTabMap.get()},
      {MenuTabType::EQUIPMENT, menuTabEquipment.get()},
  };
  for (const auto& [type, controller] : tabs) {
    if (controller) controller->TogglePressed(type == tab);
  }
}

void GameHUDFooter::ChangeActiveToggle(MenuTabType tab) {
  // Screens out values cast from elsewhere: Press would match no tab and release all five.
  switch (tab) {
    case MenuTabType::MARKET:
    case MenuTabType::BUILD:
    case MenuTabType::ZIZERIZ:
    case MenuTabType::MAP:
    case MenuTabType::EQUIPMENT:
      Press(tab);
      return;
  }
  engine::Log::Error("Unhandled Menu Tab Type");
}

}  // namespace burrow
