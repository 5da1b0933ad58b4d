#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/TitleDataRecordsGame.h"
#include "backend/records/UnitInfoData.h"
#include "core/Singleton.h"

namespace burrow {

class CharacterBase;

// The dweller roster of the game scene: the definitions and the player's dwellers.
class DwellersManager : public Singleton<DwellersManager> {
 public:
  // The player's dwellers in roster order; an entry may be null.
  std::vector<std::shared_ptr<UnitInfoData>> Dwellers;
  // The possible dwellers, from the title data.
  std::vector<titledata::Dweller> Definitions;
  // The owned dwellers' scene characters, in roster order.
  std::vector<CharacterBase*> Characters;
  // Template of a dweller's scene character (a CharacterBase); set by the scene.
  std::string _characterTemplate = "characters/dweller";

  // The first character whose dweller has that uid; null (with an error line) when none.
  CharacterBase* GetCharacterBasedOnUID(const std::string& uid) const;

  // Fills the definitions from the title data's dweller configuration.
  void Init();
  // Every dweller record returns to its base state.
  void CleanPlayerDwellersData();
  // One dweller record and one scene character per owned dweller of the profile.
  void LoadPlayerCharacters();
  // Clears equipment ids that no owned item has.
  void LoadPlayerCharactersEquippedItems();
  // Restores each dweller's running actions from its stored timestamps.
  void LoadCharactersActions();

  // Sets the in-battle mark of every squad member.
  void ChangeUnitsAtBattleState(bool inBattle);
  // The owned dweller with that uid, else a fresh record of the definition with that uid;
  // null when neither exists.
  std::shared_ptr<UnitInfoData> GetDwellerDataByUID(const std::string& dwellerUID) const;
  // Dwellers rescued in a battle: those not owned yet join the roster in the first room.
  void NewUnitsFromBattleReward(const std::vector<DwellerData>& rescued);
  // Where rescued dwellers are placed.
  static constexpr const char* kFirstRoomUID = "zizeriz_module_0_0";
  // The shelter's rooms hold the dwellers and sit above the roster; a rescued dweller's
  // character enters the shelter's first scene room through this (ZizerizManager), which
  // the game scene connects. Unset, as without a shelter, the character stays where it is.
  static inline std::function<void(const std::string& dwellerUID, CharacterBase* character)> enterFirstRoom;

 private:
  // A scene character for the dweller, named after it; null (logged) without a template.
  CharacterBase* CreateCharacter(const std::shared_ptr<UnitInfoData>& dweller);
};

}  // namespace burrow
