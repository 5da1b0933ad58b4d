#pragma once

// A road played in an off-screen 540 × 960 window: each frame listed and painted as the
// window shows it, and the pointer pressed where things are drawn.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/DrawingTable.h"
#include "app/SceneDrawing.h"
#include "core/GameEvents.h"
#include "engine/Input.h"
#include "engine/Renderer.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/SdlWindow.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Query.h"
#include "engine/ui/Screen.h"
#include "tests/DrawnFrame.h"
#include "tests/RoadTest.h"
#include "player/PlayerData.h"
#include "ui/services/UICallToAction.h"
#include "backend/records/GlobalLocationData.h"
#include "world/map/GlobalLocation.h"
#include "world/map/GlobalLocationHUD.h"
#include "world/map/LocationMap.h"
#include "world/story/DialogSystem.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"

namespace burrow::tests {

class OffscreenRoadTest : public RoadTest {
 protected:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  void SetUp() override {
    RoadTest::SetUp();
    engine::ui::Screen::SetSize(kWidth, kHeight);
    std::string error;
    window_ = engine::render::SdlWindow::Open({.width = kWidth, .height = kHeight, .visible = false}, error);
    ASSERT_TRUE(window_) << error;
  }
  void TearDown() override {
    RoadTest::TearDown();
    window_.reset();
    engine::ui::Screen::SetSize(1080, 1920);
  }

  // The client's pointer becomes the window's.
  void InstallTouches() { client_->engine().input().SetSource(touches_); }

  // Lists the client's frame and paints it, at the window's size unless told another.
  const engine::render::DrawList& Draw(int width = kWidth, int height = kHeight) {
    engine::render::DrawOptions options;
    options.ui = input_.state();
    UseGameDrawing(options);
    options.canvasScale = engine::render::CanvasScaleFor(width, height);
    frame_ = engine::render::BuildDrawList(client_->engine(), width, height, options);
    window_->Render(frame_);
    return frame_;
  }

  // The centre of the top-most drawn text reading `text` whose centre a control takes.
  std::optional<engine::Vector2> Control(std::string_view text) const { return ControlReading(frame_, text); }

  // Whether a freshly drawn frame reads `text` as one whole line.
  bool Drawn(std::string_view text) {
    Draw();
    return Reads(frame_, text);
  }
  // Taps the control drawn reading `text` in a freshly drawn frame; fails the test when none.
  void TapText(std::string_view text) {
    Draw();
    const std::optional<engine::Vector2> at = Control(text);
    ASSERT_TRUE(at) << "no control reads \"" << text << "\" in " << Shown();
    Tap(*at);
  }

  // A press and a release at `at` of the frame drawn last, a frame apart.
  void Tap(engine::Vector2 at) {
    input_.PointerDown(at, frame_);
    Step();
    input_.PointerUp(at, frame_);
    Step();
  }

  // Clicks the start screen's "START" where it is drawn and lets the shelter come in; false
  // when no such text is drawn.
  bool ClickStart() {
    Draw();
    for (const engine::render::DrawItem& item : frame_.items) {
      if (item.kind != engine::render::DrawItem::Kind::Text || PlainText(item) != "START") continue;
      Tap(Centre(item.VisibleRect()));
      StepSeconds(0.5);
      return true;
    }
    return false;
  }

  // What the frame last drawn shows, for a failure's message: its texts and labels.
  std::string Shown() const { return ShownOn(frame_); }
  // Why a tutorial hand drawn at `hand` does not sit beside `target`, drawn at `at`: it must
  // touch it and cover none of the words painted for it (the hand's own aside). Empty when it
  // does. Reads the frame drawn last.
  std::string BesideItsTarget(const engine::render::PixelRect& hand, const engine::GameObject& handObject,
                              const engine::GameObject& target, const engine::render::PixelRect& at) const {
    const auto under = [](const engine::GameObject* o, const engine::GameObject& above) {
      for (; o; o = o->parent()) {
        if (o == &above) return true;
      }
      return false;
    };
    constexpr float kTouching = 8;  // pixels
    const float dx = std::max({0.0f, at.x - (hand.x + hand.w), hand.x - (at.x + at.w)});
    const float dy = std::max({0.0f, at.y - (hand.y + hand.h), hand.y - (at.y + at.h)});
    if (dx > kTouching || dy > kTouching) return "the hand stands apart from " + target.name();
    for (const auto& painted : window_->paintedTexts()) {
      if (painted.item >= frame_.items.size()) continue;
      const engine::Component* source = frame_.items[painted.item].source.get();
      if (!source || !under(&source->gameObject(), target) || under(&source->gameObject(), handObject)) continue;
      if (!painted.rect.Intersect(hand).Empty()) return "the hand covers \"" + painted.text + "\" of " + target.name();
    }
    return {};
  }
  // The room's face turned to the front and the camera on it, then a click where the room's
  // tap area is the top-most control.
  void ClickRoom(const std::string& uid) {
    ZizerizManager* shelter = ZizerizManager::Instance();
    ASSERT_NE(shelter, nullptr);
    ZizerizModuleData* data = shelter->GetZizerizModuleDataByUID(uid);
    const ZizerizModule* room = shelter->GetZizerizModuleByUID(uid);
    ASSERT_TRUE(data && room) << uid;
    GameEvents::OnRotateZizerizToColumn.Invoke(data->Column);
    StepSeconds(3);
    GameEvents::OnMoveCameraToZizerizModule.Invoke(*data);
    StepSeconds(2);
    Draw();
    const auto inRoom = [&](const engine::GameObject& o) {
      for (const engine::GameObject* p = &o; p; p = p->parent()) {
        if (p == &room->gameObject()) return true;
      }
      return false;
    };
    std::optional<engine::Vector2> at;
    for (float y = 4; y < static_cast<float>(kHeight) && !at; y += 6) {
      for (float x = 4; x < static_cast<float>(kWidth) && !at; x += 6) {
        const auto* area = dynamic_cast<engine::ui::PointerArea*>(engine::render::HitTest(frame_, {x, y}));
        if (area && inRoom(area->gameObject())) at = engine::Vector2{x, y};
      }
    }
    ASSERT_TRUE(at) << "no place of " << uid << " takes a click";
    Tap(*at);
    StepSeconds(0.5);
  }
  // A click at the middle of `button` as drawn; it must be the top-most control there.
  void ClickButton(const engine::ui::Button& button) {
    Draw();
    const engine::render::DrawItem* item = frame_.Find(button);
    ASSERT_NE(item, nullptr) << button.gameObject().name() << "; shown: " << Shown();
    const engine::Vector2 at = Centre(item->VisibleRect());
    ASSERT_EQ(engine::render::HitTest(frame_, at), &button) << button.gameObject().name() << " is covered";
    Tap(at);
    Step();
  }
  // A click on the control drawn with `text`.
  void Click(const std::string& text) {
    Draw();
    const auto at = Control(text);
    ASSERT_TRUE(at.has_value()) << "\"" << text << "\" is not drawn where it can be clicked; shown: " << Shown();
    Tap(*at);
    Step();
  }
  // The words drawn for `text` in the frame drawn last; empty when it is not drawn.
  std::string Drawn(const engine::ui::Text& text) const {
    const engine::render::DrawItem* item = frame_.Find(text, engine::render::DrawItem::Kind::Text);
    return item ? PlainText(*item) : std::string();
  }
  // The dialog box shows `id`; read through with taps where its tap area is drawn.
  void CloseDialog(const std::string& id) {
    DialogSystem& box = *DialogSystem::Instance();
    ASSERT_TRUE(StepUntil([&] { return box.IsDialogVisible(); }, 3)) << "no dialog for " << id;
    ASSERT_EQ(box.VisibleDialogID(), id);
    engine::GameObject* area = engine::ui::FindChild(box.gameObject(), "Tap");
    ASSERT_NE(area, nullptr);
    for (int line = 0; line < 20 && box.IsDialogVisible(); ++line) {
      ASSERT_TRUE(StepUntil([&] { return box.CanClose(); }, 30));
      Draw();
      const engine::render::DrawItem* item = frame_.Find(*area->GetComponent<engine::ui::Button>());
      ASSERT_NE(item, nullptr) << "the dialog's tap area is not drawn";
      Tap(Centre(item->VisibleRect()));
    }
    ASSERT_FALSE(box.IsDialogVisible());
  }
  // The spotlight's hand drawn beside `copyObject`, its copy of a button drawn at `drawn`, and a
  // tap where the two meet. Reads the frame drawn last.
  void TapTheSpotlitCopy(const engine::GameObject& copyObject, const engine::ui::Button& copy,
                         const engine::render::DrawItem& drawn) {
    UICallToAction& spotlight = *UICallToAction::Instance();
    const auto* handImage = spotlight._handIcon->GetComponent<engine::ui::Image>();
    ASSERT_NE(handImage, nullptr);
    const engine::render::DrawItem* hand = frame_.Find(*handImage);
    ASSERT_NE(hand, nullptr) << "no hand drawn";
    EXPECT_EQ(BesideItsTarget(hand->VisibleRect(), *spotlight._handIcon, copyObject, drawn.VisibleRect()), "");
    const engine::render::PixelRect touched = hand->VisibleRect().Intersect(drawn.VisibleRect());
    const engine::Vector2 at = touched.Empty() ? Centre(drawn.VisibleRect()) : Centre(touched);
    ASSERT_EQ(engine::render::HitTest(frame_, at), &copy) << "the copy does not take the click at the hand";
    Tap(at);
    StepSeconds(0.3);
  }
  // Saves what the window shows last as `name`.png among the test run's pictures.
  void Shot(const std::string& name) {
    const std::filesystem::path screens(BURROW_SCREENS_DIR);
    std::filesystem::create_directories(screens);
    std::string error;
    EXPECT_TRUE(window_->SaveScreenshot((screens / (name + ".png")).string(), error)) << error;
  }
  // The box drawn for the renderer on `component`'s object; null when it is not drawn.
  const engine::render::DrawItem* BoxOf(const engine::Component& component) const {
    const auto* renderer = component.GetComponent<engine::Renderer>();
    return renderer ? frame_.Find(*renderer, engine::render::DrawItem::Kind::Box) : nullptr;
  }
  // MAP when the shelter is shown, then a click on the PvP location's pad in the world view.
  void ClickThePvpLocation() {
    if (PlayerData::Instance()->CurrentScreen() != PlayerData::ScreenType::GLOBAL_VIEW) {
      TapText("MAP");
      ASSERT_TRUE(StepUntil([] { return PlayerData::Instance()->CurrentScreen() == PlayerData::ScreenType::GLOBAL_VIEW; }, 5));
      StepSeconds(1.5);
    }
    Draw();
    const GlobalLocation* location = nullptr;
    for (const GlobalLocation* l : client_->engine().FindObjectsOfType<GlobalLocation>()) {
      if (l->Data() && l->Data()->UID == GlobalLocation::kPvpUID) location = l;
    }
    ASSERT_NE(location, nullptr);
    const engine::render::DrawItem* pad = BoxOf(*location->_btnSelection->GetComponent<engine::Renderer>());
    ASSERT_NE(pad, nullptr) << "the PvP location's tap pad is not drawn";
    Tap(Centre(pad->VisibleRect()));
  }

  // MAP when the shelter is shown, to the world view where the location is drawn (an invasion
  // it announces put off for later); a click on the location opens its map, and a click on its
  // first open point the pre-battle pop-up.
  void ClickAnOpenPoint(const std::string& uid) {
    if (PlayerData::Instance()->CurrentScreen() != PlayerData::ScreenType::GLOBAL_VIEW) {
      TapText("MAP");
      ASSERT_TRUE(StepUntil([] { return PlayerData::Instance()->CurrentScreen() == PlayerData::ScreenType::GLOBAL_VIEW; }, 5));
      StepSeconds(1.5);
    }
    if (Drawn("Later") && Control("Later")) {
      TapText("Later");
      StepSeconds(0.5);
    }
    Draw();
    const GlobalLocation* location = nullptr;
    for (const GlobalLocation* l : client_->engine().FindObjectsOfType<GlobalLocation>()) {
      if (l->Data() && l->Data()->UID == uid) location = l;
    }
    ASSERT_NE(location, nullptr) << uid;
    ASSERT_NE(location->Hud(), nullptr) << uid;
    // An event location's label waits for its event.
    const GlobalLocationData& data = *location->Data();
    EXPECT_EQ(location->Hud()->Shown(), !data.IsEvent || data.WasStarted) << uid;
    ASSERT_TRUE(location->Model() && BoxOf(*location->Model()->GetComponent<engine::Renderer>()))
        << uid << "'s model is not drawn";
    const engine::render::DrawItem* pad = BoxOf(*location->_btnSelection->GetComponent<engine::Renderer>());
    ASSERT_NE(pad, nullptr) << uid << "'s tap pad is not drawn";
    Tap(Centre(pad->VisibleRect()));
    ASSERT_TRUE(StepUntil([this] { return client_->engine().FindObjectOfType<MapGlobalLocation>() != nullptr; }, 5))
        << "no map for " << uid;
    const MapGlobalLocation& map = *client_->engine().FindObjectOfType<MapGlobalLocation>();
    const engine::ui::Button* open = nullptr;
    for (const auto& point : map._locations) {
      const PointLocationData* pointData = point->pointLocationData();
      if (!open && pointData && pointData->IsMainStory && !pointData->WasCompleted && !pointData->IsLocked) {
        open = point->_btnSelection.get();
      }
    }
    ASSERT_NE(open, nullptr) << uid << "'s map offers no open point";
    // The entering's fade goes before the point takes a click.
    const engine::render::DrawItem* drawn = nullptr;
    ASSERT_TRUE(StepUntil([&] {
      Draw();
      drawn = frame_.Find(*open);
      return drawn && engine::render::HitTest(frame_, Centre(drawn->VisibleRect())) == open;
    }, 3)) << "the open point is not drawn where it can be clicked; shown: " << Shown();
    Shot("prebattle-00-map-" + uid);
    Tap(Centre(drawn->VisibleRect()));
    StepSeconds(0.5);  // the opening animation
  }
  static bool Under(const engine::GameObject* o, const engine::GameObject& above) {
    for (; o; o = o->parent()) {
      if (o == &above) return true;
    }
    return false;
  }
  // Presses `target` where something of it is drawn and takes the touch; fails when nothing
  // of it does.
  void PressWhereDrawn(const engine::GameObject& target) {
    Draw();
    for (auto it = frame_.items.rbegin(); it != frame_.items.rend(); ++it) {
      if (!it->source || !Under(&it->source->gameObject(), target)) continue;
      const engine::Vector2 at = Centre(it->VisibleRect());
      const engine::Component* hit = engine::render::HitTest(frame_, at);
      if (hit && Under(&hit->gameObject(), target)) {
        Tap(at);
        StepSeconds(0.3);
        return;
      }
    }
    FAIL() << target.name() << " is not drawn where it takes a touch; shown: " << Shown();
  }
  void PressWhereDrawn(const engine::Component& control) { PressWhereDrawn(control.gameObject()); }
  // The counters hold the server's totals.
  void ExpectServerTotals() {
    const engine::json::Value wallet = ServerState("virtualCurrency");
    EXPECT_EQ(Player().HardCurrency, wallet["HC"].get<int>());
    EXPECT_EQ(Player().Money, wallet["SC"].get<int>());
    const engine::json::Value progress = ServerState("playerProgressData");
    EXPECT_EQ(Player().Food, std::floor(progress["foodAmount"].get<double>()));
    EXPECT_EQ(Player().Gunpowder, std::floor(progress["gunpowderAmount"].get<double>()));
  }
  std::unique_ptr<engine::render::SdlWindow> window_;
  std::shared_ptr<engine::PointerTouches> touches_ = std::make_shared<engine::PointerTouches>();
  engine::render::UiInput input_{touches_};
  engine::render::DrawList frame_;
};

}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
