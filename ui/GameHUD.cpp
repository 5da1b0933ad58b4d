#include "ui/GameHUD.h"

#include <vector>

#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "engine/Animator.h"
#include "market/MarketManager.h"
#include "player/PlayerData.h"
#include "ui/AlertManager.h"
#include "ui/CameraController.h"
#include "ui/FTUEManager.h"
#include "ui/GameHUDFooter.h"

namespace burrow {
namespace {

MainMenuTabController& Tab(engine::GameObject& footer, const char* name, const char* label, bool initiallyOn) {
  engine::ui::Button& button = layout::LabelledButton(footer, name, label);
  engine::GameObject& object = button.gameObject();
  auto& animator = object.AddComponent<engine::Animator>();
  animator.AddBool(MainMenuTabController::kIsPressed, false);
  animator.AddBool(MainMenuTabController::kIsVisible, true);
  animator.AddBool(MainMenuTabController::kIsClickable, true);
  auto& tab = object.AddComponent<MainMenuTabController>();
  tab.isInitiallyOn = initiallyOn;
  return tab;
}

}  // namespace

GameHUD& GameHUD::Build(engine::GameObject& root) {
  using namespace layout;
  using Tabs = GameHUDFooter;
  root.AddComponent<engine::ui::RectTransform>().Stretch();
  root.AddComponent<engine::ui::Canvas>().sortingOrder = 100;

  engine::GameObject& footerObject = Child(root, "Footer");
  auto& footer = footerObject.AddComponent<GameHUDFooter>();
  const auto bar = footer.refAs<GameHUDFooter>();
  struct TabDef {
    const char* name;
    const char* label;
    engine::Ref<MainMenuTabController> Tabs::*slot;
    void (Tabs::*click)();
  };
  // The shelter tab is the one pressed when the game comes up in the shelter view.
  const TabDef tabs[] = {
      {"MenuTabMarket", "MARKET", &Tabs::menuTabMarket, &Tabs::ClickMarket},
      {"MenuTabBuild", "BUILD", &Tabs::menuTabBuild, &Tabs::ClickBuild},
      {"MenuTabZizeriz", "SHELTER", &Tabs::menuTabZizeriz, &Tabs::ClickZizeriz},
      {"MenuTabMap", "MAP", &Tabs::menuTabMap, &Tabs::ClickMap},
      {"MenuTabEquipment", "EQUIPMENT", &Tabs::menuTabEquipment, &Tabs::ClickEquipment},
  };
  for (const TabDef& def : tabs) {
    MainMenuTabController& tab = Tab(footerObject, def.name, def.label, def.slot == &Tabs::menuTabZizeriz);
    footer.*def.slot = tab.refAs<MainMenuTabController>();
    OnClick(*tab.GetComponent<engine::ui::Button>(), bar, def.click);
  }

  auto& hud = root.AddComponent<GameHUD>();
  hud._footer = bar;
  engine::GameObject& marketTab = footer.menuTabMarket->gameObject();
  engine::GameObject& badgeObject = Child(marketTab, "CrateAlert");
  auto& badge = badgeObject.AddComponent<AlertNotification>();
  badge._alertType = AlertManager::AlertType::CRATE_AVAILABLE;
  badge._content = Child(badgeObject, "Dot").ref();
  badge._content->AddComponent<engine::ui::Image>();
  hud._crateAlertNotification = badge.refAs<AlertNotification>();

  hud._btnHC = LabelledButton(root, "HardCurrencyButton", "HC").refAs<engine::ui::Button>();
  engine::GameObject& indicator = Child(root, "FTUEIndicator");
  indicator.AddComponent<engine::ui::Image>();
  indicator.SetActive(false);
  hud._ftueIndicator = indicator.ref();
  return hud;
}

void GameHUD::Awake() {
  canClickMarket = canClickBuild = canClickZizeriz = canClickMap = canClickEquipment = true;
  if (_footer) {
    // The footer outlives no HUD: both go with the game scene.
    _footer->Setup([this] { OpenMarketCrates(); }, [this] { return canClickMarket; },  //
                   [this] { OpenMarket(); }, [this] { return canClickBuild; },         //
                   [this] { ChangeGameViewToZizeriz(); }, [this] { return canClickZizeriz; },
                   [this] { ChangeGameViewToMap(); }, [this] { return canClickMap; },  //
                   [this] { OpenWarehouse(); }, [this] { return canClickEquipment; });
  }
  FTUEManager::OnWasInitialized.Add(this, &GameHUD::FTUEInitialized);
  FTUEManager::OnStepApplied.Add(this, &GameHUD::StepApplied);
  FTUEManager::OnCompleted.Add(this, &GameHUD::FTUECompleted);
  GameEvents::OnFTUEStepWasCompleted.Add(this, &GameHUD::FTUEResetState);
  CameraController::OnWorldViewChanged.Add(this, &GameHUD::WorldViewChanged);
  GameEvents::OnCrateWasOpenedByPlayer.Add(
      this, [this](PlayerCrateRewardData, std::vector<PlayerItem>&) { CrateOpened(); });
}

void GameHUD::OnDestroy() {
  if (_footer) _footer->Setup({}, {}, {}, {}, {}, {}, {}, {}, {}, {});
  FTUEManager::OnWasInitialized.Remove(this, &GameHUD::FTUEInitialized);
  FTUEManager::OnStepApplied.Remove(this, &GameHUD::StepApplied);
  FTUEManager::OnCompleted.Remove(this, &GameHUD::FTUECompleted);
  GameEvents::OnFTUEStepWasCompleted.Remove(this, &GameHUD::FTUEResetState);
  CameraController::OnWorldViewChanged.Remove(this, &GameHUD::WorldViewChanged);
  GameEvents::OnCrateWasOpenedByPlayer.RemoveAll(this);
}

void GameHUD::OpenMarketCrates() { GameEvents::OnOpenMarket.Invoke(MarketManager::MarketFocusType::CRATES); }

void GameHUD::OpenMarket() { GameEvents::OnOpenMarket.Invoke(MarketManager::MarketFocusType::MODULES); }

void GameHUD::ChangeGameViewToZizeriz() {
  GameEvents::OnCloseMarketFromOutside.Invoke();
  if (worldView_) GameEvents::OnChangeGameView.Invoke();
}

void GameHUD::ChangeGameViewToMap() {
  GameEvents::OnCloseMarketFromOutside.Invoke();
  if (!worldView_) GameEvents::OnChangeGameView.Invoke();
}

void GameHUD::OpenWarehouse() {
  GameEvents::OnOpenWarehouse.Invoke();
  GameEvents::OnCloseMarketFromOutside.Invoke();
}

void GameHUD::FTUEInitialized() {
  const FTUEManager* ftue = FTUEManager::Instance();
  if (!ftue) return;
  const int current = ftue->GetCurrentStepIndex();
  canClickBuild = current >= ftue->GetStepIndex(FTUEStep::SELECT_MARKET_FIRST_TIME);
  canClickMap = current >= ftue->GetStepIndex(FTUEStep::GO_TO_GLOBAL_VIEW);
}

void GameHUD::StepApplied(FTUEStep step) {
  if (step == FTUEStep::SELECT_MARKET_FIRST_TIME) StartCoroutine(FTUESelectMarket());
}

engine::Routine GameHUD::FTUESelectMarket() {
  canClickMarket = false;
  canClickBuild = true;
  canClickZizeriz = false;
  canClickMap = false;
  canClickEquipment = false;
  if (_btnHC) _btnHC->interactable = false;
  _ftueState = true;
  co_await engine::WaitForSecondsRealtime{kFtueIndicatorDelay};
  // A step completed within the wait needs no pointer any more.
  if (_ftueState && _ftueIndicator) _ftueIndicator->SetActive(true);
}

void GameHUD::FTUEResetState() {
  canClickMarket = canClickBuild = canClickZizeriz = canClickMap = canClickEquipment = true;
  if (_btnHC) _btnHC->interactable = true;
  _ftueState = false;
}

void GameHUD::WorldViewChanged(bool worldView) {
  worldView_ = worldView;
  canClickMap = true;
  if (_footer) {
    _footer->ChangeActiveToggle(worldView ? GameHUDFooter::MenuTabType::MAP : GameHUDFooter::MenuTabType::ZIZERIZ);
  }
}

void GameHUD::CrateOpened() {
  const PlayerData* player = PlayerData::Instance();
  if (player && player->CratesAvailable() <= 0 && _crateAlertNotification) _crateAlertNotification->HideAlert();
}

}  // namespace burrow
