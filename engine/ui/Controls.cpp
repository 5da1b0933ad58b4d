/*
 * Decides whether a UI control may be used, carries out taps, typing and scrolling on it, and
 * finds controls by the text they show. Click, Type and Submit go through CanBeUsed and ScrollTo
 * asks AcceptsInput directly; both end in IsShown, which walks up the parents on each call, so
 * nothing is cached. Setters store the new state before they notify, so listeners read the new
 * value. The text lookups also rest on IsShown, so hidden labels are never found.
 */
#include "engine/ui/Controls.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Query.h"

namespace engine::ui {

// The walk starts at the component's own object, so a canvas or group beside it counts too.
bool IsShown(const Component& c) {
  if (!c.isActiveAndEnabled()) return false;
  for (const GameObject* o = &c.gameObject(); o; o = o->parent()) {
    if (const auto* canvas = o->GetComponent<Canvas>(); canvas && !canvas->enabled()) return false;
    // A disabled group has no say. Alphas are tested one by one, not multiplied: two nested groups
    // at 0.01 still count as shown.
    if (const auto* group = o->GetComponent<CanvasGroup>(); group && group->enabled() && group->alpha <= 0) return false;
  }
  return true;
}

bool AcceptsInput(const Component& c) {
  if (!IsShown(c)) return false;
  for (const GameObject* o = &c.gameObject(); o; o = o->parent()) {
    // One locking group anywhere above is enough; an inner group can't open what an outer one
    // locks.
    if (const auto* group = o->GetComponent<CanvasGroup>();
        group && group->enabled() && (!group->interactable || !group->blocksRaycasts)) {
      return false;
    }
  }
  return true;
}

bool Button::Click() {
  if (!CanBeUsed()) return false;
  // With the list's owner gone the tap still counts as taken, but no listener runs.
  if (Signal<>* list = clickList()) list->Invoke();
  return true;
}

void Button::UseClickListOf(const Button& source) {
  // Passing the button itself goes back to its own list. The flag is kept apart from the reference
  // so that a dead owner isn't mistaken for "never shared", which would wake this button's own
  // listeners.
  sharesClickList_ = &source != this;
  clickListOwner_ = sharesClickList_ ? source.refAs<Button>() : Ref<Button>();
}

Signal<>* Button::clickList() {
  if (!sharesClickList_) return &onClick;
  Button* owner = clickListOwner_.get();
  return owner ? &owner->onClick : nullptr;
}

void Toggle::set_isOn(bool on) {
  // Setting the same value notifies nobody.
  if (on == isOn_) return;
  isOn_ = on;
  if (on && group) {
    // Others of the group switch off.
    for (Toggle* other : engine().FindObjectsOfType<Toggle>()) {
      // The call passes false, so it never enters this loop again. The other toggle's listeners
      // run before this one's: the group hears "a off", then "b on".
      if (other != this && other->group.get() == group.get() && other->isOn_) other->set_isOn(false);
    }
  }
  onValueChanged.Invoke(on);
}

bool Toggle::Click() {
  if (!CanBeUsed()) return false;
  // The tap is accepted though nothing changes and no listener runs.
  if (isOn_ && group && !group->allowSwitchOff) return true;
  set_isOn(!isOn_);
  return true;
}

namespace {
// Keeps whole UTF-8 characters up to `limit`.
std::string TruncateCharacters(const std::string& s, int limit) {
  if (limit <= 0) return s;
  int count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Continuation bytes (10xxxxxx) aren't counted, so the cut falls where the next character
    // starts: "äöüß" with limit 3 is cut at byte 6.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (count == limit) return s.substr(0, i);
      ++count;
    }
  }
  return s;
}

// The length of the UTF-8 sequence at `i` and its code point; a malformed byte is one long
// and reads as U+FFFD.
size_t DecodeAt(const std::string& s, size_t i, char32_t& cp) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  }
  // Length 0 means a stray continuation byte or an impossible lead; the other test catches a
  // sequence cut off by the end of the string.
  if (length == 0 || i + length > s.size()) {
    cp = 0xFFFD;
    return 1;
  }
  for (size_t k = 1; k < length; ++k) {
    // Just the lead is given up, so the byte that broke the sequence is decoded afresh on the next
    // call.
    if ((byte(i + k) & 0xC0) != 0x80) {
      cp = 0xFFFD;
      return 1;
    }
    // Each continuation byte adds six bits: C3 A9 gives 0x03 << 6 | 0x29 = 0xE9.
    value = (value << 6) | (byte(i + k) & 0x3F);
  }
  cp = value;
  return length;
}

std::string KeepValid(const std::string& s, const std::function<bool(char32_t)>& valid) {
  std::string kept;
  for (size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    const size_t length = DecodeAt(s, i, cp);
    // The original bytes are copied, so an accepted malformed byte stays as it was typed.
    if (valid(cp)) kept.append(s, i, length);
    i += length;
  }
  return kept;
}
}  // namespace

bool InputField::Type(const std::string& typed) {
  if (!CanBeUsed()) return false;
  // Filtered before the limit: a refused character takes no room.
  std::string value = TruncateCharacters(onValidateInput ? KeepValid(typed, onValidateInput) : typed, characterLimit);
  if (contentType == ContentType::IntegerNumber) {
    std::string digits;
    for (char ch : value) {
      // A minus counts only as the first kept character: "--5" becomes "-5".
      if ((ch >= '0' && ch <= '9') || (ch == '-' && digits.empty())) digits += ch;
    }
    value = digits;
  }
  if (value == text) return true;
  text = std::move(value);
  onValueChanged.Invoke(text);
  return true;
}

bool InputField::Submit() {
  if (!CanBeUsed()) return false;
  onEndEdit.Invoke(text);
  return true;
}

void ScrollRect::set_normalizedPosition(Vector2 p) {
  p.x = std::clamp(p.x, 0.0f, 1.0f);
  p.y = std::clamp(p.y, 0.0f, 1.0f);
  // A locked axis takes back its old value before the comparison, so a drag along it alone
  // notifies nobody: from (0, 1) with only vertical on, (0.7, 1.5) ends as (0, 1).
  if (!horizontal) p.x = position_.x;
  if (!vertical) p.y = position_.y;
  if (p == position_) return;
  position_ = p;
  onValueChanged.Invoke(position_);
}

bool ScrollRect::ScrollTo(Vector2 p) {
  if (!AcceptsInput(*this)) return false;
  set_normalizedPosition(p);
  return true;
}

// ---------------------------------------------------------------- queries

GameObject* FindChild(GameObject& root, std::string_view name) {
  // Depth first, with the root itself included. A destroyed root can't match, but its children are
  // still searched.
  if (!root.destroyed() && root.name() == name) return &root;
  for (GameObject* child : root.children()) {
    if (GameObject* found = FindChild(*child, name)) return found;
  }
  return nullptr;
}

namespace {
void CollectTexts(GameObject& o, std::vector<std::string>& out) {
  if (const auto* t = o.GetComponent<Text>(); t && IsShown(*t)) out.push_back(t->plainText());
  for (GameObject* child : o.children()) CollectTexts(*child, out);
}
}  // namespace

std::vector<std::string> ShownTexts(GameObject& root) {
  std::vector<std::string> out;
  CollectTexts(root, out);
  return out;
}

std::vector<std::string> ShownTexts(const Engine& engine) {
  std::vector<std::string> out;
  for (const Text* t : engine.FindObjectsOfType<Text>()) {
    if (IsShown(*t)) out.push_back(t->plainText());
  }
  return out;
}

bool IsTextShown(const Engine& engine, std::string_view plain) {
  const auto texts = ShownTexts(engine);
  return std::find(texts.begin(), texts.end(), plain) != texts.end();
}

Button* FindButton(const Engine& engine, std::string_view label) {
  for (Button* b : engine.FindObjectsOfType<Button>()) {
    // A hidden button with the same label is passed over, so it can't mask a shown one.
    if (!IsShown(*b)) continue;
    const auto texts = ShownTexts(b->gameObject());
    if (std::find(texts.begin(), texts.end(), label) != texts.end()) return b;
  }
  return nullptr;
}

bool ClickButton(const Engine& engine, std::string_view label) {
  Button* b = FindButton(engine, label);
  // Only the first match is tried; if it is locked, the result is false.
  return b && b->Click();
}

void PointerArea::Update() {
  if (!releasePending_) return;
  const InputService& input = engine().input();
  // While the first touch is still down the release keeps waiting; no touches at all counts as
  // ended.
  if (input.touchCount() > 0 && input.GetTouch(0).phase != TouchPhase::Ended &&
      input.GetTouch(0).phase != TouchPhase::Canceled) {
    return;
  }
  // Cleared before the listeners run, so a release reported from inside one is kept for a later
  // update.
  releasePending_ = false;
  onPointerUp.Invoke();
}

}  // namespace engine::ui
