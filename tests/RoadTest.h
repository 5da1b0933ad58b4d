#pragma once

// A road of the game played end to end: the whole client on a stepped clock against a local
// backend in this process whose clock is the same clock, so timers run out on both sides
// together and the server's state can be read after every step.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/Client.h"
#include "app/Scenes.h"
#include "backend/records/ProfileRecordsState.h"
#include "battle/BattleManager.h"
#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Clock.h"
#include "engine/Json.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Query.h"
#include "items/PlayerItemsManager.h"
#include "player/PlayerData.h"
#include "server/LocalBackend.h"
#include "tests/BackendProcess.h"
#include "tests/LargeProfile.h"
#include "tests/TempDir.h"
#include "ui/ShowoffManager.h"
#include "market/SmartPackViews.h"
#include "market/SmartPacksManager.h"
#include "world/story/DialogSystem.h"

namespace burrow::tests {

// What a new player's tutorial announces from its start: the intro's steps, then `then`.
inline std::vector<FTUEStep> AfterTheIntro(std::vector<FTUEStep> then) {
  std::vector<FTUEStep> steps{FTUEStep::FTUE_SHOWOFF_STARTED, FTUEStep::FTUE_SHOWOFF_FINISHED,
                              FTUEStep::FTUE_SHOWOFF_FIRST_DIALOG, FTUEStep::FTUE_SHOWOFF_SECOND_DIALOG};
  steps.insert(steps.end(), then.begin(), then.end());
  return steps;
}

// The step's index in the game scene's tutorial; -1 when it is not in it.
inline int TutorialIndexOf(FTUEStep step) {
  const std::vector<FTUEStep> steps = TutorialMainSteps();
  const auto it = std::find(steps.begin(), steps.end(), step);
  return it == steps.end() ? -1 : static_cast<int>(it - steps.begin());
}

class RoadTest : public ::testing::Test {
 protected:
  // A file the client wrote into its data folder; empty when there is none.
  std::string ReadFile(const char* name) const {
    std::ifstream in(dir_ / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The attribution's completed-tutorial events, over every run of the data folder.
  int AttributedCompletions() const {
    std::istringstream lines(ReadFile("attribution.jsonl"));
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
      const engine::json::Value event = engine::json::Value::parse(line);
      if (event.at("call") == "trackEvent" &&
          event.at("partnerParameters") == engine::json::Value{{"success", "1"}, {"content_id", "1"}}) {
        ++count;
      }
    }
    return count;
  }
  // The analytics events written so far, one a line.
  std::vector<engine::json::Value> AnalyticsLines() const {
    std::vector<engine::json::Value> values;
    std::istringstream lines(ReadFile("analytics.jsonl"));
    for (std::string line; std::getline(lines, line);) values.push_back(engine::json::Value::parse(line));
    return values;
  }
  // The local notifications scheduled while the game was paused.
  engine::json::Value Notifications() const {
    return engine::json::Value::parse(ReadFile("notifications.json")).at("notifications");
  }
  void SetUp() override {
    // The game's draws (walks, moods, waypoints) come out the same on every run, like the
    // server's: a road that passes only for some draws is a fault to find here, not in CI.
    engine::SharedRandom().InitState(11);
    BattleManager::Seed = 11;  // a battle seeds its own draws: from the clock when unset
    dir_ = e2e::MakeTempDir("burrow-road");
    ASSERT_FALSE(dir_.empty());
    GameEvents::OnInitialized.Add(this, [this] { ++initialized_; });
    GameEvents::OnThrowException.Add(this, [this](ErrorManager::GameException e) { reports_.push_back(e.extraMessage); });
    MakeBackend();
  }
  void TearDown() override {
    BattleManager::Seed.reset();
    if (client_) client_->Stop();
    client_.reset();
    GameEvents::OnInitialized.RemoveAll(this);
    GameEvents::OnThrowException.RemoveAll(this);
    backend_.reset();
    std::filesystem::remove_all(dir_);
  }

  // A backend on the test's clock, its database in the test's folder (kept across launches).
  void MakeBackend(bool debugFunctions = false) {
    platform::LocalBackendOptions o;
    o.databasePath = (dir_ / "backend.sqlite").string();
    o.dataFolder = BURROW_DATA_DIR;
    o.nowMs = [clock = clock_] { return clock->UtcMilliseconds(); };
    o.randomSeed = 11;
    o.debugFunctions = debugFunctions;
    backend_.reset();  // one backend on the file at a time
    backend_ = std::make_shared<platform::LocalBackend>(std::move(o));
  }

  // Launches the client and steps it until the game scene has initialised the game; then
  // plays a new player's intro through, unless told not to.
  bool Launch(bool playIntro = true) {
    initialized_ = 0;
    client_ = std::make_unique<Client>(ClientOptions{.dataDir = dir_.string(), .localBackend = backend_}, clock_);
    if (!client_->Start()) return false;
    for (int frame = 0; frame < 60 * 60 && !initialized_; ++frame) Step();
    StepSeconds(1.5);  // the routine's last frames run on after the event
    return initialized_ == 1 && (!playIntro || PlayIntro());
  }
  // The intro's scene while it is loaded; null otherwise.
  ShowoffManager* Intro() { return client_->engine().FindObjectOfType<ShowoffManager>(); }
  bool IntroDialogShown() {
    const ShowoffManager* intro = Intro();
    return intro && intro->_dialogCanvas && intro->_dialogCanvas->enabled();
  }
  // Plays the intro through when it is loaded: its fight, both dialogs continued by their
  // button, the scene gone. False when it stalls on the way.
  bool PlayIntro() {
    if (!Intro()) return true;
    for (int dialog = 0; dialog < 2; ++dialog) {
      if (!StepUntil([this] { return IntroDialogShown(); }, 20)) return false;
      auto* button = Intro()->_dialogCanvas->gameObject().GetComponentInChildren<engine::ui::Button>();
      if (!button) return false;
      button->onClick.Invoke();
      Step();
    }
    return StepUntil([this] { return Intro() == nullptr; }, 2);
  }
  // Reads the dialog box through to its close: each line's words let out, then a tap on the
  // box's own button. False when no dialog shows or a line stalls.
  bool ReadDialogThrough() {
    DialogSystem* box = DialogSystem::Instance();
    if (!box || !box->IsDialogVisible()) return false;
    engine::GameObject* area = engine::ui::FindChild(box->gameObject(), "Tap");
    engine::ui::Button* tap = area ? area->GetComponent<engine::ui::Button>() : nullptr;
    if (!tap) return false;
    for (int line = 0; line < 50 && box->IsDialogVisible(); ++line) {
      if (!StepUntil([box] { return box->CanClose(); }, 30)) return false;
      if (!tap->Click()) return false;
      Step();
    }
    return !box->IsDialogVisible();
  }
  // A game-moment dialog (a first time's, an invasion's) that comes up over a road about
  // something else is closed in its first frame, as though read through; the intro closes its
  // own. Roads about the dialogs turn this off, or name the ids they read themselves by
  // their common start.
  void CloseMomentDialog() {
    DialogSystem* box = DialogSystem::Instance();
    if (!box || !box->IsDialogVisible() || box->VisibleDialogID().empty() || Intro()) return;
    if (!dialogsReadByTheRoad_.empty() && box->VisibleDialogID().starts_with(dialogsReadByTheRoad_)) return;
    box->CloseDialog();
  }
  bool closeMomentDialogs_ = true;
  std::string dialogsReadByTheRoad_;

  // A new player's first launch, then a second one after `change` edited the server's state.
  void LaunchWithServerState(const std::function<void()>& change) {
    ASSERT_TRUE(Launch());
    Quit();
    change();
    ASSERT_TRUE(Launch());
  }
  // A new player's first launch, the server's state replaced by the late-game profile (then
  // edited by `change`, when given), and the launch under test.
  void LaunchLateGame(const std::function<void()>& change = {}) {
    ASSERT_TRUE(Launch());
    Quit();
    backend_.reset();  // the seeding opens the database alone
    SeedLargeProfile((dir_ / "backend.sqlite").string(), PlayerId(), [clock = clock_] { return clock->UtcMilliseconds(); });
    MakeBackend();
    if (change) change();
    ASSERT_TRUE(Launch());
  }
  // An integer preference of the client's data folder, set while the client is stopped: the
  // next launch reads it.
  void StoreClientPreference(const std::string& key, int value) {
    engine::PreferenceStore prefs((dir_ / "preferences.json").string());
    prefs.SetInt(key, value);
    prefs.Save();
  }
  void DeleteClientPreference(const std::string& key) {
    engine::PreferenceStore prefs((dir_ / "preferences.json").string());
    prefs.DeleteKey(key);
    prefs.Save();
  }
  // Quits the client (its preferences saved); the backend and its database stay.
  void Quit() {
    client_->Stop();
    client_.reset();
  }

  void Step(double seconds = 1.0 / 60) {
    client_->engine().Step(seconds);
    if (closeMomentDialogs_) CloseMomentDialog();
    if (closeOfferPopups_) CloseOfferPopup();
  }
  // The personal offer's pop-up (the late-game profile's starter offer at every start) is
  // closed as a player not buying would; the offers' roads turn this off.
  void CloseOfferPopup() {
    SmartPacksManager* packs = SmartPacksManager::Instance();
    SmartPackPopup* popup = packs ? packs->popup() : nullptr;
    if (popup && popup->visible()) packs->CloseSmartPack();
  }
  bool closeOfferPopups_ = true;
  void StepSeconds(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) Step();
  }
  // Steps until `done` holds, for at most `seconds`; whether it held.
  bool StepUntil(const std::function<bool()>& done, double seconds = 30) {
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  // The same client against burrow-backend on loopback (its database in the test's folder),
  // until the game is initialised and a new player's intro played. The replies come over a
  // socket, so frames are stepped with short real waits, bounded.
  bool LaunchOverLoopback() {
    process_ = std::make_unique<e2e::BackendProcess>(
        std::vector<std::string>{"--listen", "127.0.0.1:0", "--data-dir", (dir_ / "server").string()});
    if (!process_->started()) return false;
    const std::optional<std::string> url = process_->ListeningUrl();
    if (!url) return false;
    initialized_ = 0;
    client_ = std::make_unique<Client>(ClientOptions{.dataDir = (dir_ / "client").string(), .backendUrl = *url},
                                       clock_);
    return client_->Start() && StepUntilReal([this] { return initialized_ == 1; }) && PlayIntro();
  }
  bool StepUntilReal(const std::function<bool()>& done, std::chrono::seconds within = std::chrono::seconds(30)) {
    // `done` is asked once per round and never again after it is met: a wait may read its
    // answer off a stream.
    const auto limit = std::chrono::steady_clock::now() + within;
    for (;;) {
      if (done()) return true;
      if (std::chrono::steady_clock::now() >= limit) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Quits the client, stops burrow-backend and opens the database it kept; null when it did
  // not stop.
  std::unique_ptr<platform::LocalBackend> StopLoopbackBackend() {
    Quit();
    process_->Signal(SIGTERM);
    if (!process_->WaitExit(std::chrono::seconds(10))) return nullptr;
    platform::LocalBackendOptions o;
    o.databasePath = (dir_ / "server" / "backend.sqlite").string();
    o.dataFolder = BURROW_DATA_DIR;
    return std::make_unique<platform::LocalBackend>(std::move(o));
  }

  // A location's stored progress with `won` main points won, unlocked.
  static engine::json::Value LocationProgress(const std::string& uid, int won) {
    GlobalLocationProgress progress;
    progress.uid = uid;
    progress.mainProgressAmount = won;
    return engine::json::Value::parse(engine::json::Dump(progress));
  }

  // Edits one slice of the player's state on the server.
  // The flags of a "playerProgressData" that has seen the first-time tutorial through.
  static void PastTheTutorial(engine::json::Value& progress) {
    progress["ftueWasCompleted"] = true;
    progress["firstTimePlayingGame"] = false;
    progress["firstTime"] = false;
  }
  // The missions' walkthrough seen through as well: it blocks the screen after the tutorial
  // until it is played (the first chapter's second mission done, no more first time).
  void PastTheMissionsWalkthrough() {
    EditState("playerMissionsData", [](engine::json::Value& record) {
      record["first_time"] = false;
      engine::json::Value& second = record["chapters"][0]["missions"][1];
      second["status"] = "COLLECTED";
      second["objective_current_progress"] = second["objective_required_count"];
    });
  }
  void EditState(std::string_view key, const std::function<void(engine::json::Value&)>& edit) {
    engine::json::Value value = ServerState(key);
    edit(value);
    backend_->SetPlayerState(PlayerId(), key, value);
  }
  // The room of a stored shelter slice with that slot uid.
  static engine::json::Value& Room(engine::json::Value& rooms, std::string_view uid) {
    for (engine::json::Value& room : rooms["modules"]) {
      if (room["uid"] == uid) return room;
    }
    throw std::out_of_range(std::string(uid));
  }
  engine::json::Value StoredRoom(std::string_view uid) {
    engine::json::Value rooms = ServerState("zizerizProgressData");
    return Room(rooms, uid);
  }

  const std::string& PlayerId() const { return PlayerProfile::id; }
  PlayerData& Player() { return *PlayerData::Instance(); }
  engine::json::Value ServerState(std::string_view key) {
    return backend_->GetPlayerState(PlayerProfile::id, key).value_or(engine::json::Value());
  }

  // The instance ids of the player's items on the server, and in the client.
  std::set<std::string> ServerItemIds() {
    std::set<std::string> ids;
    for (const engine::json::Value& item : ServerState("items")) ids.insert(item["instanceId"].get<std::string>());
    return ids;
  }
  static std::set<std::string> ClientItemIds() {
    std::set<std::string> ids;
    for (const auto& item : PlayerItemsManager::Instance()->PlayerItems()) ids.insert(item.instanceId);
    return ids;
  }
  // The server's record of the item with that instance id; null when it has none.
  engine::json::Value ServerItem(std::string_view instanceId) {
    const engine::json::Value items = ServerState("items");
    for (const engine::json::Value& item : items) {
      if (item["instanceId"] == instanceId) return item;
    }
    return engine::json::Value();
  }
  // The server's durability of the item; -1 when it has no such item.
  int ServerDurability(std::string_view instanceId) {
    const engine::json::Value item = ServerItem(instanceId);
    return item.is_object() ? item["durability"].get<int>() : -1;
  }
  // The server's record of the repair slot; null when the player does not own it.
  engine::json::Value ServerRepairSlot(std::string_view slotId) {
    const engine::json::Value repair = ServerState("repairWorkshopData");
    for (const engine::json::Value& slot : repair["slotDatas"]) {
      if (slot["slotId"] == slotId) return slot;
    }
    return engine::json::Value();
  }
  // Empties a shelter slot and puts its kind back on sale, so that a road builds it anew.
  void EmptyForBuilding(std::string_view slotUid, std::string_view marketUid) {
    EditState("zizerizProgressData", [slotUid](engine::json::Value& rooms) {
      engine::json::Value& slot = Room(rooms, slotUid);
      slot["settingsDataUID"] = "";
      slot["currentLevel"] = 0;
      slot["dwellersInside"] = engine::json::Value::array();
      Room(rooms, "zizeriz_module_2_3")["isBuilding"] = false;  // the late-game's busy builder
    });
    EditState("marketProgressData", [marketUid](engine::json::Value& market) {
      for (engine::json::Value& slot : market["slots"]) {
        if (slot["uid"] == marketUid) slot["built"] = 0;
      }
    });
  }
  // Counts every call of `name` the server gets from now on, across launches.
  void CountCalls(const std::string& name) {
    const platform::CloudFunction inner = backend_->RegisteredCloudFunction(name);
    ASSERT_TRUE(inner) << name;
    backend_->RegisterCloudFunction(name, [inner, calls = calls_, name](platform::CloudContext& ctx) {
      {
        std::lock_guard<std::mutex> lock(calls->mutex);
        calls->names.push_back(name);
      }
      return inner(ctx);
    });
  }
  // How many calls of `name` were counted.
  int CallsOf(const std::string& name) const {
    std::lock_guard<std::mutex> lock(calls_->mutex);
    return static_cast<int>(std::count(calls_->names.begin(), calls_->names.end(), name));
  }
  // The counted functions' calls, in the order the server took them.
  std::vector<std::string> CountedCalls() const {
    std::lock_guard<std::mutex> lock(calls_->mutex);
    return calls_->names;
  }

  std::filesystem::path dir_;
  std::shared_ptr<engine::ManualClock> clock_ = std::make_shared<engine::ManualClock>();
  std::shared_ptr<platform::LocalBackend> backend_;
  std::unique_ptr<Client> client_;
  std::unique_ptr<e2e::BackendProcess> process_;
  int initialized_ = 0;
  std::vector<std::string> reports_;  // the error reports raised, by their texts

 private:
  // The server's handlers run on its own thread.
  struct CalledNames {
    std::mutex mutex;
    std::vector<std::string> names;
  };
  std::shared_ptr<CalledNames> calls_ = std::make_shared<CalledNames>();
};

}  // namespace burrow::tests
