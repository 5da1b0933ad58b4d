/*
 * Exercises the offer picture cache inside a manually stepped engine, with a web client that
 * replies only when told to. The fixture gives each test its own data folder, profile and catalog,
 * and puts the shared statics back afterwards. A typical test adds packs and a manager, steps
 * frames until a request is open, answers it and steps again. Pictures are told apart by their
 * width, and a restart is imitated by clearing the statics and adding a new manager over the same
 * folder.
 */
#include "market/UIOfferImageManager.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/signin/Catalog.h"
#include "core/signin/MyProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "platform/WebClient.h"

namespace burrow {
namespace {

namespace fs = std::filesystem;

// A w x 1 picture of one colour, as PNG bytes.
std::string Png(int width, uint8_t red) {
  std::vector<uint8_t> rgba;
  for (int x = 0; x < width; ++x) rgba.insert(rgba.end(), {red, 0, 0, 255});
  png_image image;
  // libpng's simplified API needs the structure cleared, its opaque pointer included, before the
  // version and format are set.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = 1;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer this call only reports the size needed; the second call writes the bytes, and
  // the resize trims the string to the length actually written.
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  std::string bytes(size, '\0');
  png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr);
  bytes.resize(size);
  return bytes;
}

// Records each request and answers it only when the test says.
class FakeWebClient final : public platform::IWebClient {
 public:
  struct Request {
    std::string url;
    platform::WebCallback callback;
  };
  std::vector<Request> requests;
  // Answered requests stay in the list, so this is both their count and the index of the oldest
  // open one.
  size_t answered = 0;

  // Nothing calls back from here, so the loader stays in its wait until the test calls Answer.
  void Get(const std::string& url, const platform::WebHeaders&, platform::WebCallback callback) override {
    requests.push_back({url, std::move(callback)});
  }
  // Answers the oldest open request.
  void Answer(int status, std::string body) {
    // A failed ASSERT returns from this function, so the index below isn't used out of range.
    ASSERT_LT(answered, requests.size());
    Request& r = requests[answered++];
    // Statuses outside 200 to 299 carry an error text, for example "HTTP 404" for 404, and that
    // text is what makes the loader give up.
    r.callback(status, std::move(body), status >= 200 && status < 300 ? "" : "HTTP " + std::to_string(status));
  }
  size_t open() const { return requests.size() - answered; }
};

class UIOfferImageManagerTest : public ::testing::Test {
 protected:
  UIOfferImageManagerTest() {
    fs::create_directories(dir);
    host->dataPath = dir.string();
    // The maps and the cache path are static, so leftovers of an earlier test would hide misses or
    // point to its removed folder.
    UIOfferImageManager::ResetForTests();
    UIOfferImageManager::webHostBase = "local://webhost";
    TitleData::smartPacksConfiguration = {};
    TitleData::smartPacksConfiguration.starterPackID = "starter";
    // DownloadImages does nothing without a profile, so each test starts with one.
    engine.CreateObject("MyProfile").AddComponent<MyProfile>();
    catalog = &engine.CreateObject("Catalog").AddComponent<Catalog>();
  }
  ~UIOfferImageManagerTest() override {
    UIOfferImageManager::ResetForTests();
    UIOfferImageManager::webHostBase.clear();
    TitleData::smartPacksConfiguration = {};
    // The earlier client goes back in place, so code running after this test doesn't reach the
    // fake.
    platform::WebClient::Set(std::move(previousClient));
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which matters in a
    // destructor.
    fs::remove_all(dir, ec);
  }

  // An offer of the catalog with these links (pop-up, store, icon).
  void AddPack(const std::string& id, std::string img, std::string img2 = "", std::string icon = "") {
    auto pack = std::make_shared<catalog::SmartPack>();
    pack->id = id;
    pack->CustomData.imgURL = std::move(img);
    pack->CustomData.img2URL = std::move(img2);
    pack->CustomData.iconURL = std::move(icon);
    catalog->smartPacks.push_back(pack);
  }
  UIOfferImageManager& AddManager() {
    return engine.CreateObject("Offers").AddComponent<UIOfferImageManager>();
  }
  // The loading coroutines advance as the engine is stepped; the default of three frames gives a
  // reply time to be noticed and the next request time to go out.
  void Frames(int n = 3) {
    for (int i = 0; i < n; ++i) engine.Frame();
  }
  // Lists answered requests too, in the order they were made.
  std::vector<std::string> Urls() const {
    std::vector<std::string> urls;
    for (const auto& r : web->requests) urls.push_back(r.url);
    return urls;
  }
  // Every file of the data folder, as paths relative to it.
  std::vector<std::string> Files() const {
    std::vector<std::string> files;
    // The walk is recursive, so a file that landed outside the cache folder but within the data
    // folder is listed as well.
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file()) files.push_back(fs::relative(e.path(), dir).generic_string());
    return files;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Declaration order matters from here down: scopedHost needs host, the client swap needs web,
  // and the engine is built last of these and so destroyed before them. The process id and random
  // number keep parallel runs in separate folders.
  fs::path dir = fs::temp_directory_path() /
                 ("burrow-offer-images-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
  std::shared_ptr<engine::BasicApplicationHost> host = std::make_shared<engine::BasicApplicationHost>();
  engine::ScopedApplicationHost scopedHost{host};
  std::shared_ptr<FakeWebClient> web = std::make_shared<FakeWebClient>();
  std::shared_ptr<platform::IWebClient> previousClient = platform::WebClient::Set(web);
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  Catalog* catalog = nullptr;
};

TEST_F(UIOfferImageManagerTest, AMissStartsARunAndALaterCallFindsThePictureCachedOnDisk) {
  // Two relative links and one with a host cover both ways of resolving, and the widths 3, 4 and 5
  // used below show which picture ended up in which map.
  AddPack("starter", "offers/starter_bg.png", "offers/starter_store.png", "https://cdn.example/i.png");
  UIOfferImageManager& offers = AddManager();
  EXPECT_EQ(UIOfferImageManager::Instance(), &offers);
  Frames();
  // One at a time: the store image is asked for only once the pop-up image has come.
  ASSERT_EQ(Urls(), std::vector<std::string>{"local://webhost/offers/starter_bg.png"});
  // This miss refills all three queues while the first load is still waiting. The run under way
  // picks them up, so the request count stays at one.
  EXPECT_EQ(offers.GetImage("starter"), nullptr);
  Frames();
  EXPECT_EQ(web->requests.size(), 1u) << "a miss during a run starts no second request";
  web->Answer(200, Png(3, 10));
  Frames();
  ASSERT_EQ(Urls().size(), 2u);
  // The refilled pop-up queue names "starter" again, but that picture is now cached, so the run
  // moves on to the store image.
  EXPECT_EQ(Urls()[1], "local://webhost/offers/starter_store.png");
  engine::TextureRef bg = offers.GetImage("starter");
  ASSERT_TRUE(bg);
  EXPECT_EQ(bg->width, 3);
  EXPECT_EQ(bg->rgba[0], 10);
  EXPECT_EQ(offers.GetImage2("starter"), nullptr);
  web->Answer(200, Png(4, 20));
  Frames();
  ASSERT_EQ(Urls().size(), 3u);
  EXPECT_EQ(Urls()[2], "https://cdn.example/i.png") << "a link with a host is fetched as it is";
  web->Answer(200, Png(5, 30));
  Frames();
  EXPECT_EQ(offers.GetImage2("starter")->width, 4);
  EXPECT_EQ(offers.GetButtonIcon("starter")->width, 5);
  Frames();
  EXPECT_EQ(web->requests.size(), 3u);
  EXPECT_EQ(Files().size(), 3u);
  for (const std::string& f : Files()) EXPECT_TRUE(f.starts_with("offers2/")) << f;
  // The file holds the reply's bytes unchanged, under a name made from the catalog link rather
  // than the resolved address.
  EXPECT_EQ(Read(*UIOfferImageManager::imagesPath + UIOfferImageManager::CacheFileName("offers/starter_bg.png")),
            Png(3, 10));

  // A restart: a new process (nothing in memory) and a new scene read the disk, no request.
  engine.Destroy(offers.gameObject());
  Frames(1);
  EXPECT_EQ(UIOfferImageManager::Instance(), nullptr);
  // This also forgets the cache path; the next run derives the same folder again because the data
  // path hasn't changed.
  UIOfferImageManager::ResetForTests();
  UIOfferImageManager& again = AddManager();
  Frames();
  EXPECT_EQ(web->requests.size(), 3u);
  EXPECT_EQ(again.GetImage("starter")->width, 3);
  EXPECT_EQ(again.GetImage2("starter")->width, 4);
  EXPECT_EQ(again.GetButtonIcon("starter")->width, 5);
}

TEST_F(UIOfferImageManagerTest, AnErrorOrAnUndecodableReplyLeavesItMissingAndTheNextMissRetries) {
  AddPack("starter", "offers/starter_bg.png");
  UIOfferImageManager& offers = AddManager();
  Frames();
  // The 404 comes with a valid picture, so the error alone must reject it; the 200 comes without
  // an error, so there only the failed decode can.
  for (const auto& [status, body] : {std::pair{404, Png(2, 1)}, std::pair{503, std::string()},
                                     std::pair{200, std::string("<html>not a picture</html>")}}) {
    SCOPED_TRACE(status);
    ASSERT_EQ(web->open(), 1u);
    web->Answer(status, body);
    Frames();
    EXPECT_EQ(web->open(), 0u) << "no retry without a miss";
    // This check is itself the miss that starts the next run. The frames at the end of the round
    // let its request go out, so the next round begins with one open.
    EXPECT_EQ(offers.GetImage("starter"), nullptr);
    EXPECT_TRUE(Files().empty()) << "nothing written";
    Frames();
  }
  ASSERT_EQ(web->open(), 1u);
  web->Answer(200, Png(2, 7));
  Frames();
  ASSERT_TRUE(offers.GetImage("starter"));
  // Three failed replies and the good one make four.
  EXPECT_EQ(web->requests.size(), 4u);
  EXPECT_EQ(Files().size(), 1u);
}

TEST_F(UIOfferImageManagerTest, AnUndecodableCacheFileIsFetchedAgainAndRewritten) {
  AddPack("starter", "offers/starter_bg.png");
  // The file has to exist before the manager first runs; WriteFile also creates the folder. It
  // opens normally but doesn't decode, which sends the loader on to the web.
  UIOfferImageManager::WriteFile((dir / "offers2" / UIOfferImageManager::CacheFileName("offers/starter_bg.png")).string(),
                                 "garbage");
  UIOfferImageManager& offers = AddManager();
  Frames();
  ASSERT_EQ(web->open(), 1u);
  web->Answer(200, Png(6, 60));
  Frames();
  EXPECT_EQ(offers.GetImage("starter")->width, 6);
  EXPECT_EQ(Read(dir / "offers2" / UIOfferImageManager::CacheFileName("offers/starter_bg.png")), Png(6, 60));
}

TEST_F(UIOfferImageManagerTest, EveryLinkIsCachedInsideTheFolderAndLinksEndingAlikeKeepTheirOwnPictures) {
  // The links try climbing out of the folder, a backslash, a trailing slash, a query, and the same
  // ending on different hosts and paths.
  const char* links[] = {"../../x.png", "a\\b.png", "x/", "x.png?v=2", "https://one.example/x.png",
                         "https://two.example/x.png", "offers/x.png"};
  TitleData::smartPacksConfiguration.starterPackID = "p0";
  for (int i = 0; i < 7; ++i) {
    AddPack("p" + std::to_string(i), links[i]);
    // ConfiguredPacks lists the starter first and then the won-battle packs in order, so the
    // requests arrive as p0 to p6 and the answer in round i belongs to links[i].
    if (i > 0) TitleData::smartPacksConfiguration.winBattlePacksConfig.push_back({"b", "p" + std::to_string(i)});
  }
  UIOfferImageManager& offers = AddManager();
  for (int i = 0; i < 7; ++i) {
    Frames();
    ASSERT_EQ(web->open(), 1u) << i;
    // Width i + 1 marks the picture, so a mix-up between two links shows in the final loop.
    web->Answer(200, Png(i + 1, static_cast<uint8_t>(i)));
  }
  Frames();
  EXPECT_EQ(web->open(), 0u);
  EXPECT_EQ(Files().size(), 7u);
  for (const std::string& f : Files()) {
    EXPECT_TRUE(f.starts_with("offers2/")) << f;
    // "offers2/" is eight characters long, so a search from index 8 finds a slash only if the file
    // lies in a subfolder.
    EXPECT_EQ(f.find('/', 8), std::string::npos) << f;
  }
  // Used as a plain path, "../../x.png" would climb from the cache folder to exactly this place.
  EXPECT_FALSE(fs::exists(dir.parent_path() / "x.png"));
  UIOfferImageManager::ResetForTests();
  engine.Destroy(offers.gameObject());
  Frames(1);
  UIOfferImageManager& again = AddManager();
  // Seven files are read back one after another, so more frames than usual are allowed.
  Frames(10);
  EXPECT_EQ(web->requests.size(), 7u) << "each read back from its own file";
  for (int i = 0; i < 7; ++i) {
    engine::TextureRef t = again.GetImage("p" + std::to_string(i));
    ASSERT_TRUE(t) << links[i];
    EXPECT_EQ(t->width, i + 1) << links[i];
  }
}

TEST_F(UIOfferImageManagerTest, OnlyConfiguredPacksAreFetchedAndNothingWithoutAProfile) {
  // The starter is configured but has no link, while the other pack has a link but isn't
  // configured; neither may lead to a request.
  AddPack("starter", "");
  AddPack("elsewhere", "offers/elsewhere_bg.png");
  UIOfferImageManager& offers = AddManager();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(offers.GetImage("elsewhere"), nullptr);
    Frames();
  }
  EXPECT_TRUE(web->requests.empty()) << "named nowhere in the configuration, and the starter has no link";

  engine.Destroy(MyProfile::Instance()->gameObject());
  Frames(1);
  // The pack is now configured and has a link, so only the missing profile can hold the request
  // back.
  TitleData::smartPacksConfiguration.starterPackID = "elsewhere";
  EXPECT_EQ(offers.GetImage("elsewhere"), nullptr);
  Frames();
  EXPECT_TRUE(web->requests.empty()) << "no profile, no run";
}

TEST_F(UIOfferImageManagerTest, ASecondManagerDestroysItselfAndLinksResolveAgainstTheWebHost) {
  UIOfferImageManager& first = AddManager();
  // The duplicate is kept through a Ref because its object is gone after the next frame, when a
  // plain reference would dangle.
  const engine::Ref<UIOfferImageManager> second = AddManager().refAs<UIOfferImageManager>();
  Frames(1);
  EXPECT_EQ(UIOfferImageManager::Instance(), &first);
  EXPECT_EQ(second.get(), nullptr) << "the duplicate's object is destroyed";

  struct Case {
    const char* base;
    const char* link;
    const char* url;
  } cases[] = {
      {"local://webhost/", "offers/a.png", "local://webhost/offers/a.png"},
      {"http://127.0.0.1:8080", "offers/a.png", "http://127.0.0.1:8080/offers/a.png"},
      {"http://127.0.0.1:8080/", "/offers/a.png", "http://127.0.0.1:8080/offers/a.png"},
      {"local://webhost/", "https://cdn.example/a.png", "https://cdn.example/a.png"},
      {"local://webhost/", "http://127.0.0.1/a.png", "http://127.0.0.1/a.png"},
      {"local://webhost/", "local://webhost/offers/a.png", "local://webhost/offers/a.png"},
  };
  // The cases pair bases with and without a trailing slash with relative, slash-led and complete
  // links; complete ones must come back unchanged whatever the base.
  for (const Case& c : cases) {
    UIOfferImageManager::webHostBase = c.base;
    EXPECT_EQ(UIOfferImageManager::ResolveLink(c.link), c.url) << c.base << " " << c.link;
  }
  // Both links end in the same file name, so only a hash over the host as well can separate them.
  EXPECT_NE(UIOfferImageManager::CacheFileName("https://one.example/x.png"),
            UIOfferImageManager::CacheFileName("https://two.example/x.png"));
}

}  // namespace
}  // namespace burrow
