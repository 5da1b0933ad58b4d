#include "app/AssistantTemplate.h"

#include "engine/Animator.h"
#include "engine/Renderer.h"
#include "zizeriz/CAssistantController.h"
#include "zizeriz/CAssistantsManager.h"

namespace burrow {

namespace {

// A little smaller than a dweller, and orange where dwellers are blue.
constexpr engine::Vector3 kAssistantSize{0.6f, 1.1f, 0.4f};
constexpr engine::Color kAssistantColor{0.95f, 0.55f, 0.15f, 1};
// The rooms are drawn a few units wide: the editor's speeds would hardly move it. These
// match the dwellers' walk, and its run is twice that.
constexpr float kWalkingSpeed = 0.8f;
constexpr float kRunningSpeed = 1.6f;

}  // namespace

void BuildAssistant(engine::Engine& engine) {
  engine.RegisterTemplate(CAssistantsManager::kDefaultTemplate, [](engine::GameObject& assistant) {
    engine::GameObject& model = assistant.engine().CreateObject("Assistant Model");
    model.SetParent(&assistant);
    model.AddComponent<engine::Animator>();
    auto& box = model.AddComponent<engine::Renderer>();
    box.size = kAssistantSize;
    box.color = kAssistantColor;
    auto& controller = assistant.AddComponent<CAssistantController>();
    controller._walkingSpeed = kWalkingSpeed;
    controller._runningSpeed = kRunningSpeed;
  });
  engine.CreateObject("CAssistantsManager").AddComponent<CAssistantsManager>();
}

}  // namespace burrow
