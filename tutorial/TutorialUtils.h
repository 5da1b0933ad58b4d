#pragma once

#include <functional>
#include <memory>

#include "engine/Task.h"
#include "ui/services/CallToActionData.h"

namespace burrow {

struct ZizerizModuleData;

// What the tutorials do to the shelter, the camera and the spotlight.
class TutorialUtils {
 public:
  TutorialUtils() = delete;

  // The shelter's rotator sits above the tutorials: the scene sets this to lock or free it,
  // answering false when the scene has no rotator.
  static inline std::function<bool(bool)> lockShelterRotation;

  // True forbids every turn of the shelter between its faces; false allows them again.
  static void LockZizerizRotation(bool locked);
  static bool IsOnModuleColumn(int moduleColumn);
  static void ZizerizRotate(int column);
  // Turns the shelter to the room's face when another one is in view and waits 500 ms of
  // real time for the turn, locks or frees the rotation, then asks the camera for the room.
  static engine::Task<void> ZizerizFocusCameraAsync(std::shared_ptr<ZizerizModuleData> module, bool lockCamera);
  // The spotlight on the entry's button; `onButtonPressed` runs once after a press on it.
  static void CallToAction(const CallToActionData& actionData, std::function<void()> onButtonPressed);
};

}  // namespace burrow
