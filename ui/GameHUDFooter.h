#pragma once

#include <cstdint>
#include <functional>

#include "engine/Animator.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace burrow {

// One tab button of the footer; its animation controller shows the pressed, visible and
// clickable states.
class MainMenuTabController : public engine::Component {
 public:
  static constexpr const char* kIsPressed = "IsPressed";
  static constexpr const char* kIsVisible = "IsVisible";
  static constexpr const char* kIsClickable = "IsClickable";

  // Set in the scene: the tab starts pressed.
  bool isInitiallyOn = false;

  void TogglePressed(bool pressed);
  // Hiding also makes the button unclickable.
  void ToggleVisibility(bool visible);
  // Making it clickable also shows it.
  void ToggleButtonClickable(bool clickable);

  engine::Animator* animator();

 protected:
  void Awake() override;

 private:
  void SetBool(const char* parameter, bool value);
  engine::Ref<engine::Animator> animator_;
};

// The bar of five tabs at the bottom of the game screen. The HUD gives each tab its action
// and its permission test; the footer shows which tab is pressed.
class GameHUDFooter : public engine::Component {
 public:
  enum class MenuTabType : int32_t { MARKET = 0, BUILD = 1, ZIZERIZ = 2, MAP = 3, EQUIPMENT = 4 };
  using Action = std::function<void()>;
  using Permission = std::function<bool()>;

  // Set in the scene.
  engine::Ref<MainMenuTabController> menuTabMarket;
  engine::Ref<MainMenuTabController> menuTabBuild;
  engine::Ref<MainMenuTabController> menuTabZizeriz;
  engine::Ref<MainMenuTabController> menuTabMap;
  engine::Ref<MainMenuTabController> menuTabEquipment;

  // What each tab does (may be empty) and whether it may be used now (empty: always).
  Action onClickMarket, onClickBuild, onClickZizeriz, onClickMap, onClickEquipment;
  Permission canClickMarket, canClickBuild, canClickZizeriz, canClickMap, canClickEquipment;

  void Setup(Action onClickMarket, Permission canClickMarket, Action onClickBuild, Permission canClickBuild,
             Action onClickZizeriz, Permission canClickZizeriz, Action onClickMap, Permission canClickMap,
             Action onClickEquipment, Permission canClickEquipment);

  // Buttons.
  void ClickMarket() { Click(MenuTabType::MARKET); }
  void ClickBuild() { Click(MenuTabType::BUILD); }
  void ClickZizeriz() { Click(MenuTabType::ZIZERIZ); }
  void ClickMap() { Click(MenuTabType::MAP); }
  void ClickEquipment() { Click(MenuTabType::EQUIPMENT); }

  // Shows the tab as pressed without running its action.
  void ChangeActiveToggle(MenuTabType tab);

 private:
  void Click(MenuTabType tab);
  void Press(MenuTabType tab);
};

}  // namespace burrow
