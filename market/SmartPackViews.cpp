#include "market/SmartPackViews.h"

namespace burrow {

void FillSmartPackSlots(const catalog::SmartPack&, const std::vector<engine::Ref<SmartPackItem>>&,
                        const IconsManagerData*) {}
std::string SmartPackCountdown(int64_t) { return {}; }
std::string SmartPackPrice(const std::string&, int) { return {}; }

bool SmartPackPopup::ShowSmartPack(const std::string&) { return false; }
void SmartPackPopup::BuyPackButtonPressed() {}
void SmartPackPopup::Close() {}
void SmartPackPopup::HideAllSlotItems() {}
bool SmartPackPopup::visible() const { return false; }
void SmartPackPopup::Awake() {}
void SmartPackPopup::Update() {}

bool MarketSmartPackSlot::ShowSmartPack() { return false; }
void MarketSmartPackSlot::BuyPackButtonPressed() {}
void MarketSmartPackSlot::DisableSlotOffer() {}
void MarketSmartPackSlot::HideAllSlotItems() {}
void MarketSmartPackSlot::Update() {}

void SmartPackButton::Init(SmartPacksManager*) {}
bool SmartPackButton::SetButton(const ActivePacks&) { return false; }
void SmartPackButton::ButtonPressed() {}
void SmartPackButton::Update() {}

void SmartPackButtons::Init(SmartPacksManager*) {}
void SmartPackButtons::CheckPacks() {}
void SmartPackButtons::ShowContent() {}
void SmartPackButtons::HideContent() {}
void SmartPackButtons::DisableAllButtons() {}
void SmartPackButtons::OpenInventory() {}
void SmartPackButtons::CloseInventory() {}
void SmartPackButtons::ScreenHasChanged(ScreenType) {}
void SmartPackButtons::Awake() {}
void SmartPackButtons::OnDestroy() {}

}  // namespace burrow
