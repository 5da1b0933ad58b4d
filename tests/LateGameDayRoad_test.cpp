// A late-game player's day in one sitting, played in the off-screen window by clicks and drags
// alone: each act goes through the drawn control, and after each one the server's stored
// state is read and compared with what the client holds and shows. The acts follow one
// another as a player's would; a failure names the act where the player got stuck.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/AllianceScreens.h"
#include "backend/records/ItemData.h"
#include "battle/BattleManager.h"
#include "battle/screens/BattleWinScreen.h"
#include "battle/screens/PreBattlePopup.h"
#include "core/GameEvents.h"
#include "core/Utils.h"
#include "core/signin/Catalog.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/CharacterZizerizAnimationController.h"
#include "dwellers/DwellersManager.h"
#include "engine/ClickableObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Query.h"
#include "items/PlayerItemsManager.h"
#include "items/crates/PopupExplorerTeamEquipmentWarning.h"
#include "items/crates/PopupOpenCrate.h"
#include "items/inventory/InventoryManager.h"
#include "items/inventory/InventoryWidgets.h"
#include "items/inventory/ItemInfoPopup.h"
#include "market/MarketManager.h"
#include "market/Purchaser.h"
#include "market/ResourcesDisplayers.h"
#include "market/SlotMarketCurrencyPack.h"
#include "player/PlayerData.h"
#include "pvp/PVPManager.h"
#include "pvp/PopupChangeDisplayName.h"
#include "pvp/PvpLeaderboardEntryController.h"
#include "pvp/PvpLeaderboardUI.h"
#include "pvp/PvpOpponentSelectButton.h"
#include "pvp/PvpScreenUI.h"
#include "social/ChatManager.h"
#include "social/TeamManager.h"
#include "tests/BattleRoads.h"
#include "tests/ClickedShelterRoadTest.h"
#include "tests/LeaderboardRoads.h"
#include "ui/GameHUD.h"
#include "workshops/crafting/CraftingDisplays.h"
#include "workshops/crafting/CraftingUI.h"
#include "workshops/crafting/TutorialManagerCrafting.h"
#include "workshops/repair/PopupRepairWorkshop.h"
#include "workshops/repair/PopupSelectRepairItem.h"
#include "workshops/repair/RepairSlotController.h"
#include "world/map/GlobalLocation.h"
#include "world/map/GlobalLocationHUD.h"
#include "world/map/GlobalLocationsManager.h"
#include "world/missions/MissionsHUD.h"
#include "world/missions/MissionsManager.h"
#include "world/missions/PopupOpenChapterRewards.h"
#include "zizeriz/PopupMoveUnitTrainingCompletedWarning.h"
#include "zizeriz/ZizerizCharacterSelectionUI.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"
#include "zizeriz/ZizerizModuleUI.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;

// Rooms and dwellers the acts work on, named by the uids they have in the late-game profile. The
// acts rely on the state noted beside them, so a change to that profile may call for other uids
// here.
constexpr const char* kCommandCenter = "zizeriz_module_0_0";
constexpr const char* kGym = "zizeriz_module_0_2";     // two of its four places taken
constexpr const char* kHall = "zizeriz_module_0_5";    // a dining hall with food waiting
constexpr const char* kRepairs = "zizeriz_module_2_6";
constexpr const char* kWeapons = "zizeriz_module_3_6";
constexpr const char* kTrainee = "dweller_0";          // in the command center, not training
constexpr const char* kGymDweller = "dweller_2";       // training in the gym
// Set back to its last point, whose win grants items.
constexpr const char* kLootLocation = "global_location_4";
constexpr const char* kLastMission = "mission_5_1";    // done, waiting for its claim
constexpr const char* kLastChapter = "chapter_4";

// Holds the drag and click helpers, the readers of the server's stored state, and what the acts
// hand on to one another: won_ goes from the battle to the equipping, ends_ serves both fights,
// and board_ collects the ranking's replies from the set-up on. The helpers that look for a
// control draw a frame first and search that, so a tap lands where the player would see the
// control.
class LateGameDayRoadTest : public ClickedShelterRoadTest {
 protected:
  void SetUp() override {
    ClickedShelterRoadTest::SetUp();
    // A fixed seed, so that the battles do not depend on a random one that differs from run to
    // run.
    BattleManager::Seed = 20261229;
    // The handler is registered under this fixture's address, and TearDown removes it by the same
    // key before the base class takes the rest down; left in place it would write to ends_ of a
    // fixture that is gone.
    GameEvents::BattleEnd.Add(this, [this](bool won) { ends_.push_back(won); });
  }
  void TearDown() override {
    GameEvents::BattleEnd.RemoveAll(this);
    ClickedShelterRoadTest::TearDown();
    ForgetRecoveryPlans();
  }

  // The late-game player, with what the day needs set up on the server: no assistant to
  // collect in the player's place, the last chapter's other missions claimed, the daily crate
  // ready, a location with a point left to win, rated rivals for the ranking.
  void StartTheDay() {
    LaunchLateGame([this] {
      EditState("assistantData", [](json::Value& assistant) { assistant["expiration"] = 0; });
      // With the crafting tutorial marked as completed, the crafting act meets the plain screen
      // and not the tutorial's steps.
      StoreClientPreference(TutorialManagerCrafting::_fileName, TutorialManagerBase::TUTORIAL_COMPLETED_STATE);
      EditState("playerMissionsData", [](json::Value& record) {
        for (json::Value& chapter : record["chapters"]) {
          if (chapter["uid"] != kLastChapter) continue;
          for (json::Value& mission : chapter["missions"]) {
            // The mission to be claimed keeps its state. As all the others of the chapter are
            // collected, its claim is the one that completes the chapter, which the mission act
            // checks on both sides.
            if (mission["uid"] == kLastMission) continue;
            mission["status"] = "COLLECTED";
            // A collected mission also gets its full count, so that status and progress tell the
            // same story.
            mission["objective_current_progress"] = mission["objective_required_count"];
          }
        }
      });
      EditState("playerCratesData", [](json::Value& crates) {
        for (json::Value& crate : crates["crates"]) {
          if (crate["type"] == "regular") crate["timestampStart"] = 0;
        }
      });
      EditState("playerProgressData", [](json::Value& progress) {
        for (json::Value& entry : progress["globalLocationsProgress"]) {
          if (entry["uid"] != kLootLocation) continue;
          // Four main points are won and the location is open again, so one more win brings it to
          // 5, the number the travel act expects from server and client.
          entry["mainProgressAmount"] = 4;
          entry["mainProgressCompleted"] = false;
        }
      });
      // The order matters: the points are read while the backend still runs, then it is let go
      // because the rivals are written straight into its database file, which no other backend may
      // hold meanwhile. The capture follows MakeBackend, as it is tied to the backend it is given.
      const int points = ServerState("pvpPlayerData")["pvpPoints"].get<int>();
      backend_.reset();
      SeedRatings((dir_ / "backend.sqlite").string(), PlayerId(), points);
      MakeBackend();
      board_.Capture(*backend_);
      // The counts run through the whole day and are not set back between acts. An act that waits
      // for a count of 1 therefore also relies on no earlier act having made that call.
      for (const char* f : {"recollectProductionFromZizerizModule", "startTrainingDweller", "speedUpTrainingDweller",
                            "instantItemRepair", "CraftingStart", "CraftingSpeedupHC", "CraftingClaim",
                            "claimPlayerMissionReward", "claimPlayerChapterMissionsReward", "openCrate_loot",
                            "processEndBattle", "ProcessPvpBattle", "buySCPackWithHC"}) {
        CountCalls(f);
      }
    });
    InstallTouches();
    ASSERT_TRUE(ClickStart());
    StepSeconds(1);
    ASSERT_EQ(Player().CurrentScreen(), PlayerData::ScreenType::ZIZERIZ);
    // Both pop-ups are looked up once and kept for the acts that follow. They belong to this
    // client, so the pointers serve only until the chat act quits it.
    panel_ = client_->engine().FindObjectOfType<ZizerizCharacterSelectionUI>();
    warning_ = client_->engine().FindObjectOfType<PopupMoveUnitTrainingCompletedWarning>();
    ASSERT_NE(panel_, nullptr);
    ASSERT_NE(warning_, nullptr);
  }

  // Runs one act under its name, so that a failure says where the player got stuck; whether
  // the act went through.
  bool Act(const std::string& name, const std::function<void()>& act) {
    SCOPED_TRACE("act: " + name);
    // A fatal assertion inside the act returns only from its lambda, so the lines below still run
    // and the picture also shows the screen on which a failed act got stuck.
    act();
    Draw();
    Shot("late-day-" + name);
    // Errors reported during the act fail it even when its own checks passed. The list is then
    // emptied, so that the next act is not blamed for them.
    EXPECT_TRUE(reports_.empty()) << "reported during " << name << ": " << reports_.front();
    reports_.clear();
    // False after a fatal failure, on which the test returns, since later acts build on the
    // earlier ones. A failed EXPECT alone lets the day go on.
    return !HasFatalFailure();
  }

  // ---- the shelter by drags

  // 400 px across the middle of the window; the turn runs its course.
  void DragAcross() {
    Draw();
    Drag({kWidth * 0.5f + 200, kHeight * 0.5f}, {kWidth * 0.5f - 200, kHeight * 0.5f});
    StepSeconds(1.0);
  }
  // The band the HUD leaves to the world, in pixels from the top.
  static float BandTop() { return kHeight * (1 - GameHUD::kStatusBottom); }
  // GameHUD gives its edges as fractions from the bottom, while drawn boxes count pixels from the
  // top, hence the 1 minus: an edge at 0.25 in a window 800 high lies at 600.
  static float BandBottom() { return kHeight * (1 - GameHUD::kFooterTop); }
  // The shelter turned by drags until the face of `slot` is towards the window, then dragged
  // up or down until the room shows whole in the band.
  void DragToRoom(const std::string& slot) {
    const ZizerizModuleData& target = Slot(slot);
    // The drags all go the same way, four at most, and stop as soon as the wanted column is the
    // current one. The assertion below names the slot when they did not get there.
    for (int turn = 0; turn < 4 && Player().CurrentZizerizColumn != target.Column; ++turn) DragAcross();
    ASSERT_EQ(Player().CurrentZizerizColumn, target.Column) << "drags never turned to the face of " << slot;
    std::optional<float> lastY;
    for (int attempt = 0; attempt < 16; ++attempt) {
      Draw();
      const DrawItem* box = RoomBox(slot);
      // Whole; or, where the shelter scrolls no further, mostly.
      if (box) {
        // The height of the overlap between the room and the band. A room at 100 that is 200 high,
        // in a band from 150 to 700, shows min(300, 700) - max(100, 150) = 150, or 0.75 of itself:
        // too little at first, but enough once the shelter has stopped moving. A room outside the
        // band gives a negative height and fails both limits.
        const float shown = std::min(box->rect.y + box->rect.h, BandBottom()) - std::max(box->rect.y, BandTop());
        // The last drag moved the room by less than a pixel, so the shelter has reached its end
        // and more drags would change nothing. On the first sight of the room there is no earlier
        // place to compare with, and the full 0.95 is asked.
        const bool stuck = lastY && std::abs(*lastY - box->rect.y) < 1;
        if (shown >= box->rect.h * (stuck ? 0.6f : 0.95f)) return;
        lastY = box->rect.y;
      }
      // Lower rows lie further down: a finger going up brings them in.
      bool up = false;
      if (box) {
        // A room that hangs below the band has to come up. Otherwise its top is above the band and
        // the finger goes down.
        up = box->rect.y + box->rect.h > BandBottom();
      } else {
        // The wanted room is not drawn at all, so the rooms of the same face that are drawn tell
        // the way: if they have a smaller row than the target, the target lies below them. With
        // none drawn, the drag goes down.
        for (const ZizerizModule* room : ZizerizManager::Instance()->_zizerizModules) {
          const ZizerizModuleData* data = room->Data().get();
          if (data && data->Column == target.Column && RoomBox(data->UID)) up = data->Row < target.Row;
        }
      }
      // Both drags stay around the middle of the window: in a height of 1000 the upward one runs
      // from 620 to 470 and the downward one from 400 to 550.
      const float from = kHeight * (up ? 0.62f : 0.40f);
      Drag({kWidth * 0.5f, from}, {kWidth * 0.5f, from + kHeight * (up ? -0.15f : 0.15f)});
      StepSeconds(1.5);  // the scroll runs its course
    }
    FAIL() << "dragging the shelter never showed " << slot << " whole; shown: " << Shown();
  }
  // A click on the room where its tap area is the top-most control and no dweller stands.
  void ClickTheRoom(const std::string& slot) {
    ASSERT_NO_FATAL_FAILURE(DragToRoom(slot));
    const ZizerizModule* room = ZizerizManager::Instance()->GetZizerizModuleByUID(slot);
    ASSERT_NE(room, nullptr);
    // Tells whether a control belongs to this room by walking up its parents to the room's own
    // object. The tap area of a neighbouring room ends at the root without a match.
    const auto inRoom = [&](const engine::GameObject& o) {
      for (const engine::GameObject* p = &o; p; p = p->parent()) {
        if (p == &room->gameObject()) return true;
      }
      return false;
    };
    // DragToRoom returns right after a Draw, so the frame still shows the shelter as it stands.
    // The box and the hit tests below all use this one frame, and nothing steps the game before
    // the tap.
    const DrawItem* box = RoomBox(slot);
    ASSERT_NE(box, nullptr);
    std::optional<Vector2> at;
    // Tries points 6 px apart, starting 4 px inside the edges, and takes the first one that
    // passes. A button lying over the room is the top-most control there and is no PointerArea, so
    // its points drop out.
    for (float y = box->rect.y + 4; y < box->rect.y + box->rect.h && !at; y += 6) {
      for (float x = box->rect.x + 4; x < box->rect.x + box->rect.w && !at; x += 6) {
        const auto* area = dynamic_cast<engine::ui::PointerArea*>(engine::render::HitTest(frame_, {x, y}));
        if (area && inRoom(area->gameObject())) at = Vector2{x, y};
      }
    }
    ASSERT_TRUE(at) << "no place of " << slot << " takes a click";
    Tap(*at);
    StepSeconds(0.5);
  }
  // True while the battle scene is loaded; the acts wait on it both for a fight to begin and for
  // the way home to be finished.
  bool SceneUp() const { return client_->engine().GetSceneByName("BattleMode").has_value(); }
  // Throws for an unknown uid, so callers get a reference and need no null check of their own.
  CharacterBase& Character(const std::string& uid) {
    CharacterBase* character = DwellersManager::Instance()->GetCharacterBasedOnUID(uid);
    if (!character) throw std::out_of_range(uid);
    return *character;
  }
  // The dweller clicked where it is drawn, in its room brought into view; its panel opens.
  void OpenPanelOf(const std::string& uid) {
    CharacterBase& character = Character(uid);
    // One on its way between rooms takes no tap: it is let arrive first.
    const auto* walk = character.GetComponent<CharacterZizerizAnimationController>();
    // A character without the animation controller counts as arrived, as there is no state to wait
    // for.
    ASSERT_TRUE(StepUntil([&] { return !walk || walk->CurrentState() != CharacterZizerizAnimationController::State::RUNNING; }, 30))
        << uid << " never arrived";
    // The room is read from the record only now, after the walk, and is then brought into view,
    // because the dweller can be tapped only where it is drawn.
    ASSERT_NO_FATAL_FAILURE(DragToRoom(character._unitInfoData->ModuleUID));
    // A second wait, stricter than the first: a dweller strolling about its room would also leave
    // the chosen point before the tap. Each try draws anew, so the box is looked up in the latest
    // frame. The result is not asserted here; a dweller that is still not drawn fails just below,
    // with its state in the message.
    StepUntil([&] {
      Draw();
      using State = CharacterZizerizAnimationController::State;
      return BoxOf(character) != nullptr &&
             (!walk || (walk->CurrentState() != State::RUNNING && walk->CurrentState() != State::WALKING));
    }, 30);
    const DrawItem* box = BoxOf(character);
    ASSERT_NE(box, nullptr) << uid << " is not drawn; its state " << (walk ? static_cast<int>(walk->CurrentState()) : -1);
    // Where the dweller itself takes the touch, not another standing over it, nearest its
    // middle: the release counts only over it too.
    std::optional<Vector2> at;
    const Vector2 middle = Centre(box->rect);
    for (float y = box->rect.y + 2; y < box->rect.y + box->rect.h; y += 3) {
      for (float x = box->rect.x + 2; x < box->rect.x + box->rect.w; x += 3) {
        // Keeps the best point so far and skips those no nearer to the middle before the two hit
        // tests are made for them.
        if (at && Vector2::Distance({x, y}, middle) >= Vector2::Distance(*at, middle)) continue;
        // The window's input gives a scene figure the touch unless a control lies over it.
        const engine::Component* hit = engine::render::HitTest(frame_, {x, y});
        // A room's tap area may lie over the figure without taking its touch; any other control
        // there would take it, so such a point is no use.
        if (hit && !dynamic_cast<const engine::ui::PointerArea*>(hit)) continue;
        // Under wants fractions of the window with y counted from the bottom: in a window of 1000
        // by 500, the pixel (250, 100) becomes (0.25, 0.8).
        const engine::ClickableObject* figure =
            engine::ClickableObject::Under(client_->engine(), {x / kWidth, 1 - y / kHeight});
        if (figure && &figure->gameObject() == &character.gameObject()) at = Vector2{x, y};
      }
    }
    ASSERT_TRUE(at) << uid << " is covered where it is drawn";
    Tap(*at);
    StepSeconds(1);
    ASSERT_TRUE(panel_->Shown()) << "no panel for " << uid << "; shown: " << Shown();
    // An open panel is not enough: it must hold this dweller's record, or the acts would go on
    // with a neighbour.
    ASSERT_EQ(panel_->Data(), character._unitInfoData);
  }
  // The move's confirmation of the room `slot`, in view, clicked.
  void ConfirmTheMoveInto(const std::string& slot) {
    // The confirmation is a control in the target room, not in the dweller's panel, so that room
    // has to be in view first. It is offered only after the panel's move button, and for a
    // training dweller after the warning's yes.
    ASSERT_NO_FATAL_FAILURE(DragToRoom(slot));
    const ZizerizModule* room = ZizerizManager::Instance()->GetZizerizModuleByUID(slot);
    ASSERT_TRUE(room && room->UI());
    ASSERT_TRUE(room->UI()->_btnDwellerMovementConfirmation->activeInHierarchy()) << slot << " offers no move";
    ASSERT_NO_FATAL_FAILURE(PressWhereDrawn(*room->UI()->_btnDwellerMovementConfirmation));
  }

  // ---- the server's records

  json::Value StoredDweller(const std::string& uid) {
    // The document is kept in a local, since a loop over a part of a temporary would outlive it. A
    // uid that is not found gives a null value, which ExpectSameDweller rules out with is_object.
    const json::Value data = ServerState("playerDwellersData");
    for (const json::Value& d : data["dwellers"]) {
      if (d["uid"] == uid) return d;
    }
    return json::Value();
  }
  // The room's side of the relation. The server stores it twice, as the dweller's moduleUID and in
  // the room's list, and a move has to change both.
  bool StoredInside(const std::string& slot, const std::string& uid) {
    const json::Value room = StoredRoom(slot);
    for (const json::Value& inside : room["dwellersInside"]) {
      if (inside == uid) return true;
    }
    return false;
  }
  // The client's record of a dweller says what the server's does.
  void ExpectSameDweller(const std::string& uid) {
    SCOPED_TRACE(uid);
    const json::Value stored = StoredDweller(uid);
    ASSERT_TRUE(stored.is_object());
    const UnitInfoData& d = *Character(uid)._unitInfoData;
    EXPECT_EQ(stored["moduleUID"], d.ModuleUID);
    EXPECT_EQ(stored["trainingLevel"], d.TrainingLevel);
    EXPECT_EQ(stored["isTraining"], d.IsTraining);
    EXPECT_TRUE(StoredInside(d.ModuleUID, uid)) << "the room's record lists it";
  }
  // Read from the store at each call, so a value kept from before a purchase can be held against a
  // new one.
  int ServerHC() { return ServerState("virtualCurrency")["HC"].get<int>(); }
  int ServerSC() { return ServerState("virtualCurrency")["SC"].get<int>(); }
  // Every item the server holds the client holds in the same place, and no other.
  void ExpectSameItems() {
    // Comparing the two sets covers both directions: an item missing on either side fails. The
    // loop then only has to compare the contents.
    EXPECT_EQ(ServerItemIds(), ClientItemIds());
    // Here the returned value itself is the range, which keeps it alive for the whole loop; a
    // subscript on the call would need a local first.
    for (const json::Value& item : ServerState("items")) {
      const std::string id = item["instanceId"].get<std::string>();
      SCOPED_TRACE(id);
      const profile::PlayerItem client = PlayerItemsManager::Instance()->GetPlayerItemByInstanceId(id);
      const std::string wearer = item["character_equipped"].get<std::string>();
      // Two spellings mean that nobody wears an item, the empty text and kNobody. An empty wearer
      // on the server agrees with kNobody on the client, but not with a dweller's uid.
      const auto nobody = [](const std::string& w) { return w.empty() || w == PlayerItemsManager::kNobody; };
      EXPECT_TRUE(wearer == client.characterEquipped || (nobody(wearer) && nobody(client.characterEquipped)))
          << wearer << " / " << client.characterEquipped;
      // The backpack flag is left out: the client takes every item nobody wears into storage
      // as it loads, and the server's flag stands until an inventory's close saves the item.
      EXPECT_EQ(item["durability"].get<int>(), client.durability);
    }
  }
  json::Value ServerMission(std::string_view uid) {
    const json::Value record = ServerState("playerMissionsData");
    for (const json::Value& chapter : record["chapters"]) {
      for (const json::Value& mission : chapter["missions"]) {
        if (mission["uid"] == uid) return mission;
      }
    }
    return json::Value();
  }
  json::Value ServerChapter(std::string_view uid) {
    const json::Value record = ServerState("playerMissionsData");
    for (const json::Value& chapter : record["chapters"]) {
      if (chapter["uid"] == uid) return chapter;
    }
    return json::Value();
  }

  // ---- drawn controls

  bool DrawnText(std::string_view text) {
    // Draws on every call, so it can serve as the condition of StepUntil and sees each new frame.
    Draw();
    return Reads(frame_, text);
  }
  // Keys as the window hands them on: each character as its own text event.
  void TypeKeys(const std::string& text) {
    // Goes through the text byte by byte, so it suits plain ASCII only: a character of several
    // bytes would be torn apart. The step after each one gives the field a frame to take it in.
    for (char c : text) {
      input_.TextTyped(std::string(1, c));
      Step();
    }
  }
  // A click into the field, then the keys.
  void TypeInto(engine::ui::InputField& field, const std::string& text) {
    Draw();
    const DrawItem* item = frame_.Find(field);
    ASSERT_NE(item, nullptr) << field.gameObject().name() << " is not drawn; shown: " << Shown();
    // The tap gives the field the keys; without it the text would go to whatever held them before.
    Tap(Centre(item->VisibleRect()));
    TypeKeys(text);
  }
  // The tile of `instanceId` in the storage grid, dragged up by a finger until it shows whole;
  // where a tap reaches it.
  std::optional<Vector2> DragToTile(InventoryManager& inventory, const std::string& instanceId) {
    // At 80 px a drag, forty drags cover at most 3200 px of the grid. The result is empty when the
    // inventory has no tile for the item, when the grid is not drawn, or when the drags run out.
    for (int drag = 0; drag < 40; ++drag) {
      Draw();
      // The tile is looked up again after each drag, because a tile may come to show another item.
      InventoryItem* tile = inventory.GetInventoryItem(instanceId);
      if (!tile) return std::nullopt;
      if (const auto* button = tile->GetComponent<engine::ui::Button>()) {
        const DrawItem* item = frame_.Find(*button, DrawItem::Kind::Rect);
        // Two conditions: at least 0.95 of the height is visible, and the middle hits this very
        // button. The second leaves out a tile that something else lies over.
        if (item && item->rect.h > 0 && item->VisibleRect().h >= item->rect.h * 0.95f &&
            engine::render::HitTest(frame_, Centre(item->rect)) == button) {
          return Centre(item->rect);
        }
      }
      const engine::render::ScrollView* grid = nullptr;
      // A frame can hold several scroll views; the storage grid is the one that was drawn from the
      // inventory's own scroll component.
      for (const engine::render::ScrollView& view : frame_.scrollViews) {
        if (view.source.get() == inventory._storageScroll.get()) grid = &view;
      }
      if (!grid) return std::nullopt;
      const Vector2 from = Centre(grid->viewport);
      Drag(from, {from.x, from.y - 80});
      StepSeconds(0.3);
    }
    return std::nullopt;
  }

  ZizerizCharacterSelectionUI* panel_ = nullptr;
  PopupMoveUnitTrainingCompletedWarning* warning_ = nullptr;
  std::vector<bool> ends_;  // each battle's outcome, won or not
  // The ranking replies the backend has sent; its count rises with each one, which lets the
  // ranking act wait for a new reply.
  LeaderboardReplies board_;
  std::set<std::string> won_;  // the items the point's win brought
};

// One test and not one for each act, because the state carries over: the dweller moved into the
// gym is the one sped up next, the won item is the one equipped, and the new name stands before
// the chat line. Each act ends the test when it fails fatally.
TEST_F(LateGameDayRoadTest, ADayOfClicksLeavesTheServerHoldingWhatTheClientShowsAfterEachAct) {
  ASSERT_NO_FATAL_FAILURE(StartTheDay());

  if (!Act("collect-a-room", [&] {
    const double foodBefore = ServerState("playerProgressData")["foodAmount"].get<double>();
    ASSERT_NO_FATAL_FAILURE(DragToRoom(kHall));
    const DrawItem* box = RoomBox(kHall);
    ASSERT_NE(box, nullptr);
    const std::optional<Vector2> collect = ControlOver(*box, "Collect");
    ASSERT_TRUE(collect) << "no collect control over the dining hall; shown: " << Shown();
    // Read before the tap, as collecting empties it. It is the most the act may bring: with 300
    // food and a stock of 120, the server must end above 300 and at no more than 420.
    const float stock = Slot(kHall).CurrentProductionAmount;
    ASSERT_GE(stock, 1.0f);
    Tap(*collect);
    ASSERT_TRUE(StepUntil([&] { return CallsOf("recollectProductionFromZizerizModule") == 1; }, 5));
    // The call has been counted by now; this waits until its effect stands in the store, so the
    // reads below do not see the old amount.
    ASSERT_TRUE(StepUntil([&] { return ServerState("playerProgressData")["foodAmount"].get<double>() != foodBefore; }, 5));
    StepSeconds(0.5);
    const double food = ServerState("playerProgressData")["foodAmount"].get<double>();
    EXPECT_GT(food, foodBefore);
    EXPECT_LE(food, foodBefore + stock);
    // The server keeps fractions of food while the client holds whole units, so 412.7 stored is
    // 412 here.
    EXPECT_EQ(Player().Food, std::floor(food));
    // What stays in the room: the few units made since, each side by its own clock.
    EXPECT_LT(StoredRoom(kHall)["currentProductionAmount"].get<double>(), 10);
    EXPECT_LT(Slot(kHall).CurrentProductionAmount, 10);
    ExpectServerTotals();
  })) return;

  if (!Act("start-a-training", [&] {
    ASSERT_NO_FATAL_FAILURE(OpenPanelOf(kTrainee));
    // The starting point for the check below: a dweller that is not training is moved without a
    // warning, unlike the one in the later move.
    ASSERT_FALSE(Character(kTrainee)._unitInfoData->IsTraining);
    ASSERT_NO_FATAL_FAILURE(ClickButton(*panel_->_btnMovement));
    StepSeconds(0.5);
    EXPECT_FALSE(warning_->Shown()) << "no training to warn about";
    ASSERT_NO_FATAL_FAILURE(ConfirmTheMoveInto(kGym));
    // Confirming the move into the gym starts the training as well; there is no button for it in
    // between.
    ASSERT_TRUE(StepUntil([&] { return CallsOf("startTrainingDweller") == 1; }, 10));
    ASSERT_TRUE(StepUntil([&] { return StoredDweller(kTrainee)["isTraining"] == true; }, 5));
    StepSeconds(0.5);
    const json::Value stored = StoredDweller(kTrainee);
    EXPECT_EQ(stored["moduleUID"], kGym);
    const UnitInfoData& d = *Character(kTrainee)._unitInfoData;
    EXPECT_TRUE(d.IsTraining);
    // Start and length agree, so both sides see the training end at the same moment.
    EXPECT_EQ(stored["trainingDuration"], d.TrainingDuration);
    EXPECT_EQ(stored["timestampStartTraining"], d.TimestampStartTraining);
    ExpectSameDweller(kTrainee);
  })) return;

  if (!Act("speed-up-the-training", [&] {
    ASSERT_NO_FATAL_FAILURE(OpenPanelOf(kTrainee));
    ASSERT_TRUE(panel_->_btnTrainingSpeedUp->gameObject().activeInHierarchy()) << Shown();
    const int level = StoredDweller(kTrainee)["trainingLevel"].get<int>();
    const int hc = ServerHC();
    // Checked beforehand, so that a difference after the speed-up comes from this act and not from
    // an earlier one.
    ASSERT_EQ(Player().HardCurrency, hc);
    ASSERT_NO_FATAL_FAILURE(ClickButton(*panel_->_btnTrainingSpeedUp));
    ASSERT_TRUE(StepUntil([&] { return StoredDweller(kTrainee)["trainingLevel"] == level + 1; }, 5));
    StepSeconds(0.5);
    EXPECT_EQ(Player().HardCurrency, ServerHC());
    // At most and not less than, which leaves room for a speed-up that costs nothing.
    EXPECT_LE(ServerHC(), hc);
    ExpectSameDweller(kTrainee);
  })) return;

  if (!Act("move-a-dweller", [&] {
    ASSERT_NO_FATAL_FAILURE(OpenPanelOf(kGymDweller));
    ASSERT_TRUE(Character(kGymDweller)._unitInfoData->IsTraining);
    ASSERT_NO_FATAL_FAILURE(ClickButton(*panel_->_btnMovement));
    StepSeconds(0.5);
    ASSERT_TRUE(warning_->Shown()) << "a training dweller's move warns";
    ASSERT_NO_FATAL_FAILURE(ClickButton(*warning_->_btnYes));
    // Into the barracks: the command center's own confirmation stays under the HUD, where
    // the shelter scrolls no further.
    ASSERT_NO_FATAL_FAILURE(ConfirmTheMoveInto(kBarracks));
    ASSERT_TRUE(StepUntil([&] { return StoredDweller(kGymDweller)["moduleUID"] == kBarracks; }, 5));
    StepSeconds(0.5);
    // The old room has to let the dweller go. ExpectSameDweller then checks that the new room
    // lists it.
    EXPECT_FALSE(StoredInside(kGym, kGymDweller));
    ExpectSameDweller(kGymDweller);
  })) return;

  if (!Act("repair-an-item", [&] {
    ASSERT_NO_FATAL_FAILURE(ClickTheRoom(kRepairs));
    ASSERT_NO_FATAL_FAILURE(Click("Repairs"));
    StepSeconds(0.5);
    PopupRepairWorkshop& workshop = *PopupRepairWorkshop::Instance();
    ASSERT_TRUE(workshop.IsOpen());
    RepairSlotController* idle = nullptr;
    for (const auto& slot : workshop.SlotControllers()) {
      // A fixed slot, which the profile has to leave free: its add button is what opens the
      // picker.
      if (slot->SlotId() == "repair_slot_3") idle = slot.get();
    }
    ASSERT_NE(idle, nullptr);
    ASSERT_NO_FATAL_FAILURE(ClickButton(*idle->addItemButton));
    StepSeconds(0.3);
    PopupSelectRepairItem& picker = *workshop.selectRepairItemPopup;
    ASSERT_TRUE(picker.IsOpen());
    // The picker chooses an item by itself as it opens. Its id is copied now, because the checks
    // below still need it after the picker has closed.
    const std::string item = picker.SelectedItemId();
    ASSERT_FALSE(item.empty()) << "a worn item is picked";
    // Below 5 means worn, and 5 is the value the repair must bring on the server and on the
    // client.
    ASSERT_LT(ServerDurability(item), 5);
    Draw();
    const std::string price = Drawn(*picker.repairNowHCCostText);
    ASSERT_FALSE(price.empty()) << Shown();
    const int hc = ServerHC();
    ASSERT_NO_FATAL_FAILURE(ClickButton(*picker.repairNowButton));
    ASSERT_TRUE(StepUntil([&] { return CallsOf("instantItemRepair") == 1 && !picker.IsOpen(); }, 5));
    StepSeconds(0.3);
    // Compared as text with the label drawn before the click: going from 100 to 88 must match a
    // label of 12. The HC is read just before the click, so nothing else is counted in.
    EXPECT_EQ(std::to_string(hc - ServerHC()), price) << "charged what the picker showed";
    EXPECT_EQ(ServerDurability(item), 5);
    EXPECT_EQ(PlayerItemsManager::Instance()->GetPlayerItemByInstanceId(item).durability, 5);
    ExpectServerTotals();
    ASSERT_NO_FATAL_FAILURE(ClickButton(*workshop.closeButton));
    StepSeconds(0.5);
    EXPECT_FALSE(workshop.IsOpen());
  })) return;

  if (!Act("craft-and-claim", [&] {
    ASSERT_NO_FATAL_FAILURE(ClickTheRoom(kWeapons));
    ASSERT_NO_FATAL_FAILURE(Click("Weapons"));
    StepSeconds(0.5);
    CraftingUI& ui = *CraftingUI::Instance();
    ASSERT_TRUE(ui.IsOpen());
    StepSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(ClickButton(*ui.craftButton));
    ASSERT_TRUE(StepUntil([&] { return ui.IsCrafting(crafting::CraftingModuleType::WEAPONS_CRAFTING); }, 5));
    ASSERT_EQ(CallsOf("CraftingStart"), 1);
    ExpectServerTotals();
    const json::Value progress = ServerState("playerProgressData");
    // The craft is paid in blueprints too. The server keeps them in a list whose first entry is
    // the common kind, and the client's own count must match it after the payment.
    EXPECT_EQ(Player().GetBlueprintCurrencyByType(ItemData::ItemRarity::COMMON),
              progress["playerBlueprints"]["blueprintCurrencies"][0]["amount"].get<int>());
    Draw();
    const std::string shown = Drawn(*ui.hcPriceText);
    ASSERT_FALSE(shown.empty()) << Shown();
    const int hc = ServerHC();
    ASSERT_NO_FATAL_FAILURE(ClickButton(*ui.hcButton));
    ASSERT_TRUE(StepUntil([&] { return CallsOf("CraftingSpeedupHC") == 1 && ui.claimPanel->activeSelf(); }, 5));
    // The price falls as the craft runs; the server's, a moment later, is at most the one shown.
    EXPECT_GT(hc - ServerHC(), 0);
    // The label holds a bare number, which stoi turns into the upper limit: with 20 shown,
    // anything from 1 to 20 passes.
    EXPECT_LE(hc - ServerHC(), std::stoi(shown)) << "charged more than the screen showed";
    EXPECT_EQ(Player().HardCurrency, ServerHC());
    // Taken just before the claim, so that the one id not in this set is the claimed item. No id
    // is given by the screen, which shows only a name.
    const std::set<std::string> before = ServerItemIds();
    ASSERT_NO_FATAL_FAILURE(ClickButton(*ui.claimButton));
    ASSERT_TRUE(StepUntil([&] { return ui.claimedItemPanel->activeSelf(); }, 5));
    std::vector<std::string> added;
    for (const std::string& id : ServerItemIds()) {
      if (!before.count(id)) added.push_back(id);
    }
    ASSERT_EQ(added.size(), 1u);
    Draw();
    const auto claimed = PlayerItemsManager::Instance()->GetItemDataByInstanceId(added.front());
    // The item is looked up by the id the server gave it, and its name must be the one on the
    // screen. This ties the picture, the client's record and the server's record together.
    ASSERT_TRUE(claimed.has_value()) << "the client holds the claimed item";
    EXPECT_EQ(Drawn(*ui.claimedNameText), claimed->Name);
    EXPECT_EQ(ServerState("playerCraftingData")["weaponCraftingProgress"]["rarity"], 0) << "the line is free again";
    ASSERT_NO_FATAL_FAILURE(Click("Done"));
    StepSeconds(1);
    ASSERT_NO_FATAL_FAILURE(ClickButton(*ui.backButton));
    EXPECT_FALSE(ui.IsOpen());
    ExpectSameItems();
    ExpectServerTotals();
  })) return;

  if (!Act("claim-a-mission-and-the-chapter", [&] {
    MissionsHUD& hud = *client_->engine().FindObjectOfType<MissionsHUD>();
    ASSERT_NO_FATAL_FAILURE(PressWhereDrawn(*hud._btnInfo));
    MissionInfoItem* row = nullptr;
    for (const auto& r : hud._missionInfoItems) {
      // Rows may be missing or hidden, so a row counts only when its content is active and it
      // holds the wanted mission.
      if (r && r->_content && r->_content->activeInHierarchy() && r->Data().UID == kLastMission) row = r.get();
    }
    ASSERT_NE(row, nullptr) << Shown();
    ASSERT_NO_FATAL_FAILURE(PressWhereDrawn(*row->_button));
    ASSERT_NO_FATAL_FAILURE(PressWhereDrawn(*hud._btnClaim));
    ASSERT_TRUE(StepUntil([&] { return ServerMission(kLastMission)["status"] == "COLLECTED"; }, 5));
    StepSeconds(0.5);
    EXPECT_EQ(CallsOf("claimPlayerMissionReward"), 1);
    EXPECT_EQ(ServerChapter(kLastChapter)["status"], "COMPLETED");
    EXPECT_EQ(MissionsManager::Instance()->CurrentChapter().status, ChapterStatus::COMPLETED);
    ExpectServerTotals();

    ASSERT_NO_FATAL_FAILURE(PressWhereDrawn(*hud._btnChapterInfo));
    ASSERT_NO_FATAL_FAILURE(PressWhereDrawn(*hud._btnChapterClaim));
    ASSERT_TRUE(StepUntil([&] { return ServerChapter(kLastChapter)["status"] == "COLLECTED"; }, 5));
    EXPECT_EQ(CallsOf("claimPlayerChapterMissionsReward"), 1);
    PopupOpenChapterRewards& reveal = *client_->engine().FindObjectOfType<PopupOpenChapterRewards>();
    ASSERT_TRUE(StepUntil([&] { return reveal.Shown(); }, 2));
    // The reveal plays before it may be closed, so Collect is tapped only once CanClose says so.
    ASSERT_TRUE(StepUntil([&] { return reveal.CanClose(); }, 20));
    ASSERT_NO_FATAL_FAILURE(TapText("Collect"));
    StepSeconds(1);
    EXPECT_FALSE(reveal.Shown());
    const auto chapter = MissionsManager::Instance()->GetChapterByUID(kLastChapter);
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(chapter->status, ChapterStatus::COLLECTED);
    ExpectServerTotals();
    ExpectSameItems();
  })) return;

  if (!Act("open-a-crate", [&] {
    std::vector<PlayerCrateRewardData> opened;
    std::vector<PlayerItem> received;
    // The handler keeps what the client announces, so that the items shown to the player can be
    // held against the server's store.
    GameEvents::OnCrateWasOpenedByPlayer.Add(this, [&](PlayerCrateRewardData crate, std::vector<PlayerItem>& items) {
      opened.push_back(crate);
      received = items;
    });
    ASSERT_NO_FATAL_FAILURE(TapText("MARKET"));
    StepSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(TapText("Daily Crate"));
    StepSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(TapText("Open"));
    ASSERT_TRUE(StepUntil([&] { return !opened.empty(); }, 5)) << Shown();
    // The handler writes to locals of this act, so it is taken off before they go out of scope.
    GameEvents::OnCrateWasOpenedByPlayer.RemoveAll(this);
    EXPECT_EQ(CallsOf("openCrate_loot"), 1);
    PopupOpenCrate& opening = *client_->engine().FindObjectOfType<PopupOpenCrate>();
    ASSERT_TRUE(StepUntil([&] { return opening.CanClose(); }, 20));
    StepSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(TapText("Collect"));
    StepSeconds(1.5);
    EXPECT_FALSE(opening.Shown());
    const std::set<std::string> server = ServerItemIds();
    for (const PlayerItem& item : received) EXPECT_TRUE(server.count(item.instanceId)) << item.instanceId;
    ExpectServerTotals();
    ExpectSameItems();
    // The market may still be open behind the reveal, and the next act starts out from the
    // shelter.
    if (MarketManager::Instance()->IsOpen()) {
      ASSERT_NO_FATAL_FAILURE(TapText("SHELTER"));
      StepSeconds(1);
    }
  })) return;

  if (!Act("travel-and-win-a-point", [&] {
    const std::set<std::string> before = ServerItemIds();
    ASSERT_NO_FATAL_FAILURE(ClickAnOpenPoint(kLootLocation));
    PreBattlePopup& popup = *client_->engine().FindObjectOfType<PreBattlePopup>();
    ASSERT_TRUE(popup.Shown()) << Shown();
    ASSERT_NE(popup.Point(), nullptr);
    // Copied as text, since the pop-up closes and a whole battle passes before the point is looked
    // up again by this uid.
    const std::string point = popup.Point()->UID;
    const double food = ServerState("playerProgressData")["foodAmount"].get<double>();
    ASSERT_NO_FATAL_FAILURE(Click("GO"));
    StepSeconds(0.3);
    // The warning about the team's equipment may or may not come up between GO and the battle;
    // when it does, YES goes on to the fight.
    if (auto* warning = client_->engine().FindObjectOfType<PopupExplorerTeamEquipmentWarning>(); warning && warning->Shown()) {
      ASSERT_NO_FATAL_FAILURE(Click("YES"));
    }
    ASSERT_TRUE(StepUntil([&] { return SceneUp() && BattleManager::Instance() && BattleManager::Instance()->BattleStarted(); }, 10));
    EXPECT_LT(ServerState("playerProgressData")["foodAmount"].get<double>(), food) << "the entry's food is spent";
    // The fight is automatic; it is held still past the server's shortest win, then its
    // enemies fall.
    client_->engine().set_timeScale(0);
    // With the time scale at 0 the fight stands still while the stepped clock goes on. The scale
    // goes back to 1 before the enemies are felled, as the battle needs running time to end.
    StepSeconds(30);
    client_->engine().set_timeScale(1);
    ASSERT_TRUE(DefeatTheEnemies());
    ASSERT_TRUE(StepUntil([&] { return !ends_.empty(); }, 5));
    // Exactly one outcome, and it is a win: a second event for the same battle would fail here.
    ASSERT_EQ(ends_, std::vector<bool>{true});
    ASSERT_TRUE(StepUntil([&] { return CallsOf("processEndBattle") == 1; }, 10));
    BattleWinScreen& win = *client_->engine().FindObjectOfType<BattleWinScreen>();
    ASSERT_TRUE(StepUntil([&] { return win.SequenceDone(); }, 15));
    ASSERT_TRUE(StepUntil([&] { return ServerItemIds().size() > before.size(); }, 10)) << "the win's items";
    StepSeconds(0.5);
    // Whatever the server holds now and did not hold before the trip is the loot. It is kept in
    // won_ for the equipping act.
    for (const std::string& id : ServerItemIds()) {
      if (!before.count(id)) won_.insert(id);
    }
    if (win.DestroyedItemsWaiting()) {
      ASSERT_NO_FATAL_FAILURE(Click("OK"));
    }
    ASSERT_NO_FATAL_FAILURE(Click("HOME"));
    ASSERT_TRUE(StepUntil([&] { return !SceneUp(); }, 5));
    StepSeconds(1);
    // The won point names the next location: its pop-up closed with Show me.
    if (StepUntil([&] { return DrawnText("Show me") && Control("Show me"); }, 3)) {
      ASSERT_NO_FATAL_FAILURE(Click("Show me"));
      StepSeconds(1);
    }
    // The server's progress is the client's.
    const json::Value progress = ServerState("playerProgressData");
    for (const json::Value& entry : progress["globalLocationsProgress"]) {
      if (entry["uid"] != kLootLocation) continue;
      EXPECT_EQ(entry["mainProgressAmount"], 5);
      const GlobalLocationData* location = GlobalLocationsManager::Instance()->GetGlobalLocationDataByUID(kLootLocation);
      ASSERT_NE(location, nullptr);
      EXPECT_EQ(GlobalLocation::CompletedMainPoints(*location), 5);
    }
    const PointLocationData* won = GlobalLocationsManager::Instance()->GetLocalPointDataBasedOnUID(point);
    ASSERT_NE(won, nullptr);
    EXPECT_TRUE(won->WasCompleted);
    EXPECT_FALSE(won_.empty());
    ExpectServerTotals();
    ExpectSameItems();
  })) return;

  if (!Act("equip-the-won-loot", [&] {
    if (Player().CurrentScreen() != PlayerData::ScreenType::ZIZERIZ) {
      ASSERT_NO_FATAL_FAILURE(TapText("SHELTER"));
      StepSeconds(1.5);
    }
    ASSERT_FALSE(won_.empty());
    // Any one of the won items will do; a set is ordered, so this is the one with the smallest id.
    const std::string loot = *won_.begin();
    const auto data = PlayerItemsManager::Instance()->GetItemDataByInstanceId(loot);
    ASSERT_TRUE(data.has_value());
    // A dweller of the first face the loot fits, tapped, and its panel's Equipment.
    std::string fits;
    for (const CharacterBase* c : DwellersManager::Instance()->Characters) {
      const UnitInfoData* d = c ? c->_unitInfoData.get() : nullptr;
      const ZizerizModuleData* room = d ? ZizerizManager::Instance()->GetZizerizModuleDataByUID(d->ModuleUID) : nullptr;
      // Takes the first dweller that fits and keeps it. It must live in a room of column 0 other
      // than the command center and have at least the training level the item asks for: an item
      // that requires 3 passes over a dweller at 2.
      if (fits.empty() && room && room->Column == 0 && room->UID != kCommandCenter &&
          d->TrainingLevel >= data->LevelTrainingRequired) {
        fits = d->UID;
      }
    }
    ASSERT_FALSE(fits.empty()) << "no dweller may wear " << data->ID;
    ASSERT_NO_FATAL_FAILURE(OpenPanelOf(fits));
    ASSERT_NO_FATAL_FAILURE(ClickButton(*panel_->_btnEquipment));
    InventoryManager& inventory = *InventoryManager::Instance();
    ASSERT_TRUE(StepUntil([&] { return inventory.IsOpen(); }, 3));
    StepSeconds(0.5);
    // A reference and not a copy, so that the check at the end reads the uid the client holds
    // after the equipping.
    const UnitInfoData& wearer = *inventory.ShownCharacter()->UnitInfo();
    ASSERT_EQ(wearer.UID, fits);
    const InventoryItem* tile = inventory.GetInventoryItem(loot);
    ASSERT_NE(tile, nullptr);
    const bool weapon = tile->GetItemType() == EquipType::Weapon;  // the tile shows another item later
    // Weapons and armors have a tab each, and the tile can only be dragged into view under its
    // own.
    ASSERT_NO_FATAL_FAILURE(TapText(weapon ? "WEAPONS" : "ARMORS"));
    const std::optional<Vector2> at = DragToTile(inventory, loot);
    ASSERT_TRUE(at) << "the won item's tile never showed whole";
    Tap(*at);
    StepSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(Click("EQUIP"));
    StepSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(Click("CLOSE"));
    ASSERT_NO_FATAL_FAILURE(TapText("SHELTER"));
    ASSERT_TRUE(StepUntil([&] { return !inventory.IsOpen(); }, 3));
    // The server learns of the new wearer when the inventory closes, so this wait comes after the
    // way back to the shelter.
    ASSERT_TRUE(StepUntil([&] { return ServerItem(loot)["character_equipped"] == wearer.UID; }, 5));
    StepSeconds(1);
    const json::Value dweller = StoredDweller(wearer.UID);
    // The link is stored on both ends: the item names its wearer, and the dweller names the item
    // in the slot of its type.
    EXPECT_EQ(dweller[weapon ? "weaponEquippedUID" : "clothEquippedUID"], loot);
    EXPECT_EQ(weapon ? wearer.WeaponEquippedUID : wearer.ClothEquippedUID, loot);
    ExpectSameItems();
  })) return;

  if (!Act("raid-a-target", [&] {
    ASSERT_NO_FATAL_FAILURE(ClickThePvpLocation());
    PvpScreenUI& screen = *client_->engine().FindObjectOfType<PvpScreenUI>();
    ASSERT_TRUE(screen.IsShown()) << Shown();
    // The opponents' cards are filled while the screen sets up, so none is looked for before that
    // is over.
    ASSERT_TRUE(StepUntil([&] { return !screen.isSettingUp; }, 8));
    StepSeconds(0.6);
    const PvpOpponentSelectButton* card = nullptr;
    for (const auto& c : screen.pvpOpponentSelectButtons) {
      if (c && c->IsInUse() && !card) card = c.get();
    }
    ASSERT_NE(card, nullptr) << Shown();
    // A copy of the opponent, because the battle comes in between and its playerId is still needed
    // to find it among the server's targets.
    const PVPManager::PvpPlayerData target = card->PlayerData();
    ASSERT_NO_FATAL_FAILURE(ClickButton(*card->selectButton));
    StepSeconds(0.6);
    ASSERT_NO_FATAL_FAILURE(Click("BATTLE"));
    StepSeconds(0.5);
    const int points = ServerState("pvpPlayerData")["pvpPoints"].get<int>();
    const int coins = ServerSC();
    // The win from the travel act is still in the list. Without this the wait for the battle's end
    // would be over at once, before the raid was decided.
    ends_.clear();
    ASSERT_NO_FATAL_FAILURE(Click("GO"));
    StepSeconds(0.3);
    if (auto* warning = client_->engine().FindObjectOfType<PopupExplorerTeamEquipmentWarning>(); warning && warning->Shown()) {
      ASSERT_NO_FATAL_FAILURE(Click("YES"));
    }
    ASSERT_TRUE(StepUntil([&] { return SceneUp() && BattleManager::Instance() && BattleManager::Instance()->BattleStarted(); }, 10));
    StepSeconds(11);
    ASSERT_TRUE(DefeatTheEnemies());
    ASSERT_TRUE(StepUntil([&] { return !ends_.empty(); }, 5));
    ASSERT_EQ(ends_, std::vector<bool>{true});
    // Counting the call is not enough: the client must also have finished with the reply before
    // its points are compared with the server's.
    ASSERT_TRUE(StepUntil([&] { return CallsOf("ProcessPvpBattle") == 1 && !PVPManager::Instance()->IsProcessingEndBattle(); }));
    StepSeconds(2);
    const int now = ServerState("pvpPlayerData")["pvpPoints"].get<int>();
    EXPECT_GT(now, points) << "a won raid's points";
    EXPECT_EQ(PlayerProfile::pvpPlayerData.pvpPoints, now);
    // A raid may bring no coins, but it must not cost any.
    EXPECT_GE(ServerSC(), coins);
    // The server counts the target beaten.
    const json::Value targets = ServerState("pvpTargetsData");
    bool beaten = false;
    // opponentsDefeated holds places in the opponents list and not ids: an entry of 2 means that
    // opponents[2] was beaten.
    for (const json::Value& index : targets["opponentsDefeated"]) {
      beaten = beaten || targets["opponents"][index.get<size_t>()]["playerId"] == target.playerId;
    }
    EXPECT_TRUE(beaten) << target.playerId;
    BattleWinScreen& win = *client_->engine().FindObjectOfType<BattleWinScreen>();
    ASSERT_TRUE(StepUntil([&] { return win.SequenceDone(); }, 15));
    if (win.DestroyedItemsWaiting()) {
      ASSERT_NO_FATAL_FAILURE(Click("OK"));
    }
    ASSERT_NO_FATAL_FAILURE(Click("HOME"));
    ASSERT_TRUE(StepUntil([&] { return !SceneUp(); }, 5));
    StepSeconds(1.5);
    ExpectServerTotals();
    ExpectSameItems();
  })) return;

  if (!Act("read-the-leaderboard", [&] {
    if (Player().CurrentScreen() != PlayerData::ScreenType::ZIZERIZ) {
      ASSERT_NO_FATAL_FAILURE(TapText("SHELTER"));
      StepSeconds(1.5);
    }
    const int before = board_.Count();
    GameHUD& hud = *GameHUD::Instance();
    ASSERT_TRUE(hud.openLeaderboardButton->gameObject().activeInHierarchy()) << Shown();
    ASSERT_NO_FATAL_FAILURE(ClickButton(*hud.openLeaderboardButton));
    PvpLeaderboardUI& panel = *client_->engine().FindObjectOfType<PvpLeaderboardUI>();
    ASSERT_TRUE(panel.IsOpen());
    // Waits for a reply newer than the count taken before the click, so an earlier one cannot pass
    // for it, and for the panel to be done loading it.
    ASSERT_TRUE(StepUntil([&] { return board_.Count() > before && !panel.IsLoading(); }, 5));
    StepSeconds(0.5);
    Draw();
    const int position = board_.PositionOf(PlayerId());
    ASSERT_GE(position, 0) << "the player is in the server's reply";
    // Positions count from 0 and places from 1: position 0 is drawn as 1. A player missing from
    // the reply has a negative position, which the assertion above catches.
    EXPECT_EQ(Drawn(*panel.playerEntry->placeText), Utils::FormatN0(position + 1)) << Shown();
    EXPECT_EQ(Drawn(*panel.playerPvpPointsDisplay), Utils::FormatN0(ServerState("pvpPlayerData")["pvpPoints"].get<int>()));
    ASSERT_NO_FATAL_FAILURE(ClickButton(*panel.backButton));
    StepSeconds(0.5);
    EXPECT_FALSE(panel.IsOpen());
  })) return;

  if (!Act("rename", [&] {
    const std::vector<int>& costs = TitleData::gameData.nameChangeCosts;
    const int count = ServerState("playerProgressData")["nameChangeCount"].get<int>();
    // The price of a rename depends on how many were made before: after 2 of them it is costs[2].
    // The check keeps the index inside the list.
    ASSERT_LT(static_cast<size_t>(count), costs.size());
    GameHUD& hud = *GameHUD::Instance();
    ASSERT_NO_FATAL_FAILURE(ClickButton(*hud.changeNameButton));
    PopupChangeDisplayName& popup = *client_->engine().FindObjectOfType<PopupChangeDisplayName>();
    ASSERT_TRUE(popup.IsOpen());
    Draw();
    EXPECT_EQ(Drawn(*popup.hcCostText), std::to_string(costs[count]));
    const DrawItem* field = frame_.Find(*popup._nameInputField);
    ASSERT_NE(field, nullptr);
    Tap(Centre(field->VisibleRect()));
    // The field opens with the old name in it, so one backspace for each of its bytes clears it.
    // Otherwise the new name would be added to the old.
    for (size_t i = 0; i < PlayerProfile::name.size(); ++i) input_.Backspace();
    Step();
    TypeKeys("Deep Digger");
    const int hc = ServerHC();
    ASSERT_NO_FATAL_FAILURE(ClickButton(*popup.buyNameChangeButton));
    ASSERT_TRUE(StepUntil([&] { return !popup.IsOpen(); }, 5)) << Shown();
    EXPECT_EQ(ServerState("displayName"), "Deep Digger");
    EXPECT_EQ(PlayerProfile::name, "Deep Digger");
    EXPECT_EQ(ServerHC(), hc - costs[count]);
    // The count goes up with the rename, so the next one is charged from the following entry of
    // the list.
    EXPECT_EQ(ServerState("playerProgressData")["nameChangeCount"], count + 1);
    ExpectServerTotals();
  })) return;

  if (!Act("buy-a-soft-currency-pack", [&] {
    // Packs can be bought only when the catalog is loaded and the purchaser is ready, which may
    // take a few steps.
    ASSERT_TRUE(StepUntil([&] { return Catalog::loaded && Purchaser::Instance().IsInitialized(); }, 5));
    GameHUD& hud = *GameHUD::Instance();
    Draw();
    const DrawItem* counter = frame_.Find(*hud._resourcesDisplayerSide->_labels[static_cast<size_t>(ResourcesHUD::SOFT_COINS)],
                                          DrawItem::Kind::Text);
    ASSERT_NE(counter, nullptr) << Shown();
    // Tapping the coin counter is the way in: it opens the market, where the packs for soft
    // currency are listed.
    Tap(Centre(counter->VisibleRect()));
    StepSeconds(0.5);
    MarketManager& market = *MarketManager::Instance();
    ASSERT_TRUE(market.IsOpen()) << Shown();
    const auto& slots = market.PackSlots(MarketFocusType::MONEY);
    ASSERT_FALSE(slots.empty());
    const SlotMarketCurrencyPack* pack = nullptr;
    for (const auto& slot : slots) {
      // The first pack whose button can be pressed.
      if (!pack && slot->_buyButton->interactable) pack = slot.get();
    }
    ASSERT_NE(pack, nullptr) << "no soft-currency pack on sale";
    const int sc = ServerSC();
    const int hc = ServerHC();
    ASSERT_NO_FATAL_FAILURE(ClickButton(*pack->_buyButton));
    ASSERT_TRUE(StepUntil([&] { return CallsOf("buySCPackWithHC") == 1 && ServerSC() != sc; }, 5)) << Shown();
    StepSeconds(2.5);  // the counter counts to its total
    // Exact on both currencies: with 500 coins, 40 HC and a pack of 1000 for 10, the server must
    // hold 1500 and 30.
    EXPECT_EQ(ServerSC(), sc + pack->pack().amount);
    EXPECT_EQ(ServerHC(), hc - pack->pack().price);
    ExpectServerTotals();
    ASSERT_NO_FATAL_FAILURE(TapText("SHELTER"));
    StepSeconds(1);
    EXPECT_FALSE(market.IsOpen());
  })) return;

  if (!Act("chat-in-an-alliance", [&] {
    ASSERT_TRUE(StepUntil([] { return ChatManager::Instance()->Connected(); }, 5));
    const int hc = ServerHC();
    ASSERT_NO_FATAL_FAILURE(Click("ALLIANCE"));
    AlliancePanel& panel = *client_->engine().FindObjectOfType<AlliancePanel>();
    ASSERT_TRUE(StepUntil([&] { return panel.IsOpen(); }, 2));
    ASSERT_NO_FATAL_FAILURE(Click("CREATE"));
    ASSERT_EQ(panel.view(), AlliancePanel::View::Create);
    ASSERT_NO_FATAL_FAILURE(TypeInto(*panel.nameInput, "Night Shift"));
    ASSERT_NO_FATAL_FAILURE(TypeInto(*panel.signatureInput, "We dig"));
    // The button is found by its object's name among the panel's children, as the panel is asked
    // for no member that holds it.
    engine::GameObject* confirm = engine::ui::FindChild(panel.gameObject(), "CreateConfirmButton");
    ASSERT_NE(confirm, nullptr);
    ASSERT_NO_FATAL_FAILURE(ClickButton(*confirm->GetComponent<engine::ui::Button>()));
    ASSERT_TRUE(StepUntil([] { return !TeamManager::teamInfo.id.empty(); }, 10)) << Shown();
    // Copied, for it also names the chat channel below and has to be compared again after the
    // restart.
    const std::string team = TeamManager::teamInfo.id;
    EXPECT_EQ(ServerHC(), hc - TitleData::teamRequirements.createCost);
    EXPECT_EQ(Player().HardCurrency, ServerHC());
    // Having a team is not yet enough to write: the chat must have opened the team's channel
    // first.
    ASSERT_TRUE(StepUntil([&] { return ChatManager::Instance()->CanChatInChannel(team); }, 10));
    ASSERT_NO_FATAL_FAILURE(TypeInto(*panel.chatInput, "night shift reporting"));
    ASSERT_NO_FATAL_FAILURE(Click("SEND"));
    // The line is the sender's name, a colon and the text. The name is the one typed in the rename
    // act, so this act depends on that one.
    const std::string line = "Deep Digger: night shift reporting";
    ASSERT_TRUE(StepUntil([&] { return DrawnText(line); }, 10)) << Shown();
    // A fresh start reads the alliance and the line from the server.
    Quit();
    // The panel and its fields belonged to the client that has just quit, so from here on only the
    // copied team id and line are used, and touches are installed anew.
    ASSERT_TRUE(Launch());
    InstallTouches();
    ASSERT_TRUE(ClickStart());
    EXPECT_EQ(TeamManager::teamInfo.id, team);
    ASSERT_NO_FATAL_FAILURE(Click("ALLIANCE"));
    EXPECT_TRUE(StepUntil([&] { return DrawnText(line); }, 10)) << "the server's history: " << Shown();
  })) return;
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
