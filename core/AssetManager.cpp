/*
 * Turns the JSON text of an assets file into the collections the registry holds, and answers
 * lookups from them. LoadAssets parses the text into plain entry structs, then converts these list
 * by list into new collections, with Fail throwing at the first bad value and naming its place.
 * The registry's members are replaced in one run at the end, so a rejected text leaves the earlier
 * assets in use. Lookups go through Collection, which logs when the wanted collection is null;
 * otherwise the answer comes from that collection. LoadAssetsFile takes the same path for a file
 * and turns exceptions into a message.
 */
#include "core/AssetManager.h"

#include <map>
#include <set>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

#include "backend/records/TitleDataRecordsWorld.h"
#include "core/AssetKeys.h"
#include "engine/FileUtil.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace burrow {
namespace {

using engine::Log;

// ---------------------------------------------------------------- the data file, as written

struct SpriteEntry {
  std::string id;
  std::string sprite;
  // The macro takes the member names as the JSON keys, so renaming a member here changes the file
  // format too.
  BURROW_JSON_RECORD(SpriteEntry, id, sprite)
};
struct ColorEntry {
  std::string rarity;  // member name
  std::string colorMain;
  std::string colorBorder;
  std::string colorQuestion;
  BURROW_JSON_RECORD(ColorEntry, rarity, colorMain, colorBorder, colorQuestion)
};
struct TemplateEntry {
  std::string id;
  std::string objectTemplate;
  // The file's key is "template", a C++ keyword that no member can be called, so the fields are
  // listed by hand and the key is paired with objectTemplate.
  static auto JsonFields() {
    return std::tuple{engine::json::Field{"id", &TemplateEntry::id},
                      engine::json::Field{"template", &TemplateEntry::objectTemplate}};
  }
};
struct EnemyEntry {
  std::string UID;
  std::string Type;     // enemy::EnemyType member name
  std::string Faction;  // enemy::EnemyFaction member name
  std::string prefab;
  // The look, where a definition has one.
  std::optional<std::string> Model;
  std::optional<std::string> Pic;
  std::optional<bool> shouldMoveAtBattleStart;
  std::optional<std::string> DeathSFX;
  BURROW_JSON_RECORD(EnemyEntry, UID, Type, Faction, prefab, Model, Pic, shouldMoveAtBattleStart, DeathSFX)
};
struct PowerupEntry {
  std::string type;  // member name
  std::string sprite;
  std::string spriteColor;
  std::string backgroundColor;
  BURROW_JSON_RECORD(PowerupEntry, type, sprite, spriteColor, backgroundColor)
};
struct IconEntry {
  std::string type;  // member name
  std::string sprite;
  BURROW_JSON_RECORD(IconEntry, type, sprite)
};
struct EnemyIconEntry {
  int head = 0;
  int torso = 0;
  std::string faction;  // CConstants::Factions member name
  std::string icon;
  BURROW_JSON_RECORD(EnemyIconEntry, head, torso, faction, icon)
};
struct IconsEntry {
  std::vector<IconEntry> Icons;
  std::vector<EnemyIconEntry> EnemySoldierIcons;
  // The position in these three lists is the head number, so the order in the file matters and a
  // name may appear more than once.
  std::vector<std::string> RussianSoldierGenericIconsByHead;
  std::vector<std::string> GermanSoldierGenericIconsByHead;
  std::vector<std::string> JapanSoldierGenericIconsByHead;
  BURROW_JSON_RECORD(IconsEntry, Icons, EnemySoldierIcons, RussianSoldierGenericIconsByHead,
                     GermanSoldierGenericIconsByHead, JapanSoldierGenericIconsByHead)
};
struct TextColorsEntry {
  std::string _normalDamageColor;
  std::string _criticalDamageColor;
  std::string _chemicalDamageColor;
  std::string _chemicalCriticalDamageColor;
  BURROW_JSON_RECORD(TextColorsEntry, _normalDamageColor, _criticalDamageColor, _chemicalDamageColor,
                     _chemicalCriticalDamageColor)
};
struct AssetsFile {
  std::vector<SpriteEntry> lootboxAssets;
  IconsEntry _iconsManagerData;
  std::vector<ColorEntry> rarityColorAssets;
  std::vector<TemplateEntry> environmentTemplates;
  std::vector<SpriteEntry> statSprites;
  std::vector<EnemyEntry> enemyData;
  std::vector<PowerupEntry> powerupCollection;
  std::vector<SpriteEntry> craftingIcons;
  TextColorsEntry textColorsData;
  std::vector<SpriteEntry> armorIcons;
  BURROW_JSON_RECORD(AssetsFile, lootboxAssets, _iconsManagerData, rarityColorAssets, environmentTemplates,
                     statSprites, enemyData, powerupCollection, craftingIcons, textColorsData, armorIcons)
};

// ---------------------------------------------------------------- turning it into assets

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  // Being noreturn, this can end ParseMember and ParseJsonMember without a return value. A sample
  // message: assets: 'statSprites[0].sprite': no sprite name.
  throw std::runtime_error("assets: '" + where + "': " + what);
}

// Builds the place named in an error: At("enemyData", 1, "Faction") gives enemyData[1].Faction.
// Without a field the text ends at the bracket.
std::string At(const char* list, size_t i, const char* field = nullptr) {
  std::string where = std::string(list) + "[" + std::to_string(i) + "]";
  if (field) where += std::string(".") + field;
  return where;
}

// Value of one hex digit, 0 to 15, in either case: 'b' is 98 - 97 + 10 = 11. Anything else gives
// -1, which the caller has to test before combining two digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" (opaque) or "#RRGGBBAA".
engine::Color ParseColor(const std::string& text, const std::string& where) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
    Fail(where, "\"" + text + "\" is not a colour (#RRGGBB or #RRGGBBAA)");
  }
  float channels[4] = {0, 0, 0, 1};
  // Pair c sits at positions 1 + 2c and 2 + 2c. For #0000FF80 the loop runs while c * 2 + 1 is
  // below 9, so c goes from 0 to 3; the last pair is 8 and 0, giving 8 * 16 + 0 = 128 and an alpha
  // of 128 / 255, about 0.502. With 7 characters it stops after c = 2 and alpha keeps its 1.
  for (size_t c = 0; c * 2 + 1 < text.size(); ++c) {
    const int high = HexDigit(text[1 + c * 2]);
    const int low = HexDigit(text[2 + c * 2]);
    if (high < 0 || low < 0) Fail(where, "\"" + text + "\" is not a colour (#RRGGBB or #RRGGBBAA)");
    channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

template <class E>
E ParseMember(const std::string& text, const std::string& where) {
  if (auto value = assetkeys::MemberFromName<E>(text)) return *value;
  Fail(where, "\"" + text + "\" is no member name");
}

template <class E>
E ParseJsonMember(const std::string& text, const std::string& where) {
  if (auto value = engine::json::EnumFromName<E>(text)) return *value;
  Fail(where, "\"" + text + "\" is no member name");
}

// One picture per name, shared by every entry that names it.
class Sprites {
 public:
  // Makes the picture on the first request for a name; later requests get the same pointer, even
  // from another list, because LoadAssets passes one Sprites to all of them.
  engine::ui::SpriteRef Get(const std::string& name, const std::string& where) {
    if (name.empty()) Fail(where, "no sprite name");
    auto& sprite = byName_[name];
    if (!sprite) sprite = std::make_shared<const engine::Sprite>(engine::Sprite{name});
    return sprite;
  }

 private:
  std::map<std::string, engine::ui::SpriteRef> byName_;
};

// Keys must not repeat: a repeated one would hide an entry.
class UniqueKeys {
 public:
  explicit UniqueKeys(const char* list) : list_(list) {}
  void Add(const std::string& key, size_t i, const char* field) {
    if (key.empty()) Fail(At(list_, i, field), "empty");
    // insert reports false when the key is already in the set. With HC in Icons[0] and Icons[1],
    // the second Add fails at _iconsManagerData.Icons[1].type, so the later entry is the one
    // named.
    if (!seen_.insert(key).second) Fail(At(list_, i, field), "\"" + key + "\" is repeated");
  }

 private:
  const char* list_;
  std::set<std::string> seen_;
};

// Fills the given collection and hands the same pointer back, so the caller decides which concrete
// type is made: LoadAssets passes a StatsData for statSprites and a plain SpriteAssetCollection
// for the other three lists. An empty list gives an empty collection, not a null one.
std::shared_ptr<SpriteAssetCollection> MakeSprites(std::shared_ptr<SpriteAssetCollection> out,
                                                   const std::vector<SpriteEntry>& entries, const char* list,
                                                   Sprites& sprites) {
  UniqueKeys ids(list);
  for (size_t i = 0; i < entries.size(); ++i) {
    ids.Add(entries[i].id, i, "id");
    out->sprites.push_back({entries[i].id, sprites.Get(entries[i].sprite, At(list, i, "sprite"))});
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------- loading

void AssetManager::LoadAssets(std::string_view text) {
  AssetsFile file;
  try {
    file = engine::json::Parse<AssetsFile>(text);
  } catch (const engine::json::JsonError& e) {
    // Parser errors get the same type and prefix as those from Fail, so callers have one exception
    // type to catch for bad content.
    throw std::runtime_error(std::string("assets: ") + e.what());
  }
  // Lives for one load. The pictures outlast it through the pointers in the collections; a second
  // load makes new ones rather than reusing those of the first.
  Sprites sprites;

  // The four sprite lists are converted first, ahead of icons and colours, so in a text with
  // several faults the one reported need not be the first in file order.
  auto lootbox = MakeSprites(std::make_shared<SpriteAssetCollection>(), file.lootboxAssets, "lootboxAssets", sprites);
  auto stats = MakeSprites(std::make_shared<StatsData>(), file.statSprites, "statSprites", sprites);
  auto crafting = MakeSprites(std::make_shared<SpriteAssetCollection>(), file.craftingIcons, "craftingIcons", sprites);
  auto armor = MakeSprites(std::make_shared<SpriteAssetCollection>(), file.armorIcons, "armorIcons", sprites);

  auto icons = std::make_shared<IconsManagerData>();
  {
    const IconsEntry& in = file._iconsManagerData;
    UniqueKeys types("_iconsManagerData.Icons");
    for (size_t i = 0; i < in.Icons.size(); ++i) {
      const std::string where = At("_iconsManagerData.Icons", i, "type");
      types.Add(in.Icons[i].type, i, "type");
      icons->Icons.push_back({sprites.Get(in.Icons[i].sprite, At("_iconsManagerData.Icons", i, "sprite")),
                              ParseMember<CConstants::IconsType>(in.Icons[i].type, where)});
    }
    UniqueKeys looks("_iconsManagerData.EnemySoldierIcons");
    for (size_t i = 0; i < in.EnemySoldierIcons.size(); ++i) {
      const EnemyIconEntry& e = in.EnemySoldierIcons[i];
      const char* list = "_iconsManagerData.EnemySoldierIcons";
      // The slashes keep the numbers apart: head 1 with torso 12 gives 1/12/GE and head 11 with
      // torso 2 gives 11/2/GE, which would both read 112GE without them. The key spans three
      // fields, so no field is named in the error.
      looks.Add(std::to_string(e.head) + "/" + std::to_string(e.torso) + "/" + e.faction, i, nullptr);
      icons->EnemySoldierIcons.push_back({e.head, e.torso,
                                          ParseMember<CConstants::Factions>(e.faction, At(list, i, "faction")),
                                          sprites.Get(e.icon, At(list, i, "icon"))});
    }
    const std::pair<const std::vector<std::string>*, std::vector<engine::ui::SpriteRef>*> generic[] = {
        {&in.RussianSoldierGenericIconsByHead, &icons->RussianSoldierGenericIconsByHead},
        {&in.GermanSoldierGenericIconsByHead, &icons->GermanSoldierGenericIconsByHead},
        {&in.JapanSoldierGenericIconsByHead, &icons->JapanSoldierGenericIconsByHead},
    };
    for (const auto& [names, pictures] : generic) {
      for (size_t i = 0; i < names->size(); ++i) {
        // An empty name fails the load instead of being left out, which would move the heads after
        // it down by one.
        pictures->push_back(sprites.Get((*names)[i], At("_iconsManagerData.<faction>SoldierGenericIconsByHead", i)));
      }
    }
  }

  auto colors = std::make_shared<RarityColorsData>();
  {
    UniqueKeys rarities("rarityColorAssets");
    for (size_t i = 0; i < file.rarityColorAssets.size(); ++i) {
      const ColorEntry& e = file.rarityColorAssets[i];
      rarities.Add(e.rarity, i, "rarity");
      colors->colorAssets.push_back({ParseMember<ItemData::ItemRarity>(e.rarity, At("rarityColorAssets", i, "rarity")),
                                     ParseColor(e.colorMain, At("rarityColorAssets", i, "colorMain")),
                                     ParseColor(e.colorBorder, At("rarityColorAssets", i, "colorBorder")),
                                     ParseColor(e.colorQuestion, At("rarityColorAssets", i, "colorQuestion"))});
    }
  }

  auto environments = std::make_shared<EnvironmentTemplatesData>();
  {
    UniqueKeys ids("environmentTemplates");
    for (size_t i = 0; i < file.environmentTemplates.size(); ++i) {
      const TemplateEntry& e = file.environmentTemplates[i];
      ids.Add(e.id, i, "id");
      if (e.objectTemplate.empty()) Fail(At("environmentTemplates", i, "template"), "no template name");
      environments->templates.push_back({e.id, e.objectTemplate});
    }
  }

  auto enemies = std::make_shared<EnemyDatasData>();
  {
    UniqueKeys ids("enemyData");
    for (size_t i = 0; i < file.enemyData.size(); ++i) {
      const EnemyEntry& e = file.enemyData[i];
      ids.Add(e.UID, i, "UID");
      // Definitions are held by pointer because GetEnemyData hands them out as shared_ptr: a
      // caller may keep one after a later load has replaced the collection.
      auto enemy = std::make_shared<EnemyData>();
      enemy->UID = e.UID;
      enemy->Type = ParseJsonMember<enemy::EnemyType>(e.Type, At("enemyData", i, "Type"));
      enemy->Faction = ParseJsonMember<enemy::EnemyFaction>(e.Faction, At("enemyData", i, "Faction"));
      enemy->prefab = e.prefab;
      // An absent look becomes an empty string, so users of EnemyData test for emptiness, not for
      // a missing value.
      enemy->Model = e.Model.value_or("");
      enemy->Pic = e.Pic.value_or("");
      enemy->shouldMoveAtBattleStart = e.shouldMoveAtBattleStart.value_or(false);
      enemy->DeathSFX = e.DeathSFX.value_or("");
      enemies->enemyDatas.push_back(std::move(enemy));
    }
  }

  auto powerups = std::make_shared<PowerupAssetCollection>();
  {
    UniqueKeys types("powerupCollection");
    for (size_t i = 0; i < file.powerupCollection.size(); ++i) {
      const PowerupEntry& e = file.powerupCollection[i];
      types.Add(e.type, i, "type");
      powerups->powerups.push_back({ParseMember<Powerup::PowerupType>(e.type, At("powerupCollection", i, "type")),
                                    sprites.Get(e.sprite, At("powerupCollection", i, "sprite")),
                                    ParseColor(e.spriteColor, At("powerupCollection", i, "spriteColor")),
                                    ParseColor(e.backgroundColor, At("powerupCollection", i, "backgroundColor"))});
    }
  }

  auto textColors = std::make_shared<TextColorsData>();
  {
    const TextColorsEntry& e = file.textColorsData;
    textColors->_normalDamageColor = ParseColor(e._normalDamageColor, "textColorsData._normalDamageColor");
    textColors->_criticalDamageColor = ParseColor(e._criticalDamageColor, "textColorsData._criticalDamageColor");
    textColors->_chemicalDamageColor = ParseColor(e._chemicalDamageColor, "textColorsData._chemicalDamageColor");
    textColors->_chemicalCriticalDamageColor =
        ParseColor(e._chemicalCriticalDamageColor, "textColorsData._chemicalCriticalDamageColor");
  }

  // Everything read: only now replace what the registry had.
  lootboxAssets = std::move(lootbox);
  _iconsManagerData = std::move(icons);
  rarityColorAssets = std::move(colors);
  environmentTemplates = std::move(environments);
  statSprites = std::move(stats);
  enemyData = std::move(enemies);
  powerupCollection = std::move(powerups);
  craftingIcons = std::move(crafting);
  textColorsData = std::move(textColors);
  armorIcons = std::move(armor);
}

bool AssetManager::LoadAssetsFile(const std::filesystem::path& path, std::string& error) {
  bool missing = false;
  const std::optional<std::string> text = engine::ReadWholeFile(path, missing, error);
  if (!text) {
    if (missing) error = "no assets file at " + path.string();
    return false;
  }
  try {
    LoadAssets(*text);
  } catch (const std::exception& e) {
    // The path goes in front of the place LoadAssets names, so the message leads to both file and
    // entry. Catching std::exception also covers failures other than bad content, such as running
    // out of memory.
    error = path.string() + ": " + e.what();
    return false;
  }
  return true;
}

void AssetManager::Awake() {
  engine().DontDestroyOnLoad(gameObject());
  // The search finds this component too, so a count of 1 means it is alone and 2 means another
  // registry came first. The destroy call has to stay last, since this object may be gone when it
  // returns.
  if (engine().FindObjectsOfType<AssetManager>().size() > 1) engine().DestroyImmediate(gameObject());
}

// ---------------------------------------------------------------- lookups

namespace {

// A registry without one of its collections answers none: the scene set-up is at fault.
template <class T>
T* Collection(const std::shared_ptr<T>& collection, const char* name) {
  // Logged on each lookup that meets the null pointer, not once. The caller gets a raw pointer
  // that stays good while the registry keeps its collection, so it should not be stored.
  if (!collection) Log::Error(std::string("<b>AssetManager</b> - no ") + name + " set");
  return collection.get();
}

}  // namespace

engine::ui::SpriteRef AssetManager::GetLootboxSprite(const std::string& id) {
  auto* c = Collection(lootboxAssets, "lootboxAssets");
  return c ? c->GetSprite(id) : nullptr;
}

engine::ui::SpriteRef AssetManager::GetIconByType(CConstants::IconsType iconType) {
  auto* c = Collection(_iconsManagerData, "_iconsManagerData");
  return c ? c->GetIconByType(iconType) : nullptr;
}

engine::Color AssetManager::GetRarityColor(ItemData::ItemRarity rarity) {
  auto* c = Collection(rarityColorAssets, "rarityColorAssets");
  return c ? c->GetRarityColor(rarity) : engine::Color::clear();
}

engine::Color AssetManager::GetRarityBorderColor(ItemData::ItemRarity rarity) {
  auto* c = Collection(rarityColorAssets, "rarityColorAssets");
  return c ? c->GetRarityBorderColor(rarity) : engine::Color::clear();
}

engine::Color AssetManager::GetRarityQuestionColor(ItemData::ItemRarity rarity) {
  auto* c = Collection(rarityColorAssets, "rarityColorAssets");
  return c ? c->GetRarityQuestionColor(rarity) : engine::Color::clear();
}

std::optional<std::string> AssetManager::GetEnvironment(const std::string& id) {
  auto* c = Collection(environmentTemplates, "environmentTemplates");
  return c ? c->GetTemplate(id) : std::nullopt;
}

std::optional<std::string> AssetManager::GetRandomEnvironment() {
  auto* c = Collection(environmentTemplates, "environmentTemplates");
  if (!c || c->templates.empty()) return std::nullopt;
  // The upper bound is the size, which is no valid index, so this relies on Range leaving it out:
  // with one template the call is Range(0, 1) and pick must be 0. The empty case has returned
  // above.
  const int pick = engine::SharedRandom().Range(0, static_cast<int>(c->templates.size()));
  return c->templates[static_cast<size_t>(pick)].objectTemplate;
}

engine::ui::SpriteRef AssetManager::GetStatSprite(const std::string& id) {
  auto* c = Collection(statSprites, "statSprites");
  return c ? c->GetSprite(id) : nullptr;
}

std::shared_ptr<const EnemyData> AssetManager::GetEnemyData(const std::string& enemyId) {
  auto* c = Collection(enemyData, "enemyData");
  return c ? c->GetEnemyData(enemyId) : nullptr;
}

std::shared_ptr<const EnemyData> AssetManager::GetEnemyData(enemy::EnemyType type, enemy::EnemyFaction faction) {
  auto* c = Collection(enemyData, "enemyData");
  return c ? c->GetEnemyData(type, faction) : nullptr;
}

std::shared_ptr<const EnemyData> AssetManager::GetEnemyData(const titledata::EnemyConfig& enemyConfig) {
  // Both texts are turned into members before the search, so an unknown name throws here and the
  // overload taking type and faction is not reached.
  const enemy::EnemyType type = enemyConfig.GetEnemyType();
  const enemy::EnemyFaction faction = enemyConfig.GetEnemyFaction();
  return GetEnemyData(type, faction);
}

void AssetManager::GetPowerupAsset(Powerup::PowerupType type, engine::ui::SpriteRef& sprite,
                                   engine::Color& spriteColor, engine::Color& backgroundColor) {
  if (auto* c = Collection(powerupCollection, "powerupCollection")) {
    c->GetPowerupAsset(type, sprite, spriteColor, backgroundColor);
    return;
  }
  // Without the collection the outputs are still written, so a caller that reuses its variables
  // does not go on showing the previous power-up.
  sprite = nullptr;
  spriteColor = engine::Color::clear();
  backgroundColor = engine::Color::clear();
}

engine::ui::SpriteRef AssetManager::GetCraftingSprite(crafting::WeaponCraftingType weaponCraftingType) {
  auto* c = Collection(craftingIcons, "craftingIcons");
  // One collection holds three kinds of id, told apart by prefix: RANGED looks up W_RANGED, an
  // outfit's CHEMICAL looks up O_CHEMICAL, and a rarity has none. Renaming a member therefore
  // breaks the match with the ids in the file.
  return c ? c->GetSprite("W_" + assetkeys::MemberName(weaponCraftingType)) : nullptr;
}

engine::ui::SpriteRef AssetManager::GetCraftingSprite(ItemData::ClothType armorCraftingType) {
  auto* c = Collection(craftingIcons, "craftingIcons");
  return c ? c->GetSprite("O_" + assetkeys::MemberName(armorCraftingType)) : nullptr;
}

engine::ui::SpriteRef AssetManager::GetBlueprintSprite(ItemData::ItemRarity rarity) {
  auto* c = Collection(craftingIcons, "craftingIcons");
  return c ? c->GetSprite(assetkeys::MemberName(rarity)) : nullptr;
}

engine::ui::SpriteRef AssetManager::GetArmorIcon(const std::string& id) {
  auto* c = Collection(armorIcons, "armorIcons");
  return c ? c->GetSprite(id) : nullptr;
}

engine::Color AssetManager::GetDamageTextColor(CConstants::DamageTypes tDamagetype) {
  auto* c = Collection(textColorsData, "textColorsData");
  return c ? c->GetColor(tDamagetype) : engine::Color::clear();
}

}  // namespace burrow
