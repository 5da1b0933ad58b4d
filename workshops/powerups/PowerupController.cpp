/*
 * Turns the title data's power-up rows into typed definitions and answers lookups by id, by kind
 * and level, or by what the player owns. The constructor builds one slot per row through
 * CreatePowerup, which picks the type, reads its config and copies the row's columns. The Find
 * methods are silent, and the Get methods wrap them with a log line. Player lookups go from the
 * unlock records to a level and from there to a definition. Returned pointers belong to the
 * catalogue and are null when nothing matches.
 */
#include "workshops/powerups/PowerupController.h"

#include <algorithm>

#include "core/AssetManager.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace burrow {

namespace {
using Type = Powerup::PowerupType;
namespace json = engine::json;

// A missing key, or one that is not a number, reads as 0.
int IntOf(const json::Value& config, const char* key) {
  // The config is an object by now, since CreatePowerup replaces anything else with an empty one.
  const auto it = config.find(key);
  return it != config.end() && it->is_number() ? it->get<int>() : 0;
}
float FloatOf(const json::Value& config, const char* key) {
  const auto it = config.find(key);
  return it != config.end() && it->is_number() ? it->get<float>() : 0.0f;
}

template <class T>
std::unique_ptr<T> Make() {
  return std::make_unique<T>();
}

// Fills just the fields the kind reads from its config; the row's own columns are copied in later
// by CreatePowerup.
std::unique_ptr<PowerupDefinition> MakeKind(Type type, const json::Value& c) {
  switch (type) {
    case Type::SNIPER: {
      auto p = Make<Powerup_Sniper>();
      p->damage = IntOf(c, "damage");
      return p;
    }
    case Type::MOTIVATION_SPEECH: {
      auto p = Make<Powerup_MotivationSpeech>();
      p->damageMod = FloatOf(c, "damageMod");
      p->duration = FloatOf(c, "duration");
      return p;
    }
    case Type::STIMULANT: {
      auto p = Make<Powerup_Stimulant>();
      p->damageReceivedMod = FloatOf(c, "damageReceivedMod");
      p->duration = FloatOf(c, "duration");
      return p;
    }
    case Type::PARATROOPER:
      return Make<Powerup_Paratrooper>();
    case Type::FIRST_AID: {
      auto p = Make<Powerup_FirstAid>();
      p->heal = IntOf(c, "heal");
      p->duration = FloatOf(c, "duration");
      return p;
    }
    case Type::BARBED_WIRE: {
      auto p = Make<Powerup_BarbedWire>();
      p->enemiesInmobilizedCount = IntOf(c, "enemiesInmobilizedCount");
      p->duration = FloatOf(c, "duration");
      return p;
    }
    case Type::AIRSTRIKE: {
      auto p = Make<Powerup_Airstrike>();
      p->damage = IntOf(c, "damage");
      return p;
    }
    case Type::MEDIC: {
      auto p = Make<Powerup_Medic>();
      p->heal = IntOf(c, "heal");
      p->duration = FloatOf(c, "duration");
      return p;
    }
    case Type::PROPAGANDA: {
      auto p = Make<Powerup_Propaganda>();
      p->duration = FloatOf(c, "duration");
      return p;
    }
    // Reached by NONE and by numbers outside the enum, such as a 12 cast from data.
    default:
      return nullptr;
  }
}
}  // namespace

PowerupController::PowerupController(std::shared_ptr<IBackendService> service, const std::vector<Powerup>& rows,
                                     std::vector<PlayerPowerupUnlockData> unlocks,
                                     std::vector<titledata::PowerupUnlocks> unlockProgression)
    : _backendService(std::move(service)), _unlockPowerupProgression(std::move(unlockProgression)) {
  _powerups.reserve(rows.size());
  for (const Powerup& row : rows) {
    std::unique_ptr<PowerupDefinition> definition = CreatePowerup(row);
    // The back pointer is set here and not in CreatePowerup. It ties the definitions to this
    // object's address, which is why the catalogue can't be copied.
    if (definition) definition->catalogue_ = this;
    // A skipped row still takes a slot, holding null, so every search has to test the pointer
    // first.
    _powerups.push_back(std::move(definition));
  }
  _unlockedPowerups = std::move(unlocks);
}

std::unique_ptr<PowerupDefinition> PowerupController::CreatePowerup(const Powerup& row) const {
  if (row.type == Type::NONE) return nullptr;
  // Parsing with exceptions off turns bad text into a value that isn't an object, which the next
  // check catches.
  json::Value config = json::Value::parse(row.config, nullptr, false);
  if (!config.is_object()) {
    const int value = static_cast<int>(row.type);
    // Limited to the known kinds, so a row of type 12 with a broken config logs one error, about
    // its type, and not two.
    if (value >= 1 && value <= 9) {
      engine::Log::Error("Powerup " + row.id + ": config is not a JSON object; its values are 0");
    }
    config = json::Value::object();
  }
  std::unique_ptr<PowerupDefinition> definition = MakeKind(row.type, config);
  if (!definition) {
    engine::Log::Error("Powerup " + row.id + " has the unknown type " + std::to_string(static_cast<int>(row.type)) +
                       "; the row is skipped");
    return nullptr;
  }
  // Assigns the base part alone, so the values MakeKind read from the config stay as they are.
  static_cast<Powerup&>(*definition) = row;
  // Without an asset manager the sprite and colours keep their initial values, and the definition
  // is still usable.
  if (AssetManager* assets = AssetManager::Instance()) {
    assets->GetPowerupAsset(row.type, definition->sprite, definition->spriteColor, definition->backgroundColor);
  }
  return definition;
}

const PowerupDefinition* PowerupController::FindPowerup(const std::string& id) const {
  for (const auto& p : _powerups) {
    if (p && p->id == id) return p.get();
  }
  return nullptr;
}

// If two rows share a kind and level, the earlier one is returned.
const PowerupDefinition* PowerupController::FindPowerup(Type type, int level) const {
  for (const auto& p : _powerups) {
    if (p && p->type == type && p->level == level) return p.get();
  }
  return nullptr;
}

const PowerupDefinition* PowerupController::GetPowerup(const std::string& id) const {
  const PowerupDefinition* found = FindPowerup(id);
  if (!found) engine::Log::Error("Powerup with id " + id + " not found!");
  return found;
}

const PowerupDefinition* PowerupController::GetPowerup(Type type, int level) const {
  const PowerupDefinition* found = FindPowerup(type, level);
  if (!found) {
    // A warning and not an error, because asking for the level after the top one is how a caller
    // learns there is none.
    engine::Log::Warning("Powerup of type " + PowerupTypeMemberName(type) + " and level " + std::to_string(level) +
                         " not found!");
  }
  return found;
}

Type PowerupController::GetPowerupType(const std::string& powerupId) const {
  const PowerupDefinition* found = GetPowerup(powerupId);
  return found ? found->type : Type::NONE;
}

int PowerupController::GetPlayerPowerupLevel(Type type) const {
  for (const PlayerPowerupUnlockData& unlock : _unlockedPowerups) {
    if (unlock.type == type) return unlock.level;
  }
  return 0;
}

// A locked kind has level 0, which is raised to 1 for the lookup. The result can still be null if
// no row has that level.
const PowerupDefinition* PowerupController::GetPlayerPowerup_IncluedLocked(Type type, bool& isUnlocked) const {
  const int level = GetPlayerPowerupLevel(type);
  isUnlocked = level > 0;
  return GetPowerup(type, std::max(level, 1));
}

// The record's id serves only to find the kind: a record of aid1 gives aid3 once the player's
// first aid is at level 3.
const PowerupDefinition* PowerupController::GetPlayerPowerup(const PlayerPowerupData& data) const {
  const PowerupDefinition* named = GetPowerup(data.id);
  if (!named) return nullptr;
  bool unlocked = false;
  const PowerupDefinition* current = GetPlayerPowerup_IncluedLocked(named->type, unlocked);
  if (!unlocked) {
    engine::Log::Error("Player doesn't own this powerup!");
    return nullptr;
  }
  return current;
}

std::vector<Type> PowerupController::GetUnlockedPowerupsTypes() const {
  std::vector<Type> types;
  for (const PlayerPowerupUnlockData& unlock : _unlockedPowerups) types.push_back(unlock.type);
  return types;
}

// The name is the enum member with spaces for underscores, as in MOTIVATION SPEECH, except for the
// one kind shown under another word.
std::string PowerupController::GetPowerupName(Type type) {
  std::string name = PowerupTypeMemberName(type);
  if (type == Type::PARATROOPER) return "AMBUSH";
  std::replace(name.begin(), name.end(), '_', ' ');
  return name;
}

// Positions matter here, as the lab's tiles are matched to kinds by index. FIRST_AID comes before
// PARATROOPER, against their numeric order.
std::array<Type, 9> PowerupController::PowerupTypes() {
  return {Type::SNIPER,      Type::MOTIVATION_SPEECH, Type::STIMULANT, Type::FIRST_AID, Type::PARATROOPER,
          Type::BARBED_WIRE, Type::AIRSTRIKE,         Type::MEDIC,     Type::PROPAGANDA};
}

void PowerupController::AddUnlockedPowerups(const std::vector<PlayerPowerupUnlockData>& newPowerups) {
  // Appending to a copy keeps this correct even when the argument is the member list itself. Kinds
  // already owned aren't filtered out here; that is up to the caller.
  std::vector<PlayerPowerupUnlockData> all = _unlockedPowerups;
  all.insert(all.end(), newPowerups.begin(), newPowerups.end());
  _unlockedPowerups = std::move(all);
}

void PowerupController::UpdatePlayerUnlockProgression(int currentLevel) {
  std::vector<PlayerPowerupUnlockData> added;
  for (const titledata::PowerupUnlocks& row : _unlockPowerupProgression) {
    // Skips the row instead of ending the loop, since the rows need not be sorted by level.
    if (row.level > currentLevel) continue;
    for (Type type : row.unlockedTypes) {
      const auto owned = [type](const PlayerPowerupUnlockData& u) { return u.type == type; };
      if (std::none_of(_unlockedPowerups.begin(), _unlockedPowerups.end(), owned)) added.push_back({type, 1});
    }
  }
  AddUnlockedPowerups(added);
  // The whole list is written, also when nothing was added, so the profile matches the catalogue
  // after each call.
  PlayerProfile::playerPowerupsData.powerupUnlocks = _unlockedPowerups;
}

// Replaces the records outright and, unlike the unlock progression, leaves the profile untouched.
void PowerupController::UpdatePlayerPowerups(std::vector<PlayerPowerupUnlockData> unlockedPowerups) {
  _unlockedPowerups = std::move(unlockedPowerups);
}

}  // namespace burrow
