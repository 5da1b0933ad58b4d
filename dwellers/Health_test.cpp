/*
 * Applies hits, heals and revivals to a Health and checks the value left as well as the events
 * raised, in their order. Heard turns each event into text in one stream; Take returns that text
 * and empties the stream, so a check sees only what came since the last one. The first test runs a
 * table with a new Health per row, the second follows one Health from its set-up into a hit.
 */
#include "dwellers/Health.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "dwellers/UnitArenaTesting.h"

namespace burrow {
namespace {

using Kind = CConstants::DamageTypes;

// Every event of one Health, in order, as text.
struct Heard {
  // The handlers keep a pointer to this object, so it must stay in place for as long as the Health
  // can raise events.
  explicit Heard(Health& h) {
    h.OnTakeDamage.Add(&h, [this](float d, Kind k) { Say() << "take " << d << " k" << static_cast<int>(k) << "; "; });
    h.OnHealthChanged.Add(&h, [this](float c, float m) { Say() << "changed " << c << "/" << m << "; "; });
    h.OnDead.Add(&h, [this] { Say() << "dead; "; });
    h.OnRevive.Add(&h, [this](float c) { Say() << "revive " << c << "; "; });
  }
  std::ostringstream& Say() { return text; }
  std::string Take() {
    std::string s = text.str();
    text.str("");
    return s;
  }
  std::ostringstream text;
};

TEST(HealthTest, EachChangeFloorsWithinTheMaximumAndRaisesItsEvents) {
  testing::UnitArena arena;
  enum Op { Hit, HealBy, ReviveWith };
  // The first row leaves 10 - 7.6 = 2.4, floored to 2. In the second the stimulant cuts 8 to 8 *
  // 0.75 = 6, and the event reports the reduced damage. A killing hit raises dead in place of
  // changed.
  const struct {
    const char* what;
    float current, max, stimulant;
    Op op;
    float amount;
    float after;
    const char* events;
  } cases[] = {
      {"7.6 on 10", 10, 10, 0, Hit, 7.6f, 2, "take 7.6 k3; changed 2/10; "},
      {"stimulant removes a quarter", 10, 10, 0.25f, Hit, 8, 4, "take 6 k3; changed 4/10; "},
      {"a killing hit", 5, 10, 0, Hit, 5, 0, "take 5 k3; dead; "},
      {"more than is left", 3, 10, 0, Hit, 12, 0, "take 12 k3; dead; "},
      {"already down", 0, 10, 0, Hit, 5, 0, ""},
      {"half a point on full", 10, 10, 0, HealBy, 0.5f, 10, "changed 10/10; "},
      {"heal floors", 5, 10, 0, HealBy, 3.7f, 8, "changed 8/10; "},
      {"heal past the maximum", 9, 10, 0, HealBy, 50, 10, "changed 10/10; "},
      {"heal from 0 is no revive", 0, 10, 0, HealBy, 4, 4, "changed 4/10; "},
      {"revive floors", 0, 10, 0, ReviveWith, 4.5f, 4, "revive 4; "},
      {"revive within the maximum", 0, 10, 0, ReviveWith, 50, 10, "revive 10; "},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    auto& health = arena.engine.CreateObject(k.what).AddComponent<Health>();
    health.SetInitialHealth(k.current, k.max);
    health.set_StimulantEffect(k.stimulant);
    // Listening starts after the set-up, which raises a change event of its own that the expected
    // texts leave out.
    Heard heard(health);
    if (k.op == Hit) health.TakeDamage(k.amount, Kind::CHEMICAL);
    if (k.op == HealBy) health.Heal(k.amount);
    if (k.op == ReviveWith) health.Revive(k.amount);
    EXPECT_EQ(health.CurrentHealth(), k.after);
    EXPECT_EQ(heard.Take(), k.events);
  }
}

TEST(HealthTest, TheInitialSetUpKeepsItsValuesUntilTheNextChange) {
  testing::UnitArena arena;
  auto& health = arena.engine.CreateObject("unit").AddComponent<Health>();
  Heard heard(health);
  health.SetInitialHealth(7.5f, 10);
  EXPECT_EQ(health.CurrentHealth(), 7.5f);
  EXPECT_EQ(heard.Take(), "changed 7.5/10; ");
  health.SetInitialHealth(12, 10);  // not clamped either
  EXPECT_EQ(health.CurrentHealth(), 12);
  // 12 - 0.5 = 11.5 is still above the maximum, so this first change brings the health down to 10.
  health.TakeDamage(0.5f, Kind::NORMAL);
  EXPECT_EQ(health.CurrentHealth(), 10);
  EXPECT_EQ(heard.Take(), "changed 12/10; take 0.5 k0; changed 10/10; ");
}

}  // namespace
}  // namespace burrow
