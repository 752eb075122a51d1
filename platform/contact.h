#pragma once
// What the tractor and its trolley meet: the stuff a solid obstacle is made of, which decides
// how hard it grips and throws back what runs into it and how a knock against it sounds and
// scatters. The scene builders put one on each solid obstacle; a solid without one is a plain
// block (a dull thud).

#include "platform/object.h"

namespace furrow {

enum class SurfaceKind { soft, wood, metal, hay };

class ContactSurface : public Component {
 public:
  SurfaceKind kind() const { return kind_; }
  void set_kind(SurfaceKind kind) { kind_ = kind; }

 private:
  SurfaceKind kind_ = SurfaceKind::soft;
};

}  // namespace furrow
