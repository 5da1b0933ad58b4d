#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "backend/records/ItemData.h"
#include "backend/records/ProfileRecords.h"
#include "backend/records/ProfileRecordsState.h"
#include "backend/records/TitleDataRecordsGame.h"
#include "backend/records/UnitInfoData.h"
#include "backend/records/ZizerizModuleSettingData.h"
#include "core/Singleton.h"

namespace burrow {

class CharacterBase;
struct ZizerizModuleData;
struct ZizerizModuleSettingData;

// The dweller roster of the game scene: one state record per possible dweller, the owned
// ones with their scene characters.
class DwellersManager : public Singleton<DwellersManager> {
 public:
  // Every possible dweller's state, owned or not; the scene gives them (DwellerStateRecords).
  std::vector<std::shared_ptr<UnitInfoData>> Dwellers;
  // The owned dwellers' scene characters, in the order they were made.
  std::vector<CharacterBase*> Characters;
  // The owned dwellers' uids, in the same order.
  std::vector<std::string> AllDwellersUID;
  // Template of a dweller's scene character (a CharacterBase); set by the scene.
  std::string _characterTemplate = "characters/dweller";
  // A character's model is in the rig's units; the shelter shows it at this scale.
  static constexpr float kCharacterScaleAtZizeriz = 0.05f;
  float _characterScaleAtZizeriz = kCharacterScaleAtZizeriz;

  // The states of the owned dwellers: those of the characters, in their order.
  std::vector<std::shared_ptr<UnitInfoData>> OwnedDwellers() const;

  // The process-wide state records, one per dweller of the title data's list, made on first
  // use; each start of the game scene resets and reuses them.
  static std::vector<std::shared_ptr<UnitInfoData>> DwellerStateRecords(const std::vector<titledata::Dweller>& list);

  // Fills the definitions from the title data's dweller configuration.
  void Init();
  // Every state record returns to its base state.
  void CleanPlayerDwellersData();
  // One scene character per owned dweller of the profile, its state copied from the record.
  void LoadPlayerCharacters();
  // Reconciles the equipment with the owned items, then equips the characters.
  void LoadPlayerCharactersEquippedItems();
  // Restores each dweller's activity from the room it is in, the trainings caught up on the
  // server clock.
  void LoadCharactersActions();

  // Sets the in-battle mark of every squad member.
  void ChangeUnitsAtBattleState(bool inBattle);
  // The first character whose dweller has that uid; null (with an error line) when none.
  CharacterBase* GetCharacterBasedOnUID(const std::string& uid) const;
  // The state record with that uid, owned or not; null when none.
  std::shared_ptr<UnitInfoData> GetDwellerDataByUID(const std::string& dwellerUID) const;
  // The first record with that uid; an empty record when none.
  static DwellerData GetDwellerDatabyUIDFromServer(const std::string& uid, const std::vector<DwellerData>& records);
  // The record with swapped equipment ids moved to their slots and ids of no item dropped.
  static DwellerData CheckDwellerDataEquippedItems(DwellerData record);
  static void LoadDwellerDataFromServer(UnitInfoData& state, const DwellerData& record);
  void LoadTrainingStatus(UnitInfoData& state);
  void LoadAccountTrainingStatus(UnitInfoData& state);
  void LoadFoodTrainingStatus(UnitInfoData& state);
  void LoadGunpowderTrainingStatus(UnitInfoData& state);
  static void LoadWorkingStatus(UnitInfoData& state, const ZizerizModuleData& room);
  // The fighter level's maximum health plus the worn outfit's defense.
  static float MaxHealthOf(const UnitInfoData& state);
  void UpdatePlayerItemsDataBasedOnCharactersEquipment();
  void EquipPlayerCharacters();
  bool AreAllDwellersAtZizeriz() const;
  // Names the instance in the slot of the item's kind on the dweller's state; the character
  // and its health are left to the caller.
  void EquipPlayerCharacterItem(const std::string& characterId, const std::string& instanceId, const ItemData& item);
  // Dwellers rescued in a battle: those not owned yet join the roster in the first room.
  void NewUnitsFromBattleReward(const std::vector<DwellerData>& survivors);

  // Where the first-time tutorial stands, for the rooms of its first three dwellers.
  struct TutorialProgress {
    bool inProgress = false;
    bool beforeFirstMovement = false;  // a stored step before the first move of a dweller
    bool reachedFirstMovement = false;
    bool secondMoveDone = false;  // the step that moves "dweller_2" is behind
    bool thirdMoveDone = false;   // its second move, out of the print shop, is behind too
  };
  // The rooms the tutorial puts "dweller_0" .. "dweller_2" in; others keep their room.
  static std::string TutorialRoom(const TutorialProgress& tutorial, const std::string& uid,
                                  const std::string& storedRoom);

  // The rooms, the tutorial, the item model and the characters' shelter sit above the
  // roster; the game scene connects these. Unset, the roster goes on without them.
  static inline std::function<TutorialProgress()> tutorialProgress;
  // Answers a uid alone, or a uid with the hint of where it was last found (which it may
  // update); a finder of uids alone ignores the hints.
  class RoomFinder {
   public:
    using Hinted = std::function<ZizerizModuleData*(const std::string& uid, RoomSlotHint& hint)>;
    using Plain = std::function<ZizerizModuleData*(const std::string& uid)>;
    RoomFinder() = default;
    RoomFinder(std::nullptr_t) {}
    template <class F>
      requires std::is_invocable_r_v<ZizerizModuleData*, F&, const std::string&, RoomSlotHint&>
    RoomFinder(F f) : hinted_(std::move(f)) {}
    template <class F>
      requires(!std::is_invocable_r_v<ZizerizModuleData*, F&, const std::string&, RoomSlotHint&> &&
               std::is_invocable_r_v<ZizerizModuleData*, F&, const std::string&>)
    RoomFinder(F f) : plain_(std::move(f)) {}
    explicit operator bool() const { return hinted_ || plain_; }
    ZizerizModuleData* operator()(const std::string& uid) const {
      RoomSlotHint none;
      return hinted_ ? hinted_(uid, none) : plain_(uid);
    }
    ZizerizModuleData* operator()(const std::string& uid, RoomSlotHint& hint) const {
      return hinted_ ? hinted_(uid, hint) : plain_(uid);
    }

   private:
    Hinted hinted_;
    Plain plain_;
  };
  static inline RoomFinder findRoom;
  // The dweller's room through findRoom, with the dweller's hint; null when none.
  static ZizerizModuleData* RoomOf(const UnitInfoData& dweller) {
    return findRoom ? findRoom(dweller.ModuleUID, dweller.ModuleSlot) : nullptr;
  }
  // The kind of the dweller's room found through findRoom; NONE when there is none.
  static ZizerizModuleSettingData::ZizerizModuleTypes RoomTypeOf(const UnitInfoData& dweller);
  // Puts the room on the assistants' collect list.
  static inline std::function<void(const std::string& moduleUID)> queueRoomCollection;
  // A room kind by its uid; none when there is no such kind.
  static inline std::function<std::shared_ptr<ZizerizModuleSettingData>(const std::string& kindUID)> findRoomKind;
  static inline std::function<void(const std::string& dwellerUID, CharacterBase* character)> enterFirstRoom;
  // Marks the two items as worn by the dweller, and no other.
  static inline std::function<void(const std::string& dwellerUID, const std::string& weapon, const std::string& cloth)>
      updatePlayerItemsBasedOnDwellerData;
  // The item model's record of an owned item; none when it holds no such item. Unset, the
  // profile's list answers.
  static inline std::function<std::optional<profile::PlayerItem>(const std::string& instanceId)> ownedItem;

 private:
  // A scene character for the dweller, named after it and scaled for the shelter; null
  // (logged) without a template.
  CharacterBase* CreateCharacter(const std::shared_ptr<UnitInfoData>& dweller);
  void AddOwned(const std::shared_ptr<UnitInfoData>& dweller, CharacterBase* character);

  std::map<std::string, std::shared_ptr<UnitInfoData>> _playerCharactersDataDictionary;
  std::map<std::string, CharacterBase*> _playerCharactersBaseDictionary;
};

}  // namespace burrow
