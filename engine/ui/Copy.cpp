/*
 * Clones an interface subtree in two passes. The first creates each object inactive, attaches it
 * to its parent, copies its transform and known components, then recurses into its children. The
 * second walks source and copy side by side and gives each object its source's active flag. The
 * root's flag comes last, so nothing in the copy is active in the hierarchy while the tree is
 * being built.
 */
#include "engine/ui/Copy.h"

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"

namespace engine::ui {

namespace {

template <class T>
void CopyEnabled(const T& from, T& to) {
  to.set_enabled(from.enabled());
}

void CopySelectable(const Selectable& from, Selectable& to) {
  to.interactable = from.interactable;
  CopyEnabled(from, to);
}

// Components are copied field by field: a type with no block here is absent from the copy, and a
// field not assigned here keeps its default there.
void CopyComponents(const GameObject& source, GameObject& copy) {
  if (const auto* rt = source.GetComponent<RectTransform>()) {
    auto& c = copy.AddComponent<RectTransform>();
    c.anchorMin = rt->anchorMin;
    c.anchorMax = rt->anchorMax;
    c.pivot = rt->pivot;
    c.anchoredPosition3D = rt->anchoredPosition3D;
    c.sizeDelta = rt->sizeDelta;
  }
  if (const auto* group = source.GetComponent<CanvasGroup>()) {
    auto& c = copy.AddComponent<CanvasGroup>();
    c.alpha = group->alpha;
    c.interactable = group->interactable;
    c.blocksRaycasts = group->blocksRaycasts;
    CopyEnabled(*group, c);
  }
  if (const auto* image = source.GetComponent<Image>()) {
    auto& c = copy.AddComponent<Image>();
    c.color = image->color;
    c.raycastTarget = image->raycastTarget;
    c.sprite = image->sprite;
    c.type = image->type;
    c.preserveAspect = image->preserveAspect;
    c.set_fillAmount(image->fillAmount());
    c.alphaHitTestMinimumThreshold = image->alphaHitTestMinimumThreshold;
    CopyEnabled(*image, c);
  }
  if (const auto* text = source.GetComponent<Text>()) {
    auto& c = copy.AddComponent<Text>();
    c.color = text->color;
    c.raycastTarget = text->raycastTarget;
    c.text = text->text;
    c.fontSize = text->fontSize;
    c.richText = text->richText;
    CopyEnabled(*text, c);
  }
  if (const auto* button = source.GetComponent<Button>(); button) {
    auto& c = copy.AddComponent<Button>();
    CopySelectable(*button, c);
    c.onClick.CopySceneListenersFrom(button->onClick);
  }
  if (const auto* toggle = source.GetComponent<Toggle>(); toggle) {
    auto& c = copy.AddComponent<Toggle>();
    CopySelectable(*toggle, c);
    // The copy joins the source's own group; no group is cloned along with it.
    c.group = toggle->group;
    // Set before the listeners arrive and without notifying, so making a copy fires no change
    // callback.
    c.SetIsOnWithoutNotify(toggle->isOn());
    c.onValueChanged.CopySceneListenersFrom(toggle->onValueChanged);
  }
}

GameObject& CopyInto(const GameObject& source, GameObject& parent) {
  GameObject& copy = parent.engine().CreateObject(source.name());
  copy.SetActive(false);  // wakes once whole
  copy.SetParent(&parent);
  copy.transform().localPosition = source.transform().localPosition;
  copy.transform().localRotation = source.transform().localRotation;
  copy.transform().localScale = source.transform().localScale;
  CopyComponents(source, copy);
  for (const GameObject* child : source.children()) {
    if (!child->destroyed()) CopyInto(*child, copy);
  }
  return copy;
}

}  // namespace

GameObject& CopyUiObject(const GameObject& source, GameObject& parent) {
  GameObject& copy = CopyInto(source, parent);
  // Children were made inactive for the copy; each takes its source's state again, then the root.
  struct Restore {
    static void Children(const GameObject& from, GameObject& to) {
      const auto& sources = from.children();
      const auto& copies = to.children();
      size_t k = 0;
      for (const GameObject* child : sources) {
        // CopyInto skips destroyed children too, so k counts only those that were copied: with
        // children A, B (destroyed) and C, the copies are A and C, and C pairs with index 1.
        if (child->destroyed()) continue;
        if (k >= copies.size()) break;
        Children(*child, *copies[k]);
        // The child's own flag, not its state in the hierarchy: a child switched on under a hidden
        // parent is switched on in the copy as well.
        copies[k]->SetActive(child->activeSelf());
        ++k;
      }
    }
  };
  Restore::Children(source, copy);
  copy.SetActive(source.activeSelf());
  return copy;
}

}  // namespace engine::ui
