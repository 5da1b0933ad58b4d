#pragma once

// A test bed for the game's cloud functions: the local backend on the repository's game
// data, a settable clock, seeded draws, players signed in on it, and the check that a reply
// reads as the client's own record of it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Json.h"
#include "engine/Log.h"
#include "server/LocalBackend.h"

namespace platform::testing {
namespace json = engine::json;

inline constexpr int64_t kTestNow = 1'767'225'600'000;  // 2026-01-01

// The repository's game data in a folder of its own with some title-data files replaced
// ("pvpOpponentsData" -> its content); the folder goes with the object.
class GameDataCopy {
 public:
  explicit GameDataCopy(const std::map<std::string, json::Value>& titleData) {
    namespace fs = std::filesystem;
    static std::atomic<int> copies{0};
    dir_ = fs::temp_directory_path() /
           ("burrow-game-data-" + std::to_string(::getpid()) + "-" + std::to_string(++copies));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "title-data");
    for (const auto& entry : fs::directory_iterator(BURROW_DATA_DIR)) {
      if (entry.path().filename() != "title-data") fs::create_symlink(entry.path(), dir_ / entry.path().filename());
    }
    for (const auto& file : fs::directory_iterator(fs::path(BURROW_DATA_DIR) / "title-data")) {
      const auto replaced = titleData.find(file.path().stem().string());
      if (replaced == titleData.end()) {
        fs::create_symlink(file.path(), dir_ / "title-data" / file.path().filename());
      } else {
        std::ofstream(dir_ / "title-data" / file.path().filename()) << replaced->second.dump();
      }
    }
  }
  ~GameDataCopy() { std::filesystem::remove_all(dir_); }
  GameDataCopy(const GameDataCopy&) = delete;
  GameDataCopy& operator=(const GameDataCopy&) = delete;

  std::string path() const { return dir_.string(); }
  // A title-data file of the repository, parsed.
  static json::Value Original(std::string_view base) {
    std::ifstream in(std::filesystem::path(BURROW_DATA_DIR) / "title-data" / (std::string(base) + ".json"));
    return json::Value::parse(in);
  }

 private:
  std::filesystem::path dir_;
};

class ServerTest : public ::testing::Test {
 protected:
  // With `debugFunctions`, the developer-only functions are served; the game data is the
  // repository's, or the folder given.
  explicit ServerTest(bool debugFunctions = false, std::string dataFolder = BURROW_DATA_DIR)
      : backend_(Options(this, debugFunctions, std::move(dataFolder))) {}

  struct Player {
    std::string id;
    std::string ticket;
  };

  static LocalBackendOptions Options(ServerTest* self, bool debugFunctions, std::string dataFolder) {
    LocalBackendOptions o;
    o.dataFolder = std::move(dataFolder);
    o.nowMs = [self] { return self->now_; };
    o.debugFunctions = debugFunctions;
    o.randomSeed = 7;
    return o;
  }

  Player SignIn(const std::string& device) {
    const Reply reply = backend_.Handle("LoginWithAndroidDeviceID",
                                        {{"androidDeviceId", device}, {"createAccount", true}}, "");
    EXPECT_FALSE(reply.error);
    return {reply.result.value("playFabId", ""), reply.result.value("sessionTicket", "")};
  }

  // A signed-in player whose whole starting state exists (as after the first snapshot).
  Player NewPlayer(const std::string& device) {
    Player p = SignIn(device);
    Call(p, "getAllUserData");
    return p;
  }

  // The whole reply of ExecuteCloudScript: {"functionResult": ..., "error": ...}.
  json::Value CallRaw(const Player& p, std::string_view function, json::Value params = json::Value::object()) {
    params["version"] = "_16";
    const Reply reply = backend_.Handle(
        "ExecuteCloudScript", {{"functionName", std::string(function)}, {"functionParameter", params}}, p.ticket);
    EXPECT_FALSE(reply.error) << reply.error->errorMessage;
    return reply.result;
  }
  // The function's result; a script error fails the test.
  json::Value Call(const Player& p, std::string_view function, json::Value params = json::Value::object()) {
    json::Value raw = CallRaw(p, function, std::move(params));
    EXPECT_TRUE(!raw.contains("error") || raw["error"].is_null()) << function << ": " << raw.dump();
    return raw.contains("functionResult") ? raw["functionResult"] : json::Value();
  }
  static std::string ScriptError(const json::Value& raw) {
    const auto it = raw.find("error");
    return it != raw.end() && it->is_object() ? it->value("error", "") : "";
  }

  json::Value State(const Player& p, std::string_view key) {
    return backend_.GetPlayerState(p.id, key).value_or(json::Value());
  }
  void SetState(const Player& p, std::string_view key, const json::Value& value) {
    ASSERT_TRUE(backend_.SetPlayerState(p.id, key, value));
  }
  void SetWallet(const Player& p, int64_t hc, int64_t sc) { SetState(p, kStateVirtualCurrency, {{"HC", hc}, {"SC", sc}}); }

  // The reply reads as the client's record `R`, with no field missing or of the wrong type.
  template <class R>
  static R Decoded(const json::Value& reply) {
    try {
      return json::FromValue<R>(reply);
    } catch (const json::JsonError& e) {
      ADD_FAILURE() << "the reply does not read as the client's record: " << e.what() << "\n" << reply.dump();
      return R{};
    }
  }

  engine::LogCapture log_;
  int64_t now_ = kTestNow;
  LocalBackend backend_;
};

// The same with the developer-only functions on.
class DebugServerTest : public ServerTest {
 protected:
  DebugServerTest() : ServerTest(true) {}
};

// The request the client sends at the end of a battle at `point`, with nothing claimed: the
// squad of the first account's barracks and command centre, back at `location`.
inline json::Value BattleEndRequest(const std::string& point, bool won, const std::string& location) {
  const json::Value noBlueprints = {{"blueprintCurrencies", json::Value::array()}};
  return {{"wonBattle", won},
          {"itemsFromBackpack", json::Value::array()},
          {"deadGlobalLocationUID", ""},
          {"deadLocalPointUID", ""},
          {"dwellersToUpdate", json::Value::array()},
          {"barracksUID", "zizeriz_module_0_1"},
          {"commandCenterUID", "zizeriz_module_0_0"},
          {"barracksDwellers", json::Value::array({"dweller_1"})},
          {"commandCenterDwellers", {"dweller_0", "dweller_2"}},
          {"currentGlobalLocationUID", location},
          {"progressAmount", 0},
          {"progressCompleted", false},
          {"unlockGlobalLocation", ""},
          {"itemsToDestroy", json::Value::array()},
          {"itemsToUpdateDurability", json::Value::array()},
          {"localPointUID", point},
          {"rescuedDwellers", json::Value::array()},
          {"foodReward", 0},
          {"scReward", 0},
          {"hcReward", 0},
          {"gunpowderReward", 0},
          {"blueprintReward", noBlueprints},
          {"blueprintsFromDestroyedItems", noBlueprints}};
}

}  // namespace platform::testing
