# The folders in layers, bottom to top. A folder's files include only their own folder's
# headers and those of folders listed before it; check_layers.cmake enforces it and CTest
# runs that check. Folders of one level that must not see each other still stand in an
# order here, so that any two depend on each other one way only.
set(BURROW_LAYERS
  engine
  engine/ui
  engine/render
  engine/render/sdl
  engine/icu        # ICU, the module opened when a run first needs it
  platform
  platform/http     # HTTP over cpp-httplib, the module the client loads when it needs it
  backend/records   # title data, profile, catalog and wire records with their decoding
  server            # the game's server: shares only the records with the client
  core
  backend/gateway
  core/signin
  backend/service
  player
  ui/services
  ui/ftue          # the first-time tutorial's hooks on the elements it drives
  names
  dwellers
  items
  items/inventory  # the inventory screen with its tiles, carousel and unit view
  items/crates     # crate and lootbox pop-ups, the crate opening, fragments
  battle
  battle/units      # the units' bars, damage numbers and effects
  battle/powerups   # the power-ups used in battle
  world
  world/map        # the world map: its locations and points, the world view, a location's map
  world/missions   # missions and chapters: the model, its screen and the chapter reward
  world/events     # the invasions and the air drop: their requests, their battles on the map, their screens
  world/story      # the dialog box, the story's checkpoints and the mission guide
  tutorial         # the step-by-step tutorials' framework: steps, their manager, the spotlight and shelter helpers
  workshops
  workshops/repair     # the repair workshop: its pop-up, the item's repair status, the speed-up price
  workshops/powerups   # the supplies workshop's power-ups: the loadout and spending from it
  workshops/crafting   # the weapon and outfit workshops: the crafting screen, its counters, tabs and badge
  market
  zizeriz
  pvp
  battle/screens    # the pre-battle pop-up, the result screens and the loot objects
  battle/showoff    # the staged battles: the intro's and the bench's
  social
  ui
  app
  tests
  tests/peer       # the chat's second player: a program of its own, since one process holds one game
  fuzz
  bench
)
