// The shelter's dwellers as the off-screen window draws them, tapped with its pointer alone: each
// stands labelled in its room, a click selects the one under the pointer and a second click
// deselects it, and a click on the room beside it selects the room. The frames are saved under
// the build's screens/ folder.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dwellers/CharacterBase.h"
#include "dwellers/CharacterModelBase.h"
#include "dwellers/DwellersManager.h"
#include "engine/ClickableObject.h"
#include "engine/Renderer.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Controls.h"
#include "player/PlayerData.h"
#include "tests/OffscreenRoadTest.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"
#include "zizeriz/ZizerizModuleUI.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;
using engine::Vector2;
using engine::render::DrawItem;
using engine::render::PixelRect;

bool Inside(const PixelRect& inner, const PixelRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Shown as selected: the model's outline where the character has a model, else its flag.
bool Highlighted(const CharacterBase& character) {
  if (const auto* model = character.gameObject().GetComponentInChildren<CharacterModelBase>()) {
    return model->OutlineShown();
  }
  return character.Selected();
}

class DwellerTapsRoadTest : public OffscreenRoadTest {
 protected:
  // A player past the first-time tutorial, in the shelter view.
  void LaunchInTheShelter() {
    ASSERT_TRUE(Launch());
    Quit();
    EditState("playerProgressData", [](json::Value& progress) {
      PastTheTutorial(progress);
    });
    PastTheMissionsWalkthrough();
    // The tutorial ends with a gym built; until then its gate keeps dwellers from taps.
    EditState("zizerizProgressData", [](json::Value& rooms) {
      json::Value& gym = Room(rooms, "zizeriz_module_0_2");
      gym["settingsDataUID"] = "zizeriz_module_gym";
      gym["currentLevel"] = 1;
    });
    ASSERT_TRUE(Launch());
    InstallTouches();
    ASSERT_TRUE(ClickStart());
  }

  // The room of `slot` as drawn: the largest box of its objects that is no character's.
  const DrawItem* RoomBox(std::string_view slot) const {
    const ZizerizModule* room = ZizerizManager::Instance()->GetZizerizModuleByUID(std::string(slot));
    if (!room) return nullptr;
    const DrawItem* box = nullptr;
    for (const DrawItem& item : frame_.items) {
      if (item.kind != DrawItem::Kind::Box || !item.source || item.source->GetComponent<CharacterBase>()) continue;
      bool inRoom = false;
      for (const engine::GameObject* o = &item.source->gameObject(); o && !inRoom; o = o->parent()) {
        inRoom = o == &room->gameObject();
      }
      if (inRoom && (!box || item.rect.w * item.rect.h > box->rect.w * box->rect.h)) box = &item;
    }
    return box;
  }
  static bool InRoom(const engine::GameObject& o, const std::string& slot) {
    const ZizerizModule* room = ZizerizManager::Instance()->GetZizerizModuleByUID(slot);
    for (const engine::GameObject* p = &o; p && room; p = p->parent()) {
      if (p == &room->gameObject()) return true;
    }
    return false;
  }
  bool RoomSelected(const std::string& slot) const {
    const ZizerizModule* room = ZizerizManager::Instance()->GetZizerizModuleByUID(slot);
    return room && room->UI() && room->UI()->_borderSelection && room->UI()->_borderSelection->activeSelf();
  }
  // The characters drawn whose room shows whole in the window.
  std::vector<CharacterBase*> InShownRooms() const {
    std::vector<CharacterBase*> shown;
    const PixelRect window{0, 0, kWidth, kHeight};
    for (CharacterBase* character : DwellersManager::Instance()->Characters) {
      const DrawItem* room = RoomBox(character->_unitInfoData->ModuleUID);
      if (room && Inside(room->rect, window)) shown.push_back(character);
    }
    return shown;
  }
  // Draws the frame and clicks the middle of the character's box.
  void ClickOn(const CharacterBase& character) {
    Draw();
    const DrawItem* box = BoxOf(character);
    ASSERT_NE(box, nullptr) << character.gameObject().name();
    Tap(Centre(box->rect));
    Step();
  }

};

TEST_F(DwellerTapsRoadTest, DwellersStandLabelledInTheirRoomsAndAClickSelectsTheOneUnderThePointer) {
  LaunchInTheShelter();
  ASSERT_NE(Player().ZizerizCamera(), nullptr);
  Draw();
  Shot("dwellers-01-shelter");

  // Every character of a room in view is drawn inside its room's box, by its dweller's name.
  const std::vector<CharacterBase*> shown = InShownRooms();
  ASSERT_GE(shown.size(), 2u) << "two dwellers to tell apart";
  for (const CharacterBase* character : shown) {
    const UnitInfoData& state = *character->_unitInfoData;
    SCOPED_TRACE(state.UID);
    const DrawItem* box = BoxOf(*character);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(Inside(box->rect, RoomBox(state.ModuleUID)->rect));
    EXPECT_FALSE(state.BaseData.Name.empty());
    EXPECT_EQ(box->label, state.BaseData.Name);
    const auto* clickable = character->GetComponent<engine::ClickableObject>();
    ASSERT_NE(clickable, nullptr);
    EXPECT_EQ(clickable->camera.get(), Player().ZizerizCamera()) << "tapped through the shelter's camera";
  }

  // The last one listed, so that "the first character" is not the one clicked.
  CharacterBase& clicked = *shown.back();
  CharacterBase& other = *shown.front();
  const std::string room = clicked._unitInfoData->ModuleUID;
  std::vector<std::string> heard;
  CharacterBase::OnSelected.Add(this, [&heard](CharacterBase& c) { heard.push_back(c._unitInfoData->UID); });
  ClickOn(clicked);
  Draw();
  Shot("dwellers-02-selected");
  EXPECT_TRUE(Highlighted(clicked));
  EXPECT_FALSE(Highlighted(other));
  // And a person sees it: only its box is drawn outlined.
  ASSERT_NE(BoxOf(clicked), nullptr);
  ASSERT_NE(BoxOf(other), nullptr);
  EXPECT_TRUE(BoxOf(clicked)->highlighted);
  EXPECT_FALSE(BoxOf(other)->highlighted);
  EXPECT_EQ(heard, std::vector<std::string>{clicked._unitInfoData->UID});
  EXPECT_FALSE(RoomSelected(room)) << "the room under the dweller was not tapped";

  ClickOn(clicked);
  EXPECT_FALSE(Highlighted(clicked)) << "a second click deselects it";
  Draw();
  ASSERT_NE(BoxOf(clicked), nullptr);
  EXPECT_FALSE(BoxOf(clicked)->highlighted);
  EXPECT_FALSE(Highlighted(other));
  EXPECT_FALSE(RoomSelected(room));
  CharacterBase::OnSelected.RemoveAll(this);
}

TEST_F(DwellerTapsRoadTest, AClickOnTheRoomBesideADwellerSelectsTheRoomAndNoDweller) {
  LaunchInTheShelter();
  Draw();
  const std::vector<CharacterBase*> shown = InShownRooms();
  ASSERT_FALSE(shown.empty());
  const std::string room = shown.front()->_unitInfoData->ModuleUID;
  const DrawItem* roomBox = RoomBox(room);
  ASSERT_NE(roomBox, nullptr);
  // A place of the room that its tap area takes and no character's box covers, level with
  // the dwellers.
  const DrawItem* dwellerBox = BoxOf(*shown.front());
  ASSERT_NE(dwellerBox, nullptr);
  const float y = Centre(dwellerBox->rect).y;
  std::optional<Vector2> beside;
  for (float x = roomBox->rect.x + 2; x < roomBox->rect.x + roomBox->rect.w - 2 && !beside; x += 2) {
    bool onDweller = false;
    for (const DrawItem& item : frame_.items) {
      onDweller = onDweller || (item.kind == DrawItem::Kind::Box && item.source &&
                                item.source->GetComponent<CharacterBase>() && item.rect.Contains({x, y}));
    }
    const auto* area = dynamic_cast<engine::ui::PointerArea*>(engine::render::HitTest(frame_, {x, y}));
    if (!onDweller && area && InRoom(area->gameObject(), room)) beside = Vector2{x, y};
  }
  ASSERT_TRUE(beside) << "no bare place in the room " << room;
  Tap(*beside);
  Step();
  EXPECT_TRUE(RoomSelected(room));
  for (const CharacterBase* character : DwellersManager::Instance()->Characters) {
    EXPECT_FALSE(character->Selected()) << character->_unitInfoData->UID;
  }
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
