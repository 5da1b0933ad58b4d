#pragma once

#include <string>

#include "engine/Object.h"

namespace burrow {

// The repair workshop's item picker: the worn items in storage, the selected one's timed and
// instant repair, and the progress block of an item already in a slot.
class PopupSelectRepairItem : public engine::Component {
 public:
  // Enables the screen and loads the list; with no initial item the first listed is selected.
  void OpenPopup(const std::string& initialSelectedItemId = "");
  void ClosePopup();
  bool IsOpen() const { return open_; }

 private:
  bool open_ = false;
};

}  // namespace burrow
