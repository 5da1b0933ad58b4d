// Missions, chapters, the story's checkpoints and the fragment collection. Progress is ours
// (see ProgressRules); the claims pay the rewards that were fixed when the missions were
// built, within the shelter's capacities, and move the player on to the next chapter.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "server/GameFunctions.h"
#include "server/LocalBackend.h"
#include "server/ProgressRules.h"
#include "server/ServerRules.h"
#include "server/ServerState.h"

namespace platform {
namespace {
using namespace server;

constexpr int64_t kMaxHc = 2147483647;  // the client reads the balance as int

Shape ChaptersShape(int64_t nowMs) {
  return {{"success", false},
          {"errorCode", ""},
          {"error", ""},
          {"playerMissionsData", EmptyMissions()},
          {"wasUpdated", false},
          {"now", nowMs}};
}

Shape MissionClaimShape(int64_t nowMs) {
  return {{"success", false},
          {"error", ""},
          {"playerMissionsData", EmptyMissions()},
          {"now", nowMs},
          {"newPlayerItems", json::Value::array()},
          {"sc", 0},
          {"hc", 0},
          {"food", 0},
          {"gunpowder", 0},
          {"nextMission", ""},
          {"chapterWasCompleted", false}};
}

Shape ChapterClaimShape(int64_t nowMs) {
  Shape shape = {{"success", false},
                 {"error", ""},
                 {"playerMissionsData", EmptyMissions()},
                 {"now", nowMs},
                 {"newPlayerItems", json::Value::array()},
                 {"sc", 0},
                 {"hc", 0},
                 {"food", 0},
                 {"gunpowder", 0}};
  shape.update(StoryFields());
  return shape;
}

// ---- paying a reward

// The balances a claim credits and the items it creates, written once at the end.
class Payout {
 public:
  explicit Payout(CloudContext& ctx)
      : ctx_(ctx),
        game_(Title(ctx, "gameData")),
        rooms_(LoadSlice(ctx, kStateZizerizProgressData)),
        wallet_(LoadWallet(ctx)),
        progress_(LoadSlice(ctx, kStatePlayerProgressData)),
        items_(LoadSlice(ctx, kStateItems)),
        walletBefore_(wallet_),
        progressBefore_(progress_) {}

  // The client's capacities are only compared with ours.
  void CompareCapacities(std::string_view function, int64_t money, int64_t food) const {
    const auto note = [&](const char* what, Resource resource, int64_t shown) {
      const auto ours = static_cast<int64_t>(std::floor(Capacity(game_, rooms_, resource)));
      if (ours == shown) return;
      engine::Log::Info("Local backend: " + std::string(function) + " uses the " + what + " capacity " +
                        std::to_string(ours) + ", the client showed " + std::to_string(shown));
    };
    note("money", Resource::Money, money);
    note("food", Resource::Food, food);
  }

  // Soft currency, food and gunpowder within the free room; hard currency unclamped;
  // items at full durability in storage (ids the catalog lacks are never granted).
  void Pay(const json::Value& reward) {
    for (const json::Value& r : List(reward, "resources")) {
      const std::string id = Text(r, "resource_id");
      const int64_t amount = std::max<int64_t>(0, Int(r, "amount"));
      if (amount == 0) continue;
      if (id == "SC") {
        wallet_.sc += std::min(amount, FreeRoom(game_, rooms_, Resource::Money, static_cast<double>(wallet_.sc)));
      } else if (id == "HC") {
        wallet_.hc = std::min(kMaxHc, wallet_.hc + amount);
      } else if (id == "FOOD" || id == "GUNPOWDER") {
        const char* key = id == "FOOD" ? "foodAmount" : "gunpowderAmount";
        const Resource resource = id == "FOOD" ? Resource::Food : Resource::Gunpowder;
        const double balance = std::max(0.0, Number(progress_, key));
        const int64_t credited = std::min(amount, FreeRoom(game_, rooms_, resource, balance));
        if (credited > 0) progress_[key] = balance + static_cast<double>(credited);
      } else {
        engine::Log::Warning("Local backend: a mission reward names the unknown resource '" + id + "'");
      }
    }
    if (!items_.is_array()) items_ = json::Value::array();
    for (const json::Value& id : List(reward, "items")) {
      const auto facts = FactsOf(ctx_.catalog("Items"), Text(id));
      if (!facts) continue;
      json::Value item = NewItem(Text(id), facts->itemClass, NewInstanceId(ctx_.random(), items_), 5);
      newItems_.push_back(ItemReward(item));
      items_.push_back(std::move(item));
    }
  }

  void Store() {
    if (wallet_.hc != walletBefore_.hc || wallet_.sc != walletBefore_.sc) StoreWallet(ctx_, wallet_);
    if (progress_ != progressBefore_) ctx_.Set(kStatePlayerProgressData, progress_);
    if (!newItems_.empty()) ctx_.Set(kStateItems, items_);
  }

  json::Value Totals() const {
    return {{"newPlayerItems", newItems_},
            {"sc", wallet_.sc},
            {"hc", wallet_.hc},
            {"food", Int(progress_, "foodAmount")},
            {"gunpowder", Int(progress_, "gunpowderAmount")}};
  }

 private:
  CloudContext& ctx_;
  const json::Value& game_;
  json::Value rooms_;
  Wallet wallet_;
  json::Value progress_;
  json::Value items_;
  json::Value newItems_ = json::Value::array();
  Wallet walletBefore_;
  json::Value progressBefore_;
};

// The next mission to work on after `claimed`: the first after it that is not collected,
// else the first such before it; "" when every mission is collected.
std::string NextMission(const json::Value& chapter, size_t claimed) {
  const json::Value& list = List(chapter, "missions");
  for (size_t step = 1; step < list.size(); ++step) {
    const json::Value& m = list[(claimed + step) % list.size()];
    if (Text(m, "status") != missions::kCollected) return Text(m, "uid");
  }
  return "";
}

bool AllCollected(const json::Value& chapter) {
  const json::Value& list = List(chapter, "missions");
  return std::all_of(list.begin(), list.end(),
                     [](const json::Value& m) { return Text(m, "status") == missions::kCollected; });
}

json::Value MissionsOnly(Progress& progress) { return progress.MissionsFields()["playerMissionsData"]; }

// ---- the functions

// "generateMissionChapters": the missions built from the title data when there are none.
json::Value GenerateMissionChapters(CloudContext& ctx) {
  const Shape shape = ChaptersShape(ctx.nowMs());
  Progress progress(ctx);
  const json::Value record = MissionsOnly(progress);
  return Success(shape,
                 {{"playerMissionsData", record}, {"wasUpdated", progress.missionsChanged()}, {"now", ctx.nowMs()}});
}

// "claimPlayerMissionReward": a completed mission of the current chapter pays its reward.
json::Value ClaimMissionReward(CloudContext& ctx) {
  const Params p(ctx, MissionClaimShape(ctx.nowMs()));
  const std::string uid = p.Text("mission_uid");
  const int64_t shownMoney = p.Int("max_money_capacity");
  const int64_t shownFood = p.Int("max_food_capacity");

  Progress progress(ctx);
  json::Value record = progress.LoadMissions();
  json::Value* chapter = missions::CurrentChapter(record);
  if (!chapter) p.Refuse(kNotFound);
  json::Value& list = Ensure(*chapter, "missions", json::Value::array());
  size_t index = list.size();
  for (size_t i = 0; i < list.size(); ++i) {
    if (Text(list[i], "uid") == uid) index = i;
  }
  if (index == list.size()) p.Refuse(kNotFound);
  if (Text(list[index], "status") != missions::kCompleted) p.Refuse(kNotReady);

  Payout payout(ctx);
  payout.CompareCapacities("claimPlayerMissionReward", shownMoney, shownFood);
  payout.Pay(Field(list[index], "reward"));
  list[index]["status"] = std::string(missions::kCollected);
  record["first_time"] = false;
  const std::string next = NextMission(*chapter, index);
  const bool chapterDone = AllCollected(*chapter);
  if (chapterDone) (*chapter)["status"] = std::string(missions::kCompleted);

  payout.Store();
  progress.StoreMissions(record);
  json::Value data = payout.Totals();
  data["playerMissionsData"] = MissionsOnly(progress);
  data["now"] = ctx.nowMs();
  data["nextMission"] = next;
  data["chapterWasCompleted"] = chapterDone;
  return Success(p.shape(), data);
}

// "claimPlayerChapterMissionsReward": the current chapter, all its missions collected, pays
// its reward; the next chapter starts.
json::Value ClaimChapterReward(CloudContext& ctx) {
  const Params p(ctx, ChapterClaimShape(ctx.nowMs()));
  const std::string uid = p.Text("chapter_uid");
  const int64_t shownMoney = p.Int("max_money_capacity");
  const int64_t shownFood = p.Int("max_food_capacity");

  Progress progress(ctx);
  json::Value record = progress.LoadMissions();
  json::Value* chapter = missions::CurrentChapter(record);
  // A chapter claimed already is no longer the current one.
  if (!chapter || Text(*chapter, "uid") != uid) p.Refuse(kNotFound);
  if (Text(*chapter, "status") != missions::kCompleted) p.Refuse(kNotReady);

  Payout payout(ctx);
  payout.CompareCapacities("claimPlayerChapterMissionsReward", shownMoney, shownFood);
  payout.Pay(Field(*chapter, "reward"));
  (*chapter)["status"] = std::string(missions::kCollected);
  const json::Value& chapters = List(record, "chapters");
  size_t index = 0;
  while (index < chapters.size() && Text(chapters[index], "uid") != uid) ++index;
  if (index + 1 < chapters.size()) {
    missions::StartChapter(record, index + 1);
  } else {
    record["current_chapter_uid"] = "";
  }

  payout.Store();
  progress.StoreMissions(record);
  progress.ChapterCollected(uid);
  json::Value data = payout.Totals();
  data["playerMissionsData"] = MissionsOnly(progress);  // the new chapter's state-based missions counted
  data["now"] = ctx.nowMs();
  data.update(progress.StoryFields(true));
  return Success(p.shape(), data);
}

// "generateStoryProgressData": every checkpoint with its reached flag. The story's start-up
// cannot do without it, so it never refuses.
json::Value GenerateStoryProgressData(CloudContext& ctx) {
  const Shape shape = {{"success", false},
                       {"error", ""},
                       {"storyProgressData", {{"checkpoints", json::Value::array()}}},
                       {"now", ctx.nowMs()}};
  Progress progress(ctx);
  return Success(shape, {{"storyProgressData", progress.StoryProgressData()}, {"now", ctx.nowMs()}});
}

// "markFragmentsAsCompleted": the collection is complete by our count.
json::Value MarkFragmentsAsCompleted(CloudContext& ctx) {
  const Shape shape = {{"success", false}, {"errorCode", ""}, {"error", ""}};
  json::Value progress = LoadSlice(ctx, kStatePlayerProgressData);
  const int needed = Int(Title(ctx, "gameData"), "fragmentsNeeded");
  if (needed <= 0 || Int(progress, "fragmentsAmount") < needed) Refuse(shape, kNotReady);
  if (!Bool(progress, "fragmentsWereCompleted")) {
    progress["fragmentsWereCompleted"] = true;
    ctx.Set(kStatePlayerProgressData, progress);
  }
  return Success(shape, json::Value::object());
}

}  // namespace

void RegisterMissionFunctions(LocalBackend& backend) {
  backend.RegisterCloudFunction("generateMissionChapters", GenerateMissionChapters);
  backend.RegisterCloudFunction("claimPlayerMissionReward", ClaimMissionReward);
  backend.RegisterCloudFunction("claimPlayerChapterMissionsReward", ClaimChapterReward);
  backend.RegisterCloudFunction("generateStoryProgressData", GenerateStoryProgressData);
  backend.RegisterCloudFunction("markFragmentsAsCompleted", MarkFragmentsAsCompleted);
}

}  // namespace platform
