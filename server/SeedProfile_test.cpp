/*
 * Checks that profile times are shifted correctly, that broken profile files are reported with a
 * fitting message, and that accounts really start from a profile. The first test works on a small
 * profile built in memory, the second on files written to a temporary folder, and the last on the
 * late-game profile from the data folder with in-memory databases.
 */
#include "server/SeedProfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "server/LocalBackend.h"

namespace platform {
namespace {
namespace fs = std::filesystem;
namespace json = engine::json;

constexpr int64_t kNow = 1'800'000'000'000;
const std::string kLateGame = std::string(BURROW_DATA_DIR) + "/profiles/late-game.json";

struct SeedProfileTest : ::testing::Test {
  // The random suffix keeps runs at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("burrow-seed-" + std::to_string(std::random_device{}()));
  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }
  // The temporary stream closes at the end of its statement, so the text is fully on disk before
  // the path is handed back.
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  }
};

TEST_F(SeedProfileTest, TimesMoveToThePresentAndNoneStaysNone) {
  SeedProfile profile;
  profile.referenceTimeMs = 1000;
  profile.state = json::ParseValue(R"({"playerCratesData": {"crates": [{"type": "ads", "timestampStart": 400,
      "duration": 60}]}, "assistantData": {"expiration": 0, "last_pause_timestamp": 900},
      "playerDwellersData": {"dwellers": [{"uid": "d", "timestampStartTraining": 500, "trainingDuration": 30}]}})");
  // The shift is 11000 - 1000 = 10000, so a start of 400 becomes 10400, while durations are
  // lengths rather than moments and stay.
  const json::Value state = SeededState(profile, 11000);
  EXPECT_EQ(state["playerCratesData"]["crates"][0]["timestampStart"], 10400);
  EXPECT_EQ(state["playerCratesData"]["crates"][0]["duration"], 60);
  EXPECT_EQ(state["assistantData"]["expiration"], 0);
  EXPECT_EQ(state["assistantData"]["last_pause_timestamp"], 10900);
  EXPECT_EQ(state["playerDwellersData"]["dwellers"][0]["timestampStartTraining"], 10500);
  EXPECT_EQ(state["playerDwellersData"]["dwellers"][0]["trainingDuration"], 30);
}

TEST_F(SeedProfileTest, BadFilesGiveAClearError) {
  // Each text passes the checks before the one it is meant to fail: the third has a state object
  // and so gets as far as the missing reference time.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"{\"state\": ", "is not JSON"},
      {"[1, 2]", "has no \"state\" object"},
      {"{\"state\": {}}", "has no whole \"referenceTimeMs\""},
      {"{\"state\": {}, \"referenceTimeMs\": \"soon\"}", "has no whole \"referenceTimeMs\""},
  };
  for (const auto& c : cases) {
    const std::string path = Write("bad.json", c.text);
    try {
      LoadSeedProfile(path);
      // Reached only when the load did not throw.
      ADD_FAILURE() << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(LoadSeedProfile((dir / "missing.json").string()), std::runtime_error);
  // The fourth option is the profile path; a backend given an unreadable one throws while it is
  // being constructed.
  LocalBackendOptions options{":memory:", BURROW_DATA_DIR, [] { return kNow; }, (dir / "missing.json").string()};
  EXPECT_THROW(LocalBackend{options}, std::runtime_error);
}

TEST_F(SeedProfileTest, ANewAccountStartsFromTheProfileAndAnExistingOneCanBeSeeded) {
  LocalBackend plain(LocalBackendOptions{":memory:", BURROW_DATA_DIR, [] { return kNow; }});
  // The profile itself loads here, so the false comes from the unknown account.
  EXPECT_FALSE(SeedAccount(plain, "NOSUCHACCOUNT", LoadSeedProfile(kLateGame)));

  LocalBackend seeded(LocalBackendOptions{":memory:", BURROW_DATA_DIR, [] { return kNow; }, kLateGame});
  const Reply login = seeded.Handle("LoginWithAndroidDeviceID", {{"androidDeviceId", "dev"}, {"createAccount", true}}, "");
  ASSERT_FALSE(login.error);
  const std::string id = login.result.at("playFabId").get<std::string>();
  const auto dwellers = seeded.GetPlayerState(id, "playerDwellersData");
  ASSERT_TRUE(dwellers);
  // This count and the 32 modules below mirror late-game.json and must change along with it.
  EXPECT_EQ(dwellers->at("dwellers").size(), 60u);
  const auto rooms = seeded.GetPlayerState(id, "zizerizProgressData");
  ASSERT_TRUE(rooms);
  EXPECT_EQ(rooms->at("modules").size(), 32u);
  // A running training still runs: it started a third of its time before now.
  for (const json::Value& d : dwellers->at("dwellers")) {
    if (!d.at("isTraining").get<bool>()) continue;
    const int64_t start = d.at("timestampStartTraining").get<int64_t>();
    EXPECT_LT(start, kNow);
    // Start times are in milliseconds but trainingDuration is in seconds, hence the factor 1000.
    EXPECT_GT(start + d.at("trainingDuration").get<int64_t>() * 1000, kNow);
  }
}

}  // namespace
}  // namespace platform
