#include "scenes/gameplay/field_gate.h"

#include <string>

#include "platform/contact.h"
#include "platform/look_kit.h"
#include "scenes/look_parts.h"

namespace furrow::scenes {

namespace {

// The farm gate's model spans this much between its posts' outer faces, metres.
constexpr float kModelSpan = 8.5f;
// How far each leaf swings open into the field, degrees, and how long it takes, seconds.
constexpr float kOpenDegrees = 100;
constexpr float kSwingSeconds = 0.6f;
// The leaf's solid box: as high as its top rail and a little thicker than its boards.
constexpr float kLeafHeight = 1.6f;
constexpr float kLeafThickness = 0.2f;

}  // namespace

void add_field_gate(const LevelLayout& layout, const LevelGround& ground, GameObject& root,
                    const GameObject& door) {
  if (!layout.plow) return;
  const GroundBox& gap = *layout.plow;
  const float leaf = gap.width / 2;
  // Left leaf hinged at the gap's left post, reaching right; the right one the other way. Each
  // swings away from the tractor coming from -z.
  for (const float side : {-1.0f, 1.0f}) {
    const float x = gap.x + side * leaf;
    GameObject& hinge = root.create_child(side < 0 ? "gate_left" : "gate_right");
    hinge.transform().set_local_position({x, ground.height(x, gap.z), gap.z});
    auto& h = hinge.add_component<GateHinge>();
    h.shut_while = &door;
    h.open_degrees = side < 0 ? -kOpenDegrees : kOpenDegrees;
    h.seconds = kSwingSeconds;
    GameObject& board = hinge.create_child("leaf");
    board.transform().set_local_position({-side * leaf / 2, 0, 0});
    board.add_component<BoxCollider>().set_size({leaf, kLeafHeight, kLeafThickness});
    board.add_component<ContactSurface>().set_kind(SurfaceKind::wood);
    show(board, looks::look_kit().farm_gate).set_scale({leaf / kModelSpan, 1, 1});
  }
}

}  // namespace furrow::scenes
