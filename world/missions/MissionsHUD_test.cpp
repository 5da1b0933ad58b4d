/*
 * Drives a real MissionsHUD, wired by hand to a MissionsManager, PlayerData and
 * PlayerItemsManager, and checks what the widgets show, which events fire and which backend calls
 * go out. The input has two halves that must agree: Progress builds the player's state and
 * Configuration the title data, joined by the uids "chapter_0" and "m<i>". The fixture's Start
 * stores both in static data and runs the manager's Init; after that the tests press HUD methods
 * or raise static events and read the widgets directly. Those events and static data outlive a
 * test, so the fixture undoes its subscriptions and resets the data when it is destroyed.
 */
#include "world/missions/MissionsHUD.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/service/FakeCloud.h"
#include "core/IconsManagerData.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/SaveFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/PlayerItemsManager.h"
#include "items/crates/FragmentsManager.h"
#include "platform/Analytics.h"
#include "player/InventoryEvents.h"
#include "player/PlayerData.h"
#include "world/missions/MissionsManager.h"

namespace burrow {
namespace {

using engine::ui::Button;
using engine::ui::Canvas;
using engine::ui::Image;
using engine::ui::Text;
using R = ItemData::ItemRarity;

// Shorthand for one mission, kept an aggregate so that cases can write {"STARTED", 1}. The field
// order is therefore part of its use: status, progress, resources, items.
struct Mission {
  std::string status;
  int progress = 0;
  std::vector<MissionResourceReward> resources = {};
  std::vector<std::string> items = {};
};

// Expands the shorthand into the backend's form. Status and progress are copied as given and not
// checked against each other, so a test can pair "STARTED" with a full count of 3.
PlayerMission Wire(const std::string& uid, const Mission& m) {
  PlayerMission w;
  w.uid = uid;
  w.type = "BUILD_ROOM";
  w.status = m.status;
  w.objective_current_progress = m.progress;
  // The row texts in the tests depend on this 3: a progress of 1 reads "1/3".
  w.objective_required_count = 3;
  w.reward.resources = m.resources;
  w.reward.items = m.items;
  return w;
}

// "chapter_0" with the given missions m0..m<n-1>, then "chapter_1" LOCKED.
PlayerMissionsData Progress(std::vector<Mission> missions, const std::string& chapterStatus = "STARTED",
                            bool firstTime = false, const std::string& current = "chapter_0") {
  PlayerMissionsData d;
  d.first_time = firstTime;
  // The current chapter is named by uid apart from the chapter list, so a test can change it
  // without touching the missions.
  d.current_chapter_uid = current;
  PlayerMissionChapter c0;
  c0.uid = "chapter_0";
  c0.status = chapterStatus;
  c0.display_name = "Dig";
  // The uids come from the position, m0, m1 and so on; Configuration numbers its missions the same
  // way, which is what pairs the two.
  for (size_t i = 0; i < missions.size(); ++i) c0.missions.push_back(Wire("m" + std::to_string(i), missions[i]));
  PlayerMissionChapter c1;
  c1.uid = "chapter_1";
  c1.status = "LOCKED";
  d.chapters = {c0, c1};
  return d;
}

// Title data for "chapter_0" with one mission per share, then an empty "chapter_1" to match
// Progress. Shares are weights that need not add up to 100: with {1, 1, 1} and one mission
// collected, the chapter stands at 1 of 3.
titledata::MissionsSystemConfiguration Configuration(std::vector<int> shares, bool on = true) {
  titledata::MissionsSystemConfiguration c;
  c.feature_available = on;
  titledata::MissionChapterConfiguration chapter;
  chapter.uid = "chapter_0";
  chapter.display_name = "Dig";
  for (size_t i = 0; i < shares.size(); ++i) {
    titledata::MissionConfiguration m;
    m.uid = "m" + std::to_string(i);
    m.type = "BUILD_ROOM";
    m.display_name = "Mission " + std::to_string(i);
    m.description = "do m" + std::to_string(i);
    m.chapter_progress_percentage = shares[i];
    chapter.missions.push_back(m);
  }
  c.mission_chapters.push_back(chapter);
  titledata::MissionChapterConfiguration next;
  next.uid = "chapter_1";
  c.mission_chapters.push_back(next);
  return c;
}

// A catalogue entry with just the fields these tests need; the icon name follows from the id.
ItemData Template(const std::string& id, R rarity) {
  ItemData d;
  d.ID = id;
  d.Rarity = rarity;
  d.Icon = "icon_" + id;
  return d;
}

// The raw pointers below point into objects made through engine_ and own nothing. Tests reach into
// the HUD's underscore members to read widgets without going through rendering.
class MissionsHUDTest : public testing::BackendServiceTest {
 protected:
  MissionsHUDTest() {
    player = &engine_.CreateObject("PlayerData").AddComponent<PlayerData>();
    player->SetBackendService(std::make_shared<BackendServicePlayfab>());
    player->SetFTUEWasCompleted(true);
    // Roomy capacities keep resource limits out of the way; the test that needs a capacity warning
    // raises that event itself.
    player->MaxMoneyCapacity = 100000;
    player->MaxFoodCapacity = 100000;
    player->MaxGunpowderCapacity = 100000;
    items = &engine_.CreateObject("Items").AddComponent<PlayerItemsManager>();
    // Room for item rewards by default. Tests that want a claim turned down set this to 0.
    items->_storageMaxCapacity = 10;
    // Two common items let a test see them counted together as x2. Ids absent from this list, such
    // as "no_template", play the item without a template.
    items->_catalogItems = {Template("common_a", R::COMMON), Template("common_b", R::COMMON),
                            Template("uncommon", R::UNCOMMON), Template("rare", R::RARE), Template("epic", R::EPIC),
                            Template("legendary", R::LEGENDARY), Template("relic", R::RELIC)};
    manager = &engine_.CreateObject("Missions").AddComponent<MissionsManager>();
    manager->_missionTypes = {{"BATTLE", "b"}, {"BUILD_ROOM", "r"}};
    // The HUD is built and active before any Start, so it is already there when the manager
    // initialises.
    BuildHUD(3);
    // Each subscription is keyed by this, which lets the destructor drop it with RemoveAll(this).
    // The shared log `told` keeps the order across different events, so a test can check that help
    // comes before close.
    MissionsManager::OnFirstTimeFinished.Add(this, [this] { ++finished; });
    MissionsManager::OnOpenPopup.Add(this, [this] { told.push_back("open"); });
    MissionsManager::OnClosePopup.Add(this, [this] { told.push_back("close"); });
    MissionsManager::OnMissionHelpAssistance.Add(this,
                                                 [this](MissionDataProgress& m) { told.push_back("help " + m.UID); });
    GameEvents::OnStorageCapacityNotEnoughForClaimMissionReward.Add(this, [this] { told.push_back("storage"); });
  }
  // The lambdas capture this and the events are static, so a subscription left behind would call
  // into a destroyed fixture during the next test. Resetting the two static data sets likewise
  // keeps one test's missions out of the next.
  ~MissionsHUDTest() override {
    MissionsManager::OnFirstTimeFinished.RemoveAll(this);
    MissionsManager::OnOpenPopup.RemoveAll(this);
    MissionsManager::OnClosePopup.RemoveAll(this);
    MissionsManager::OnMissionHelpAssistance.RemoveAll(this);
    GameEvents::OnStorageCapacityNotEnoughForClaimMissionReward.RemoveAll(this);
    TitleData::missionsSystemConfiguration = {};
    PlayerProfile::playerMissionsData = {};
  }

  engine::GameObject& Part(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& o = engine_.CreateObject(name);
    o.SetParent(&parent);
    return o;
  }
  // Gives each component a child object of its own, so hiding one widget leaves its siblings
  // alone.
  template <class T>
  engine::Ref<T> Add(engine::GameObject& parent, const std::string& name) {
    return Part(parent, name).AddComponent<T>().template refAs<T>();
  }

  // Builds a complete HUD with the given number of mission rows, replacing the present one.
  // Pointers to the old HUD or its widgets must not be used afterwards; `hud` is set to the new
  // one.
  void BuildHUD(int rows) {
    // The old HUD goes first, with a frame run in between, so that two HUDs do not answer the same
    // static events.
    if (hud) {
      engine_.Destroy(hud->gameObject());
      Frame();
    }
    engine::GameObject& o = engine_.CreateObject("MissionsHUD");
    // Kept inactive until every reference is set; the SetActive(true) at the end then starts a HUD
    // that finds all its parts.
    o.SetActive(false);
    hud = &o.AddComponent<MissionsHUD>();
    hud->_btnInfo = Part(o, "Info").ref();
    hud->_btnInfo->AddComponent<Button>();
    hud->_alert = Part(o, "Badge").ref();
    hud->_popup = Add<Canvas>(o, "Popup");
    hud->_popup->set_enabled(false);
    hud->_btnBack = Add<Button>(o, "Back");
    hud->_missionsListContent = Part(o, "List").ref();
    // The row count caps how many missions can be listed: with 3 rows a fourth eligible mission
    // has no place.
    for (int i = 0; i < rows; ++i) {
      engine::GameObject& row = Part(*hud->_missionsListContent, "Row");
      auto& item = row.AddComponent<MissionInfoItem>();
      // The row object is its own content, so its active flag tells whether the row is in use.
      // Rows() relies on this.
      item._content = row.ref();
      item._txtInfo = Add<Text>(row, "Name");
      item._txtProgress = Add<Text>(row, "Progress");
      item._background = Add<Image>(row, "Back");
      item._alert = Part(row, "Alert").ref();
      item._button = row.AddComponent<Button>().refAs<Button>();
      // Two clearly different colours let a test tell the selected row from the others.
      item._backgroundColorSelected = {1, 0, 0, 1};
      item._backgroundColorRegular = {0, 0, 1, 1};
      hud->_missionInfoItems.push_back(item.refAs<MissionInfoItem>());
    }
    hud->_missionDetailContent = Part(o, "Details").ref();
    hud->_missionDetailTxtDescription = Add<Text>(o, "Description");
    hud->_missionDetailTxtProgress = Add<Text>(o, "DetailProgress");
    hud->_missionDetailProgressBarFill = Add<Image>(o, "DetailBar");
    // Four tiles are the limit the reward test overflows with five rewards.
    for (int i = 0; i < 4; ++i) {
      engine::GameObject& tile = Part(o, "Tile");
      auto& slot = tile.AddComponent<MissionRewardSlot>();
      slot._imgIcon = Add<Image>(tile, "Icon");
      slot._txtAmount = Add<Text>(tile, "Amount");
      slot._imgBackgroundRarity = Add<Image>(tile, "Back");
      hud->_missionDetailRewardSlots.push_back(slot.refAs<MissionRewardSlot>());
    }
    hud->_btnClaim = Add<Button>(o, "Claim");
    hud->_btnShow = Add<Button>(o, "Show");
    hud->_chapterRewardsContent = Part(o, "Chapter").ref();
    hud->_chapterRewardTxtTitle = Add<Text>(o, "Title");
    hud->_chapterRewardProgressBarFill = Add<Image>(o, "Bar");
    hud->_chapterRewardTxtProgress = Add<Text>(o, "Percentage");
    hud->_chapterRewardPopupTxtProgress = Add<Text>(o, "PanelPercentage");
    // Each chapter tile has an item half and a resource half; which of the two is active tells
    // what the tile shows.
    for (int i = 0; i < 4; ++i) {
      engine::GameObject& tile = Part(o, "ChapterTile");
      auto& slot = tile.AddComponent<MissionChapterRewardItem>();
      slot._itemInfo = Part(tile, "Item").ref();
      slot._txtItemRarity = Add<Text>(tile, "Rarity");
      slot._txtItemAmount = Add<Text>(tile, "ItemAmount");
      slot._resourceInfo = Part(tile, "Resource").ref();
      slot._txtResourceAmount = Add<Text>(tile, "ResourceAmount");
      hud->_chapterRewardSlots.push_back(slot.refAs<MissionChapterRewardItem>());
    }
    hud->_btnChapterClaim = Add<Button>(o, "ChapterClaim");
    hud->_chapterClaimAlert = Part(o, "ChapterAlert").ref();
    hud->_noMoreChaptersContent = Part(o, "NoMore").ref();
    hud->_blockFirstTimeCanvas = Part(o, "Block").ref();
    // The block starts hidden, so a test that sees it active knows the walkthrough turned it on.
    hud->_blockFirstTimeCanvas->SetActive(false);
    hud->_btnFirstTimeInfo = Add<Button>(*hud->_blockFirstTimeCanvas, "FirstInfo");
    hud->_btnFirstTimeClaim = Add<Button>(*hud->_blockFirstTimeCanvas, "FirstClaim");
    hud->_btnFirstTimeShow = Add<Button>(*hud->_blockFirstTimeCanvas, "FirstShow");
    hud->_firstTimeIndicator = Part(o, "Hint").ref();
    hud->_showButtonIndicator = Part(o, "ShowHint").ref();
    hud->_iconsManagerData = std::make_shared<IconsManagerData>();
    // Icons are registered for SC, food and HC; gunpowder has none.
    hud->_iconsManagerData->Icons = {{layout("SC"), CConstants::IconsType::SC},
                                     {layout("FOOD"), CConstants::IconsType::FOOD_REWARD},
                                     {layout("HC"), CConstants::IconsType::HC}};
    o.SetActive(true);
  }
  static engine::ui::SpriteRef layout(const char* name) { return std::make_shared<const engine::Sprite>(engine::Sprite{name}); }

  // Puts both halves of the input in place before Init runs on them. It can be called repeatedly
  // on the same HUD, which is how the case loops work. The log is cleared last, so `told` holds
  // just what the test itself causes; `finished` is not reset here.
  void Start(const titledata::MissionsSystemConfiguration& configuration, PlayerMissionsData data) {
    TitleData::missionsSystemConfiguration = configuration;
    PlayerProfile::playerMissionsData = std::move(data);
    manager->Init();
    told.clear();
  }
  // The default shares 20, 30 and 50 add up to 100, one for each of m0 to m2.
  void Start(PlayerMissionsData data) { Start(Configuration({20, 30, 50}), std::move(data)); }

  // The visible rows as text, for instance "m1 1/3", in screen order. Hidden rows are skipped, so
  // comparing the list checks both which missions are shown and their order.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (const auto& row : hud->_missionInfoItems) {
      if (row->_content->activeSelf()) rows.push_back(row->Data().UID + " " + row->_txtProgress->text);
    }
    return rows;
  }
  // Both conditions count: a visible button that cannot be pressed is not "shown" here.
  static bool Shown(const engine::Ref<Button>& b) { return b->gameObject().activeSelf() && b->interactable; }

  PlayerData* player = nullptr;
  PlayerItemsManager* items = nullptr;
  MissionsManager* manager = nullptr;
  MissionsHUD* hud = nullptr;
  std::vector<std::string> told;
  int finished = 0;
  // Being members, both scopes are in place before the constructor body creates PlayerData and the
  // HUD.
  engine::ScopedSaveFile save_;
  engine::ScopedPreferenceStore prefs_;
};

TEST_F(MissionsHUDTest, RowsListStartedAndCompletedMissionsUntilTheyRunOut) {
  struct Case {
    const char* what;
    std::vector<Mission> missions;
    std::vector<std::string> rows;
    bool details;
    bool badge;
  };
  // In the first case LOCKED, COLLECTED and UNLOCKED missions are passed over and the rest close
  // up, so m1 and m3 take the first two rows. In the second, m3 is completed but finds no free
  // row, and the badge follows the rows, so it stays dark.
  const std::vector<Case> cases = {
      {"only started and completed are listed",
       {{"LOCKED"}, {"STARTED", 1}, {"COLLECTED", 3}, {"COMPLETED", 3}, {"UNLOCKED"}},
       {"m1 1/3", "m3 3/3"},
       true,
       true},
      {"the rows run out; the completed fourth lights no badge",
       {{"STARTED", 0}, {"STARTED", 1}, {"STARTED", 2}, {"COMPLETED", 3}},
       {"m0 0/3", "m1 1/3", "m2 2/3"},
       true,
       false},
      {"nothing listed hides the details", {{"COLLECTED", 3}, {"LOCKED"}}, {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Five equal shares, so that the longest case, with five missions, has a configuration entry
    // for each.
    Start(Configuration({20, 20, 20, 20, 20}), Progress(c.missions));
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(hud->_missionDetailContent->activeSelf(), c.details);
    EXPECT_EQ(hud->_alert->activeSelf(), c.badge);
    // The title counts from one, so "chapter_0" reads as CHAPTER 1.
    EXPECT_EQ(hud->_chapterRewardTxtTitle->text, "CHAPTER 1 - 'Dig'");
    // The chapter itself is STARTED in these cases, and a completed mission does not open the
    // chapter claim.
    EXPECT_FALSE(hud->_btnChapterClaim->interactable);
  }
}

TEST_F(MissionsHUDTest, AFinishedChapterLightsTheBadgeAndTheChapterClaim) {
  // No mission is left to list, so the badge here comes from the chapter's own COMPLETED status.
  // All shares are collected, 20 + 30 + 50 of 100, hence 100%.
  Start(Progress({{"COLLECTED", 3}, {"COLLECTED", 3}, {"COLLECTED", 3}}, "COMPLETED"));
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(hud->_alert->activeSelf());
  EXPECT_TRUE(hud->_chapterClaimAlert->activeSelf());
  EXPECT_TRUE(hud->_btnChapterClaim->interactable);
  EXPECT_EQ(hud->_chapterRewardTxtProgress->text, "100%");
}

TEST_F(MissionsHUDTest, ChapterPercentageIsTheCeilingAndZeroWithoutShares) {
  struct Case {
    ChapterProgress progress;
    int percentage;
  };
  // Rounding goes up: 1 of 3 is 33.3 and gives 34, 2 of 3 is 66.7 and gives 67, while exact values
  // such as 50 stay put. A total of 0 yields 0 whatever the count, so there is no division by
  // zero.
  const std::vector<Case> cases = {{{1, 3}, 34}, {{2, 3}, 67}, {{0, 3}, 0}, {{3, 3}, 100},
                                   {{50, 100}, 50}, {{0, 0}, 0}, {{5, 0}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.progress.Count) + " of " + std::to_string(c.progress.Total));
    EXPECT_EQ(MissionsHUD::ChapterPercentage(c.progress), c.percentage);
  }
  // On the screen: a collected third of equal shares, then a chapter of no shares.
  Start(Configuration({1, 1, 1}), Progress({{"COLLECTED", 3}, {"STARTED"}, {"STARTED"}}));
  EXPECT_EQ(hud->_chapterRewardTxtProgress->text, "34%");
  EXPECT_EQ(hud->_chapterRewardPopupTxtProgress->text, "34%");
  // The bar takes the exact fraction, not the rounded text: 0.3333 rather than 0.34, and the
  // tolerance is tight enough to tell them apart.
  EXPECT_NEAR(hud->_chapterRewardProgressBarFill->fillAmount(), 1.0f / 3, 1e-6);
  Start(Configuration({0, 0, 0}), Progress({{"COLLECTED", 3}, {"STARTED"}, {"STARTED"}}));
  EXPECT_EQ(hud->_chapterRewardTxtProgress->text, "0%");
  // An exact comparison also rules out a NaN from 0 / 0, since NaN equals nothing.
  EXPECT_EQ(hud->_chapterRewardProgressBarFill->fillAmount(), 0.0f);
}

// Items fill the tiles first, then resources. In the first case "no_template" takes no tile, so
// "rare" is followed at once by SC; gunpowder does use up the third tile but leaves it hidden, and
// food lands in the fourth. A zero amount is skipped altogether, so HC moves up to the first tile.
// With three items and two resources, the fifth reward, HC, is dropped.
TEST_F(MissionsHUDTest, RewardTilesKeepThePlaceOfAnUnknownResource) {
  struct Case {
    const char* what;
    std::vector<std::string> items;
    std::vector<MissionResourceReward> resources;
    std::vector<std::string> tiles;  // per tile: "-" hidden, else its amount text or "item"
  };
  const std::vector<Case> cases = {
      {"gunpowder leaves a hole",
       {"rare", "no_template"},
       {{"SC", 5}, {"GUNPOWDER", 3}, {"FOOD", 7}},
       {"item", "x 5", "-", "x 7"}},
      {"zero amounts take no place", {}, {{"SC", 0}, {"HC", 2}}, {"x 2", "-", "-", "-"}},
      {"more rewards than tiles", {"rare", "epic", "relic"}, {{"SC", 1}, {"HC", 2}}, {"item", "item", "item", "x 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // m0 is the single listed mission, so the details panel shows its rewards without a Select
    // call.
    Start(Progress({{"STARTED", 1, c.resources, c.items}, {"LOCKED"}, {"LOCKED"}}));
    std::vector<std::string> tiles;
    for (const auto& tile : hud->_missionDetailRewardSlots) {
      if (!tile->gameObject().activeSelf()) {
        // A visible tile whose amount text is hidden counts as an item, since resource tiles carry
        // an "x n" text.
        tiles.push_back("-");
      } else if (!tile->_txtAmount->gameObject().activeSelf()) {
        tiles.push_back("item");
      } else {
        tiles.push_back(tile->_txtAmount->text);
      }
    }
    EXPECT_EQ(tiles, c.tiles);
  }
  // The item tile takes its template's rarity; a resource tile none.
  EXPECT_TRUE(hud->_missionDetailRewardSlots[0]->_imgBackgroundRarity->gameObject().activeSelf());
  // These two checks read what the last case left on screen: tile 0 holds the item "rare" and tile
  // 3 the SC amount.
  EXPECT_FALSE(hud->_missionDetailRewardSlots[3]->_imgBackgroundRarity->gameObject().activeSelf());
}

TEST_F(MissionsHUDTest, ChapterTilesCountCommonToRareThenResources) {
  PlayerMissionsData data = Progress({{"STARTED"}, {"LOCKED"}, {"LOCKED"}});
  // The ids are shuffled on purpose of the check: common_a and common_b are apart yet must merge
  // into one tile, and the order shown must come from rarity. No item is uncommon, and that rarity
  // leaves no gap. The epic, legendary, relic and unknown ids get no tile among those expected.
  data.chapters[0].reward.items = {"rare", "epic", "common_a", "legendary", "common_b", "relic", "unknown"};
  data.chapters[0].reward.resources = {{"SC", 0}, {"HC", 40}, {"FOOD", 9}};
  Start(data);
  std::vector<std::string> tiles;
  for (const auto& tile : hud->_chapterRewardSlots) {
    if (!tile->gameObject().activeSelf()) {
      tiles.push_back("-");
    } else if (tile->_itemInfo->activeSelf()) {
      tiles.push_back(tile->_txtItemRarity->text + " " + tile->_txtItemAmount->text);
    } else {
      tiles.push_back(tile->_txtResourceAmount->text);
    }
  }
  // The zero SC amount is skipped, so HC 40 and food 9 follow the items directly and fill the four
  // tiles. Chapter amounts have no "x " in front, unlike mission rewards.
  EXPECT_EQ(tiles, (std::vector<std::string>{"ITEMS COMMON x2", "ITEMS RARE x1", "40", "9"}));
}

TEST_F(MissionsHUDTest, ClaimNeedsACompletedMission) {
  for (const char* status : {"STARTED", "COMPLETED"}) {
    SCOPED_TRACE(status);
    // A full storage: a claim that reaches the manager tells so, and nothing is sent.
    items->_storageMaxCapacity = 0;
    // The progress is 3 for both statuses, so it is the status and not the full count that
    // decides. The "rare" reward gives the storage check something to refuse.
    Start(Progress({{status, 3, {}, {"rare"}}, {"LOCKED"}, {"LOCKED"}}));
    hud->OpenPopup();
    // Drops the "open" entry, leaving the log to the claim alone.
    told.clear();
    hud->ClaimMissionReward();
    // The "storage" entry proves that the claim got past the HUD; for a STARTED mission the log
    // must stay empty because the HUD stops it earlier.
    EXPECT_EQ(told, std::string(status) == "COMPLETED" ? std::vector<std::string>{"storage"}
                                                      : std::vector<std::string>{});
    EXPECT_EQ(Shown(hud->_btnClaim), std::string(status) == "COMPLETED");
    EXPECT_EQ(Shown(hud->_btnShow), std::string(status) == "STARTED");
    EXPECT_TRUE(cloud_->calls.empty());
    hud->ClosePopup();
  }
}

TEST_F(MissionsHUDTest, AChapterClaimClosesThePopupEvenWhenRefused) {
  items->_storageMaxCapacity = 0;
  PlayerMissionsData data = Progress({{"COLLECTED", 3}, {"COLLECTED", 3}, {"COLLECTED", 3}}, "COMPLETED");
  data.chapters[0].reward.items = {"rare"};
  Start(data);
  hud->OpenPopup();
  EXPECT_TRUE(hud->PopupOpen());
  hud->ClaimChapterReward();
  EXPECT_FALSE(hud->PopupOpen());
  // The log has no "storage" entry because the fixture listens to the storage event for mission
  // rewards, not to one for chapters. The refusal shows in the empty call list below.
  EXPECT_EQ(told, (std::vector<std::string>{"open", "close"}));
  EXPECT_TRUE(cloud_->calls.empty());
}

// The three stages: from the progress's first_time and the first chapter's second mission.
TEST_F(MissionsHUDTest, WalkthroughStages) {
  struct Case {
    const char* what;
    bool firstTime;
    const char* second;
    bool blockAtStart;
    bool blockAfterClaimStage;  // after the first chapter progress event
    bool blockAfterShow;
    int finishedEvents;
    std::vector<std::string> analytics;  // the first-time open, then the analytics events
  };
  const std::vector<Case> cases = {
      {"new player: claim, then ask for the guide", true, "STARTED", true, true, false, 1,
       {"first time open", "mission_show_details.0", "missions_first_time_show.0"}},
      {"claimed already: only the guide is left", false, "STARTED", true, true, false, 1,
       {"mission_show_details.0", "missions_first_time_show.0"}},
      {"second mission done: no walkthrough", false, "COMPLETED", false, false, false, 0, {"mission_show_details.0"}},
      // Nothing would ever lift the block here: the claim stage's end does.
      {"first time with the second mission done", true, "COLLECTED", true, false, false, 1,
       {"first time open", "mission_show_details.0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh HUD for each case, since a finished walkthrough leaves its block changed or gone.
    BuildHUD(3);
    finished = 0;
    // The preference outlasts a HUD, so a value stored by one case would alter the next case's
    // walkthrough.
    engine::PlayerPrefs::DeleteKey(PlayerData::MissionShowIndicatorFirstTimeKey);
    auto analytics = std::make_shared<platform::RecordingAnalytics>();
    platform::ScopedAnalytics scoped(analytics);
    std::vector<std::string> opened;
    // This lambda holds a reference to a local of the loop body, and the fixture's destructor does
    // not cover this event. It has to be removed before the iteration ends.
    MissionsManager::OnFirstTimeOpen.Add(this, [&opened] { opened.push_back("first time open"); });
    // m0 is completed and ready to claim in every case. The second mission's progress stays at 1
    // even when its status is COMPLETED or COLLECTED, so the stages depend on the status.
    Start(Progress({{"COMPLETED", 3}, {c.second, 1}, {"LOCKED"}}, "STARTED", c.firstTime));
    // The reference is tested first because the block may no longer exist once the walkthrough is
    // over.
    const auto blocked = [&] { return hud->_blockFirstTimeCanvas && hud->_blockFirstTimeCanvas->activeSelf(); };
    EXPECT_EQ(blocked(), c.blockAtStart);
    EXPECT_EQ(hud->_missionInfoItems[0]->_button->interactable, !c.blockAtStart);
    hud->OpenPopup();
    if (c.blockAtStart) {
      // The claim button inside the block is live just for a first-time player; one who has
      // claimed already starts at the guide stage, where it is off.
      EXPECT_EQ(hud->_btnFirstTimeClaim->interactable, c.firstTime);
    }
    // Raised by hand in place of a real claim, this ends the claim stage. A new player moves on to
    // the guide with the block still up; if the second mission is already collected, the block is
    // lifted here instead.
    MissionsManager::OnCurrentMissionChapterProgressHasChanged.Invoke();
    EXPECT_FALSE(hud->FirstTime());
    EXPECT_EQ(blocked(), c.blockAfterClaimStage);
    if (c.blockAfterClaimStage) {
      EXPECT_TRUE(Shown(hud->_btnFirstTimeShow));
      EXPECT_FALSE(hud->_btnFirstTimeClaim->interactable);
    }
    // Asking for the guide ends the last stage, after which rows and the back button must work
    // again in all cases.
    hud->ShowMissionIndication();
    EXPECT_EQ(blocked(), c.blockAfterShow);
    EXPECT_FALSE(hud->WalkthroughRuns());
    EXPECT_TRUE(hud->_missionInfoItems[0]->_button->interactable);
    EXPECT_TRUE(hud->_btnBack->interactable);
    EXPECT_EQ(finished, c.finishedEvents);
    // The list joins two sources, first the open event and then the recorded analytics, so it does
    // not show their relative timing.
    std::vector<std::string> names = opened;
    for (const auto& e : analytics->events) {
      // rfind with position 0 is a prefix test; analytics events whose names do not begin with
      // "mission" are left out.
      if (e.name.rfind("mission", 0) == 0) names.push_back(e.name);
    }
    MissionsManager::OnFirstTimeOpen.RemoveAll(this);
    EXPECT_EQ(names, c.analytics);
    Frame();
  }
}

TEST_F(MissionsHUDTest, ShowAsksForHelpWithTheSelectedMissionAndCloses) {
  Start(Progress({{"STARTED", 1}, {"COMPLETED", 3}, {"LOCKED"}}));
  hud->OpenPopup();
  // Selecting a row must recolour two of them: the new one and the one that was selected before.
  hud->_missionInfoItems[1]->Select();
  EXPECT_EQ(hud->_missionInfoItems[1]->_background->color, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(hud->_missionInfoItems[0]->_background->color, (engine::Color{0, 0, 1, 1}));
  EXPECT_EQ(hud->MissionIndexSelected(), 1);
  // Goes back to the STARTED mission, so the help event must name m0 and not the row picked first.
  hud->_missionInfoItems[0]->Select();
  hud->ShowMissionIndication();
  // Help is asked for before the popup closes. The order matters because closing clears the
  // selection, and the event needs the mission.
  EXPECT_EQ(told, (std::vector<std::string>{"open", "help m0", "close"}));
  // After closing, the selection can still be dereferenced and yields a blank mission with an
  // empty UID.
  EXPECT_TRUE(hud->SelectedMission()->UID.empty());
}

TEST_F(MissionsHUDTest, AReopenedPopupShowsTheSamePositionUnlessCollected) {
  Start(Progress({{"STARTED", 1}, {"STARTED", 2}, {"STARTED", 0}}));
  hud->OpenPopup();
  hud->_missionInfoItems[2]->Select();
  hud->ClosePopup();
  hud->OpenPopup();
  EXPECT_EQ(hud->SelectedMission()->UID, "m2");
  hud->ClosePopup();
  // The status is changed straight in the manager's data with no event, so reopening has to look
  // at it afresh. The remembered third position no longer has a mission, and the selection falls
  // back to m0.
  manager->CurrentChapter().missions[2]->Status = MissionStatus::COLLECTED;
  hud->OpenPopup();
  EXPECT_EQ(hud->SelectedMission()->UID, "m0");
}

TEST_F(MissionsHUDTest, ARowFollowsItsMission) {
  Start(Progress({{"STARTED", 1}, {"LOCKED"}, {"LOCKED"}}));
  MissionDataProgress& mission = *manager->CurrentChapter().missions[0];
  mission.ObjectiveProgress = 3;
  mission.Status = MissionStatus::COMPLETED;
  // The fields are written directly, so the event is what tells the row to redraw. The popup is
  // not open at this point: rows keep up even while hidden.
  mission.OnChanged.Invoke();
  EXPECT_EQ(hud->_missionInfoItems[0]->_txtProgress->text, "3/3");
  EXPECT_TRUE(hud->_missionInfoItems[0]->_alert->activeSelf());
}

TEST_F(MissionsHUDTest, TheButtonStaysHiddenWhereItMayNotShow) {
  struct Case {
    const char* what;
    bool featureOn;
    ScreenType screen;
    bool shown;
  };
  const std::vector<Case> cases = {
      {"the shelter", true, ScreenType::ZIZERIZ, true},
      {"the location map", true, ScreenType::INTERNAL_VIEW, false},
      {"battle", true, ScreenType::BATTLE, false},
      {"the feature off", false, ScreenType::ZIZERIZ, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a new HUD; in particular, the check for unfilled rows and title with the
    // feature off would otherwise meet texts from earlier cases.
    BuildHUD(3);
    Start(Configuration({20, 30, 50}, c.featureOn), Progress({{"STARTED"}, {"LOCKED"}, {"LOCKED"}}));
    GameEvents::OnScreenHasChanged.Invoke(c.screen);
    EXPECT_EQ(hud->ButtonShown(), c.shown);
    if (!c.featureOn) {
      for (const auto& row : hud->_missionInfoItems) EXPECT_TRUE(row->Data().UID.empty());
      EXPECT_TRUE(hud->_chapterRewardTxtTitle->text.empty());
    }
    Frame();
  }
  // The first-time tutorial: a show attempt is refused.
  player->SetFTUEWasCompleted(false);
  GameEvents::OnScreenHasChanged.Invoke(ScreenType::INTERNAL_VIEW);
  GameEvents::OnScreenHasChanged.Invoke(ScreenType::ZIZERIZ);
  EXPECT_FALSE(hud->ButtonShown());
}

TEST_F(MissionsHUDTest, OverlaysHideTheButtonUntilTheyClose) {
  Start(Progress({{"STARTED"}, {"LOCKED"}, {"LOCKED"}}));
  // Every case below starts from a shown button and must return to it, so there is no point in
  // going on if this fails.
  ASSERT_TRUE(hud->ButtonShown());
  struct Case {
    const char* what;
    std::function<void()> open, close;
  };
  // Each open is paired with the event or setter that ends that same overlay. The HUD is not
  // rebuilt in this test, so the cases run one after another, and an overlay left open would fail
  // the next.
  const std::vector<Case> cases = {
      {"pre-battle", [] { GameEvents::OnOpenPreBattlePopup.Invoke(); }, [] { GameEvents::OnPreBattleCancel.Invoke(); }},
      {"market", [] { GameEvents::OnOpenMarket.Invoke(MarketFocusType::MODULES); }, [] { GameEvents::OnCloseMarketFromOutside.Invoke(); }},
      {"room information", [] { GameEvents::OnZizerizInfoOptionSelected.Invoke(); },
       [] { GameEvents::OnCloseZizerizModuleSelection.Invoke(); }},
      {"fragments", [] { FragmentsManager::OnOpenPopup.Invoke(); }, [] { FragmentsManager::OnClosePopup.Invoke(); }},
      {"crafting", [this] { hud->SetCraftingOpen(true); }, [this] { hud->SetCraftingOpen(false); }},
      {"repair workshop", [this] { hud->SetRepairWorkshopOpen(true); }, [this] { hud->SetRepairWorkshopOpen(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.open();
    EXPECT_FALSE(hud->ButtonShown());
    // Another overlay's close does not show it while this one is open.
    GameEvents::OnCloseAirDropClaimRewardPopup.Invoke();
    EXPECT_FALSE(hud->ButtonShown());
    c.close();
    EXPECT_TRUE(hud->ButtonShown());
  }
  // The PvP map holds no flag: another close shows the button again.
  GameEvents::OnOpenPVPMapScreenPopup.Invoke();
  EXPECT_FALSE(hud->ButtonShown());
  // The market is not open here; its close event merely makes the HUD look again at its flags, and
  // none is set.
  GameEvents::OnCloseMarket.Invoke();
  EXPECT_TRUE(hud->ButtonShown());
}

TEST_F(MissionsHUDTest, TheInventoryClosesThePopup) {
  Start(Progress({{"STARTED"}, {"LOCKED"}, {"LOCKED"}}));
  hud->OpenPopup();
  // One event has two effects: the open popup closes and the button hides until the inventory
  // closes.
  InventoryEvents::OnOpen.Invoke();
  EXPECT_FALSE(hud->PopupOpen());
  EXPECT_FALSE(hud->ButtonShown());
  InventoryEvents::OnClose.Invoke();
  EXPECT_TRUE(hud->ButtonShown());
}

TEST_F(MissionsHUDTest, ARefusedTutorialStepOpensNothing) {
  Start(Progress({{"STARTED"}, {"LOCKED"}, {"LOCKED"}}));
  MissionsHUD::tutorialStepRefused = [] { return true; };
  hud->OpenPopup();
  // The hook is static, so it is cleared before the checks; left set, it would refuse the popup in
  // later tests too.
  MissionsHUD::tutorialStepRefused = nullptr;
  EXPECT_FALSE(hud->PopupOpen());
  // A refused step must not announce an opening either, as listeners would then wait for a popup
  // that is not there.
  EXPECT_TRUE(told.empty());
}

TEST_F(MissionsHUDTest, AfterTheLastChapterOnlyTheNoMoreContentShows) {
  Start(Progress({{"COLLECTED", 3}}, "COLLECTED", false, ""));
  hud->OpenPopup();
  EXPECT_TRUE(hud->_noMoreChaptersContent->activeSelf());
  EXPECT_FALSE(hud->_missionsListContent->activeSelf());
  EXPECT_FALSE(hud->_chapterRewardsContent->activeSelf());
  EXPECT_FALSE(hud->_missionDetailContent->activeSelf());
  // The title is hidden through its component's enabled flag, not through its object's active flag
  // like the parts above.
  EXPECT_FALSE(hud->_chapterRewardTxtTitle->enabled());
}

TEST_F(MissionsHUDTest, TheConfirmationClaimsWhatItWarnedOf) {
  engine::GameObject& o = engine_.CreateObject("Confirm");
  // Inactive while being wired, like the HUD, so both texts are set before the popup starts.
  o.SetActive(false);
  o.AddComponent<Canvas>();
  auto& popup = o.AddComponent<PopupConfirmClaimMissionRewardMaxResourceCapacity>();
  popup._txtMissionMessage = Add<Text>(o, "Mission");
  popup._txtChapterMessage = Add<Text>(o, "Chapter");
  o.SetActive(true);
  EXPECT_FALSE(popup.IsOpen());
  using Res = ZizerizModuleSettingData::ZizerizModuleResources;
  // The same popup serves both rounds. If it kept the mission from the first round, the second
  // would send the wrong function.
  for (bool chapter : {false, true}) {
    SCOPED_TRACE(chapter ? "chapter" : "mission");
    Start(Progress({{"COMPLETED", 3}, {"STARTED"}, {"LOCKED"}}, chapter ? "COMPLETED" : "STARTED"));
    // Calls made before the warning are dropped, so calls[0] below is the claim. Holding the reply
    // keeps the data unchanged until the checks are done.
    cloud_->calls.clear();
    cloud_->hold = true;
    if (chapter) {
      // The warning is raised by hand because the fixture's capacities are too large to cause one.
      GameEvents::OnResourceCapacityNotEnoughForClaimChapterReward.Invoke(manager->CurrentChapter(), Res::MONEY);
    } else {
      GameEvents::OnResourceCapacityNotEnoughForClaimMissionReward.Invoke(*manager->CurrentChapter().missions[0],
                                                                         Res::MONEY);
    }
    EXPECT_TRUE(popup.IsOpen());
    EXPECT_EQ(popup._txtChapterMessage->gameObject().activeSelf(), chapter);
    EXPECT_EQ(popup._txtMissionMessage->gameObject().activeSelf(), !chapter);
    popup.Claim();
    EXPECT_FALSE(popup.IsOpen());
    // An ASSERT, since the next line reads the first call and must not run on an empty list.
    ASSERT_EQ(cloud_->calls.size(), 1u);
    EXPECT_EQ(cloud_->calls[0].function, chapter ? "claimPlayerChapterMissionsReward" : "claimPlayerMissionReward");
    // Lets the reply through and runs some frames to work it off before the next round replaces
    // the data.
    cloud_->Release();
    for (int i = 0; i < 10; ++i) Frame();
  }
  // Cancel sends nothing.
  GameEvents::OnResourceCapacityNotEnoughForClaimChapterReward.Invoke(manager->CurrentChapter(), Res::MONEY);
  // Cleared after the warning, so the final check covers what Cancel itself sends.
  cloud_->calls.clear();
  popup.Cancel();
  EXPECT_FALSE(popup.IsOpen());
  EXPECT_TRUE(cloud_->calls.empty());
}

TEST_F(MissionsHUDTest, ClaimedResourcesFlyFoodThenMoneyThenHardCurrency) {
  engine::GameObject& pivot = engine_.CreateObject("Pivot");
  // The flights need a starting point. PlayerData holds it as a raw pointer, so the test sets it
  // back to null at the end.
  player->_startPivotForPurchaseHCAnimation = &pivot.AddComponent<engine::ui::RectTransform>();
  std::vector<TypePivotAnimationDestination> flights;
  // The handler records just the destination, in call order, and does not run the callback it is
  // given. It refers to a local vector and is removed before that goes out of scope.
  GameEvents::OnStartResourceAnimationWithPivotDestination.Add(
      this, [&](engine::ui::RectTransform&, TypePivotAnimationDestination d, engine::ui::SpriteRef, float, engine::Ease,
                GameEvents::Callback, bool, engine::Vector2) { flights.push_back(d); });
  Start(Progress({{"STARTED"}, {"LOCKED"}, {"LOCKED"}}));
  // The arguments come as SC, food, HC, but food must fly first. Zero amounts start no flight, so
  // the two calls give three flights: two from the first and one from the second.
  MissionsManager::OnShowResourceRewardAnimations.Invoke(5, 7, 0);  // sc, food, hc
  MissionsManager::OnShowResourceRewardAnimations.Invoke(0, 0, 2);
  GameEvents::OnStartResourceAnimationWithPivotDestination.RemoveAll(this);
  player->_startPivotForPurchaseHCAnimation = nullptr;
  using D = TypePivotAnimationDestination;
  EXPECT_EQ(flights, (std::vector<D>{D::GAME_HUD_FOOD, D::GAME_HUD_SC, D::GAME_HUD_HC}));
}

}  // namespace
}  // namespace burrow
