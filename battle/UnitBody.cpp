/*
 * Builds or completes a battle unit's game object: whatever components the template already
 * carries are kept and the missing ones are added, while the name, layer and sight masks are set
 * in every case.
 */
#include "battle/UnitBody.h"

#include "dwellers/FieldOfView.h"
#include "dwellers/Health.h"
#include "engine/Engine.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"

namespace burrow {

engine::GameObject& BattleUnitBody(engine::Engine& e, const std::string& objectTemplate, const std::string& name,
                                   engine::Transform* parent, bool explorer) {
  // An empty template name, or one that yields no object, falls back to a bare object.
  engine::GameObject* o = objectTemplate.empty() ? nullptr : e.Instantiate(objectTemplate);
  if (!o) o = &e.CreateObject(name);
  o->set_name(name);
  if (parent) o->SetParent(&parent->gameObject());
  o->set_layer(engine::LayerMask::NameToLayer(explorer ? "PlayerBattleUnit" : "EnemyUnit"));
  if (!o->GetComponent<engine::SphereCollider>()) o->AddComponent<engine::SphereCollider>().radius = 0.5f;
  if (!o->GetComponent<Health>()) o->AddComponent<Health>();
  FieldOfView* fov = o->GetComponent<FieldOfView>();
  if (!fov) fov = &o->AddComponent<FieldOfView>();
  fov->_targetMask = engine::LayerMask::GetMask({explorer ? "EnemyUnit" : "PlayerBattleUnit"});
  fov->_obstacleMask = engine::LayerMask::GetMask({"Obstacle"});
  return *o;
}

}  // namespace burrow
