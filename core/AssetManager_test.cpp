/*
 * Loads a small assets text into a registry and checks what its lookups return and log, for keys
 * that are there and keys that are not. The fixture gives each of its tests a fresh engine, a
 * loaded registry and a log capture, so tests may clear or replace collections freely. Other tests
 * fill collections by hand to pin down when their tables are built and how soldier portraits are
 * chosen. The last test breaks the text one spot at a time and expects an error naming that spot,
 * with the loaded assets still answering.
 */
#include "core/AssetManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "backend/records/TitleDataRecordsWorld.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace burrow {
namespace {

using engine::Color;
using engine::LogLevel;
using R = ItemData::ItemRarity;
using Faction = CConstants::Factions;

// Shared by the fixture's tests, some of which search it for exact substrings, so a change in
// spacing or order can break them. The gaps matter: EPIC and RARE have no colours, RELIC has no
// blueprint picture, and a single environment makes the random pick predictable. Two definitions
// share MELEE and GE to show which one wins. There is no armorIcons list, and the text still has
// to load.
const char* const kAssets = R"({
  "lootboxAssets": [{"id": "lootbox_supply", "sprite": "lootbox/supply"}],
  "_iconsManagerData": {
    "Icons": [{"type": "HC", "sprite": "icons/hc"}, {"type": "FOOD", "sprite": "icons/food"}],
    "EnemySoldierIcons": [{"head": 3, "torso": 2, "faction": "GE", "icon": "portraits/ge_officer"}],
    "RussianSoldierGenericIconsByHead": ["ru0", "ru1"],
    "GermanSoldierGenericIconsByHead": ["ge0", "ge1", "ge2", "ge3"],
    "JapanSoldierGenericIconsByHead": ["jp0"]
  },
  "rarityColorAssets": [
    {"rarity": "COMMON", "colorMain": "#FF0000", "colorBorder": "#00FF00", "colorQuestion": "#0000FF80"},
    {"rarity": "RELIC", "colorMain": "#FFFFFF", "colorBorder": "#000000", "colorQuestion": "#808080"}
  ],
  "environmentTemplates": [{"id": "env_harbour", "template": "Environments/Harbour"}],
  "statSprites": [{"id": "armor", "sprite": "stats/armor"}],
  "enemyData": [
    {"UID": "enemy_pvp", "Type": "ASSAULT", "Faction": "NONE", "prefab": "Enemies/Pvp"},
    {"UID": "enemy_ge_melee", "Type": "MELEE", "Faction": "GE", "prefab": "Enemies/GeMelee"},
    {"UID": "enemy_ge_melee_2", "Type": "MELEE", "Faction": "GE", "prefab": "Enemies/GeMelee2"}
  ],
  "powerupCollection": [{"type": "SNIPER", "sprite": "powerups/sniper", "spriteColor": "#FFFFFF",
                         "backgroundColor": "#000000"}],
  "craftingIcons": [{"id": "W_RANGED", "sprite": "crafting/w_ranged"},
                    {"id": "O_CHEMICAL", "sprite": "crafting/o_chem"}, {"id": "EPIC", "sprite": "crafting/epic"}],
  "textColorsData": {"_normalDamageColor": "#FFFFFF", "_criticalDamageColor": "#FF0000",
                     "_chemicalDamageColor": "#00FF00", "_chemicalCriticalDamageColor": "#0000FF"}
})";

std::string NameOf(const engine::ui::SpriteRef& sprite) { return sprite ? sprite->name : "<none>"; }

class AssetManagerTest : public ::testing::Test {
 protected:
  AssetManagerTest() {
    assets_ = &engine_.CreateObject("AssetManager").AddComponent<AssetManager>();
    assets_->LoadAssets(kAssets);
  }

  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
  AssetManager* assets_ = nullptr;
  // Members are initialised before the constructor body runs, so the capture is already listening
  // while LoadAssets works: the zero counted at the end of the first test covers loading too.
  engine::LogCapture log_;
};

TEST_F(AssetManagerTest, KeysThatAreThereAreFound) {
  EXPECT_EQ(AssetManager::Instance(), assets_);
  EXPECT_EQ(NameOf(assets_->GetLootboxSprite("lootbox_supply")), "lootbox/supply");
  EXPECT_EQ(NameOf(assets_->GetIconByType(CConstants::IconsType::HC)), "icons/hc");
  EXPECT_EQ(NameOf(assets_->GetStatSprite("armor")), "stats/armor");
  EXPECT_EQ(assets_->GetEnvironment("env_harbour"), "Environments/Harbour");
  EXPECT_EQ(assets_->GetRandomEnvironment(), "Environments/Harbour");
  EXPECT_EQ(NameOf(assets_->GetCraftingSprite(crafting::WeaponCraftingType::RANGED)), "crafting/w_ranged");
  EXPECT_EQ(NameOf(assets_->GetCraftingSprite(ItemData::ClothType::CHEMICAL)), "crafting/o_chem");
  EXPECT_EQ(NameOf(assets_->GetBlueprintSprite(R::EPIC)), "crafting/epic");
  EXPECT_EQ(assets_->GetRarityColor(R::COMMON), (Color{1, 0, 0, 1}));
  EXPECT_EQ(assets_->GetRarityBorderColor(R::COMMON), (Color{0, 1, 0, 1}));
  // The last pair of #0000FF80 is hex 80, which is 128, so alpha is 128 / 255; the two colours
  // above have no fourth pair and get 1.
  EXPECT_EQ(assets_->GetRarityQuestionColor(R::COMMON), (Color{0, 0, 1, 128 / 255.0f}));

  const auto pvp = assets_->GetEnemyData("enemy_pvp");
  ASSERT_NE(pvp, nullptr);
  EXPECT_EQ(pvp->prefab, "Enemies/Pvp");
  titledata::EnemyConfig config;
  config.type = "melee";
  config.faction = "ge";
  const auto melee = assets_->GetEnemyData(config);
  ASSERT_NE(melee, nullptr);
  EXPECT_EQ(melee->UID, "enemy_ge_melee");  // the first of its kind and faction

  engine::ui::SpriteRef sprite;
  Color spriteColor, background;
  assets_->GetPowerupAsset(Powerup::PowerupType::SNIPER, sprite, spriteColor, background);
  EXPECT_EQ(NameOf(sprite), "powerups/sniper");
  EXPECT_EQ(spriteColor, Color::white());
  EXPECT_EQ(background, Color::black());
  EXPECT_EQ(log_.Count(LogLevel::Warning) + log_.Count(LogLevel::Error), 0u);
}

// A missing key is never a failure: none (or transparent black) and the log the callers know.
TEST_F(AssetManagerTest, MissingKeysGiveNoneWithTheirLog) {
  struct Case {
    const char* what;
    std::function<bool(AssetManager&)> givesNone;
    std::optional<LogLevel> level;  // none: nothing logged
    const char* text;
  };
  // Both names are real members, so the conversion passes and the search itself has to miss.
  titledata::EnemyConfig jpTank;
  jpTank.type = "TANK_1";
  jpTank.faction = "JP";
  // The expected texts show the key as it is searched: the prefix is part of W_MELEE, and a rarity
  // cast from 9 has no name and appears as its number. Armor misses the id armor because of its
  // capital. The icon lookup is the silent one.
  const Case cases[] = {
      {"lootbox", [](AssetManager& a) { return !a.GetLootboxSprite("lootbox_gone"); }, LogLevel::Warning,
       "Asset id [lootbox_gone] not found!"},
      {"stat, case-sensitive", [](AssetManager& a) { return !a.GetStatSprite("Armor"); }, LogLevel::Warning,
       "Asset id [Armor] not found!"},
      {"environment", [](AssetManager& a) { return !a.GetEnvironment("env_moon"); }, LogLevel::Warning,
       "Asset id [env_moon] not found!"},
      {"rarity NONE", [](AssetManager& a) { return a.GetRarityColor(R::NONE) == Color::clear(); }, LogLevel::Warning,
       "Asset id [NONE] not found!"},
      {"border", [](AssetManager& a) { return a.GetRarityBorderColor(R::EPIC) == Color::clear(); },
       LogLevel::Warning, "Asset id [EPIC] not found!"},
      {"question", [](AssetManager& a) { return a.GetRarityQuestionColor(R::RARE) == Color::clear(); },
       LogLevel::Warning, "Asset id [RARE] not found!"},
      {"rarity without a member", [](AssetManager& a) { return a.GetRarityColor(static_cast<R>(9)) == Color::clear(); },
       LogLevel::Warning, "Asset id [9] not found!"},
      {"weapon tab", [](AssetManager& a) { return !a.GetCraftingSprite(crafting::WeaponCraftingType::MELEE); },
       LogLevel::Warning, "Asset id [W_MELEE] not found!"},
      {"outfit tab NONE", [](AssetManager& a) { return !a.GetCraftingSprite(ItemData::ClothType::NONE); },
       LogLevel::Warning, "Asset id [O_NONE] not found!"},
      {"blueprint", [](AssetManager& a) { return !a.GetBlueprintSprite(R::RELIC); }, LogLevel::Warning,
       "Asset id [RELIC] not found!"},
      {"power-up",
       [](AssetManager& a) {
         // Starts with non-empty values, since a lookup that left its outputs untouched would
         // otherwise pass.
         engine::ui::SpriteRef sprite = std::make_shared<const engine::Sprite>(engine::Sprite{"stale"});
         Color c1 = Color::white(), c2 = Color::white();
         a.GetPowerupAsset(Powerup::PowerupType::MEDIC, sprite, c1, c2);
         return !sprite && c1 == Color::clear() && c2 == Color::clear();
       },
       LogLevel::Warning, "Asset id [MEDIC] not found!"},
      {"enemy by id", [](AssetManager& a) { return !a.GetEnemyData("ghost"); }, LogLevel::Error,
       "ID [ghost] not found in Enemy Data Asset Collection"},
      {"enemy by kind and faction", [jpTank](AssetManager& a) { return !a.GetEnemyData(jpTank); }, LogLevel::Error,
       "Undefined Enemy of type [TANK_1] and faction [JP]."},
      {"icon", [](AssetManager& a) { return !a.GetIconByType(CConstants::IconsType::GUNPOWDER); }, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    log_.Clear();
    EXPECT_TRUE(c.givesNone(*assets_)) << c.what;
    if (c.level) {
      // ASSERT, not EXPECT: with no entry, entries()[0] below would read past the end.
      ASSERT_EQ(log_.entries().size(), 1u) << c.what;
      EXPECT_EQ(log_.entries()[0].level, *c.level) << c.what;
      EXPECT_EQ(log_.entries()[0].text, c.text) << c.what;
    } else {
      EXPECT_TRUE(log_.entries().empty()) << c.what;
    }
  }
}

TEST_F(AssetManagerTest, AnEnemyConfigurationNamingNoMemberFailsBeforeTheSearch) {
  titledata::EnemyConfig config;
  // One bad name at a time: first the type with a good faction, then the faction with a good type,
  // so that neither check can hide behind the other.
  config.type = "DRAGON";
  config.faction = "GE";
  EXPECT_THROW(assets_->GetEnemyData(config), std::invalid_argument);
  config.type = "MELEE";
  config.faction = "US";  // a faction of the icons, not of the enemies
  EXPECT_THROW(assets_->GetEnemyData(config), std::invalid_argument);
  // The search logs this when it finds nothing, so its absence shows the exception came first.
  EXPECT_FALSE(log_.Contains("Undefined Enemy"));
}

// The battle builds each point enemy from the definition of its kind and faction.
TEST_F(AssetManagerTest, EnemyDefinitionsByKindAndFactionCarryTheirLook) {
  using T = enemy::EnemyType;
  using F = enemy::EnemyFaction;
  std::string text = kAssets;
  // The match takes in the closing quote and brace, so the look is added inside the first GE
  // definition; the second, with GeMelee2, does not match.
  const std::string plain = R"("prefab": "Enemies/GeMelee"})";
  text.replace(text.find(plain), plain.size(),
               R"("prefab": "Enemies/GeMelee", "Model": "Models/GeSoldier", "Pic": "cards/ge_melee",
                  "shouldMoveAtBattleStart": true, "DeathSFX": "death_ge"})");
  assets_->LoadAssets(text);
  const struct {
    T type;
    F faction;
    const char* uid;  // none: not defined
  } cases[] = {
      {T::MELEE, F::GE, "enemy_ge_melee"},  // the first of two
      {T::ASSAULT, F::NONE, "enemy_pvp"},
      {T::MELEE, F::RU, nullptr},
      {T::ASSAULT, F::GE, nullptr},  // the kind only under another faction
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(engine::json::EnumToString(c.type) + " " + engine::json::EnumToString(c.faction));
    log_.Clear();
    const auto found = assets_->GetEnemyData(c.type, c.faction);
    // A null uid marks a pair that is not defined; the loop then checks the message and skips the
    // field checks, which would read through null.
    if (!c.uid) {
      EXPECT_EQ(found, nullptr);
      EXPECT_TRUE(log_.Contains("Undefined Enemy of type [" + engine::json::EnumToString(c.type) + "] and faction [" +
                                    engine::json::EnumToString(c.faction) + "].",
                                LogLevel::Error));
      continue;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->UID, c.uid);
    EXPECT_EQ(found->Type, c.type);
    EXPECT_EQ(found->Faction, c.faction);
    EXPECT_TRUE(log_.entries().empty());
  }
  const auto melee = assets_->GetEnemyData(T::MELEE, F::GE);
  EXPECT_EQ(melee->prefab, "Enemies/GeMelee");
  EXPECT_EQ(melee->Model, "Models/GeSoldier");
  EXPECT_EQ(melee->Pic, "cards/ge_melee");
  EXPECT_TRUE(melee->shouldMoveAtBattleStart);
  EXPECT_EQ(melee->DeathSFX, "death_ge");
  // Absent, the look is empty.
  const auto pvp = assets_->GetEnemyData("enemy_pvp");
  // This entry has no Model or shouldMoveAtBattleStart in the text, so these are the defaults set
  // by LoadAssets.
  EXPECT_EQ(pvp->Model, "");
  EXPECT_FALSE(pvp->shouldMoveAtBattleStart);
  EXPECT_FALSE(pvp->IsPvpEnemy());
}

TEST_F(AssetManagerTest, DamageTextColours) {
  using D = CConstants::DamageTypes;
  struct Case {
    D type;
    Color color;
  };
  // EVADED has no colour of its own in the text and expects white, which is also the normal colour
  // there; the cast 7 expects the same.
  const Case cases[] = {{D::NORMAL, Color::white()},        {D::CRITICAL, {1, 0, 0, 1}},
                        {D::EVADED, Color::white()},        {D::CHEMICAL, {0, 1, 0, 1}},
                        {D::CHEMICAL_CRITICAL, {0, 0, 1, 1}}, {static_cast<D>(7), Color::white()}};
  for (const Case& c : cases) EXPECT_EQ(assets_->GetDamageTextColor(c.type), c.color) << static_cast<int>(c.type);
}

TEST_F(AssetManagerTest, ARegistryWithoutACollectionAnswersNone) {
  assets_->statSprites.reset();
  EXPECT_EQ(assets_->GetStatSprite("armor"), nullptr);
  EXPECT_TRUE(log_.Contains("<b>AssetManager</b> - no statSprites set", LogLevel::Error));
  // Here the collection exists but holds nothing, the other way to have no answer; the pick must
  // not be drawn from an empty range.
  assets_->environmentTemplates->templates.clear();
  EXPECT_EQ(assets_->GetRandomEnvironment(), std::nullopt);
}

TEST_F(AssetManagerTest, ASecondRegistryRemovesItselfSoTheFirstStays) {
  // The returned component is ignored, because it is expected to be destroyed by the time the
  // statement ends.
  engine_.CreateObject("AssetManager (2)").AddComponent<AssetManager>();
  EXPECT_EQ(engine_.FindObjectsOfType<AssetManager>().size(), 1u);
  EXPECT_EQ(AssetManager::Instance(), assets_);
  EXPECT_TRUE(assets_->gameObject().persistent());
}

// ---------------------------------------------------------------- the collections

TEST(SpriteAssetCollectionTest, TheTableIsBuiltOnTheFirstLookupOnly) {
  SpriteAssetCollection collection;
  collection.sprites.push_back({"a", std::make_shared<const engine::Sprite>(engine::Sprite{"A"})});
  EXPECT_EQ(NameOf(collection.GetSprite("a")), "A");
  // Added after the table exists, so the vector holds b but the lookups do not see it. Code that
  // edits sprites after a first lookup has to call InitDictionary, as below.
  collection.sprites.push_back({"b", std::make_shared<const engine::Sprite>(engine::Sprite{"B"})});
  engine::LogCapture log;
  EXPECT_EQ(collection.GetSprite("b"), nullptr);  // the table of the first lookup is kept
  EXPECT_TRUE(log.Contains("Asset id [b] not found!", LogLevel::Warning));
  collection.InitDictionary();
  EXPECT_EQ(NameOf(collection.GetSprite("b")), "B");
}

// LoadAssets refuses a repeated id, so this concerns collections filled by other means. The error
// is logged when the table is built, within the first lookup, so the capture has to exist before
// it.
TEST(SpriteAssetCollectionTest, ARepeatedIdKeepsTheFirstWithAnError) {
  SpriteAssetCollection collection;
  collection.sprites = {{"a", std::make_shared<const engine::Sprite>(engine::Sprite{"first"})},
                        {"a", std::make_shared<const engine::Sprite>(engine::Sprite{"second"})}};
  engine::LogCapture log;
  EXPECT_EQ(NameOf(collection.GetSprite("a")), "first");
  EXPECT_TRUE(log.Contains("Asset id [a] is repeated", LogLevel::Error));
}

TEST(EnemyDataAssetCollectionTest, HasNoTableToBuild) {
  EnemyDataAssetCollection collection;
  // Throws even when empty, so code that rebuilds tables after an edit has to leave the enemy
  // collection out.
  EXPECT_THROW(collection.InitDictionary(), std::logic_error);
}

TEST(IconsManagerDataTest, SoldierPortraitsExactLookFirstThenTheFactionsGenericOne) {
  auto sprite = [](const char* name) { return std::make_shared<const engine::Sprite>(engine::Sprite{name}); };
  IconsManagerData icons;
  // GE has an exact look and generic ones, US an exact look and no generic list, so the cases can
  // tell the two steps apart.
  icons.EnemySoldierIcons = {{3, 2, Faction::GE, sprite("officer")}, {0, 0, Faction::US, sprite("us_look")}};
  icons.RussianSoldierGenericIconsByHead = {sprite("ru0")};
  icons.GermanSoldierGenericIconsByHead = {sprite("ge0"), sprite("ge1"), sprite("ge2"), sprite("ge3")};
  icons.JapanSoldierGenericIconsByHead = {sprite("jp0"), sprite("jp1")};
  struct Case {
    int head, torso;
    Faction faction;
    const char* portrait;
  };
  // Head 3 with torso 2 matches the exact GE entry. With torso 1 nothing matches exactly, so the
  // head picks index 3 of the four German pictures, ge3; head 4 is past the end and -1 before the
  // start, and both give none. US finds its exact look but has nothing to fall back on.
  const Case cases[] = {
      {3, 2, Faction::GE, "officer"}, {3, 1, Faction::GE, "ge3"},    {0, 5, Faction::RU, "ru0"},
      {1, 1, Faction::JP, "jp1"},     {0, 0, Faction::US, "us_look"}, {1, 0, Faction::US, "<none>"},
      {0, 0, Faction::NONE, "<none>"}, {4, 1, Faction::GE, "<none>"}, {-1, 1, Faction::RU, "<none>"},
  };
  engine::LogCapture log;
  for (const Case& c : cases) {
    EXPECT_EQ(NameOf(icons.GetSoldierIcon(c.head, c.torso, c.faction)), c.portrait)
        << c.head << "/" << c.torso << "/" << static_cast<int>(c.faction);
  }
  EXPECT_TRUE(log.entries().empty());
}

TEST(IconsManagerDataTest, FactionFromTextIgnoresCase) {
  struct Case {
    const char* text;
    Faction faction;
  };
  // US is a Factions member, yet this conversion gives NONE for it. The whole text has to match:
  // GER and a leading space are not accepted.
  const Case cases[] = {{"RU", Faction::RU}, {"ge", Faction::GE}, {"Jp", Faction::JP},     {"US", Faction::NONE},
                        {"", Faction::NONE}, {"GER", Faction::NONE}, {" GE", Faction::NONE}};
  for (const Case& c : cases) EXPECT_EQ(IconsManagerData::GetFactionFromString(c.text), c.faction) << c.text;
}

TEST(IconsManagerDataTest, InitBuildsANewTableEachTime) {
  IconsManagerData icons;
  icons.Icons = {{std::make_shared<const engine::Sprite>(engine::Sprite{"hc"}), CConstants::IconsType::HC}};
  EXPECT_EQ(NameOf(icons.GetIconByType(CConstants::IconsType::HC)), "hc");  // built on first use
  // The first lookup has built the table, so SC stays unknown until Init is called.
  icons.Icons.push_back({std::make_shared<const engine::Sprite>(engine::Sprite{"sc"}), CConstants::IconsType::SC});
  EXPECT_EQ(icons.GetIconByType(CConstants::IconsType::SC), nullptr);
  icons.Init();
  EXPECT_EQ(NameOf(icons.GetIconByType(CConstants::IconsType::SC)), "sc");
}

// ---------------------------------------------------------------- the data file

TEST_F(AssetManagerTest, ABadAssetsFileIsRejectedNamingThePlaceAndChangesNothing) {
  struct Case {
    std::string text;
    const char* message;
  };
  // Swaps the first match alone, which is why the edit of "Faction": "GE" lands in enemyData[1].
  // If from is not found, replace gets npos and throws std::out_of_range, so a case whose text has
  // drifted from kAssets fails instead of testing the unchanged text.
  auto replace = [](std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::string good = kAssets;
  // The cases reach different stages: the parser for wrong shapes, then the checks on keys, member
  // names, colours and sprite names in LoadAssets. Each message is a part of the full error text.
  // The RELIC edit makes a second COMMON, and the repetition is reported at index 1, the later
  // entry.
  const Case cases[] = {
      {"", "empty JSON text"},
      {"[]", "expected a JSON object"},
      {replace(good, R"("type": "HC")", R"("type": "GOLD")"),
       "'_iconsManagerData.Icons[0].type': \"GOLD\" is no member"},
      {replace(good, R"("type": "FOOD")", R"("type": "HC")"), "'_iconsManagerData.Icons[1].type': \"HC\" is repeated"},
      {replace(good, R"("rarity": "RELIC")", R"("rarity": "COMMON")"),
       "'rarityColorAssets[1].rarity': \"COMMON\" is repeated"},
      {replace(good, "#0000FF80", "blue"), "'rarityColorAssets[0].colorQuestion': \"blue\" is not a colour"},
      {replace(good, "#FF0000\", \"colorBorder", "#FF00G0\", \"colorBorder"), "'rarityColorAssets[0].colorMain'"},
      {replace(good, R"("Faction": "GE")", R"("Faction": "US")"), "'enemyData[1].Faction': \"US\" is no member"},
      {replace(good, "enemy_ge_melee_2", "enemy_ge_melee"), "'enemyData[2].UID': \"enemy_ge_melee\" is repeated"},
      {replace(good, R"("sprite": "stats/armor")", R"("sprite": "")"), "'statSprites[0].sprite': no sprite name"},
      {replace(good, R"("template": "Environments/Harbour")", R"("template": 5)"),
       "'environmentTemplates[0].template'"},
      {replace(good, R"("_normalDamageColor": "#FFFFFF", )", ""), "'textColorsData._normalDamageColor'"},
      {replace(good, R"("head": 3)", R"("head": "three")"), "'_iconsManagerData.EnemySoldierIcons[0].head'"},
  };
  for (const Case& c : cases) {
    try {
      assets_->LoadAssets(c.text);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    // One picture and one colour stand for the whole registry: after a rejected text both must
    // come from the load in the constructor. RELIC matters here, since one case turns it into a
    // second COMMON.
    EXPECT_EQ(NameOf(assets_->GetLootboxSprite("lootbox_supply")), "lootbox/supply") << c.message;
    EXPECT_EQ(assets_->GetRarityColor(R::RELIC), Color::white()) << c.message;
  }

  // The file variant returns false instead of throwing, and the message has to carry the path.
  std::string error;
  EXPECT_FALSE(assets_->LoadAssetsFile("/nonexistent/assets.json", error));
  EXPECT_NE(error.find("no assets file at /nonexistent/assets.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace burrow
