/*
 * Runs the power-ups a player takes into battle. The manager's Init counts the equipped list per
 * type and hands buttons their callbacks. A press goes through ButtonPressed to a Use method,
 * where Take lowers the count and spends the item; where an effect follows, the other buttons go
 * on cooldown and a coroutine carries it over time. The button learns whether the press was
 * accepted by comparing the count before and after. Effects read their numbers from the power-up's
 * JSON config and hold units through Ref, as units can go away between frames.
 */
#include "battle/powerups/PowerUpsBattle.h"

#include <algorithm>
#include <string>
#include <cmath>
#include <nlohmann/json.hpp>

#include "battle/BaseEnemy.h"
#include "battle/BattleManager.h"
#include "battle/EnemyAttackController.h"
#include "battle/units/PowerUpParticles.h"
#include "core/AssetManager.h"
#include "core/signin/TitleData.h"
#include "dwellers/CharacterAttackController.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/CombatUnit.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/Health.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"

namespace burrow {

namespace {

using Type = Powerup::PowerupType;

// Parsing without exceptions yields a discarded value for bad text, which isn't an object. The
// empty object returned instead lets Key look things up and fall back, so a malformed config gives
// an effect of zero strength and not an error.
nlohmann::json Config(const Powerup& p) {
  nlohmann::json config = nlohmann::json::parse(p.config, nullptr, false);
  return config.is_object() ? config : nlohmann::json::object();
}

// The fallback also fixes the type: 0 reads an int, so 12.7 becomes 12, and 0.0f reads a float. A
// number written as a string, such as "5", counts as missing.
template <class T>
T Key(const nlohmann::json& config, const char* key, T fallback) {
  const auto it = config.find(key);
  return it != config.end() && it->is_number() ? it->get<T>() : fallback;
}

// Returns null for an empty list, so callers that dereference the result rule that out first,
// through Take. The draw has to stay below the list's size: with three entries the index is 0, 1
// or 2.
template <class T>
T* Pick(const std::vector<T*>& list) {
  if (list.empty()) return nullptr;
  return list[static_cast<size_t>(CombatUnit::Random().Range(0, static_cast<int>(list.size())))];
}

// Health takes whole points: a tick's fraction is carried on, so that the whole heal arrives.
struct WholeHeal {
  float carried = 0;
  void Tick(Health& health, float amount) {
    // Ticks of 0.4 carry 0.4, then 0.8, then 1.2, which heals 1 and keeps 0.2. The small margin
    // lets a sum that rounding left at 0.99999 count as 1; the carry may then be a hair below
    // zero, and the next tick makes it good.
    carried += amount;
    const float whole = std::floor(carried + 1e-4f);
    carried -= whole;
    if (whole > 0) health.Heal(whole);
  }
};

}  // namespace

// ---- the button

std::string UIUsePowerUpButton::KindName(Powerup::PowerupType type) {
  if (type == Type::NONE) return {};
  for (const Powerup& powerup : TitleData::powerupData.powerups) {
    if (powerup.type == type && !powerup.name.empty()) return powerup.name;
  }
  return {};
}

// _listening is set only once a Button was found, so a repeated call can't add a second listener
// that would fire each press twice.
void UIUsePowerUpButton::Start() {
  if (_listening) return;
  if (auto* button = GetComponent<engine::ui::Button>()) {
    button->onClick.AddSceneListener(*this, &UIUsePowerUpButton::ButtonPressed);
    _listening = true;
  }
}

bool UIUsePowerUpButton::Interactable() const {
  const auto* button = GetComponent<engine::ui::Button>();
  return button && button->interactable;
}

void UIUsePowerUpButton::SetInteractable(bool value) {
  if (auto* button = GetComponent<engine::ui::Button>()) button->interactable = value;
}

void UIUsePowerUpButton::Init(Powerup::PowerupType aType, std::function<void()> aCallBack) {
  _type = aType;
  if (aType != Type::NONE) {
    if (AssetManager* assets = AssetManager::Instance(); assets && assets->powerupCollection) {
      engine::ui::SpriteRef sprite;
      engine::Color spriteColor, backgroundColor;
      assets->GetPowerupAsset(aType, sprite, spriteColor, backgroundColor);
      if (engine::ui::Image* background = _backgroundImage.get()) background->color = backgroundColor;
      if (engine::ui::Image* icon = _iconImage.get()) {
        icon->sprite = sprite;
        icon->color = spriteColor;
      }
    }
  }
  if (engine::ui::Text* name = _txtName.get()) name->text = KindName(aType);
  OnButtonPressed = std::move(aCallBack);
  // Has to be cleared before StartCooldown, which returns at once on a used button and would leave
  // it covered.
  _alreadyUsed = false;
  StartCooldown(_initialCooldown);
}

// Locks and covers the button, then opens it in the same call for a zero or negative time, or
// leaves that to Countdown. A used button is left alone, which keeps the pressed one shut when its
// own effect starts the cooldowns.
void UIUsePowerUpButton::StartCooldown(float tCooldown) {
  if (_alreadyUsed) return;
  SetInteractable(false);
  if (engine::ui::Image* cover = _coolDownSprite.get()) cover->set_fillAmount(1);
  if (tCooldown <= 0) {
    if (engine::ui::Image* cover = _coolDownSprite.get()) cover->set_fillAmount(0);
    SetInteractable(true);
    return;
  }
  StartCoroutine(Countdown(tCooldown));
}

engine::Routine UIUsePowerUpButton::Countdown(float tCooldown) {
  float left = tCooldown;
  while (left > 0) {
    // A used button stays covered.
    if (_alreadyUsed) co_return;
    const float dt = engine().deltaTime();
    // With 10 seconds and a frame of 0.5 the cover shrinks by 0.05. The last frame rarely lands on
    // zero exactly, so the fill is set to 0 after the loop.
    if (engine::ui::Image* cover = _coolDownSprite.get()) cover->set_fillAmount(cover->fillAmount() - dt / tCooldown);
    left -= dt;
    co_await engine::NextFrame{};
  }
  // The loop's own check ran before the wait, so a press during the last wait is caught only here.
  if (_alreadyUsed) co_return;
  if (engine::ui::Image* cover = _coolDownSprite.get()) cover->set_fillAmount(0);
  SetInteractable(true);
}

// The button can't see why a Use method declined, so it compares the type's count before and after
// the callback. With no enemy alive, a sniper press leaves the count at 1, and the used flag, lock
// and cover go back to their earlier values. With no manager there is nothing to compare and the
// button stays used.
void UIUsePowerUpButton::ButtonPressed() {
  if (_alreadyUsed || !OnButtonPressed) return;
  // The press is refused (the button stays as it was) when the power-up has nothing to act on.
  const auto* manager = CPowerUpsBattleManager::Instance();
  const int before = manager ? manager->Available(_type) : 0;
  const bool wasInteractable = Interactable();
  const float fill = CooldownFill();
  // Marked used before the callback, since the callback reaches StartCooldowns, which would
  // otherwise start a countdown on this button and open it again.
  _alreadyUsed = true;
  SetInteractable(false);
  if (engine::ui::Image* cover = _coolDownSprite.get()) cover->set_fillAmount(1);
  OnButtonPressed();
  if (!manager || manager->Available(_type) != before) return;
  _alreadyUsed = false;
  SetInteractable(wasInteractable);
  if (engine::ui::Image* cover = _coolDownSprite.get()) cover->set_fillAmount(fill);
}

// ---- the manager

void CPowerUpsBattleManager::Awake() {
  if (_instance && _instance.get() != this) {
    _duplicate = true;
    engine().Destroy(gameObject());
    return;
  }
  _instance = refAs<CPowerUpsBattleManager>();
  BattleManager::OnBattleEnd.Add(this, &CPowerUpsBattleManager::BattleEnd);
}

void CPowerUpsBattleManager::OnDestroy() {
  if (_duplicate) return;
  BattleManager::OnBattleEnd.Remove(this, &CPowerUpsBattleManager::BattleEnd);
  if (_instance.get() == this) _instance = nullptr;
}

void CPowerUpsBattleManager::Start() {
  if (!_duplicate) Init();
}

int& CPowerUpsBattleManager::Counter(Powerup::PowerupType type) {
  const int i = static_cast<int>(type);
  return _counters[i >= 0 && i < 10 ? i : 0];
}

int CPowerUpsBattleManager::Available(Powerup::PowerupType type) const {
  const int i = static_cast<int>(type);
  return i > 0 && i < 10 ? _counters[i] : 0;
}

// Button i goes with entry i of the loadout; buttons past its end or on a NONE entry are hidden.
// The count rises by one per button set up, so two equipped snipers give a count of 2 and two
// buttons that each take one.
void CPowerUpsBattleManager::Init() {
  std::fill(std::begin(_counters), std::end(_counters), 0);
  _equippedPowerUps = IPowerupLoadout::Current ? IPowerupLoadout::Current->GetEquippedPowerups() : std::vector<Powerup>{};
  for (size_t i = 0; i < _powerUpsButtons.size(); ++i) {
    engine::GameObject* object = _powerUpsButtons[i].get();
    if (!object) continue;
    if (i >= _equippedPowerUps.size() || _equippedPowerUps[i].type == Type::NONE) {
      object->SetActive(false);
      continue;
    }
    const Type type = _equippedPowerUps[i].type;
    const int kind = static_cast<int>(type);
    if (kind < 1 || kind > 9) continue;
    object->SetActive(true);
    auto* button = object->GetComponent<UIUsePowerUpButton>();
    if (!button) continue;
    // Indexed by the type's integer value, so the order must follow the enum; the check on kind
    // above keeps the null entry 0 from being picked.
    static constexpr void (CPowerUpsBattleManager::*uses[10])() = {
        nullptr,
        &CPowerUpsBattleManager::UseSniper,
        &CPowerUpsBattleManager::UseMotivationSpeech,
        &CPowerUpsBattleManager::UseStimulant,
        &CPowerUpsBattleManager::UseParatrooper,
        &CPowerUpsBattleManager::UseFirstAid,
        &CPowerUpsBattleManager::UseBarbedWire,
        &CPowerUpsBattleManager::UseAirStrike,
        &CPowerUpsBattleManager::UseMedic,
        &CPowerUpsBattleManager::UsePropaganda,
    };
    const engine::Ref<CPowerUpsBattleManager> self = refAs<CPowerUpsBattleManager>();
    const auto use = uses[kind];
    // The Ref is tested at press time, as the button may outlive the manager; a bare this would
    // dangle then.
    button->Init(type, [self, use] {
      if (self) (self.get()->*use)();
    });
    ++_counters[kind];
  }
}

void CPowerUpsBattleManager::BattleEnd(bool) {
  for (const auto& button : _powerUpsButtons) {
    if (engine::GameObject* object = button.get()) object->SetActive(false);
  }
}

// Points into _equippedPowerUps, so the result holds until Init assigns a new list. The coroutines
// take their Powerup by value and don't depend on it.
const Powerup* CPowerUpsBattleManager::GetPowerUpData(Powerup::PowerupType tType) const {
  for (const Powerup& p : _equippedPowerUps) {
    if (p.type == tType) return &p;
  }
  return nullptr;
}

void CPowerUpsBattleManager::StartCooldowns(float aCooldown) {
  for (size_t i = 0; i < _powerUpsButtons.size() && i < _equippedPowerUps.size(); ++i) {
    engine::GameObject* object = _powerUpsButtons[i].get();
    if (auto* button = object ? object->GetComponent<UIUsePowerUpButton>() : nullptr) button->StartCooldown(aCooldown);
  }
}

// The count and the target are both checked before anything changes, so a refusal costs nothing
// and leaves Available as it was, which ButtonPressed reads as a refused press. Without a loadout
// the count still falls.
bool CPowerUpsBattleManager::Take(Powerup::PowerupType type, bool hasTarget) {
  int& counter = Counter(type);
  if (counter <= 0 || !hasTarget) return false;
  --counter;
  if (IPowerupLoadout::Current) IPowerupLoadout::Current->SpendPowerup(type, {});
  return true;
}

namespace {
std::vector<BaseEnemy*> EnemiesAlive() {
  const BattleManager* battle = BattleManager::Instance();
  return battle ? battle->GetEnemiesAlive() : std::vector<BaseEnemy*>{};
}
std::vector<CharacterBase*> DwellersAlive() {
  const BattleManager* battle = BattleManager::Instance();
  return battle ? battle->GetDwellersAlive() : std::vector<CharacterBase*>{};
}
}  // namespace

void CPowerUpsBattleManager::UseSniper() {
  const std::vector<BaseEnemy*> alive = EnemiesAlive();
  if (!Take(Type::SNIPER, !alive.empty())) return;
  const Powerup* data = GetPowerUpData(Type::SNIPER);
  if (!data) return;
  StartCooldowns(data->cooldown);
  StartCoroutine(Sniper(*data, Pick(alive)->refAs<BaseEnemy>()));
}

void CPowerUpsBattleManager::UseMotivationSpeech() {
  if (!Take(Type::MOTIVATION_SPEECH, true)) return;
  if (const Powerup* data = GetPowerUpData(Type::MOTIVATION_SPEECH)) {
    StartCooldowns(data->cooldown);
    StartCoroutine(Modifier(*data, false));
  }
}

void CPowerUpsBattleManager::UseStimulant() {
  if (!Take(Type::STIMULANT, true)) return;
  if (const Powerup* data = GetPowerUpData(Type::STIMULANT)) {
    StartCooldowns(data->cooldown);
    StartCoroutine(Modifier(*data, true));
  }
}

void CPowerUpsBattleManager::UseParatrooper() {
  if (_paratroopersCount >= kMaxParatroopers || Counter(Type::PARATROOPER) <= 0) return;
  // Spent only when it can drop someone: the level's row and the roster's ambush entry.
  const Powerup* equipped = GetPowerUpData(Type::PARATROOPER);
  // Levels start at 1 and rows at 0: level 3 reads row 2, and levels of 0 or less are held at row
  // 0. The id ends in the number dropped so far, so the first use asks for dweller_ambush_0.
  const size_t row = equipped ? static_cast<size_t>(std::max(0, equipped->level - 1)) : 0;
  const std::string id = "dweller_ambush_" + std::to_string(_paratroopersCount);
  const DwellersManager* roster = DwellersManager::Instance();
  if (!equipped || row >= TitleData::powerupData.ambushPowerupDwellers.size() || !roster ||
      !roster->GetDwellerDataByUID(id)) {
    engine::Log::Error("Paratrooper not used: no ambush dweller '" + id + "' of level " +
                       std::to_string(equipped ? equipped->level : 0));
    return;
  }
  if (!Take(Type::PARATROOPER, true)) return;
  if (const Powerup* data = GetPowerUpData(Type::PARATROOPER)) {
    StartCooldowns(data->cooldown);
    StartCoroutine(Paratrooper(*data, _paratroopersCount++));
  }
}

void CPowerUpsBattleManager::UseFirstAid() {
  const std::vector<CharacterBase*> alive = DwellersAlive();
  if (!Take(Type::FIRST_AID, !alive.empty())) return;
  const Powerup* data = GetPowerUpData(Type::FIRST_AID);
  if (!data) return;
  StartCooldowns(data->cooldown);
  std::vector<CharacterBase*> hurt;
  for (CharacterBase* c : alive) {
    if (c->health()->CurrentHealth() < c->health()->MaxHealth()) hurt.push_back(c);
  }
  // Hurt dwellers come first; when nobody is hurt the draw is over all who are alive. Take has
  // already refused an empty alive, so target isn't null.
  CharacterBase* target = Pick(hurt.empty() ? alive : hurt);
  StartCoroutine(Heal(*data, {target->refAs<CharacterBase>()}));
}

void CPowerUpsBattleManager::UseBarbedWire() {
  if (!Take(Type::BARBED_WIRE, true)) return;
  if (const Powerup* data = GetPowerUpData(Type::BARBED_WIRE)) {
    StartCooldowns(data->cooldown);
    StartCoroutine(BarbedWire(*data));
  }
}

void CPowerUpsBattleManager::UseAirStrike() {
  const std::vector<BaseEnemy*> alive = EnemiesAlive();
  if (!Take(Type::AIRSTRIKE, !alive.empty())) return;
  const Powerup* data = GetPowerUpData(Type::AIRSTRIKE);
  if (!data) return;
  StartCooldowns(data->cooldown);
  StartCoroutine(AirStrike(*data, Pick(alive)->refAs<BaseEnemy>()));
}

void CPowerUpsBattleManager::UseMedic() {
  if (!Take(Type::MEDIC, true)) return;
  const Powerup* data = GetPowerUpData(Type::MEDIC);
  if (!data) return;
  StartCooldowns(data->cooldown);
  std::vector<engine::Ref<CharacterBase>> targets;
  for (CharacterBase* c : DwellersAlive()) targets.push_back(c->refAs<CharacterBase>());
  StartCoroutine(Heal(*data, std::move(targets)));
}

void CPowerUpsBattleManager::UsePropaganda() { Take(Type::PROPAGANDA, true); }

// ---- the effects

engine::Routine CPowerUpsBattleManager::Sniper(Powerup data, engine::Ref<BaseEnemy> target) {
  const int damage = Key(Config(data), "damage", 0);
  engine::GameObject* aim = _sniperPrefab.empty() ? nullptr : engine().Instantiate(_sniperPrefab);
  const engine::Ref<engine::GameObject> aimRef = aim ? aim->ref() : engine::Ref<engine::GameObject>();
  float timer = 0;
  while (true) {
    if (timer >= kSniperAim) {
      if (BaseEnemy* enemy = target.get()) {
        if (Health* health = enemy->GetHealth()) health->TakeDamage(static_cast<float>(damage), CConstants::DamageTypes::CRITICAL);
      }
      break;
    }
    timer += engine().deltaTime();
    if (engine::GameObject* a = aimRef.get(); a && target) a->transform().set_position(target->transform().position());
    co_await engine::NextFrame{};
  }
  co_await engine::WaitForSeconds{0.5f};
  if (engine::GameObject* a = aimRef.get()) engine().Destroy(*a);
}

// Adds mod at the start and subtracts the same mod at the end, so overlapping uses stack: 0.2 on
// top of 0.1 gives 0.3. The targets are fixed at the start, so a dweller who joins later gains
// nothing and has nothing taken away. With no duration the change is undone in the same step.
engine::Routine CPowerUpsBattleManager::Modifier(Powerup data, bool stimulant) {
  const nlohmann::json config = Config(data);
  const float mod = Key(config, stimulant ? "damageReceivedMod" : "damageMod", 0.0f);
  std::vector<engine::Ref<CharacterBase>> targets;
  const auto apply = [&](float sign) {
    for (const auto& ref : targets) {
      CharacterBase* c = ref.get();
      if (!c) continue;
      if (stimulant) {
        c->health()->set_StimulantEffect(c->health()->StimulantEffect() + sign * mod);
      } else if (auto* attack = c->gameObject().GetComponent<CharacterAttackController>()) {
        attack->set_MotivationalSpeechEffect(attack->MotivationalSpeechEffect() + sign * mod);
      }
    }
  };
  const auto feedback = [&](bool on) {
    for (const auto& ref : targets) {
      CCharacterPowerUpParticles* p = ref ? ref->gameObject().GetComponentInChildren<CCharacterPowerUpParticles>() : nullptr;
      if (!p) continue;
      if (stimulant) {
        p->ChangeStimulantFeedback(on);
      } else {
        p->ChangeMotivationalSpeechFeedback(on);
      }
    }
  };
  for (CharacterBase* c : DwellersAlive()) targets.push_back(c->refAs<CharacterBase>());
  feedback(true);
  apply(1);
  float left = Key(config, "duration", 0.0f);
  while (left > 0) {
    left -= engine().deltaTime();
    co_await engine::NextFrame{};
  }
  feedback(false);
  apply(-1);
}

engine::Routine CPowerUpsBattleManager::Paratrooper(Powerup data, int index) {
  const auto& rows = TitleData::powerupData.ambushPowerupDwellers;
  // Drawn once and shared by the falling prefab and the dweller, so both appear in the same spot.
  const engine::Vector3 at = _paratrooperSpoints.empty()
                                 ? engine::Vector3{}
                                 : _paratrooperSpoints[static_cast<size_t>(
                                       CombatUnit::Random().Range(0, static_cast<int>(_paratrooperSpoints.size())))];
  if (!_paratrooperPrefab.empty()) {
    if (engine::GameObject* falling = engine().Instantiate(_paratrooperPrefab)) falling->transform().set_position(at);
  }
  co_await engine::WaitForSeconds{0.2f};
  const size_t row = static_cast<size_t>(std::max(0, data.level - 1));
  BattleManager* battle = BattleManager::Instance();
  // The battle can go away during the wait, so the manager and the row are checked here and not
  // carried over from UseParatrooper.
  if (!battle || row >= rows.size()) {
    engine::Log::Error("Paratrooper without an ambush dweller of level " + std::to_string(data.level));
    co_return;
  }
  if (CharacterBase* c = battle->CreateAmbushDweller(rows[row], "dweller_ambush_" + std::to_string(index))) {
    c->transform().set_position(at);
  }
}

engine::Routine CPowerUpsBattleManager::Heal(Powerup data, std::vector<engine::Ref<CharacterBase>> targets) {
  const nlohmann::json config = Config(data);
  const float heal = static_cast<float>(Key(config, "heal", 0));
  const float duration = Key(config, "duration", 0.0f);
  // Ticks come 0.1 seconds apart: a heal of 30 over 2 seconds gives 1.5 per tick for 20 ticks, and
  // the first two arrive as 1 and 2 whole points. Without a duration the first tick carries
  // everything.
  const float perTick = duration > 0 ? heal * 0.1f / duration : heal;
  std::vector<WholeHeal> carried(targets.size());
  std::vector<engine::Ref<CCharacterPowerUpParticles>> particles(targets.size());
  for (size_t i = 0; i < targets.size(); ++i) {
    CCharacterPowerUpParticles* p = targets[i] ? targets[i]->gameObject().GetComponentInChildren<CCharacterPowerUpParticles>() : nullptr;
    if (!p) continue;
    p->ChangeHealFeedback(true);
    particles[i] = p->refAs<CCharacterPowerUpParticles>();
  }
  // Each feedback goes off once: when its explorer dies or the healing is over.
  const auto off = [&](size_t i) {
    if (CCharacterPowerUpParticles* p = particles[i].get()) p->ChangeHealFeedback(false);
    // Clearing the Ref makes repeated calls harmless: the loop calls this on every tick for a dead
    // target, and the end calls it for all.
    particles[i] = nullptr;
  };
  float remaining = heal;
  // Every living target gets the full tick, so the heal is per dweller and not split. The
  // threshold stops a rounding leftover from adding a tick, and min keeps the last tick within the
  // total.
  while (remaining > 1e-4f) {
    bool anyone = false;
    for (size_t i = 0; i < targets.size(); ++i) {
      CharacterBase* c = targets[i].get();
      if (c && c->health()->CurrentHealth() > 0) {
        anyone = true;
        carried[i].Tick(*c->health(), std::min(perTick, remaining));
      } else {
        off(i);
      }
    }
    if (!anyone) break;
    remaining -= perTick;
    co_await engine::WaitForSeconds{0.1f};
  }
  for (size_t i = 0; i < targets.size(); ++i) off(i);
}

engine::Routine CPowerUpsBattleManager::BarbedWire(Powerup data) {
  const nlohmann::json config = Config(data);
  const int count = Key(config, "enemiesInmobilizedCount", 0);
  const std::vector<BaseEnemy*> alive = EnemiesAlive();
  // Draws without repeats: free holds the indices not yet drawn. From 0, 1, 2 a draw at position 1
  // takes enemy 1 and leaves 0, 2. Asking for 3 with 2 alive takes both.
  std::vector<int> free(alive.size());
  for (size_t i = 0; i < free.size(); ++i) free[i] = static_cast<int>(i);
  std::vector<engine::Ref<EnemyAttackController>> held;
  std::vector<engine::Ref<CEnemyPowerUpParticles>> wired;
  for (int n = 0; n < count && !free.empty(); ++n) {
    const int at = CombatUnit::Random().Range(0, static_cast<int>(free.size()));
    BaseEnemy* enemy = alive[static_cast<size_t>(free[static_cast<size_t>(at)])];
    free.erase(free.begin() + at);
    if (auto* controller = enemy->GetComponent<EnemyAttackController>()) {
      // A count and not a flag, so when two wires hold the same enemy, the first to end leaves the
      // second's mark in place.
      ++controller->_barbedWireCount;
      held.push_back(controller->refAs<EnemyAttackController>());
    }
    if (auto* p = enemy->gameObject().GetComponentInChildren<CEnemyPowerUpParticles>()) {
      p->ChangeBarbedWireFeedback(true);
      wired.push_back(p->refAs<CEnemyPowerUpParticles>());
    }
  }
  float left = Key(config, "duration", 0.0f);
  while (left > 0) {
    left -= engine().deltaTime();
    co_await engine::NextFrame{};
  }
  for (const auto& ref : held) {
    if (EnemyAttackController* c = ref.get()) --c->_barbedWireCount;
  }
  for (const auto& ref : wired) {
    if (CEnemyPowerUpParticles* p = ref.get()) p->ChangeBarbedWireFeedback(false);
  }
}

engine::Routine CPowerUpsBattleManager::AirStrike(Powerup data, engine::Ref<BaseEnemy> target) {
  const int damage = Key(Config(data), "damage", 0);
  if (engine::GameObject* plane = _airStrikePlaneAnimation.get()) plane->SetActive(true);
  // The centre is where the target is when the bombs fall, dead or alive.
  const engine::Ref<engine::Transform> centre = target ? target->transform().ref() : engine::Ref<engine::Transform>();
  // Read before the wait too, so the strike still has a centre if the target's object is gone 0.6
  // seconds later.
  engine::Vector3 at = centre ? centre->position() : engine::Vector3{};
  co_await engine::WaitForSeconds{0.6f};
  if (centre) at = centre->position();
  engine::GameObject* explosion = _airStrikeExplosionPrefab.empty() ? nullptr : engine().Instantiate(_airStrikeExplosionPrefab);
  if (explosion) explosion->transform().set_position(at);
  const engine::Ref<engine::GameObject> explosionRef = explosion ? explosion->ref() : engine::Ref<engine::GameObject>();
  std::vector<engine::SphereCollider*> hits;
  engine::Physics::OverlapSphere(at, static_cast<float>(_airStrikeRadius), _enemyMask, hits);
  // The Health refs are gathered before any damage is dealt, so a body that goes away during the
  // second loop is skipped.
  std::vector<engine::Ref<Health>> struck;
  for (engine::SphereCollider* collider : hits) {
    if (Health* h = collider->gameObject().GetComponent<Health>()) struck.push_back(h->refAs<Health>());
  }
  for (const auto& h : struck) {
    if (Health* health = h.get()) health->TakeDamage(static_cast<float>(damage), CConstants::DamageTypes::CRITICAL);
  }
  co_await engine::WaitForSeconds{2.0f};
  // The plane is only switched off, ready for another strike, while the explosion was created for
  // this one and is destroyed.
  if (engine::GameObject* plane = _airStrikePlaneAnimation.get()) plane->SetActive(false);
  if (engine::GameObject* e = explosionRef.get()) engine().Destroy(*e);
}

}  // namespace burrow
