// The game scene's picture as the window paints it, read back line by line of text: every
// text inside the window and fitting its place, no two texts over each other, one face of
// the shelter shown and its rooms by name.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/SceneDrawing.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellersManager.h"
#include "zizeriz/ZizerizModule.h"
#include "engine/Input.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/SdlWindow.h"
#include "engine/ui/Query.h"
#include "engine/ui/Screen.h"
#include "tests/OffscreenRoadTest.h"

namespace burrow::tests {
namespace {

using engine::render::PixelRect;
using Painted = engine::render::SdlWindow::PaintedText;

// Overlapping by more than a pixel's antialiased edge.
bool Overlap(const PixelRect& a, const PixelRect& b) {
  constexpr float kEdge = 1;
  return a.x + kEdge < b.x + b.w && b.x + kEdge < a.x + a.w && a.y + kEdge < b.y + b.h && b.y + kEdge < a.y + a.h;
}

std::string Describe(const Painted& t) {
  return "'" + t.text + "' at " + std::to_string(static_cast<int>(t.rect.x)) + "," +
         std::to_string(static_cast<int>(t.rect.y)) + " " + std::to_string(static_cast<int>(t.rect.w)) + "x" +
         std::to_string(static_cast<int>(t.rect.h));
}

class GameScenePictureTest : public OffscreenRoadTest {
 protected:
  // Lists and paints a frame at `width` × `height`.
  const std::vector<Painted>& Paint(int width, int height) {
    engine::ui::Screen::SetSize(width, height);
    Step();  // the camera takes the screen's shape
    Draw(width, height);
    return window_->paintedTexts();
  }

  // Past the start screen: START clicked where it is drawn.
  void PressStart() {
    InstallTouches();
    Paint(kWidth, kHeight);
    engine::ui::Button* start = engine::ui::FindButton(client_->engine(), "START");
    ASSERT_TRUE(start);
    const auto* item = frame_.Find(*start);
    ASSERT_TRUE(item);
    Tap({item->rect.x + item->rect.w / 2, item->rect.y + item->rect.h / 2});
    StepSeconds(0.5);
    ASSERT_EQ(engine::ui::FindButton(client_->engine(), "START"), nullptr);
  }

  // Every line inside the window and not cut; with `apart`, no two lines of different items
  // over each other.
  void ExpectLegible(int width, int height, bool apart) {
    const std::vector<Painted>& texts = Paint(width, height);
    ASSERT_FALSE(texts.empty());
    const PixelRect window{0, 0, static_cast<float>(width), static_cast<float>(height)};
    for (const Painted& t : texts) {
      EXPECT_FALSE(t.cut) << width << "x" << height << " " << Describe(t);
      EXPECT_TRUE(t.rect.x >= window.x && t.rect.y >= window.y && t.rect.x + t.rect.w <= window.w + 0.01f &&
                  t.rect.y + t.rect.h <= window.h + 0.01f)
          << width << "x" << height << " " << Describe(t);
    }
    if (!apart) return;
    for (size_t i = 0; i < texts.size(); ++i) {
      for (size_t j = i + 1; j < texts.size(); ++j) {
        if (texts[i].item == texts[j].item) continue;
        EXPECT_FALSE(Overlap(texts[i].rect, texts[j].rect))
            << width << "x" << height << " " << Describe(texts[i]) << " and " << Describe(texts[j]);
      }
    }
  }

  // Each dweller on its room's spawn point for its place in the room, where the room puts
  // it first: walking dwellers meet, and stand at a room's far side, by the walk's draws,
  // which say nothing of the layout.
  void StandDwellersAtTheirPlaces() {
    const DwellersManager* roster = DwellersManager::Instance();
    ASSERT_TRUE(roster);
    for (const ZizerizModule* room : client_->engine().FindObjectsOfType<ZizerizModule>()) {
      if (!room->_data) continue;
      const auto& inside = room->_data->DwellersInside;
      for (size_t i = 0; i < inside.size() && i < room->_dwellerSpawnpoints.size(); ++i) {
        CharacterBase* character = roster->GetCharacterBasedOnUID(inside[i]);
        const engine::GameObject* point = room->_dwellerSpawnpoints[i].get();
        if (character && point) character->transform().set_position(point->transform().position());
      }
    }
  }

  int Count(const std::string& text) const {
    int n = 0;
    for (const Painted& t : window_->paintedTexts()) n += t.text == text;
    return n;
  }
  bool AnyContains(const std::string& part) const {
    for (const Painted& t : window_->paintedTexts()) {
      if (t.text.find(part) != std::string::npos) return true;
    }
    return false;
  }

};

TEST_F(GameScenePictureTest, ANewAccountsShelterShowsOneFaceByNameWithEveryTextApartAndInside) {
  ASSERT_TRUE(Launch());
  PressStart();
  StandDwellersAtTheirPlaces();
  ExpectLegible(540, 960, true);
  // The front face's two built rooms by kind and level, once each; the side face's print
  // shop and the slot ids nowhere.
  EXPECT_EQ(Count("Command Center · 1"), 1);
  EXPECT_EQ(Count("Barracks · 1"), 1);
  EXPECT_EQ(Count("Print Shop · 1"), 0);
  EXPECT_FALSE(AnyContains("zizeriz_module"));
  EXPECT_FALSE(AnyContains("level"));
  // Tutorial-only room controls stay hidden outside their steps.
  EXPECT_EQ(Count("Selection"), 0);
  EXPECT_EQ(Count("Movement"), 0);

  // Turned a quarter to the left, the shelter shows its next face instead.
  engine::GameObject* shelter = client_->engine().Find("Zizeriz");
  ASSERT_TRUE(shelter);
  shelter->transform().localRotation = engine::Quaternion::Euler(0, 90, 0);
  ExpectLegible(540, 960, true);
  EXPECT_EQ(Count("Print Shop · 1"), 1);
  EXPECT_EQ(Count("Command Center · 1"), 0);
}

TEST_F(GameScenePictureTest, TextsFitTheSmallestAndLargestWindows) {
  ASSERT_TRUE(Launch());
  PressStart();
  StandDwellersAtTheirPlaces();
  for (const auto& [w, h] : {std::pair{360, 640}, std::pair{1440, 2560}, std::pair{1080, 1920}}) ExpectLegible(w, h, true);
}

TEST_F(GameScenePictureTest, TheLateGameShelterIsLegibleToo) {
  LaunchLateGame();
  PressStart();
  ExpectLegible(540, 960, true);
  EXPECT_FALSE(AnyContains("zizeriz_module"));
  EXPECT_EQ(Count("Command Center · 12"), 1);
}

}  // namespace
}  // namespace burrow::tests

#endif
