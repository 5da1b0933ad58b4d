#include <stdexcept>

#include "backend/records/CurrencyRecords.h"
#include "backend/records/DwellerRecords.h"
#include "backend/records/PvpRecords.h"
#include "backend/records/SharedResponses.h"
#include "backend/records/SimpleResponse.h"
#include "backend/records/ZizerizRecords.h"
#include "backend/service/BackendServicePlayfab.h"

namespace burrow {

BackendServicePlayfab::Task<BuyAssistantTimeResponse> BackendServicePlayfab::BuyAssistantTime(int) {
  return engine::Task<BuyAssistantTimeResponse>::FromException(std::make_exception_ptr(std::logic_error("BuyAssistantTime")));
}

BackendServicePlayfab::Task<BuyConstructorResponse> BackendServicePlayfab::BuyConstructor(int) {
  return engine::Task<BuyConstructorResponse>::FromException(std::make_exception_ptr(std::logic_error("BuyConstructor")));
}

BackendServicePlayfab::Task<ZizerizProgressDataResponse> BackendServicePlayfab::ZizerizModuleInstantUpgrade(const ZizerizModuleData&, int) {
  return engine::Task<ZizerizProgressDataResponse>::FromException(std::make_exception_ptr(std::logic_error("ZizerizModuleInstantUpgrade")));
}

BackendServicePlayfab::Task<ZizerizProgressDataResponse> BackendServicePlayfab::ZizerizModuleSpeedUpUpgrade(const ZizerizModuleData&, int) {
  return engine::Task<ZizerizProgressDataResponse>::FromException(std::make_exception_ptr(std::logic_error("ZizerizModuleSpeedUpUpgrade")));
}

BackendServicePlayfab::Task<ZizerizProgressDataResponse> BackendServicePlayfab::ZizerizModuleStartRegularUpgrade(const ZizerizModuleData&, int, int) {
  return engine::Task<ZizerizProgressDataResponse>::FromException(std::make_exception_ptr(std::logic_error("ZizerizModuleStartRegularUpgrade")));
}

BackendServicePlayfab::Task<ZizerizUpgradeModuleCompletedResponse> BackendServicePlayfab::ZizerizModuleRegularUpgradeCompleted(const ZizerizModuleData&) {
  return engine::Task<ZizerizUpgradeModuleCompletedResponse>::FromException(std::make_exception_ptr(std::logic_error("ZizerizModuleRegularUpgradeCompleted")));
}

BackendServicePlayfab::Task<ZizerizProgressDataResponse> BackendServicePlayfab::ZizerizModuleStartBuildingAsync(const ZizerizModuleData&, int, int, std::string) {
  return engine::Task<ZizerizProgressDataResponse>::FromException(std::make_exception_ptr(std::logic_error("ZizerizModuleStartBuildingAsync")));
}

BackendServicePlayfab::Task<> BackendServicePlayfab::ZizerizModuleDwellersMovement(const ZizerizModuleData&, const ZizerizModuleData&, std::vector<DwellerData>) {
  return engine::Task<void>::FromException(std::make_exception_ptr(std::logic_error("ZizerizModuleDwellersMovement")));
}

BackendServicePlayfab::Task<ZizerizProductionRecollectionResponse> BackendServicePlayfab::ZizerizModuleProductionRecollection(std::string, int, int, std::string) {
  return engine::Task<ZizerizProductionRecollectionResponse>::FromException(std::make_exception_ptr(std::logic_error("ZizerizModuleProductionRecollection")));
}

BackendServicePlayfab::Task<> BackendServicePlayfab::UpdateZizerizModuleData(const Modules&) {
  return engine::Task<void>::FromException(std::make_exception_ptr(std::logic_error("UpdateZizerizModuleData")));
}

BackendServicePlayfab::Task<ZizerizProgressDataResponse> BackendServicePlayfab::ZizerizModulesUpdateAfterLoadingAsync(const Modules&) {
  return engine::Task<ZizerizProgressDataResponse>::FromException(std::make_exception_ptr(std::logic_error("ZizerizModulesUpdateAfterLoadingAsync")));
}

BackendServicePlayfab::Task<SimpleResponse> BackendServicePlayfab::RemoveModulesOverCap() {
  return engine::Task<SimpleResponse>::FromException(std::make_exception_ptr(std::logic_error("RemoveModulesOverCap")));
}

}  // namespace burrow
