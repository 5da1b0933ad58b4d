#pragma once

#include <string>

namespace engine {
class Engine;
class GameObject;
class Transform;
}  // namespace engine

namespace burrow {

// A battle unit's body, from its template or bare: its side's layer, a collider, Health and
// the sight of the other side. Point battles and the staged intro build their units alike.
engine::GameObject& BattleUnitBody(engine::Engine& e, const std::string& objectTemplate, const std::string& name,
                                   engine::Transform* parent, bool explorer);

}  // namespace burrow
