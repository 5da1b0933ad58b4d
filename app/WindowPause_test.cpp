#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/WindowedClient.h"
#include "engine/Clock.h"
#include "engine/Engine.h"

namespace burrow {
namespace {

class PauseProbe : public engine::Component {
 public:
  std::vector<bool> pauses;
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

// The window's state each frame, as the loop hands it over: each way in and out of the
// background is told once, however many frames it lasts.
TEST(WindowPauseTest, TheGamePausesOnceWhileAwayAndResumesOnceBack) {
  engine::Engine engine(std::make_shared<engine::ManualClock>());
  PauseProbe& probe = engine.CreateObject("probe").AddComponent<PauseProbe>();
  engine.Step(1.0 / 60);
  probe.pauses.clear();  // the start's own report

  WindowPause pause;
  for (bool away : {false, true, true, true, false, false, true, false}) {
    pause.Follow(engine, away);
    engine.Step(1.0 / 60);
    EXPECT_EQ(pause.paused(), away);
  }
  EXPECT_EQ(probe.pauses, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
}  // namespace burrow
