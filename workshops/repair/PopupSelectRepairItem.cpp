#include "workshops/repair/PopupSelectRepairItem.h"

namespace burrow {

void PopupSelectRepairItem::OpenPopup(const std::string&) { open_ = true; }
void PopupSelectRepairItem::ClosePopup() { open_ = false; }

}  // namespace burrow
