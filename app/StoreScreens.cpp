/*
 * Supplies the market's pack lists with a row template for each kind of pack and with the titles
 * and pictures of the packs. LookOf holds what differs between kinds, and PackRow turns such a
 * Look into a row for the given slot component. BuildStoreScreens only registers the factories; a
 * row is built when the engine makes an object from its template. StorePacksInfo is independent of
 * that and returns plain data, sharing the icons and words of LookOf for the three kinds sold for
 * gold.
 */
#include "app/StoreScreens.h"

#include <memory>
#include <string>

#include "core/CConstants.h"
#include "core/IconsManagerData.h"
#include "core/PopupLayout.h"
#include "core/ResourceWords.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "market/SlotMarketCurrencyPack.h"

namespace burrow {

namespace {

using namespace layout;
using engine::Color;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

constexpr Color kRowColor{0.2f, 0.22f, 0.28f, 1};
constexpr Color kTitleColor{1, 0.82f, 0.3f, 1};
constexpr Color kBuyColor{0.3f, 0.55f, 0.35f, 1};
constexpr Color kPreviewColor{0.85f, 0.8f, 0.6f, 1};

// The text may be empty, as for titles, amounts and prices: the slot keeps a ref to such a text
// and sets it later, while units and currencies are fixed here.
Text& Reading(engine::GameObject& parent, const std::string& name, const std::string& text, int fontSize,
              engine::Vector2 min, engine::Vector2 max) {
  Text& t = Label(parent, name, text);
  t.fontSize = fontSize;
  t.raycastTarget = false;
  Place(t.gameObject(), min, max);
  return t;
}

enum class Kind { HC, SC, FOOD, GUNPOWDER };

struct Look {
  const char* templatePath;
  const char* word;      // what the amount counts
  const char* icon;
  const char* currency;  // what the price is in; none for real money
};

// Real money is marked by an empty currency string, never by null, because PackRow reads its first
// character to choose the price layout.
Look LookOf(Kind kind) {
  switch (kind) {
    case Kind::HC: return {kHcPackSlotTemplate, ResourceWords::kGold, "icon_hc", ""};
    case Kind::SC: return {kScPackSlotTemplate, ResourceWords::kMoney, "icon_sc", ResourceWords::kGold};
    case Kind::FOOD: return {kFoodPackSlotTemplate, ResourceWords::kFood, "icon_food", ResourceWords::kGold};
    case Kind::GUNPOWDER:
      return {kGunpowderPackSlotTemplate, ResourceWords::kGunpowder, "icon_gunpowder", ResourceWords::kGold};
  }
  return {};
}

// Pairs each resource type with its sprite. The list is built once per BuildStoreScreens call and
// shared by the four factories and their rows, so a change to it would show in all of them.
std::shared_ptr<IconsManagerData> FlyingIcons() {
  auto icons = std::make_shared<IconsManagerData>();
  using Icon = CConstants::IconsType;
  for (const auto& [type, name] : {std::pair{Icon::HC, "icon_hc"}, std::pair{Icon::SC, "icon_sc"},
                                   std::pair{Icon::FOOD, "icon_food"}, std::pair{Icon::GUNPOWDER, "icon_gunpowder"}}) {
    icons->Icons.push_back({Sprite(name), type});
  }
  return icons;
}

// A pack's row: its picture, its title over its amount, and the buy button with the price.
template <class Slot>
void PackRow(engine::GameObject& row, const Look& look, const std::shared_ptr<IconsManagerData>& icons) {
  row.AddComponent<RectTransform>();
  Image& back = row.AddComponent<Image>();
  back.color = kRowColor;
  back.raycastTarget = false;
  auto& slot = row.AddComponent<Slot>();
  slot._iconsManagerData = icons;
  Image& preview = Child(row, "Preview").AddComponent<Image>();
  preview.color = kPreviewColor;
  preview.raycastTarget = false;
  preview.preserveAspect = true;
  preview.sprite = Sprite(look.icon);
  Place(preview.gameObject(), {0.02f, 0.15f}, {0.16f, 0.85f});
  slot._imgPreview = preview.refAs<Image>();
  // The picture's own rect is the starting point of the purchase animation, so moving the preview
  // moves that start too.
  slot._startPivotForPurchaseAnimation = Rect(preview.gameObject()).refAs<RectTransform>();
  Text& title = Reading(row, "Title", "", 36, {0.19f, 0.5f}, {0.62f, 0.95f});
  title.color = kTitleColor;
  slot._txtTitle = title.refAs<Text>();
  slot._txtAmount = Reading(row, "Amount", "", 40, {0.19f, 0.05f}, {0.42f, 0.5f}).refAs<Text>();
  Reading(row, "Unit", look.word, 32, {0.42f, 0.05f}, {0.62f, 0.5f});
  Button& buy = Child(row, "Buy").AddComponent<Button>();
  Image& buyBack = buy.gameObject().AddComponent<Image>();
  buyBack.color = kBuyColor;
  Place(buy.gameObject(), {0.65f, 0.12f}, {0.98f, 0.88f});
  // With a currency the price takes the left half of the button and the word the right: a food
  // pack shows its number beside the word for gold. Without one the price has the full width, as
  // the store's price text brings its own currency.
  if (*look.currency) {
    slot._txtPrice = Reading(buy.gameObject(), "Price", "", 40, {0.04f, 0}, {0.5f, 1}).refAs<Text>();
    Reading(buy.gameObject(), "Currency", look.currency, 32, {0.5f, 0}, {0.96f, 1});
  } else {
    // A real-money price, named apart from the prices in the game's currencies.
    slot._txtPrice = Reading(buy.gameObject(), "Store Price", "", 40, {0.04f, 0}, {0.96f, 1}).refAs<Text>();
  }
  slot._buyButton = buy.refAs<Button>();
}

}  // namespace

// Lists five gold packs, then three sizes for each of the other three kinds, fourteen entries in
// all. The ids are the keys that must match the catalog's, so renaming one here cuts the pack off
// from its title and picture.
std::vector<MarketManager::PackInfo> StorePacksInfo() {
  std::vector<MarketManager::PackInfo> info;
  const std::string gold = ResourceWords::kGold;
  for (const auto& [id, title] : {std::pair{"pouch", "Pouch of "}, std::pair{"satchel", "Satchel of "},
                                  std::pair{"chest", "Chest of "}, std::pair{"crate", "Crate of "},
                                  std::pair{"vault", "Vault of "}}) {
    // Both additions rely on a std::string operand, since id and title are plain character
    // pointers. The first pack becomes "com.burrow.hc.pouch", titled "Pouch of " plus the word for
    // gold.
    info.push_back({std::string("com.burrow.hc.") + id, Sprite("icon_hc"), title + gold});
  }
  for (Kind kind : {Kind::SC, Kind::FOOD, Kind::GUNPOWDER}) {
    const Look look = LookOf(kind);
    // For Kind::FOOD the prefix gives food_pack_small, food_pack_half and food_pack_fill.
    const std::string prefix = kind == Kind::SC ? "sc" : kind == Kind::FOOD ? "food" : "gunpowder";
    const std::string word = look.word;
    info.push_back({prefix + "_pack_small", Sprite(look.icon), "Small " + word + " Pack"});
    info.push_back({prefix + "_pack_half", Sprite(look.icon), "Large " + word + " Pack"});
    info.push_back({prefix + "_pack_fill", Sprite(look.icon), "Fill the Storage"});
  }
  return info;
}

void BuildStoreScreens(engine::Engine& engine) {
  const std::shared_ptr<IconsManagerData> icons = FlyingIcons();
  const auto row = [&engine, &icons](Kind kind, auto make) {
    const Look look = LookOf(kind);
    // A template already registered under this path is kept, so calling the builder again changes
    // nothing.
    if (engine.HasTemplate(look.templatePath)) return;
    // The factory outlives this call, so it copies the look, the function pointer and the shared
    // pointer, which keeps the icons alive for later rows.
    engine.RegisterTemplate(look.templatePath, [look, icons, make](engine::GameObject& o) { make(o, look, icons); });
  };
  // Kind and slot type are paired by hand: the PackRow instances share one signature, so the
  // compiler wouldn't notice a mismatch.
  row(Kind::HC, &PackRow<SlotMarketHCPack>);
  row(Kind::SC, &PackRow<SlotMarketSCPack>);
  row(Kind::FOOD, &PackRow<SlotMarketFoodPack>);
  row(Kind::GUNPOWDER, &PackRow<SlotMarketGunpowderPack>);
}

}  // namespace burrow
