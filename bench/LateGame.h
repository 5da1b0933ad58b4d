#pragma once

// The late-game sample profile's account for the benchmarks that run the whole client.

#include <stdlib.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Client.h"
#include "app/Scenes.h"
#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "tests/LargeProfile.h"

namespace bench {

inline constexpr double kFrame = 1.0 / 60;
inline constexpr double kFrameBudgetMs = 16.7;

inline bool InGameScene(burrow::Client& client) {
  return client.engine().activeScene().buildIndex == burrow::kGameScene;
}

// A data folder whose account holds the late-game profile; made once for the whole run.
class LateGameFolder {
 public:
  static const std::optional<std::filesystem::path>& Get() {
    static LateGameFolder folder;
    return folder.dir_;
  }

 private:
  LateGameFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "burrow-bench-late-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    const std::filesystem::path dir = pattern;
    {
      burrow::Client client({.dataDir = dir.string()}, std::make_shared<engine::ManualClock>());
      if (!client.Start()) return;
      for (int frame = 0; frame < 60 * 60 && !InGameScene(client); ++frame) client.engine().Step(kFrame);
      if (!InGameScene(client)) return;
      const std::string id = burrow::PlayerProfile::id;
      client.Stop();
      try {
        // The embedded server keeps this machine's clock: the profile's timers are set from it.
        burrow::tests::SeedLargeProfile((dir / "backend.sqlite").string(), id, [] {
          return std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
              .count();
        });
      } catch (const std::exception&) {
        return;
      }
    }
    dir_ = dir;
  }
  ~LateGameFolder() {
    if (dir_) std::filesystem::remove_all(*dir_);
  }
  std::optional<std::filesystem::path> dir_;
};

// A copy of the late-game folder, gone with the object: for a bench whose play books into the
// account (a battle's end).
struct FolderCopy {
  std::filesystem::path dir;
  explicit FolderCopy(const std::filesystem::path& from) {
    std::string pattern = (std::filesystem::temp_directory_path() / "burrow-bench-copy-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    dir = pattern;
    std::filesystem::copy(from, dir, std::filesystem::copy_options::recursive |
                                         std::filesystem::copy_options::overwrite_existing);
  }
  ~FolderCopy() {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
  FolderCopy(const FolderCopy&) = delete;
  FolderCopy& operator=(const FolderCopy&) = delete;
};

// Counts GameEvents::OnInitialized while alive.
struct Initialised {
  int count = 0;
  Initialised() { burrow::GameEvents::OnInitialized.Add(this, [this] { ++count; }); }
  ~Initialised() { burrow::GameEvents::OnInitialized.RemoveAll(this); }
};

// Steps a started client until the game is initialised (at most a minute of frames), then
// two more seconds for the initialisation routine's last second; false when it never was.
inline bool StepUntilInitialised(burrow::Client& client, const Initialised& initialised) {
  for (int frame = 0; frame < 60 * 60 && !initialised.count; ++frame) client.engine().Step(kFrame);
  for (int frame = 0; frame < 120; ++frame) client.engine().Step(kFrame);
  return initialised.count > 0;
}

// The started late-game client, or a reason it is not there; the log is silenced meanwhile.
struct LateGameClient {
  engine::LogSink previousSink = engine::Log::SetSink([](const engine::LogEntry&) {});
  Initialised initialised;
  std::unique_ptr<burrow::Client> client;
  const char* error = nullptr;

  LateGameClient() {
    const auto& dir = LateGameFolder::Get();
    if (!dir) {
      error = "the late-game account could not be made";
      return;
    }
    client = std::make_unique<burrow::Client>(burrow::ClientOptions{.dataDir = dir->string()},
                                              std::make_shared<engine::ManualClock>());
    if (!client->Start()) {
      error = "the client did not start";
      return;
    }
    if (!StepUntilInitialised(*client, initialised)) error = "the game was not initialised";
  }
  ~LateGameClient() {
    if (client) client->Stop();
    engine::Log::SetSink(std::move(previousSink));
  }
  LateGameClient(const LateGameClient&) = delete;
  LateGameClient& operator=(const LateGameClient&) = delete;
};

}  // namespace bench
