/*
 * Simulates audio playback against a clock and records each sound started, without any output of
 * its own. LocalAudio creates the sources and shares with them its clock, its list of played
 * sounds and a read-only registry of clip lengths and sound assets. A source works out from start
 * times and those lengths whether it is still playing. The registry comes from JSON text, which is
 * checked completely before it replaces the caller's. Audio holds the process-wide instance.
 */
#include "platform/Audio.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace platform {

namespace {
using json = nlohmann::json;

// A clip with no listed length counts as one second long.
double ClipSeconds(const SoundRegistry& registry, const std::string& clip) {
  const auto it = registry.clipSeconds.find(clip);
  return it == registry.clipSeconds.end() ? 1.0 : it->second;
}

// One simulated source with a main clip, which can be paused, and one-shots, which only have a
// common end time. It shares ownership of the clock, list and registry, so it stays usable after
// the LocalAudio that made it is gone.
class LocalSource final : public IAudioSource {
 public:
  LocalSource(AudioSourceSettings settings, std::shared_ptr<engine::IClock> clock,
              std::shared_ptr<std::vector<LocalAudio::Played>> played, std::shared_ptr<const SoundRegistry> registry)
      : settings_(std::move(settings)), clock_(std::move(clock)), played_(std::move(played)), registry_(std::move(registry)) {
    volume_ = settings_.volume;
  }

  void PlayOneShot(const std::string& clip, float volumeScale) override {
    if (!enabled_ || clip.empty()) return;
    Record(clip, volumeScale, true);
    // Keeps the latest end: a 3-second clip at time 0 ends at 3, and a 1-second clip started at 1
    // must not shorten that to 2.
    oneShotsUntil_ = std::max(oneShotsUntil_, Now() + ClipSeconds(*registry_, clip));
  }
  void Play(const std::string& clip) override {
    // The clip is remembered even while the source is disabled, so that enabling it can start the
    // clip later.
    clip_ = clip;
    paused_ = false;
    start_ = Now();
    if (enabled_ && !clip.empty()) Record(clip, volume_, false);
  }
  void Pause() override {
    // A second Pause must not measure again, or the time spent paused would count as played.
    if (paused_ || clip_.empty()) return;
    paused_ = true;
    elapsed_ = Now() - start_;
  }
  void UnPause() override {
    if (!paused_) return;
    paused_ = false;
    // Moves the start forward by the length of the pause: started at 10, paused at 12 and resumed
    // at 20, the clip gets a start of 18 and goes on from second 2.
    start_ = Now() - elapsed_;
  }
  bool isPlaying() const override {
    if (!enabled_) return false;
    // Comes before the pause test because Pause affects only the main clip; one-shots keep a
    // paused source playing.
    if (Now() < oneShotsUntil_) return true;
    if (clip_.empty() || paused_) return false;
    // A looping clip never runs out. The length is taken as listed, whatever the pitch.
    return settings_.loop || Now() - start_ < ClipSeconds(*registry_, clip_);
  }
  void set_enabled(bool enabled) override {
    // Enabling a source that is already enabled must not restart its clip.
    if (enabled == enabled_) return;
    // Must come before Play, which records a sound only while the source is enabled.
    enabled_ = enabled;
    // As when the source wakes: it starts its own clip afresh.
    if (enabled && settings_.playOnAwake && !clip_.empty()) Play(clip_);
  }
  bool enabled() const override { return enabled_; }
  void set_volume(float volume) override { volume_ = std::clamp(volume, 0.0f, 1.0f); }
  float volume() const override { return volume_; }
  void set_pitch(float pitch) override { pitch_ = pitch; }
  float pitch() const override { return pitch_; }
  void set_position(engine::Vector3 position) override { position_ = position; }
  const AudioSourceSettings& settings() const override { return settings_; }

 private:
  double Now() const { return clock_->MonotonicSeconds(); }
  // Stores the pitch and position of this moment; later changes don't touch entries already in the
  // list.
  void Record(const std::string& clip, float volume, bool oneShot) {
    played_->push_back({settings_.name, clip, volume, pitch_, settings_.spatialBlend, position_, oneShot});
  }

  AudioSourceSettings settings_;
  std::shared_ptr<engine::IClock> clock_;
  std::shared_ptr<std::vector<LocalAudio::Played>> played_;
  std::shared_ptr<const SoundRegistry> registry_;
  bool enabled_ = true;
  float volume_ = 1;
  float pitch_ = 1;
  engine::Vector3 position_{};
  std::string clip_;
  bool paused_ = false;
  // The clock time at which the main clip was at its beginning, shifted by UnPause.
  double start_ = 0;
  // Seconds already played, meaningful only while `paused_` is true.
  double elapsed_ = 0;
  double oneShotsUntil_ = 0;
};

std::shared_ptr<IAudio>& Slot() {
  static std::shared_ptr<IAudio> current = std::make_shared<LocalAudio>(std::make_shared<engine::SystemClock>());
  return current;
}

// Fills a freshly made asset and throws on the first wrong field. Only "type" is required; an
// absent field keeps the default in `out`.
void ReadAsset(const json& in, SoundAsset& out) {
  if (!in.is_object()) throw std::runtime_error("a sound asset is not an object");
  // The presence test must come first, since operator[] on a const json is undefined for a missing
  // key.
  if (!in.contains("type") || !in["type"].is_string()) throw std::runtime_error("a sound asset has no type");
  out.type = in["type"].get<std::string>();
  const auto where = " (sound asset " + out.type + ")";
  if (in.contains("clip")) {
    if (!in["clip"].is_string()) throw std::runtime_error("clip is not a text" + where);
    out.clip = in["clip"].get<std::string>();
  }
  if (in.contains("randomClip")) {
    if (!in["randomClip"].is_array()) throw std::runtime_error("randomClip is not a list" + where);
    for (const auto& c : in["randomClip"]) {
      if (!c.is_string()) throw std::runtime_error("randomClip holds a non-text" + where);
      out.randomClip.push_back(c.get<std::string>());
    }
  }
  for (auto [key, field] : {std::pair{"volume", &out.volume}, std::pair{"randomPitch", &out.randomPitch}}) {
    if (!in.contains(key)) continue;
    if (!in[key].is_number()) throw std::runtime_error(std::string(key) + " is not a number" + where);
    *field = in[key].get<float>();
  }
}
}  // namespace

// Returns false with a message in `error` for malformed JSON as well as for a wrong shape, as both
// arrive here as exceptions. Both sections are optional.
bool ParseSoundRegistry(const std::string& text, SoundRegistry& registry, std::string& error) {
  try {
    const json root = json::parse(text);
    if (!root.is_object()) throw std::runtime_error("the registry is not an object");
    // Read into a local and moved out only at the end, so a failure halfway leaves the caller's
    // registry as it was.
    SoundRegistry read;
    if (root.contains("folders")) {
      if (!root["folders"].is_object()) throw std::runtime_error("folders is not an object");
      for (const auto& [folder, assets] : root["folders"].items()) {
        if (!assets.is_array()) throw std::runtime_error("folder " + folder + " is not a list");
        auto& list = read.folders[folder];
        // The asset is added first and then filled in place through the reference emplace_back
        // returns.
        for (const auto& a : assets) ReadAsset(a, list.emplace_back());
      }
    }
    if (root.contains("clipSeconds")) {
      if (!root["clipSeconds"].is_object()) throw std::runtime_error("clipSeconds is not an object");
      for (const auto& [clip, seconds] : root["clipSeconds"].items()) {
        // A length of 0 is accepted; a negative one is refused.
        if (!seconds.is_number() || seconds.get<double>() < 0) {
          throw std::runtime_error("the length of clip " + clip + " is not a number of seconds");
        }
        read.clipSeconds[clip] = seconds.get<double>();
      }
    }
    registry = std::move(read);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

bool LoadSoundRegistryFile(const std::string& path, SoundRegistry& registry, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseSoundRegistry(text.str(), registry, error);
}

LocalAudio::LocalAudio(std::shared_ptr<engine::IClock> clock, SoundRegistry registry)
    : clock_(std::move(clock)), registry_(std::make_shared<const SoundRegistry>(std::move(registry))) {}

std::shared_ptr<IAudioSource> LocalAudio::CreateSource(const AudioSourceSettings& settings) {
  // Drops the entries of destroyed sources, so the list doesn't grow with each source ever made.
  std::erase_if(sources_, [](const auto& w) { return w.expired(); });
  auto source = std::make_shared<LocalSource>(settings, clock_, played_, registry_);
  // Only a weak reference is kept: the caller owns the source, which ends when its last holder
  // lets go.
  sources_.push_back(source);
  return source;
}

// Returns a copy; an unknown folder gives an empty list, not an error.
std::vector<SoundAsset> LocalAudio::LoadSoundAssets(const std::string& folder) {
  const auto it = registry_->folders.find(folder);
  return it == registry_->folders.end() ? std::vector<SoundAsset>{} : it->second;
}

std::vector<std::shared_ptr<IAudioSource>> LocalAudio::liveSources() const {
  std::vector<std::shared_ptr<IAudioSource>> live;
  for (const auto& w : sources_) {
    // lock both tests for a living source and keeps it alive for as long as the caller holds the
    // result.
    if (auto s = w.lock()) live.push_back(std::move(s));
  }
  return live;
}

IAudio& Audio::Current() { return *Slot(); }

std::shared_ptr<IAudio> Audio::SetCurrent(std::shared_ptr<IAudio> audio) {
  std::shared_ptr<IAudio> previous = std::move(Slot());
  // Null installs a new LocalAudio on the system clock, so Current has an object to refer to.
  Slot() = audio ? std::move(audio) : std::make_shared<LocalAudio>(std::make_shared<engine::SystemClock>());
  return previous;
}

}  // namespace platform
