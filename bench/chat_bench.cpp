// One service pass of a busy alliance channel: 1,000 chat lines read, checked against the
// mute list and stored, the channel held at its 100 last records.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "platform/ChatClient.h"
#include "platform/RecordingChatClient.h"
#include "social/ChatManager.h"
#include "social/ChatMessages.h"

namespace {

constexpr int kLines = 1000;
const std::string kChannel = "team_bench";


// The manager is driven through the listener it gives to its client, with no transport in between,
// so a pass costs what the manager itself does with the lines.
void BM_ChatReceive1000(benchmark::State& state) {
  auto previousSink = engine::Log::SetSink([](const engine::LogEntry&) {});
  engine::ScopedPreferenceStore prefs;
  engine::Engine e{std::make_shared<engine::ManualClock>()};
  platform::IChatListener* listener = nullptr;
  // Put in place before the manager exists, so that the client it asks for is made here and its
  // listener is noted for the timed loop.
  auto previousFactory = platform::ChatClients::SetFactory(
      [&listener](platform::IChatListener& l, platform::ChatTransport) -> std::unique_ptr<platform::IChatClient> {
        listener = &l;
        return std::make_unique<platform::RecordingChatClient>();
      });
  burrow::ChatManager& chat = e.CreateObject("ChatManager").AddComponent<burrow::ChatManager>();
  chat.Connect("me", {});
  for (int i = 0; i < 5; ++i) chat.MutedUsers->MuteUser("muted_" + std::to_string(i), 3'600'000);

  // One sender in ten is muted; the others' lines are stored.
  std::vector<std::string> senders;
  std::vector<std::string> texts;
  for (int i = 0; i < kLines; ++i) {
    burrow::ChatMessage line;
    line.id = i % 10 == 0 ? "muted_" + std::to_string(i % 5) : "player_" + std::to_string(i % 37);
    line.nm = "Name " + std::to_string(i);
    line.msg = "a line of alliance chat, number " + std::to_string(i);
    senders.push_back(line.id);
    texts.push_back(line.Serialize());
  }
  size_t received = 0;
  chat.OnMessageReceived.Add(&chat, [&received](const std::string&, const burrow::ChatMessagePtr&) { ++received; });

  for (auto _ : state) {
    // Nothing clears the channel between passes, so each pass after the first begins with the
    // history the last one left.
    listener->OnGetMessages(kChannel, senders, texts);
    benchmark::DoNotOptimize(chat.GetChannelHistory(kChannel));
  }
  const auto* kept = chat.GetChannelHistory(kChannel);
  state.counters["kept"] = kept ? static_cast<double>(kept->size()) : 0;
  // The count runs over all the passes, so it is divided by them; the floor of 1 keeps a run
  // without passes from dividing by zero.
  state.counters["received_per_pass"] =
      static_cast<double>(received) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  // The handler writes to received, a local declared after the engine and so gone before it.
  // Destroying the manager here ends it while that counter still exists.
  e.DestroyImmediate(chat.gameObject());
  platform::ChatClients::SetFactory(std::move(previousFactory));
  engine::Log::SetSink(std::move(previousSink));
}
BENCHMARK(BM_ChatReceive1000)->Unit(benchmark::kMillisecond);

}  // namespace
