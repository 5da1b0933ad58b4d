// The offer pop-up and the market's offer slot as the window paints them at 540 × 960: the
// pack's picture, its texts, both prices, the bonus and the countdown, each word whole and
// readable.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/DrawingTable.h"
#include "app/SmartPackScreens.h"
#include "backend/records/CatalogRecords.h"
#include "core/PopupLayout.h"
#include "core/signin/Catalog.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/sdl/SdlWindow.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "items/PlayerItemsManager.h"
#include "market/SmartPackViews.h"
#include "market/SmartPacksManager.h"
#include "market/UIOfferImageManager.h"
#include "tests/PictureWindow.h"

namespace burrow {
namespace {

// Builds a small game scene with one smart pack on offer, paints it into a real window and checks
// the words that were drawn. The pack in the catalog, the active-pack entry and both background
// pictures are tied together by the id "starter", and the gun by its item ID. One shared step
// draws a frame, saves a screenshot and compares texts, first for the pop-up and then for the
// market slot. The profile data and pictures are static, so they outlive the engine and are reset
// at the end.
constexpr int kWidth = 540, kHeight = 960;
// Milliseconds, as the expiry sum below shows by counting 3600000 to the hour.
constexpr int64_t kNow = 1'800'000'000'000;

// A picture made here: a sunset of bands with a dark frame, so that its place shows.
engine::TextureRef Picture(int width, int height) {
  auto texture = std::make_shared<engine::Texture2D>();
  texture->width = width;
  texture->height = height;
  texture->rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Rows are stored one after another at four bytes a pixel, so in a 480-wide picture the
      // pixel x = 2, y = 1 starts at byte (480 + 2) * 4 = 1928.
      uint8_t* p = &texture->rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
      const bool frame = x < 4 || y < 4 || x >= width - 4 || y >= height - 4;
      // Red fades downwards, green switches between 90 and 150 every 16 rows, and blue grows to
      // the right. The results stay within 40 to 255, so the casts to a byte lose nothing.
      p[0] = frame ? 40 : static_cast<uint8_t>(255 - y * 120 / height);
      p[1] = frame ? 30 : static_cast<uint8_t>(90 + (y / 16 % 2) * 60);
      p[2] = frame ? 20 : static_cast<uint8_t>(40 + x * 160 / width);
      p[3] = 255;
    }
  }
  return texture;
}

TEST(SmartPackPictureTest, ThePopupAndTheOfferSlotPaintThePackWhole) {
  tests::PictureWindow picture(kWidth, kHeight);
  ASSERT_TRUE(picture.window) << picture.error;
  const auto& window = picture.window;
  std::string error;
  {
    engine::Engine engine{std::make_shared<engine::ManualClock>()};
    engine.CreateObject("MyProfile").AddComponent<MyProfile>().set_playfabTimestamp(kNow);
    Catalog& catalog = engine.CreateObject("Catalog").AddComponent<Catalog>();
    auto& items = engine.CreateObject("Items").AddComponent<PlayerItemsManager>();
    ItemData gun;
    gun.ID = "gun";
    gun.Type = ItemData::ItemType::WEAPON;
    items._catalogItems = {gun};
    engine.CreateObject("Offer Images").AddComponent<UIOfferImageManager>();
    auto pack = std::make_shared<catalog::SmartPack>();
    pack->id = "starter";
    pack->name = "Starter Pack";
    pack->description = "Everything a new shelter needs";
    // Price in hundredths: 499 has to be painted as 4.99.
    pack->price = 499;
    pack->hcAmount = 1500;
    pack->CustomData.extra = 150;
    pack->CustomData.labelText = "BEST VALUE";
    pack->CustomData.scAmount = 20000;
    // Two days and one hour; the expected text is "x2 days", so the spare hour must not show.
    pack->CustomData.assistantTime = 2 * 86400000LL + 3600000;
    pack->CustomData.foodAmount = 800;
    pack->CustomData.items = {{"gun", "weapon", 1}};
    catalog.smartPacks.push_back(pack);
    PlayerProfile::smartPacksData = {};
    PlayerProfile::smartPacksData.marketPackIndex = 0;
    // The expiry lies 26 h 3 min 4.5 s ahead and must read 26:03:04. The extra half second leaves
    // room for the few 1/60 s steps taken before each picture, which could otherwise tip the
    // countdown to 26:03:03.
    PlayerProfile::smartPacksData.activePacks = {
        {"starter", "ACTIVE", kNow + 26 * 3600000LL + 3 * 60000 + 4500, kNow, 0}};
    UIOfferImageManager::backgrounds["starter"] = Picture(480, 240);
    UIOfferImageManager::storeBackgrounds["starter"] = Picture(480, 200);

    auto& manager = engine.CreateObject("SmartPacksManager").AddComponent<SmartPacksManager>();
    BuildSmartPackScreens(engine, manager);
    engine::GameObject* popupObject = engine.Instantiate(kSmartPackPopupTemplate);
    ASSERT_NE(popupObject, nullptr);
    // The container is dereferenced here, so the screens have to be built before this point.
    popupObject->SetParent(&manager._popupContainer->gameObject());
    auto& popup = *popupObject->GetComponent<SmartPackPopup>();
    engine.Step(1.0 / 60);
    ASSERT_TRUE(popup.ShowSmartPack("starter"));

    // Steps once so that the latest changes reach the frame, then draws and saves it. Each painted
    // text must be uncut and at least 14 high, while the listed words must each equal one whole
    // painted text; a partial match does not count.
    const auto shoot = [&](const std::string& name, const std::vector<std::string>& words) {
      engine.Step(1.0 / 60);
      engine::render::DrawOptions options;
      UseGameDrawing(options);
      options.canvasScale = engine::render::CanvasScaleFor(kWidth, kHeight);
      const engine::render::DrawList frame = engine::render::BuildDrawList(engine, kWidth, kHeight, options);
      window->Render(frame);
      const std::filesystem::path screens(BURROW_SCREENS_DIR);
      std::filesystem::create_directories(screens);
      EXPECT_TRUE(window->SaveScreenshot((screens / (name + ".png")).string(), error)) << error;
      std::vector<std::string> painted;
      for (const auto& text : window->paintedTexts()) {
        painted.push_back(text.text);
        // Names the text in the failure message, since the two checks below do not print it.
        SCOPED_TRACE(text.text);
        EXPECT_FALSE(text.cut);
        EXPECT_GE(text.rect.h, 14) << "legible";
      }
      for (const std::string& word : words) {
        EXPECT_NE(std::find(painted.begin(), painted.end(), word), painted.end()) << word;
      }
    };
    shoot("smart_pack_popup", {"Starter Pack", "BEST VALUE", "Everything a new shelter needs", "x1500", "x20000",
                               "x2 days", "x800", "Weapon", "4.99", "Time left 26:03:04"});

    // The pop-up shares amounts, price and countdown with the slot. Left open, it could satisfy
    // the second word list by itself.
    popup.Close();
    engine::GameObject& market = layout::Overlay(engine, "Market", 690);
    engine::GameObject& list = layout::Child(market, "OFFER List");
    layout::Place(list, {0.02f, 0.35f}, {0.98f, 0.75f});
    engine::GameObject* slotObject = engine.Instantiate(kMarketSmartPackSlotTemplate);
    ASSERT_NE(slotObject, nullptr);
    slotObject->SetParent(&list);
    // Stretches the slot over the whole list area, which takes 96% of its parent's width and 40%
    // of its height.
    layout::Place(*slotObject, {0, 0}, {1, 1});
    ASSERT_TRUE(slotObject->GetComponent<MarketSmartPackSlot>()->ShowSmartPack());
    shoot("smart_pack_market_slot", {"x1500", "x20000", "x2 days", "x800", "4.99", "Time left 26:03:04"});
    PlayerProfile::smartPacksData = {};
    UIOfferImageManager::backgrounds.clear();
    UIOfferImageManager::storeBackgrounds.clear();
  }
}

}  // namespace
}  // namespace burrow

#endif  // BURROW_HAS_WINDOW
