/*
 * Shows the health and damage of battle units by listening to their Health. Three displays do so:
 * a bar with fill and value, floating numbers created anew per hit, and a fixed set of text fields
 * used in turn. They connect in Awake or Start and disconnect in OnDestroy, so a Health has to be
 * in place by then or the display stays silent. For a floating number, BattleDamageResponse makes
 * the object from a template and calls Show, which ends by scheduling the object's destruction.
 */
#include "battle/units/BattleUnitHUDs.h"

#include <charconv>
#include <cmath>

#include "core/AssetManager.h"
#include "core/VisualBehaviours.h"
#include "dwellers/CharacterBattleParts.h"
#include "dwellers/Health.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "player/PlayerData.h"

namespace burrow {

std::string ShortestNumber(float value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  // to_chars writes no terminating zero, so the string is built from the range up to end.
  return error == std::errc{} ? std::string(text, end) : std::to_string(value);
}

// ---- enemy bar

void EnemyHealthHUD::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) _canvas = canvas->refAs<engine::ui::Canvas>();
}

void EnemyHealthHUD::Start() {
  if (!_health) {
    // Starts at the bar's own object and climbs to the root; the nearest Health wins.
    for (engine::Transform* t = &transform(); t && !_health; t = t->parent()) {
      if (Health* h = t->gameObject().GetComponent<Health>()) _health = h->refAs<Health>();
    }
  }
  Health* health = _health.get();
  if (!health) return;
  health->OnHealthChanged.Add(this, &EnemyHealthHUD::HealthChanged);
  health->OnDead.Add(this, &EnemyHealthHUD::Dead);
  health->OnRevive.Add(this, &EnemyHealthHUD::Revive);
  _subscribed = true;
  HealthChanged(health->CurrentHealth(), health->MaxHealth());
  // Overrides the visibility HealthChanged has just set: a unit that starts hurt shows its bar
  // from the next change on.
  if (engine::GameObject* bar = _progressBar.get()) bar->SetActive(false);
}

void EnemyHealthHUD::OnDestroy() {
  if (!_subscribed) return;
  if (Health* health = _health.get()) {
    health->OnHealthChanged.Remove(this, &EnemyHealthHUD::HealthChanged);
    health->OnDead.Remove(this, &EnemyHealthHUD::Dead);
    health->OnRevive.Remove(this, &EnemyHealthHUD::Revive);
  }
}

void EnemyHealthHUD::HealthChanged(float health, float maxHealth) {
  const Health* h = _health.get();
  const float max = h ? h->MaxHealth() : maxHealth;
  // A maximum of 0 gives an empty bar instead of a division by zero; 59 of 80 gives 0.7375.
  if (engine::ui::Image* fill = _imgFillBar.get()) fill->set_fillAmount(max > 0 ? health / max : 0);
  if (engine::ui::Text* text = _txtCurrentValue.get()) text->text = ShortestNumber(health);
  if (engine::GameObject* bar = _progressBar.get()) bar->SetActive(health < maxHealth);
}

void EnemyHealthHUD::Dead() {
  if (engine::ui::Image* fill = _imgFillBar.get()) fill->set_fillAmount(0);
  if (engine::ui::Text* text = _txtCurrentValue.get()) text->text = "0";
  // The canvas goes off and not the bar's object, so a later HealthChanged may switch the bar
  // without bringing the display back. Revive has to enable the canvas again.
  if (engine::ui::Canvas* canvas = _canvas.get()) canvas->set_enabled(false);
}

void EnemyHealthHUD::Revive(float health) {
  const Health* h = _health.get();
  // The event brings no maximum. Without a Health the value stands for both, which counts as full
  // and hides the bar.
  HealthChanged(health, h ? h->MaxHealth() : health);
  if (engine::ui::Canvas* canvas = _canvas.get()) canvas->set_enabled(true);
}

// ---- floating numbers

BattleTextDamage::Look BattleTextDamage::LookOf(float aDamage, CConstants::DamageTypes aKind, int aDefaultFontSize) {
  using K = CConstants::DamageTypes;
  // The cast cuts toward zero: 12.7 becomes 12 and 0.9 becomes 0.
  const std::string value = std::to_string(static_cast<int64_t>(aDamage));
  AssetManager* assets = AssetManager::Instance();
  const auto color = [assets](K kind) { return assets ? assets->GetDamageTextColor(kind) : engine::Color::white(); };
  switch (aKind) {
    case K::NORMAL: return {value, color(K::NORMAL), aDefaultFontSize};
    case K::CRITICAL: return {value, color(K::CRITICAL), aDefaultFontSize + 20};
    case K::EVADED: return {"Evaded", engine::Color::white(), aDefaultFontSize - 20};
    case K::CHEMICAL: return {value, color(K::CHEMICAL), aDefaultFontSize};
    case K::CHEMICAL_CRITICAL: return {value, color(K::CHEMICAL_CRITICAL), aDefaultFontSize + 20};
  }
  return {value, engine::Color::white(), aDefaultFontSize};
}

void BattleTextDamage::Awake() {
  if (!_txtValue) {
    if (auto* text = gameObject().GetComponentInChildren<engine::ui::Text>()) _txtValue = text->refAs<engine::ui::Text>();
  }
  // Read before Show changes the size, so the steps of 20 are taken from the template's own size.
  if (engine::ui::Text* text = _txtValue.get()) _defaultFontSize = text->fontSize;
}

void BattleTextDamage::Show(float aDamage, CConstants::DamageTypes aKind, engine::Transform* aPivot,
                            engine::Camera* aCamera) {
  if (auto* billboard = GetComponent<BillboardBehavior>()) billboard->SetCamera(aCamera);
  const Look look = LookOf(aDamage, aKind, _defaultFontSize);
  if (engine::ui::Text* text = _txtValue.get()) {
    text->text = look.text;
    text->color = look.color;
    text->fontSize = look.fontSize;
  }
  if (aPivot) gameObject().SetParent(&aPivot->gameObject());
  // Set after SetParent, because these values are relative to the new parent.
  transform().localScale = {1, 1, 1};
  transform().localRotation = engine::Quaternion{};
  // Uniform in the disc: the square root keeps the centre from crowding. Its own generator,
  // so that a drawn battle draws the same fight as a headless one.
  static engine::Rng rng = [] {
    engine::Rng r;
    r.InitState(17);
    return r;
  }();
  // A draw of 0.25 gives half the radius, and the circle of half the radius holds a quarter of the
  // disc's area.
  const float r = _centerOffsetRadius * std::sqrt(rng.Value());
  const float a = rng.Range(0.0f, 6.2831853f);
  transform().localPosition = {r * std::cos(a), r * std::sin(a), 0};
  float duration = 0;
  if (auto* floating = GetComponent<FloatingBehavior>()) {
    floating->StartMovement();
    duration = floating->Duration();
  }
  // Half a second longer than the movement; without a FloatingBehavior the number lives for that
  // half second.
  StartCoroutine(DestroyLater(duration + 0.5f));
}

engine::Routine BattleTextDamage::DestroyLater(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  engine().Destroy(gameObject());
}

void BattleDamageResponse::Awake() {
  if (Health* h = GetComponent<Health>()) {
    _health = h->refAs<Health>();
    h->OnTakeDamage.Add(this, &BattleDamageResponse::TakeDamage);
  }
}

void BattleDamageResponse::OnDestroy() {
  if (Health* h = _health.get()) h->OnTakeDamage.Remove(this, &BattleDamageResponse::TakeDamage);
}

void BattleDamageResponse::SetBattleCamera(engine::Camera* aCamera) {
  _camera = aCamera ? aCamera->refAs<engine::Camera>() : engine::Ref<engine::Camera>();
}

void BattleDamageResponse::TakeDamage(float aDamage, CConstants::DamageTypes aKind) {
  if (_textDamagePrefab.empty()) return;
  const PlayerData* player = PlayerData::Instance();
  if (player && player->FTUEInProgress()) return;
  engine::GameObject* number = engine().Instantiate(_textDamagePrefab);
  if (!number) return;
  BattleTextDamage* text = number->GetComponent<BattleTextDamage>();
  if (!text) {
    // Without the component nothing would fill the instance or destroy it later, so it is removed
    // here.
    engine().Destroy(*number);
    return;
  }
  // With player data its battle camera is used, even if that is null; _camera counts when there is
  // no player data.
  engine::Camera* camera = player ? player->CameraBattle.get() : _camera.get();
  engine::Transform* pivot = _pivotTextDamage ? _pivotTextDamage.get() : &transform();
  text->Show(aDamage, aKind, pivot, camera);
}

// ---- the pool

void BattleDamageHUD::Awake() {
  if (Health* h = _health.get()) {
    h->OnTakeDamage.Add(this, &BattleDamageHUD::TakeDamage);
    _subscribed = true;
  }
  for (const auto& text : _txtsDamage) {
    if (text) text->gameObject().SetActive(false);
  }
}

void BattleDamageHUD::OnDestroy() {
  if (!_subscribed) return;
  if (Health* h = _health.get()) h->OnTakeDamage.Remove(this, &BattleDamageHUD::TakeDamage);
}

void BattleDamageHUD::TakeDamage(float aDamage, CConstants::DamageTypes) {
  if (_txtsDamage.empty()) return;
  // The index wraps at the next hit and not when it is increased, so after the last field it
  // equals the size. HideLater relies on this: with two fields, a hit in field 1 leaves 2, which
  // matches 1 + 1, and the field is given back.
  if (_currentIndex >= static_cast<int>(_txtsDamage.size())) _currentIndex = 0;
  if (engine::ui::Text* text = _txtsDamage[static_cast<size_t>(_currentIndex)].get()) {
    text->text = ShortestNumber(aDamage);
    text->gameObject().SetActive(true);
  }
  StartCoroutine(HideLater(_currentIndex));
  ++_currentIndex;
}

// The index is used again after the wait, so _txtsDamage must not shrink while a timer runs.
engine::Routine BattleDamageHUD::HideLater(int index) {
  co_await engine::WaitForSeconds{_timeVisible};
  if (engine::ui::Text* text = _txtsDamage[static_cast<size_t>(index)].get()) text->gameObject().SetActive(false);
  // No later hit took a field meanwhile: this one is free again.
  if (_currentIndex == index + 1) _currentIndex = index;
}

}  // namespace burrow
