#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "zizeriz/ZizerizModuleData.h"

namespace burrow {

// The shelter: its room slots and the look-ups over them.
class ZizerizManager : public Singleton<ZizerizManager> {
 public:
  // The room slots in the shelter's slot order.
  std::vector<std::shared_ptr<ZizerizModuleData>> ModulesData;

  // The first slot whose UID is exactly `moduleUID`; null when none.
  ZizerizModuleData* GetZizerizModuleDataByUID(const std::string& moduleUID) const;
};

}  // namespace burrow
