#pragma once
// Opens the level buttons that the player has reached. Each element of `levels` is the lock
// cover of one level button, in level order (element 0 covers level 1); hiding a cover opens its
// level. Element 0 is never touched: the scene builds level 1 open.

#include <vector>

#include "platform/engine.h"

namespace furrow {

class level_lock : public Script {
 public:
  static const ScriptInfo& info();
  const ScriptInfo& script_info() const override { return info(); }

  std::vector<GameObject*> levels;

  /// Runs once per menu visit, when the menu scene starts; the stored "levels" value alone
  /// decides what is open.
  void start() override;
  /// Hides the covers of levels 2 to a (elements 1 to a - 1).
  void unlock(int a);
};

}  // namespace furrow
