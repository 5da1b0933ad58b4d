/*
 * Runs the loader in a start scene on a manual clock and plays the sign-in code by setting its
 * static flags by hand. A frame after each change lets the loader poll the flags, and the tests
 * then read the bar, the logo, the active scene and the captured log. The account switch flag
 * serves as a brake: while it is set the start scene stays, so the bar and the logo can be watched
 * for as long as a test needs.
 */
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
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"

namespace burrow {
namespace {

constexpr int kStart = 0;
constexpr int kNext = 1;

// The flags are static and would carry over from one test to the next, so the fixture clears them
// both before and after.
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
    // Runs on every load of the start scene, so the three references always point at the newest
    // loader and images.
    engine_.RegisterScene(kStart, "start", [this](engine::Engine& e) {
      engine::GameObject& root = e.CreateObject("Splash");
      bar_ = root.AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
      loader_ = root.AddComponent<SplashLoader>().refAs<SplashLoader>();
      loader_->progressBar = bar_;
      loader_->nextScene = kNext;
      logo_ = e.CreateObject("Logo").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
      loader_->_logoAnimation = logo_;
      loader_->_txtVersion = e.CreateObject("Version").AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
    });
    engine_.RegisterScene(kNext, "menu", [](engine::Engine&) {});
    engine_.LoadScene(kStart);
    // Gives the loader its first frame; this 1/60 s counts in the times the tests below expect.
    Frame();
  }
  ~SplashLoaderTest() override { ClearFlags(); }

  void Frame(double seconds = 1.0 / 60) { engine_.Step(seconds); }
  int activeScene() const { return engine_.activeScene().buildIndex; }
  // Keeps the loader's own lines, known by their prefix, and leaves out what the engine logs.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const auto& e : log_.entries()) {
      if (e.text.rfind("<b>SplashLoader</b>", 0) == 0) lines.push_back(e.text);
    }
    return lines;
  }

  // The log capture and the host are declared before the engine, so they are destroyed after it
  // and still stand while it shuts down.
  engine::LogCapture log_;
  engine::ScopedApplicationHost host_{[] {
    auto host = std::make_shared<engine::BasicApplicationHost>();
    host->versionText = "2.3.4";
    return host;
  }()};
  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
  engine::Ref<engine::ui::Image> bar_;
  engine::Ref<engine::ui::Image> logo_;
  engine::Ref<SplashLoader> loader_;
};

// For the first three steps the flag goes up at the first assignment and stays up at the second,
// so two frames see it and the bar must gain one quarter. In the last step the connection is
// already up, so it drops for a frame and returns.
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

TEST_F(SplashLoaderTest, LoadsFinishedInOneFrameFillTheBarAQuarterAFrame) {
  MyProfile::forcingSocialLogin = true;
  ConnectionStatus::connected = TitleData::loaded = PlayerProfile::loaded = Catalog::loaded = true;
  std::vector<float> fills;
  std::vector<std::string> counted;
  // The fifth frame has nothing left to count and shows that the bar stays at 1.
  for (int i = 0; i < 5; ++i) {
    Frame();
    fills.push_back(bar_->fillAmount());
    std::string now;
    for (bool flag : {loader_->profile, loader_->title, loader_->catalog, loader_->connected}) now += flag ? "1" : "0";
    counted.push_back(now);
  }
  EXPECT_EQ(fills, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.0f}));
  EXPECT_EQ(counted, (std::vector<std::string>{"1000", "1100", "1110", "1111", "1111"}))
      << "profile, title data, catalog, connection";
}

TEST_F(SplashLoaderTest, TheLogoGrowsAndFadesOverSevenSecondsUnderTheVersion) {
  EXPECT_EQ(loader_->_txtVersion->text, "2.3.4");
  MyProfile::forcingSocialLogin = true;
  struct Mark {
    double after;  // seconds of steps since the last mark
    float scale, alpha;
  };
  // The fixture has already run one frame, so the first mark is shortened by it to land on 3.5 s.
  // The second lands on 7 s, and the third lies past the end, where scale and alpha must hold.
  for (const Mark& m : {Mark{3.5 - 1.0 / 60, 1.1f, 0.5f}, Mark{3.5, 1.2f, 0.0f}, Mark{5.0, 1.2f, 0.0f}}) {
    Frame(m.after);
    EXPECT_NEAR(logo_->transform().localScale.x, m.scale, 1e-4) << m.after;
    EXPECT_NEAR(logo_->transform().localScale.y, m.scale, 1e-4) << m.after;
    EXPECT_NEAR(logo_->color.a, m.alpha, 1e-4) << m.after;
  }
}

TEST_F(SplashLoaderTest, MovesOnOnlyWithTheThreeLoadedAndNoAccountSwitch) {
  struct Case {
    bool title, snapshot, catalog, forcing, moves;
  };
  // Nothing loaded, then each of the three missing in turn, then all loaded during a switch, and
  // last the one case that moves on.
  const Case cases[] = {
      {false, false, false, false, false}, {true, true, false, false, false}, {true, false, true, false, false},
      {false, true, true, false, false},   {true, true, true, true, false},   {true, true, true, false, true},
  };
  for (const Case& c : cases) {
    // A loader asks for the scene once in its life, so each case needs a new one. The flags are
    // cleared first, or the new loader could move on at its first frame.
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

// The times add up from the fixture's frame: 0.017 + 0.25 + 0.05 gives 0.32 s for the connection,
// 0.12 more gives 0.44 s, and 0.5 more gives 0.94 s.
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
  // The request goes out in the frame that sees the switch over; the scene changes in the next.
  EXPECT_TRUE(loader_->sceneRequested());
  Frame();
  EXPECT_EQ(activeScene(), kNext);
  EXPECT_FALSE(loader_);  // went with the start scene

  // Title data comes before the catalogs, although set after them, because the loader checks the
  // stages in a fixed order. No line says "signed in", as no backend client is logged in here. The
  // last gap is 0.22 and not 0.21 because it is taken from the unrounded times.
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
