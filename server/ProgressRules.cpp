// Missions and story checkpoints.

#include "server/ProgressRules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "server/ServerRules.h"
#include "server/ServerState.h"

namespace platform::server {

namespace {

// Turns what a call did into mission progress and reached story checkpoints. The functions in
// `missions` and `story` work on plain JSON values, and the `Progress` methods load the stored
// slices, hand them to those functions and store the result. An event goes through `Count`, which
// writes the raised missions at once; uids of completed missions then pass through `ReachedGoals`
// to `Reach`, which marks checkpoints and queues them in the story slice. State-based missions are
// measured against the world again in `MissionsFields`, which can queue checkpoints too, so a
// reply that should deliver those builds its story fields after its missions fields.
constexpr std::string_view kPvpPoint = "local_point_pvp";

// Returns a reference to one static value, so a caller can bind it in place of a missing object
// without a copy or a dangling reference.
const json::Value& EmptyObject() {
  static const json::Value kEmpty = json::Value::object();
  return kEmpty;
}

}  // namespace

// ---- missions on values

namespace missions {

namespace {

// The catalog ids a reward draws from, by class and rarity, in catalog order. A mission
// system's rewards ask for the same few pools over and over.
class RewardPools {
 public:
  // Keeps the pointer, and the pools later point at the `itemId` strings inside that vector, so
  // the catalog must stay alive and unmodified as long as this object. A null catalog gives empty
  // pools.
  explicit RewardPools(const std::vector<CatalogItem>* items) : items_(items) {}

  // Fills a pool the first time its class and rarity are asked for and answers from the map
  // afterwards; an empty pool is remembered as well. Map nodes don't move, so a returned reference
  // stays good while other pools are added.
  const std::vector<const std::string*>& Of(const std::string& wanted, int rarity) {
    auto [it, added] = pools_.try_emplace({wanted, rarity});
    if (!added || !items_) return it->second;
    // The rarities are worked out once for the whole catalog, at the first pool, and reused by the
    // later ones. `rarities_[i]` is read with the item's index, so this list must keep one entry
    // per item in catalog order.
    if (rarities_.empty()) {
      rarities_.reserve(items_->size());
      for (const CatalogFacts& facts : FactsOfEach(*items_)) rarities_.push_back(facts.rarity);
    }
    for (size_t i = 0; i < items_->size(); ++i) {
      const CatalogItem& item = (*items_)[i];
      if (item.itemClass == wanted && rarities_[i] == rarity) it->second.push_back(&item.itemId);
    }
    return it->second;
  }

 private:
  const std::vector<CatalogItem>* items_;
  std::vector<int> rarities_;  // by catalog index
  std::map<std::pair<std::string, int>, std::vector<const std::string*>> pools_;
};

// Draws with replacement: an amount of 3 from a pool of 2 ids gives 3 ids with at least one
// repeated. Each draw advances `random`, so the order of the entries decides what a given
// generator state yields.
json::Value ResolveReward(const json::Value& titleReward, RewardPools& pools, std::mt19937_64& random) {
  json::Value ids = json::Value::array();
  for (const json::Value& entry : List(titleReward, "items")) {
    // Whatever is not exactly "cloth" draws from the weapons, an entry with another class
    // included.
    const std::string wanted = TextView(entry, "item_class") == "cloth" ? "cloth" : "weapon";
    const int rarity = Int(entry, "rarity");
    const std::vector<const std::string*>& pool = pools.Of(wanted, rarity);
    // Bounds the draws per entry: -5 gives none and 250 gives 100. The resource amounts below are
    // passed on as they are.
    const int amount = std::clamp(Int(entry, "amount"), 0, 100);
    if (pool.empty() && amount > 0) {
      engine::Log::Warning("Local backend: no " + wanted + " of rarity " + std::to_string(rarity) +
                           " for a mission reward");
    }
    for (int n = 0; n < amount && !pool.empty(); ++n) {
      // The distribution includes both ends, hence `size() - 1`. The loop's check for an empty
      // pool keeps that subtraction from wrapping around.
      ids.push_back(*pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(random)]);
    }
  }
  json::Value resources = json::Value::array();
  for (const json::Value& entry : List(titleReward, "resources")) {
    const std::string id = Text(entry, "resource_id");
    if (id.empty()) continue;
    resources.push_back({{"resource_id", id}, {"amount", Int(entry, "amount")}});
  }
  return {{"items", std::move(ids)}, {"resources", std::move(resources)}};
}

}  // namespace

// For a single reward: the pools last just for this call. `Build` uses the inner overload with one
// shared `RewardPools`, so the catalog is not scanned again for each mission.
json::Value ResolveReward(const json::Value& titleReward, const std::vector<CatalogItem>* items,
                          std::mt19937_64& random) {
  RewardPools pools(items);
  return ResolveReward(titleReward, pools, random);
}

json::Value Build(const json::Value& missionsSystem, const std::vector<CatalogItem>* items, std::mt19937_64& random) {
  json::Value record = {{"first_time", true}, {"current_chapter_uid", ""}, {"chapters", json::Value::array()}};
  // With the feature off the record keeps its empty chapter list, which `MissionsView` takes as
  // not built yet, so the missions can still be built once the feature is on.
  if (!Bool(missionsSystem, "feature_available")) return record;
  std::set<std::string> seen;
  RewardPools pools(items);
  for (const json::Value& c : List(missionsSystem, "mission_chapters")) {
    const std::string uid = Text(c, "uid");
    // Chapters are looked up by uid later, so one without a uid could not become current and a
    // repeated uid would hide behind the first. The first of each uid stays.
    if (uid.empty() || !seen.insert(uid).second) continue;
    json::Value list = json::Value::array();
    for (const json::Value& m : List(c, "missions")) {
      if (Text(m, "uid").empty()) continue;
      const json::Value& objectives = List(m, "objectives");
      // A mission record has room for one objective, so the first one is flattened into it. With
      // no objectives the fields are read from an empty object.
      const json::Value& o = objectives.empty() ? EmptyObject() : objectives[0];
      list.push_back({{"uid", Text(m, "uid")},
                      {"type", Text(m, "type")},
                      {"status", std::string(kLocked)},
                      {"objective_current_progress", 0},
                      // A count of 0 would complete without a rise, which the client never shows.
                      {"objective_required_count", std::max(1, Int(o, "required_count"))},
                      {"zizeriz_module_uid", Text(o, "zizeriz_module_uid")},
                      {"zizeriz_module_level", Int(o, "zizeriz_module_level")},
                      {"global_location_uid", Text(o, "global_location_uid")},
                      {"local_point_uid", Text(o, "local_point_uid")},
                      {"fighter_level", Int(o, "fighter_level")},
                      {"account_level", Int(o, "account_level")},
                      {"crate_type", ""},
                      {"reward", ResolveReward(Field(m, "reward"), pools, random)}});
    }
    record["chapters"].push_back({{"uid", uid},
                                  {"display_name", Text(c, "display_name")},
                                  {"status", std::string(kLocked)},
                                  {"reward", ResolveReward(Field(c, "rewards"), pools, random)},
                                  {"missions", std::move(list)}});
  }
  // Runs after the whole list is in place, because it finds the chapter by index and settles its
  // status from its missions. With no chapters, `current_chapter_uid` stays empty and
  // `CurrentChapter` gives null.
  if (!record["chapters"].empty()) StartChapter(record, 0);
  return record;
}

// The pointer leads into `record`, so it must not be used after the record is moved or its chapter
// list is changed.
json::Value* CurrentChapter(json::Value& record) {
  const std::string current = Text(record, "current_chapter_uid");
  if (current.empty() || !record.is_object()) return nullptr;
  for (json::Value& c : Ensure(record, "chapters", json::Value::array())) {
    if (c.is_object() && TextView(c, "uid") == current) return &c;
  }
  return nullptr;
}

// An index past the end or a chapter that is no object leaves the record untouched. The chapter
// that was current before keeps its status; closing it is up to the caller.
void StartChapter(json::Value& record, size_t index) {
  json::Value& chapters = Ensure(record, "chapters", json::Value::array());
  if (index >= chapters.size() || !chapters[index].is_object()) return;
  json::Value& chapter = chapters[index];
  record["current_chapter_uid"] = Text(chapter, "uid");
  chapter["status"] = std::string(kStarted);
  // Completed but uncollected missions hold the chapter open: statuses COLLECTED and COMPLETED
  // leave it STARTED, while COLLECTED and COLLECTED make it COMPLETED. Missions already completed
  // or collected keep their status.
  bool allCollected = true;
  for (json::Value& m : Ensure(chapter, "missions", json::Value::array())) {
    if (!m.is_object()) continue;
    const std::string status = Text(m, "status");
    if (status != kCompleted && status != kCollected) m["status"] = std::string(kStarted);
    if (TextView(m, "status") != kCollected) allCollected = false;
  }
  // A chapter without missions to do waits for its reward at once.
  if (allCollected) chapter["status"] = std::string(kCompleted);
}

namespace {

int CountRooms(const json::Value& rooms, std::string_view kind, int level) {
  int n = 0;
  for (const json::Value& room : List(rooms, "modules")) {
    // An empty kind matches no room, so a mission that names none makes no progress here. With
    // level 3, rooms of that kind at levels 2, 3 and 5 count as 2.
    if (!kind.empty() && TextView(room, "settingsDataUID") == kind && Int(room, "currentLevel") >= level) ++n;
  }
  return n;
}

// Whether `pointUid` is a main point of a location (of `locationUid` when given) that the
// player has completed: its index among the main points is below the location's progress.
bool PointCompleted(const World& world, std::string_view locationUid, std::string_view pointUid) {
  // The PvP point is no main point, so it can't be completed by progress along the main points.
  if (pointUid.empty() || pointUid == kPvpPoint) return false;
  for (const json::Value& location : List(world.locations, "globalLocations")) {
    const std::string uid = Text(location, "uid");
    // Without a location uid the search goes through the locations in order, and the first one
    // that holds the point decides the result.
    if (!locationUid.empty() && uid != locationUid) continue;
    int index = 0;
    bool found = false;
    for (const json::Value& point : List(location, "localPoints")) {
      const std::string p = Text(point, "uid");
      // Skipped without raising `index`, since the progress amount is compared with main points
      // alone. For the points a, PvP, b, the index of b is 1: a progress of 2 means b is
      // completed, a progress of 1 means it is not.
      if (p == kPvpPoint) continue;
      if (p == pointUid) {
        found = true;
        break;
      }
      ++index;
    }
    if (!found) continue;
    for (const json::Value& entry : List(world.progress, "globalLocationsProgress")) {
      // The index starts at 0 and the progress is an amount, hence the strict comparison. A
      // location without a progress entry falls through to false.
      if (TextView(entry, "uid") == uid) return index < Int(entry, "mainProgressAmount");
    }
    return false;
  }
  return false;
}

}  // namespace

// Measures the world as it stands, so the value can fall, for instance when a room is gone;
// `Raise` ignores such a fall. 0 means measured with nothing done, while -1 tells callers to leave
// the mission to the event counts.
int64_t StateProgress(const json::Value& mission, const World& world) {
  const std::string type = Text(mission, "type");
  const std::string kind = Text(mission, "zizeriz_module_uid");
  if (type == "BUILD_ROOM" || type == "UPGRADE_ROOM") {
    // A room still on its first construction (level 0) is neither built nor upgraded.
    return CountRooms(world.rooms, kind, std::max(1, Int(mission, "zizeriz_module_level")));
  }
  if (type == "GYM") {
    const int level = Int(mission, "fighter_level");
    const json::Value& list = List(world.dwellers, "dwellers");
    return std::count_if(list.begin(), list.end(),
                         [&](const json::Value& d) { return d.is_object() && Int(d, "trainingLevel") >= level; });
  }
  // BATTLE missions are also counted by `WonBattle`. This gives at most 1, and since `Raise` never
  // lowers progress, a mission that has counted 3 wins is not set back by it.
  if (type == "BATTLE") {
    return PointCompleted(world, Text(mission, "global_location_uid"), Text(mission, "local_point_uid")) ? 1 : 0;
  }
  return -1;
}

// The one place that moves a mission from STARTED to COMPLETED. Missions in another status are
// refused, so a completed one is not reported in `completed` a second time.
bool Raise(json::Value& mission, int64_t progress, std::vector<std::string>& completed) {
  if (!mission.is_object() || TextView(mission, "status") != kStarted) return false;
  const int64_t required = std::max(1, Int(mission, "objective_required_count"));
  const int64_t current = std::max(0, Int(mission, "objective_current_progress"));
  // With 3 of 5 done, a progress of 2 stays at 3, 4 gives 4, and 9 is cut to 5 and completes the
  // mission.
  const int64_t next = std::min(std::max(progress, current), required);
  // A mission that stands at its full count but is still STARTED, such as 5 of 5, must pass this
  // test so that it completes below. Testing only for an unchanged count would leave it stuck.
  if (next == current && current < required) return false;
  mission["objective_current_progress"] = next;
  if (next >= required) {
    mission["status"] = std::string(kCompleted);
    completed.push_back(Text(mission, "uid"));
  }
  return true;
}

// Touches just the missions: the chapter's own status and the move to another chapter are not
// handled here. Uids are appended to `completed` in mission order.
bool Evaluate(json::Value& record, const World& world, std::vector<std::string>& completed) {
  json::Value* chapter = CurrentChapter(record);
  if (!chapter) return false;
  bool changed = false;
  for (json::Value& m : Ensure(*chapter, "missions", json::Value::array())) {
    if (!m.is_object() || TextView(m, "status") != kStarted) continue;
    const int64_t progress = StateProgress(m, world);
    if (progress >= 0 && Raise(m, progress, completed)) changed = true;
  }
  return changed;
}

}  // namespace missions

// ---- the story on values

namespace story {

// The list refers into `settings` instead of copying, so the settings must outlive it and stay
// unchanged meanwhile.
std::vector<std::reference_wrapper<const json::Value>> Checkpoints(const json::Value& settings) {
  std::vector<std::reference_wrapper<const json::Value>> list;
  // A few checkpoints: a walk of those taken finds a repeated uid sooner than a set is built.
  std::vector<std::string_view> seen;
  const json::Value& configured = Field(Field(settings, "story"), "checkpoints");
  // A setting that is absent means no checkpoints and is quiet; another kind of value gives none
  // either, but with a warning.
  if (!configured.is_null() && !configured.is_array()) {
    engine::Log::Warning("Local backend: server settings \"story.checkpoints\" is not a list; no checkpoints");
  }
  static const json::Value kNone = json::Value::array();
  for (const json::Value& c : configured.is_array() ? configured : kNone) {
    const std::string_view uid = TextView(c, "uid");
    if (uid.empty() || std::find(seen.begin(), seen.end(), uid) != seen.end()) continue;
    seen.push_back(uid);
    list.push_back(c);
  }
  return list;
}

// The settings decide which checkpoints exist and in what order, the stored story only what was
// reached. With b reached and x stored, and a and b configured, the result is a unreached, then b
// reached; x is dropped. `IsReconciled` checks for exactly this shape, so a change to the fields
// here has to be made there too.
json::Value Reconciled(const json::Value& stored, const json::Value& settings) {
  json::Value checkpoints = json::Value::array();
  std::vector<std::string_view> known;
  const json::Value& storedList = List(stored, "checkpoints");
  for (const json::Value& c : Checkpoints(settings)) {
    const std::string_view uid = TextView(c, "uid");
    known.push_back(uid);
    bool reached = false;
    int64_t reachedMs = 0;
    for (const json::Value& s : storedList) {
      if (TextView(s, "uid") != uid) continue;
      reached = Bool(s, "reached");
      reachedMs = Int64(s, "reachedMs");
      break;
    }
    json::Value entry = json::Value::object();
    json::Value::object_t& fields = entry.get_ref<json::Value::object_t&>();
    fields.emplace("uid", uid);
    fields.emplace("reached", reached);
    fields.emplace("reachedMs", reachedMs);
    checkpoints.push_back(std::move(entry));
  }
  json::Value pending = json::Value::array();
  for (const json::Value& uid : List(stored, "pending")) {
    // `is_string` is tested first so that a string reference is asked of strings alone. The
    // waiting uids keep their order, which `TakePending` relies on to hand out the oldest first.
    if (uid.is_string() && std::find(known.begin(), known.end(), uid.get_ref<const std::string&>()) != known.end()) {
      pending.push_back(uid);
    }
  }
  json::Value story = json::Value::object();
  json::Value::object_t& fields = story.get_ref<json::Value::object_t&>();
  fields.emplace("checkpoints", std::move(checkpoints));
  fields.emplace("pending", std::move(pending));
  return story;
}

// Built member by member: a reply carries it every time, and a list of pairs costs a list
// for each member.
json::Value Wire(const json::Value& story, const json::Value& settings) {
  json::Value list = json::Value::array();
  const json::Value& storyList = List(story, "checkpoints");
  size_t index = 0;
  for (const json::Value& c : Checkpoints(settings)) {
    const std::string_view uid = TextView(c, "uid");
    bool reached = false;
    // Reconciled, the story holds each checkpoint once, at its own place.
    const size_t at = index++;
    // The place in the list is tried first, which avoids a search for each checkpoint. A story
    // that doesn't line up with the settings is searched by uid instead, and a checkpoint it lacks
    // goes out as unreached.
    if (at < storyList.size() && TextView(storyList[at], "uid") == uid) {
      reached = Bool(storyList[at], "reached");
    } else {
      for (const json::Value& s : storyList) {
        if (TextView(s, "uid") == uid) reached = Bool(s, "reached");
      }
    }
    json::Value dialogs = json::Value::array();
    for (const json::Value& d : List(c, "dialogs")) {
      json::Value dialog = json::Value::object();
      json::Value::object_t& fields = dialog.get_ref<json::Value::object_t&>();
      fields.emplace("uid_dialog", TextView(d, "uid_dialog"));
      fields.emplace("uid_character", TextView(d, "uid_character"));
      dialogs.push_back(std::move(dialog));
    }
    json::Value entry = json::Value::object();
    json::Value::object_t& fields = entry.get_ref<json::Value::object_t&>();
    fields.emplace("uid", uid);
    fields.emplace("moment", TextView(c, "moment"));
    fields.emplace("mission_uid", TextView(c, "mission_uid"));
    fields.emplace("dialogs", std::move(dialogs));
    fields.emplace("reached", reached);
    list.push_back(std::move(entry));
  }
  json::Value wire = json::Value::object();
  // Neither `reachedMs` nor the pending queue is copied, so both remain on the server.
  wire.get_ref<json::Value::object_t&>().emplace("checkpoints", std::move(list));
  return wire;
}

std::string TakePending(json::Value& story, const json::Value& settings) {
  json::Value& pending = Ensure(story, "pending", json::Value::array());
  std::set<std::string> known;
  for (const json::Value& c : Checkpoints(settings)) known.insert(Text(c, "uid"));
  while (!pending.empty()) {
    // The uid is copied out before the erase, which destroys the element. Uids the settings no
    // longer know are dropped on the way: from old, b, c with b and c configured, this returns b
    // and leaves c.
    const std::string uid = Text(pending[0]);
    pending.erase(pending.begin());
    if (known.count(uid)) return uid;
  }
  return "";
}

}  // namespace story

// ---- the call's side

namespace {

// Whether Reconciled would give `stored` back as it is: each configured checkpoint in order,
// {uid, reached, reachedMs} of the kinds it writes, and only known uids pending.
bool IsReconciled(const json::Value& stored, const json::Value& settings) {
  // An extra member would make the stored value differ from what `Reconciled` writes, so the size
  // is checked as well as the names.
  if (!stored.is_object() || stored.size() != 2) return false;
  const auto list = stored.find("checkpoints");
  const auto pending = stored.find("pending");
  if (list == stored.end() || pending == stored.end() || !list->is_array() || !pending->is_array()) return false;
  const std::vector<std::reference_wrapper<const json::Value>> checkpoints = story::Checkpoints(settings);
  if (list->size() != checkpoints.size()) return false;
  for (size_t i = 0; i < checkpoints.size(); ++i) {
    const json::Value& entry = (*list)[i];
    if (!entry.is_object() || entry.size() != 3) return false;
    const auto uid = entry.find("uid");
    const auto reached = entry.find("reached");
    const auto reachedMs = entry.find("reachedMs");
    if (uid == entry.end() || reached == entry.end() || reachedMs == entry.end() || !uid->is_string() ||
        uid->get_ref<const std::string&>() != TextView(checkpoints[i].get(), "uid") || !reached->is_boolean()) {
      return false;
    }
    // A whole number may be held as signed or unsigned. Either is accepted if it fits an
    // `int64_t`, the type `Reconciled` reads it into; a larger one would not come back the same,
    // and a floating value is refused.
    const bool whole = reachedMs->is_number_unsigned()
                           ? reachedMs->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                           : reachedMs->is_number_integer();
    if (!whole) return false;
  }
  for (const json::Value& uid : *pending) {
    if (!uid.is_string()) return false;
    const bool known = std::any_of(checkpoints.begin(), checkpoints.end(), [&](const json::Value& c) {
      return TextView(c, "uid") == uid.get_ref<const std::string&>();
    });
    if (!known) return false;
  }
  return true;
}

// Overwrites `changed`: true when nothing is stored or reconciling altered it. It doesn't store
// anything itself, so a caller that sees true has to.
json::Value LoadStory(CloudContext& ctx, bool& changed) {
  const std::shared_ptr<const json::Value> stored = ctx.View(kStateStory);
  json::Value story = story::Reconciled(stored ? *stored : EmptyObject(), ctx.serverSettings());
  changed = !stored || *stored != story;
  return story;
}

}  // namespace

namespace {

// Whether Raise would change a started mission to `progress`.
bool RaiseChanges(const json::Value& mission, int64_t progress) {
  if (!mission.is_object() || TextView(mission, "status") != missions::kStarted) return false;
  // The same arithmetic as in `Raise`, and the two must stay in step: callers skip the write when
  // this says no, so a case it misses would never be stored.
  const int64_t required = std::max(1, Int(mission, "objective_required_count"));
  const int64_t current = std::max(0, Int(mission, "objective_current_progress"));
  const int64_t next = std::min(std::max(progress, current), required);
  // The exact opposite of the early return in `Raise`, so a started mission at 5 of 5 counts as a
  // change because it would complete.
  return next != current || current >= required;
}

// The current chapter's missions of a record read only; null when it has none.
const json::Value* CurrentMissions(const json::Value& record) {
  const std::string current = Text(record, "current_chapter_uid");
  if (current.empty()) return nullptr;
  for (const json::Value& c : List(record, "chapters")) {
    // Points into `record`, so a caller working from a shared view has to hold that view while it
    // uses the list.
    if (c.is_object() && TextView(c, "uid") == current) return &List(c, "missions");
  }
  return nullptr;
}

}  // namespace

void Progress::UseWorld(const json::Value& rooms, const json::Value& dwellers, const json::Value& progress) {
  world_ = {&rooms, &dwellers, &progress};
}

// A copy the caller may edit; the edits last only if they are given to `StoreMissions`.
json::Value Progress::LoadMissions() { return *MissionsView(); }

std::shared_ptr<const json::Value> Progress::MissionsView() {
  std::shared_ptr<const json::Value> record = ViewSlice(ctx_, kStatePlayerMissionsData);
  // Replaces an unusable record for this read without storing it.
  if (!record->is_object()) record = std::make_shared<const json::Value>(EmptyMissions());
  // Accounts made before missions were served have none: build them now.
  if (List(*record, "chapters").empty()) {
    const json::Value& system = Title(ctx_, "missions_system");
    // Checked before building, so a title with the feature off or without chapters doesn't cause a
    // write on each call.
    if (Bool(system, "feature_available") && !List(system, "mission_chapters").empty()) {
      json::Value built = missions::Build(system, ctx_.catalog("Items"), ctx_.random());
      // Evaluated before the store, so what the account already has, such as rooms and trained
      // fighters, counts from the start. This can also reach story checkpoints.
      Evaluate(built);
      StoreMissions(built);
      record = std::make_shared<const json::Value>(std::move(built));
    }
  }
  return record;
}

void Progress::StoreMissions(const json::Value& missions) {
  ctx_.Set(kStatePlayerMissionsData, missions);
  missionsChanged_ = true;
}

// For a record the caller has finished with, as it is moved away; `StoreMissions` leaves the
// caller's value intact. Both set the flag that the reply reports.
void Progress::PutMissions(json::Value&& missions) {
  ctx_.Put(kStatePlayerMissionsData, std::move(missions));
  missionsChanged_ = true;
}

template <class Use>
auto Progress::WithWorld(Use use) {
  // `UseWorld` sets the three pointers together from references, so testing one of them is enough.
  if (world_.rooms) return use(missions::World{*world_.rooms, *world_.dwellers, *world_.progress, Title(ctx_, "globalLocations")});
  // `World` holds references only, so these shared pointers keep the slices alive while `use`
  // runs. Its result must not point into them.
  const auto rooms = ViewSlice(ctx_, kStateZizerizProgressData);
  const auto dwellers = ViewSlice(ctx_, kStatePlayerDwellersData);
  const auto progress = ViewSlice(ctx_, kStatePlayerProgressData);
  return use(missions::World{*rooms, *dwellers, *progress, Title(ctx_, "globalLocations")});
}

bool Progress::Evaluate(json::Value& record) {
  std::vector<std::string> completed;
  const bool changed =
      WithWorld([&](const missions::World& world) { return missions::Evaluate(record, world, completed); });
  // Writes the story slice although the record itself is not stored here. A caller that drops the
  // changed record would leave a goal marked as reached for a mission that is still open.
  ReachedGoals(completed);
  return changed;
}

// Whether evaluating the record would change a mission: most calls change none, and then
// the record is only read.
bool Progress::EvaluationChanges(const json::Value& record) {
  const json::Value* list = CurrentMissions(record);
  if (!list) return false;
  return WithWorld([&](const missions::World& world) {
    return std::any_of(list->begin(), list->end(), [&](const json::Value& m) {
      if (!m.is_object() || TextView(m, "status") != missions::kStarted) return false;
      const int64_t progress = missions::StateProgress(m, world);
      return progress >= 0 && RaiseChanges(m, progress);
    });
  });
}

// Works in two passes: a read-only one over the shared view, and a second one on a copy if some
// mission would change. `count` may therefore run twice for a mission and must have no side
// effects. At 2 of 5, a win gives 3 in both passes, not 4, because it is worked out from the
// mission it is given.
void Progress::Count(std::string_view type, const std::function<int64_t(const json::Value&)>& count) {
  const std::shared_ptr<const json::Value> view = MissionsView();
  const json::Value* list = CurrentMissions(*view);
  if (!list || std::none_of(list->begin(), list->end(), [&](const json::Value& m) {
        if (!m.is_object() || TextView(m, "status") != missions::kStarted || TextView(m, "type") != type) return false;
        const int64_t progress = count(m);
        return progress >= 0 && RaiseChanges(m, progress);
      })) {
    return;
  }
  json::Value record = *view;
  json::Value* chapter = missions::CurrentChapter(record);
  if (!chapter) return;
  bool changed = false;
  std::vector<std::string> completed;
  for (json::Value& m : Ensure(*chapter, "missions", json::Value::array())) {
    if (!m.is_object() || TextView(m, "status") != missions::kStarted || TextView(m, "type") != type) continue;
    const int64_t progress = count(m);
    if (progress >= 0 && missions::Raise(m, progress, completed)) changed = true;
  }
  if (!changed) return;
  // The missions are stored before the goals are reported. `completed` holds its own strings, so
  // moving the record away doesn't affect it.
  PutMissions(std::move(record));
  ReachedGoals(completed);
}

void Progress::WonBattle(std::string_view pointUid) {
  Count("BATTLE", [&](const json::Value& m) -> int64_t {
    if (TextView(m, "local_point_uid") != pointUid) return -1;
    // Widened before the addition, so a count at the top of `int` can't overflow.
    return static_cast<int64_t>(Int(m, "objective_current_progress")) + 1;
  });
  // Independent of the count above: the checkpoint is reached even if no current mission asks for
  // this point.
  Reach([&](const json::Value& t) { return TextView(t, "kind") == "BATTLE" && TextView(t, "target") == pointUid; });
}

void Progress::WonEventBattle(std::string_view locationUid) {
  Count("BATTLE_EVENT", [&](const json::Value& m) -> int64_t {
    if (TextView(m, "global_location_uid") != locationUid) return -1;
    return static_cast<int64_t>(Int(m, "objective_current_progress")) + 1;
  });
}

void Progress::OpenedCrate(std::string_view crateType) {
  Count("OPEN_CRATE", [&](const json::Value& m) -> int64_t {
    const std::string wanted = Text(m, "crate_type");
    // A mission with an empty `crate_type`, which is what `Build` writes, counts crates of
    // whatever type; a named type has to match.
    if (!wanted.empty() && wanted != crateType) return -1;
    return static_cast<int64_t>(Int(m, "objective_current_progress")) + 1;
  });
}

void Progress::MovedDweller(std::string_view roomKindUid) {
  // An empty kind would otherwise match missions whose own room kind is empty.
  if (roomKindUid.empty()) return;
  Count("MOVE_DWELLER_TO_ROOM", [&](const json::Value& m) -> int64_t {
    if (TextView(m, "zizeriz_module_uid") != roomKindUid) return -1;
    return static_cast<int64_t>(Int(m, "objective_current_progress")) + 1;
  });
}

void Progress::Collected(std::string_view roomKindUid, double amount) {
  // `isfinite` also rules out NaN, which would slip past the `amount < 1` test and has no defined
  // conversion to an integer.
  if (roomKindUid.empty() || !std::isfinite(amount) || amount < 1) return;
  // The cap keeps the conversion within `int64_t`. 12.9 counts as 12, and the fraction is not
  // carried over to the next collection.
  const auto whole = static_cast<int64_t>(std::floor(std::min(amount, 1e12)));
  Count("COLLECT_RESOURCE", [&](const json::Value& m) -> int64_t {
    if (TextView(m, "zizeriz_module_uid") != roomKindUid) return -1;
    return static_cast<int64_t>(Int(m, "objective_current_progress")) + whole;
  });
}

// Triggers are matched against the settings first, so the story is loaded only when one of them
// fits.
void Progress::Reach(const std::function<bool(const json::Value&)>& matches) {
  const json::Value& settings = ctx_.serverSettings();
  std::set<std::string> hit;
  for (const json::Value& c : story::Checkpoints(settings)) {
    if (matches(Field(c, "trigger"))) hit.insert(Text(c, "uid"));
  }
  if (hit.empty()) return;
  bool changed = false;
  json::Value s = LoadStory(ctx_, changed);
  for (json::Value& entry : s["checkpoints"]) {
    // A reached checkpoint is skipped, so it enters the queue once however often its trigger
    // fires.
    if (!hit.count(Text(entry, "uid")) || Bool(entry, "reached")) continue;
    entry["reached"] = true;
    entry["reachedMs"] = ctx_.nowMs();
    s["pending"].push_back(Text(entry, "uid"));
    changed = true;
  }
  if (changed) ctx_.Set(kStateStory, s);
}

// One pass per mission, so checkpoints queue in the order the missions were completed, not in the
// order of the settings.
void Progress::ReachedGoals(const std::vector<std::string>& missionUids) {
  for (const std::string& uid : missionUids) {
    Reach([&](const json::Value& t) { return TextView(t, "kind") == "REACH_GOAL" && TextView(t, "target") == uid; });
  }
}

void Progress::RoomLevelRose(std::string_view kindUid, int fromLevel, int toLevel) {
  if (kindUid.empty() || toLevel <= fromLevel) return;
  Reach([&](const json::Value& t) {
    if (TextView(t, "target") != kindUid) return false;
    const std::string kind = Text(t, "kind");
    // Going from 0 to 1 counts as built. An UPGRADE_ROOM trigger for level 1 would match that step
    // as well.
    if (kind == "BUILD_ROOM") return fromLevel < 1 && toLevel >= 1;
    const int level = Int(t, "level");
    // Takes in the levels jumped over: a rise from 1 to 3 matches triggers for levels 2 and 3, but
    // not 1, which was reached earlier.
    return kind == "UPGRADE_ROOM" && fromLevel < level && level <= toLevel;
  });
}

void Progress::UnlockedLocation(std::string_view locationUid) {
  Reach([&](const json::Value& t) {
    return TextView(t, "kind") == "UNLOCK_NEW_LOCATION" && TextView(t, "target") == locationUid;
  });
}

void Progress::ChapterCollected(std::string_view chapterUid) {
  Reach([&](const json::Value& t) {
    return TextView(t, "kind") == "MISSION_CHAPTER_COLLECTED" && TextView(t, "target") == chapterUid;
  });
}

void Progress::FoundFirstFragments() {
  // Matches by kind alone, without a target. Later calls queue nothing again, since `Reach` skips
  // what is already reached.
  Reach([](const json::Value& t) { return TextView(t, "kind") == "FIRST_FRAGMENTS"; });
}

json::Value Progress::MissionsFields() {
  std::shared_ptr<const json::Value> record = MissionsView();
  json::Value missions;
  if (EvaluationChanges(*record)) {
    json::Value changed = *record;
    Evaluate(changed);
    // Copied for the reply first, because the next line moves the record into the store.
    missions = changed;
    PutMissions(std::move(changed));
  } else if (record->is_object()) {
    missions = *record;
  } else {
    missions = json::Value::object();
  }
  // The record's fields it lacks, at their empty values.
  static const json::Value kEmpty = EmptyMissions();
  for (auto it = kEmpty.begin(); it != kEmpty.end(); ++it) {
    // Fills gaps in the reply only; the stored record is left as it is.
    if (!missions.contains(it.key())) missions[it.key()] = it.value();
  }
  json::Value fields = json::Value::object();
  fields["playerMissionsData"] = std::move(missions);
  // Read after the evaluation above, which may have just set it. Events counted earlier in the
  // same call show up here too.
  fields["updatePlayerMissions"] = missionsChanged_;
  return fields;
}

json::Value Progress::StoryFields(bool deliver) {
  // Most replies find the story stored as it stays, with nothing to deliver: read only.
  if (const std::shared_ptr<const json::Value> stored = ctx_.View(kStateStory);
      stored && IsReconciled(*stored, ctx_.serverSettings()) && (!deliver || List(*stored, "pending").empty())) {
    return {{"storyProgressUpdated", false},
            {"storyCheckpointUid", ""},
            {"storyProgressData", story::Wire(*stored, ctx_.serverSettings())}};
  }
  bool changed = false;
  json::Value s = LoadStory(ctx_, changed);
  std::string uid;
  if (deliver) {
    // Takes one checkpoint per reply; if two wait, the second goes out with the next delivering
    // reply.
    uid = story::TakePending(s, ctx_.serverSettings());
    // `LoadStory` has already removed unknown uids from the queue, so an empty result means that
    // nothing was taken and there is no further change to store.
    if (!uid.empty()) changed = true;
  }
  if (changed) ctx_.Set(kStateStory, s);
  // Reports a delivered checkpoint, not a write: a story stored just because the settings changed
  // still answers false.
  return {{"storyProgressUpdated", !uid.empty()},
          {"storyCheckpointUid", uid},
          {"storyProgressData", story::Wire(s, ctx_.serverSettings())}};
}

// Stores the story if reconciling changed it, but hands out no pending checkpoint, so the queue
// still waits for a delivering reply.
json::Value Progress::StoryProgressData() {
  bool changed = false;
  json::Value s = LoadStory(ctx_, changed);
  if (changed) ctx_.Set(kStateStory, s);
  return story::Wire(s, ctx_.serverSettings());
}

}  // namespace platform::server
