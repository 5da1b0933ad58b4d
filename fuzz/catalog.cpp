// The catalog replies: an HTTP body read as the client reads it, decoded and loaded by the
// catalog (packs, offers, containers, item templates), then its lookups. The same body
// answers every catalog version, so a later catalog meets the first one's entries.

#include "core/signin/Catalog.h"
#include "core/signin/PlayerProfile.h"
#include "fuzz/FuzzSupport.h"
#include "platform/BackendClient.h"
#include "platform/InAppStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using burrow::Catalog;
  fuzz::SilenceLog();
  const std::string body(fuzz::Text(data, size));
  auto backend = std::make_shared<fuzz::BodyBackend>();
  for (const char* version : {"Inapp_16", "Items_16", "Characters_16"}) {
    backend->bodies[std::string("GetCatalogItems:") + version] = body;
  }
  auto previousClient = platform::BackendClient::Set(backend);
  auto previousStore = platform::InAppStore::Set(std::make_shared<platform::LocalInAppStore>());
  burrow::PlayerProfile::loaded = true;
  {
    engine::Engine engine(std::make_shared<engine::ManualClock>());
    Catalog& catalog = engine.CreateObject("Catalog").AddComponent<Catalog>();
    for (int frame = 0; frame < 60 && !Catalog::loaded; ++frame) engine.Step(1.0 / 30);
    for (const auto& pack : catalog.smartPacks) (void)catalog.GetSmartPack(pack->id);
    for (auto& box : catalog.lootboxData) {
      (void)catalog.GetLootboxMaxItem(box.id);
      (void)catalog.GetItemRarityDictionary(box.id);
      (void)box.RarityDic();
    }
    (void)catalog.GetSmartPack("none");
    (void)catalog.GetItemRarityDictionary("");
  }
  platform::BackendClient::Set(std::move(previousClient));
  platform::InAppStore::Set(std::move(previousStore));
  burrow::PlayerProfile::loaded = false;
  Catalog::loaded = false;
  return 0;
}
