#pragma once

#include <array>
#include <string>
#include <unordered_map>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"
#include "names/CountryCode.h"

namespace burrow {

// Flag images by country code; survives scene loads, one at a time.
class FlagsManager : public engine::Component {
 public:
  static FlagsManager* Instance() { return instance_.get(); }

  // A uniformly drawn member's name, A1 to A8 included; needs no instance.
  static std::string GetRandomCountryCode();

  // The flag of `country`, or the "UN" one when the code has no entry.
  engine::ui::SpriteRef GetFlag(const std::string& country) const;

  // Rebuilds `dic` from the set flags; "UN" always gets an entry, empty when its flag is unset.
  void CacheDic();

  // One slot per CountryCode member, by value; unset slots are left out of `dic`.
  std::array<engine::ui::SpriteRef, kCountryCodeCount> flags{};
  std::unordered_map<std::string, engine::ui::SpriteRef> dic;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static engine::Ref<FlagsManager> instance_;
  bool registered_ = false;
};

}  // namespace burrow
