/*
 * Creates one looping audio source when the component wakes, then lets game events drive it until
 * the component is destroyed. Battles use pause, the player's setting uses volume and the intro
 * uses the enabled flag, so muting during a battle survives the resume. The handlers use the
 * source unchecked and so must be subscribed only while it exists.
 */
#include "ui/GameMainMusic.h"

#include <charconv>

#include "backend/records/PointLocationData.h"
#include "core/GameEvents.h"
#include "engine/Log.h"

namespace burrow {

namespace {
// to_chars picks the shortest text that reads back as the same float, so 0.6f gives "0.6". It
// writes no terminator, so res.ptr marks the end.
std::string Number(float v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}
}  // namespace

void GameMainMusic::Awake() {
  platform::AudioSourceSettings settings;
  settings.name = gameObject().name();
  settings.loop = true;
  settings.playOnAwake = true;
  settings.volume = volume;
  settings.outputGroup = "Music";
  _audioSource = platform::Audio::Current().CreateSource(settings);
  _audioSource->Play(clip);
  // Kept as the level to restore, because muting overwrites the source's own volume with 0.
  _originalVolume = _audioSource->volume();
  GameEvents::GoToBattle.Add(this, &GameMainMusic::GoToBattle);
  GameEvents::BackFromBattle.Add(this, &GameMainMusic::BackFromBattle);
  GameEvents::OnChangeMusicState.Add(this, &GameMainMusic::OnChangeMusicState);
  GameEvents::OnShowOffStarts.Add(this, &GameMainMusic::OnShowOffStarts);
  GameEvents::OnStartGameFromShowOff.Add(this, &GameMainMusic::OnStartGameFromShowOff);
}

void GameMainMusic::OnDestroy() {
  // Unsubscribing comes before the reset, so no event can reach a handler whose source is null.
  GameEvents::GoToBattle.Remove(this, &GameMainMusic::GoToBattle);
  GameEvents::BackFromBattle.Remove(this, &GameMainMusic::BackFromBattle);
  GameEvents::OnChangeMusicState.Remove(this, &GameMainMusic::OnChangeMusicState);
  GameEvents::OnShowOffStarts.Remove(this, &GameMainMusic::OnShowOffStarts);
  GameEvents::OnStartGameFromShowOff.Remove(this, &GameMainMusic::OnStartGameFromShowOff);
  _audioSource.reset();
}

void GameMainMusic::GoToBattle(PointLocationData&) { _audioSource->Pause(); }

void GameMainMusic::BackFromBattle(PointLocationData&, bool) { _audioSource->UnPause(); }

void GameMainMusic::OnChangeMusicState(bool on) {
  _audioSource->set_volume(on ? _originalVolume : 0);
  engine::Log::Info(std::string("Game main music: ") + (on ? "True" : "False") +
                    ", volume: " + Number(_audioSource->volume()));
}

void GameMainMusic::OnShowOffStarts() { _audioSource->set_enabled(false); }

void GameMainMusic::OnStartGameFromShowOff() { _audioSource->set_enabled(true); }

}  // namespace burrow
