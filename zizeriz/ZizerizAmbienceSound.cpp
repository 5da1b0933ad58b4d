/*
 * Creates one audio source and drives it from two events: a screen change plays or pauses it, and
 * the sound effects setting enables or disables it.
 */
#include "zizeriz/ZizerizAmbienceSound.h"

#include "core/GameEvents.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

void ZizerizAmbienceSound::Awake() {
  platform::AudioSourceSettings settings;
  settings.name = gameObject().name();
  settings.loop = loop;
  settings.outputGroup = "Sfx";
  _audioSource = platform::Audio::Current().CreateSource(settings);
  GameEvents::OnScreenHasChanged.Add(this, [this](ScreenType screen) { ScreenHasChanged(screen); });
  GameEvents::OnChangeSFXsState.Add(this, [this](bool on) { ChangeSFXsSettings(on); });
}

// Applies the stored setting to the source made in Awake; later changes arrive by event.
void ZizerizAmbienceSound::Start() {
  if (_audioSource) _audioSource->set_enabled(SfxEnabled());
}

void ZizerizAmbienceSound::OnDestroy() {
  GameEvents::OnScreenHasChanged.RemoveAll(this);
  GameEvents::OnChangeSFXsState.RemoveAll(this);
}

void ZizerizAmbienceSound::ScreenHasChanged(ScreenType screen) {
  if (!_audioSource) return;
  if (screen != ScreenType::ZIZERIZ) {
    _audioSource->Pause();
  } else if (_audioSource->enabled()) {
    _audioSource->Play(clip);
  }
}

void ZizerizAmbienceSound::ChangeSFXsSettings(bool on) {
  if (_audioSource) _audioSource->set_enabled(on);
}

}  // namespace burrow
