#include "engine/Animator.h"

#include "engine/Log.h"

namespace engine {
namespace {

void Missing(const GameObject& object, std::string_view name) {
  Log::Warning("Animator on '" + object.name() + "': parameter '" + std::string(name) + "' does not exist.");
}

}  // namespace

void Animator::SetBool(std::string_view name, bool value) {
  const auto it = bools_.find(name);
  if (it == bools_.end()) {
    Missing(gameObject(), name);
    return;
  }
  it->second = value;
}

bool Animator::GetBool(std::string_view name) const {
  const auto it = bools_.find(name);
  if (it == bools_.end()) {
    Missing(gameObject(), name);
    return false;
  }
  return it->second;
}

}  // namespace engine
