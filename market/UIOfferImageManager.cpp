#include "market/UIOfferImageManager.h"

namespace burrow {

UIOfferImageManager* UIOfferImageManager::Instance() { return nullptr; }
void UIOfferImageManager::DownloadImages() {}
engine::TextureRef UIOfferImageManager::GetImage(const std::string&) { return nullptr; }
engine::TextureRef UIOfferImageManager::GetImage2(const std::string&) { return nullptr; }
engine::TextureRef UIOfferImageManager::GetButtonIcon(const std::string&) { return nullptr; }
void UIOfferImageManager::WriteFile(const std::string&, std::string_view) {}
std::string UIOfferImageManager::CacheFileName(std::string_view) { return {}; }
std::string UIOfferImageManager::ResolveLink(std::string_view link) { return std::string(link); }
void UIOfferImageManager::ResetForTests() {}
void UIOfferImageManager::Awake() {}
void UIOfferImageManager::Start() {}
void UIOfferImageManager::OnDestroy() {}

}  // namespace burrow
