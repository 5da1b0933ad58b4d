/*
 * Shows both sides' hit points and the time left, driven by static events rather than by calls
 * from the battle. The initial sums are stored first and later become the divisors of the bars,
 * while the clock is shown by one event and set running by another. Update counts down frame by
 * frame and raises the time-up event at zero; the battle's end or the time-up itself clears the
 * running flag.
 */
#include "battle/BattleHUD.h"

#include <algorithm>
#include <cstdio>

#include "battle/BattleManager.h"
#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "player/InventoryEvents.h"

namespace burrow {

namespace {
// A side that started without hit points shows an empty bar rather than a division by 0.
void Fill(engine::ui::Text* text, engine::ui::Image* bar, int value, int initial) {
  if (text) text->text = std::to_string(value);
  // Both values become floats before the division: 50 of 200 gives 0.25, where whole numbers would
  // give 0.
  if (bar) bar->set_fillAmount(initial != 0 ? static_cast<float>(value) / static_cast<float>(initial) : 0.0f);
}
}  // namespace

std::string BattleHUD::TimeText(float seconds) {
  // The cast drops the fraction, so 59.99 shows 00:59. Minutes are not wrapped into hours: 6000
  // seconds would read 100:00.
  const int whole = static_cast<int>(seconds);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
  return text;
}

void BattleHUD::Awake() {
  BattleManager::OnEnemyInitialHealth.Add(this, &BattleHUD::EnemyInitHealth);
  BattleManager::OnExplorerTeamInitialHealth.Add(this, &BattleHUD::ExplorerTeamInitHealth);
  BattleManager::OnUpdateEnemiesHealth.Add(this, &BattleHUD::EnemyHealthChanged);
  BattleManager::OnUpdateExplorerTeamHealth.Add(this, &BattleHUD::ExplorerTeamHealthChanged);
  GameEvents::OnBattleWillStart.Add(this, &BattleHUD::BattleTimeInitialization);
  GameEvents::OnBattleStart.Add(this, &BattleHUD::BattleStart);
  GameEvents::BattleEnd.Add(this, &BattleHUD::BattleEnd);
  InventoryEvents::OnOpen.Add(this, &BattleHUD::InventoryOpened);
  InventoryEvents::OnClose.Add(this, &BattleHUD::InventoryClosed);
}

// The events are static and outlive this object, so each Add in Awake needs its matching Remove
// here.
void BattleHUD::OnDestroy() {
  BattleManager::OnEnemyInitialHealth.Remove(this, &BattleHUD::EnemyInitHealth);
  BattleManager::OnExplorerTeamInitialHealth.Remove(this, &BattleHUD::ExplorerTeamInitHealth);
  BattleManager::OnUpdateEnemiesHealth.Remove(this, &BattleHUD::EnemyHealthChanged);
  BattleManager::OnUpdateExplorerTeamHealth.Remove(this, &BattleHUD::ExplorerTeamHealthChanged);
  GameEvents::OnBattleWillStart.Remove(this, &BattleHUD::BattleTimeInitialization);
  GameEvents::OnBattleStart.Remove(this, &BattleHUD::BattleStart);
  GameEvents::BattleEnd.Remove(this, &BattleHUD::BattleEnd);
  InventoryEvents::OnOpen.Remove(this, &BattleHUD::InventoryOpened);
  InventoryEvents::OnClose.Remove(this, &BattleHUD::InventoryClosed);
}

void BattleHUD::EnemyHealthChanged(int value) {
  Fill(_txtEnemyHealth.get(), _progressBarEnemyHealth.get(), value, _initialEnemyHealth);
}

void BattleHUD::ExplorerTeamHealthChanged(int value) {
  Fill(_txtPlayerHealth.get(), _progressBarPlayerHealth.get(), value, _initialExplorerTeamHealth);
}

void BattleHUD::BattleTimeInitialization(int seconds) {
  _remainingBattleTime = static_cast<float>(seconds);
  engine::Log::Info("remaining battle time: " + std::to_string(seconds));
  ShowTime();
}

// Sets the time afresh, whatever was announced before. The text follows in the next Update.
void BattleHUD::BattleStart(int seconds) {
  _remainingBattleTime = static_cast<float>(seconds);
  _timeStarted = true;
}

void BattleHUD::Update() {
  if (!_timeStarted) return;
  // The old value is the upper bound, so the time cannot grow, and a long last frame stops at
  // exactly 0.
  _remainingBattleTime = std::clamp(_remainingBattleTime - engine().deltaTime(), 0.0f, _remainingBattleTime);
  ShowTime();
  if (_remainingBattleTime > 0) return;
  // Cleared before the event goes out, so a listener that starts another countdown does not have
  // its flag wiped afterwards.
  _timeStarted = false;
  GameEvents::OnBattleTimesUp.Invoke();
}

void BattleHUD::ShowTime() {
  engine::ui::Text* text = _txtTime.get();
  if (!text) return;
  const int whole = static_cast<int>(_remainingBattleTime);
  // Going from 1.5 to 1.2 seconds writes nothing; going from 1.0 to 0.98 writes 00:00. A different
  // text object is written even within the same second.
  if (text == _timeShownOn && whole == _timeShown) return;
  text->text = TimeText(_remainingBattleTime);
  _timeShownOn = text;
  _timeShown = whole;
}

void BattleHUD::InventoryOpened() {
  // Hiding the content leaves the running flag alone, so this handler does not pause the
  // countdown.
  if (engine::GameObject* content = _content.get()) content->SetActive(false);
}

void BattleHUD::InventoryClosed() {
  if (engine::GameObject* content = _content.get()) content->SetActive(true);
}

}  // namespace burrow
