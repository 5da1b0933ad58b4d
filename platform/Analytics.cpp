#include "platform/Analytics.h"

namespace platform {

namespace {
std::shared_ptr<IAnalytics>& Slot() {
  static std::shared_ptr<IAnalytics> current = std::make_shared<NullAnalytics>();
  return current;
}
}  // namespace

IAnalytics& Analytics::Current() { return *Slot(); }

std::shared_ptr<IAnalytics> Analytics::SetCurrent(std::shared_ptr<IAnalytics> analytics) {
  std::shared_ptr<IAnalytics> previous = std::move(Slot());
  Slot() = analytics ? std::move(analytics) : std::make_shared<NullAnalytics>();
  return previous;
}

}  // namespace platform
