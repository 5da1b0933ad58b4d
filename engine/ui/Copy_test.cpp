/*
 * Checks the split between scene and runtime listeners, first on a bare signal and then on a
 * copied button. The second test builds a small screen, copies a button with its children under
 * another parent, and compares looks, activity and clicks. Callbacks append their names to one
 * list, which is cleared before each new stage.
 */
#include "engine/ui/Copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Query.h"

namespace engine::ui {
namespace {

// A component of the game's own, which a copy leaves behind.
class Behaviour : public Component {};

struct CopyTest : ::testing::Test {
  Engine engine{std::make_shared<ManualClock>()};
  std::vector<std::string> calls;

  GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject& o = engine.CreateObject(name);
    o.SetParent(&parent);
    o.AddComponent<RectTransform>();
    return o;
  }
  // The callback keeps the fixture's pointer and its own copy of the name, so `calls` shows which
  // listeners ran and in what order.
  std::function<void()> Call(std::string what) {
    return [this, what] { calls.push_back(what); };
  }
};

TEST_F(CopyTest, SceneListenersRunFirstStayOnRemoveAllAndSkipAGoneTarget) {
  Signal<> signal;
  GameObject& owner = engine.CreateObject("Owner");
  Behaviour& target = owner.AddComponent<Behaviour>();
  // Added first yet run last: Invoke makes one pass over the scene's listeners and a second over
  // the rest.
  signal.AddListener(Call("runtime"));
  signal.AddSceneListener(Call("scene"));
  signal.AddSceneListener(target, Call("targeted"));
  signal.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"scene", "targeted", "runtime"}));

  calls.clear();
  signal.RemoveAllListeners();
  // Destroying the target silences its listener without removing it: Invoke skips the entry, while
  // the count of scene listeners stays 2.
  engine.DestroyImmediate(target);
  signal.Invoke();
  EXPECT_EQ(calls, std::vector<std::string>{"scene"});
  EXPECT_EQ(signal.sceneListenerCount(), 2u);
}

TEST_F(CopyTest, ACopyLooksAndTapsLikeItsSourceWithTheScenesListenersOnly) {
  GameObject& screen = engine.CreateObject("Screen");
  screen.AddComponent<Canvas>();
  GameObject& source = Child(screen, "Play");
  auto& rt = *source.GetComponent<RectTransform>();
  rt.sizeDelta = {300, 120};
  rt.pivot = {0, 1};
  source.transform().localScale = {2, 2, 1};
  auto& image = source.AddComponent<Image>();
  image.color = Color{1, 0, 0, 1};
  image.alphaHitTestMinimumThreshold = 0.5f;
  auto& button = source.AddComponent<Button>();
  button.onClick.AddSceneListener(Call("play"));
  button.onClick.AddListener(Call("runtime"));
  source.AddComponent<Behaviour>();
  Child(source, "Label").AddComponent<Text>().text = "PLAY";
  GameObject& hidden = Child(source, "Badge");
  hidden.AddComponent<Image>();
  // Its own flag is off, so the copy must keep it hidden while the label beside it comes up
  // active.
  hidden.SetActive(false);

  GameObject& panel = Child(screen, "Panel");
  GameObject& copy = CopyUiObject(source, panel);
  EXPECT_EQ(copy.parent(), &panel);
  EXPECT_EQ(copy.name(), "Play");
  EXPECT_EQ(copy.GetComponent<RectTransform>()->sizeDelta, (Vector2{300, 120}));
  EXPECT_EQ(copy.GetComponent<RectTransform>()->pivot, (Vector2{0, 1}));
  EXPECT_EQ(copy.transform().localScale, (Vector3{2, 2, 1}));
  EXPECT_EQ(copy.GetComponent<Image>()->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(copy.GetComponent<Image>()->alphaHitTestMinimumThreshold, 0.5f);
  EXPECT_EQ(copy.GetComponent<Behaviour>(), nullptr);
  ASSERT_EQ(copy.children().size(), 2u);
  EXPECT_EQ(copy.children()[0]->GetComponent<Text>()->text, "PLAY");
  EXPECT_TRUE(copy.children()[0]->activeInHierarchy());
  EXPECT_FALSE(copy.children()[1]->activeSelf());

  Button& copied = *copy.GetComponent<Button>();
  // The copy must have a button of its own, or the click below would only exercise the source's
  // listeners.
  ASSERT_NE(&copied, &button);
  EXPECT_TRUE(copied.Click());
  EXPECT_EQ(calls, std::vector<std::string>{"play"});

  // Sharing the source's list, the copy does all the source does, and what is added to it.
  calls.clear();
  copied.UseClickListOf(button);
  const uint64_t added = copied.clickList()->AddListener(Call("added"));
  EXPECT_TRUE(copied.Click());
  EXPECT_EQ(calls, (std::vector<std::string>{"play", "runtime", "added"}));
  calls.clear();
  // The id was handed out through the copy; removing it through the source works because both use
  // one list.
  button.onClick.RemoveListener(added);
  EXPECT_TRUE(button.Click());
  EXPECT_EQ(calls, (std::vector<std::string>{"play", "runtime"}));

  calls.clear();
  // The shared list goes with the source's button, so the copy still accepts a click but runs
  // nothing.
  engine.DestroyImmediate(source);
  EXPECT_EQ(copied.clickList(), nullptr);
  EXPECT_TRUE(copied.Click());
  EXPECT_TRUE(calls.empty()) << "its own list was given up";
}

}  // namespace
}  // namespace engine::ui
