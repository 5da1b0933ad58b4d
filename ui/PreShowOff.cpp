/*
 * Shows a canvas when the intro starts and hides it when a battle is about to start. Both arrive
 * as static events, subscribed in Awake and removed in OnDestroy.
 */
#include "ui/PreShowOff.h"

#include "core/GameEvents.h"

namespace burrow {

void PreShowOff::Awake() {
  if (_canvas) _canvas->set_enabled(false);
  GameEvents::OnShowOffStarts.Add(this, &PreShowOff::Show);
  GameEvents::OnBattleWillStart.Add(this, &PreShowOff::Hide);
}

void PreShowOff::OnDestroy() {
  GameEvents::OnShowOffStarts.Remove(this, &PreShowOff::Show);
  GameEvents::OnBattleWillStart.Remove(this, &PreShowOff::Hide);
}

void PreShowOff::Show() {
  if (_canvas) _canvas->set_enabled(true);
}

void PreShowOff::Hide(int /*battleTime*/) {
  if (_canvas) _canvas->set_enabled(false);
}

}  // namespace burrow
