#include "app/StoreScreens.h"

#include <memory>
#include <string>

#include "core/CConstants.h"
#include "core/GameEvents.h"
#include "core/IconsManagerData.h"
#include "core/PopupLayout.h"
#include "core/ResourceWords.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "market/MarketPackSlots.h"
#include "market/SlotMarketCurrencyPack.h"
#include "ui/GameHUD.h"

namespace burrow {

namespace {

using namespace layout;
using engine::Color;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using Section = MarketPackSlots::Section;

constexpr Color kShadeColor{0, 0, 0, 0.85f};
constexpr Color kSheetColor{0.13f, 0.15f, 0.2f, 1};
constexpr Color kRowColor{0.2f, 0.22f, 0.28f, 1};
constexpr Color kTitleColor{1, 0.82f, 0.3f, 1};
constexpr Color kBuyColor{0.3f, 0.55f, 0.35f, 1};
constexpr Color kCloseColor{0.35f, 0.35f, 0.38f, 1};
constexpr Color kPreviewColor{0.85f, 0.8f, 0.6f, 1};

Text& Reading(engine::GameObject& parent, const std::string& name, const std::string& text, int fontSize,
              engine::Vector2 min, engine::Vector2 max) {
  Text& t = Label(parent, name, text);
  t.fontSize = fontSize;
  t.raycastTarget = false;
  Place(t.gameObject(), min, max);
  return t;
}

struct SectionLook {
  const char* templatePath;
  const char* word;  // what the amount counts
  const char* icon;
};

SectionLook LookOf(Section section) {
  switch (section) {
    case Section::SC: return {"Store/SlotMarketSCPack", ResourceWords::kMoney, "icon_sc"};
    case Section::FOOD: return {"Store/SlotMarketFoodPack", ResourceWords::kFood, "icon_food"};
    case Section::GUNPOWDER: return {"Store/SlotMarketGunpowderPack", ResourceWords::kGunpowder, "icon_gunpowder"};
  }
  return {};
}

std::shared_ptr<IconsManagerData> FlyingIcons() {
  auto icons = std::make_shared<IconsManagerData>();
  using Icon = CConstants::IconsType;
  for (const auto& [type, name] :
       {std::pair{Icon::SC, "icon_sc"}, std::pair{Icon::FOOD, "icon_food"}, std::pair{Icon::GUNPOWDER, "icon_gunpowder"}}) {
    icons->Icons.push_back({Sprite(name), type});
  }
  return icons;
}

// A pack's row: its picture, its title over its amount, and the buy button with the price.
template <class Slot>
void PackRow(engine::GameObject& row, const SectionLook& look, const std::shared_ptr<IconsManagerData>& icons) {
  row.AddComponent<RectTransform>();
  Image& back = row.AddComponent<Image>();
  back.color = kRowColor;
  back.raycastTarget = false;
  auto& slot = row.AddComponent<Slot>();
  slot._iconsManagerData = icons;
  Image& preview = Child(row, "Preview").AddComponent<Image>();
  preview.color = kPreviewColor;
  preview.raycastTarget = false;
  preview.sprite = Sprite(look.icon);
  Place(preview.gameObject(), {0.02f, 0.15f}, {0.16f, 0.85f});
  slot._imgPreview = preview.refAs<Image>();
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
  slot._txtPrice = Reading(buy.gameObject(), "Price", "", 40, {0.04f, 0}, {0.5f, 1}).refAs<Text>();
  Reading(buy.gameObject(), "Currency", ResourceWords::kGold, 32, {0.5f, 0}, {0.96f, 1});
  slot._buyButton = buy.refAs<Button>();
}

}  // namespace

std::vector<MarketManager::PackInfo> StorePacksInfo() {
  std::vector<MarketManager::PackInfo> info;
  for (Section section : {Section::SC, Section::FOOD, Section::GUNPOWDER}) {
    const SectionLook look = LookOf(section);
    const std::string prefix = section == Section::SC ? "sc" : section == Section::FOOD ? "food" : "gunpowder";
    const std::string word = look.word;
    info.push_back({prefix + "_pack_small", Sprite(look.icon), "Small " + word + " Pack"});
    info.push_back({prefix + "_pack_half", Sprite(look.icon), "Large " + word + " Pack"});
    info.push_back({prefix + "_pack_fill", Sprite(look.icon), "Fill the Storage"});
  }
  return info;
}

void BuildStoreScreens(engine::Engine& engine) {
  const std::shared_ptr<IconsManagerData> icons = FlyingIcons();
  const auto row = [&engine, &icons](Section section, auto make) {
    const SectionLook look = LookOf(section);
    engine.RegisterTemplate(look.templatePath, [look, icons, make](engine::GameObject& o) { make(o, look, icons); });
  };
  row(Section::SC, &PackRow<SlotMarketSCPack>);
  row(Section::FOOD, &PackRow<SlotMarketFoodPack>);
  row(Section::GUNPOWDER, &PackRow<SlotMarketGunpowderPack>);

  // Under the HUD's header, whose counters show the totals the packs fill and switch sections.
  engine::GameObject& root = Overlay(engine, "MarketPacks", 700);
  root.SetActive(false);
  auto& packs = root.AddComponent<MarketPackSlots>();
  engine::GameObject& shade = Child(root, "Backdrop");
  Place(shade, {0, 0}, {1, GameHUD::kHeaderBottom});
  shade.AddComponent<Image>().color = kShadeColor;
  engine::GameObject& sheet = Child(root, "Content");
  Place(sheet, {0.03f, 0.02f}, {0.97f, GameHUD::kHeaderBottom - 0.01f});
  sheet.AddComponent<Image>().color = kSheetColor;
  Text& title = Reading(sheet, "Title", "", 56, {0, 0.91f}, {1, 0.99f});
  title.color = kTitleColor;
  packs._txtTitle = title.refAs<Text>();
  for (Section section : {Section::SC, Section::FOOD, Section::GUNPOWDER}) {
    const size_t i = static_cast<size_t>(section);
    engine::GameObject& list = Child(sheet, MarketPackSlots::SectionTitle(section) + " Packs");
    Place(list, {0, 0.12f}, {1, 0.9f});
    packs._lists[i] = list.ref();
    packs._slotTemplates[i] = LookOf(section).templatePath;
  }
  Button& close = LabelledButton(sheet, "Close", "Close");
  close.gameObject().AddComponent<Image>().color = kCloseColor;
  if (auto* label = close.gameObject().GetComponentInChildren<Text>()) label->raycastTarget = false;
  Place(close.gameObject(), {0.3f, 0.02f}, {0.7f, 0.09f});
  // The packs stand over the market opened on their section: closing them closes both.
  close.onClick.AddSceneListener([] {
    GameEvents::OnCloseMarketFromOutside.Invoke();
    GameEvents::OnCloseMarket.Invoke();
  });
  packs._btnClose = close.refAs<Button>();
  root.SetActive(true);
}

}  // namespace burrow
