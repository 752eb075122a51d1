#pragma once
// The values that outlive a scene change: process-wide integers owned by the script classes
// mainmanu, gameplay and character. Each class inherits its struct, so `mainmanu::levelno` is
// the name everywhere and the level scene never needs the menu's headers. All start at 0 with
// the app process, survive every scene load and are never saved.

#include <cstdint>

#include "platform/reflect.h"

namespace furrow {

struct mainmanu_statics {
  /// Sound state of the game: 0 = on, 1 = off.
  static inline std::int32_t sound_count = 0;
  /// The level to play, 1 to 20; 0 until one is chosen.
  static inline std::int32_t levelno = 0;
  /// The trolley to attach, 1 to 5.
  static inline std::int32_t tralinum = 0;
};

struct gameplay_statics {
  /// The level scene's copy of the sound state, handed back to the menu.
  static inline std::int32_t sound_countgameplay = 0;
  /// Harvester arm: 0 = raised, 1 = lowered. Carries over into the next level and a restart.
  static inline std::int32_t craw_count = 0;
};

struct character_statics {
  /// 1 once the driver on foot has started in this run: from then on the menu shows banners.
  static inline std::int32_t ad_count = 0;
  /// 1 while the driver on foot stands in the tractor's entry zone.
  static inline std::int32_t character_enter_count = 0;
};

namespace state {

/// Adds mainmanu's three statics to a reflection table under their own names.
template <class T>
ScriptInfoBuilder<T>& add_mainmanu_statics(ScriptInfoBuilder<T>& b) {
  return b.static_field("levelno", &mainmanu_statics::levelno)
      .static_field("tralinum", &mainmanu_statics::tralinum)
      .static_field("sound_count", &mainmanu_statics::sound_count);
}

/// A table named "mainmanu" holding only its statics, so that tests and the level scene can set
/// the player's choice while no menu script is registered. The menu's own table, registered
/// first, wins over it.
const ScriptInfo& mainmanu_statics_table();

}  // namespace state
}  // namespace furrow
