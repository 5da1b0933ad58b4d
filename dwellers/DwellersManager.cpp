/*
 * Turns dweller definitions and the player's server records into live dwellers, each a shared
 * state with a character in the scene. Init copies definitions into the states in Dwellers,
 * LoadPlayerCharacters lays the server records over them and creates a character for each dweller
 * the player has. Equipment loading and the character lookups walk the Characters list, so they
 * depend on that load having run. LoadCharactersActions then uses the room of each state to
 * resume, finish or cancel its training and work. Characters and manager point at the same state
 * objects, so a change made through one shows through the other.
 */
#include "dwellers/DwellersManager.h"

#include <algorithm>
#include <stdexcept>

#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellerManagers.h"
#include "dwellers/Health.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"

namespace burrow {

namespace {
// The ownedItem hook, when set, replaces the profile lookup entirely. An empty result is read by
// the callers as an item the player does not own.
std::optional<profile::PlayerItem> OwnedItem(const std::string& instanceId) {
  return DwellersManager::ownedItem ? DwellersManager::ownedItem(instanceId) : PlayerProfile::GetPlayerItem(instanceId);
}
}  // namespace

namespace {
using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
using Resources = ZizerizModuleSettingData::ZizerizModuleResources;

// Only notifies the listeners of OnThrowException. It does not throw, which is why the catch
// blocks that must stop their caller follow it with their own rethrow.
void Report(ErrorManager::GameExceptionType type, const std::string& text) {
  GameEvents::OnThrowException.Invoke(
      ErrorManager::GameException{ErrorManager::GameExceptionOrigin::CLIENT_LOGIC, type, text});
}

// A log line's "{0}".."{5}" replaced by the values in order.
std::string Format(std::string text, const std::vector<std::string>& args) {
  // Each index fills the first match of its placeholder, and a value with no placeholder is
  // skipped. "{0} at {1}" with the values a and b becomes "a at b".
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string key = "{" + std::to_string(i) + "}";
    if (const size_t at = text.find(key); at != std::string::npos) text.replace(at, key.size(), args[i]);
  }
  return text;
}

const char* Flag(bool value) { return value ? "True" : "False"; }

// Both times are in milliseconds, and the division drops the fraction: a start of 1000 read at
// 4999 gives 3 seconds.
int64_t ElapsedSeconds(int64_t start) { return (MyProfile::ServerNow() - start) / 1000; }
}  // namespace

// The list is static, so repeated calls return the same state objects and only append uids not
// seen before. A state that already exists is not refreshed from the definition here; Init does
// that. The returned vector is a copy, but its pointers are shared.
std::vector<std::shared_ptr<UnitInfoData>> DwellersManager::DwellerStateRecords(
    const std::vector<titledata::Dweller>& list) {
  static std::vector<std::shared_ptr<UnitInfoData>> records;
  for (const titledata::Dweller& definition : list) {
    const bool known =
        std::any_of(records.begin(), records.end(), [&](const auto& r) { return r->UID == definition.uid; });
    // The check runs against the records as they grow, so a uid repeated within one list also
    // yields a single state, built from its first definition.
    if (known || definition.uid.empty()) continue;
    auto state = std::make_shared<UnitInfoData>();
    state->UID = definition.uid;
    UnitData& base = state->BaseData;
    base.UID = definition.uid;
    base.Name = definition.name;
    base.OriginalHealth = base.InitialHealth = definition.initialHealth;
    base.OriginalDamage = base.InitialDamage = definition.initialDamage;
    base.InitialTrainingLevel = definition.initialTrainingLevel;
    base.InitialFoodLevel = definition.initialFoodLevel;
    base.InitialAccountLevel = definition.initialAccountLevel;
    base.InitialGunpowderLevel = definition.initialGunpowderLevel;
    records.push_back(std::move(state));
  }
  return records;
}

// Dwellers must already be filled, because definitions are copied into existing states and none
// are created. A failure is logged, reported and rethrown, so the announcement at the end goes out
// only after every state was handled.
void DwellersManager::Init() {
  AllDwellersUID.clear();
  try {
    const auto& list = TitleData::dwellers.dwellers;
    // Each state takes the definition of its own uid, the first one of a repeated uid: the
    // title data's gaps and repeats shift positions, so a position names nobody.
    for (const auto& state : Dwellers) {
      if (!state || state->UID.empty()) continue;
      const auto found =
          std::find_if(list.begin(), list.end(), [&state](const titledata::Dweller& r) { return r.uid == state->UID; });
      // A state whose uid has no definition keeps the values it had.
      if (found == list.end()) continue;
      const titledata::Dweller& r = *found;
      UnitData& d = state->BaseData;
      d.UID = r.uid;
      d.Name = r.name;
      d.InitialHealth = r.initialHealth;
      d.InitialDamage = r.initialDamage;
      d.initialSkillPower = r.initialSkillPower;
      d.InitialFireRate = r.initialFireRate;
      d.InitialTrainingLevel = r.initialTrainingLevel;
      d.InitialFoodLevel = r.initialFoodLevel;
      d.InitialAccountLevel = r.initialAccountLevel;
      d.InitialGunpowderLevel = r.initialGunpowderLevel;
      d.InitialRadiusDetection = r.initialRadiusDetection;
      d.InitialRadiusAttack = r.initialRadiusAttack;
      d.BattleSpeedMovement = r.battleSpeedMovement;
      d.ZizerizSpeedMovement = r.zizerizSpeedMovement;
      d.Genre = r.genre;
      d.HairStyle = r.hairStyle;
      d.HairColor = r.hairColor;
      d.HeadType = r.headType;
      d.SkinColor = r.skinColor;
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Load Dwellers configuration from server. Error: ") + e.what());
    Report(ErrorManager::GameExceptionType::LOAD_DWELLERS_CONFIGURATION_FROM_SERVER, e.what());
    throw;
  }
  GameSceneManagers::Announce("DwellersManager");
}

// States are reset in place and stay in the list, so whoever holds a pointer to one sees the
// cleaned values.
void DwellersManager::CleanPlayerDwellersData() {
  engine::Log::Info("<i>CleanPlayerDwellersData</i> amount: " + std::to_string(Dwellers.size()));
  for (auto& dweller : Dwellers) {
    if (dweller) dweller->Clean();
  }
}

// A dweller with no room uid skips the lookup, and an unknown room gives the same answer, so
// callers need to handle only NONE.
ZizerizModuleSettingData::ZizerizModuleTypes DwellersManager::RoomTypeOf(const UnitInfoData& dweller) {
  const ZizerizModuleData* room = !dweller.ModuleUID.empty() ? RoomOf(dweller) : nullptr;
  return room ? room->Type() : ZizerizModuleSettingData::ZizerizModuleTypes::NONE;
}

DwellerData DwellersManager::GetDwellerDatabyUIDFromServer(const std::string& uid,
                                                          const std::vector<DwellerData>& records) {
  for (const DwellerData& record : records) {
    if (record.uid == uid) return record;
  }
  // A miss gives a record with an empty uid. LoadPlayerCharacters relies on that to tell that the
  // player does not have this dweller.
  return DwellerData{};
}

// Repairs a record whose two equipment slots were mixed up or point at items the player lacks.
// With a weapon id in the cloth slot and a cloth id in the weapon slot, both slots are emptied,
// both ids are remembered as candidates, and each ends up in the other slot. The record is taken
// by value, so the caller's copy stays as it was.
DwellerData DwellersManager::CheckDwellerDataEquippedItems(DwellerData record) {
  const auto typeOf = [](const std::string& id) {
    const auto item = OwnedItem(id);
    return item ? item->type : EquipType::None;
  };
  std::string weaponCandidate;
  std::string clothCandidate;
  if (!record.clothEquippedUID.empty()) {
    const EquipType type = typeOf(record.clothEquippedUID);
    if (type == EquipType::Weapon) weaponCandidate = record.clothEquippedUID;
    // An item that is not owned has type None, so it is cleared here without becoming a candidate.
    if (type != EquipType::Cloth) record.clothEquippedUID.clear();
  }
  if (!record.weaponEquippedUID.empty()) {
    const EquipType type = typeOf(record.weaponEquippedUID);
    if (type == EquipType::Cloth) clothCandidate = record.weaponEquippedUID;
    if (type != EquipType::Weapon) record.weaponEquippedUID.clear();
  }
  // Candidates fill only slots that are empty by now, so a valid item already in its right slot
  // wins over a misplaced one. This has to wait until both slots have been checked.
  if (record.clothEquippedUID.empty()) record.clothEquippedUID = clothCandidate;
  if (record.weaponEquippedUID.empty()) record.weaponEquippedUID = weaponCandidate;
  return record;
}

void DwellersManager::LoadDwellerDataFromServer(UnitInfoData& state, const DwellerData& record) {
  state.LoadDwellerDataFromServer(record);
}

// During the tutorial the three scripted dwellers are placed by progress and not by the stored
// room. Other dwellers, and everyone once the tutorial is not in progress, keep the stored room.
// For example, dweller_2 stands in zizeriz_module_0_0, then in zizeriz_module_1_0 after the second
// move, and after the third its stored room counts again.
std::string DwellersManager::TutorialRoom(const TutorialProgress& tutorial, const std::string& uid,
                                          const std::string& storedRoom) {
  if (!tutorial.inProgress) return storedRoom;
  // Tested first, so the later progress flags have no effect until the first movement step is
  // reached.
  if (tutorial.beforeFirstMovement) {
    if (uid == "dweller_0" || uid == "dweller_2") return "zizeriz_module_0_0";
    if (uid == "dweller_1") return "zizeriz_module_0_1";
    return storedRoom;
  }
  if (uid == "dweller_0") return tutorial.reachedFirstMovement ? "zizeriz_module_0_1" : "zizeriz_module_0_0";
  if (uid == "dweller_1") return "zizeriz_module_0_1";
  if (uid == "dweller_2") {
    // Once it has left the print shop the server's record is where the move took it.
    if (tutorial.thirdMoveDone) return storedRoom;
    return tutorial.secondMoveDone ? "zizeriz_module_1_0" : "zizeriz_module_0_0";
  }
  return storedRoom;
}

// Adds to both lists together. NewUnitsFromBattleReward looks in the uid list to decide whether a
// survivor is already owned, so a character added without its uid could be created twice.
void DwellersManager::AddOwned(const std::shared_ptr<UnitInfoData>& dweller, CharacterBase* character) {
  Characters.push_back(character);
  AllDwellersUID.push_back(dweller->UID);
}

// Built from Characters and not from Dwellers, since Dwellers also holds states of dwellers the
// player does not have. Entries without a state are left out, so callers may use the pointers
// without a null check.
std::vector<std::shared_ptr<UnitInfoData>> DwellersManager::OwnedDwellers() const {
  std::vector<std::shared_ptr<UnitInfoData>> owned;
  owned.reserve(Characters.size());
  for (const CharacterBase* character : Characters) {
    if (character && character->_unitInfoData) owned.push_back(character->_unitInfoData);
  }
  return owned;
}

// Rebuilds the roster from the profile's records. For each state the order matters: the equipment
// is repaired before the record is loaded, the tutorial room is applied after the load so that it
// replaces the stored one, and the character is created last from the finished state.
void DwellersManager::LoadPlayerCharacters() {
  try {
    Characters.clear();
    AllDwellersUID.clear();
    // Without the hook a default TutorialProgress is used.
    const TutorialProgress tutorial = tutorialProgress ? tutorialProgress() : TutorialProgress{};
    const auto& records = PlayerProfile::playerDwellersData.dwellers;
    for (const auto& state : Dwellers) {
      if (!state) continue;
      DwellerData record = GetDwellerDatabyUIDFromServer(state->UID, records);
      // No server record means the player does not have this dweller: it gets no character, but
      // its state stays in Dwellers.
      if (record.uid.empty()) continue;
      record = CheckDwellerDataEquippedItems(std::move(record));
      LoadDwellerDataFromServer(*state, record);
      state->ModuleUID = TutorialRoom(tutorial, state->UID, state->ModuleUID);
      engine::Log::Info("<color=magenta>CreateUnitsBasedOnServerData</color> dweller " + state->UID +
                        " at room: " + state->ModuleUID);
      // Being placed in this room overrules a stored outside flag. The test follows the tutorial
      // placement, so a room set by the tutorial counts too.
      if (state->IsOutsideZizeriz && state->ModuleUID == "zizeriz_module_0_0") {
        state->IsExploring = false;
        state->IsOutsideZizeriz = false;
      }
      // When no character can be created the dweller is not listed as owned, which keeps null
      // pointers out of Characters.
      if (CharacterBase* character = CreateCharacter(state)) AddOwned(state, character);
    }
    engine::Log::Info("<i>LoadPlayerCharacters</i> amount: " + std::to_string(Dwellers.size()));
    // The two dictionaries differ in scope: the data one takes every non-null state, owned or not,
    // while the character one covers only dwellers that got a character.
    _playerCharactersDataDictionary.clear();
    _playerCharactersBaseDictionary.clear();
    for (const auto& state : Dwellers) {
      if (state) _playerCharactersDataDictionary[state->UID] = state;
    }
    for (CharacterBase* character : Characters) {
      // No null checks are needed because the list was emptied above and refilled only with
      // characters from CreateCharacter, which sets their state.
      _playerCharactersBaseDictionary[character->_unitInfoData->UID] = character;
    }
    ChangeUnitsAtBattleState(false);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Load Player Characters from server. Error: ") + e.what());
    Report(ErrorManager::GameExceptionType::LOAD_PLAYER_CHARACTERS_FROM_SERVER, e.what());
    throw;
  }
}

// Returns null when the state is null, the template cannot be instantiated or it has no
// CharacterBase. The caller does the registering, through AddOwned.
CharacterBase* DwellersManager::CreateCharacter(const std::shared_ptr<UnitInfoData>& dweller) {
  if (!dweller) return nullptr;
  engine::GameObject* object = engine().Instantiate(_characterTemplate);
  if (!object) return nullptr;
  auto* character = object->GetComponent<CharacterBase>();
  if (!character) {
    engine::Log::Error("The character template '" + _characterTemplate + "' has no CharacterBase");
    // The object is already in the scene, so it is destroyed here; otherwise each failed attempt
    // would leave one behind.
    engine().DestroyImmediate(*object);
    return nullptr;
  }
  object->set_name(dweller->UID);
  object->transform().localScale = {_characterScaleAtZizeriz, _characterScaleAtZizeriz, _characterScaleAtZizeriz};
  // The pointer is shared, not copied: the character sees later changes to the manager's state,
  // such as a newly equipped item.
  character->_unitInfoData = dweller;
  character->SetModel(*dweller);
  return character;
}

// Empties equipment ids the player no longer owns, then passes each dweller's two ids to the hook.
// The hook also runs when both ids are empty, so it hears of dwellers with nothing equipped.
void DwellersManager::UpdatePlayerItemsDataBasedOnCharactersEquipment() {
  try {
    for (CharacterBase* character : Characters) {
      if (!character || !character->_unitInfoData) continue;
      UnitInfoData& dweller = *character->_unitInfoData;
      if (!dweller.WeaponEquippedUID.empty() && !OwnedItem(dweller.WeaponEquippedUID)) {
        dweller.WeaponEquippedUID.clear();
      }
      if (!dweller.ClothEquippedUID.empty() && !OwnedItem(dweller.ClothEquippedUID)) {
        dweller.ClothEquippedUID.clear();
      }
      if (updatePlayerItemsBasedOnDwellerData) {
        updatePlayerItemsBasedOnDwellerData(dweller.UID, dweller.WeaponEquippedUID, dweller.ClothEquippedUID);
      }
    }
  } catch (const std::exception& e) {
    const std::string text = std::string("UpdatePlayerItemsDataBasedOnCharactersEquipment. Error: ") + e.what();
    engine::Log::Error(text);
    Report(ErrorManager::GameExceptionType::UPDATE_PLAYER_ITEMS_BASED_ON_CHARACTER_EQUIPMENT, text);
    throw;
  }
}

// A null entry ends the whole pass: the initialization error event is raised and
// OnPlayerCharactersWereInitialized is not. Listeners of that event therefore get a list in which
// every character was loaded.
void DwellersManager::EquipPlayerCharacters() {
  try {
    for (CharacterBase* character : Characters) {
      if (!character) {
        const std::string text = "Character is null at EquipPlayerCharacters";
        engine::Log::Error(text);
        GameEvents::OnErrorAtInitialization.Invoke(text);
        return;
      }
      character->LoadInfoData(false);
      character->GetTotalPower();
    }
    GameEvents::OnPlayerCharactersWereInitialized.Invoke(Characters);
  } catch (const std::exception& e) {
    const std::string text = std::string("EquipPlayerCharacters. Error: ") + e.what();
    engine::Log::Error(text);
    Report(ErrorManager::GameExceptionType::EQUIP_PLAYER_CHARACTERS, text);
    throw;
  }
}

// The ids are checked first so that the characters load their info with only owned items. A
// failure in either step is reported twice, once by the step under its own type and once here
// under the general one.
void DwellersManager::LoadPlayerCharactersEquippedItems() {
  try {
    UpdatePlayerItemsDataBasedOnCharactersEquipment();
    EquipPlayerCharacters();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Load Player Characters equipped items. Error: ") + e.what());
    Report(ErrorManager::GameExceptionType::LOAD_PLAYER_CHARACTERS_EQUIPPED_ITEMS, e.what());
    throw;
  }
}

// Brings basic training up to the server's time. A finished training is only marked again, a
// running one is either completed or resumed with the time left, and in every case the maximum
// health is recomputed at the end.
void DwellersManager::LoadTrainingStatus(UnitInfoData& state) {
  engine::Log::Info(std::string(Flag(state.TrainingWasCompleted)) + " was completed?");
  engine::Log::Info(std::string(Flag(state.IsTraining)) + " is training?");
  DwellersTrainingManager* manager = DwellersTrainingManager::Instance();
  if (state.TrainingWasCompleted) {
    if (manager) manager->MarkTrainingAsCompleted(state);
  } else if (state.IsTraining) {
    const int64_t elapsed = ElapsedSeconds(state.TimestampStartTraining);
    engine::Log::Info(Format(
        "<b>LoadTrainingStatus</b> -> <i>'{0}'</i>, current training level: {1}, time: {2} from {3}, "
        "timestampstartTraining: {4}, now playfab: {5}",
        {state.UID, std::to_string(state.TrainingLevel), std::to_string(elapsed), std::to_string(state.TrainingDuration),
         std::to_string(state.TimestampStartTraining), std::to_string(MyProfile::ServerNow())}));
    // With a duration of 60, 75 elapsed seconds complete the training, while 45 resume it with 15
    // left. Exactly 60 counts as complete. The flags are set here, so the state is right even when
    // no training manager exists.
    if (elapsed >= state.TrainingDuration) {
      state.IsTraining = false;
      state.TrainingWasCompleted = true;
      state.CanTrainAgain = false;
      state.TimestampStartTraining = 0;
      if (manager) manager->MarkTrainingAsCompleted(state);
    } else if (manager) {
      manager->ResumeDwellerTraining(state, static_cast<float>(state.TrainingDuration - elapsed));
    }
  }
  // The character's own hit points follow at once, not at its next loading.
  if (const auto found = _playerCharactersBaseDictionary.find(state.UID); found != _playerCharactersBaseDictionary.end()) {
    const float max = MaxHealthOf(state);
    if (Health* health = found->second ? found->second->health() : nullptr) health->set_MaxHealth(max);
    // The Health component gets the float value, while the state keeps only the whole part.
    state.MaxHealth = static_cast<int>(max);
  }
}

namespace {
// One resource track's catch-up; Manager is one of the three resource training managers.
template <class Manager>
void LoadResourceTraining(UnitInfoData& state, const char* format, int level, bool completed, bool training,
                          int64_t start, int duration) {
  // Unlike basic training, an expired track is also completed here, and without a manager the
  // state is left unchanged.
  Manager* manager = Manager::Instance();
  if (completed) {
    if (manager) manager->MarkTrainingAsCompleted(state);
    return;
  }
  if (!training) return;
  const int64_t elapsed = ElapsedSeconds(start);
  // The values follow the placeholders' order: uid, level, elapsed seconds, duration, start and
  // current time. The format strings passed in must keep to it.
  engine::Log::Info(Format(format, {state.UID, std::to_string(level), std::to_string(elapsed), std::to_string(duration),
                                    std::to_string(start), std::to_string(MyProfile::ServerNow())}));
  if (!manager) return;
  if (elapsed >= duration) {
    manager->MarkTrainingAsCompleted(state);
    const DwellersManager* roster = DwellersManager::Instance();
    std::shared_ptr<UnitInfoData> listed = roster ? roster->GetDwellerDataByUID(state.UID) : nullptr;
    // If the roster's pointer is not this very object, an aliasing pointer with no owner is made
    // instead. It neither deletes the state nor keeps it alive, so the state must outlast the
    // completion task, which is started without waiting for it.
    if (listed.get() != &state) listed = std::shared_ptr<UnitInfoData>(std::shared_ptr<UnitInfoData>(), &state);
    manager->CompleteTraining(std::move(listed)).Forget();
  } else {
    manager->ResumeDwellerTraining(state, static_cast<float>(duration - elapsed));
  }
}
}  // namespace

void DwellersManager::LoadAccountTrainingStatus(UnitInfoData& s) {
  LoadResourceTraining<DwellersTrainingAccountManager>(
      s,
      "<b>LoadAccountTrainingStatus</b> -> <i>'{0}'</i>, current account level: {1}, time: {2} from {3}, "
      "timestampstartTraining: {4}, now playfab: {5}",
      s.AccountLevel, s.AccountTrainingWasCompleted, s.IsAccountTraining, s.TimestampStartAccountTraining,
      s.AccountTrainingDuration);
}
void DwellersManager::LoadFoodTrainingStatus(UnitInfoData& s) {
  LoadResourceTraining<DwellersTrainingFoodManager>(
      s,
      "<b>LoadFoodTrainingStatus</b> -> <i>'{0}'</i>, current Food level: {1}, time: {2} from {3}, "
      "timestampstartTraining: {4}, now playfab: {5}",
      s.FoodLevel, s.FoodTrainingWasCompleted, s.IsFoodTraining, s.TimestampStartFoodTraining, s.FoodTrainingDuration);
}
void DwellersManager::LoadGunpowderTrainingStatus(UnitInfoData& s) {
  LoadResourceTraining<DwellersTrainingGunpowderManager>(
      s,
      "<b>LoadGunpowderTrainingStatus</b> -> <i>'{0}'</i>, current Gunpowder level: {1}, time: {2} from {3}, "
      "timestampstartTraining: {4}, now playfab: {5}",
      s.GunpowderLevel, s.GunpowderTrainingWasCompleted, s.IsGunpowderTraining, s.TimestampStartGunpowderTraining,
      s.GunpowderTrainingDuration);
}

// Base health comes from the player's training settings for this dweller, plus the defense of the
// cloth worn: 100 with a defense of 25 gives 125. Without PlayerData the base is 0. The cloth
// counts only if it is owned and really of type Cloth.
float DwellersManager::MaxHealthOf(const UnitInfoData& state) {
  const PlayerData* player = PlayerData::Instance();
  float health = player ? static_cast<float>(player->GetCurrentTrainingSettingsData(state).newInitialMaxHealth) : 0;
  if (state.ClothEquippedUID.empty()) return health;
  if (const auto item = OwnedItem(state.ClothEquippedUID); item && item->type == EquipType::Cloth) {
    try {
      health += static_cast<float>(item->GetCustomDataCloth().defense);
    } catch (const std::exception&) {
      // An outfit the catalog lacks adds nothing.
    }
  }
  return health;
}

// A room that has reached the maximum of its current level stops its dweller. With a maximum of
// 50, a stored amount of 50 ends the work and 49 resumes it.
void DwellersManager::LoadWorkingStatus(UnitInfoData& state, const ZizerizModuleData& room) {
  if (room.CurrentProductionAmount >= static_cast<float>(room.GetCurrentLevelData().maxProductionAmount)) {
    state.IsWorking = false;
    state.WorkingResource = Resources::NONE;
    return;
  }
  state.IsWorking = true;
  state.WorkingResource = room.Resource();
  // Raised after both fields are set, because the listeners receive this state.
  GameEvents::OnResumeDwellerWorking.Invoke(state);
}

// The room decides which activity a dweller may have. Trainings that do not belong to the room are
// cancelled first, then the switch catches up the one that does. An exception is reported and
// rethrown, so the states after the failing one are not processed.
void DwellersManager::LoadCharactersActions() {
  for (const auto& entry : Dwellers) {
    if (!entry) continue;
    UnitInfoData& state = *entry;
    try {
      const ZizerizModuleData* room = RoomOf(state);
      // A dweller without a known room is skipped, with its training and work flags untouched.
      if (!room) continue;
      const Types type = room->Type();
      if (type != Types::TRAINING) state.TrainingWasCompleted = state.IsTraining = false;
      if (type != Types::ACCOUNT_OFFICE) state.CancelAccountTraining();
      if (type != Types::KITCHEN) state.CancelFoodTraining();
      if (type != Types::ARMOURER_ACADEMY) state.CancelGunpowderTraining();
      const Resources resource = room->Resource();
      switch (type) {
        case Types::TRAINING:
          LoadTrainingStatus(state);
          state.IsWorking = false;
          state.WorkingResource = Resources::NONE;
          break;
        case Types::ACCOUNT_OFFICE: LoadAccountTrainingStatus(state); break;
        case Types::KITCHEN: LoadFoodTrainingStatus(state); break;
        case Types::ARMOURER_ACADEMY: LoadGunpowderTrainingStatus(state); break;
        default:
          // Only production rooms for these three resources put a dweller to work; any other room
          // reaching this branch leaves it idle.
          if (type == Types::PRODUCTION &&
              (resource == Resources::FOOD || resource == Resources::MONEY || resource == Resources::GUNPOWDER)) {
            LoadWorkingStatus(state, *room);
            state.TrainingWasCompleted = state.IsTraining = false;
          } else {
            state.IsWorking = false;
            state.WorkingResource = Resources::NONE;
            state.TrainingWasCompleted = state.IsTraining = false;
            state.CancelAccountTraining();
            state.CancelFoodTraining();
          }
      }
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Load player characters actions from server. Error: ") + e.what());
      Report(ErrorManager::GameExceptionType::LOAD_PLAYER_CHARACTERS_ACTIONS_FROM_SERVER, e.what());
      throw;
    }
  }
}

// Does nothing when there is no squad manager. The flag goes on the squad's units, not on the
// Dwellers list.
void DwellersManager::ChangeUnitsAtBattleState(bool inBattle) {
  const SquadTeamUnitsManager* squad = SquadTeamUnitsManager::Instance();
  if (!squad) return;
  for (const auto& unit : squad->allUnits) {
    if (unit) unit->InBattle = inBattle;
  }
}

// Finds only dwellers that have a character, and logs an error on a miss. To merely test whether a
// dweller is owned, AllDwellersUID gives the answer without the log entry.
CharacterBase* DwellersManager::GetCharacterBasedOnUID(const std::string& uid) const {
  for (CharacterBase* character : Characters) {
    if (character && character->_unitInfoData && character->_unitInfoData->UID == uid) return character;
  }
  engine::Log::Error("<color=red>Character ID '" + uid +
                     "' couldn't be found. It seems that it was'nt unlocked yet or dweller UID represents a new "
                     "dweller data that wasn't added to the list of possible characters in game</color>");
  return nullptr;
}

// Searches every known state, owned or not, so a result does not prove that the player has the
// dweller. A miss returns null without logging.
std::shared_ptr<UnitInfoData> DwellersManager::GetDwellerDataByUID(const std::string& dwellerUID) const {
  for (const auto& dweller : Dwellers) {
    if (dweller && dweller->UID == dwellerUID) return dweller;
  }
  return nullptr;
}

bool DwellersManager::AreAllDwellersAtZizeriz() const {
  const auto owned = OwnedDwellers();
  // With no owned dwellers the answer is true, as none_of holds for an empty list.
  return std::none_of(owned.begin(), owned.end(), [](const auto& d) { return d->IsOutsideZizeriz; });
}

// Depends on the dictionary that LoadPlayerCharacters fills. Only the matching slot's id changes,
// replacing the previous one, and an item of another type changes neither slot.
void DwellersManager::EquipPlayerCharacterItem(const std::string& characterId, const std::string& instanceId,
                                              const ItemData& item) {
  const auto found = _playerCharactersDataDictionary.find(characterId);
  if (found == _playerCharactersDataDictionary.end() || !found->second) {
    engine::Log::Error("Character doesn't exist at player characters dictionary");
    return;
  }
  UnitInfoData& state = *found->second;
  if (item.Type == ItemData::ItemType::WEAPON) {
    state.WeaponEquippedUID = instanceId;
  } else if (item.Type == ItemData::ItemType::EQUIPMENT) {
    state.ClothEquippedUID = instanceId;
  }
}

// Adds rescued dwellers to a running game, following the same steps as a load but without clearing
// the roster. An exception is reported and not rethrown, so the caller carries on, and dwellers
// added before it stay.
void DwellersManager::NewUnitsFromBattleReward(const std::vector<DwellerData>& survivors) {
  try {
    std::vector<UnitInfoData*> added;
    for (const DwellerData& record : survivors) {
      // AddOwned extends this list inside the loop, so a uid appearing twice among the survivors
      // is added once.
      if (std::find(AllDwellersUID.begin(), AllDwellersUID.end(), record.uid) != AllDwellersUID.end()) continue;
      const std::shared_ptr<UnitInfoData> state = GetDwellerDataByUID(record.uid);
      if (!state) continue;
      // The server keeps the survivor's record; the state starts from it as at a load.
      LoadDwellerDataFromServer(*state, CheckDwellerDataEquippedItems(record));
      // A record made from the reset state carries no power; the server's new record starts
      // at its fighter row's.
      if (state->Power == 0) {
        if (const PlayerData* player = PlayerData::Instance()) state->Power = player->GetCurrentTrainingSettingsData(*state).power;
      }
      state->IsOutsideZizeriz = false;
      state->IsExploring = false;
      CharacterBase* character = CreateCharacter(state);
      if (!character) continue;
      _playerCharactersBaseDictionary[state->UID] = character;
      AddOwned(state, character);
      // The character is placed in its room before its info is loaded. The hook is optional.
      if (enterFirstRoom) enterFirstRoom(state->UID, character);
      character->LoadInfoData(true);
      // Raw pointers are enough here because Dwellers and the character both hold the state.
      added.push_back(state.get());
    }
    // Both events are raised even when every survivor was skipped, so listeners must accept an
    // empty list.
    GameEvents::OnNewRescuedUnitsAreAtZizeriz.Invoke(added);
    GameEvents::OnDwellersAmountHasChanged.Invoke();
  } catch (const std::exception& e) {
    Report(ErrorManager::GameExceptionType::ADD_DWELLERS_DATA, e.what());
  }
}

}  // namespace burrow
