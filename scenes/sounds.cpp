/*
 * Gives audio sources their clip, volume and looping, and ties some to what starts them. Sources
 * the builders already made are only set up through voice; the others are created here, under the
 * object they belong to. Both public functions follow pointers in g or menu unchecked, so they
 * must run after the scene's objects are built.
 */
#include "scenes/sounds.h"

#include "level/camrotation.h"
#include "platform/engine.h"

namespace furrow::scenes {
namespace {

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

}  // namespace

void add_level_sounds(gameplay& g) {
  voice(*g.bushorn, "horn", 0.7f, true);
  voice(*g.startenginesound, "engine_start", 0.8f);
  GameObject& tractor = g.eng->game_object();
  voice(new_source(tractor, "engine_sound"), "engine", 0.55f, true)
      .follow_engine(g.eng, g.startenginesound);
  // Every way of winning a level turns the orbit camera on: the jingle plays with it, before
  // the level freezes and goes quiet.
  voice(new_source(tractor, "level_complete_sound"), "level_complete", 0.8f)
      .set_cue(g.cam_rotation);
  voice(new_source(*g.craw, "arm_sound"), "arm", 0.6f).set_cue(g.craw_ani);
  voice(new_source(create_object("ambience"), "farm_ambience"), "farm_ambience", 0.5f, true)
      .set_play_on_enable();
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
