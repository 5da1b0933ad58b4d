/*
 * Puts a yes-or-no question on screen before a crate opens into storage that is too full, and
 * hands the answer back through two callbacks. The capacity event brings both; opening stores
 * them, and each button moves its own out, closes the canvas and then runs it. Closing clears
 * both, so a second press finds nothing to run.
 */
#include "market/PopupConfirmOpenCrate.h"

#include <utility>

#include "core/AssetManager.h"
#include "core/GameEvents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "market/PopupOpening.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

using Resources = ZizerizModuleSettingData::ZizerizModuleResources;

void PopupConfirmOpenCrateMaxResourceCapacity::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    _canvas = canvas->refAs<engine::ui::Canvas>();
    // Switches off the canvas alone; the handler added below still receives the event and can show
    // it again.
    canvas->set_enabled(false);
  }
  GameEvents::OnResourceCapacityNotEnoughForCrateOpening.Add(
      this, [this](std::string image, Resources resource, Callback accept, Callback refuse) {
        OpenPopup(image, resource, std::move(accept), std::move(refuse));
      });
}

void PopupConfirmOpenCrateMaxResourceCapacity::OnDestroy() {
  GameEvents::OnResourceCapacityNotEnoughForCrateOpening.RemoveAll(this);
}

bool PopupConfirmOpenCrateMaxResourceCapacity::Shown() const { return _canvas && _canvas->enabled(); }

void PopupConfirmOpenCrateMaxResourceCapacity::OpenPopup(const std::string& crateId, Resources resource,
                                                         Callback accept, Callback refuse) {
  onAccept = std::move(accept);
  onRefuse = std::move(refuse);
  if (auto* image = _imgCratePreview.get()) {
    if (AssetManager* assets = AssetManager::Instance()) image->sprite = assets->GetLootboxSprite(crateId);
  }
  if (auto* text = _txtMessage.get()) {
    // Whatever is neither MONEY nor FOOD reads as gunpowder.
    const char* name = resource == Resources::MONEY ? "coins" : resource == Resources::FOOD ? "food" : "gunpowder";
    text->text = std::string("Not all the ") + name + " fits in your storage: the rest will be lost. Open anyway?";
  }
  if (_canvas) PopupOpening::Open(*_canvas, _content.get());
}

void PopupConfirmOpenCrateMaxResourceCapacity::Open() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  // Moved out before ClosePopup clears the members, and run after it: a callback that raises a new
  // question would otherwise have that question's answers wiped and its canvas switched off.
  Callback accept = std::move(onAccept);
  ClosePopup();
  if (accept) accept();
}

void PopupConfirmOpenCrateMaxResourceCapacity::Cancel() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  Callback refuse = std::move(onRefuse);
  ClosePopup();
  if (refuse) refuse();
}

void PopupConfirmOpenCrateMaxResourceCapacity::ClosePopup() {
  onAccept = nullptr;
  onRefuse = nullptr;
  if (_canvas) _canvas->set_enabled(false);
}

}  // namespace burrow
