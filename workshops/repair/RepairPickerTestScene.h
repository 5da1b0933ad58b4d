#pragma once

// A repair scene for the picker's and the progress block's tests: the inventory scene's player
// and items, a built workshop room, the workshop screen with two idle level slots, and game
// data with one repair row per test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "items/inventory/InventoryTestScene.h"
#include "workshops/repair/PopupRepairWorkshop.h"

namespace burrow::testing {

class RepairScene : public ::testing::Test, protected InventoryScene {
 protected:
  RepairScene() {
    saved_ = TitleData::gameData;
    auto& game = TitleData::gameData;
    game.speedUpFreeTime = 0;
    game.speedUpUnitTime = 60;
    game.speedUpCostPerUnitTime = 2;
    game.equivalenceHCtoSC = 10;
    game.repairSpeedUpWatchAdReductionMs = 300000;
    game.repairWorkshop.reductionPerDweller = {0.0f};
    // The scene's templates are RARE.
    game.repairWorkshop.repairCosts = {{static_cast<int>(ItemData::ItemRarity::RARE), 100, 60, 1}};
    game.repairWorkshop.slots = {{"repair_slot_1", 0, 1}, {"repair_slot_2", 0, 1}};
    room_.UID = "zizeriz_module_2_6";
    PopupRepairWorkshop::findWorkshopRoom = [this]() -> const ZizerizModuleData* { return &room_; };
    IdleSlots({"repair_slot_1", "repair_slot_2"});
    workshop = &engine.CreateObject("Workshop").AddComponent<PopupRepairWorkshop>();
  }
  ~RepairScene() override {
    TitleData::gameData = saved_;
    PopupRepairWorkshop::findWorkshopRoom = nullptr;
    PlayerProfile::repairWorkshopData = {};
  }

  static void IdleSlots(const std::vector<std::string>& slots) {
    PlayerProfile::repairWorkshopData.slotDatas.clear();
    for (const auto& slot : slots) PlayerProfile::repairWorkshopData.slotDatas.push_back({slot, "", 0});
  }
  // Puts the item in the slot's record, ending `ms` from now.
  static void Repairing(const std::string& slot, const std::string& item, int64_t ms) {
    for (auto& record : PlayerProfile::repairWorkshopData.slotDatas) {
      if (record.slotId != slot) continue;
      record.playerItemInstanceId = item;
      record.expirationTimestamp = MyProfile::ServerNow() + ms;
    }
  }
  // Storage items "w0".."wN-1", all guns, at the given durabilities.
  void OwnGuns(const std::vector<int>& durabilities) {
    std::vector<profile::PlayerItem> records;
    for (size_t i = 0; i < durabilities.size(); ++i) {
      records.push_back(OwnedItem("gun", "w" + std::to_string(i), EquipType::Weapon, durabilities[i]));
    }
    Own(std::move(records));
  }

  PopupRepairWorkshop* workshop = nullptr;
  ZizerizModuleData room_;

 private:
  titledata::GameData saved_;
};

}  // namespace burrow::testing
