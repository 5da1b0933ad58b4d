#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend/records/DwellerMoodData.h"
#include "backend/records/UnitInfoData.h"
#include "core/Singleton.h"
#include "engine/Json.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace burrow {

// The mood settings and the per-dweller records.
struct DwellersMoodSystemData {
  float CurrentProgressMood = 0;
  float MinTimeToShowDwellerMood = 0;  // seconds
  float MaxTimeToShowDwellerMood = 0;  // seconds
  float PercentageOfMoodPerSecondDecreasing = 0;
  float TimeAllowedWithoutMoodCollected = 0;
  int64_t TimeStampLastTimeMoodCollected = 0;
  bool IsDecreasing = false;
  // One record per dweller that can show moods.
  std::vector<std::shared_ptr<DwellerMoodData>> dwellersMood;
  std::vector<engine::ui::SpriteRef> MoodIcons;
  // The most collections reported to analytics on one device.
  int MaxTrackAmount = 0;
};

// The mood settings as the data file writes them: icons by picture name, dwellers by uid.
struct MoodSettingsFile {
  float MinTimeToShowDwellerMood = 0;
  float MaxTimeToShowDwellerMood = 0;
  int MaxTrackAmount = 0;
  std::vector<std::string> MoodIcons;
  std::vector<std::string> dwellersMood;
  BURROW_JSON_RECORD(MoodSettingsFile, MinTimeToShowDwellerMood, MaxTimeToShowDwellerMood, MaxTrackAmount, MoodIcons,
                     dwellersMood)

  // Throws std::runtime_error saying what is wrong: negative or crossed bounds, a negative
  // track amount, no icon, an empty or repeated name.
  static MoodSettingsFile Parse(std::string_view text);
  static MoodSettingsFile LoadFile(const std::filesystem::path& path);
  // The system's data, each record on the state record of its dweller among `dwellers`;
  // throws std::runtime_error for a uid none of them has.
  DwellersMoodSystemData SystemData(const std::vector<std::shared_ptr<UnitInfoData>>& dwellers) const;
};

// Times the dwellers' moods, hands out their emoji so that none shows twice at once, and
// collects a mood when its dweller is tapped.
class MoodDwellersManager : public Singleton<MoodDwellersManager> {
 public:
  // How many collections this device has reported.
  static constexpr const char* kCollectedKey = "VARNOCK_MOOD_COLLECTED";
  static constexpr float kFlightDuration = 0.5f;

  DwellersMoodSystemData _data;
  // Where the collected emoji starts its flight: an element of a screen canvas.
  engine::Ref<engine::ui::RectTransform> _startPivot;
  engine::Vector2 _emojiSize{0, 0};
  float _characterVerticalOffset = 0.2f;  // world units above the character
  float _remainingTimeToStartDecreasingMood = 0;
  bool _isEnable = false;
  std::vector<int> _emojisInUse;
  // Indexes of the icons no mood shows now.
  std::vector<int> _emojisAvailable;
  // Per mood record, where its dweller stood in the roster's list last frame: looked at
  // first, so that the frame doesn't search the whole list for every dweller.
  std::vector<size_t> _rosterIndex;

  void Init();
  bool MoodForCollectionByDweller(const std::string& uID) const;
  // None out of range.
  engine::ui::SpriteRef GetEmojiByIndex(int index) const;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  float RandomWait() const;
  int TakeFreeIcon();
  void Collect(std::string dwellerUID);
  void Fly(const std::string& dwellerUID, const engine::ui::SpriteRef& icon);
  static void Report(const DwellerMoodData& mood, int maxTrackAmount);
};

}  // namespace burrow
