/*
 * Tests the controls on small object trees built in a real engine, along with rect layout and the
 * stripping of rich text tags. Tests on the fixture each get their own engine, so objects and
 * listeners don't carry over. Input goes through the calls a player's action would make, such as
 * Click and Type, and the checks read back listener calls, return values and shown text. The
 * screen size is static and outlives a test, so the layout test sets it again at its end.
 */
#include "engine/ui/Controls.h"

#include <gtest/gtest.h>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Query.h"

namespace engine::ui {
namespace {

struct UiTest : ::testing::Test {
  Engine engine{std::make_shared<ManualClock>()};

  // The returned reference is to an object the engine created; the helper adds the rect transform,
  // so callers add just the control under test.
  GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject& o = engine.CreateObject(name);
    o.SetParent(&parent);
    o.AddComponent<RectTransform>();
    return o;
  }
  Button& LabelledButton(GameObject& parent, const std::string& name, const std::string& label) {
    GameObject& o = Child(parent, name);
    Button& b = o.AddComponent<Button>();
    // The text sits on a child object, so finding the button by its label has to search the
    // button's subtree.
    Child(o, "Label").AddComponent<Text>().text = label;
    return b;
  }
};

TEST_F(UiTest, PlayerFindsAButtonByItsLabelClicksItAndReadsTheResult) {
  GameObject& screen = engine.CreateObject("Popup");
  screen.AddComponent<Canvas>();
  Text& message = Child(screen, "Message").AddComponent<Text>();
  // The tags must not count: the lookup below matches the plain text "Hello world" as a whole.
  message.text = "<b>Hello</b> <color=#ff0000>world</color>";
  Button& ok = LabelledButton(screen, "OkButton", "OK");
  int clicks = 0;
  ok.onClick.AddListener([&] {
    ++clicks;
    // Changes the text from inside the click, so the later check shows that the listener had run
    // by the time ClickButton returned.
    message.text = "clicked";
  });

  EXPECT_TRUE(IsTextShown(engine, "Hello world"));
  EXPECT_TRUE(ClickButton(engine, "OK"));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(message.plainText(), "clicked");
  // No button carries this label, so the lookup yields null and the click reports false.
  EXPECT_FALSE(ClickButton(engine, "Cancel"));
  EXPECT_EQ(FindControl<Button>(screen, "OkButton"), &ok);
}

TEST_F(UiTest, HiddenOrLockedControlsTakeNoInput) {
  GameObject& screen = engine.CreateObject("Screen");
  Canvas& canvas = screen.AddComponent<Canvas>();
  CanvasGroup& group = screen.AddComponent<CanvasGroup>();
  Button& b = LabelledButton(screen, "B", "Go");
  int clicks = 0;
  b.onClick.AddListener([&] { ++clicks; });

  struct Case {
    const char* what;
    std::function<void()> apply, undo;
    // Tells hidden from locked: a locked button refuses the tap yet still counts as shown.
    bool shown;
  };
  const Case cases[] = {
      {"canvas disabled", [&] { canvas.set_enabled(false); }, [&] { canvas.set_enabled(true); }, false},
      {"group transparent", [&] { group.alpha = 0; }, [&] { group.alpha = 1; }, false},
      {"group not interactable", [&] { group.interactable = false; }, [&] { group.interactable = true; }, true},
      {"group lets clicks through", [&] { group.blocksRaycasts = false; }, [&] { group.blocksRaycasts = true; }, true},
      {"button not interactable", [&] { b.interactable = false; }, [&] { b.interactable = true; }, true},
      {"button disabled", [&] { b.set_enabled(false); }, [&] { b.set_enabled(true); }, false},
      {"object inactive", [&] { b.gameObject().SetActive(false); }, [&] { b.gameObject().SetActive(true); }, false},
  };
  for (const Case& c : cases) {
    c.apply();
    EXPECT_FALSE(b.Click()) << c.what;
    EXPECT_EQ(IsShown(b), c.shown) << c.what;
    // Each case must put back what it changed, or the next one would be refused for the wrong
    // reason.
    c.undo();
  }
  EXPECT_EQ(clicks, 0);
  // Succeeds only if all the undo steps worked, which also proves that the refusals came from the
  // cases themselves.
  EXPECT_TRUE(b.Click());
}

TEST_F(UiTest, TogglesInAGroupSwitchEachOtherOff) {
  GameObject& root = engine.CreateObject("Tabs");
  ToggleGroup& group = root.AddComponent<ToggleGroup>();
  Toggle& a = Child(root, "A").AddComponent<Toggle>();
  Toggle& b = Child(root, "B").AddComponent<Toggle>();
  // Both toggles must refer to the same group object, since members are matched by comparing the
  // group pointers.
  a.group = group.refAs<ToggleGroup>();
  b.group = group.refAs<ToggleGroup>();
  std::vector<std::string> changes;
  a.onValueChanged.AddListener([&](bool on) { changes.push_back(on ? "a on" : "a off"); });
  b.onValueChanged.AddListener([&](bool on) { changes.push_back(on ? "b on" : "b off"); });
  a.Click();
  b.Click();
  b.Click();  // stays on: the group has no switch-off
  // The second click stores b as on, switches a off and only then notifies for b, hence "a off"
  // before "b on". The third click leaves no entry.
  EXPECT_EQ(changes, (std::vector<std::string>{"a on", "a off", "b on"}));
  EXPECT_TRUE(b.isOn());
}

TEST_F(UiTest, InputFieldLimitsCharactersNotBytes) {
  InputField& field = engine.CreateObject("Name").AddComponent<InputField>();
  field.characterLimit = 3;
  std::string seen;
  field.onValueChanged.AddListener([&](const std::string& t) { seen = t; });
  // Eight bytes but four characters; a limit counted in bytes would cut inside the second one.
  field.Type("äöüß");
  EXPECT_EQ(field.text, "äöü");
  EXPECT_EQ(seen, "äöü");
  field.contentType = InputField::ContentType::IntegerNumber;
  // Zero lifts the limit, so the integer filter alone shapes the next value.
  field.characterLimit = 0;
  field.Type("1a2-3");
  // The minus is dropped because a digit was already kept before it.
  EXPECT_EQ(field.text, "123");
}

// Each typed code point is asked once, whole (not byte by byte); the refused ones are left
// out before the limit counts.
TEST_F(UiTest, InputFieldAsksForEachCodePoint) {
  InputField& field = engine.CreateObject("Name").AddComponent<InputField>();
  field.characterLimit = 3;
  std::vector<char32_t> asked;
  field.onValidateInput = [&](char32_t c) {
    asked.push_back(c);
    return c != U'<' && c != U'\U0001F600';
  };
  // The literal is split before "bc" because a hex escape takes in all the hex digits that follow,
  // and b and c are such digits.
  field.Type("a<\xC3\xA9\xF0\x9F\x98\x80" "bc\xFF");
  // The filter leaves a, é, b, c and the stray byte; the limit of three then keeps the first
  // three.
  EXPECT_EQ(field.text, "a\xC3\xA9" "b");
  // The whole input is asked about, even c and the malformed byte, which the limit cuts off
  // afterwards.
  EXPECT_EQ(asked, (std::vector<char32_t>{U'a', U'<', U'\u00E9', U'\U0001F600', U'b', U'c', U'\uFFFD'}));
}

TEST_F(UiTest, RectLaysOutAgainstItsParentOrTheScreen) {
  Screen::SetSize(1000, 2000);
  GameObject& root = engine.CreateObject("Root");
  RectTransform& r = root.AddComponent<RectTransform>();
  r.Stretch();
  RectTransform& half = *Child(root, "Half").GetComponent<RectTransform>();
  half.anchorMin = {0, 0};
  half.anchorMax = {0.5f, 1};
  // Added to the size the anchors span: half of 1000 less 100 gives the width of 400, and the full
  // height of 2000 stays.
  half.sizeDelta = {-100, 0};
  // Rects are given around the element's own centre here, so x is minus half the width: -500 for
  // the root and -200 for the half.
  EXPECT_EQ(r.rect(), (Rect{-500, -1000, 1000, 2000}));
  EXPECT_EQ(half.rect(), (Rect{-200, -1000, 400, 2000}));
  // Reached even when a check above fails, since EXPECT doesn't end the test.
  Screen::SetSize(1080, 1920);
}

TEST(RichTextTest, StripsOnlyRichTextTags) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Known tags go, even when left open as in "<i>open". Lone angle brackets, an unknown name such
  // as "bold" and a color tag without a value stay as text.
  for (const Case& c : {Case{"<b>PlayfabUtils</b> - x", "PlayfabUtils - x"},
                        Case{"<color=#FFAA00>12</color>/<size=20>30</size>", "12/30"},
                        Case{"a < b > c", "a < b > c"}, Case{"<bold>", "<bold>"}, Case{"<i>open", "open"},
                        Case{"x<color>y", "x<color>y"}}) {
    EXPECT_EQ(StripRichText(c.in), c.out) << c.in;
  }
}

}  // namespace
}  // namespace engine::ui
