/*
 * Builds the power-up tiles as small object trees under a parent the caller supplies. A public
 * builder calls Tile for the sleeping object and the parts common to the kinds, adds what its own
 * kind needs, and ends with Wake. That order matters: the component's references are in place
 * before its object is active. The caller still has to place the tile, since nothing here gives
 * the tile's own object a position.
 */
#include "app/PowerupTiles.h"

#include "core/PopupLayout.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace burrow {

namespace {

using namespace layout;
using engine::Color;
using engine::ui::Image;
using engine::ui::Text;

constexpr Color kTileBack{0.16f, 0.18f, 0.22f, 1};
constexpr Color kShade{0.02f, 0.02f, 0.03f, 0.7f};

// Corners are fractions of the parent's box, with y growing upwards. The picture ignores raycasts
// so that it doesn't take a press meant for the button of the tile beneath it.
Image& Picture(engine::GameObject& parent, const std::string& name, engine::Vector2 min, engine::Vector2 max,
               Color color) {
  engine::GameObject& o = Child(parent, name);
  Place(o, min, max);
  Image& image = o.AddComponent<Image>();
  image.color = color;
  image.raycastTarget = false;
  return image;
}

// As with Picture, the text lets presses through to the tile.
Text& Words(engine::GameObject& parent, const std::string& name, const std::string& text, engine::Vector2 min,
            engine::Vector2 max, int size, Color color = Color::white()) {
  Text& t = Label(parent, name, text);
  Place(t.gameObject(), min, max);
  t.fontSize = size;
  t.color = color;
  t.raycastTarget = false;
  return t;
}

// The object stays asleep until the tile's fields are set.
template <class T>
T& Tile(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& o = Child(parent, name);
  o.SetActive(false);
  // The tile's own image keeps its raycast setting, unlike the parts laid over it, so the whole
  // area stays pressable.
  Image& back = o.AddComponent<Image>();
  back.color = kTileBack;
  engine::ui::Button& button = o.AddComponent<engine::ui::Button>();
  T& tile = o.AddComponent<T>();
  tile.button = button.template refAs<engine::ui::Button>();
  Image& hexagon = Picture(o, "Hexagon", {0.14f, 0.3f}, {0.86f, 0.97f}, Color::white());
  hexagon.sprite = Sprite("hexagon");
  tile.hexagonImage = hexagon.template refAs<Image>();
  // The icon and the hexagon share a centre: x 0.26 to 0.74 and 0.14 to 0.86 both centre on 0.5, y
  // 0.4 to 0.87 and 0.3 to 0.97 both on 0.635. Move one and the other must follow.
  tile.powerupImage = Picture(o, "Icon", {0.26f, 0.4f}, {0.74f, 0.87f}, Color::white()).template refAs<Image>();
  tile.kindNameText = Words(o, "Name", "", {0.02f, 0.02f}, {0.98f, 0.28f}, 18).template refAs<Text>();
  engine::GameObject& pivot = Child(o, "MenuPivot");
  // Equal corners make a point without area, in the middle of the top edge.
  Place(pivot, {0.5f, 1}, {0.5f, 1});
  tile.contextMenuPivot = pivot.ref();
  return tile;
}

// Must come last in a builder; it returns the same tile, so the builder can return the call
// itself.
template <class T>
T& Wake(T& tile) {
  tile.gameObject().SetActive(true);
  return tile;
}

}  // namespace

PowerupDisplay& StoredPowerupTile(engine::GameObject& parent, const std::string& name) {
  return Wake(Tile<PowerupDisplay>(parent, name));
}

PowerupDisplay_Produce& ProducePowerupTile(engine::GameObject& parent, const std::string& name) {
  auto& tile = Tile<PowerupDisplay_Produce>(parent, name);
  // The shade starts at 0.3, above the name's strip, which ends at 0.28, so a locked tile's name
  // stays clear.
  engine::GameObject& locked = Picture(tile.gameObject(), "Locked", {0, 0.3f}, {1, 1}, kShade).gameObject();
  Words(locked, "Label", "LOCKED", {0, 0.3f}, {1, 0.7f}, 20, {1, 0.85f, 0.5f, 1});
  tile.lockedDisplay = locked.ref();
  return Wake(tile);
}

PowerupDisplay_Queued& QueuedPowerupTile(engine::GameObject& parent, const std::string& name) {
  auto& tile = Tile<PowerupDisplay_Queued>(parent, name);
  Image& overlay = Picture(tile.gameObject(), "Progress", {0, 0}, {1, 1}, kShade);
  // A filled image can be drawn in part, which lets the overlay uncover the tile as progress goes
  // on.
  overlay.type = Image::Type::Filled;
  tile.progressOverlayImage = overlay.refAs<Image>();
  // Made after the overlay, so the time is drawn over the shade and not dimmed by it.
  tile.progressTimeText =
      Words(tile.gameObject(), "Time", "", {0, 0.36f}, {1, 0.62f}, 20, {1, 0.9f, 0.45f, 1}).refAs<Text>();
  return Wake(tile);
}

PowerupDisplay_Equipped& EquippedPowerupTile(engine::GameObject& parent, const std::string& name) {
  auto& tile = Tile<PowerupDisplay_Equipped>(parent, name);
  tile.emptyText = Words(tile.gameObject(), "Empty", "EMPTY", {0, 0.4f}, {1, 0.8f}, 20, {0.75f, 0.75f, 0.8f, 1})
                       .refAs<Text>();
  tile.emptyText->gameObject().SetActive(false);
  return Wake(tile);
}

PowerupDisplay_Upgrade& UpgradePowerupTile(engine::GameObject& parent, const std::string& name) {
  auto& tile = Tile<PowerupDisplay_Upgrade>(parent, name);
  engine::GameObject& badge =
      Picture(tile.gameObject(), "Level", {0.66f, 0.7f}, {0.98f, 0.98f}, {0.08f, 0.09f, 0.12f, 0.9f}).gameObject();
  tile.levelDisplayParent = badge.ref();
  tile.levelText = Words(badge, "Text", "", {0.12f, 0.05f}, {1, 0.95f}, 30, {1, 0.85f, 0.35f, 1}).refAs<Text>();
  // Made after the badge and reaching the top edge, so the shade also covers the level.
  engine::GameObject& locked = Picture(tile.gameObject(), "Locked", {0, 0.3f}, {1, 1}, kShade).gameObject();
  Words(locked, "Label", "LOCKED", {0, 0.3f}, {1, 0.7f}, 20, {1, 0.85f, 0.5f, 1});
  tile.lockedDisplay = locked.ref();
  return Wake(tile);
}

}  // namespace burrow
