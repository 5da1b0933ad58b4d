/*
 * Fills three process-wide picture maps from a disk cache or the web, one picture at a time.
 * Start, or a miss in a getter, calls DownloadImages, which refills three queues with the
 * configured pack ids; a single StartDownload coroutine drains them and passes each wanted link to
 * Load. Load tries the cache file first, then a web request, and keeps only what decodes. A getter
 * doesn't wait for the result: it returns null on a miss, and the caller has to ask again later.
 */
#include "market/UIOfferImageManager.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "core/signin/Catalog.h"
#include "core/signin/MyProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/WebClient.h"

namespace burrow {

namespace {

// The component that woke while no other was alive.
engine::Ref<UIOfferImageManager> instance;

using Dictionary = std::unordered_map<std::string, engine::TextureRef>;

// The reply of one request, kept by the routine waiting for it and by the callback.
struct Fetch {
  bool done = false;
  int status = 0;
  std::string body;
  std::string error;
};

// The order here is the download order within each queue. An id may be listed twice: the second
// entry is skipped once the first has loaded, and acts as another try if it failed.
std::deque<std::string> ConfiguredPacks() {
  const auto& config = TitleData::smartPacksConfiguration;
  std::deque<std::string> ids;
  ids.push_back(config.starterPackID);
  for (const auto& e : config.winBattlePacksConfig) ids.push_back(e.battlePackID);
  for (const auto& e : config.loseBattlePacksConfig) ids.push_back(e.battlePackID);
  for (const auto& e : config.moduleUpgradedPacksConfig) ids.push_back(e.packID);
  for (const auto& e : config.missionReachedPacksConfig) ids.push_back(e.packID);
  return ids;
}

engine::TextureRef CachedIn(const Dictionary& dictionary, const std::string& id) {
  const auto it = dictionary.find(id);
  return it == dictionary.end() ? nullptr : it->second;
}

}  // namespace

UIOfferImageManager* UIOfferImageManager::Instance() {
  UIOfferImageManager* current = instance.get();
  // The reference may still yield a component already marked destroyed, so that state is checked
  // as well.
  return current && !current->destroyed() ? current : nullptr;
}

void UIOfferImageManager::Awake() {
  // A duplicate removes its whole object and returns before registering, so the first manager
  // stays in charge.
  if (Instance() && Instance() != this) {
    engine().Destroy(gameObject());
    return;
  }
  instance = refAs<UIOfferImageManager>();
}

void UIOfferImageManager::Start() { DownloadImages(); }

void UIOfferImageManager::OnDestroy() {
  // A duplicate being destroyed must not unregister the manager that is still alive.
  if (instance.get() == this) instance = {};
}

void UIOfferImageManager::DownloadImages() {
  // Without a profile the queues stay as they were; a later miss tries again.
  if (!MyProfile::Instance()) return;
  if (!imagesPath) {
    imagesPath = (std::filesystem::path(engine::Application::persistentDataPath()) / "offers2").string() +
                 static_cast<char>(std::filesystem::path::preferred_separator);
  }
  backgroundsToDownload = ConfiguredPacks();
  storeBackgroundsToDownload = backgroundsToDownload;
  // All three queues start with the same ids; a pack without a link for one kind of picture is
  // passed over when its turn comes.
  buttonIconsToDownload = backgroundsToDownload;
  // One run at a time: a run under way takes the new queues, so images still come one by one.
  if (*downloading_) return;
  StartCoroutine(StartDownload());
}

engine::Routine UIOfferImageManager::StartDownload() {
  // The coroutine holds its own share of the flag, so Done can clear it even if the frame is torn
  // down after the component. A flag left set would block every later run of this component.
  const std::shared_ptr<bool> downloading = downloading_;
  *downloading = true;
  struct Done {
    std::shared_ptr<bool> flag;
    ~Done() { *flag = false; }
  } done{downloading};
  while (true) {
    // Pop-up images first, then store images, then icons; the queues are read afresh at each
    // step, so a later run's queues are worked off by this one.
    std::deque<std::string>* queue = !backgroundsToDownload.empty()        ? &backgroundsToDownload
                                     : !storeBackgroundsToDownload.empty() ? &storeBackgroundsToDownload
                                     : !buttonIconsToDownload.empty()      ? &buttonIconsToDownload
                                                                           : nullptr;
    if (!queue) break;
    // The id is copied and popped before the wait below, because DownloadImages may replace the
    // queue's contents meanwhile and a reference into it would dangle.
    const std::string id = queue->front();
    queue->pop_front();
    const Dictionary& cached = queue == &backgroundsToDownload        ? backgrounds
                               : queue == &storeBackgroundsToDownload ? storeBackgrounds
                                                                      : buttonIcons;
    // Refilled queues also name pictures already in memory; skipping them here keeps a miss on one
    // picture from loading the others again.
    if (cached.contains(id)) continue;
    const Catalog* catalog = Catalog::Instance();
    const auto pack = catalog ? catalog->GetSmartPack(id) : nullptr;
    if (!pack) continue;
    const std::string& uri = queue == &backgroundsToDownload        ? pack->CustomData.imgURL
                             : queue == &storeBackgroundsToDownload ? pack->CustomData.img2URL
                                                                    : pack->CustomData.iconURL;
    if (uri.empty()) continue;
    engine::Routine load = queue == &backgroundsToDownload        ? LoadImage(uri, id)
                           : queue == &storeBackgroundsToDownload ? LoadStoreImage(uri, id)
                                                                  : LoadButtonIcon(uri, id);
    // Waiting for the load to finish before the next pass is what keeps requests one at a time.
    co_await engine::WaitForRoutine{StartCoroutine(std::move(load))};
  }
}

engine::Routine UIOfferImageManager::LoadImage(std::string uri, std::string key) {
  engine::Log::Info("Persistent data path: " + engine::Application::persistentDataPath());
  return Load(backgrounds, std::move(uri), std::move(key));
}

engine::Routine UIOfferImageManager::LoadStoreImage(std::string uri, std::string key) {
  return Load(storeBackgrounds, std::move(uri), std::move(key));
}

engine::Routine UIOfferImageManager::LoadButtonIcon(std::string uri, std::string key) {
  return Load(buttonIcons, std::move(uri), std::move(key));
}

// The map is held by reference across the waits, which works because the callers pass static maps;
// the two strings are taken by value so that they live in the coroutine's frame.
engine::Routine UIOfferImageManager::Load(Dictionary& dictionary, std::string uri, std::string key) {
  // The name comes from the link as the catalog gives it, before ResolveLink, so a change of web
  // host doesn't change the cache file.
  const std::string path = imagesPath.value_or("") + CacheFileName(uri);
  // A cache file that is missing, unreadable or no picture is fetched again.
  try {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (!in.bad()) {
        if (engine::TextureRef texture = engine::DecodeImage(bytes)) {
          dictionary[key] = std::move(texture);
          co_return;
        }
      }
    }
  } catch (const std::exception&) {
  }
  platform::IWebClient* client = platform::WebClient::Current();
  if (!client) co_return;
  // Shared ownership lets a late reply write into valid memory even when the coroutine has already
  // been dropped.
  auto fetch = std::make_shared<Fetch>();
  client->Get(ResolveLink(uri), {}, [fetch](int status, std::string body, std::string error) {
    fetch->status = status;
    fetch->body = std::move(body);
    fetch->error = std::move(error);
    fetch->done = true;
  });
  const engine::WaitUntil answered{[fetch] { return fetch->done; }};
  co_await answered;
  if (!fetch->error.empty()) co_return;
  // What is no picture is neither shown nor kept.
  engine::TextureRef texture = engine::DecodeImage(fetch->body);
  if (!texture) co_return;
  // The picture enters the map before the write, so a failed write doesn't lose it for this
  // process; only the disk copy is missing at a later start.
  dictionary[key] = std::move(texture);
  try {
    WriteFile(path, fetch->body);
  } catch (const std::exception&) {
  }
}

engine::TextureRef UIOfferImageManager::GetImage(const std::string& id) {
  if (engine::TextureRef t = CachedIn(backgrounds, id)) return t;
  DownloadImages();
  return nullptr;
}

engine::TextureRef UIOfferImageManager::GetImage2(const std::string& id) {
  if (engine::TextureRef t = CachedIn(storeBackgrounds, id)) return t;
  DownloadImages();
  return nullptr;
}

engine::TextureRef UIOfferImageManager::GetButtonIcon(const std::string& id) {
  if (engine::TextureRef t = CachedIn(buttonIcons, id)) return t;
  DownloadImages();
  return nullptr;
}

void UIOfferImageManager::WriteFile(const std::string& path, std::string_view bytes) {
  const std::filesystem::path file(path);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so the check after it also catches a write that fails only
  // at that point.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string UIOfferImageManager::CacheFileName(std::string_view link) {
  // FNV-1a, 64 bits, of the whole link.
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : link) {
    // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which would
    // alter the upper bits and give another file name.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  // Sixteen zero-padded hex digits and the terminator fill the buffer exactly.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return std::string(hex) + ".png";
}

std::string UIOfferImageManager::ResolveLink(std::string_view link) {
  const size_t scheme = link.find("://");
  // A link that begins with "://" has no scheme name and is treated as relative.
  if (scheme != std::string_view::npos && scheme > 0) return std::string(link);
  std::string base = webHostBase;
  // Exactly one slash joins the parts: base "host" and link "//a.png" give "host/a.png". With an
  // empty base the link only loses its leading slashes.
  if (!base.empty() && base.back() != '/') base += '/';
  while (link.starts_with('/')) link.remove_prefix(1);
  return base + std::string(link);
}

// webHostBase is left as it is, and so is the state of a manager that still exists, such as its
// queues.
void UIOfferImageManager::ResetForTests() {
  backgrounds.clear();
  storeBackgrounds.clear();
  buttonIcons.clear();
  imagesPath.reset();
  instance = {};
}

}  // namespace burrow
