/*
 * Builds one row of market slots for each money, food and gunpowder pack of the title data and
 * shows one of the three lists at a time. Opening the market on a pack focus makes the slots if
 * they are not there yet, activates that section's list, writes its title and enables the canvas.
 * Any other focus hides the screen. The section number indexes the lists, templates and slots
 * alike, so the three must keep the same order.
 */
#include "market/MarketPackSlots.h"

#include <algorithm>
#include <cctype>

#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "core/ResourceWords.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "market/MarketManager.h"
#include "market/SlotMarketCurrencyPack.h"

namespace burrow {

std::optional<MarketPackSlots::Section> MarketPackSlots::SectionOf(MarketFocusType focus) {
  switch (focus) {
    case MarketFocusType::MONEY: return Section::SC;
    case MarketFocusType::FOOD: return Section::FOOD;
    case MarketFocusType::GUNPOWDER: return Section::GUNPOWDER;
    default: return std::nullopt;
  }
}

std::string MarketPackSlots::SectionTitle(Section section) {
  std::string word = section == Section::SC     ? ResourceWords::kMoney
                     : section == Section::FOOD ? ResourceWords::kFood
                                                : ResourceWords::kGunpowder;
  // The lambda takes unsigned char because std::toupper is undefined for a negative char.
  std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::toupper(c); });
  return word;
}

void MarketPackSlots::Awake() {
  // Hiding is done through the canvas alone, so the component keeps its event handlers and can
  // open again.
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    _canvas = canvas->refAs<engine::ui::Canvas>();
    canvas->set_enabled(false);
  }
  GameEvents::OnInitialized.Add(this, &MarketPackSlots::Init);
  GameEvents::OnOpenMarket.Add(this, &MarketPackSlots::Open);
  GameEvents::OnCloseMarket.Add(this, &MarketPackSlots::Close);
  GameEvents::OnCloseMarketFromOutside.Add(this, &MarketPackSlots::Close);
}

void MarketPackSlots::OnDestroy() {
  GameEvents::OnInitialized.Remove(this, &MarketPackSlots::Init);
  GameEvents::OnOpenMarket.Remove(this, &MarketPackSlots::Open);
  GameEvents::OnCloseMarket.Remove(this, &MarketPackSlots::Close);
  GameEvents::OnCloseMarketFromOutside.Remove(this, &MarketPackSlots::Close);
}

void MarketPackSlots::Init() {
  if (_initialized) return;
  // Set before the sections are made, so slots are never made twice, whether OnInitialized or Open
  // comes first.
  _initialized = true;
  for (size_t i = 0; i < kSections; ++i) MakeSection(static_cast<Section>(i));
}

void MarketPackSlots::MakeSection(Section section) {
  const size_t index = static_cast<size_t>(section);
  engine::GameObject* list = _lists[index].get();
  if (!list) return;
  const auto& packs = TitleData::storeData.storePacksData;
  const std::vector<titledata::CurrencyExchangeItem>& items = section == Section::SC     ? packs.shopConversionSC
                                                              : section == Section::FOOD ? packs.shopConversionFood
                                                                                         : packs.shopConversionGunpowder;
  const MarketManager* market = MarketManager::Instance();
  // One row each, top to bottom; a short list keeps rows of a fifth of the list.
  const float step = 1.0f / static_cast<float>(std::max<size_t>(items.size(), 5));
  for (size_t i = 0; i < items.size(); ++i) {
    engine::GameObject* object = engine().Instantiate(_slotTemplates[index]);
    SlotMarketExchangePack* slot = object ? object->GetComponent<SlotMarketExchangePack>() : nullptr;
    if (!slot) {
      engine::Log::Error("No pack slot in the template " + _slotTemplates[index]);
      if (object) engine().Destroy(*object);
      // Every row of a section uses the same template, so the rest are given up too. Other
      // sections are still made.
      return;
    }
    object->SetParent(list);
    if (auto* rect = object->GetComponent<engine::ui::RectTransform>()) {
      rect->anchorMin = {0.02f, 1.0f - step * static_cast<float>(i + 1)};
      rect->anchorMax = {0.98f, 1.0f - step * static_cast<float>(i)};
      // The anchors stretch with the list, so this is relative to them: each row is 16 units
      // shorter than its share, which leaves a gap between rows.
      rect->sizeDelta = {0, -16};
      rect->set_anchoredPosition({});
    }
    const MarketManager::PackInfo info = market ? market->GetCurrencyPackInfo(items[i].id) : MarketManager::PackInfo{};
    slot->Init(items[i], info.title, info.preview);
    slots_[index].push_back(slot->refAs<SlotMarketExchangePack>());
  }
}

bool MarketPackSlots::Shown() const { return _canvas && _canvas->enabled(); }

void MarketPackSlots::Open(MarketFocusType focus) {
  const std::optional<Section> section = SectionOf(focus);
  if (!section) {
    Close();
    return;
  }
  Init();
  // Kept after Close; ShownSection hides it while the canvas is off.
  shown_ = section;
  for (size_t i = 0; i < kSections; ++i) layout::SetActive(_lists[i], i == static_cast<size_t>(*section));
  layout::SetText(_txtTitle, SectionTitle(*section));
  if (_canvas) _canvas->set_enabled(true);
}

void MarketPackSlots::Close() {
  if (_canvas) _canvas->set_enabled(false);
}

}  // namespace burrow
