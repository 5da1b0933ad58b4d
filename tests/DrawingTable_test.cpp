// The schematic window's drawing table: what it refuses, how it looks a sprite up, and the
// game's own table in data/ui/drawing.json against the sprites the game names.

#include "app/DrawingTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "backend/records/EnemyData.h"
#include "backend/records/ItemData.h"
#include "engine/FileUtil.h"
#include "engine/Json.h"
#include "tests/PlayerText.h"

namespace burrow {
namespace {
namespace fs = std::filesystem;
using engine::render::DrawnIcon;

// Each case hands Parse one malformed table and expects a std::runtime_error whose message points
// at the mistake. An exception of another type is not caught here and fails the test, so even text
// that is not JSON has to come out as a runtime_error.
TEST(DrawingTableTest, AFileWithAMistakeIsRefusedSayingWhere) {
  struct Case {
    const char* what;
    const char* text;
    // A piece the message must contain: either the offending value itself or the entry's place,
    // counted from zero. For a repeated sprite or control that is the second entry, [1], not the
    // one it collides with.
    const char* says;
  };
  const Case cases[] = {
      {"an unknown shape", R"({"icons": [{"sprite": "a", "shape": "Blob", "color": "#000000"}]})", "Blob"},
      {"no shape", R"({"icons": [{"sprite": "a", "shape": "None", "color": "#000000"}]})", "icons[0]"},
      {"a short colour", R"({"icons": [{"sprite": "a", "shape": "Circle", "color": "#FFF"}]})", "#FFF"},
      {"a colour that is no hex", R"({"icons": [{"sprite": "a", "shape": "Circle", "color": "#GG0000"}]})", "#GG0000"},
      {"a bad mark colour",
       R"({"icons": [{"sprite": "a", "shape": "Circle", "color": "#000000", "markColor": "red"}]})", "red"},
      {"a repeated sprite",
       R"({"icons": [{"sprite": "a", "shape": "Circle", "color": "#000000"},
                     {"sprite": "a", "shape": "Square", "color": "#000000"}]})",
       "icons[1]"},
      {"an icon without a sprite", R"({"icons": [{"shape": "Circle", "color": "#000000"}]})", "icons[0]"},
      {"a folder without its folder", R"({"folders": [{"shape": "Circle", "color": "#000000"}]})", "folders[0]"},
      {"a repeated control",
       R"({"controlLabels": [{"control": "A", "label": "Go"}, {"control": "A", "label": "Stop"}]})", "controlLabels[1]"},
      {"an empty label", R"({"controlLabels": [{"control": "A", "label": ""}]})", "controlLabels[0]"},
      {"not JSON", "{", ""},
  };
  for (const Case& c : cases) {
    // All cases fail on the same lines below, so the trace is what tells which one it was.
    SCOPED_TRACE(c.what);
    try {
      DrawingTable::Parse(c.text);
      // Reached only when Parse returns normally. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(DrawingTableTest, ASpriteIsDrawnByItsOwnEntryElseItsFoldersAndAControlOnlyByItsWord) {
  // The two folders overlap on purpose: "armor/vest" starts with both "armor/" and "armor/v",
  // which makes the lookup order visible.
  const DrawingTable table = DrawingTable::Parse(R"({
    "controlLabels": [{"control": "Recollection", "label": "Collect"}],
    "icons": [{"sprite": "armor/cap", "shape": "Circle", "color": "#FF0000", "mark": "Cross", "markColor": "#0000FF"}],
    "folders": [{"folder": "armor/", "shape": "Shield", "color": "#00FF00"},
                {"folder": "armor/v", "shape": "Square", "color": "#000000"}]
  })");
  // "armor/cap" also lies in the "armor/" folder, so a Circle instead of that folder's Shield
  // shows that the sprite's own entry goes first.
  const auto cap = table.IconFor("armor/cap");
  ASSERT_TRUE(cap);
  // Colour channels run from 0 to 1 and a six-digit colour is opaque: #FF0000 becomes {1, 0, 0,
  // 1}.
  EXPECT_EQ(*cap, (DrawnIcon{DrawnIcon::Shape::Circle, {1, 0, 0, 1}, DrawnIcon::Shape::Cross, {0, 0, 1, 1}}));
  // Listing order decides between folders, not the longest match: "armor/" comes first, so its
  // Shield wins over the Square of "armor/v". Reordering folders in a table can therefore change
  // what is drawn.
  const auto vest = table.IconFor("armor/vest");
  ASSERT_TRUE(vest);
  EXPECT_EQ(vest->shape, DrawnIcon::Shape::Shield) << "the first folder that holds it";
  // An entry that gives no mark gets None, with white as the mark's colour.
  EXPECT_EQ(vest->mark, DrawnIcon::Shape::None);
  EXPECT_EQ(vest->markColor, engine::Color::white());
  EXPECT_FALSE(table.IconFor("icons/food"));
  EXPECT_FALSE(table.IconFor("armo")) << "a folder is a prefix of the name, not the reverse";
  EXPECT_EQ(table.LabelFor("Recollection"), "Collect");
  EXPECT_EQ(table.LabelFor("Dweller Movement Confirmation"), "") << "never the control's own name";
}

TEST(DrawingTableTest, TheGamesTableDrawsEverySpriteTheGameNamesAndLabelsInWords) {
  const DrawingTable table = DrawingTable::LoadFile(fs::path(BURROW_DATA_DIR) / "ui" / "drawing.json");
  bool missing = false;
  std::string error;
  const auto text = engine::ReadWholeFile(fs::path(BURROW_DATA_DIR) / "assets.json", missing, error);
  ASSERT_TRUE(text) << error;
  const auto assets = nlohmann::json::parse(*text);
  int sprites = 0;
  // Every "sprite" the asset registry names, however deep.
  const std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& v) {
    if (v.is_object()) {
      for (const auto& [key, value] : v.items()) {
        // A "sprite" key with a value other than a string is not counted, but is still searched
        // for nested ones.
        if (key == "sprite" && value.is_string()) {
          ++sprites;
          EXPECT_TRUE(table.IconFor(value.get<std::string>())) << value.get<std::string>();
        }
        visit(value);
      }
    } else if (v.is_array()) {
      for (const auto& e : v) visit(e);
    }
  };
  visit(assets);
  // Keeps the walk from passing without checking anything, for instance if the registry's key were
  // renamed.
  EXPECT_GT(sprites, 100);
  // The pictures of items and enemies without art of their own, by class and kind.
  for (const auto type : {ItemData::ItemType::NONE, ItemData::ItemType::WEAPON, ItemData::ItemType::EQUIPMENT}) {
    ItemData item;
    item.Type = type;
    EXPECT_TRUE(table.IconFor(item.IconName())) << item.IconName();
  }
  // Walks the enum by number up to and including GRENADIER; a kind placed after it would need this
  // bound moved.
  for (int kind = 0; kind <= static_cast<int>(enemy::EnemyType::GRENADIER); ++kind) {
    EnemyData enemy;
    enemy.Type = static_cast<enemy::EnemyType>(kind);
    EXPECT_TRUE(table.IconFor(enemy.IconName())) << enemy.IconName();
  }
  // Class, kind and currency icons differ from one another.
  EXPECT_NE(table.IconFor("icons/icon_weapon"), table.IconFor("icons/icon_outfit"));
  // Two names without an icon would compare equal, so these checks also fail when both are
  // missing.
  EXPECT_NE(table.IconFor("icons/money"), table.IconFor("icons/hc"));
  EXPECT_NE(table.IconFor("icons/food"), table.IconFor("icons/gunpowder"));
  EXPECT_NE(table.IconFor("enemies/tank"), table.IconFor("enemies/melee"));
  // The room canvas's icon-only controls read as words.
  for (const char* control : {"Recollection", "Dweller Movement Confirmation", "Movement", "FTUE Selection", "Build"}) {
    const std::string label = table.LabelFor(control);
    // Needed beside the next check: a control without a label yields an empty text, which also
    // differs from its name.
    EXPECT_FALSE(label.empty()) << control;
    EXPECT_NE(label, control) << "its meaning, not its name";
    EXPECT_EQ(tests::InternalNameIn(label, {}), "") << label;
  }
}

}  // namespace
}  // namespace burrow
