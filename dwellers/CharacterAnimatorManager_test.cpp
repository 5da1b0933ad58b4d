/*
 * Fills the table by hand and checks which controller each weapon type gets, including a type
 * listed twice and types not listed. Controllers are compared as shared pointers, so identity
 * counts and not the name.
 */
#include "dwellers/CharacterAnimatorManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"

namespace burrow {
namespace {

using W = ItemData::WeaponType;

std::shared_ptr<const engine::AnimatorController> Controller(std::string name) {
  return std::make_shared<const engine::AnimatorController>(engine::AnimatorController{std::move(name)});
}

TEST(CharacterAnimatorManagerTest, EachWeaponTypeGetsItsFirstEntrysController) {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  auto& table = engine.CreateObject("CharacterAnimatorManager").AddComponent<CharacterAnimatorManager>();
  const auto knife = Controller("knife");
  const auto rifle = Controller("rifle");
  const auto rifleLater = Controller("rifle, second entry");
  const auto none = Controller("no weapon");
  // RIFLE appears twice and must give the earlier entry, while KNIFE and SNIPER show that entries
  // are matched by type and that two types may share one controller.
  table._animators = {{W::KNIFE, knife}, {W::RIFLE, rifle}, {W::SNIPER, rifle}, {W::RIFLE, rifleLater}};
  table._animatorNoWeapon = none;
  const struct {
    W type;
    std::shared_ptr<const engine::AnimatorController> expected;
  } cases[] = {
      {W::KNIFE, knife}, {W::RIFLE, rifle}, {W::SNIPER, rifle},
      {W::SHOTGUN, none},  // no entry
      {W::NONE, none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(table.GetAnimator(c.type), c.expected);
  }
  EXPECT_EQ(table.NoWeapon(), none);
  // Adding the component to an object is enough to make it the singleton's instance.
  EXPECT_EQ(CharacterAnimatorManager::Instance(), &table);
}

}  // namespace
}  // namespace burrow
