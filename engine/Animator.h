#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Object.h"

namespace engine {

// A set of animation states and their transitions, shared by the animators that play it.
// Only its name is kept: nothing here plays animation.
struct AnimatorController {
  std::string name;
};

// An object's animation controller, as far as the game drives it: named bool parameters
// that the controller's states read. The parameters are declared by the scene; setting one
// the controller does not have writes a warning and changes nothing, as the engine does.
class Animator : public Component {
 public:
  // The controller played; may be swapped at run time.
  std::shared_ptr<const AnimatorController> runtimeAnimatorController;

  // Declares a bool parameter with its starting value (the scene's controller).
  void AddBool(std::string name, bool initial = false) { bools_[std::move(name)] = initial; }
  bool HasParameter(std::string_view name) const { return bools_.find(name) != bools_.end(); }

  void SetBool(std::string_view name, bool value);
  // False for a parameter the controller does not have (with the warning).
  bool GetBool(std::string_view name) const;

 private:
  std::map<std::string, bool, std::less<>> bools_;
};

}  // namespace engine
