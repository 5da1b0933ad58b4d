#pragma once

// Test support: the player data and the raid manager over a fake cloud, with the raid
// tuning and the player's raid records cleared around each test. A test's fixture fills
// the tuning and the records, adds its objects, then lets the player data start.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/service/FakeCloud.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "player/PlayerData.h"
#include "player/SceneManagersStub.h"
#include "pvp/PVPManager.h"

namespace burrow::testing {

class PvpTestBed : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  PvpTestBed() : host_(CloudTestBed::Host()) {
    previous_ = platform::BackendClient::Set(cloud);
    MyProfile::sessionTicket = "TICKET";
    TitleData::cloudscriptVersion = -1;
    TitleData::pvpOpponentsData = {};
    PlayerProfile::pvpPlayerData = {};
    PlayerProfile::pvpTargetsData = {};
    PlayerProfile::tutorialsStatesData = {};
    PlayerProfile::tutorialsStatesData.pvpTutorialState = "COMPLETED";
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    player->SetSceneManagers(std::make_shared<SceneManagersStub>());
    player->SetFTUEWasCompleted(true);
    pvp = &engine.CreateObject("PVPManager").AddComponent<PVPManager>();
  }
  ~PvpTestBed() override {
    platform::BackendClient::Set(std::move(previous_));
    MyProfile::sessionTicket.clear();
    TitleData::pvpOpponentsData = {};
    PlayerProfile::pvpPlayerData = {};
    PlayerProfile::pvpTargetsData = {};
    PlayerProfile::tutorialsStatesData = {};
    PlayerProfile::id.clear();
    PlayerProfile::name.clear();
  }

  // The player data's own start (it finds no signed-in player), over before a test sets the
  // values it would reset.
  void StartThePlayerData() {
    Run(3);
    cloud->calls.clear();
  }
  void Run(double seconds = 0.2) {
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
  }
  // The parameters of each call of `function`, in order.
  std::vector<engine::json::Value> Sent(const std::string& function) const {
    std::vector<engine::json::Value> sent;
    for (const auto& c : cloud->calls) {
      if (c.function == function) sent.push_back(engine::json::Value::parse(c.parameters));
    }
    return sent;
  }

  engine::ScopedApplicationHost host_;
  engine::ScopedPreferenceStore prefs_;
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  std::shared_ptr<FakeCloud> cloud = std::make_shared<FakeCloud>();
  std::shared_ptr<platform::IBackendClient> previous_;
  PlayerData* player = nullptr;
  PVPManager* pvp = nullptr;
  engine::LogCapture log;
};

}  // namespace burrow::testing
