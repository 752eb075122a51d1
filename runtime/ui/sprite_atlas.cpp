/*
 * Draws the UI's sprites from signed distance functions into one RGBA atlas and records where each
 * one lies. Small shape functions are combined into pictures by a table of recipes, and Cell turns
 * a distance into antialiased coverage and blends it over what its cell already holds. The
 * constructor takes the pixels from the cache or runs the recipes, then measures every cell from
 * the pixels, so cached and fresh atlases get their frames the same way. A recipe's place in the
 * table decides its cell, in drawing and measuring alike.
 */
#include "runtime/ui/sprite_atlas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/math.h"

namespace furrow::ui {

namespace {

// Shapes are signed distances over a cell whose coordinates run -1..1, y down; negative inside.
struct P {
  float x, y;
};
P operator-(P a, P b) {
  return {a.x - b.x, a.y - b.y};
}
float len(P p) {
  return std::sqrt(p.x * p.x + p.y * p.y);
}

using Shape = std::function<float(P)>;

Shape disc(P c, float r) {
  return [=](P p) { return len(p - c) - r; };
}
// The band reaches `half_width` to both sides of radius `r`: 0.86 and 0.09 cover radii 0.77 to
// 0.95.
Shape ring(P c, float r, float half_width) {
  return [=](P p) { return std::fabs(len(p - c) - r) - half_width; };
}
// `half` is the full half-size with the rounding included, so `round` should not exceed either
// half. Half 0.96 with round 0.6 puts the corner arcs' centres 0.36 from the middle.
Shape box(P c, P half, float round = 0) {
  return [=](P p) {
    const float qx = std::fabs(p.x - c.x) - half.x + round,
                qy = std::fabs(p.y - c.y) - half.y + round;
    // The first term is the distance when outside, the second the negative depth when inside; one
    // of them is zero at any point.
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
           round;
  };
}
// A line with round ends, which reach `half_width` beyond `a` and `b`. The two must differ, since
// the projection divides by the squared length between them.
Shape segment(P a, P b, float half_width) {
  return [=](P p) {
    const P pa = p - a, ba = b - a;
    // How far along the segment the nearest point lies, 0 at `a` and 1 at `b`; the clamp is what
    // makes the ends round.
    const float h =
        std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f, 1.0f);
    return len({pa.x - ba.x * h, pa.y - ba.y * h}) - half_width;
  };
}
/// Any simple polygon, exact.
Shape polygon(std::vector<P> v) {
  // Takes the least distance to any edge for the size and an even-odd crossing count for the sign,
  // so the points may go round either way. Neighbouring points must differ, as each edge's squared
  // length is a divisor.
  return [v = std::move(v)](P p) {
    float d = 1e9f;
    bool inside = false;
    // `j` trails `i` by one and starts at the last point, which closes the outline without
    // repeating the first.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
      const P e = v[j] - v[i], w = p - v[i];
      const float h = std::clamp((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y), 0.0f, 1.0f);
      d = std::min(d, len({w.x - e.x * h, w.y - e.y * h}));
      // Counts edges crossed by a ray going right from `p`. The first test holds only if the
      // edge's ends lie on different sides of the ray, so the division below it never meets a
      // level edge.
      if ((v[i].y > p.y) != (v[j].y > p.y) &&
          p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
        inside = !inside;
    }
    return inside ? -d : d;
  };
}
/// The part of `s` within `degrees` either side of the direction `towards` (0 = right, 90 =
/// down), measured about `c`.
Shape wedge(Shape s, P c, float towards, float degrees) {
  return [=](P p) {
    const P q = p - c;
    float a = std::atan2(q.y, q.x) * kDegrees - towards;
    // Brings the difference into -180..180, so that a wedge may straddle the direction where atan2
    // jumps. Towards 180, a point at -170 differs by -350; adding 540 gives 190, and the result is
    // 10.
    a = std::fmod(a + 540.0f, 360.0f) - 180.0f;
    // The angle past the wedge's edge, turned into arc length at this radius. It has to be a
    // length like the other distances, or the cut edges would blur differently near `c` and far
    // from it.
    const float outside = (std::fabs(a) - degrees) / kDegrees * len(q);
    return std::max(s(p), outside);
  };
}
Shape join(std::initializer_list<Shape> parts) {
  std::vector<Shape> v(parts);
  return [v](P p) {
    // The nearest part wins, so overlapping parts merge. Painted as one shape they also blend
    // once, where separate translucent paints would darken the overlap.
    float d = 1e9f;
    for (const Shape& s : v) d = std::min(d, s(p));
    return d;
  };
}
Shape cut(Shape a, Shape b) {
  // Inside the result means inside `a` and outside `b`. The hole stays clear, so whatever lies
  // behind the sprite shows through it.
  return [=](P p) { return std::max(a(p), -b(p)); };
}
std::vector<P> star_points(P c, float outer, float inner) {
  std::vector<P> v;
  for (int i = 0; i < 10; ++i) {
    // Ten points 36 degrees apart, starting straight up because y runs down: the outer ones at
    // -90, -18, 54 and so on, the inner ones halfway between.
    const float a = (-90.0f + 36.0f * i) / kDegrees;
    const float r = i % 2 ? inner : outer;
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return v;
}

struct Rgba {
  float r, g, b, a = 1;
};
constexpr Rgba kWhite{1, 1, 1, 1};

/// One cell being painted, layer over layer.
class Cell {
 public:
  Cell(std::vector<std::uint8_t>& atlas, int x0, int y0, int size)
      : atlas_(atlas), x0_(x0), y0_(y0), size_(size) {}

  void paint(const Shape& s, Rgba c) {
    paint_with(s, [c](P) { return c; });
  }
  /// Paints with a colour that varies over the cell (gradients).
  void paint_with(const Shape& s, const std::function<Rgba(P)>& colour) {
    // The width of one texel in cell units: 2 / 128 = 0.015625 for a 128-texel cell.
    const float texel = 2.0f / size_;
    for (int ty = 0; ty < size_; ++ty)
      for (int tx = 0; tx < size_; ++tx) {
        // Samples at the texel's middle, which keeps mirrored shapes symmetric: the first and last
        // centres are equally far from 0.
        const P p{(tx + 0.5f) * texel - 1, (ty + 0.5f) * texel - 1};
        // Turns distance into coverage over a ramp one texel wide. On the outline it is 0.5, a
        // quarter texel outside 0.25, and from half a texel outside it is 0. This relies on shapes
        // returning true distances near their edge.
        const float cover = std::clamp(0.5f - s(p) / texel, 0.0f, 1.0f);
        if (cover <= 0) continue;
        const Rgba c = colour(p);
        std::uint8_t* px =
            &atlas_[(static_cast<std::size_t>(y0_ + ty) * SpriteAtlas::kWidth + x0_ + tx) * 4];
        const float a = c.a * cover, keep = 1 - a;
        // Source-over blending on colours not multiplied by alpha, so the mix is divided by the
        // resulting alpha. Painting alpha 0.8 over 0.25 gives 0.8 + 0.25 * 0.2 = 0.85.
        const float da = px[3] / 255.0f, out_a = a + da * keep;
        for (int k = 0; k < 3; ++k) {
          const float src = k == 0 ? c.r : (k == 1 ? c.g : c.b);
          const float dst = px[k] / 255.0f;
          // Where both alphas are 0 there is no colour to recover, and the test avoids dividing by
          // zero.
          const float v = out_a > 0 ? (src * a + dst * da * keep) / out_a : 0;
          px[k] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
        }
        px[3] = static_cast<std::uint8_t>(std::lround(out_a * 255));
      }
  }

 private:
  std::vector<std::uint8_t>& atlas_;
  int x0_, y0_, size_;
};

Shape everywhere() {
  // Any distance of half a texel or more inside gives full coverage, so this -1 fills the cell to
  // its edges with no soft border.
  return [](P) { return -1.0f; };
}

Shape chevron(bool right) {
  // Mirrors the x coordinates, so both directions share one drawing.
  const float s = right ? 1.0f : -1.0f;
  return join({segment({-0.25f * s, -0.5f}, {0.25f * s, 0}, 0.13f),
               segment({0.25f * s, 0}, {-0.25f * s, 0.5f}, 0.13f)});
}

Shape speaker() {
  return polygon({{-0.75f, -0.22f},
                  {-0.4f, -0.22f},
                  {0.0f, -0.6f},
                  {0.0f, 0.6f},
                  {-0.4f, 0.22f},
                  {-0.75f, 0.22f}});
}

Shape steering_wheel(float r, float rim) {
  // The hub is 28% of the radius; one spoke runs right across and one goes down, leaving the upper
  // half open.
  return join({ring({0, 0}, r, rim), disc({0, 0}, r * 0.28f), segment({-r, 0}, {r, 0}, rim * 0.7f),
               segment({0, 0}, {0, r}, rim * 0.7f)});
}

/// The sprites in atlas order: name, nine-slice border in texels, painter.
struct Recipe {
  // A view of a string literal, so the atlas entries may keep it after the recipe table is gone.
  std::string_view name;
  int border;
  std::function<void(Cell&)> draw;
};

std::vector<Recipe> recipes() {
  // The painters that use these colours capture them by value, since they run after this function
  // has returned.
  const Rgba gold{1.0f, 0.78f, 0.18f}, dark_gold{0.78f, 0.5f, 0.06f}, pale_gold{1.0f, 0.9f, 0.5f};
  const Rgba steel{0.55f, 0.58f, 0.62f}, ink{0.12f, 0.12f, 0.14f};
  return {
      {"panel", 44,
       [](Cell& c) {
         // The corner ends 0.04 + 0.6 = 0.64 from the cell's edge, which is 0.64 * 64 = 40.96
         // texels. That fits within the 44-texel border, so stretching the middle leaves the
         // corners round. Change the rounding and the border together.
         c.paint(box({0, 0}, {0.96f, 0.96f}, 0.6f), kWhite);
       }},
      // A raised button: a darker lip under a lighter face.
      {"button", 44,
       [](Cell& c) {
         c.paint(box({0, 0.04f}, {0.96f, 0.92f}, 0.6f), {0.62f, 0.62f, 0.62f});
         // The face ends at y 0.81 and the layer beneath at 0.96, so about 9.6 texels of lip show
         // at the bottom.
         c.paint(box({0, -0.05f}, {0.96f, 0.86f}, 0.6f), kWhite);
         c.paint(box({0, -0.45f}, {0.8f, 0.3f}, 0.3f), {1, 1, 1, 0.25f});
       }},
      {"circle", 0,
       [](Cell& c) {
         c.paint(disc({0, 0}, 0.96f), kWhite);
       }},
      {"ring", 0,
       [](Cell& c) {
         c.paint(ring({0, 0}, 0.86f, 0.09f), kWhite);
       }},
      {"menu_bg", 0,
       [](Cell& c) {
         c.paint_with(everywhere(), [](P p) {
           // 0 at the top and 1 at the bottom, taking the sky from a deeper to a paler blue.
           const float t = (p.y + 1) / 2;
           return Rgba{0.35f + 0.4f * t, 0.62f + 0.28f * t, 0.92f + 0.05f * t};
         });
         // The circles' centres lie below the cell, so only their tops show, as hills starting at
         // y 0.45 and 0.6.
         c.paint(disc({-0.5f, 1.5f}, 1.05f), {0.42f, 0.68f, 0.28f});
         c.paint(disc({0.7f, 1.7f}, 1.1f), {0.34f, 0.6f, 0.22f});
         c.paint(box({0, 0.92f}, {1, 0.12f}), {0.5f, 0.36f, 0.2f});
       }},
      {"coin", 0,
       [=](Cell& c) {
         c.paint(disc({0, 0}, 0.94f), dark_gold);
         // Set slightly above the rim's centre, so the rim shows 0.06 wide at the top and 0.14 at
         // the bottom.
         c.paint(disc({0, -0.04f}, 0.84f), gold);
         c.paint(ring({0, -0.04f}, 0.66f, 0.05f), dark_gold);
         c.paint(polygon(star_points({0, -0.04f}, 0.42f, 0.18f)), pale_gold);
       }},
      {"lock", 0,
       [=](Cell& c) {
         // Up, with 90 degrees to either side, keeps the upper half of the ring.
         c.paint(wedge(ring({0, -0.2f}, 0.36f, 0.1f), {0, -0.2f}, -90, 90), steel);
         c.paint(box({0, -0.1f}, {0.46f, 0.08f}), steel);
         c.paint(box({0, 0.32f}, {0.56f, 0.44f}, 0.12f), dark_gold);
         c.paint(box({0, 0.28f}, {0.5f, 0.38f}, 0.1f), gold);
         c.paint(join({disc({0, 0.22f}, 0.1f), box({0, 0.38f}, {0.04f, 0.14f})}), ink);
       }},
      {"sound_on", 0,
       [](Cell& c) {
         c.paint(join({speaker(), wedge(ring({0, 0}, 0.36f, 0.07f), {0, 0}, 0, 50),
                       wedge(ring({0, 0}, 0.66f, 0.07f), {0, 0}, 0, 50)}),
                 kWhite);
       }},
      {"sound_off", 0,
       [](Cell& c) {
         c.paint(join({speaker(), segment({0.25f, -0.3f}, {0.8f, 0.3f}, 0.08f),
                       segment({0.25f, 0.3f}, {0.8f, -0.3f}, 0.08f)}),
                 kWhite);
       }},
      {"arrow_left", 0, [](Cell& c) { c.paint(chevron(false), kWhite); }},
      {"arrow_right", 0, [](Cell& c) { c.paint(chevron(true), kWhite); }},
      {"play", 0,
       [](Cell& c) {
         c.paint(polygon({{-0.4f, -0.6f}, {0.65f, 0}, {-0.4f, 0.6f}}), kWhite);
       }},
      {"pause", 0,
       [](Cell& c) {
         c.paint(join({box({-0.28f, 0}, {0.14f, 0.55f}, 0.06f),
                       box({0.28f, 0}, {0.14f, 0.55f}, 0.06f)}),
                 kWhite);
       }},
      {"next", 0,
       [](Cell& c) {
         c.paint(join({polygon({{-0.7f, -0.5f}, {0.05f, 0}, {-0.7f, 0.5f}}),
                       polygon({{0.0f, -0.5f}, {0.75f, 0}, {0.0f, 0.5f}})}),
                 kWhite);
       }},
      {"restart", 0,
       [](Cell& c) {
         // The ring is kept from -15 round through 135 to 285 degrees, leaving a 60-degree gap at
         // the upper right. The arrowhead's base sits on the end at 285, near (0.13, -0.43), so
         // moving the gap means moving the arrowhead too.
         c.paint(join({wedge(ring({0, 0.05f}, 0.5f, 0.1f), {0, 0.05f}, 135, 150),
                       polygon({{0.12f, -0.72f}, {0.6f, -0.45f}, {0.12f, -0.18f}})}),
                 kWhite);
       }},
      {"home", 0,
       [](Cell& c) {
         // The doorway reaches y 0.66, just past the wall's foot at 0.65, so no sliver is left
         // beneath it.
         c.paint(cut(polygon({{0, -0.7f},
                              {0.7f, -0.05f},
                              {0.5f, -0.05f},
                              {0.5f, 0.65f},
                              {-0.5f, 0.65f},
                              {-0.5f, -0.05f},
                              {-0.7f, -0.05f}}),
                     box({0, 0.38f}, {0.14f, 0.28f})),
                 kWhite);
       }},
      {"levels", 0,
       [](Cell& c) {
         c.paint(join({box({-0.3f, -0.3f}, {0.22f, 0.22f}, 0.06f),
                       box({0.3f, -0.3f}, {0.22f, 0.22f}, 0.06f),
                       box({-0.3f, 0.3f}, {0.22f, 0.22f}, 0.06f),
                       box({0.3f, 0.3f}, {0.22f, 0.22f}, 0.06f)}),
                 kWhite);
       }},
      {"engine", 0,
       [](Cell& c) {
         // Kept 145 degrees to either side of straight down, the ring has a 70-degree gap at the
         // top for the stem to pass through.
         c.paint(join({wedge(ring({0, 0.08f}, 0.52f, 0.1f), {0, 0.08f}, 90, 145),
                       segment({0, -0.7f}, {0, 0.0f}, 0.1f)}),
                 kWhite);
       }},
      {"camera", 0,
       [](Cell& c) {
         // Only a ring is cut out, which leaves the solid middle of the lens standing inside the
         // body.
         c.paint(cut(join({box({0, 0.1f}, {0.72f, 0.46f}, 0.12f),
                           box({-0.2f, -0.42f}, {0.24f, 0.12f}, 0.05f)}),
                     ring({0, 0.1f}, 0.26f, 0.07f)),
                 kWhite);
       }},
      {"headlight", 0,
       [](Cell& c) {
         c.paint(join({wedge(disc({-0.1f, 0}, 0.5f), {-0.1f, 0}, 180, 90),
                       box({-0.12f, 0}, {0.05f, 0.5f}),
                       segment({0.15f, -0.42f}, {0.75f, -0.42f}, 0.07f),
                       segment({0.15f, 0}, {0.75f, 0}, 0.07f),
                       segment({0.15f, 0.42f}, {0.75f, 0.42f}, 0.07f)}),
                 kWhite);
       }},
      {"horn", 0,
       [](Cell& c) {
         c.paint(join({polygon({{-0.75f, -0.14f},
                                {-0.2f, -0.14f},
                                {0.45f, -0.55f},
                                {0.45f, 0.55f},
                                {-0.2f, 0.14f},
                                {-0.75f, 0.14f}}),
                       box({-0.55f, 0.3f}, {0.08f, 0.2f}),
                       wedge(ring({0.45f, 0}, 0.3f, 0.06f), {0.45f, 0}, 0, 45)}),
                 kWhite);
       }},
      // The harvester arm: a bar with tines.
      {"arm", 0,
       [](Cell& c) {
         // The tines start at y -0.4, inside the bar that ends at -0.35, so no seam shows between
         // them.
         c.paint(
             join({box({0, -0.45f}, {0.7f, 0.1f}, 0.04f), segment({0, -0.75f}, {0, -0.45f}, 0.08f),
                   polygon({{-0.7f, -0.4f}, {-0.45f, -0.4f}, {-0.575f, 0.6f}}),
                   polygon({{-0.25f, -0.4f}, {0.0f, -0.4f}, {-0.125f, 0.6f}}),
                   polygon({{0.2f, -0.4f}, {0.45f, -0.4f}, {0.325f, 0.6f}}),
                   polygon({{0.55f, -0.4f}, {0.7f, -0.4f}, {0.7f, 0.5f}})}),
             kWhite);
       }},
      {"control", 0, [](Cell& c) { c.paint(steering_wheel(0.62f, 0.12f), kWhite); }},
      {"arrows", 0,
       [](Cell& c) {
         c.paint(join({polygon({{-0.8f, 0}, {-0.25f, -0.45f}, {-0.25f, 0.45f}}),
                       polygon({{0.8f, 0}, {0.25f, -0.45f}, {0.25f, 0.45f}})}),
                 kWhite);
       }},
      {"wheel", 0,
       [=](Cell& c) {
         c.paint(steering_wheel(0.8f, 0.13f), {0.16f, 0.16f, 0.18f});
         c.paint(ring({0, 0}, 0.8f, 0.06f), {0.32f, 0.32f, 0.36f});
         c.paint(disc({0, 0}, 0.14f), {0.8f, 0.1f, 0.1f});
         // Spans y -0.93 to -0.67, exactly the width of the rim (0.8 either way by 0.13), and is
         // painted last to lie on top of it.
         c.paint(box({0, -0.8f}, {0.05f, 0.13f}), {0.9f, 0.75f, 0.2f});
       }},
      {"pedal", 0,
       [=](Cell& c) {
         c.paint(box({0, 0}, {0.6f, 0.92f}, 0.2f), {0.22f, 0.22f, 0.25f});
         // Seven ribs 0.22 apart, from -0.66 to 0.66, within the pedal's half-height of 0.92.
         for (int i = -3; i <= 3; ++i)
           c.paint(box({0, 0.22f * i}, {0.45f, 0.04f}, 0.03f), {0.45f, 0.45f, 0.5f});
       }},
      {"stick_base", 0,
       [](Cell& c) {
         c.paint(disc({0, 0}, 0.94f), {1, 1, 1, 0.25f});
         c.paint(ring({0, 0}, 0.9f, 0.05f), {1, 1, 1, 0.8f});
       }},
      {"stick_knob", 0,
       [](Cell& c) {
         c.paint(disc({0, 0}, 0.94f), {0.9f, 0.92f, 0.95f});
         c.paint(ring({0, 0}, 0.7f, 0.06f), {0.6f, 0.62f, 0.68f});
       }},
      {"pointer", 0,
       [](Cell& c) {
         c.paint(polygon({{0, -0.85f}, {0.6f, 0.35f}, {0, 0.1f}, {-0.6f, 0.35f}}), kWhite);
       }},
      {"star", 0,
       [](Cell& c) {
         c.paint(polygon(star_points({0, 0.05f}, 0.9f, 0.38f)), kWhite);
       }},
      {"video", 0,
       [](Cell& c) {
         c.paint(cut(box({0, 0}, {0.78f, 0.55f}, 0.16f),
                     polygon({{-0.2f, -0.3f}, {0.32f, 0}, {-0.2f, 0.3f}})),
                 kWhite);
       }},
      {"shield", 0,
       [](Cell& c) {
         c.paint(cut(polygon({{0, -0.8f},
                              {0.65f, -0.55f},
                              {0.55f, 0.25f},
                              {0, 0.82f},
                              {-0.55f, 0.25f},
                              {-0.65f, -0.55f}}),
                     join({segment({-0.3f, 0}, {-0.05f, 0.25f}, 0.08f),
                           segment({-0.05f, 0.25f}, {0.35f, -0.2f}, 0.08f)})),
                 kWhite);
       }},
      {"exit", 0,
       [](Cell& c) {
         c.paint(
             join({cut(box({-0.25f, 0}, {0.45f, 0.7f}, 0.06f), box({-0.25f, 0}, {0.33f, 0.58f})),
                   segment({0.0f, 0}, {0.62f, 0}, 0.09f),
                   polygon({{0.85f, 0}, {0.5f, -0.3f}, {0.5f, 0.3f}})}),
             kWhite);
       }},
      {"close", 0,
       [](Cell& c) {
         c.paint(join({segment({-0.5f, -0.5f}, {0.5f, 0.5f}, 0.12f),
                       segment({-0.5f, 0.5f}, {0.5f, -0.5f}, 0.12f)}),
                 kWhite);
       }},
      {"check", 0,
       [](Cell& c) {
         c.paint(join({segment({-0.55f, 0}, {-0.15f, 0.42f}, 0.12f),
                       segment({-0.15f, 0.42f}, {0.6f, -0.45f}, 0.12f)}),
                 kWhite);
       }},
      {"enter", 0,
       [](Cell& c) {
         c.paint(join({disc({0, -0.58f}, 0.17f), segment({0, -0.3f}, {0, 0.2f}, 0.12f),
                       segment({0, 0.2f}, {-0.3f, 0.75f}, 0.1f),
                       segment({0, 0.2f}, {0.3f, 0.75f}, 0.1f),
                       segment({0, -0.15f}, {-0.4f, 0.15f}, 0.09f),
                       segment({0, -0.15f}, {0.4f, 0.15f}, 0.09f)}),
                 kWhite);
       }},
      {"trolley", 0,
       [](Cell& c) {
         c.paint(join({box({0.1f, -0.1f}, {0.7f, 0.32f}, 0.06f),
                       segment({-0.9f, 0.18f}, {-0.5f, 0.18f}, 0.06f), disc({-0.2f, 0.38f}, 0.22f),
                       disc({0.45f, 0.38f}, 0.22f)}),
                 kWhite);
       }},
      {"tractor", 0,
       [=](Cell& c) {
         const Rgba red{0.82f, 0.14f, 0.1f}, tyre{0.12f, 0.12f, 0.12f}, hub{0.95f, 0.78f, 0.2f};
         c.paint(box({0.28f, -0.05f}, {0.55f, 0.22f}, 0.05f), red);
         c.paint(box({-0.3f, -0.38f}, {0.3f, 0.36f}, 0.05f), red);
         c.paint(box({-0.3f, -0.42f}, {0.2f, 0.22f}, 0.03f), {0.7f, 0.85f, 0.95f});
         c.paint(box({0.5f, -0.42f}, {0.04f, 0.2f}), ink);
         c.paint(disc({-0.42f, 0.36f}, 0.44f), tyre);
         c.paint(disc({-0.42f, 0.36f}, 0.2f), hub);
         c.paint(disc({0.62f, 0.5f}, 0.28f), tyre);
         c.paint(disc({0.62f, 0.5f}, 0.12f), hub);
       }},
      {"speedo", 0,
       [](Cell& c) {
         c.paint(disc({0, 0}, 0.96f), {0.08f, 0.1f, 0.12f, 0.75f});
         // The arc runs from -225 to 45 degrees, open for 90 degrees at the bottom. The ticks
         // below cover the same range, so the two must change together.
         c.paint(wedge(ring({0, 0}, 0.8f, 0.06f), {0, 0}, -90, 135), kWhite);
         for (int i = 0; i <= 6; ++i) {
           // Seven ticks 45 degrees apart: the first at -225 (lower left), the fourth at -90
           // (straight up), the last at 45 (lower right).
           const float a = (-225.0f + 45.0f * i) / kDegrees;
           c.paint(segment({0.58f * std::cos(a), 0.58f * std::sin(a)},
                           {0.72f * std::cos(a), 0.72f * std::sin(a)}, 0.035f),
                   kWhite);
         }
       }},
      {"needle", 0,
       [](Cell& c) {
         // The pivot is the cell's centre, so turning the picture about its middle keeps the hub
         // in place. The tip reaches 0.72, where the ticks of the speedo end.
         c.paint(polygon({{0, -0.72f}, {0.06f, 0}, {0, 0.12f}, {-0.06f, 0}}), {1.0f, 0.35f, 0.2f});
         c.paint(disc({0, 0}, 0.1f), kWhite);
       }},
  };
}

}  // namespace

SpriteAtlas::SpriteAtlas(const looks::PictureCache& kept) {
  const std::vector<Recipe> all = recipes();
  const int per_row = kWidth / kCell;
  // Rounds up to whole rows. The 40 recipes fill 5 rows of 8, so the height is 640; a 41st would
  // make it 768.
  height_ = static_cast<int>((all.size() + per_row - 1) / per_row) * kCell;
  const std::size_t bytes = static_cast<std::size_t>(kWidth) * height_ * 4;
  pixels_ = kept.get("sprite-atlas", "cells " + std::to_string(all.size()), bytes, [&] {
    // Starts wholly clear, which the blending in Cell needs, since it mixes with what is there.
    std::vector<std::uint8_t> pixels(bytes, 0);
    for (std::size_t i = 0; i < all.size(); ++i) {
      // Index 9 goes to column 1 of row 1, at texel (128, 128). The measuring loop below must use
      // the same sum.
      Cell cell(pixels, static_cast<int>(i % per_row) * kCell,
                static_cast<int>(i / per_row) * kCell, kCell);
      all[i].draw(cell);
    }
    return pixels;
  });
  int i = 0;
  for (const Recipe& r : all) {
    const int x = (i % per_row) * kCell, y = (i / per_row) * kCell;
    // The ink bounds start inside out, from kCell down to 0, so the first visible texel sets all
    // four; a blank cell would keep them that way. `opaque` starts true and one texel short of 255
    // clears it.
    SpriteFrame f{x, y, kCell, kCell, r.border, true, kCell, kCell, 0, 0};
    for (int row = 0; row < kCell; ++row)
      for (int col = 0; col < kCell; ++col) {
        const std::uint8_t alpha =
            pixels_[(static_cast<std::size_t>(y + row) * kWidth + x + col) * 4 + 3];
        f.opaque = f.opaque && alpha == 255;
        if (alpha == 0) continue;
        // The far bounds are one past the last texel. The circle of radius 0.96 touches columns 2
        // to 125, so its ink runs from 2 to 126.
        f.ink_x0 = std::min(f.ink_x0, col), f.ink_x1 = std::max(f.ink_x1, col + 1);
        f.ink_y0 = std::min(f.ink_y0, row), f.ink_y1 = std::max(f.ink_y1, row + 1);
      }
    entries_.push_back({r.name, f});
    ++i;
  }
}

// A linear search through the entries. The pointer is into the atlas's own list, so it remains
// good after release_pixels() but not beyond the atlas.
const SpriteFrame* SpriteAtlas::find(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.name == name) return &e.frame;
  return nullptr;
}

}  // namespace furrow::ui
