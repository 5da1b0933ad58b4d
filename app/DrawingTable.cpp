/*
 * Turns a JSON file into lookups from control names to words and from sprite names to icons, and
 * plugs them into the drawing options. Parse checks the entries while filling the maps, so a bad
 * shape, colour or name stops the load instead of surfacing during drawing. Game loads the table
 * on first use and shares it, and the callbacks set by UseGameDrawing ask it on each call.
 */
#include "app/DrawingTable.h"

#include <stdexcept>

#include "app/SceneDrawing.h"
#include "engine/FileUtil.h"
#include "engine/Log.h"

namespace burrow {

namespace {

using engine::render::DrawnIcon;

// Matches the exact, case-sensitive name. `where` is the entry's position, such as icons[2], and
// opens the error text so that the faulty entry can be found.
DrawnIcon::Shape ShapeNamed(const std::string& name, const std::string& where) {
  static const std::map<std::string, DrawnIcon::Shape> kShapes = {
      {"None", DrawnIcon::Shape::None},         {"Circle", DrawnIcon::Shape::Circle},
      {"Square", DrawnIcon::Shape::Square},     {"Diamond", DrawnIcon::Shape::Diamond},
      {"Triangle", DrawnIcon::Shape::Triangle}, {"Star", DrawnIcon::Shape::Star},
      {"Shield", DrawnIcon::Shape::Shield},     {"Figure", DrawnIcon::Shape::Figure},
      {"Drop", DrawnIcon::Shape::Drop},         {"Cross", DrawnIcon::Shape::Cross},
      {"Bars", DrawnIcon::Shape::Bars},
  };
  const auto it = kShapes.find(name);
  if (it == kShapes.end()) throw std::runtime_error(where + ": \"" + name + "\" is no shape");
  return it->second;
}

engine::Color ColourNamed(const std::string& text, const std::string& where) {
  const auto hex = [&](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::runtime_error(where + ": \"" + text + "\" is no colour (#RRGGBB)");
  };
  if (text.size() != 7 || text[0] != '#') throw std::runtime_error(where + ": \"" + text + "\" is no colour (#RRGGBB)");
  float channel[3];
  // Two hex digits make one channel, scaled to 0..1: in #FF8000, 80 is 8 * 16 + 0 = 128, giving
  // about 0.5. Alpha is fixed at 1.
  for (int i = 0; i < 3; ++i) channel[i] = static_cast<float>(hex(text[1 + 2 * i]) * 16 + hex(text[2 + 2 * i])) / 255.0f;
  return {channel[0], channel[1], channel[2], 1};
}

DrawnIcon IconOf(const DrawingTable::Icon& entry, const std::string& where) {
  DrawnIcon icon;
  icon.shape = ShapeNamed(entry.shape, where);
  // None is a valid name and passes ShapeNamed, but it is meant for the mark; an icon without a
  // main shape would draw nothing.
  if (icon.shape == DrawnIcon::Shape::None) throw std::runtime_error(where + ": an icon needs a shape");
  icon.color = ColourNamed(entry.color, where);
  icon.mark = ShapeNamed(entry.mark, where);
  icon.markColor = ColourNamed(entry.markColor, where);
  return icon;
}

}  // namespace

DrawingTable DrawingTable::Parse(std::string_view text) {
  File file;
  try {
    file = engine::json::Parse<File>(text);
  } catch (const std::exception& e) {
    // Reduces whatever the JSON reader throws to the one exception type callers are promised,
    // keeping its message.
    throw std::runtime_error(e.what());
  }
  DrawingTable table;
  for (size_t i = 0; i < file.controlLabels.size(); ++i) {
    const ControlLabel& entry = file.controlLabels[i];
    const std::string where = "controlLabels[" + std::to_string(i) + "]";
    if (entry.control.empty() || entry.label.empty()) throw std::runtime_error(where + ": needs a control and a label");
    // emplace leaves an existing key alone and reports false, which is how a repeated name is
    // detected.
    if (!table.labels_.emplace(entry.control, entry.label).second) {
      throw std::runtime_error(where + ": \"" + entry.control + "\" is repeated");
    }
  }
  for (size_t i = 0; i < file.icons.size(); ++i) {
    const std::string where = "icons[" + std::to_string(i) + "]";
    if (file.icons[i].sprite.empty()) throw std::runtime_error(where + ": no sprite");
    if (!table.icons_.emplace(file.icons[i].sprite, IconOf(file.icons[i], where)).second) {
      throw std::runtime_error(where + ": \"" + file.icons[i].sprite + "\" is repeated");
    }
  }
  for (size_t i = 0; i < file.folders.size(); ++i) {
    const std::string where = "folders[" + std::to_string(i) + "]";
    if (file.folders[i].folder.empty()) throw std::runtime_error(where + ": no folder");
    // Kept in a vector because file order matters to IconFor. Repeated folders are not rejected;
    // the earlier one wins.
    table.folders_.emplace_back(file.folders[i].folder, IconOf(file.folders[i], where));
  }
  return table;
}

DrawingTable DrawingTable::LoadFile(const std::filesystem::path& path) {
  bool missing = false;
  std::string error;
  const auto text = engine::ReadWholeFile(path, missing, error);
  if (!text) throw std::runtime_error(missing ? "no drawing table at " + path.string() : error);
  return Parse(*text);
}

const DrawingTable& DrawingTable::Game() {
  // Initialised once, on the first call. A failed load is also final: the error is logged once and
  // the empty table serves until the program ends.
  static const DrawingTable table = [] {
    try {
      return LoadFile(std::string(BURROW_DATA_DIR) + "/ui/drawing.json");
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Cannot read the drawing table: ") + e.what());
      return DrawingTable();
    }
  }();
  return table;
}

std::string DrawingTable::LabelFor(const std::string& control) const {
  const auto it = labels_.find(control);
  return it == labels_.end() ? std::string() : it->second;
}

std::optional<DrawnIcon> DrawingTable::IconFor(const std::string& sprite) const {
  if (const auto it = icons_.find(sprite); it != icons_.end()) return it->second;
  // A plain prefix test, first match wins: with "armor/" listed before "armor/heavy/", the sprite
  // "armor/heavy/a" gets the icon of "armor/". List narrower folders first, and keep the closing
  // slash so that "armory/a" does not match.
  for (const auto& [folder, icon] : folders_) {
    if (sprite.starts_with(folder)) return icon;
  }
  return std::nullopt;
}

void UseGameDrawing(engine::render::DrawOptions& options) {
  options.describe = DescribeSceneObject;
  options.highlighted = SceneObjectHighlighted;
  options.controlLabel = [](const engine::GameObject& control) { return DrawingTable::Game().LabelFor(control.name()); };
  options.icon = [](const std::string& sprite) { return DrawingTable::Game().IconFor(sprite); };
}

}  // namespace burrow
