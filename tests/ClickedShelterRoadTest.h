#pragma once

// The shelter played with the off-screen window's pointer: the rooms where they are drawn,
// the shelter's scroll, the market's buildings and the build on the empty slot.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/GameEvents.h"
#include "engine/render/DrawList.h"
#include "market/MarketManager.h"
#include "market/SlotMarketBuilding.h"
#include "tests/OffscreenRoadTest.h"
#include "ui/GameHUD.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"
#include "zizeriz/ZizerizModuleUI.h"

namespace burrow::tests {

inline constexpr const char* kBarracks = "zizeriz_module_0_1";
inline constexpr const char* kEmptySlot = "zizeriz_module_0_3";
inline constexpr const char* kDiningHall = "zizeriz_module_dinning_hall";

class ClickedShelterRoadTest : public OffscreenRoadTest {
 protected:
  using Vector2 = engine::Vector2;
  using DrawItem = engine::render::DrawItem;

  void SetUp() override {
    OffscreenRoadTest::SetUp();
    GameEvents::OnStartBuildingMode.Add(this, [this](SlotMarketData&) { buildingModeAt_ = client_->engine().time(); });
  }
  void TearDown() override {
    GameEvents::OnStartBuildingMode.RemoveAll(this);
    OffscreenRoadTest::TearDown();
  }
  // BUILD, where it is drawn; the market's dining hall slot it opens on.
  SlotMarketBuilding* OpenTheBuildings() {
    TapText("BUILD");
    StepSeconds(0.5);
    return MarketManager::Instance()->GetSlotByZizerizUID(kDiningHall);
  }
  // A player past the first-time tutorial (it ends with a gym built), with soft currency to
  // build with.
  void PastTheTutorial() {
    EditState("playerProgressData", [](engine::json::Value& progress) {
      RoadTest::PastTheTutorial(progress);
    });
    EditState("zizerizProgressData", [](engine::json::Value& rooms) {
      engine::json::Value& gym = Room(rooms, "zizeriz_module_0_2");
      gym["settingsDataUID"] = "zizeriz_module_gym";
      gym["currentLevel"] = 1;
    });
    EditState("virtualCurrency", [](engine::json::Value& wallet) { wallet["SC"] = 1000; });
    PastTheMissionsWalkthrough();
  }

  // The box drawn for the room of slot `slot`: the largest drawn box of that room's objects
  // (the drawing names a room by its kind and level, and an empty slot not at all).
  const DrawItem* RoomBox(std::string_view slot) const {
    const ZizerizModule* room = ZizerizManager::Instance()->GetZizerizModuleByUID(std::string(slot));
    if (!room) return nullptr;
    const DrawItem* box = nullptr;
    for (const DrawItem& item : frame_.items) {
      if (item.kind != DrawItem::Kind::Box || !item.source) continue;
      bool inRoom = false;
      for (const engine::GameObject* o = &item.source->gameObject(); o && !inRoom; o = o->parent()) {
        inRoom = o == &room->gameObject();
      }
      if (inRoom && (!box || item.rect.w * item.rect.h > box->rect.w * box->rect.h)) box = &item;
    }
    return box;
  }
  // A control with no text of its own, read by the word the drawing table gives it, drawn
  // over `box` and taking touches at its centre.
  std::optional<Vector2> ControlOver(const DrawItem& box, std::string_view name) const {
    for (auto it = frame_.items.rbegin(); it != frame_.items.rend(); ++it) {
      if (it->kind != DrawItem::Kind::Rect || it->label != name) continue;
      const Vector2 at = Centre(it->VisibleRect());
      if (!box.rect.Contains(at)) continue;
      if (engine::render::HitTest(frame_, at) == it->source.get()) return at;
    }
    return std::nullopt;
  }

  // A finger pressed at `from`, moved to `to` over a few frames and lifted there.
  void Drag(Vector2 from, Vector2 to) {
    input_.PointerDown(from, frame_);
    Step();
    constexpr int kMoves = 12;
    for (int i = 1; i <= kMoves; ++i) {
      const float t = static_cast<float>(i) / kMoves;
      input_.PointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
      Step();
    }
    input_.PointerUp(to, frame_);
    Step();
  }
  // Drags the shelter up the window a little at a time until the room of `slot` shows whole
  // in the band the HUD leaves to the world; whether it does.
  bool ScrollShelterTo(std::string_view slot) {
    const float top = kHeight * (1 - GameHUD::kStatusBottom), bottom = kHeight * (1 - GameHUD::kFooterTop);
    for (int attempt = 0; attempt < 12; ++attempt) {
      Draw();
      if (const DrawItem* box = RoomBox(slot); box && box->rect.y >= top && box->rect.y + box->rect.h <= bottom) {
        return true;
      }
      Drag({kWidth * 0.5f, kHeight * 0.7f}, {kWidth * 0.5f, kHeight * 0.55f});
      StepSeconds(1.5);  // the scroll runs its course
    }
    Draw();
    return false;
  }
  void TapText(std::string_view text) {
    Draw();
    const std::optional<Vector2> at = Control(text);
    ASSERT_TRUE(at) << "no control reads \"" << text << "\" in " << Shown();
    Tap(*at);
  }

  ZizerizModuleData& Slot(const std::string& uid) {
    ZizerizModule* room = ZizerizManager::Instance()->GetZizerizModuleByUID(uid);
    if (!room || !room->Data()) throw std::out_of_range(uid);
    return *room->Data();
  }
  // The market shows one slot per kind the server's market lists, its counts the server's.
  void ExpectTheServersMarketSlots() {
    const engine::json::Value market = ServerState("marketProgressData");
    std::set<std::string> kinds;
    for (const SlotMarketBuilding* slot : client_->engine().FindObjectsOfType<SlotMarketBuilding>()) {
      ASSERT_TRUE(slot->Data());
      EXPECT_TRUE(kinds.insert(slot->Data()->ModuleUID).second) << slot->Data()->ModuleUID;
    }
    std::set<std::string> sold;
    for (const engine::json::Value& entry : market["slots"]) {
      const std::string kind = entry["moduleUID"].get<std::string>();
      sold.insert(kind);
      const SlotMarketBuilding* slot = MarketManager::Instance()->GetSlotByZizerizUID(kind);
      ASSERT_NE(slot, nullptr) << kind;
      if (slot->_lockPanel->activeSelf()) continue;  // a locked slot shows its requirement instead
      EXPECT_EQ(slot->_txtBuiltCap->text,
                std::to_string(entry["built"].get<int>()) + "/" + std::to_string(entry["cap"].get<int>()))
          << kind;
    }
    EXPECT_EQ(kinds, sold);
  }
  // Where `slot`'s price is drawn and takes its tap, the buildings grid dragged up until it
  // does; none when it never shows.
  std::optional<Vector2> PriceOf(const SlotMarketBuilding& slot) {
    for (int attempt = 0; attempt < 10; ++attempt) {
      Draw();
      if (const DrawItem* cost = frame_.Find(*slot._txtCost, DrawItem::Kind::Text)) {
        const Vector2 at = Centre(cost->VisibleRect());
        if (engine::render::HitTest(frame_, at) == slot._btnSelect.get()) return at;
      }
      Drag({kWidth * 0.5f, kHeight * 0.75f}, {kWidth * 0.5f, kHeight * 0.45f});
      StepSeconds(0.5);
    }
    return std::nullopt;
  }
  // Taps "Build here" over the empty slot of the frame drawn last; the server then holds a
  // room building there.
  void BuildOnTheEmptySlot() {
    const DrawItem* empty = RoomBox(kEmptySlot);
    ASSERT_TRUE(empty) << Shown();
    const std::optional<Vector2> build = ControlOver(*empty, "Build here");
    ASSERT_TRUE(build) << Shown();
    Tap(*build);
    ASSERT_TRUE(StepUntil([&] { return StoredRoom(kEmptySlot)["isBuilding"] == true; }, 5));
  }
  // The game time building mode last opened at.
  std::optional<double> buildingModeAt_;

  bool Selected(const std::string& uid) {
    ZizerizModule* room = ZizerizManager::Instance()->GetZizerizModuleByUID(uid);
    return room && room->UI() && room->UI()->_borderSelection && room->UI()->_borderSelection->activeSelf();
  }
};

}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
