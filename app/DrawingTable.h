#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "engine/render/DrawList.h"

namespace burrow {

// How the schematic window draws what has no art of its own: the word an icon-only control
// reads by (its meaning, never its object's name) and the shapes each sprite is drawn with,
// by its whole name or, failing that, by its folder.
class DrawingTable {
 public:
  struct ControlLabel {
    std::string control;  // the control's object name
    std::string label;    // what the player reads on it
    BURROW_JSON_RECORD(ControlLabel, control, label)
  };
  struct Icon {
    std::string sprite;  // a whole sprite name, or (in "folders") a folder such as "armor/"
    std::string folder;
    std::string shape;  // a DrawnIcon::Shape name
    std::string color;  // #RRGGBB
    std::string mark = "None";
    std::string markColor = "#FFFFFF";
    BURROW_JSON_RECORD(Icon, sprite, folder, shape, color, mark, markColor)
  };
  struct File {
    std::vector<ControlLabel> controlLabels;
    std::vector<Icon> icons;
    std::vector<Icon> folders;
    BURROW_JSON_RECORD(File, controlLabels, icons, folders)
  };

  // Throws std::runtime_error saying what is wrong: an unknown shape, a bad colour, a
  // repeated control or sprite, an empty label.
  static DrawingTable Parse(std::string_view text);
  static DrawingTable LoadFile(const std::filesystem::path& path);
  // The game's own table from the data folder; an empty one (with an error logged) when
  // it can't be read.
  static const DrawingTable& Game();

  // The word for a control named `control`; empty when the table has none.
  std::string LabelFor(const std::string& control) const;
  // The icon of `sprite`: its own entry, else its folder's; none when neither is listed.
  std::optional<engine::render::DrawnIcon> IconFor(const std::string& sprite) const;

 private:
  std::map<std::string, std::string> labels_;
  std::map<std::string, engine::render::DrawnIcon> icons_;
  std::vector<std::pair<std::string, engine::render::DrawnIcon>> folders_;
};

// The window's drawing options for the game: boxes described, dwellers highlighted,
// controls and sprites drawn from the game's table.
void UseGameDrawing(engine::render::DrawOptions& options);

}  // namespace burrow
