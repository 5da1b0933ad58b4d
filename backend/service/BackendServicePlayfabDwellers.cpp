#include <stdexcept>

#include "backend/records/CurrencyRecords.h"
#include "backend/records/DwellerRecords.h"
#include "backend/records/PvpRecords.h"
#include "backend/records/SharedResponses.h"
#include "backend/records/SimpleResponse.h"
#include "backend/records/ZizerizRecords.h"
#include "backend/service/BackendServicePlayfab.h"

namespace burrow {

BackendServicePlayfab::Task<PlayerDwellersDataResponse> BackendServicePlayfab::UpdateDwellersDataAsync(std::vector<DwellerData>) {
  return engine::Task<PlayerDwellersDataResponse>::FromException(std::make_exception_ptr(std::logic_error("UpdateDwellersDataAsync")));
}

BackendServicePlayfab::Task<PlayerDwellersDataResponse> BackendServicePlayfab::UpdateDwellerModuleAsync(std::string, std::string, std::string) {
  return engine::Task<PlayerDwellersDataResponse>::FromException(std::make_exception_ptr(std::logic_error("UpdateDwellerModuleAsync")));
}

BackendServicePlayfab::Task<PlayerDwellersDataResponse> BackendServicePlayfab::StartTrainingDwellerAsync(std::string, int, int, std::string) {
  return engine::Task<PlayerDwellersDataResponse>::FromException(std::make_exception_ptr(std::logic_error("StartTrainingDwellerAsync")));
}

BackendServicePlayfab::Task<> BackendServicePlayfab::FinishTrainingDwellerAsync(std::string) {
  return engine::Task<void>::FromException(std::make_exception_ptr(std::logic_error("FinishTrainingDwellerAsync")));
}

BackendServicePlayfab::Task<DwellerTrainingResponse> BackendServicePlayfab::RecollectTrainingDwellerAsync(DwellerData) {
  return engine::Task<DwellerTrainingResponse>::FromException(std::make_exception_ptr(std::logic_error("RecollectTrainingDwellerAsync")));
}

BackendServicePlayfab::Task<DwellerReviveResponse> BackendServicePlayfab::ReviveDweller(std::string) {
  return engine::Task<DwellerReviveResponse>::FromException(std::make_exception_ptr(std::logic_error("ReviveDweller")));
}

BackendServicePlayfab::Task<DwellerTrainingResponse> BackendServicePlayfab::SpeedUpDwellerTrainingAsync(std::string) {
  return engine::Task<DwellerTrainingResponse>::FromException(std::make_exception_ptr(std::logic_error("SpeedUpDwellerTrainingAsync")));
}

BackendServicePlayfab::Task<PlayerDwellersDataResponse> BackendServicePlayfab::StartAccountTrainingDwellerAsync(std::string) {
  return engine::Task<PlayerDwellersDataResponse>::FromException(std::make_exception_ptr(std::logic_error("StartAccountTrainingDwellerAsync")));
}

BackendServicePlayfab::Task<> BackendServicePlayfab::FinishAccountTrainingDwellerAsync(std::string) {
  return engine::Task<void>::FromException(std::make_exception_ptr(std::logic_error("FinishAccountTrainingDwellerAsync")));
}

BackendServicePlayfab::Task<DwellerAccountTrainingResponse> BackendServicePlayfab::SpeedUpDwellerAccountTrainingAsync(std::string) {
  return engine::Task<DwellerAccountTrainingResponse>::FromException(std::make_exception_ptr(std::logic_error("SpeedUpDwellerAccountTrainingAsync")));
}

BackendServicePlayfab::Task<DwellerAccountTrainingResponse> BackendServicePlayfab::CollectAccountTrainingCompletedAsync(std::string) {
  return engine::Task<DwellerAccountTrainingResponse>::FromException(std::make_exception_ptr(std::logic_error("CollectAccountTrainingCompletedAsync")));
}

BackendServicePlayfab::Task<DwellerAccountTrainingResponse> BackendServicePlayfab::CancelAccountTrainingAsync(std::string) {
  return engine::Task<DwellerAccountTrainingResponse>::FromException(std::make_exception_ptr(std::logic_error("CancelAccountTrainingAsync")));
}

BackendServicePlayfab::Task<PlayerDwellersDataResponse> BackendServicePlayfab::StartFoodTrainingDwellerAsync(std::string) {
  return engine::Task<PlayerDwellersDataResponse>::FromException(std::make_exception_ptr(std::logic_error("StartFoodTrainingDwellerAsync")));
}

BackendServicePlayfab::Task<> BackendServicePlayfab::FinishFoodTrainingDwellerAsync(std::string) {
  return engine::Task<void>::FromException(std::make_exception_ptr(std::logic_error("FinishFoodTrainingDwellerAsync")));
}

BackendServicePlayfab::Task<DwellerFoodTrainingResponse> BackendServicePlayfab::SpeedUpDwellerFoodTrainingAsync(std::string) {
  return engine::Task<DwellerFoodTrainingResponse>::FromException(std::make_exception_ptr(std::logic_error("SpeedUpDwellerFoodTrainingAsync")));
}

BackendServicePlayfab::Task<DwellerFoodTrainingResponse> BackendServicePlayfab::CollectFoodTrainingCompletedAsync(std::string) {
  return engine::Task<DwellerFoodTrainingResponse>::FromException(std::make_exception_ptr(std::logic_error("CollectFoodTrainingCompletedAsync")));
}

BackendServicePlayfab::Task<DwellerFoodTrainingResponse> BackendServicePlayfab::CancelFoodTrainingAsync(std::string) {
  return engine::Task<DwellerFoodTrainingResponse>::FromException(std::make_exception_ptr(std::logic_error("CancelFoodTrainingAsync")));
}

BackendServicePlayfab::Task<PlayerDwellersDataResponse> BackendServicePlayfab::StartGunpowderTrainingDwellerAsync(std::string) {
  return engine::Task<PlayerDwellersDataResponse>::FromException(std::make_exception_ptr(std::logic_error("StartGunpowderTrainingDwellerAsync")));
}

BackendServicePlayfab::Task<> BackendServicePlayfab::FinishGunpowderTrainingDwellerAsync(std::string) {
  return engine::Task<void>::FromException(std::make_exception_ptr(std::logic_error("FinishGunpowderTrainingDwellerAsync")));
}

BackendServicePlayfab::Task<DwellerGunpowderTrainingResponse> BackendServicePlayfab::SpeedUpDwellerGunpowderTrainingAsync(std::string) {
  return engine::Task<DwellerGunpowderTrainingResponse>::FromException(std::make_exception_ptr(std::logic_error("SpeedUpDwellerGunpowderTrainingAsync")));
}

BackendServicePlayfab::Task<DwellerGunpowderTrainingResponse> BackendServicePlayfab::CollectGunpowderTrainingCompletedAsync(std::string) {
  return engine::Task<DwellerGunpowderTrainingResponse>::FromException(std::make_exception_ptr(std::logic_error("CollectGunpowderTrainingCompletedAsync")));
}

BackendServicePlayfab::Task<DwellerGunpowderTrainingResponse> BackendServicePlayfab::CancelGunpowderTrainingAsync(std::string) {
  return engine::Task<DwellerGunpowderTrainingResponse>::FromException(std::make_exception_ptr(std::logic_error("CancelGunpowderTrainingAsync")));
}

}  // namespace burrow
