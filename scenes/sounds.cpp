#include "scenes/sounds.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "level/camrotation.h"
#include "level/character.h"
#include "platform/character.h"
#include "platform/engine.h"
#include "scenes/gameplay/ground_under.h"
#include "state/level_kinds.h"

namespace furrow::scenes {
namespace {

using Heard = AudioSource::Heard;

// Returns the source so that a cue or engine link can be chained on.
AudioSource& voice(AudioSource& s, std::string clip, float volume, bool loop = false) {
  s.set_clip(std::move(clip));
  s.set_volume(volume);
  s.set_loop(loop);
  return s;
}

AudioSource& new_source(GameObject& parent, std::string name) {
  return parent.create_child(std::move(name)).add_component<AudioSource>();
}

// A count of the times `now` turned true: a cue for a source that sounds as something begins.
AudioSource::CueCount rises_of(std::function<bool()> now) {
  return [now = std::move(now), was = false, count = 0LL]() mutable {
    const bool is = now();
    if (is && !was) ++count;
    was = is;
    return count;
  };
}

int level_now() {
  return mainmanu_statics::levelno;
}

// The level being played's layout, or none when the layout file failed.
const LevelLayout* layout_now(const LayoutFile& layouts) {
  const int level = level_now();
  if (!layouts.ok() || level < 1 || level > state::kLevelCount) return nullptr;
  return &layouts.levels[static_cast<std::size_t>(level - 1)];
}

// The tyres: louder and brighter with speed, silent standing; walking pace is barely heard.
constexpr float kTyresFullKmh = 20;
constexpr float kRollingKmh = 1;
struct TyreVoice {
  Tread tread;
  const char* clip;
  float volume;
};
constexpr TyreVoice kTyreVoices[] = {
    {Tread::grass, "tyres_grass", 0.22f},   {Tread::dirt, "tyres_dirt", 0.25f},
    {Tread::gravel, "tyres_gravel", 0.25f}, {Tread::tarmac, "tyres_tarmac", 0.22f},
    {Tread::mud, "tyres_mud", 0.25f},       {Tread::planks, "tyres_planks", 0.28f},
    {Tread::water, "tyres_water", 0.3f},    {Tread::grid, "cattle_grid", 0.3f},
};
// A ford's splash as the wheels meet its water: as loud as this at this pace, quieter slower.
constexpr float kSplashVolume = 0.35f;
constexpr float kSplashFullKmh = 15;
// Brakes squeal only while the tractor still rolls at some pace.
constexpr float kSquealKmh = 4;
constexpr float kSquealBraking = 0.3f;
// The implement is at work from the pace at which its dust shows.
constexpr float kWorkingKmh = 1;
// An implement behind the tractor still works the field's edge.
constexpr float kImplementReach = 4;

void add_tractor_sounds(gameplay& g, std::shared_ptr<const LayoutFile> layouts) {
  GameObject& tractor = g.eng->game_object();
  const VehicleController* eng = g.eng;
  auto ground = [layouts, &tractor] {
    const LevelLayout* level = layout_now(*layouts);
    const Vec3 at = tractor.transform().position();
    return level ? ground_under(*level, at.x, at.z, kImplementReach) : Ground::grass;
  };
  // The tyres sound what they roll on, one surface at a time.
  auto treads = std::make_shared<std::vector<TreadMap>>();
  if (layouts->ok())
    for (const LevelLayout& level : layouts->levels) treads->emplace_back(level);
  auto tread = [layouts, treads, &tractor] {
    const LevelLayout* level = layout_now(*layouts);
    const Vec3 at = tractor.transform().position();
    return level ? (*treads)[static_cast<std::size_t>(level->level - 1)].at(at.x, at.z)
                 : Tread::grass;
  };
  for (const TyreVoice& t : kTyreVoices)
    voice(new_source(tractor, std::string(t.clip) + "_sound"), t.clip, t.volume, true)
        .follow([eng, tread, on = t.tread](float) {
          const float kmh = eng->current_speed();
          if (kmh < kRollingKmh || tread() != on) return Heard{};
          const float pace = std::min(1.0f, kmh / kTyresFullKmh);
          return Heard{0.2f + 0.8f * pace, 0.75f + 0.5f * pace};
        });
  // The wheels hit a ford's water: the harder the faster.
  AudioSource& splash = voice(new_source(tractor, "splash_sound"), "splash", kSplashVolume);
  splash.set_cue_count(rises_of([eng, tread, &splash] {
    const float kmh = eng->current_speed();
    if (tread() != Tread::water || kmh < kRollingKmh) return false;
    splash.set_volume(kSplashVolume * std::min(1.0f, 0.25f + kmh / kSplashFullKmh));
    return true;
  }));

  voice(new_source(tractor, "brake_sound"), "brake_squeal", 0.1f, true).follow([eng](float) {
    const float kmh = eng->current_speed();
    if (eng->braking() < kSquealBraking || kmh < kSquealKmh) return Heard{};
    return Heard{eng->braking(), 0.9f + 0.004f * kmh};
  });
  voice(new_source(tractor, "reverse_beeper"), "reverse_beep", 0.15f, true).follow([eng](float) {
    return eng->gear() < 0 && eng->current_speed() >= kRollingKmh ? Heard{1, 1} : Heard{};
  });
  voice(new_source(tractor, "gear_sound"), "gear_change", 0.25f).set_cue_count([eng] {
    return static_cast<long long>(eng->gear_changes());
  });

  // The plough in a ploughing level's soil, the header in a crop: only while the lowered
  // implement works over the field.
  auto working = [eng, ground](bool ploughing) {
    return [eng, ground, ploughing](float) {
      const CropKind* kind = crop_kind_of_level(level_now());
      const float kmh = eng->current_speed();
      if (!kind || kind->needs_arm == ploughing || gameplay::craw_count != 1 ||
          kmh <= kWorkingKmh || ground() != Ground::field)
        return Heard{};
      return Heard{0.6f + 0.4f * std::min(1.0f, kmh / 10), 0.85f + 0.02f * kmh};
    };
  };
  voice(new_source(tractor, "plough_sound"), "plough", 0.3f, true).follow(working(true));
  voice(new_source(tractor, "cutter_sound"), "cutter", 0.25f, true).follow(working(false));
}

void add_driver_sounds(gameplay& g, character& driver) {
  GameObject& walker = *driver.characterr;
  GameObject& rig = *driver.mola;
  const auto* moves = walker.get_component<CharacterMovementSettings>();
  // The steps keep the pace of the walk: twice a second at walking speed.
  voice(new_source(walker, "footsteps_sound"), "footsteps", 0.25f, true)
      .follow(
          [&walker, &rig, moves, last = rig.transform().position(), pace = 0.0f](float dt) mutable {
            const Vec3 at = rig.transform().position();
            if (dt > 0) pace = Vec3{at.x - last.x, 0, at.z - last.z}.length() / dt;
            last = at;
            if (!walker.active_in_hierarchy() || pace < 0.3f) return Heard{};
            return Heard{1, std::clamp(pace / moves->walking_speed(), 0.7f, 1.6f)};
          });
  // The cab door as the driver climbs in or out.
  voice(new_source(g.eng->game_object(), "cab_door_sound"), "cab_door", 0.35f)
      .set_cue_count([&walker, was = walker.active_in_hierarchy(), count = 0LL]() mutable {
        if (walker.active_in_hierarchy() != was) ++count;
        was = walker.active_in_hierarchy();
        return count;
      });
}

void add_route_sounds(gameplay& g) {
  // Each checkpoint passed fades out; the chime rings as it does.
  std::vector<const MeshRenderer*> gates;
  for (GameObject* const gameplay::*root : kLevelRoots)
    for (GameObject* o : (g.*root)->children())
      if (o->compare_tag("checkpoint"))
        if (const auto* gate = o->get_component_in_children<MeshRenderer>()) gates.push_back(gate);
  GameObject& tractor = g.eng->game_object();
  voice(new_source(tractor, "checkpoint_sound"), "checkpoint", 0.35f)
      .set_cue_count([gates = std::move(gates)] {
        return static_cast<long long>(
            std::count_if(gates.begin(), gates.end(), [](const auto* r) { return !r->enabled(); }));
      });

  // Every way of winning a level turns the orbit camera on: the finish of a trolley level calls
  // its fanfare, a field done plays the jingle, before the level freezes and goes quiet.
  const camrotation* orbit = g.cam_rotation;
  auto winning = [orbit](bool trolley) {
    return rises_of([orbit, trolley] {
      return orbit->enabled() && state::is_trolley_level(level_now()) == trolley;
    });
  };
  voice(new_source(tractor, "finish_fanfare_sound"), "finish_fanfare", 0.45f)
      .set_cue_count(winning(true));
  voice(new_source(tractor, "level_complete_sound"), "level_complete", 0.5f)
      .set_cue_count(winning(false));

  // A tune for each kind of level, under the farm's own sounds.
  auto music_of = [](bool trolley) {
    return [trolley](float) {
      return state::is_trolley_level(level_now()) == trolley ? Heard{1, 1} : Heard{};
    };
  };
  GameObject& music = create_object("level_music");
  voice(new_source(music, "music_trolley"), "music_trolley", 0.18f, true).follow(music_of(true));
  voice(new_source(music, "music_field"), "music_field", 0.2f, true).follow(music_of(false));
}

}  // namespace

void add_level_sounds(gameplay& g, character& driver, std::shared_ptr<const LayoutFile> layouts) {
  voice(*g.bushorn, "horn", 0.45f, true);
  voice(*g.startenginesound, "engine_start", 0.5f);
  GameObject& tractor = g.eng->game_object();
  voice(new_source(tractor, "engine_sound"), "engine", 0.4f, true)
      .follow_engine(g.eng, g.startenginesound);
  voice(new_source(*g.craw, "arm_sound"), "arm", 0.35f).set_cue(g.craw_ani);
  voice(new_source(create_object("ambience"), "farm_ambience"), "farm_ambience", 0.35f, true)
      .set_play_on_enable();
  add_tractor_sounds(g, std::move(layouts));
  add_driver_sounds(g, driver);
  add_route_sounds(g);
}

void add_menu_sounds(mainmanu& menu) {
  voice(*menu.error_sound, "error", 0.6f);
  voice(*menu.unlock_sound, "unlock", 0.7f);
  voice(*menu.purchas_sound, "purchase", 0.8f);
  // Shares the "error" clip and volume with error_sound but stays a separate source.
  voice(*menu.enoughcash_sound, "error", 0.6f);
  voice(new_source(menu.cointxt->game_object(), "coin_sound"), "coin", 0.7f).set_cue(menu.cointxt);
  voice(new_source(create_object("music"), "menu_music"), "menu_music", 0.4f, true)
      .set_play_on_enable();
}

}  // namespace furrow::scenes
