#include "pvp/PvpScreenUI.h"

namespace burrow {

engine::GameObject* PvpScreenUI::GetTutorialOpponentSelectButton() const { return nullptr; }

}  // namespace burrow
