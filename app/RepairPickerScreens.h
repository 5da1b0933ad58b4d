#pragma once

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace burrow {

class PopupSelectRepairItem;
class RepairStatus;

// The repair progress block drawn inside `parent`, which gets the block: the bar with its time,
// the advert and hard-currency speed-ups, the ready mark with its claim. Its running part is
// shown only during a repair; the caller adds what hides then.
RepairStatus& BuildRepairStatusBlock(engine::GameObject& parent, int fontSize);

// The repair item picker, over the workshop and the item details. The workshop screen points
// its `selectRepairItemPopup` at the picker returned.
PopupSelectRepairItem& BuildRepairPickerScreen(engine::Engine& engine);

}  // namespace burrow
