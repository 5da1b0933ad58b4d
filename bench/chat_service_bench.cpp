/*
 * Times a chat line's way through the service in process: one session publishes to a channel and
 * all the sessions on it, the publisher included, then take what is waiting for them.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "server/ChatService.h"

namespace {

using platform::ChatService;
using platform::ChatServiceSettings;

// One line in a channel of 50 sessions, taken by each: the cost of a busy alliance's line.
void BM_ChatFanOut50(benchmark::State& state) {
  constexpr int kSessions = 50;
  ChatServiceSettings settings;
  settings.appId = "app";
  // The ticket itself serves as the player's id, so no accounts are needed.
  ChatService chat(settings, [](std::string_view ticket) { return std::optional<std::string>(std::string(ticket)); });
  std::vector<std::string> sessions;
  for (int i = 0; i < kSessions; ++i) {
    sessions.push_back(chat.Connect("app", "player-" + std::to_string(i), "", platform::ChatTransport::Tcp).session);
    chat.Subscribe(sessions.back(), {"alliance"}, 0);
    // Empties whatever connecting and subscribing left waiting, so that the timed loop counts
    // published lines alone.
    chat.Take(sessions.back());
  }
  const std::string line =
      R"({"type":0,"id":"player-0","msg":"Attack at dawn, everyone to the gate","ts":1767225600000})";
  size_t taken = 0;
  for (auto _ : state) {
    if (!chat.Publish(sessions[0], "alliance", line, false).empty()) state.SkipWithError("publish refused");
    for (const std::string& s : sessions) taken += chat.Take(s).size();
  }
  benchmark::DoNotOptimize(taken);
  // One line per session and pass: 10 passes must give 500.
  if (taken != static_cast<size_t>(kSessions) * state.iterations()) state.SkipWithError("a session missed the line");
}
BENCHMARK(BM_ChatFanOut50)->Unit(benchmark::kMicrosecond);

}  // namespace
