// The shipped executable as a user starts it: a headless run needs none of the window's
// libraries, which come with the window module beside it for --window and --screenshot, nor
// HTTP's, which come with the HTTP module beside it for a backend or web host over HTTP.

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "server/HttpServer.h"
#include "server/LocalBackend.h"
#include "tests/TempDir.h"

namespace e2e {
namespace {

struct Outcome {
  int status = -1;
  std::string output;  // stdout and stderr together
};

// Paths here are the build's and temporary folders': no quote in them.
Outcome Shell(const std::string& command) {
  Outcome run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

class ExecutableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("burrow-exe");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // A short run in a fresh data folder that ends with a screenshot.
  Outcome Screenshot(const std::filesystem::path& exe, const std::filesystem::path& shot) {
    return Shell(Quoted(exe) + " --data-dir " + Quoted(dir_ / "data") + " --seconds 0.5 --screenshot " + Quoted(shot));
  }

  std::filesystem::path dir_;
};

TEST_F(ExecutableTest, NeedsNoneOfHttpsLibrariesToStart) {
  const Outcome listing = Shell("LD_TRACE_LOADED_OBJECTS=1 " + Quoted(BURROW_EXE));
  ASSERT_EQ(listing.status, 0) << listing.output;
  ASSERT_NE(listing.output.find("libstdc++"), std::string::npos) << listing.output;
  // libcrypto stays: the embedded backend hashes its session tickets with it; and zlib, which
  // the offers' picture decoder inflates with.
  for (const char* library : {"libcpp-httplib", "libssl", "libbrotli"}) {
    EXPECT_EQ(listing.output.find(library), std::string::npos) << library << " in\n" << listing.output;
  }
}

// ICU is a module: a start in the POSIX locale opens none of it, one whose numbers ICU has
// to look up opens the module beside the executable.
TEST_F(ExecutableTest, OpensIcuOnlyWhenARunNeedsIt) {
  const Outcome listing = Shell("LD_TRACE_LOADED_OBJECTS=1 " + Quoted(BURROW_EXE));
  ASSERT_EQ(listing.status, 0) << listing.output;
  EXPECT_EQ(listing.output.find("libicu"), std::string::npos) << listing.output;

  const auto run = [&](const std::string& lang) {
    return Shell("env -u LC_ALL -u LC_MESSAGES LANG=" + lang + " LD_DEBUG=files " + Quoted(BURROW_EXE) +
                 " --data-dir " + Quoted(dir_ / ("data-" + lang)) + " --seconds 0.3");
  };
  const Outcome posix = run("C.UTF-8");
  ASSERT_EQ(posix.status, 0) << posix.output;
  EXPECT_EQ(posix.output.find("burrow-icu.so"), std::string::npos);
  EXPECT_EQ(posix.output.find("libicu"), std::string::npos);
  const Outcome german = run("de_DE.UTF-8");
  ASSERT_EQ(german.status, 0) << german.output;
  EXPECT_NE(german.output.find("burrow-icu.so"), std::string::npos);
  EXPECT_NE(german.output.find("libicuuc"), std::string::npos);
}

TEST_F(ExecutableTest, TalksToABackendOverHttpThroughTheModule) {
  platform::LocalBackendOptions options;
  options.dataFolder = BURROW_DATA_DIR;
  platform::LocalBackend backend{options};
  platform::HttpServer http{backend};
  const std::string url = "http://127.0.0.1:" + std::to_string(http.Start());
  const Outcome run =
      Shell(Quoted(BURROW_EXE) + " --data-dir " + Quoted(dir_ / "data") + " --seconds 4 --backend " + url);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Backend: " + url), std::string::npos) << run.output;
  // The web host's status and the sign-in both came over HTTP from the server here.
  EXPECT_NE(run.output.find("connected after"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("signed in after"), std::string::npos) << run.output;
}

TEST_F(ExecutableTest, AMissingHttpModuleIsAClearError) {
  const std::filesystem::path lone = dir_ / "burrow";
  std::filesystem::copy_file(BURROW_EXE, lone);
  const std::string missing =
      "the HTTP module '" + (dir_ / "burrow-http.so").string() + "' is missing (it is built beside the executable)";
  struct Case {
    std::string option;
    std::string message;
  };
  const Case cases[] = {
      {"--backend http://127.0.0.1:1", "Cannot set up the backend: " + missing},
      {"--web-host http://127.0.0.1:1/", "Cannot set up the web client: " + missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    const Outcome run = Shell(Quoted(lone) + " --data-dir " + Quoted(dir_ / "data") + " --seconds 1 " + c.option);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
  // Without HTTP, the same executable starts as ever.
  const Outcome embedded = Shell(Quoted(lone) + " --data-dir " + Quoted(dir_ / "data") + " --seconds 0.2");
  EXPECT_EQ(embedded.status, 0) << embedded.output;
}

#if BURROW_HAS_WINDOW

TEST_F(ExecutableTest, NeedsNoneOfTheWindowsLibrariesToStart) {
  // What the dynamic loader would load, listed without running the program (as ldd does).
  const Outcome listing = Shell("LD_TRACE_LOADED_OBJECTS=1 " + Quoted(BURROW_EXE));
  ASSERT_EQ(listing.status, 0) << listing.output;
  ASSERT_NE(listing.output.find("libstdc++"), std::string::npos) << listing.output;
  for (const char* library : {"libSDL2", "libX11", "libwayland", "libpulse", "libasound", "libfreetype"}) {
    EXPECT_EQ(listing.output.find(library), std::string::npos) << library << " in\n" << listing.output;
  }
}

TEST_F(ExecutableTest, ScreenshotsComeThroughTheWindowModule) {
  const std::filesystem::path shot = dir_ / "shot.png";
  const Outcome run = Screenshot(BURROW_EXE, shot);
  ASSERT_EQ(run.status, 0) << run.output;
  std::ifstream in(shot, std::ios::binary);
  std::string signature(8, '\0');
  in.read(signature.data(), 8);
  EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
}

TEST_F(ExecutableTest, AMissingWindowModuleIsAClearError) {
  // The executable alone, away from its module.
  const std::filesystem::path lone = dir_ / "burrow";
  std::filesystem::copy_file(BURROW_EXE, lone);
  const std::filesystem::path shot = dir_ / "shot.png";
  const Outcome run = Screenshot(lone, shot);
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("Cannot open the window: the window module '" + (dir_ / "burrow-window.so").string() +
                            "' is missing"),
            std::string::npos)
      << run.output;
  EXPECT_FALSE(std::filesystem::exists(shot));

  // Headless, the same executable runs as ever.
  const Outcome headless = Shell(Quoted(lone) + " --help");
  EXPECT_EQ(headless.status, 0) << headless.output;
}

#endif  // BURROW_HAS_WINDOW

}  // namespace
}  // namespace e2e
