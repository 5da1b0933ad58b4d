/*
 * Keeps a character's health bar and number current from two sources. Start looks up the Health
 * component and the character record and subscribes to the health events, while Update polls the
 * stored record outside battle. Both routes end in HealthChanged, which draws the values; Dead and
 * Revive also switch the canvas off and on.
 */
#include <charconv>

#include "backend/records/UnitInfoData.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/CharacterBattleParts.h"
#include "dwellers/Health.h"
#include "engine/Engine.h"

namespace burrow {

namespace {
// No decimals for a whole value.
std::string Shortest(float value) {
  char text[32];
  // Writes the shortest text that reads back as the same float: 12 gives "12" and 12.5 gives
  // "12.5". to_chars adds no terminator, so the string is built from the range.
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc{} ? std::string(text, end) : std::to_string(value);
}

template <class T>
T* Up(engine::Transform* from) {
  // The search begins at the given object itself, so the closest owner up the hierarchy wins.
  for (engine::Transform* t = from; t; t = t->parent()) {
    if (T* found = t->gameObject().GetComponent<T>()) return found;
  }
  return nullptr;
}
}  // namespace

void HealthHUD::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) _canvas = canvas->refAs<engine::ui::Canvas>();
}

void HealthHUD::Start() {
  // A reference that is already set is kept; the hierarchy is searched only for a missing one.
  if (!_health) {
    if (Health* h = Up<Health>(&transform())) _health = h->refAs<Health>();
  }
  if (!_characterBase) {
    if (CharacterBase* c = Up<CharacterBase>(&transform())) _characterBase = c->refAs<CharacterBase>();
  }
  if (Health* health = _health.get()) {
    health->OnHealthChanged.Add(this, &HealthHUD::HealthChanged);
    health->OnDead.Add(this, &HealthHUD::Dead);
    health->OnRevive.Add(this, &HealthHUD::Revive);
    _subscribed = true;
  }
  if (const CharacterBase* character = _characterBase.get()) _dwellerData = character->UnitInfo();
  if (!_dwellerData) return;
  HealthChanged(static_cast<float>(_dwellerData->Health), static_cast<float>(_dwellerData->MaxHealth));
  // The bar stays hidden until a later HealthChanged finds health below the maximum.
  if (engine::GameObject* bar = _progressBar.get()) bar->SetActive(false);
}

void HealthHUD::OnDestroy() {
  // Start may not have run or may have found no Health, and then there is nothing to remove.
  if (!_subscribed) return;
  if (Health* health = _health.get()) {
    health->OnHealthChanged.Remove(this, &HealthHUD::HealthChanged);
    health->OnDead.Remove(this, &HealthHUD::Dead);
    health->OnRevive.Remove(this, &HealthHUD::Revive);
  }
}

void HealthHUD::Update() {
  // Once Hide has set the flag, polling must stop, or HealthChanged would switch the bar back on
  // for a wounded dweller.
  if (!_dwellerData || _wasHidden) return;
  const CharacterBase* character = _characterBase.get();
  // In battle the fight's hit points are shown, not the stored ones.
  if (_dwellerData->InBattle || (character && character->IsOnBattle())) return;
  HealthChanged(static_cast<float>(_dwellerData->Health), static_cast<float>(_dwellerData->MaxHealth));
}

void HealthHUD::HealthChanged(float health, float maxHealth) {
  engine::ui::Image* fill = _imgFillBar.get();
  // Skips the redraw only when the bar is already drawn full, so the step up to full health still
  // gets through.
  if (health >= maxHealth && fill && fill->fillAmount() >= 1) return;
  const Health* h = _health.get();
  // The component's own maximum takes precedence for the fill: 30 of 120 fills 0.25. A maximum of
  // 0 gives an empty bar instead of a division by zero.
  const float max = h ? h->MaxHealth() : maxHealth;
  if (fill) fill->set_fillAmount(max > 0 ? health / max : 0);
  if (engine::ui::Text* text = _txtCurrentValue.get()) text->text = Shortest(health);
  if (engine::GameObject* bar = _progressBar.get()) bar->SetActive(health < maxHealth);
}

void HealthHUD::Dead() {
  if (engine::ui::Image* fill = _imgFillBar.get()) fill->set_fillAmount(0);
  if (engine::ui::Text* text = _txtCurrentValue.get()) text->text = "0";
  if (engine::ui::Canvas* canvas = _canvas.get()) canvas->set_enabled(false);
}

void HealthHUD::Revive(float health) {
  const Health* h = _health.get();
  HealthChanged(health, h ? h->MaxHealth() : health);
  if (engine::ui::Canvas* canvas = _canvas.get()) canvas->set_enabled(true);
}

void HealthHUD::Hide() {
  _wasHidden = true;
  if (engine::GameObject* bar = _progressBar.get()) {
    bar->SetActive(false);
  } else {
    // Without a separate bar object, the whole object is switched off.
    gameObject().SetActive(false);
  }
}

}  // namespace burrow
