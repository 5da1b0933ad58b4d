/*
 * Builds the display-name pop-up in code: a full-screen shade that doubles as a close button, and
 * over it a sheet with the input field, an error line and the buttons. Each part is created,
 * placed by fractions of its parent, and handed to the popup component as a reference. The root
 * stays inactive during this wiring and is switched on as the last step. The two character lists
 * are read from disk once, at build time.
 */
#include "app/NameScreens.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "core/PopupLayout.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "pvp/PopupChangeDisplayName.h"

namespace burrow {

namespace {

using namespace layout;
using engine::Color;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;

constexpr Color kSheetColor{0.13f, 0.15f, 0.2f, 1};
constexpr Color kTitleColor{1, 0.82f, 0.3f, 1};
constexpr Color kErrorColor{1, 0.45f, 0.4f, 1};
constexpr Color kHintColor{0.75f, 0.78f, 0.85f, 1};
constexpr Color kConfirmColor{0.3f, 0.55f, 0.35f, 1};
constexpr Color kCancelColor{0.35f, 0.35f, 0.38f, 1};
// Under the not-enough-gold pop-up that a paid change may open over it.
constexpr int kNameOrder = 775;

// A character list's text; none when the file is missing, so that no list applies.
std::optional<std::string> CharacterList(const char* file) {
  const std::string path = std::string(BURROW_DATA_DIR) + "/names/" + file;
  // Binary mode keeps the bytes as they are in the file, with no line-ending translation on
  // platforms that do one.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    engine::Log::Warning("No character list " + path);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file gives an empty string, which is not the same as the nullopt of a missing one.
  return text.str();
}

// The two vectors are the lower-left and upper-right corners as fractions of the parent, so {0.05,
// 0.84} to {0.95, 0.97} is a strip near its top. Raycasts are off so that a label lying on a
// button does not catch the tap meant for it.
Text& Words(engine::GameObject& parent, const std::string& name, const std::string& text, engine::Vector2 min,
            engine::Vector2 max, int size, Color color = Color::white()) {
  Text& label = Label(parent, name, text);
  Place(label.gameObject(), min, max);
  label.fontSize = size;
  label.color = color;
  label.raycastTarget = false;
  return label;
}

}  // namespace

void BuildNameScreens(engine::Engine& engine) {
  engine::GameObject& root = Overlay(engine, "PopupChangeDisplayName", kNameOrder);
  // Inactive before the component is added, so that whatever runs on activation finds the
  // references below already filled.
  root.SetActive(false);
  auto& popup = root.AddComponent<PopupChangeDisplayName>();

  // The shade behind the sheet is the full-screen close.
  Button& backdrop = Child(root, "FullscreenClose").AddComponent<Button>();
  Rect(backdrop.gameObject()).Stretch();
  backdrop.gameObject().AddComponent<Image>().color = {0.04f, 0.05f, 0.07f, 0.85f};
  popup.fullscreenCloseButton = backdrop.refAs<Button>();

  engine::GameObject& sheet = Child(root, "Content");
  Place(sheet, {0.06f, 0.34f}, {0.94f, 0.7f});
  sheet.AddComponent<Image>().color = kSheetColor;
  Words(sheet, "Title", "YOUR NAME", {0.05f, 0.84f}, {0.95f, 0.97f}, 44, kTitleColor);
  Words(sheet, "Hint", "4 to 16 letters or digits; - _ . and spaces between them", {0.05f, 0.72f}, {0.95f, 0.83f},
        26, kHintColor);

  engine::GameObject& field = Child(sheet, "NameInputField");
  Place(field, {0.08f, 0.56f}, {0.92f, 0.68f});
  popup._nameInputField = field.AddComponent<engine::ui::InputField>().refAs<engine::ui::InputField>();

  Text& error = Words(sheet, "NameChangeErrorText", "", {0.05f, 0.4f}, {0.95f, 0.52f}, 28, kErrorColor);
  popup.nameChangeErrorText = error.refAs<Text>();
  // The order is taken, too short, too long. The limits 4 and 16 also stand in the hint above, so
  // a changed limit needs both texts edited.
  popup._errorMessages = {"This name is already taken.", "A name needs at least 4 characters.",
                          "A name has at most 16 characters."};

  // This button spans 0.3 to 0.7 in the same row as the cancel button (0.06 to 0.46) and the paid
  // one (0.54 to 0.94). It overlaps both, so the row has room for either this one or the pair.
  Button& free = ButtonAt(sheet, "FreeNameChangeButton", "CONFIRM", {0.3f, 0.12f}, {0.7f, 0.26f}, kConfirmColor, 34);
  popup.freeNameChangeButton = free.refAs<Button>();

  Button& cancel = ButtonAt(sheet, "CancelButton", "CANCEL", {0.06f, 0.12f}, {0.46f, 0.26f}, kCancelColor, 32);
  popup.cancelButton = cancel.refAs<Button>();

  // The paid change: its word, the gold icon and the price.
  Button& buy = Child(sheet, "BuyNameChangeButton").AddComponent<Button>();
  Place(buy.gameObject(), {0.54f, 0.12f}, {0.94f, 0.26f});
  buy.gameObject().AddComponent<Image>().color = kConfirmColor;
  Words(buy.gameObject(), "Label", "CHANGE", {0.04f, 0}, {0.58f, 1}, 30);
  Image& icon = Child(buy.gameObject(), "HC").AddComponent<Image>();
  Place(icon.gameObject(), {0.6f, 0.1f}, {0.72f, 0.9f});
  icon.sprite = Sprite("icons/hc");
  icon.raycastTarget = false;
  // The price starts blank; the popup holds the reference through which it is filled in.
  popup.hcCostText = Words(buy.gameObject(), "Cost", "", {0.74f, 0}, {0.98f, 1}, 30).refAs<Text>();
  popup.buyNameChangeButton = buy.refAs<Button>();

  // The lists load independently: one missing file leaves just its own field without a value.
  popup.allowedCharactersTextAsset = CharacterList("allowed_characters.txt");
  popup.bannedCharactersTextAsset = CharacterList("banned_characters.txt");
  root.SetActive(true);
}

}  // namespace burrow
