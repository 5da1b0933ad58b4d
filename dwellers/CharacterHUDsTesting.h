/*
 * Each Add...HUD function passes AddWiredHUD a lambda that builds the HUD's child objects under
 * the character and stores references to them in the HUD's fields. HUDPart makes every child
 * object, and HUDCanvas builds on it for those that carry a canvas. The HUD comes back with its
 * parts but without a dweller: calling Init is left to the test.
 */
#pragma once

// For the dwellers' tests: HUDs with the objects a character's template gives them, woken
// once their references are in place.

#include <string>

#include "dwellers/CharacterHUDs.h"
#include "engine/Engine.h"

namespace burrow::testing {

inline engine::GameObject& HUDPart(engine::GameObject& parent, const std::string& name, bool active = true) {
  engine::GameObject& o = parent.engine().CreateObject(name);
  o.SetParent(&parent);
  o.SetActive(active);
  return o;
}

inline engine::Ref<engine::ui::Canvas> HUDCanvas(engine::GameObject& parent, const std::string& name) {
  return HUDPart(parent, name).AddComponent<engine::ui::Canvas>().refAs<engine::ui::Canvas>();
}

// Adds T to `character` with its parts; T wakes after they are set, as from a template.
template <class T, class Wire>
T& AddWiredHUD(engine::GameObject& character, Wire wire) {
  // Remembered so that a character that was inactive stays so; its HUD then wakes only when the
  // character is activated.
  const bool active = character.activeSelf();
  // On an active character AddComponent would wake T at once, with its references still empty.
  character.SetActive(false);
  T& hud = character.AddComponent<T>();
  wire(hud);
  character.SetActive(active);
  return hud;
}

// A training HUD: progress (fill and time) and collect button hidden, as the template has them.
template <class T>
T& AddTrainingHUD(engine::GameObject& character) {
  return AddWiredHUD<T>(character, [&character](T& hud) {
    const std::string name = engine::TypeName<T>();
    // Named by type, so that the canvases of several training HUDs on one character can be told
    // apart.
    hud._canvas = HUDCanvas(character, name);
    engine::GameObject& canvas = hud._canvas->gameObject();
    engine::GameObject& button = HUDPart(canvas, "Recollect", false);
    hud._btnRecollect = button.ref();
    engine::GameObject& progress = HUDPart(canvas, "Progress", false);
    hud._trainingProgress = progress.ref();
    hud._imgFillProgressBar = HUDPart(progress, "Fill").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
    hud._txtProgressTime = HUDPart(progress, "Time").AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
    // Only the fighter HUD has this field, so the branch must be dropped at compile time for the
    // other types.
    if constexpr (std::is_same_v<T, CharacterZizerizTrainingHUD>) {
      // Being active below the hidden button, the hint appears together with it.
      hud._firstTimeIndicator = HUDPart(button, "First Time Indicator").ref();
    }
  });
}

inline CharacterZizerizSelectionHUD& AddSelectionHUD(engine::GameObject& character) {
  return AddWiredHUD<CharacterZizerizSelectionHUD>(character, [&character](CharacterZizerizSelectionHUD& hud) {
    hud._canvas = HUDCanvas(character, "Name Canvas");
    engine::GameObject& canvas = hud._canvas->gameObject();
    hud._txtName = HUDPart(canvas, "Name").AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
    hud._btnMovement = HUDPart(canvas, "Move").AddComponent<engine::ui::Button>().refAs<engine::ui::Button>();
    hud._btnInventory = HUDPart(canvas, "Inventory").AddComponent<engine::ui::Button>().refAs<engine::ui::Button>();
    // A canvas beside the name's, not below it, so the badge can show while the name is hidden.
    hud._newUnitCanvas = HUDCanvas(character, "New Unit Canvas");
  });
}

inline CharacterZizerizMoodHUD& AddMoodHUD(engine::GameObject& character) {
  return AddWiredHUD<CharacterZizerizMoodHUD>(character, [&character](CharacterZizerizMoodHUD& hud) {
    hud._canvas = HUDCanvas(character, "Mood Canvas");
    hud._imgEmoji = HUDPart(hud._canvas->gameObject(), "Emoji").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
  });
}

}  // namespace burrow::testing
