// Dwellers' moods in a whole run drawn off screen: once the tutorial is over a player sees an
// emoji bubble over each dweller when its wait is over, a click on the dweller collects it, the
// emoji flies to the dwellers counter of the HUD and the collection reaches the analytics
// file. The frames are saved under the build's screens/ folder.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/DrawingTable.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/MoodDwellersManager.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "market/ResourceAnimationsManager.h"
#include "tests/OffscreenRoadTest.h"
#include "ui/FTUEManager.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;
using engine::render::DrawItem;
using engine::render::PixelRect;

class MoodRoadTest : public OffscreenRoadTest {
 protected:
  void SetUp() override {
    OffscreenRoadTest::SetUp();
    GameEvents::OnShowDwellerMood.Add(this, [this](DwellerMoodData& mood) {
      shownAt_.emplace(mood.DwellerData->UID, client_->engine().time());
    });
  }
  void TearDown() override {
    GameEvents::OnShowDwellerMood.RemoveAll(this);
    OffscreenRoadTest::TearDown();
  }
  // The drawn image nearest the top of the frame among the objects under `root`'s name.
  const DrawItem* DrawnUnder(const engine::GameObject& root, const std::string& name = {}) const {
    for (const DrawItem& item : frame_.items) {
      if (item.kind != DrawItem::Kind::Rect || !item.source) continue;
      for (const engine::GameObject* o = &item.source->gameObject(); o; o = o->parent()) {
        if (o == &root && (name.empty() || item.source->gameObject().name() == name)) return &item;
      }
    }
    return nullptr;
  }
  const DrawItem* Flying() const {
    for (const DrawItem& item : frame_.items) {
      if (item.kind == DrawItem::Kind::Rect && item.source &&
          item.source->gameObject().GetComponent<AnimatedResource>()) {
        return &item;
      }
    }
    return nullptr;
  }
  std::map<std::string, float> shownAt_;
};

TEST_F(MoodRoadTest, AMoodShowsOverItsDwellerWithinItsWaitAndAClickCollectsAndReportsIt) {
  ASSERT_TRUE(Launch());
  Quit();
  EditState("playerProgressData", [](json::Value& progress) { PastTheTutorial(progress); });
  PastTheMissionsWalkthrough();
  ASSERT_TRUE(Launch());
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  const DwellersManager& roster = *DwellersManager::Instance();
  ASSERT_FALSE(roster.Characters.empty());
  // The first-time tutorial's time does not count.
  for (int frame = 0; frame < 80 * 10; ++frame) Step(0.1);
  ASSERT_TRUE(Player().FTUEInProgress());
  EXPECT_TRUE(shownAt_.empty()) << "no mood while the tutorial runs";
  FTUEManager::OnCompleted.Invoke();
  ASSERT_FALSE(Player().FTUEInProgress());
  const float completed = client_->engine().time();

  // Then every owned dweller shows one, each after its own wait of 30 to 60 seconds.
  for (int frame = 0; frame < 61 * 10 && shownAt_.size() < roster.Characters.size(); ++frame) Step(0.1);
  ASSERT_EQ(shownAt_.size(), roster.Characters.size());
  std::set<float> times;
  for (const auto& [uid, at] : shownAt_) {
    SCOPED_TRACE(uid);
    times.insert(at);
    EXPECT_GE(at - completed, 30 - 0.11f);
    EXPECT_LE(at - completed, 60 + 0.11f);
    EXPECT_TRUE(MoodDwellersManager::Instance()->MoodForCollectionByDweller(uid));
  }
  EXPECT_GT(times.size(), 1u) << "each dweller waits its own time";

  // The bubble over the dweller, its emoji drawn in it.
  CharacterBase* clicked = nullptr;
  const DrawItem* bubble = nullptr;
  Draw();
  // Nearer its own dweller than any other (a turned character's canvases sit a little aside),
  // by a clear margin: dwellers walk at random, and two may stand where a bubble between them
  // is no one's. In the plane: one may stand at the same x a room away.
  const auto distance = [](const DrawItem& from, const DrawItem& to) {
    return std::hypot(Centre(from.rect).x - Centre(to.rect).x, Centre(from.rect).y - Centre(to.rect).y);
  };
  const auto clearlyItsOwn = [&](const CharacterBase& character, const DrawItem& box, const DrawItem& shown) {
    for (const CharacterBase* other : roster.Characters) {
      const DrawItem* otherBox = other == &character ? nullptr : BoxOf(*other);
      if (otherBox && distance(shown, *otherBox) < distance(shown, box) + box.rect.w / 2) return false;
    }
    return true;
  };
  // A point an overlay's control takes (the HUD's bars, buttons and tabs): a click there never
  // reaches the shelter. The rooms' own canvases stand in the world.
  const auto underTheHud = [this](engine::Vector2 at) {
    const engine::Component* hit = engine::render::HitTest(frame_, at);
    const engine::ui::Canvas* canvas = nullptr;
    for (const engine::GameObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->parent()) {
      if (const auto* c = o->GetComponent<engine::ui::Canvas>()) canvas = c;
    }
    return canvas && canvas->renderMode == engine::ui::Canvas::RenderMode::ScreenSpaceOverlay;
  };
  // Dwellers walk at random: wait, a few seconds at most, for one to stand still (a click
  // takes two frames) clear of the others.
  std::map<const CharacterBase*, engine::Vector2> before;
  for (int frame = 0; frame < 20 * 10 && !clicked; ++frame) {
    if (frame > 0) {
      Step(0.1);
      Draw();
    }
    std::map<const CharacterBase*, engine::Vector2> now;
    for (CharacterBase* character : roster.Characters) {
      const DrawItem* box = BoxOf(*character);
      if (!box) continue;
      now[character] = Centre(box->rect);
      const auto was = before.find(character);
      const bool still = was != before.end() && engine::Vector2::Distance(was->second, Centre(box->rect)) < 0.5f;
      bubble = DrawnUnder(character->gameObject(), "Emoji");
      // In view and clear of the HUD, whose bars and buttons would take the click.
      if (still && bubble && PixelRect{0, 0, kWidth, kHeight}.Contains(Centre(box->rect)) &&
          !underTheHud(Centre(box->rect)) && clearlyItsOwn(*character, *box, *bubble)) {
        clicked = character;
        break;
      }
    }
    before = std::move(now);
  }
  ASSERT_NE(clicked, nullptr) << "no dweller in view with its bubble drawn clearly over it";
  Shot("moods-01-bubble");
  const std::string uid = clicked->_unitInfoData->UID;
  const DrawItem& body = *BoxOf(*clicked);
  EXPECT_LT(Centre(bubble->rect).y, body.rect.y) << "above the head";
  EXPECT_GT(Centre(bubble->rect).y, body.rect.y - body.rect.h) << "close to it";
  EXPECT_LT(std::abs(Centre(bubble->rect).x - Centre(body.rect).x), body.rect.w);
  // Drawn as its emoji's icon, never its sprite's name.
  const auto sprite = [](const DrawItem& item) {
    const auto* image = dynamic_cast<const engine::ui::Image*>(item.source.get());
    return image && image->sprite ? image->sprite->name : std::string();
  };
  const std::string emoji = sprite(*bubble);
  EXPECT_EQ(emoji.rfind("emoji/", 0), 0u) << emoji;
  EXPECT_EQ(bubble->label, "");
  ASSERT_TRUE(bubble->icon);
  EXPECT_EQ(bubble->icon, DrawingTable::Game().IconFor(emoji)) << emoji;
  const std::optional<engine::render::DrawnIcon> icon = bubble->icon;

  // A click on the dweller collects instead of selecting it.
  Tap(Centre(body.rect));
  EXPECT_FALSE(MoodDwellersManager::Instance()->MoodForCollectionByDweller(uid));
  EXPECT_FALSE(clicked->Selected());
  Draw();
  EXPECT_EQ(DrawnUnder(clicked->gameObject(), "Emoji"), nullptr) << "the bubble is gone";
  // Its emoji on the way to the dwellers counter, then gone once there.
  const DrawItem* flying = Flying();
  ASSERT_NE(flying, nullptr);
  EXPECT_EQ(sprite(*flying), emoji);
  EXPECT_EQ(flying->icon, icon);
  const engine::Vector2 start = Centre(flying->rect);
  const auto* flights = client_->engine().FindObjectOfType<ResourceAnimationsManager>();
  ASSERT_NE(flights, nullptr);
  const engine::ui::RectTransform* destination =
      flights->GetPivotBasedOnType(TypePivotAnimationDestination::GAME_HUD_DWELLERS);
  ASSERT_NE(destination, nullptr);
  // The counter the shelter draws, not a hidden one.
  const auto drawn = [this](const engine::GameObject& object) {
    for (const DrawItem& item : frame_.items) {
      for (const engine::GameObject* o = item.source ? &item.source->gameObject() : nullptr; o; o = o->parent()) {
        if (o == &object) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(drawn(destination->gameObject()));
  const auto counter = engine::render::LaidOutRect(destination->gameObject());
  ASSERT_TRUE(counter);
  const engine::Vector2 end = Centre(*counter);
  StepSeconds(0.3);
  Draw();
  Shot("moods-02-flight");
  ASSERT_NE(Flying(), nullptr) << "still on its way after 0.3 s";
  const engine::Vector2 midway = Centre(Flying()->rect);
  EXPECT_LT(engine::Vector2::Distance(midway, end), engine::Vector2::Distance(start, end) * 0.8f);
  EXPECT_GT(engine::Vector2::Distance(midway, end), 10);
  // Each icon lands 0.5 s after it left; the last leaves four spawn delays after the first.
  StepSeconds(0.25 + 4 * flights->_delayToSpawnEachResource);
  Draw();
  EXPECT_EQ(Flying(), nullptr) << "all landed";

  bool reported = false;
  for (const json::Value& line : AnalyticsLines()) {
    const std::string event = line.value("event", std::string());
    if (event.rfind("dweller_mood_collected", 0) != 0) continue;
    reported = true;
    EXPECT_EQ(line.at("params").at("dweller_uid"), uid);
    EXPECT_EQ(line.at("params").at("module_uid"), clicked->_unitInfoData->ModuleUID);
  }
  EXPECT_TRUE(reported) << ReadFile("analytics.jsonl");
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
