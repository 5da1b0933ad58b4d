/*
 * Drives what is drawn beside the world view's locations: floating labels, edge markers, the two
 * lock pop-ups, and the switch for a model's moving parts. Game events set the screen, market and
 * inventory flags in WorldViewOverlay, which then calls the virtual Show or Hide of the label or
 * marker; LateUpdate places them over their target. Event handlers capture their object and are
 * registered under it in Awake, so OnDestroy has to remove them. A label also needs Init from its
 * location, which brings its record, target and colours.
 */
#include "world/map/GlobalLocationHUD.h"

#include <algorithm>
#include <cmath>

#include "backend/records/GlobalLocationData.h"
#include "core/GameEvents.h"
#include "core/Utils.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/render/WorldPointPlacement.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "player/InventoryEvents.h"
#include "player/PlayerData.h"
#include "world/map/GlobalLocation.h"
#include "world/map/GlobalLocationsManager.h"
#include "world/map/WorldViewHooks.h"

namespace burrow {

namespace {

// Fills {0}, {1} and {2} in that order, each at its first occurrence. A placeholder the format
// lacks is skipped, so a caller with two values can pass an empty third. For example "{0}
// ({1}/{2})" with Forest, 2 and 3 gives "Forest (2/3)".
std::string Format3(std::string format, const std::string& a, const std::string& b, const std::string& c) {
  const std::string args[] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    const std::string key = "{" + std::to_string(i) + "}";
    if (const auto at = format.find(key); at != std::string::npos) format.replace(at, key.size(), args[i]);
  }
  return format;
}

bool OnWorldView() {
  const PlayerData* player = PlayerData::Instance();
  return player && player->CurrentScreen() == ScreenType::GLOBAL_VIEW;
}

}  // namespace

std::string ClockText(float seconds) {
  const float s = std::max(0.0f, seconds);
  const int hours = static_cast<int>(std::floor(s / 3600));
  const int minutes = static_cast<int>(std::floor(s / 60 - static_cast<float>(hours) * 60));
  const int secs = static_cast<int>(std::floor(s)) - hours * 3600 - minutes * 60;
  // The minutes come from rounded float arithmetic, and a minute rounded up would leave a negative
  // remainder; the clamp keeps that from the formatter.
  return Utils::FormatTimeRaw(hours, minutes, std::max(0, secs), true);
}

// ---------------------------------------------------------------- the shared flags

void WorldViewOverlay::Subscribe(bool add) {
  if (!add) {
    GameEvents::OnScreenHasChanged.RemoveAll(this);
    GameEvents::OnOpenMarket.RemoveAll(this);
    GameEvents::OnCloseMarket.RemoveAll(this);
    GameEvents::OnCloseMarketFromOutside.RemoveAll(this);
    GameEvents::OnCloseOpenCratePopup.RemoveAll(this);
    InventoryEvents::OnOpen.RemoveAll(this);
    InventoryEvents::OnClose.RemoveAll(this);
    return;
  }
  GameEvents::OnScreenHasChanged.Add(this, [this](ScreenType s) { ScreenHasChanged(s); });
  GameEvents::OnOpenMarket.Add(this, [this](auto) { Opened(_marketOpened); });
  GameEvents::OnCloseMarket.Add(this, [this] { Closed(_marketOpened); });
  GameEvents::OnCloseMarketFromOutside.Add(this, [this] { Closed(_marketOpened); });
  // Closing the crate pop-up counts as closing the market, so it clears the same flag.
  GameEvents::OnCloseOpenCratePopup.Add(this, [this] { Closed(_marketOpened); });
  InventoryEvents::OnOpen.Add(this, [this] { Opened(_inventoryOpened); });
  InventoryEvents::OnClose.Add(this, [this] { Closed(_inventoryOpened); });
}

void WorldViewOverlay::ScreenHasChanged(ScreenType screen) {
  _isGlobalView = screen == ScreenType::GLOBAL_VIEW;
  if (_isGlobalView) {
    Show();
  } else {
    Hide();
  }
}

void WorldViewOverlay::Opened(bool& flag) {
  if (!_isGlobalView) return;
  flag = true;
  Hide();
}

void WorldViewOverlay::Closed(bool& flag) {
  // The reference is one of the two flags tested below, so it has to be cleared first. With market
  // and inventory both open, closing the market leaves the overlay hidden until the inventory
  // closes too.
  flag = false;
  if (_isGlobalView && !_marketOpened && !_inventoryOpened) Show();
}

// ---------------------------------------------------------------- the label

void GlobalLocationHUD::Awake() {
  WorldViewOverlay::Awake();
  GameEvents::OnScoutingEventHasFinished.Add(this, [this](GlobalLocationData& l) { EventFinished(l); });
}

void GlobalLocationHUD::OnDestroy() {
  GameEvents::OnScoutingEventHasFinished.RemoveAll(this);
  WorldViewOverlay::OnDestroy();
}

// Fills the label and decides its first visibility. It hides the label where needed but never
// calls Show, so a label that passes the last test keeps the visibility its template gave it.
void GlobalLocationHUD::Init(std::shared_ptr<GlobalLocationData> data, engine::Camera* camera,
                             engine::GameObject& target, bool isGlobalView, engine::Color completed,
                             engine::Color incompleted, float eventSeconds, engine::Vector3 offset, bool showProgress) {
  _data = std::move(data);
  _camera = camera ? camera->refAs<engine::Camera>() : engine::Ref<engine::Camera>{};
  _target = target.ref();
  _isGlobalView = isGlobalView;
  _colorProgressCompleted = completed;
  _colorProgressIncompleted = incompleted;
  _offset = offset;
  _showProgress = showProgress;
  UpdateName();
  if (_data && _data->IsEvent) {
    UpdateEventTime(eventSeconds);
  } else {
    ShowTimer(false);
  }
  Place();
  // Hiding comes last and covers three cases: another screen is open, the location is locked, or
  // its event has not started.
  if (!_isGlobalView || (_data && (_data->IsLocked || (_data->IsEvent && !_data->WasStarted)))) Hide();
}

std::string GlobalLocationHUD::NameText(const GlobalLocationData* data, bool showProgress) {
  if (!data) return {};
  if (!showProgress || data->UID == GlobalLocation::kPvpUID || data->IsLocked) return data->LocationName;
  // The total counts side points too, while the first number counts completed main ones: two
  // finished main points and one side point read (2/3).
  return Format3(kProgressFormat, data->LocationName, std::to_string(GlobalLocation::CompletedMainPoints(*data)),
                 std::to_string(data->PointLocations.size()));
}

void GlobalLocationHUD::UpdateName() {
  GlobalLocationData* data = _data.get();
  const bool pvp = data && data->UID == GlobalLocation::kPvpUID;
  if (_pvpIcon) _pvpIcon->SetActive(pvp);
  if (_iconLocationProgress) _iconLocationProgress->set_enabled(data && !pvp);
  if (!_txtName) return;
  _txtName->text = NameText(data, _showProgress);
  if (!data || pvp) return;
  // A location with no points compares 0 with 0 and is complete. A locked one takes the incomplete
  // colour, unless progress is not shown, when the completed colour is used throughout.
  const bool complete = _showProgress && !data->IsLocked &&
                        GlobalLocation::CompletedMainPoints(*data) == static_cast<int>(data->PointLocations.size());
  _txtName->color = !_showProgress || complete ? _colorProgressCompleted : _colorProgressIncompleted;
}

void GlobalLocationHUD::ShowTimer(bool shown) {
  if (_iconTimer) _iconTimer->SetActive(shown);
  if (_txtEventTimer) _txtEventTimer->gameObject().SetActive(shown);
}

void GlobalLocationHUD::UpdateEventTime(float seconds) {
  if (!_data || !_data->IsEvent) {
    ShowTimer(false);
    return;
  }
  ShowTimer(true);
  if (_txtEventTimer) _txtEventTimer->text = ClockText(std::max(0.0f, seconds));
}

void GlobalLocationHUD::Show() {
  // The test sits in Show so that a screen change or a closed market cannot reveal an event that
  // has not started.
  if (_data && _data->IsEvent && !_data->WasStarted) return;
  if (_canvasGroup) _canvasGroup->alpha = 1;
  if (_canvas) _canvas->set_enabled(true);
}

void GlobalLocationHUD::Hide() {
  if (_canvasGroup) _canvasGroup->alpha = 0;
  if (_canvas) _canvas->set_enabled(false);
}

// The canvas is required and the group optional: without a canvas the label counts as hidden and
// LateUpdate does not place it.
bool GlobalLocationHUD::Shown() const { return _canvas && _canvas->enabled() && (!_canvasGroup || _canvasGroup->alpha > 0); }

void GlobalLocationHUD::ScreenHasChanged(ScreenType screen) {
  WorldViewOverlay::ScreenHasChanged(screen);
  // A locked location's label stays hidden until its unlock shows it.
  if (_isGlobalView && _data && _data->IsLocked) Hide();
}

void GlobalLocationHUD::EventFinished(GlobalLocationData& location) {
  if (_data.get() == &location) Hide();
}

void GlobalLocationHUD::Place() {
  if (!_content || !_target) return;
  const engine::Camera* camera = _camera ? _camera.get() : engine().mainCamera();
  if (camera) engine::render::PlaceAtWorldPoint(*_content, *camera, _target->transform().position() + _offset);
}

void GlobalLocationHUD::LateUpdate() {
  if (_isGlobalView && Shown()) Place();
}

// ---------------------------------------------------------------- the edge markers

void GlobalViewIndicators::Start() {
  // The limits are measured once, here. Insetting them by half the marker's size keeps the whole
  // image on screen: a 100 by 60 marker in a 1920 by 1080 window gets x from 50 to 1870 and y from
  // 30 to 1050.
  const engine::render::ScreenLayout layout = engine::render::ScreenLayout::Current();
  const std::optional<engine::render::PixelRect> shown = engine::render::LaidOutRect(gameObject(), layout);
  const float halfW = shown ? shown->w / 2 : 0, halfH = shown ? shown->h / 2 : 0;
  _minX = halfW;
  _maxX = static_cast<float>(layout.width) - halfW;
  _minY = halfH;
  _maxY = static_cast<float>(layout.height) - halfH;
  if (_img && !_sprite.empty()) _img->sprite = std::make_shared<engine::Sprite>(engine::Sprite{_sprite});
  // The overlay's handlers report changes of screen, so a world view that is already open has to
  // be read here.
  _isGlobalView = OnWorldView();
  if (_isGlobalView) {
    Show();
  } else {
    Hide();
  }
}

void GlobalViewIndicators::Show() {
  if (_img) _img->set_enabled(true);
  for (const auto& o : _extraImages) {
    if (o) o->SetActive(true);
  }
}

void GlobalViewIndicators::Hide() {
  if (_img) _img->set_enabled(false);
  for (const auto& o : _extraImages) {
    if (o) o->SetActive(false);
  }
}

bool GlobalViewIndicators::Shown() const { return _img && _img->enabled(); }

void GlobalViewIndicators::LateUpdate() {
  if (!_isGlobalView || !_target) return;
  const engine::Camera* camera = _camera ? _camera.get() : engine().mainCamera();
  if (!camera) return;
  // Window pixels run down: the lower bound's margin is at the bottom, the upper's at the top.
  const engine::render::PixelRect bounds{_minX, _minY + _maxScreenY, _maxX - _minX,
                                         (_maxY - _minScreenY) - (_minY + _maxScreenY)};
  // With _minY 30, _maxY 1050, _minScreenY 100 and _maxScreenY 200 the bounds start at y 230 and
  // are 950 - 230 = 720 high.
  engine::render::PlaceAtWorldPoint(gameObject(), *camera, _target->transform().position() + _offset, {}, bounds);
}

// ---------------------------------------------------------------- the pop-ups

void GlobalLocationUnlockedPopup::Awake() {
  if (_canvas) _canvas->set_enabled(false);
  GameEvents::OnGlobalLocationUnlocked.Add(this, [this](GlobalLocationData& l) { ShowPopup(l); });
}

void GlobalLocationUnlockedPopup::OnDestroy() { GameEvents::OnGlobalLocationUnlocked.RemoveAll(this); }

bool GlobalLocationUnlockedPopup::IsOpen() const { return _canvas && _canvas->enabled(); }

void GlobalLocationUnlockedPopup::ShowPopup(GlobalLocationData& location) {
  // Kept as a plain pointer for ShowMe, so the record has to outlive the pop-up's use of it.
  _data = &location;
  if (_imgPreview) _imgPreview->sprite = std::make_shared<engine::Sprite>(engine::Sprite{location.PicPreview});
  if (_txtName) _txtName->text = location.LocationName;
  if (_canvas) {
    if (WorldViewHooks::openAnimated && _content) {
      WorldViewHooks::openAnimated(*_canvas, _content->transform());
    } else {
      _canvas->set_enabled(true);
    }
  }
  WorldViewHooks::Play(Sfx::NEW_LOCATION_UNLOCK);
  GameEvents::OnOpenUnlockNewLocationPopup.Invoke();
}

void GlobalLocationUnlockedPopup::ShowMe() {
  // Closed before the event goes out, so its listeners already find IsOpen false.
  if (_canvas) _canvas->set_enabled(false);
  if (_data) GameEvents::OnShowNewEventLocation.Invoke(*_data);
}

void GlobalLocationLockedPopup::Awake() {
  if (_canvas) _canvas->set_enabled(false);
  GameEvents::StartGame.Add(this, [this](PlayerData&) { _playerData = true; });
  // StartGame may have been raised before this object woke; existing player data then stands for
  // it.
  if (PlayerData::Instance()) _playerData = true;
}

void GlobalLocationLockedPopup::OnDestroy() { GameEvents::StartGame.RemoveAll(this); }

bool GlobalLocationLockedPopup::IsOpen() const { return _canvas && _canvas->enabled(); }

void GlobalLocationLockedPopup::ShowMessage(const GlobalLocationData& location) {
  if (!_playerData) return;
  const GlobalLocationsManager* map = GlobalLocationsManager::Instance();
  // With no map manager the result is null as well, so the pop-up stays closed and the UID is
  // logged.
  const GlobalLocationData* required = map ? map->GetGlobalLocationDataByUID(location.GlobalLocationUIDRequired) : nullptr;
  if (!required) {
    engine::Log::Info("Couldn't be possible find any related data with global location UID '" +
                      location.GlobalLocationUIDRequired + "'");
    return;
  }
  if (_txtMessage) _txtMessage->text = Format3(_message, location.LocationName, required->LocationName, "");
  if (_canvas) _canvas->set_enabled(true);
}

void GlobalLocationLockedPopup::Close() {
  if (_canvas) _canvas->set_enabled(false);
}

// ---------------------------------------------------------------- the model's animations

void CBuildingAnimationController::ChangeBuildingAnimationState(bool on) {
  // The state is recorded even when the lists are empty, so State answers for a model without
  // moving parts too.
  _state = on;
  for (const auto& o : _objectsToEnable) {
    if (o) o->SetActive(on);
  }
  for (const auto& c : _rotatorsToEnable) {
    if (c) c->set_enabled(on);
  }
  for (const auto& c : _animatorsToEnable) {
    if (c) c->set_enabled(on);
  }
}

}  // namespace burrow
