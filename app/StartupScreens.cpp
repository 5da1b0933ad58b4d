#include "app/StartupScreens.h"

#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/CharacterBattleParts.h"
#include "dwellers/FieldOfView.h"
#include "dwellers/Health.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "ui/ShowoffManager.h"
#include "ui/ShowoffScriptedBattle.h"
#include "ui/SplashLoader.h"

namespace burrow {

namespace {

using namespace layout;
using engine::Color;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

constexpr const char* kBackHome = "General: Fall back to the shelter, all of you. Now!";
constexpr const char* kCaptured = "Raiders: We took your friends. Your shelter is next.";
constexpr Color kSquadColor{0.35f, 0.85f, 0.45f, 1};
constexpr Color kEnemyColor{0.9f, 0.3f, 0.25f, 1};
constexpr Color kRowColor{0.12f, 0.13f, 0.17f, 0.97f};

// One fighter's row: its name and a health fill.
struct FighterRow {
  engine::Ref<CharacterBase> character;
  engine::Ref<Text> label;
  engine::Ref<Image> fill;
  std::string name;
};

// What the intro shows: each fighter's health, the stage of the story, and the dialog's text.
class ShowoffStage : public engine::Component {
 public:
  std::vector<FighterRow> _rows;
  engine::Ref<Text> _txtStage;
  engine::Ref<Text> _txtDialog;
  engine::Ref<ShowoffManager> _manager;
  engine::Ref<ShowoffScriptedBattle> _battle;

 protected:
  void Awake() override {
    GameEvents::OnShowoffGoBackToZizeriz.Add(this, [this] { SetDialog(kBackHome); });
    GameEvents::OnShowoffExplorersDied.Add(this, [this] { SetDialog(kCaptured); });
  }
  void OnDestroy() override {
    GameEvents::OnShowoffGoBackToZizeriz.RemoveAll(this);
    GameEvents::OnShowoffExplorersDied.RemoveAll(this);
  }
  void LateUpdate() override {
    for (FighterRow& row : _rows) {
      const Health* health = row.character ? row.character->GetComponent<Health>() : nullptr;
      const float current = health ? health->CurrentHealth() : 0;
      const float max = health ? health->MaxHealth() : 0;
      if (row.fill) row.fill->set_fillAmount(max > 0 ? current / max : 0);
      if (row.label) {
        row.label->text = row.name + (current > 0 ? "  " + std::to_string(static_cast<int>(current)) : "  down");
      }
    }
    if (_txtStage) _txtStage->text = Stage();
  }

 private:
  void SetDialog(const char* text) {
    if (_txtDialog) _txtDialog->text = text;
  }
  std::string Stage() const {
    if (_manager && _manager->UnitsDied()) return "The squad is lost";
    if (_manager && _manager->BattleEnds()) return "Run for the shelter!";
    if (_battle && _battle->Finished()) return "The raiders are beaten";
    if (_battle && _battle->Fighting()) return "Fight!";
    return "Raiders at the gate";
  }
};

CharacterBase& Fighter(engine::Engine& engine, const std::string& name, float x, float z, float health) {
  engine::GameObject& o = engine.CreateObject(name);
  o.transform().set_position({x, 0, z});
  o.AddComponent<Health>().SetInitialHealth(health, health);
  o.AddComponent<FieldOfView>();  // looks for no target: the fight is scripted
  o.AddComponent<CharacterAttackController>();
  return o.AddComponent<CharacterBase>();
}

FighterRow Row(engine::GameObject& parent, CharacterBase& character, const std::string& name, float bottom,
               Color color) {
  engine::GameObject& row = Span(Child(parent, name), 0.08f, 0.92f, bottom, bottom + 0.045f);
  Image& back = row.AddComponent<Image>();
  back.color = kRowColor;
  back.raycastTarget = false;
  Image& fill = Span(Child(row, "Fill"), 0, 1, 0, 0.18f).AddComponent<Image>();
  fill.type = Image::Type::Filled;
  fill.color = color;
  fill.raycastTarget = false;
  Text& label = Label(row, "Name", name);
  Rect(label.gameObject()).Stretch();
  label.fontSize = 26;
  label.raycastTarget = false;
  return {character.refAs<CharacterBase>(), label.refAs<Text>(), fill.refAs<Image>(), name};
}

}  // namespace

void BuildSplash(engine::Engine& engine, SplashLoader& splash) {
  engine::GameObject& root = Overlay(engine, "Splash", 100);
  Image& backdrop = Span(Child(root, "Backdrop"), 0, 1, 0, 1).AddComponent<Image>();
  backdrop.color = {0.07f, 0.08f, 0.11f, 1};
  backdrop.raycastTarget = false;
  // No art: the logo is its name on a plate.
  engine::GameObject& logo = Child(root, "Logo");
  Rect(logo).sizeDelta = {360, 140};
  Rect(logo).set_anchoredPosition({0, 160});
  Image& plate = logo.AddComponent<Image>();
  plate.color = {0.85f, 0.6f, 0.2f, 1};
  plate.raycastTarget = false;
  Text& name = Label(logo, "Name", "BURROW");
  Rect(name.gameObject()).Stretch();
  name.fontSize = 56;
  name.raycastTarget = false;
  engine::GameObject& bar = Span(Child(root, "Progress"), 0.15f, 0.85f, 0.3f, 0.33f);
  Image& track = bar.AddComponent<Image>();
  track.color = {0.2f, 0.21f, 0.26f, 1};
  track.raycastTarget = false;
  Image& fill = Span(Child(bar, "Fill"), 0, 1, 0, 1).AddComponent<Image>();
  fill.type = Image::Type::Filled;
  fill.color = kSquadColor;
  fill.raycastTarget = false;
  Text& version = Label(root, "Version");
  Span(version.gameObject(), 0.6f, 0.97f, 0.01f, 0.05f);
  version.fontSize = 22;
  version.raycastTarget = false;
  splash.progressBar = fill.refAs<Image>();
  splash._logoAnimation = plate.refAs<Image>();
  splash._txtVersion = version.refAs<Text>();
}

void BuildShowoffScene(engine::Engine& engine) {
  // The stage lies under the "Get ready" cover and over the start screen.
  engine::GameObject& stage = Overlay(engine, "ShowoffStage", 840);
  stage.SetActive(false);  // wakes with everything in place
  Image& backdrop = Span(Child(stage, "Backdrop"), 0, 1, 0, 1).AddComponent<Image>();
  backdrop.color = {0.1f, 0.09f, 0.08f, 1};
  Text& title = Label(stage, "Stage");
  Span(title.gameObject(), 0.05f, 0.95f, 0.86f, 0.93f);
  title.fontSize = 40;
  title.raycastTarget = false;

  std::vector<engine::Ref<CharacterBase>> squad;
  std::vector<engine::Ref<CharacterBase>> enemies;
  std::vector<FighterRow> rows;
  const char* explorers[] = {"Explorer Ana", "Explorer Bo", "Explorer Cy"};
  const char* raiders[] = {"Raider", "Raider chief"};
  float bottom = 0.76f;
  for (int i = 0; i < 3; ++i) {
    CharacterBase& c = Fighter(engine, explorers[i], static_cast<float>(i) - 1, 0, 100);
    squad.push_back(c.refAs<CharacterBase>());
    rows.push_back(Row(stage, c, explorers[i], bottom, kSquadColor));
    bottom -= 0.06f;
  }
  bottom -= 0.04f;
  for (int i = 0; i < 2; ++i) {
    CharacterBase& c = Fighter(engine, raiders[i], static_cast<float>(i), 8, 80);
    enemies.push_back(c.refAs<CharacterBase>());
    rows.push_back(Row(stage, c, raiders[i], bottom, kEnemyColor));
    bottom -= 0.06f;
  }

  engine::GameObject& planes = engine.CreateObject("Plane Explosions");
  planes.SetActive(false);

  // The dialog: its text and the continue button, above the stage.
  engine::GameObject& dialog = Overlay(engine, "ShowoffDialog", 845);
  engine::GameObject& box = Span(Child(dialog, "Box"), 0.06f, 0.94f, 0.12f, 0.34f);
  box.AddComponent<Image>().color = {0.16f, 0.17f, 0.22f, 0.98f};
  Text& message = Label(box, "Message");
  Span(message.gameObject(), 0.05f, 0.95f, 0.45f, 0.95f);
  message.fontSize = 28;
  message.raycastTarget = false;
  engine::ui::Button& next = LabelledButton(box, "Continue", "Continue");
  Span(next.gameObject(), 0.3f, 0.7f, 0.08f, 0.38f);
  next.gameObject().AddComponent<Image>().color = {0.3f, 0.55f, 0.35f, 1};

  engine::GameObject& root = engine.CreateObject("Showoff");
  root.SetActive(false);
  auto& battle = root.AddComponent<ShowoffScriptedBattle>();
  battle._squad = squad;
  battle._enemies = enemies;
  battle._fightSeconds = 2.5f;
  auto& manager = root.AddComponent<ShowoffManager>();
  manager._dialogCanvas = dialog.GetComponent<engine::ui::Canvas>()->refAs<engine::ui::Canvas>();
  manager._zizerizReturnPoint = {0, 0, -10};
  manager._speedBackToZizeriz = 3;
  manager._planeExplosions = planes.ref();
  manager._timeToShowExplosions = 1.5f;
  manager._firstExplosion = 0.5f;
  manager._secondExplosion = 0.9f;
  manager._thirdExplosion = 1.3f;
  OnClick(next, manager.refAs<ShowoffManager>(), &ShowoffManager::Next);

  auto& view = stage.AddComponent<ShowoffStage>();
  view._rows = std::move(rows);
  view._txtStage = title.refAs<Text>();
  view._txtDialog = message.refAs<Text>();
  view._manager = manager.refAs<ShowoffManager>();
  view._battle = battle.refAs<ShowoffScriptedBattle>();
  root.SetActive(true);
  stage.SetActive(true);
}

}  // namespace burrow
