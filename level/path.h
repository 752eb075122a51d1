#pragma once
// The route line of a trolley level: once, when the level starts, a wide ribbon is laid through
// the route object's children, flat at a fixed height above the ground.

#include "platform/engine.h"

namespace furrow {

class path : public Script {
 public:
  static const ScriptInfo& info();
  const ScriptInfo& script_info() const override { return info(); }

  /// The line renderer on this object.
  LineRenderer* linerender = nullptr;
  /// This object; its children are the route points, in driving order.
  GameObject* TrackPath = nullptr;

  void start() override;
};

}  // namespace furrow
