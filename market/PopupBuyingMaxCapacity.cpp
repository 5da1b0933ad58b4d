/*
 * Warns that a purchase would overfill a store and leads the player to the room that holds more.
 * The capacity event stores the resource and shows its icon and message. GoUpgradeModule reads
 * that stored resource after closing: it focuses the storage room and asks for upgrade help, or
 * asks for help building one if there is none.
 */
#include "market/PopupBuyingMaxCapacity.h"

#include <string>

#include "backend/records/ZizerizModuleData.h"
#include "core/CConstants.h"
#include "core/GameEvents.h"
#include "core/IconsManagerData.h"
#include "core/signin/TitleData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

namespace {

using Resources = PopupBuyingMaxCapacity::Resources;

struct Store {
  const char* word;
  const char* room;
  CConstants::IconsType icon;
};

// Returns false and leaves `store` untouched for a resource that has no store here, so callers
// must check the result before reading it.
bool StoreOf(Resources resource, Store& store) {
  switch (resource) {
    case Resources::FOOD:
      store = {"FOOD", "REFRIGERATOR", CConstants::IconsType::FOOD};
      return true;
    case Resources::MONEY:
      store = {"MONEY", "VAULT", CConstants::IconsType::MONEY};
      return true;
    case Resources::GUNPOWDER:
      store = {"GUNPOWDER", "AMMUNITION DUMP", CConstants::IconsType::GUNPOWDER};
      return true;
    default:
      return false;
  }
}

// A is deduced from both the event and the arguments, so an argument must have exactly the event's
// type; a string literal would not compile for a std::string event.
template <class... A>
void Raise(engine::Event<A...>& event, A... args) {
  if (event.HasHandlers()) event.Invoke(args...);
}

}  // namespace

// Empty for a resource other than food, money or gunpowder. The colour tags are markup within the
// text.
std::string PopupBuyingMaxCapacity::Message(Resources resource) {
  Store store;
  if (!StoreOf(resource, store)) return {};
  return std::string("Can't buy more <color=#F8CF42>") + store.word +
         "</color> because it exceeds the max capacity that Zizeriz allows. \nUpgrade <color=#F8CF42>" + store.room +
         "</color> room if you want more capacity.";
}

void PopupBuyingMaxCapacity::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    _canvas = canvas->refAs<engine::ui::Canvas>();
    canvas->set_enabled(false);
  }
  GameEvents::OnMaxCapacityWillBeSurpased.Add(this, [this](Resources resource) { ShowMessage(resource); });
}

void PopupBuyingMaxCapacity::OnDestroy() { GameEvents::OnMaxCapacityWillBeSurpased.RemoveAll(this); }

bool PopupBuyingMaxCapacity::Shown() const { return _canvas && _canvas->enabled(); }

void PopupBuyingMaxCapacity::ShowMessage(Resources resource) {
  resourceOverCap = resource;
  Store store;
  if (!StoreOf(resource, store) || !_iconsManagerData) return;
  engine::ui::SpriteRef icon = _iconsManagerData->GetIconByType(store.icon);
  // Without an icon the popup stays as it was, with no text changed.
  if (!icon) return;
  if (_imgIconResource) _imgIconResource->sprite = icon;
  if (_txtMessage) _txtMessage->text = Message(resource);
  if (_canvas) _canvas->set_enabled(true);
}

void PopupBuyingMaxCapacity::Close() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  if (_canvas) _canvas->set_enabled(false);
}

void PopupBuyingMaxCapacity::GoUpgradeModule() {
  Close();
  // The market and any room selection are closed first, so they are out of the way when the camera
  // moves or the build help starts.
  Raise(GameEvents::OnCloseMarketFromOutside);
  Raise(GameEvents::OnDeselectZizerizModule);
  Raise(GameEvents::OnZizerizInformationOptionClosed);
  Raise(GameEvents::OnBuyResourceMaxCapacity);
  if (ZizerizModuleData* room = storageRoomOf ? storageRoomOf(resourceOverCap) : nullptr) {
    if (!focusRoom) return;
    // Copied, because the callback may run when `room` no longer points to a live object. The
    // callback captures the id and the resource but not the popup, so it does not depend on the
    // popup either.
    const std::string uid = room->UID;
    focusRoom(*room, [uid, resource = resourceOverCap] {
      // Looked up again: the room may have gone while the camera moved.
      ZizerizModuleData* focused = storageRoomOf ? storageRoomOf(resource) : nullptr;
      // The id must match as well, so a different room found for the same resource is not taken
      // for the one in focus.
      if (focused && focused->UID == uid && GameEvents::OnAskForZizerizModuleUpgradeAssistance.HasHandlers()) {
        GameEvents::OnAskForZizerizModuleUpgradeAssistance.Invoke(*focused);
      }
    });
    return;
  }
  for (const auto& settings : TitleData::gameData.zizerizModuleSettings) {
    // Looks for the support room that stores this resource. The first match ends the search, even
    // when its uid is empty and nothing is raised.
    if (settings.type != static_cast<int>(ZizerizModuleSettingData::ZizerizModuleTypes::SUPPORT) ||
        settings.resource != static_cast<int>(resourceOverCap)) {
      continue;
    }
    if (!settings.uid.empty()) Raise(GameEvents::OnAskForBuildingRoomAssistance, settings.uid);
    return;
  }
}

}  // namespace burrow
