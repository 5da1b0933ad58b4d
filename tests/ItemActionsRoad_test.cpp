// Acting on items in the drawn window, late-game profile: from the footer's inventory a
// stored weapon's details and EQUIP put it on the unit and its old weapon into storage; the
// outfit's slot and UNEQUIP take it off into storage; nothing reaches the server until the
// screen closes, which sends the dwellers and then the moved items, and the server then holds
// what the client shows. An equip one fighter level short is refused and sends nothing.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "dwellers/CharacterBase.h"
#include "engine/Log.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Controls.h"
#include "items/PlayerItemsManager.h"
#include "items/inventory/InventoryManager.h"
#include "items/inventory/InventoryWidgets.h"
#include "items/inventory/ItemInfoPopup.h"
#include "player/PlayerData.h"
#include "tests/InventoryRoads.h"
#include "tests/OffscreenRoadTest.h"

namespace burrow::tests {
namespace {

using engine::json::Value;
using engine::render::DrawItem;

class ItemActionsRoadTest : public OffscreenRoadTest {
 protected:
  void Open(const std::function<void()>& change = {}) {
    LaunchLateGame(change);
    InstallTouches();
    ASSERT_TRUE(ClickStart());
    inventory_ = InventoryManager::Instance();
    ASSERT_NE(inventory_, nullptr);
    popup_ = client_->engine().FindObjectOfType<ItemInfoPopup>();
    ASSERT_NE(popup_, nullptr);
  }
  bool Press(const std::string& text) {
    Draw();
    const std::optional<engine::Vector2> at = Control(text);
    if (!at) return false;
    Tap(*at);
    Draw();
    return true;
  }
  bool Drawn(const std::string& text) const {
    return std::any_of(frame_.items.begin(), frame_.items.end(),
                       [&](const DrawItem& item) { return item.kind == DrawItem::Kind::Text && PlainText(item) == text; });
  }
  // Taps the drawn object `image` stands for; false when a tap there would not reach `target`.
  bool TapOn(const engine::ui::Image& image, const engine::ui::Button* target) {
    Draw();
    const DrawItem* item = frame_.Find(image, DrawItem::Kind::Rect);
    if (!item) return false;
    const engine::render::PixelRect r = item->VisibleRect();
    if (r.w <= 0 || r.h <= 0) return false;
    const engine::Vector2 at = Centre(r);
    if (engine::render::HitTest(frame_, at) != target) return false;
    Tap(at);
    Draw();
    return true;
  }
  // The first stored weapon drawn in the weapons tab that `fits` takes.
  const InventoryItem* DrawnWeapon(const std::function<bool(const ItemData&)>& fits) {
    const std::optional<DrawnTile> drawn = DrawnStoredWeapon(Draw(), *inventory_, fits);
    return drawn ? drawn->tile : nullptr;
  }
  UnitInfoData& Shown() const { return *inventory_->ShownCharacter()->UnitInfo(); }
  // Where the log saw each call of a cloud function, in order, and the parameters logged
  // with it.
  struct Call {
    std::string function;
    std::string parameters;
  };
  static std::vector<Call> Calls(const engine::LogCapture& log) {
    std::vector<Call> calls;
    const std::string name = "functionName: <i>";
    const std::string params = "functionParameters: <i>";
    for (const engine::LogEntry& e : log.entries()) {
      if (size_t at = e.text.find(name); at != std::string::npos) {
        const size_t from = at + name.size();
        calls.push_back({e.text.substr(from, e.text.find("</i>", from) - from), ""});
      } else if (e.text.find(params) != std::string::npos && !calls.empty()) {
        calls.back().parameters = e.text;
      }
    }
    return calls;
  }
  static bool Sent(const std::vector<Call>& calls, const std::string& function) {
    return std::any_of(calls.begin(), calls.end(), [&](const Call& c) { return c.function == function; });
  }
  Value ServerDweller(const std::string& uid) {
    const Value dwellers = ServerState("playerDwellersData");
    for (const Value& d : dwellers["dwellers"]) {
      if (d["uid"] == uid) return d;
    }
    return Value();
  }
  // The server's record of an item says what the client's does.
  void ExpectSameItem(const std::string& instanceId) {
    SCOPED_TRACE(instanceId);
    const profile::PlayerItem client = PlayerItemsManager::Instance()->GetPlayerItemByInstanceId(instanceId);
    const Value server = ServerItem(instanceId);
    ASSERT_FALSE(server.is_null());
    const std::string wearer = server["character_equipped"].get<std::string>();
    const auto nobody = [](const std::string& w) { return w.empty() || w == PlayerItemsManager::kNobody; };
    EXPECT_TRUE(wearer == client.characterEquipped || (nobody(wearer) && nobody(client.characterEquipped)))
        << wearer << " / " << client.characterEquipped;
    EXPECT_EQ(server["is_at_backpack"].get<bool>(), client.isAtBackpack);
    EXPECT_EQ(server["durability"].get<int>(), client.durability);
  }

  InventoryManager* inventory_ = nullptr;
  ItemInfoPopup* popup_ = nullptr;
};

TEST_F(ItemActionsRoadTest, AStoredWeaponIsEquippedAnOutfitTakenOffAndTheCloseSavesBoth) {
  // Every dweller at the last fighter level, so that any stored weapon drawn fits.
  Open([this] {
    EditState("playerDwellersData", [](Value& d) {
      for (Value& dweller : d["dwellers"]) dweller["trainingLevel"] = 30;
    });
  });
  ASSERT_TRUE(Press("EQUIPMENT"));
  ASSERT_TRUE(inventory_->IsOpen());
  const std::string unit = Shown().UID;
  const std::string oldWeapon = Shown().WeaponEquippedUID;
  const std::string outfit = Shown().ClothEquippedUID;
  ASSERT_FALSE(oldWeapon.empty()) << "the late-game profile's first dweller is armed";
  ASSERT_FALSE(outfit.empty());
  const Value itemsBefore = ServerState("items");
  const Value dwellersBefore = ServerState("playerDwellersData");

  ASSERT_TRUE(Press("WEAPONS"));
  const int level = Shown().TrainingLevel;
  const InventoryItem* tile = DrawnWeapon([&](const ItemData& d) { return d.LevelTrainingRequired <= level; });
  ASSERT_NE(tile, nullptr) << "a weapon the unit may wear is drawn";
  const std::string newWeapon = tile->UID();
  ASSERT_TRUE(TapOn(*tile->_background, tile->_button.get()));
  ASSERT_TRUE(popup_->IsOpen());
  StepSeconds(0.5);  // the opening animation
  Draw();
  Shot("item_info_popup");
  EXPECT_TRUE(Drawn(tile->Data()->Name));
  EXPECT_TRUE(Drawn("EQUIP"));
  EXPECT_TRUE(Drawn("NOW EQUIPPED")) << "the comparison with the worn weapon";

  engine::LogCapture log;
  ASSERT_TRUE(Press("EQUIP"));
  StepSeconds(0.5);
  Draw();
  Shot("item_info_equipped");
  // The details stay on the weapon, now worn: only its unequip is offered.
  EXPECT_TRUE(popup_->IsOpen());
  EXPECT_EQ(popup_->InstanceId(), newWeapon);
  EXPECT_TRUE(Drawn("UNEQUIP"));
  EXPECT_FALSE(Control("EQUIP").has_value());
  EXPECT_EQ(Shown().WeaponEquippedUID, newWeapon);
  const std::vector<std::string>& storage = PlayerItemsManager::Instance()->StorageItems();
  EXPECT_NE(std::find(storage.begin(), storage.end(), oldWeapon), storage.end()) << "the old weapon is stored";
  EXPECT_EQ(std::find(storage.begin(), storage.end(), newWeapon), storage.end());
  EXPECT_EQ(ServerState("items"), itemsBefore) << "nothing sent during a move";
  EXPECT_EQ(ServerState("playerDwellersData"), dwellersBefore);

  ASSERT_TRUE(Press("CLOSE"));
  ASSERT_FALSE(popup_->IsOpen());
  // The outfit's place opens its details with only UNEQUIP.
  ASSERT_TRUE(Press("ALL"));
  const engine::ui::Image* outfitPlace = inventory_->_clothSlot.icon->gameObject().parent()->GetComponent<engine::ui::Image>();
  ASSERT_TRUE(TapOn(*outfitPlace, outfitPlace->gameObject().GetComponent<engine::ui::Button>()));
  StepSeconds(0.5);
  Draw();
  Shot("item_info_outfit");
  ASSERT_TRUE(popup_->IsOpen());
  EXPECT_EQ(popup_->InstanceId(), outfit);
  EXPECT_FALSE(Control("EQUIP").has_value());
  ASSERT_TRUE(Press("UNEQUIP"));
  StepSeconds(0.5);
  EXPECT_EQ(Shown().ClothEquippedUID, "");
  EXPECT_NE(std::find(storage.begin(), storage.end(), outfit), storage.end());
  EXPECT_EQ(Shown().MaxHealth, Player().GetCurrentTrainingSettingsData(Shown()).newInitialMaxHealth);
  EXPECT_EQ(ServerState("items"), itemsBefore);
  EXPECT_FALSE(Sent(Calls(log), "updateDwellersData"));

  // Closing sends the dwellers, then the moved items.
  ASSERT_TRUE(Press("SHELTER"));
  StepSeconds(2);
  EXPECT_FALSE(inventory_->IsOpen());
  const std::vector<Call> calls = Calls(log);
  const auto at = [&](const std::string& f) {
    return std::find_if(calls.begin(), calls.end(), [&](const Call& c) { return c.function == f; });
  };
  ASSERT_NE(at("updateDwellersData"), calls.end());
  ASSERT_NE(at("updateIndividualPlayerItems"), calls.end());
  EXPECT_LT(at("updateDwellersData"), at("updateIndividualPlayerItems"));
  const std::string& sent = at("updateIndividualPlayerItems")->parameters;
  for (const std::string& id : {newWeapon, oldWeapon, outfit}) EXPECT_NE(sent.find(id), std::string::npos) << id;

  const Value dweller = ServerDweller(unit);
  EXPECT_EQ(dweller["weaponEquippedUID"], newWeapon);
  EXPECT_EQ(dweller["clothEquippedUID"], "");
  EXPECT_EQ(dweller["maxHealth"].get<int>(), Shown().MaxHealth);
  EXPECT_EQ(dweller["health"].get<int>(), Shown().Health);
  for (const std::string& id : {newWeapon, oldWeapon, outfit}) ExpectSameItem(id);
  EXPECT_EQ(ServerItem(newWeapon)["character_equipped"], unit);
  EXPECT_TRUE(reports_.empty());
}

TEST_F(ItemActionsRoadTest, AWeaponAboveTheUnitsFighterLevelIsRefusedAndNothingIsSent) {
  // Every dweller back to fighter level 1: the stored weapons of level 2 and up are beyond.
  Open([this] {
    EditState("playerDwellersData", [](Value& d) {
      for (Value& dweller : d["dwellers"]) dweller["trainingLevel"] = 1;
    });
  });
  ASSERT_TRUE(Press("EQUIPMENT"));
  ASSERT_TRUE(Press("WEAPONS"));
  const std::string worn = Shown().WeaponEquippedUID;
  const InventoryItem* tile = DrawnWeapon([](const ItemData& d) { return d.LevelTrainingRequired == 2; });
  if (!tile) tile = DrawnWeapon([](const ItemData& d) { return d.LevelTrainingRequired > 1; });
  ASSERT_NE(tile, nullptr);
  const std::string id = tile->UID();
  const int required = tile->Data()->LevelTrainingRequired;
  const Value storedBefore = ServerItem(id);
  EXPECT_FALSE(tile->IsEquipable()) << "its tile is marked for the unit";
  ASSERT_TRUE(TapOn(*tile->_background, tile->_button.get()));
  StepSeconds(0.5);
  Draw();
  Shot("item_info_level_short");
  const std::string message = "Fighter attribute  at level " + std::to_string(required) + " is required";
  EXPECT_TRUE(Drawn(message)) << message;
  EXPECT_TRUE(Drawn("GO TO GYM"));

  engine::LogCapture log;
  ASSERT_TRUE(Press("EQUIP"));
  EXPECT_EQ(Shown().WeaponEquippedUID, worn);
  EXPECT_TRUE(popup_->IsOpen()) << "the refusal leaves the details open";
  ASSERT_TRUE(Press("CLOSE"));
  EXPECT_FALSE(popup_->IsOpen());
  ASSERT_TRUE(Press("SHELTER"));
  StepSeconds(2);
  const std::vector<Call> calls = Calls(log);
  EXPECT_FALSE(Sent(calls, "updateDwellersData"));
  EXPECT_FALSE(Sent(calls, "updateIndividualPlayerItems"));
  EXPECT_EQ(ServerDweller(Shown().UID)["weaponEquippedUID"], worn);
  EXPECT_EQ(ServerItem(id), storedBefore);
  EXPECT_TRUE(reports_.empty());
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
