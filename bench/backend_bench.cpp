/*
 * Times a cloud function call from the gateway to an in-process backend and back. It signs a
 * device in once, outside the timed loop, and keeps the session ticket in the shared profile for
 * the calls that follow. Each iteration starts a call, steps one frame to deliver the reply and
 * reads the result.
 */
#include <benchmark/benchmark.h>

#include "backend/gateway/PlayfabUtils.h"
#include "backend/records/PulledInfo.h"
#include "core/signin/MyProfile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "server/LocalBackend.h"
#include "server/LocalBackendClient.h"

namespace {

// One cloud function through the gateway and the in-process local backend (SQLite in memory),
// from the call to the decoded record: one frame delivers the reply.
void BM_InProcessCloudFunctionRoundTrip(benchmark::State& state) {
  auto previous_sink = engine::Log::SetSink([](const engine::LogEntry&) {});
  {
    // Lives in an inner scope, so the engine and backend are gone before the log sink is put back.
    engine::Engine e{std::make_shared<engine::ManualClock>()};
    auto backend = std::make_shared<platform::LocalBackend>(platform::LocalBackendOptions{});
    auto previous = platform::BackendClient::Set(std::make_shared<platform::LocalBackendClient>(backend, e.sharedQueue()));
    platform::LoginWithAndroidDeviceIDRequest login;
    login.androidDeviceId = "bench-device";
    login.createAccount = true;
    auto signin = burrow::PlayfabUtils::LoginWithAndroidDeviceID(login);
    // Delivers the sign-in's reply; the result is read only after this frame.
    e.Step(0.016);
    burrow::MyProfile::sessionTicket = signin.GetResult().sessionTicket;

    for (auto _ : state) {
      auto pulled = burrow::PlayfabUtils::ExecuteCloudscript<burrow::PulledInfo>("pullInfo");
      e.Step(0.016);
      benchmark::DoNotOptimize(pulled.GetResult().playfabTime);
    }
    platform::BackendClient::Set(previous);
    burrow::MyProfile::sessionTicket.clear();
  }
  engine::Log::SetSink(std::move(previous_sink));
}
BENCHMARK(BM_InProcessCloudFunctionRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
