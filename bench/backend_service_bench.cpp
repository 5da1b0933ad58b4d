#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/records/DwellerRecords.h"
#include "backend/service/BackendServicePlayfab.h"
#include "core/signin/MyProfile.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "platform/BackendClient.h"
#include "platform/CloudOnlyBackendClient.h"

namespace {

using engine::json::OrderedValue;
using engine::json::Value;

// Answers every cloud function with one fixed result on the next frame, and nothing else.
class FixedReplyClient : public platform::CloudOnlyBackendClient {
 public:
  explicit FixedReplyClient(Value result) : result_(std::move(result)) {}
  std::string lastParameters;

  void ExecuteCloudScript(const platform::ExecuteCloudScriptRequest& req,
                          platform::ResultCallback<platform::ExecuteCloudScriptResult> onResult,
                          platform::ErrorCallback) override {
    lastParameters = req.functionParameter.dump();  // what a transport writes
    platform::ExecuteCloudScriptResult r;
    r.functionName = req.functionName;
    r.functionResult = result_;
    engine::Engine::Current().sharedQueue()->Post([onResult, r] { onResult(r); });
  }

 private:
  Value result_;
};

// A typical save: eight dwellers sent, the reply carries the player's dwellers and missions.
std::vector<burrow::DwellerData> Dwellers() {
  std::vector<burrow::DwellerData> out;
  for (int i = 0; i < 8; ++i) {
    burrow::DwellerData d;
    d.uid = "dweller_" + std::to_string(i);
    d.baseData = "base_" + std::to_string(i % 3);
    d.health = 80 + i;
    d.maxHealth = 100;
    d.trainingLevel = i % 5;
    d.weaponEquippedUID = "weapon-instance-" + std::to_string(i);
    d.moduleUID = "zizeriz_module_0_" + std::to_string(i % 4);
    d.timestampStartTraining = 1'798'000'000'000 + i;
    out.push_back(d);
  }
  return out;
}

Value Reply() {
  burrow::PlayerDwellersDataResponse r;
  r.success = true;
  r.now = 1'798'000'000'000;
  r.playerDwellersData.dwellers = Dwellers();
  for (int c = 0; c < 2; ++c) {
    burrow::PlayerMissionChapter chapter;
    chapter.uid = "chapter_" + std::to_string(c);
    for (int m = 0; m < 5; ++m) {
      burrow::PlayerMission mission;
      mission.uid = "mission_" + std::to_string(m);
      mission.type = "TRAIN_DWELLER";
      mission.status = "STARTED";
      mission.objective_required_count = 3;
      chapter.missions.push_back(mission);
    }
    r.playerMissionsData.chapters.push_back(chapter);
  }
  return Value(engine::json::ToValue(r));
}

// The whole client side of one operation: parameters written and handed over, the reply
// decoded into its record, the continuation run on the next frame. Compare with the floor
// below: the ratio of the two is the service's and the gateway's own cost.
void BM_OperationClientSide(benchmark::State& state) {
  auto previousSink = engine::Log::SetSink([](const engine::LogEntry&) {});
  {
    engine::Engine e{std::make_shared<engine::ManualClock>()};
    auto client = std::make_shared<FixedReplyClient>(Reply());
    auto previous = platform::BackendClient::Set(client);
    burrow::MyProfile::sessionTicket = "bench-ticket";
    burrow::BackendServicePlayfab service;
    const auto dwellers = Dwellers();
    for (auto _ : state) {
      auto task = service.UpdateDwellersDataAsync(dwellers);
      e.Step(0.016);
      benchmark::DoNotOptimize(task.GetResult().now);
    }
    state.counters["params_bytes"] = static_cast<double>(client->lastParameters.size());
    state.counters["reply_bytes"] = static_cast<double>(Reply().dump().size());
    platform::BackendClient::Set(previous);
    burrow::MyProfile::sessionTicket.clear();
  }
  engine::Log::SetSink(std::move(previousSink));
}
BENCHMARK(BM_OperationClientSide)->Unit(benchmark::kMicrosecond);

// The floor: nlohmann-json alone dumping the same parameter text and parsing the same reply text.
void BM_OperationJsonTextsAlone(benchmark::State& state) {
  burrow::MyProfile::sessionTicket = "bench-ticket";
  OrderedValue params = OrderedValue::object();
  params["dwellers"] = engine::json::ToValue(Dwellers());
  params["sessionTicket"] = "bench-ticket";
  params["version"] = "_16";
  params["analytics"] = nullptr;
  params["app_version"] = "0.1.0";
  const std::string reply = Reply().dump();
  for (auto _ : state) {
    std::string text = params.dump();
    Value parsed = Value::parse(reply);
    benchmark::DoNotOptimize(text.data());
    benchmark::DoNotOptimize(parsed);
  }
  burrow::MyProfile::sessionTicket.clear();
}
BENCHMARK(BM_OperationJsonTextsAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
