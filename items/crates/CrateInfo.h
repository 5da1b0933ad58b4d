#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/ItemData.h"
#include "backend/records/SlotData.h"
#include "backend/records/TitleDataRecordsStore.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "platform/RewardedVideo.h"

namespace engine::ui {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace engine::ui

namespace burrow {

// Range texts: one value, or the first and second element in the pop-up's form.
struct CrateRangeText {
  // "50" or "[50 - 80]".
  static std::string Plain(const std::vector<int>& range);
  // As Plain, with group separators: "1,000" or "[1,000 - 2,500]".
  static std::string Grouped(const std::vector<int>& range);
};

// The reward record of a crate or lootbox for the player's level.
titledata::LootboxReward CrateRewardForPlayerLevel(const std::vector<titledata::RewardPerLevel>& boxReward,
                                                   const std::string& what, std::string* rewardId = nullptr);

// Free places in the item storage; none with an error line when there is no item model.
int FreeStoragePlaces();

// One rarity row of a reward's item contents.
class CrateInfoSlotItem : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _txtName;
  engine::Ref<engine::ui::Text> _txtAmount;
  engine::Ref<engine::ui::Image> _imgBackground;
  engine::Ref<engine::ui::Image> _imgBorder;
  engine::Ref<engine::ui::Image> _imgQuestion;

  void SetData(ItemData::ItemRarity itemRarity, const std::string& text);
  void SetData(const std::string& rarityName, int amount, engine::Color colorRarity, engine::Color colorBorder,
               engine::Color colorQuestion);
};

// Fills rarity rows from a reward's catalog container, else shows its description.
void FillRarityRows(const titledata::LootboxReward& reward, const std::vector<engine::Ref<CrateInfoSlotItem>>& rows,
                    engine::ui::Text* description);

// The currency and blueprint rows of the lootbox pop-up.
class CrateCurrencyContentDisplay : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> foodRewardText, scRewardText, hcRewardText, gunpowderRewardText;
  engine::Ref<engine::ui::Text> commonBlueprintRewardText, uncommonBlueprintRewardText, rareBlueprintRewardText,
      epicBlueprintRewardText, legendaryBlueprintRewardText;

  void SetTextFromReward(const titledata::LootboxReward& reward);
  static bool HasReward(const std::vector<int>& range) { return titledata::LootboxReward::HasReward(range); }
};

// The pop-up of one market crate slot.
class PopupCrateInfo : public engine::Component {
 public:
  static constexpr const char* currencyRewardDisplayFormat = "[{0} - {1}]";
  using AdCallback = std::function<void(platform::ShowResult)>;
  // Shows a rewarded advert (the market's advert manager, which sits above); unset: none is
  // ever ready.
  static inline std::function<void(AdCallback)> showRewardedAd;
  static inline std::function<void(engine::ui::Canvas&, engine::Transform&)> animateOpen;

  engine::Ref<engine::GameObject> _content;
  engine::Ref<engine::ui::Text> _txtName;
  engine::Ref<engine::ui::Image> _imgCrate;
  engine::Ref<engine::ui::Text> foodRewardText, scRewardText, hcRewardText;
  std::vector<engine::Ref<CrateInfoSlotItem>> _items;
  engine::Ref<engine::ui::Text> _crateContentDescription;
  engine::Ref<engine::ui::Button> _btnOpen, _btnClose, _btnTapToClose, _btnWatchAd;
  engine::Ref<engine::ui::Text> _txtUnavailableInfo, _txtUnavailableAdsInfo;
  engine::Color _availableColor = engine::Color::white();
  engine::Color _unavailableColor = engine::Color::white();

  void OpenPopup(SlotCrateData& data);
  void Open();
  void WatchAd();
  void Close();
  void HidePopup();
  void AcceptResourceCapacityWarning();
  void RefuseResourceCapacityWarning();
  void FTUEEnableOpenCrateButton();
  void FTUEDisableButtons();
  void FTUEResetState();

  bool Shown() const;
  const SlotCrateData* Data() const { return _data ? &*_data : nullptr; }
  float RemainingTime() const { return _remainingTimeToBeAvailable; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void LoadInfo();
  void OpenCrate();
  void OpenNow();
  void OnWatchedAdCallback(platform::ShowResult result);
  void EnableCrateToBeOpen();
  void OpenButtonDisabled();
  void ShowWatchAdButton();
  void ShowRemainingAds();
  void CloseFromOutside();
  titledata::LootboxReward Reward() const;

  engine::Ref<engine::ui::Canvas> _canvas;
  // A copy: the market may rebuild its slots while the pop-up still counts down; the market
  // finds its own slot again by the type that the events carry.
  std::optional<SlotCrateData> _data;
  float _remainingTimeToBeAvailable = 0;
  bool _ftueState = false;
};

// The pop-up of one lootbox of the market.
class PopupLootboxInformation : public engine::Component {
 public:
  static constexpr const char* freeCost = "FREE";
  static constexpr const char* currencyRewardDisplayFormat = "[{0:n0} - {1:n0}]";

  engine::Ref<engine::ui::Text> titleText;
  engine::Ref<engine::ui::Image> lootboxImage;
  engine::Ref<CrateCurrencyContentDisplay> gridDisplay, verticalDisplay;
  std::vector<engine::Ref<CrateInfoSlotItem>> _items;
  engine::Ref<engine::ui::Text> contentsDescriptionText;
  engine::Ref<engine::ui::Button> buyButton;
  engine::Ref<engine::ui::Image> costCurrencyIconImage;
  engine::Ref<engine::ui::Text> costText;
  std::vector<engine::Ref<engine::ui::Button>> closeButtons;

  void OnViewLootboxInfo(titledata::LootboxData data);
  void OpenPopup();
  void ClosePopup();
  void HandleBuyLootboxButtonClicked();
  void ConfirmPurchaseLootbox();
  void CancelPurchaseLootbox();

  bool Shown() const;
  const std::string& CurrencyCode() const { return currencyCode; }
  int CurrencyCost() const { return currencyCost; }
  const std::string& RewardId() const { return rewardId; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::ui::Canvas> _canvas;
  titledata::LootboxData lootboxData;
  std::string lootboxId;
  std::string rewardId;
  std::string currencyCode;
  int currencyCost = 0;
  uint64_t buyListener_ = 0;
  std::vector<uint64_t> closeListeners_;
};

}  // namespace burrow
