#include "scenes/gameplay/scenery.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/contact.h"
#include "platform/ground.h"
#include "platform/look_kit.h"
#include "platform/math.h"
#include "platform/scenery_kit.h"
#include "scenes/gameplay/scenery_places.h"
#include "scenes/look_parts.h"

namespace furrow::scenes {

namespace {

// A gate leaf's solid box: as high as its top bar, a little thicker than its boards; it swings
// this far, to lie along the fence.
constexpr float kLeafHeight = 1.6f;
constexpr float kLeafThickness = 0.2f;
constexpr float kLeafSwing = 88;
// A fruit tree's foot goes this far into the land.
constexpr float kTreeFoot = 0.15f;
// The yard's concrete reaches this far before the finish zone.
constexpr float kApronBefore = 6;

struct KindLook {
  const char* name;
  SurfaceKind surface;
};
// By SceneryKind.
constexpr KindLook kKinds[] = {{"house", SurfaceKind::soft},
                               {"garden_wall", SurfaceKind::soft},
                               {"parked_tractor", SurfaceKind::metal},
                               {"parked_combine", SurfaceKind::metal},
                               {"parked_trailer", SurfaceKind::metal},
                               {"fruit_tree", SurfaceKind::wood},
                               {"barn", SurfaceKind::wood},
                               {"silo", SurfaceKind::metal}};
static_assert(std::size(kKinds) == kSceneryKinds);

MeshId model_of(const SceneryPiece& p) {
  const GroundBox& b = p.box.base;
  switch (p.kind) {
    case SceneryKind::house:
      return looks::village_house_mesh(p.variant, b.width, b.depth, p.box.height);
    case SceneryKind::wall:
      return looks::garden_wall_mesh(b.width, b.depth, p.box.height);
    case SceneryKind::tractor:
    case SceneryKind::combine:
    case SceneryKind::trailer:
      return looks::parked_machine_mesh(
          static_cast<int>(p.kind) - static_cast<int>(SceneryKind::tractor), b.width, b.depth,
          p.box.height);
    case SceneryKind::fruit_tree:
      return looks::fruit_tree_mesh(p.variant);
    case SceneryKind::barn:
      return looks::barn_mesh(b.width, b.depth, p.box.height);
    case SceneryKind::silo:
      break;
  }
  return looks::silo_mesh(b.width / 2, p.box.height);
}

/// A gate across the road: a leaf hung at each fence, shut until the tractor comes near.
void add_gate(const GatePlace& g, const LevelGround& ground, GameObject& root, int number) {
  const float c = std::cos(g.heading / kDegrees), s = std::sin(g.heading / kDegrees);
  const float leaf = g.width / 2;
  for (const float side : {-1.0f, 1.0f}) {
    // The right of travel is the heading's +x.
    const float x = g.x + c * side * leaf, z = g.z - s * side * leaf;
    const float y = ground.height(x, z);
    const std::string name =
        "farm_gate_" + std::to_string(number) + (side < 0 ? "_left" : "_right");
    GameObject& hinge = root.create_child(name);
    hinge.transform().set_local_position({x, y, z});
    hinge.transform().set_local_rotation(Quat::angle_axis(g.heading, {0, 1, 0}));
    auto& h = hinge.add_component<GateHinge>();
    h.opens_within_m = kGateOpensWithin;
    h.shut_heading = g.heading;
    // Away from the tractor: the left leaf's tip swings ahead to the left, the right one's to
    // the right.
    h.open_degrees = side < 0 ? -kLeafSwing : kLeafSwing;
    h.seconds = kGateSwingSeconds;
    GameObject& board = hinge.create_child("leaf");
    board.transform().set_local_position({-side * leaf / 2, 0, 0});
    board.add_component<BoxCollider>().set_size({leaf, kLeafHeight, kLeafThickness});
    board.add_component<ContactSurface>().set_kind(SurfaceKind::wood);
    show(board, looks::road_gate_leaf_mesh(leaf));
    part(root, name + "_post", {x, y, z}, looks::gate_post_mesh());
  }
}

/// Concrete laid `width` wide along the road's line from `from` to `to` metres along it (past
/// its end, along its last leg run on).
void concrete(const LevelLayout& l, const LevelGround& ground, GameObject& root, float from,
              float to, float width) {
  const float length = route_length(l.route);
  GameObject& o = root.create_child("yard_concrete");
  auto& line = o.add_component<LineRenderer>();
  const int points = 4;
  line.set_position_count(points);
  for (int i = 0; i < points; ++i) {
    const float along = from + (to - from) * static_cast<float>(i) / (points - 1);
    const RoutePlace p = route_place(l.route, std::min(along, length));
    const float past = std::max(0.0f, along - length);
    const float x = p.x + p.dx * past, z = p.z + p.dz * past;
    line.set_position(i, {x, ground.height(x, z), z});
  }
  auto& look = o.add_component<RibbonLook>();
  look.material = looks::yard_concrete();
  look.layer = 1;
  look.width_m = width;
  if (GameObject* earth = root.find_child("ground"))
    look.ground = earth->get_component<GroundShape>();
}

/// The yard's concrete: the road's last metres up to the finish, whose chequered pad is the
/// place to park, and the barn's forecourt beyond the fence that closes the road.
void add_yard_concrete(const LevelLayout& l, const LevelGround& ground, GameObject& root) {
  if (!l.finish || !l.road_width || l.route.size() < 2) return;
  const float length = route_length(l.route);
  const RoutePlace end = route_place(l.route, length);
  // How far the finish zone reaches along the road's last leg.
  const float reach =
      std::fabs(end.dx) * l.finish->width / 2 + std::fabs(end.dz) * l.finish->depth / 2;
  concrete(l, ground, root, length - reach - kApronBefore, length - reach, *l.road_width);
  const YardPlace y = yard_place(l);
  concrete(l, ground, root, length + y.fence, length + y.barn_front + 1, y.barn_width);
}

}  // namespace

void add_scenery(const LevelLayout& layout, const LevelGround& ground, GameObject& root) {
  int gates = 0;
  for (const GatePlace& g : gate_places(layout)) add_gate(g, ground, root, gates++);
  int numbers[kSceneryKinds] = {};
  for (const SceneryPiece& p : scenery_pieces(layout)) {
    const auto kind = static_cast<std::size_t>(p.kind);
    GameObject& o =
        root.create_child(std::string(kKinds[kind].name) + "_" + std::to_string(numbers[kind]++));
    // A fruit tree's trunk is too thin to stand over a slope: its foot goes a little into the
    // land under it, as the wild trees' do, at a fifth of the cost of a building's footing.
    const float y = p.kind == SceneryKind::fruit_tree
                        ? ground.height(p.box.base.x, p.box.base.z) - kTreeFoot
                        : block_footing(ground, p.box);
    o.transform().set_local_position({p.box.base.x, y, p.box.base.z});
    o.transform().set_local_rotation(Quat::angle_axis(p.box.angle, {0, 1, 0}));
    o.add_component<BoxCollider>().set_size({p.box.base.width, p.box.height, p.box.base.depth});
    o.add_component<ContactSurface>().set_kind(kKinds[kind].surface);
    show(o, model_of(p));
    // After dark the village's windows are lit.
    if (p.kind == SceneryKind::house && (layout.hour == Hour::dusk || layout.hour == Hour::night))
      part(o, "lights", {},
           looks::house_lights_mesh(p.box.base.width, p.box.base.depth, p.box.height),
           looks::lamp_light())
          .get_component<MeshRenderer>()
          ->set_casts_shadow(false);
  }
  if (layout.scenery.yard) add_yard_concrete(layout, ground, root);
}

}  // namespace furrow::scenes
