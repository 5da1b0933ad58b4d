#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Texture.h"

namespace burrow {

// The offers' pictures (pop-up, store slot, HUD button), fetched from their catalog links one
// at a time, kept for the life of the process and cached on disk for later starts.
class UIOfferImageManager : public engine::Component {
 public:
  // The component of the scene showing offers; null when none is alive.
  static UIOfferImageManager* Instance();

  // Process-wide: they outlive the component and a restart of the game scene.
  static inline std::unordered_map<std::string, engine::TextureRef> backgrounds;
  static inline std::unordered_map<std::string, engine::TextureRef> storeBackgrounds;
  static inline std::unordered_map<std::string, engine::TextureRef> buttonIcons;
  // The cache folder (persistent data, "offers2", a trailing separator); set at the first run.
  static inline std::optional<std::string> imagesPath;
  // What a link without a host resolves against: the web host in use (set by the app).
  static inline std::string webHostBase;

  std::deque<std::string> backgroundsToDownload;
  std::deque<std::string> storeBackgroundsToDownload;
  std::deque<std::string> buttonIconsToDownload;

  void DownloadImages();
  // The cached picture of the pack; null, after starting a run, when it is not cached yet.
  engine::TextureRef GetImage(const std::string& id);
  engine::TextureRef GetImage2(const std::string& id);
  engine::TextureRef GetButtonIcon(const std::string& id);
  // Creates the cache folder when missing and writes `bytes` to `path`. Throws on failure.
  static void WriteFile(const std::string& path, std::string_view bytes);
  // The cache file's name of a link: a hash of the whole link, so that no link names a file
  // outside the folder and links that end alike keep their own pictures.
  static std::string CacheFileName(std::string_view link);
  // The address fetched for a catalog link: as it is when it has a scheme, else under
  // webHostBase.
  static std::string ResolveLink(std::string_view link);
  // Forgets the process-wide caches (a test's fresh process).
  static void ResetForTests();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  engine::Routine StartDownload();
  engine::Routine LoadImage(std::string uri, std::string key);
  engine::Routine LoadStoreImage(std::string uri, std::string key);
  engine::Routine LoadButtonIcon(std::string uri, std::string key);

 private:
  engine::Routine Load(std::unordered_map<std::string, engine::TextureRef>& dictionary, std::string uri,
                       std::string key);
  // Set while a run is under way (shared with its routine, which clears it however it ends).
  std::shared_ptr<bool> downloading_ = std::make_shared<bool>(false);
};

}  // namespace burrow
