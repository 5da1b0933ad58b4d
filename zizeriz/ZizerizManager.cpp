#include "zizeriz/ZizerizManager.h"

namespace burrow {

ZizerizModuleData* ZizerizManager::GetZizerizModuleDataByUID(const std::string& moduleUID) const {
  for (const auto& module : ModulesData) {
    if (module && module->UID == moduleUID) return module.get();
  }
  return nullptr;
}

}  // namespace burrow
