#include "engine/SaveFile.h"

namespace engine {

namespace {
std::shared_ptr<PreferenceStore>& CurrentFile() {
  static std::shared_ptr<PreferenceStore> store = std::make_shared<PreferenceStore>();
  return store;
}
}  // namespace

PreferenceStore& SaveFile::Store() { return *CurrentFile(); }

std::shared_ptr<PreferenceStore> SaveFile::SetStore(std::shared_ptr<PreferenceStore> store) {
  auto previous = std::move(CurrentFile());
  CurrentFile() = store ? std::move(store) : std::make_shared<PreferenceStore>();
  return previous;
}

}  // namespace engine
