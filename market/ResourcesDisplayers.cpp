/*
 * Builds and runs a bar of five resource counters, laid out as a row by the header type and as a
 * column by the side type. Build creates the bar switched off, lets Furnish fill the arrays that
 * are indexed by kind, then switches it on, so that Awake counts counters which already exist.
 * After that ShowDisplayer keeps the shown count in step and reports changes through
 * OnDisplayersCountChanged, which the header uses for its spare layout object. Only the dwellers'
 * text is written here, by Refresh; the currency counters get HUD components that are handed their
 * texts.
 */
#include "market/ResourcesDisplayers.h"

#include "core/CustomNumberFormat.h"
#include "market/CurrencyHUD.h"
#include "market/TextNumericUpdateAnimated.h"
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

// The enum value doubles as the array slot, so the values must stay 0 to kKinds - 1 without gaps.
// The cast checks nothing; callers taking a kind from outside compare the result with kKinds
// first.
size_t Index(ResourcesHUD kind) { return static_cast<size_t>(kind); }

// Anchors are fractions of the parent, so a piece stretches with it. The inset is the total taken
// off the width and height, not the amount per side: {16, 0} makes the piece 16 units narrower
// than its anchored span.
void Place(engine::GameObject& o, engine::Vector2 min, engine::Vector2 max, engine::Vector2 inset = {}) {
  auto& rt = *o.GetComponent<engine::ui::RectTransform>();
  rt.anchorMin = min;
  rt.anchorMax = max;
  rt.sizeDelta = {-inset.x, -inset.y};
}

engine::ui::Text& Reading(engine::GameObject& parent, const char* name, const std::string& text, int fontSize) {
  engine::ui::Text& t = layout::Label(parent, name, text);
  t.fontSize = fontSize;
  t.raycastTarget = false;  // a reading: taps reach the button, or what lies behind
  return t;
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
  // Reached only by a value outside the enum; callers still get a valid string rather than null.
  return "";
}

// Both events lead to the same Refresh, since the dwellers' total can change in play or first
// become known when the game has initialized. Whatever is added here has to be removed in
// OnDestroy, as the events are static and outlive the bar.
void ResourcesDisplayers::Awake() {
  GameEvents::OnDwellersAmountHasChanged.Add(this, &ResourcesDisplayers::Refresh);
  GameEvents::OnInitialized.Add(this, &ResourcesDisplayers::Refresh);
  UpdateDisplayersCount();
}

void ResourcesDisplayers::OnDestroy() {
  GameEvents::OnDwellersAmountHasChanged.Remove(this, &ResourcesDisplayers::Refresh);
  GameEvents::OnInitialized.Remove(this, &ResourcesDisplayers::Refresh);
}

// Rewrites the whole dwellers' text, name and number together, because that counter has a single
// text. A bar without that text is left alone, and with no manager yet the reading is 0. The
// format groups thousands, so 1234 owned reads as "1,234" after the name.
void ResourcesDisplayers::Refresh() {
  engine::ui::Text* text = _texts[Index(ResourcesHUD::DWELLERS)].get();
  if (!text) return;
  const DwellersManager* dwellers = DwellersManager::Instance();
  const double owned = dwellers ? static_cast<double>(dwellers->AllDwellersUID.size()) : 0;
  text->text = std::string(Label(ResourcesHUD::DWELLERS)) + " " + detail::FormatCustomNumber(owned, "#,0");
}

// Recounts from the objects themselves, which picks up counters that were already off when the bar
// woke. The hook runs even if the count comes out as before, so a subclass gets its first layout
// here.
void ResourcesDisplayers::UpdateDisplayersCount() {
  _displayersEnabledCount = 0;
  for (const auto& counter : _displayers) {
    if (counter && counter->activeSelf()) ++_displayersEnabledCount;
  }
  OnDisplayersCountChanged();
}

void ResourcesDisplayers::EnableResourcesDisplayer(bool enable) { gameObject().SetActive(enable); }

bool ResourcesDisplayers::Enabled() const { return gameObject().activeSelf(); }

bool ResourcesDisplayers::Shown(ResourcesHUD kind) const {
  const size_t i = Index(kind);
  if (i >= kKinds) return false;
  const auto& counter = _displayers[i];
  return counter && counter->activeSelf();
}

// Asking for the state a counter is already in changes nothing, which keeps the running count
// right: hiding FOOD twice with five shown gives 4, not 3. A missing counter or an unknown kind is
// ignored as well.
void ResourcesDisplayers::ShowDisplayer(bool show, ResourcesHUD kind) {
  const size_t i = Index(kind);
  if (i >= kKinds) return;
  const auto& counter = _displayers[i];
  if (!counter || counter->activeSelf() == show) return;
  _displayersEnabledCount += show ? 1 : -1;
  // The hook runs before the counter itself is switched, so an override must go by
  // _displayersEnabledCount and not by the counters' active state.
  OnDisplayersCountChanged();
  counter->SetActive(show);
}

void ResourcesDisplayers::ShowDisplayer(bool show, const std::vector<ResourcesHUD>& kinds) {
  for (ResourcesHUD kind : kinds) ShowDisplayer(show, kind);
}

// With the default most of 5, four shown counters switch the extra object on and the fifth
// switches it off.
void ResourcesDisplayerHeader::OnDisplayersCountChanged() {
  if (_auxLayoutObject) _auxLayoutObject->SetActive(_displayersEnabledCount < _maxDisplayersCount);
}

ResourcesDisplayerHeader& ResourcesDisplayerHeader::Build(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& bar = layout::Child(parent, name);
  bar.SetActive(false);  // wakes with its counters in place
  auto& displayers = bar.AddComponent<ResourcesDisplayerHeader>();
  // Set before the bar is switched on, because the count made on waking already reaches for this
  // object through the hook.
  displayers._auxLayoutObject = layout::Child(bar, "AuxLayout").ref();
  displayers.Furnish(false);
  bar.SetActive(true);
  return displayers;
}

ResourcesDisplayerSide& ResourcesDisplayerSide::Build(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& bar = layout::Child(parent, name);
  bar.SetActive(false);
  auto& displayers = bar.AddComponent<ResourcesDisplayerSide>();
  displayers.Furnish(true);
  bar.SetActive(true);
  return displayers;
}

// Makes each counter in kind order and records its parts under the same index. Arrays for parts a
// kind lacks keep an empty Ref: only capped kinds fill _buttons, _capacities and _fills.
void ResourcesDisplayers::Furnish(bool vertical) {
  engine::GameObject& bar = gameObject();
  for (size_t i = 0; i < kKinds; ++i) {
    const auto kind = static_cast<ResourcesHUD>(i);
    const bool capped = kind == ResourcesHUD::SOFT_COINS || kind == ResourcesHUD::FOOD || kind == ResourcesHUD::GUNPOWDER;
    engine::GameObject* counter = nullptr;
    if (capped) {
      // A button (to buy more): the name over the amount and "/" capacity, the bar below.
      engine::ui::Button& button = layout::LabelledButton(bar, Label(kind), "");
      counter = &button.gameObject();
      // Looked up before the amount and capacity texts are added, so the search cannot return one
      // of those instead of the button's own label.
      engine::ui::Text& label = *counter->GetComponentInChildren<engine::ui::Text>();
      label.text = Label(kind);
      label.fontSize = 24;
      label.raycastTarget = false;
      engine::ui::Text& amount = Reading(*counter, "Amount", "", 34);
      amount.gameObject().AddComponent<TextNumericUpdateAnimated>();
      engine::ui::Text& capacity = Reading(*counter, "Capacity", "", 26);
      engine::GameObject& track = layout::Child(*counter, "Bar");
      if (vertical) {
        // A row of the narrow column: name, amount and capacity abreast over a thin bar, as
        // three stacked lines would shrink below legible in a small window.
        Place(label.gameObject(), {0, 0.22f}, {0.4f, 1}, {8, 0});
        Place(amount.gameObject(), {0.4f, 0.22f}, {0.7f, 1}, {4, 0});
        Place(capacity.gameObject(), {0.7f, 0.22f}, {1, 1}, {4, 0});
        Place(track, {0, 0.04f}, {1, 0.2f}, {8, 0});
      } else {
        // In a row there is height to stack: the name takes the top 40%, amount and capacity share
        // the middle left and right, and the bar runs along the bottom.
        Place(label.gameObject(), {0, 0.6f}, {1, 1}, {16, 0});
        Place(amount.gameObject(), {0, 0.2f}, {0.5f, 0.62f}, {8, 0});
        Place(capacity.gameObject(), {0.5f, 0.2f}, {1, 0.62f}, {8, 0});
        Place(track, {0, 0.04f}, {1, 0.18f}, {16, 0});
      }
      auto& back = track.AddComponent<engine::ui::Image>();
      back.color = {0.08f, 0.08f, 0.1f, 1};
      back.raycastTarget = false;
      engine::GameObject& fillObject = layout::Child(track, "Fill");
      Place(fillObject, {0, 0}, {1, 1});
      auto& fill = fillObject.AddComponent<engine::ui::Image>();
      fill.type = engine::ui::Image::Type::Filled;
      fill.color = {0.35f, 0.75f, 0.35f, 1};
      fill.raycastTarget = false;
      fill.set_fillAmount(0);
      // The three capped kinds are exactly the three tested below, so hud is set before it is
      // used. A further capped kind needs its own line here, or the null pointer would be
      // dereferenced.
      CurrencyHUD* hud = nullptr;
      if (kind == ResourcesHUD::SOFT_COINS) hud = &counter->AddComponent<CurrencyHUD_SC>();
      if (kind == ResourcesHUD::FOOD) hud = &counter->AddComponent<CurrencyHUD_Food>();
      if (kind == ResourcesHUD::GUNPOWDER) hud = &counter->AddComponent<CurrencyHUD_Gunpowder>();
      hud->currentCurrencyText = amount.refAs<engine::ui::Text>();
      hud->maxCapacityText = capacity.refAs<engine::ui::Text>();
      hud->_imgProgressBarFill = fill.refAs<engine::ui::Image>();
      _buttons[i] = button.refAs<engine::ui::Button>();
      _texts[i] = amount.refAs<engine::ui::Text>();
      _labels[i] = label.refAs<engine::ui::Text>();
      _capacities[i] = capacity.refAs<engine::ui::Text>();
      _fills[i] = fill.refAs<engine::ui::Image>();
    } else if (kind == ResourcesHUD::HARD_COINS) {
      counter = &layout::Child(bar, Label(kind));
      engine::ui::Text& label = Reading(*counter, "Label", Label(kind), 24);
      engine::ui::Text& amount = Reading(*counter, "Amount", "", 34);
      if (vertical) {
        Place(label.gameObject(), {0, 0.22f}, {0.4f, 1}, {8, 0});
        Place(amount.gameObject(), {0.4f, 0.22f}, {1, 1}, {4, 0});
      } else {
        Place(label.gameObject(), {0, 0.6f}, {1, 1}, {16, 0});
        Place(amount.gameObject(), {0, 0.2f}, {1, 0.62f}, {16, 0});
      }
      counter->AddComponent<MainHardCurrencyHUD>()._txtAmount = amount.refAs<engine::ui::Text>();
      _texts[i] = amount.refAs<engine::ui::Text>();
      _labels[i] = label.refAs<engine::ui::Text>();
    } else {
      engine::ui::Text& text = Reading(bar, Label(kind), Label(kind), 36);
      counter = &text.gameObject();
      _texts[i] = text.refAs<engine::ui::Text>();
      // Name and number share one text here, so the label entry points at the same object as the
      // amount.
      _labels[i] = _texts[i];
    }
    // An equal share of the bar each, so that buttons and readings line up alike.
    const float n = static_cast<float>(kKinds);
    // For SOFT_COINS, kind 0, the share is 0 to 0.2. In a row that is the leftmost fifth; in a
    // column the y anchors are flipped to 0.8 to 1, since y grows upwards and the first kind
    // belongs at the top.
    const float from = static_cast<float>(i) / n, to = static_cast<float>(i + 1) / n;
    if (vertical) {
      Place(*counter, {0, 1 - to}, {1, 1 - from}, {0, 6});
    } else {
      Place(*counter, {from, 0}, {to, 1}, {8, 0});
    }
    _displayers[i] = counter->ref();
  }
}

}  // namespace burrow
