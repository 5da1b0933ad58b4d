#include "market/ResourcesDisplayers.h"

#include "core/CustomNumberFormat.h"
#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "core/ResourceWords.h"
#include "dwellers/DwellersManager.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "player/PlayerData.h"

namespace burrow {

namespace {

size_t Index(ResourcesHUD kind) { return static_cast<size_t>(kind); }

std::string Amount(ResourcesHUD kind) {
  const PlayerData* player = PlayerData::Instance();
  if (!player) return "-";
  double value = 0;
  switch (kind) {
    case ResourcesHUD::SOFT_COINS: value = player->Money; break;
    case ResourcesHUD::HARD_COINS: value = player->HardCurrency; break;
    case ResourcesHUD::FOOD: value = player->Food; break;
    case ResourcesHUD::GUNPOWDER: value = player->Gunpowder; break;
    case ResourcesHUD::DWELLERS: {
      const DwellersManager* dwellers = DwellersManager::Instance();
      value = dwellers ? static_cast<double>(dwellers->AllDwellersUID.size()) : 0;  // the owned ones
      break;
    }
  }
  return detail::FormatCustomNumber(value, "#,0");
}

}  // namespace

const char* ResourcesDisplayers::Label(ResourcesHUD kind) {
  switch (kind) {
    case ResourcesHUD::SOFT_COINS: return ResourceWords::kMoney;
    case ResourcesHUD::HARD_COINS: return ResourceWords::kGold;
    case ResourcesHUD::FOOD: return ResourceWords::kFood;
    case ResourcesHUD::GUNPOWDER: return ResourceWords::kGunpowder;
    case ResourcesHUD::DWELLERS: return ResourceWords::kDwellers;
  }
  return "";
}

void ResourcesDisplayers::Awake() {
  for (engine::Event<>* changed : {&GameEvents::OnSoftCurrencyHasChanged, &GameEvents::OnHardCurrencyHasChanged,
                                   &GameEvents::OnFoodHasChanged, &GameEvents::OnGunpowderHasChanged,
                                   &GameEvents::OnDwellersAmountHasChanged, &GameEvents::OnInitialized}) {
    changed->Add(this, &ResourcesDisplayers::Refresh);
  }
}

void ResourcesDisplayers::OnDestroy() {
  for (engine::Event<>* changed : {&GameEvents::OnSoftCurrencyHasChanged, &GameEvents::OnHardCurrencyHasChanged,
                                   &GameEvents::OnFoodHasChanged, &GameEvents::OnGunpowderHasChanged,
                                   &GameEvents::OnDwellersAmountHasChanged, &GameEvents::OnInitialized}) {
    changed->Remove(this, &ResourcesDisplayers::Refresh);
  }
}

void ResourcesDisplayers::Refresh() {
  for (size_t i = 0; i < kKinds; ++i) {
    const auto kind = static_cast<ResourcesHUD>(i);
    if (_texts[i]) _texts[i]->text = std::string(Label(kind)) + " " + Amount(kind);
  }
}

void ResourcesDisplayers::EnableResourcesDisplayer(bool enable) { gameObject().SetActive(enable); }

bool ResourcesDisplayers::Enabled() const { return gameObject().activeSelf(); }

bool ResourcesDisplayers::Shown(ResourcesHUD kind) const {
  const auto& counter = _displayers[Index(kind)];
  return counter && counter->activeSelf();
}

void ResourcesDisplayers::ShowDisplayer(bool show, ResourcesHUD kind) {
  const auto& counter = _displayers[Index(kind)];
  if (!counter || counter->activeSelf() == show) return;
  counter->SetActive(show);
  visible_ += show ? 1 : -1;
}

void ResourcesDisplayers::ShowDisplayer(bool show, const std::vector<ResourcesHUD>& kinds) {
  for (ResourcesHUD kind : kinds) ShowDisplayer(show, kind);
}

ResourcesDisplayers& ResourcesDisplayers::Build(engine::GameObject& parent, const std::string& name, bool vertical) {
  engine::GameObject& bar = layout::Child(parent, name);
  bar.SetActive(false);  // wakes with its counters in place
  auto& displayers = bar.AddComponent<ResourcesDisplayers>();
  for (size_t i = 0; i < kKinds; ++i) {
    const auto kind = static_cast<ResourcesHUD>(i);
    const bool tappable = kind == ResourcesHUD::SOFT_COINS || kind == ResourcesHUD::FOOD || kind == ResourcesHUD::GUNPOWDER;
    engine::GameObject* counter = nullptr;
    engine::ui::Text* text = nullptr;
    if (tappable) {
      engine::ui::Button& button = layout::LabelledButton(bar, Label(kind), "");
      text = button.gameObject().GetComponentInChildren<engine::ui::Text>();
      // Over the whole button, not flowed below its margin: the reading keeps its size.
      auto& label = *text->GetComponent<engine::ui::RectTransform>();
      label.anchorMin = {0, 0};
      label.anchorMax = {1, 1};
      label.sizeDelta = {-16, 0};
      displayers._buttons[i] = button.refAs<engine::ui::Button>();
      counter = &button.gameObject();
    } else {
      text = &layout::Label(bar, Label(kind), Label(kind));
      counter = &text->gameObject();
    }
    text->fontSize = 36;
    text->raycastTarget = false;  // a reading: taps reach the button, or what lies behind
    // An equal share of the bar each, so that buttons and readings line up alike.
    auto& rt = *counter->GetComponent<engine::ui::RectTransform>();
    const float n = static_cast<float>(kKinds);
    const float from = static_cast<float>(i) / n, to = static_cast<float>(i + 1) / n;
    if (vertical) {
      rt.anchorMin = {0, 1 - to};
      rt.anchorMax = {1, 1 - from};
      rt.sizeDelta = {0, -6};
    } else {
      rt.anchorMin = {from, 0};
      rt.anchorMax = {to, 1};
      rt.sizeDelta = {-8, 0};
    }
    displayers._displayers[i] = counter->ref();
    displayers._texts[i] = text->refAs<engine::ui::Text>();
  }
  bar.SetActive(true);
  return displayers;
}

}  // namespace burrow
