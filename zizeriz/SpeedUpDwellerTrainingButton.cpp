/*
 * Shows one dweller's running training with its price and levels, and starts its speed-up on a
 * click. The training_tracks functions map a track to the matching dweller fields and training
 * manager, so the button only has to ask FirstRunning which track applies. LoadData stores the
 * dweller and icons and then calls UpdateTrainingInfo, which can be called again to refresh; when
 * no track runs it raises OnHide instead of redrawing.
 */
#include "zizeriz/SpeedUpDwellerTrainingButton.h"

#include <utility>

#include "dwellers/DwellersResourceTraining.h"
#include "dwellers/DwellersTrainingManager.h"
#include "engine/Log.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

namespace training_tracks {

TrainingTrack FirstRunning(const UnitInfoData& dweller) {
  // The order decides which track wins if several run: with account and food both running, the
  // button shows and speeds up account.
  for (TrainingTrack track : {TrainingTrack::FIGHTER, TrainingTrack::ACCOUNT, TrainingTrack::FOOD, TrainingTrack::GUNPOWDER}) {
    if (Running(track, dweller)) return track;
  }
  return TrainingTrack::NONE;
}

bool Running(TrainingTrack track, const UnitInfoData& dweller) {
  switch (track) {
    case TrainingTrack::FIGHTER:
      return dweller.IsTraining;
    case TrainingTrack::ACCOUNT:
      return dweller.IsAccountTraining;
    case TrainingTrack::FOOD:
      return dweller.IsFoodTraining;
    case TrainingTrack::GUNPOWDER:
      return dweller.IsGunpowderTraining;
    case TrainingTrack::NONE:
      break;
  }
  return false;
}

int Level(TrainingTrack track, const UnitInfoData& dweller) {
  switch (track) {
    case TrainingTrack::FIGHTER:
      return dweller.TrainingLevel;
    case TrainingTrack::ACCOUNT:
      return dweller.AccountLevel;
    case TrainingTrack::FOOD:
      return dweller.FoodLevel;
    case TrainingTrack::GUNPOWDER:
      return dweller.GunpowderLevel;
    case TrainingTrack::NONE:
      break;
  }
  return 0;
}

namespace {
// The price comes from the track's own manager, or is 0 when that manager does not exist.
template <class M>
int ManagerPrice(const UnitInfoData& dweller) {
  const M* manager = M::Instance();
  return manager ? manager->GetTrainingCost(dweller) : 0;
}
template <class M>
void ManagerSpeedUp(const std::shared_ptr<UnitInfoData>& dweller) {
  if (M* manager = M::Instance()) {
    // Starts the work without waiting for it, so the dweller may still be training when this
    // returns.
    manager->SpeedUpTraining(dweller).Forget();
  } else {
    engine::Log::Error("No training manager to speed up the training of " + dweller->UID);
  }
}
}  // namespace

int Price(TrainingTrack track, const UnitInfoData& dweller) {
  switch (track) {
    case TrainingTrack::FIGHTER:
      return ManagerPrice<DwellersTrainingManager>(dweller);
    case TrainingTrack::ACCOUNT:
      return ManagerPrice<DwellersTrainingAccountManager>(dweller);
    case TrainingTrack::FOOD:
      return ManagerPrice<DwellersTrainingFoodManager>(dweller);
    case TrainingTrack::GUNPOWDER:
      return ManagerPrice<DwellersTrainingGunpowderManager>(dweller);
    case TrainingTrack::NONE:
      break;
  }
  return 0;
}

// Does nothing for a null dweller or for NONE, so the result of FirstRunning can be passed in
// unchecked.
void SpeedUp(TrainingTrack track, const std::shared_ptr<UnitInfoData>& dweller) {
  if (!dweller) return;
  switch (track) {
    case TrainingTrack::FIGHTER:
      // Written out instead of using ManagerSpeedUp because this manager takes the dweller by
      // reference, while the template passes the shared pointer.
      if (DwellersTrainingManager* manager = DwellersTrainingManager::Instance()) {
        manager->SpeedUpTraining(*dweller).Forget();
      } else {
        engine::Log::Error("No training manager to speed up the training of " + dweller->UID);
      }
      return;
    case TrainingTrack::ACCOUNT:
      return ManagerSpeedUp<DwellersTrainingAccountManager>(dweller);
    case TrainingTrack::FOOD:
      return ManagerSpeedUp<DwellersTrainingFoodManager>(dweller);
    case TrainingTrack::GUNPOWDER:
      return ManagerSpeedUp<DwellersTrainingGunpowderManager>(dweller);
    case TrainingTrack::NONE:
      return;
  }
}

}  // namespace training_tracks

namespace {
void ShowObject(const engine::Ref<engine::ui::Text>& label, bool shown) {
  if (label) label->gameObject().SetActive(shown);
}
void ShowObject(const engine::Ref<engine::ui::Image>& image, bool shown) {
  if (image) image->gameObject().SetActive(shown);
}
}  // namespace

void SpeedUpDwellerTrainingButton::LoadData(std::shared_ptr<UnitInfoData> data, engine::ui::SpriteRef fighterIcon,
                                            engine::ui::SpriteRef accountIcon, engine::ui::SpriteRef foodIcon,
                                            engine::ui::SpriteRef gunpowderIcon, engine::Color colorSpeedUpAccount) {
  // The icons must be in place before the final UpdateTrainingInfo, which picks one of them. That
  // call can raise OnHide at once, so listeners should be attached before loading.
  _data = std::move(data);
  _spriteFighterIcon = std::move(fighterIcon);
  _spriteAccountIcon = std::move(accountIcon);
  _spriteFoodIcon = std::move(foodIcon);
  _spriteGunpowderIcon = std::move(gunpowderIcon);
  _colorSpeedUpAccount = colorSpeedUpAccount;
  if (_txtDwellerName && _data) _txtDwellerName->text = _data->BaseData.Name;
  UpdateTrainingInfo();
}

void SpeedUpDwellerTrainingButton::UpdateTrainingInfo() {
  if (!_data) return;
  const TrainingTrack track = training_tracks::FirstRunning(*_data);
  if (track == TrainingTrack::NONE) {
    // The labels keep their last values; taking the button away is up to whoever listens, who gets
    // the dweller's UID.
    OnHide.Invoke(_data->UID);
    return;
  }
  UpdateCost(training_tracks::Price(track, *_data));
  const int level = training_tracks::Level(track, *_data);
  if (_txtTrainingCurrentLevel) _txtTrainingCurrentLevel->text = std::to_string(level);
  // A dweller at level 3 shows "3" and "4"; no upper limit is applied here.
  if (_txtTrainingNextLevel) _txtTrainingNextLevel->text = std::to_string(level + 1);
  if (!_imgIcon) return;
  switch (track) {
    case TrainingTrack::FIGHTER:
      _imgIcon->sprite = _spriteFighterIcon;
      break;
    case TrainingTrack::ACCOUNT:
      _imgIcon->sprite = _spriteAccountIcon;
      break;
    case TrainingTrack::FOOD:
      _imgIcon->sprite = _spriteFoodIcon;
      break;
    // Only GUNPOWDER can get here, since NONE has already returned above.
    default:
      _imgIcon->sprite = _spriteGunpowderIcon;
      break;
  }
  // The one image is reused for all tracks, so white has to be set explicitly to remove a tint
  // left by an earlier track.
  _imgIcon->color = track == TrainingTrack::FIGHTER ? engine::Color::white() : _colorSpeedUpAccount;
}

void SpeedUpDwellerTrainingButton::UpdateCost(int price) {
  // A price of 25 shows "25" with the currency icon; 0 or less swaps both for the free label. The
  // hidden cost label keeps its old text.
  const bool free = price <= 0;
  ShowObject(_txtTrainingCost, !free);
  ShowObject(_imgTrainingCostHC, !free);
  ShowObject(_txtTrainingFreeCost, free);
  if (!free && _txtTrainingCost) _txtTrainingCost->text = std::to_string(price);
}

void SpeedUpDwellerTrainingButton::Select() {
  if (!_data) return;
  PlaySceneSfx(Sfx::OPEN_INVENTORY);
  // The track is worked out again at the click, as the one last drawn may have ended since.
  training_tracks::SpeedUp(training_tracks::FirstRunning(*_data), _data);
  // Tells listeners that the button was pressed, not that the speed-up succeeded: it is raised
  // right after the request starts, and also when no track was running.
  OnSelect.Invoke(_data->UID);
}

}  // namespace burrow
