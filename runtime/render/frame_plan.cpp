/*
 * Builds the culled, grouped draw lists of one frame from the live items, patch chunks, fields and
 * emitters. advance steps the motion carried between frames (wheel roll, poses, limb swings,
 * particles), keyed by renderer or emitter; collect reads it through model_of, so advance has to
 * run first for a frame to show its motion. collect tests each item against the view and the sun,
 * sorts its matrix into groups by mesh and material, and flatten writes the groups into one
 * instance array as ranges. Comparing matrices with those of the previous shadow pass parts still
 * casters from moving ones.
 */
#include "runtime/render/frame_plan.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/math.h"
#include "platform/vehicle.h"
#include "runtime/looks/asset_registry.h"

namespace furrow::render {

namespace {

constexpr Vec3 kRight{1, 0, 0};
constexpr Vec3 kUp{0, 1, 0};

float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

Mat4 scaling(Vec3 s) {
  return {s.x, 0, 0, 0, 0, s.y, 0, 0, 0, 0, s.z, 0, 0, 0, 0, 1};
}

// Mesh in the upper 32 bits, material in the lower: mesh 3 with material 5 gives 0x300000005.
// flatten takes the key apart the same way.
std::uint64_t group_key(MeshId mesh, MaterialId material) {
  return static_cast<std::uint64_t>(mesh.index) << 32 | material.index;
}

void flatten(std::unordered_map<std::uint64_t, std::vector<Mat4>>& groups, FramePlan& out,
             std::vector<DrawRange>& ranges) {
  for (auto& [key, models] : groups) {
    if (models.empty()) continue;
    // Counted in matrices, not floats: with 48 floats already in the array the next range starts
    // at 3.
    const std::size_t first = out.instances.size() / 16;
    for (const Mat4& m : models) out.instances.insert(out.instances.end(), m.begin(), m.end());
    ranges.push_back({MeshId{static_cast<std::uint32_t>(key >> 32)},
                      MaterialId{static_cast<std::uint32_t>(key & 0xffffffffu)}, first,
                      models.size()});
    // Empties the group but leaves it in the map, so the next frame reuses its storage; the test
    // above skips groups that stay empty.
    models.clear();
  }
}

/// Folds `bytes` into an FNV-1a hash.
std::uint64_t fold(std::uint64_t hash, const void* bytes, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 0x100000001b3ull;
  return hash;
}

// The largest axis keeps a bounding sphere around the mesh under uneven scaling, and fabs allows
// for mirrored, negative scales.
float max_scale(Vec3 s) {
  return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

}  // namespace

// Column by column: the three turned axes, then the position. The formula holds for a unit
// quaternion; another length would add scaling.
Mat4 rigid(Vec3 p, Quat q) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  return {1 - 2 * (y * y + z * z),
          2 * (x * y + w * z),
          2 * (x * z - w * y),
          0,
          2 * (x * y - w * z),
          1 - 2 * (x * x + z * z),
          2 * (y * z + w * x),
          0,
          2 * (x * z + w * y),
          2 * (y * z - w * x),
          1 - 2 * (x * x + y * y),
          0,
          p.x,
          p.y,
          p.z,
          1};
}

Frustum::Frustum(const Mat4& m) {
  auto row = [&](int r, int c) { return m[c * 4 + r]; };
  // A point is in view where -w <= x <= w, and likewise for y and z, so the last row plus or minus
  // row i gives a plane that is positive inside. For i = 0 that is w + x >= 0, then w - x >= 0.
  for (int i = 0; i < 3; ++i)
    for (int side = 0; side < 2; ++side) {
      const float sign = side ? -1.0f : 1.0f;
      float* p = planes_[i * 2 + side];
      for (int c = 0; c < 4; ++c) p[c] = row(3, c) + sign * row(i, c);
      // Dividing by the normal's length turns the plane's value into a distance, which
      // sphere_visible needs to compare it with a radius.
      const float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
      if (len > 0)
        for (int c = 0; c < 4; ++c) p[c] /= len;
    }
}

bool Frustum::sphere_visible(Vec3 c, float r) const {
  // Errs towards drawing: a sphere outside near a corner of the view can pass, while one that
  // touches the view is not rejected.
  for (const auto& p : planes_)
    if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
  return true;
}

bool Frustum::box_visible(Vec3 lo, Vec3 hi) const {
  for (const auto& p : planes_) {
    // The corner furthest along the plane's inward normal; if even that one is behind the plane,
    // the whole box is.
    const Vec3 far{p[0] > 0 ? hi.x : lo.x, p[1] > 0 ? hi.y : lo.y, p[2] > 0 ? hi.z : lo.z};
    if (p[0] * far.x + p[1] * far.y + p[2] * far.z + p[3] < 0) return false;
  }
  return true;
}

void FramePlan::clear() {
  instances.clear();
  opaque.clear();
  transparent.clear();
  shadow.clear();
  still_shadow.clear();
  still_shadow_key = 0;
  // Reset so that cover grows the footprint from this frame's movers only.
  moving_footprint = {};
  chunks.clear();
  fields.clear();
}

// Each turn is multiplied on the right and so acts in the part's own, already turned frame: a
// wheel steers first, then rolls about its steered axle. A ghost changes only the wheel part;
// pose, limb and dial are read from the live state either way.
Mat4 FramePlanner::model_of(const DrawItem& item, const Ghost* ghost) const {
  const MeshRenderer& r = *item.renderer;
  const Transform& t = r.game_object().transform();
  Quat turn = t.rotation();
  if (item.wheel && ghost) {
    const float roll = std::fmod(ghost->rolled_m / item.wheel->radius_m * kDegrees, 360.0f);
    const float steer = item.wheel->steers ? ghost->steer_degrees : 0;
    turn = turn * Quat::angle_axis(steer, kUp) * Quat::angle_axis(roll, kRight);
  } else if (item.wheel) {
    const auto it = wheels_.find(&r);
    const float roll = it == wheels_.end() ? 0 : it->second.degrees;
    const float steer =
        item.wheel->steers && item.wheel->vehicle ? item.wheel->vehicle->steer_degrees() : 0;
    turn = turn * Quat::angle_axis(steer, kUp) * Quat::angle_axis(roll, kRight);
  }
  Vec3 lift;
  if (item.pose)
    if (const auto it = poses_.find(&r); it != poses_.end()) {
      const AnimatorPose& p = *item.pose;
      // 0 is raised and 1 lowered. With 30 degrees raised, -10 lowered and a value of 0.25, the
      // angle is 30 - 40 * 0.25 = 20, and three quarters of the lift remain.
      const float lowered = it->second;
      turn =
          turn * Quat::angle_axis(
                     p.raised_degrees + (p.lowered_degrees - p.raised_degrees) * lowered, kRight);
      lift.y = p.raised_lift_m * (1 - lowered);
    }
  if (item.limb)
    if (const auto it = swings_.find(&r); it != swings_.end()) {
      const Swing& s = it->second;
      // One stride is one full swing and the limb's phase counts in strides: 0.35 m of a 1.4 m
      // stride is a quarter, where the sine peaks. Limbs half a stride apart swing against each
      // other.
      const float phase = 2 * kPi * (s.travelled / item.limb->stride_m + item.limb->phase);
      turn = turn *
             Quat::angle_axis(item.limb->amplitude_degrees * s.weight * std::sin(phase), kRight);
    }
  if (item.dial && item.dial->vehicle) {
    const DialLook& d = *item.dial;
    const float reading =
        d.shows == DialLook::Shows::speed ? d.vehicle->current_speed() : d.vehicle->steer_degrees();
    turn = turn *
           Quat::angle_axis(std::clamp(reading * d.degrees_per_unit, -d.max_degrees, d.max_degrees),
                            {0, 0, 1});
  }
  // Applied from right to left: scale, the mesh's own turn, the moving parts, then the place. The
  // lift is added to the position, so it goes straight up however the part is turned.
  return multiply(rigid(t.position() + lift, turn * r.turn()), scaling(r.scale()));
}

void FramePlanner::advance(const DrawRegistry& registry, float dt) {
  for (const DrawItem& item : registry.items()) {
    if (item.wheel) {
      // A wheel without a carrier measures its own object's movement.
      const GameObject* carrier =
          item.wheel->carrier ? item.wheel->carrier : &item.renderer->game_object();
      const Vec3 at = carrier->transform().position();
      Wheel& w = wheels_[item.renderer];
      // The first sight only records the place; there is no earlier one to measure from.
      if (w.seen) {
        // Roll as far as the carrier moved along its heading, forward or back.
        const Vec3 ahead = carrier->transform().rotation().rotate({0, 0, 1});
        const float metres = dot(at - w.last, ahead);
        // Distance over radius is the angle in radians: 1 m on a 0.5 m wheel is 2, or about 114.6
        // degrees. A step of 5 m or more counts as a jump and does not roll the wheel, though last
        // still moves on.
        if (std::fabs(metres) < 5) w.degrees += metres / item.wheel->radius_m * 180 / kPi;
        w.degrees = std::fmod(w.degrees, 360.0f);
      }
      w.last = at;
      w.seen = true;
    }
    if (item.pose) {
      const AnimatorPose& p = *item.pose;
      // How far lowered, 0 to 1, easing towards what the animator last asked.
      const float goal = p.animator && p.animator->last_raised() == p.lower ? 1.0f : 0.0f;
      // A part seen for the first time starts at its goal, so it does not swing into place as it
      // appears.
      auto [it, fresh] = poses_.try_emplace(item.renderer, goal);
      float& now = it->second;
      // The share of the whole travel made in this step: dt 0.1 with 0.5 seconds gives 0.2, so
      // five steps. The lower limit prevents a division by zero.
      const float step = dt / std::max(p.seconds, 0.01f);
      if (!fresh) now = goal > now ? std::min(goal, now + step) : std::max(goal, now - step);
    }
    if (item.limb && item.limb->body) {
      Swing& s = swings_[item.renderer];
      Vec3 at = item.limb->body->transform().position();
      // Height is dropped, so that bobbing or falling does not count as walking.
      at.y = 0;
      const float moved = s.seen ? (at - s.last).length() : 0;
      s.last = at;
      s.seen = true;
      // A jump of 2 m or more leaves the stride where it was.
      if (moved < 2) s.travelled += moved;
      // dt is tested first, because a paused frame would divide by zero.
      const bool walking = dt > 0 && moved / dt > 0.3f;
      // The swing fades in or out over a quarter of a second, so limbs do not snap to rest when
      // the body stops.
      s.weight = std::clamp(s.weight + (walking ? dt : -dt) * 4, 0.0f, 1.0f);
    }
  }
  advance_particles(registry, dt);
}

void FramePlanner::advance_particles(const DrawRegistry& registry, float dt) {
  auto random = [this] {
    // A linear congruential step that relies on unsigned wrap-around; bits 8 to 23 are mapped to
    // -1..1.
    random_ = random_ * 1664525u + 1013904223u;
    return ((random_ >> 8) & 0xffff) / 65535.0f * 2 - 1;
  };
  // Marks the sprays as unseen; those whose emitter does not turn up in the loop are erased at the
  // end.
  for (auto& [emitter, spray] : sprays_) spray.seen = false;
  for (const ParticleEmitter* e : registry.emitters()) {
    Spray& spray = sprays_[e];
    spray.seen = true;
    const Transform& t = e->game_object().transform();
    // Moves the old particles before new ones are made, so a new one is first drawn at age 0,
    // where it was born.
    for (Particle& p : spray.live) {
      p.velocity.y -= e->gravity * dt;
      p.at = p.at + p.velocity * dt;
      // The floor is a fixed world height, not the terrain. Each step that ends below it also
      // halves the whole velocity, so particles slow down as they lie there.
      if (p.at.y < 0.05f) {
        p.at.y = 0.05f;
        p.velocity = p.velocity * 0.5f;
      }
      p.age += dt;
    }
    std::erase_if(spray.live, [](const Particle& p) { return p.age >= p.life; });
    // A switched-off emitter makes nothing new, but its living particles have already been moved
    // and aged above, so they die out naturally.
    if (!e->enabled()) continue;
    // Carries the fraction over: 30 a second at 60 frames a second adds 0.5 a frame, which makes
    // one particle every other frame.
    spray.owed += e->rate_per_second * dt;
    const Quat turn = t.rotation();
    while (spray.owed >= 1 && spray.live.size() < 400) {
      spray.owed -= 1;
      const Vec3 jitter{random() * 0.5f, random() * 0.2f, random() * 0.5f};
      const Vec3 v = e->velocity + Vec3{random(), random(), random()} * e->spread;
      // Life falls between 0.7 and 1 of the emitter's lifetime, and the sign of one more draw
      // picks the second colour. The velocity turns with the object, the jitter does not.
      spray.live.push_back({t.position() + jitter, turn.rotate(v), 0,
                            e->lifetime_seconds * (0.7f + 0.3f * std::fabs(random())),
                            random() > 0});
    }
  }
  // Keys are bare pointers, so a gone emitter's entry must leave, or a new emitter at the same
  // address would inherit its particles.
  std::erase_if(sprays_, [](const auto& entry) { return !entry.second.seen; });
}

namespace {

/// Grows `f` over where a sphere falls on the map of the orthographic `sun` view.
void cover(FramePlan::Footprint& f, const Mat4& sun, Vec3 c, float radius) {
  for (int axis = 0; axis < 2; ++axis) {
    // No division by w, which is 1 in an orthographic view.
    const float across =
        sun[axis] * c.x + sun[4 + axis] * c.y + sun[8 + axis] * c.z + sun[12 + axis];
    // The view's scale along this axis, in map units a metre.
    const float scale = std::sqrt(sun[axis] * sun[axis] + sun[4 + axis] * sun[4 + axis] +
                                  sun[8 + axis] * sun[8 + axis]);
    // From -1..1 to the map's 0..1, which halves lengths as well: across 0.2, radius 2 and scale
    // 0.05 cover 0.55 to 0.65.
    const float at = across * 0.5f + 0.5f, reach = radius * scale * 0.5f;
    f.low[axis] = std::min(f.low[axis], at - reach);
    f.high[axis] = std::max(f.high[axis], at + reach);
  }
}

}  // namespace

namespace {

/// The ghost whose root is the nearest of `object`'s own ancestors (itself included), or null,
/// also where a ghost leaves out an ancestor on the way there.
const Ghost* ghost_of(const GameObject* object, std::span<const Ghost> ghosts) {
  // Climbs from the part outwards, so the nearest root is met first. For a given ghost leave_out
  // is tested before root, so a root that is itself left out gives null.
  for (; object; object = object->parent())
    for (const Ghost& g : ghosts) {
      if (std::find(g.leave_out.begin(), g.leave_out.end(), object) != g.leave_out.end())
        return nullptr;
      if (g.root == object) return &g;
    }
  return nullptr;
}

/// The see-through, softly glowing look every part of a ghost takes, in a few steps of
/// opacity so that a ghost fades without a material a frame.
MaterialId ghost_material(float opacity) {
  constexpr int kSteps = 8;
  // Built on the first call and kept, so the asset registry gets these eight materials once,
  // however many ghosts fade.
  static const std::array<MaterialId, kSteps> kMaterials = [] {
    std::array<MaterialId, kSteps> m;
    for (int i = 0; i < kSteps; ++i) {
      looks::Material ghost;
      ghost.tint = {0.75f, 0.9f, 1.0f};
      ghost.emission = {0.12f, 0.16f, 0.2f};
      ghost.opacity = 0.6f * static_cast<float>(i + 1) / kSteps;
      m[static_cast<std::size_t>(i)] = looks::AssetRegistry::get().add_material(ghost);
    }
    return m;
  }();
  // Rounds to the nearest step: 0.3 gives 4.5, cut to 4, so index 3, whose opacity is 0.6 * 4 / 8
  // = 0.3. The clamp sends anything above 0.6 to the last step and anything near 0 to the first.
  const int step = std::clamp(static_cast<int>(opacity / 0.6f * kSteps + 0.5f) - 1, 0, kSteps - 1);
  return kMaterials[static_cast<std::size_t>(step)];
}

}  // namespace

void FramePlanner::collect(const DrawRegistry& registry, const Mat4& view_proj,
                           const Mat4* shadow_view_proj, FramePlan& out,
                           std::span<const Ghost> ghosts) {
  out.clear();
  const looks::AssetRegistry& assets = looks::AssetRegistry::get();
  const Frustum view(view_proj);
  // Without a sun view this is a mere placeholder; the caster test below checks the pointer before
  // using it.
  const Frustum shadow(shadow_view_proj ? *shadow_view_proj : view_proj);
  std::uint64_t still_key = 0xcbf29ce484222325ull;
  if (shadow_view_proj) {
    // The sun's view is folded in first, so a turned or shifted sun changes the key even if no
    // caster moved.
    still_key = fold(still_key, shadow_view_proj->data(), sizeof(Mat4));
    for (auto& [renderer, last] : last_models_) last.seen = false;
  }
  for (const DrawItem& item : registry.items()) {
    const MeshRenderer& r = *item.renderer;
    if (!r.mesh().valid()) continue;
    const looks::MeshData& mesh = assets.mesh(r.mesh());
    const Mat4 m = model_of(item);
    const Vec3 c{m[0] * mesh.centre.x + m[4] * mesh.centre.y + m[8] * mesh.centre.z + m[12],
                 m[1] * mesh.centre.x + m[5] * mesh.centre.y + m[9] * mesh.centre.z + m[13],
                 m[2] * mesh.centre.x + m[6] * mesh.centre.y + m[10] * mesh.centre.z + m[14]};
    const float radius = mesh.radius * max_scale(r.scale());
    // Seen from far enough, a mesh with a distant stand-in is drawn, and throws its shadow, as
    // that; the distance is the view's depth, so an orthographic view keeps the full mesh.
    const float depth =
        view_proj[3] * c.x + view_proj[7] * c.y + view_proj[11] * c.z + view_proj[15];
    const MeshId shown = assets.shown_at(r.mesh(), depth - radius);
    // Without a mesh for this distance the item is skipped altogether, its ghost and shadow
    // included.
    if (!shown.valid()) continue;
    const std::uint64_t key = group_key(shown, r.material());
    if (view.sphere_visible(c, radius)) {
      const bool see_through = assets.material(r.material()).opacity < 1;
      (see_through ? transparent_groups_ : opaque_groups_)[key].push_back(m);
    }
    // A ghost's part: the same model where the ghost's root stands instead of the live one's.
    if (const Ghost* g = ghosts.empty() ? nullptr : ghost_of(&r.game_object(), ghosts);
        g && g->opacity > 0.01f) {
      // Undoes the live root's turn, applies the ghost's, then shifts so that the root's position
      // lands on g->at; the other parts keep their place relative to the root.
      const Quat turn = g->turn * g->root->transform().rotation().inverse();
      const Vec3 at = g->at - turn.rotate(g->root->transform().position());
      // A wheel needs its matrix made anew, since the ghost rolls and steers on its own; other
      // parts reuse m.
      const Mat4 moved = multiply(rigid(at, turn), item.wheel ? model_of(item, g) : m);
      if (view.sphere_visible({moved[12], moved[13], moved[14]}, radius + mesh.centre.length()))
        transparent_groups_[group_key(shown, ghost_material(g->opacity))].push_back(moved);
    }
    if (shadow_view_proj && r.casts_shadow() && shadow.sphere_visible(c, radius)) {
      // Still means exactly the same matrix as in the last shadow pass. A caster new to the map
      // counts as moving once, and so does one that comes back into the sun's view, because its
      // entry was erased meanwhile.
      auto [it, first_seen] = last_models_.try_emplace(&r, LastModel{m, true});
      const bool still = !first_seen && it->second.model == m;
      it->second = {m, true};
      // What moves throws its shadow afresh each frame: as its stand-in, where it has one,
      // since the sun's map shows its outline only.
      const MeshId caster = still ? shown : assets.distant(shown).mesh;
      (still ? still_shadow_groups_ : shadow_groups_)[group_key(caster, {})].push_back(m);
      if (!still) cover(out.moving_footprint, *shadow_view_proj, c, radius);
      if (still) {
        const MeshRenderer* who = &r;
        // Which renderer, which mesh and where it stands all go into the key, so that it tells one
        // set of still casters from another.
        still_key = fold(still_key, &who, sizeof who);
        still_key = fold(still_key, &shown, sizeof shown);
        still_key = fold(still_key, m.data(), sizeof(Mat4));
      }
    }
  }
  // The four lists share one instance array. Each range carries its own first index, so sorting
  // the ranges afterwards leaves the matrices in place.
  flatten(opaque_groups_, out, out.opaque);
  // Small things first and the ground last, so that what they cover of it is never shaded.
  std::sort(out.opaque.begin(), out.opaque.end(), [&](const DrawRange& a, const DrawRange& b) {
    return assets.mesh(a.mesh).radius < assets.mesh(b.mesh).radius;
  });
  flatten(transparent_groups_, out, out.transparent);
  flatten(shadow_groups_, out, out.shadow);
  flatten(still_shadow_groups_, out, out.still_shadow);
  if (shadow_view_proj) {
    out.still_shadow_key = still_key;
    // Erases casters this pass did not meet, which also keeps pointers to destroyed renderers from
    // piling up. Without a sun view the map is left as it was.
    std::erase_if(last_models_, [](const auto& entry) { return !entry.second.seen; });
  }
  // Patch chunks nearest first: a crop's blades hide what stands behind them, which the depth
  // test then spares.
  chunk_depths_.clear();
  for (const auto& chunk : registry.chunks()) {
    if (!view.box_visible(chunk->low, chunk->high)) continue;
    // The box's middle stands for the whole chunk, so the order of overlapping chunks is
    // approximate.
    const Vec3 c = (chunk->low + chunk->high) * 0.5f;
    chunk_depths_.push_back(
        {view_proj[3] * c.x + view_proj[7] * c.y + view_proj[11] * c.z + view_proj[15],
         chunk.get()});
  }
  std::sort(chunk_depths_.begin(), chunk_depths_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [depth, chunk] : chunk_depths_) out.chunks.push_back(chunk);
  for (const auto& field : registry.fields()) {
    const Vec3 lo{field->cells_x, field->ground_y, field->cells_z};
    // The 1.5 m above the ground leaves room for the crop's height, the same allowance the
    // registry gives a chunk's upper bound.
    const Vec3 hi{field->cells_x + field->cols * field->cell_step, field->ground_y + 1.5f,
                  field->cells_z + field->rows * field->cell_step};
    if (view.box_visible(lo, hi)) out.fields.push_back(field.get());
  }

  out.particles.clear();
  for (const ParticleEmitter* e : registry.emitters()) {
    const auto it = sprays_.find(e);
    // An emitter that went live after the last advance has no spray yet.
    if (it == sprays_.end()) continue;
    for (const Particle& p : it->second.live) {
      const float t = p.age / p.life;
      const float size = e->start_size_m + (e->end_size_m - e->start_size_m) * t;
      // Fades in over the first eighth of life while the second factor falls steadily to 0: 0.38
      // at t = 0.05, a peak of 0.875 at 0.125, then 0.5 at half. advance erases particles that
      // reach their life, so t stays below 1.
      const float fade = std::min(1.0f, t * 8) * (1 - t);
      const Colour& col = p.alt ? e->colour_alt : e->colour;
      // Eight floats a particle: place, size, colour, opacity. A reader of this array has to step
      // by eight.
      out.particles.insert(out.particles.end(),
                           {p.at.x, p.at.y, p.at.z, size, col.r, col.g, col.b, e->opacity * fade});
    }
  }
}

}  // namespace furrow::render
