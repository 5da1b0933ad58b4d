/*
 * Checks the mood settings and takes each dweller's mood from a random wait to a shown emoji and
 * on to its collection. Init needs _data filled first; it draws the waits, frees the icons and
 * switches Update on. Update counts the waits down and raises OnShowDwellerMood once a wait is
 * over and an icon is free. Collect answers OnCollectDwellerMood: it returns the icon, starts a
 * new wait, then plays the sound, flies the emoji and reports. An icon index is either in
 * _emojisAvailable or held by a collectable record, which keeps two moods from sharing one.
 */
#include "dwellers/MoodDwellersManager.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellersManager.h"
#include "engine/Camera.h"
#include "engine/FileUtil.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/render/DrawList.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"
#include "ui/services/MyAnalytics.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

// ---- the data file

MoodSettingsFile MoodSettingsFile::Parse(std::string_view text) {
  MoodSettingsFile file;
  try {
    file = engine::json::Parse<MoodSettingsFile>(text);
  } catch (const engine::json::JsonError& e) {
    // Rethrown as the exception type of the checks below, with the same prefix, so a caller
    // handles one kind of failure.
    throw std::runtime_error(std::string("mood settings: ") + e.what());
  }
  const auto fail = [](const std::string& why) { throw std::runtime_error("mood settings: " + why); };
  // Equal bounds pass and give a fixed wait; 60 and 30 are refused.
  if (file.MinTimeToShowDwellerMood < 0 || file.MaxTimeToShowDwellerMood < file.MinTimeToShowDwellerMood) {
    fail("the wait bounds must be 0 <= MinTimeToShowDwellerMood <= MaxTimeToShowDwellerMood");
  }
  if (file.MaxTrackAmount < 0) fail("MaxTrackAmount is negative");
  if (file.MoodIcons.empty()) fail("no MoodIcons");
  // The set is made anew for each list, so a name may stand in both. A repeated icon would show
  // the same picture under two indexes, and a repeated dweller would get a second record that
  // Collect, which stops at the first match, never reaches.
  for (const auto* list : {&file.MoodIcons, &file.dwellersMood}) {
    std::set<std::string> seen;
    for (const std::string& name : *list) {
      if (name.empty()) fail("an empty name in " + std::string(list == &file.MoodIcons ? "MoodIcons" : "dwellersMood"));
      if (!seen.insert(name).second) fail("'" + name + "' is listed twice");
    }
  }
  return file;
}

MoodSettingsFile MoodSettingsFile::LoadFile(const std::filesystem::path& path) {
  bool missing = false;
  std::string error;
  const auto text = engine::ReadWholeFile(path, missing, error);
  if (!text) throw std::runtime_error(missing ? "no mood settings file at " + path.string() : error);
  return Parse(*text);
}

DwellersMoodSystemData MoodSettingsFile::SystemData(const std::vector<std::shared_ptr<UnitInfoData>>& dwellers) const {
  DwellersMoodSystemData data;
  data.MinTimeToShowDwellerMood = MinTimeToShowDwellerMood;
  data.MaxTimeToShowDwellerMood = MaxTimeToShowDwellerMood;
  data.MaxTrackAmount = MaxTrackAmount;
  for (const std::string& icon : MoodIcons) data.MoodIcons.push_back(std::make_shared<engine::Sprite>(engine::Sprite{icon}));
  for (const std::string& uid : dwellersMood) {
    // The record found is shared, not copied, so Update sees later changes to the dweller, such as
    // its leaving the shelter. Null entries are passed over.
    const auto found = std::find_if(dwellers.begin(), dwellers.end(), [&uid](const auto& d) { return d && d->UID == uid; });
    if (found == dwellers.end()) throw std::runtime_error("mood settings: no dweller '" + uid + "'");
    data.dwellersMood.push_back(std::make_shared<DwellerMoodData>(DwellerMoodData{*found}));
  }
  return data;
}

// ---- the manager

void MoodDwellersManager::Awake() { GameEvents::OnCollectDwellerMood.Add(this, &MoodDwellersManager::Collect); }

// The event outlives this object, so the handler has to be taken off with the same owner and
// method it was added with.
void MoodDwellersManager::OnDestroy() { GameEvents::OnCollectDwellerMood.Remove(this, &MoodDwellersManager::Collect); }

void MoodDwellersManager::Init() {
  for (const auto& record : _data.dwellersMood) {
    record->IsCollectable = false;
    record->LastTimeCollected = 0;
    record->CurrentIndexEmoji = 0;
    record->RemainingRealtimeToBeCollected = RandomWait();
  }
  // Rebuilt from nothing, so that a repeated Init doesn't list an index twice or lose those that
  // shown moods had taken.
  _emojisAvailable.clear();
  for (size_t i = 0; i < _data.MoodIcons.size(); ++i) _emojisAvailable.push_back(static_cast<int>(i));
  _emojisInUse.clear();
  _isEnable = true;
  GameSceneManagers::Announce("MoodDwellersManager");
}

// Also false for a uid that has no mood record.
bool MoodDwellersManager::MoodForCollectionByDweller(const std::string& uID) const {
  for (const auto& record : _data.dwellersMood) {
    if (record->DwellerData && record->DwellerData->UID == uID) return record->IsCollectable;
  }
  return false;
}

engine::ui::SpriteRef MoodDwellersManager::GetEmojiByIndex(int index) const {
  return index >= 0 && static_cast<size_t>(index) < _data.MoodIcons.size() ? _data.MoodIcons[static_cast<size_t>(index)]
                                                                           : nullptr;
}

float MoodDwellersManager::RandomWait() const {
  return engine::SharedRandom().Range(_data.MinTimeToShowDwellerMood, _data.MaxTimeToShowDwellerMood);
}

// Needs at least one free icon, which Update checks first. The draw picks a position, not an icon:
// with 0, 2 and 5 free, k = 1 hands out icon 2 and leaves 0 and 5.
int MoodDwellersManager::TakeFreeIcon() {
  const int k = engine::SharedRandom().Range(0, static_cast<int>(_emojisAvailable.size()));
  const int icon = _emojisAvailable[static_cast<size_t>(k)];
  _emojisAvailable.erase(_emojisAvailable.begin() + k);
  return icon;
}

// An early return or a skipped record leaves the wait as it is, so time spent in the tutorial,
// away from the shelter or out of the roster is not caught up later.
void MoodDwellersManager::Update() {
  if (!_isEnable) return;
  const PlayerData* player = PlayerData::Instance();
  if (player && player->FTUEInProgress()) return;
  const DwellersManager* roster = DwellersManager::Instance();
  if (!roster) return;
  const float elapsed = engine().deltaTime();
  const auto& owned = roster->AllDwellersUID;
  _rosterIndex.resize(_data.dwellersMood.size(), 0);
  for (size_t i = 0; i < _data.dwellersMood.size(); ++i) {
    const auto& record = _data.dwellersMood[i];
    const UnitInfoData* dweller = record->DwellerData.get();
    if (!dweller || record->IsCollectable || dweller->IsOutsideZizeriz) continue;
    size_t& at = _rosterIndex[i];
    // The remembered position is only a hint and holds only if the same uid still stands there. If
    // an entry ahead of a dweller at 4 is removed, the uid at 4 no longer matches and the search
    // finds it at 3.
    if (at >= owned.size() || owned[at] != dweller->UID) {
      const auto found = std::find(owned.begin(), owned.end(), dweller->UID);
      if (found == owned.end()) continue;
      at = static_cast<size_t>(found - owned.begin());
    }
    // Raising a negative wait to 0 keeps the clamp's bounds in order. With 0.2 left and 0.5
    // elapsed the wait ends at 0, and a negative elapsed time can't lengthen it.
    const float before = std::max(0.0f, record->RemainingRealtimeToBeCollected);
    record->RemainingRealtimeToBeCollected = std::clamp(before - elapsed, 0.0f, before);
    if (record->RemainingRealtimeToBeCollected > 0) continue;
    // Every icon shows already: the mood stays due until a collection frees one.
    if (_emojisAvailable.empty()) continue;
    // The record is complete before the event goes out, because listeners read the emoji index
    // from it.
    record->IsCollectable = true;
    record->LastTimeCollected = 0;
    record->CurrentIndexEmoji = TakeFreeIcon();
    GameEvents::OnShowDwellerMood.Invoke(*record);
  }
}

void MoodDwellersManager::Collect(std::string dwellerUID) {
  const auto found = std::find_if(_data.dwellersMood.begin(), _data.dwellersMood.end(), [&dwellerUID](const auto& r) {
    return r->DwellerData && r->DwellerData->UID == dwellerUID;
  });
  // Besides skipping unknown dwellers, this stops a second tap from returning the same icon twice.
  if (found == _data.dwellersMood.end() || !(*found)->IsCollectable) return;
  DwellerMoodData& record = **found;
  // Fetched before the index is reset below, since the flight still needs the picture.
  const engine::ui::SpriteRef icon = GetEmojiByIndex(record.CurrentIndexEmoji);
  if (icon) _emojisAvailable.push_back(record.CurrentIndexEmoji);
  record.IsCollectable = false;
  record.RemainingRealtimeToBeCollected = RandomWait();
  record.LastTimeCollected = 0;
  record.CurrentIndexEmoji = 0;
  _data.TimeStampLastTimeMoodCollected = 0;
  PlaySceneSfx(Sfx::DWELLER_MOOD_COLLECTED);
  Fly(dwellerUID, icon);
  Report(record, _data.MaxTrackAmount);
}

void MoodDwellersManager::Fly(const std::string& dwellerUID, const engine::ui::SpriteRef& icon) {
  engine::ui::RectTransform* pivot = _startPivot.get();
  const PlayerData* player = PlayerData::Instance();
  const engine::Camera* camera = player ? player->ZizerizCamera() : nullptr;
  // Without a pivot, a camera or the character there is no flight, but the collection itself
  // stands.
  if (!pivot || !camera) return;
  const DwellersManager* roster = DwellersManager::Instance();
  const CharacterBase* character = roster ? roster->GetCharacterBasedOnUID(dwellerUID) : nullptr;
  if (!character) return;
  engine::Vector3 world = character->transform().position();
  world.y += _characterVerticalOffset;
  const engine::Vector3 screen = camera->WorldToScreenPoint(world);
  // The camera counts up from the bottom in its own pixels; the window down from the top.
  const auto layout = engine::render::ScreenLayout::Current();
  // Scaled by share of the width: x = 200 on a camera 800 wide becomes 400 on a window 1600 wide.
  // For y the share is flipped, so 150 of 600 from the bottom lands at 0.75 of the window's
  // height. The lower limit of 1 avoids dividing by zero.
  const float x = screen.x / static_cast<float>(std::max(1, camera->pixelWidth())) * static_cast<float>(layout.width);
  const float y = (1 - screen.y / static_cast<float>(std::max(1, camera->pixelHeight()))) * static_cast<float>(layout.height);
  // The pivot has to be moved before the event, which passes it on as the start of the flight.
  engine::render::PlaceOver(pivot->gameObject(), {x, y, 0, 0}, layout);
  GameEvents::OnStartResourceAnimationWithPivotDestination.Invoke(*pivot, TypePivotAnimationDestination::GAME_HUD_DWELLERS,
                                                                  icon, kFlightDuration, engine::Ease::InFlash,
                                                                  GameEvents::Callback{}, false, _emojiSize);
}

// Counts across sessions, as the number is kept in the preferences. With a limit of 3, stored
// counts of 0, 1 and 2 each let a report through, and 3 stops it; a limit of 0 reports nothing.
void MoodDwellersManager::Report(const DwellerMoodData& mood, int maxTrackAmount) {
  const int reported = engine::PlayerPrefs::GetInt(kCollectedKey, 0);
  if (reported >= maxTrackAmount) return;
  MyAnalytics::TrackDwellerMoodCollected(mood);
  engine::PlayerPrefs::SetInt(kCollectedKey, reported + 1);
  engine::PlayerPrefs::Save();
}

}  // namespace burrow
