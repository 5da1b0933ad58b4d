#pragma once

#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace burrow {

class PlayerData;
class TextNumericUpdateAnimated;

// A capped resource's counter: the amount counting to each new total, "/" and the
// capacity, and a bar of amount over capacity. It redraws on the resource's events only.
class CurrencyHUD : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> currentCurrencyText;  // carries a TextNumericUpdateAnimated
  engine::Ref<engine::ui::Text> maxCapacityText;
  engine::Ref<engine::ui::Image> _imgProgressBarFill;

  void OnCurrencyHasChanged();
  // The argument is not trusted: the capacity is read again.
  virtual void OnMaxCapacityHasChanged(int maxAmount);

 protected:
  virtual void SubscribeToCurrency() = 0;
  virtual void UnsubscribeToCurrency() = 0;
  virtual int GetCurrency() const = 0;
  virtual int GetMaxCapacity() const = 0;

  void Awake() override { SubscribeToCurrency(); }
  void Start() override { OnCurrencyHasChanged(); }
  void OnDestroy() override { UnsubscribeToCurrency(); }

  void UpdateText();
  void UpdateProgressBar();

 private:
  TextNumericUpdateAnimated* AnimatedText();
  engine::Ref<TextNumericUpdateAnimated> _animatedText;
};

class CurrencyHUD_SC : public CurrencyHUD {
 protected:
  void SubscribeToCurrency() override;
  void UnsubscribeToCurrency() override;
  int GetCurrency() const override;
  int GetMaxCapacity() const override;
};

class CurrencyHUD_Food : public CurrencyHUD {
 protected:
  void SubscribeToCurrency() override;
  void UnsubscribeToCurrency() override;
  int GetCurrency() const override;
  int GetMaxCapacity() const override;
};

class CurrencyHUD_Gunpowder : public CurrencyHUD {
 protected:
  void SubscribeToCurrency() override;
  void UnsubscribeToCurrency() override;
  int GetCurrency() const override;
  int GetMaxCapacity() const override;
};

// Hard currency has no cap: a plain number, written at once.
class MainHardCurrencyHUD : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _txtAmount;

  void ConsumeHardCurrency() { Write(); }
  void GetHardCurrency() { Write(); }

 protected:
  void Awake() override;
  void OnEnable() override { HardCurrencyHasChanged(); }
  void OnDestroy() override;

 private:
  void StartGame(PlayerData& data);
  void HardCurrencyHasChanged();
  void Write();
  engine::Ref<PlayerData> _playerData;
};

// A stand-alone gold reading.
class GoldContainer : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> _txtGold;

  int CurrentGold() const { return _gold; }
  void AddGold(int amount);
  // Never below 0, never above what was held.
  void RemoveGold(int amount);

 private:
  void Write();
  int _gold = 0;
};

}  // namespace burrow
