#include "ui/SplashLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/signin/Catalog.h"
#include "core/signin/ConnectionStatus.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"

namespace burrow {
namespace {

constexpr int kStart = 0;
constexpr int kNext = 1;

void ClearFlags() {
  ConnectionStatus::connected = false;
  TitleData::loaded = false;
  PlayerProfile::loaded = false;
  Catalog::loaded = false;
  MyProfile::forcingSocialLogin = false;
}

class SplashLoaderTest : public ::testing::Test {
 protected:
  SplashLoaderTest() {
    ClearFlags();
    engine_.RegisterScene(kStart, "start", [this](engine::Engine& e) {
      engine::GameObject& root = e.CreateObject("Splash");
      bar_ = root.AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
      loader_ = root.AddComponent<SplashLoader>().refAs<SplashLoader>();
      loader_->progressBar = bar_;
      loader_->nextScene = kNext;
    });
    engine_.RegisterScene(kNext, "menu", [](engine::Engine&) {});
    engine_.LoadScene(kStart);
    Frame();
  }
  ~SplashLoaderTest() override { ClearFlags(); }

  void Frame(double seconds = 1.0 / 60) { engine_.Step(seconds); }
  int activeScene() const { return engine_.activeScene().buildIndex; }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const auto& e : log_.entries()) {
      if (e.text.rfind("<b>SplashLoader</b>", 0) == 0) lines.push_back(e.text);
    }
    return lines;
  }

  engine::LogCapture log_;
  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
  engine::Ref<engine::ui::Image> bar_;
  engine::Ref<SplashLoader> loader_;
};

TEST_F(SplashLoaderTest, EachOfTheFourFillsAQuarterTheFirstTimeItIsSeen) {
  ASSERT_TRUE(loader_);
  EXPECT_FLOAT_EQ(bar_->fillAmount(), 0);
  struct Step {
    bool* flag;
    float progress;
  };
  const Step steps[] = {{&ConnectionStatus::connected, 0.25f},
                        {&PlayerProfile::loaded, 0.5f},
                        {&TitleData::loaded, 0.75f},
                        {&ConnectionStatus::connected, 0.75f}};  // lost and found again: counted once
  MyProfile::forcingSocialLogin = true;  // keeps the scene while the bar fills
  for (const Step& s : steps) {
    *s.flag = !*s.flag;
    Frame();
    *s.flag = true;
    Frame();
    EXPECT_FLOAT_EQ(loader_->progress(), s.progress);
    EXPECT_FLOAT_EQ(bar_->fillAmount(), s.progress);
  }
  Catalog::loaded = true;
  Frame();
  EXPECT_FLOAT_EQ(bar_->fillAmount(), 1);
  EXPECT_FALSE(loader_->sceneRequested());
}

TEST_F(SplashLoaderTest, MovesOnOnlyWithTheThreeLoadedAndNoAccountSwitch) {
  struct Case {
    bool title, snapshot, catalog, forcing, moves;
  };
  const Case cases[] = {
      {false, false, false, false, false}, {true, true, false, false, false}, {true, false, true, false, false},
      {false, true, true, false, false},   {true, true, true, true, false},   {true, true, true, false, true},
  };
  for (const Case& c : cases) {
    ClearFlags();
    engine_.LoadScene(kStart);
    Frame();
    ASSERT_EQ(activeScene(), kStart);
    TitleData::loaded = c.title;
    PlayerProfile::loaded = c.snapshot;
    Catalog::loaded = c.catalog;
    MyProfile::forcingSocialLogin = c.forcing;
    Frame();
    Frame();  // a load takes effect on the next frame
    EXPECT_EQ(activeScene(), c.moves ? kNext : kStart)
        << c.title << c.snapshot << c.catalog << c.forcing;
  }
}

TEST_F(SplashLoaderTest, TheSwitchEndingLetsTheSceneLoadOnceWithOneLinePerStage) {
  Frame(0.25);
  ConnectionStatus::connected = true;
  Frame(0.05);  // 0.30 s since start-up (plus the first frame)
  Catalog::loaded = true;
  TitleData::loaded = true;
  MyProfile::forcingSocialLogin = true;
  Frame(0.12);
  PlayerProfile::loaded = true;
  Frame(0.5);
  EXPECT_EQ(activeScene(), kStart);

  MyProfile::forcingSocialLogin = false;
  Frame(0.2);
  EXPECT_TRUE(loader_->sceneRequested());
  Frame();
  EXPECT_EQ(activeScene(), kNext);
  EXPECT_FALSE(loader_);  // went with the start scene

  const std::vector<std::string> expected = {
      "<b>SplashLoader</b> - connected after 0.32 s (+0.32 s)",
      "<b>SplashLoader</b> - title data loaded after 0.44 s (+0.12 s)",
      "<b>SplashLoader</b> - catalogs loaded after 0.44 s (+0.00 s)",
      "<b>SplashLoader</b> - snapshot loaded after 0.94 s (+0.50 s)",
      "<b>SplashLoader</b> - scene loaded after 1.15 s (+0.22 s)",
  };
  EXPECT_EQ(Lines(), expected);
}

}  // namespace
}  // namespace burrow
