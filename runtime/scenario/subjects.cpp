/*
 * Turns the words of a subject into a reader, a function that gives the subject's current value as
 * text. parse_subject tries the extensions' keywords first, then builtin_reader, which falls back
 * to a target with or without a suffix. Wrong words throw SyntaxError while the scenario is
 * parsed; a missing object or component throws Failure only when the reader runs. Readers copy the
 * words or target they need and resolve a target anew at each read, but they hold the runtime by
 * reference, so it must outlive them.
 */
#include "runtime/scenario/subjects.h"

#include "platform/vehicle.h"
#include "runtime/scenario/targets.h"
#include "runtime/scenario/values.h"

namespace furrow::scenario {

namespace {

/// The component of type T that a reference reaches: the referenced component itself, else the
/// first T on the referenced object.
template <class T>
T* component_of(const Resolved& r) {
  // The cast of a null component gives null, so a reference that reaches only an object goes on to
  // the lookup below.
  if (auto* t = dynamic_cast<T*>(r.component)) return t;
  return r.object ? r.object->get_component<T>() : nullptr;
}

// Turns a missing object or component into a Failure at read time, so callers can use the
// reference unchecked; what only names the component in the message.
template <class T>
T& require(const Resolved& r, const std::string& text, const char* what) {
  if (!r.object) throw Failure(text + " refers to no object");
  T* t = component_of<T>(r);
  if (!t) throw Failure(text + " has no " + what);
  return *t;
}

/// The first T on the object or below it, inactive children included: a renderer's flag is its
/// own, whatever the object's activity.
template <class T>
T* first_in_subtree(const GameObject& o) {
  if (auto* t = o.get_component<T>()) return t;
  // Depth first: one child's whole subtree is searched before its next sibling, so a deep match
  // under the first child wins over a shallow one under the second.
  for (GameObject* child : o.children())
    if (auto* t = first_in_subtree<T>(*child)) return t;
  return nullptr;
}

std::string join_lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) {
    if (!out.empty()) out += '\n';
    out += line;
  }
  return out;
}

std::string enabled_text(bool enabled) {
  return enabled ? "enabled" : "disabled";
}
// A null object reads as "none" instead of failing, which lets a scenario check that something is
// absent. An object under an inactive parent reads as inactive.
std::string active_text(const GameObject* o) {
  if (!o) return "none";
  return o->active_in_hierarchy() ? "active" : "inactive";
}

std::string format_position(Vec3 p) {
  return format_number(p.x) + " " + format_number(p.y) + " " + format_number(p.z);
}

std::string read_suffix(const Resolved& r, const std::string& suffix, const std::string& text) {
  // This comes before the null check on purpose: active is the one suffix that has an answer for a
  // missing object.
  if (suffix == "active") return active_text(r.object);
  if (!r.object) throw Failure(text + " refers to no object");
  if (suffix == "value") return format_number(require<Slider>(r, text, "Slider").value());
  if (suffix == "text") return require<Text>(r, text, "Text").text();
  if (suffix == "sprite") {
    // Image is tried first, so an object with both components reads the Image's sprite.
    if (auto* image = component_of<Image>(r)) return image->sprite().name;
    return require<SpriteRenderer>(r, text, "Image or SpriteRenderer").sprite().name;
  }
  if (suffix == "position") return format_position(r.object->transform().position());
  if (suffix == "playing")
    return format_bool(require<AudioSource>(r, text, "AudioSource").is_playing());
  if (suffix == "collider")
    return enabled_text(require<BoxCollider>(r, text, "BoxCollider").enabled());
  if (suffix == "kinematic")
    return format_bool(require<Rigidbody>(r, text, "Rigidbody").is_kinematic());
  if (suffix == "mesh_renderer") {
    auto* m = first_in_subtree<MeshRenderer>(*r.object);
    if (!m) throw Failure(text + " has no MeshRenderer on it or below it");
    return enabled_text(m->enabled());
  }
  // A suffix matched by no branch above ends here as the SpriteRenderer's flag, so a new suffix
  // needs its branch before this point.
  auto* s = first_in_subtree<SpriteRenderer>(*r.object);
  if (!s) throw Failure(text + " has no SpriteRenderer on it or below it");
  return enabled_text(s->enabled());
}

std::string join_list(const StringList& list) {
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The comma depends on the index, not on what has been written, so an empty first entry keeps
    // its place: "" and "a" give ",a". A null entry reads as <absent>, which tells it from an
    // empty one.
    if (i) out += ',';
    out += list[i] ? *list[i] : "<absent>";
  }
  return out;
}

/// A field's own value: what CLASS.FIELD reads without a suffix.
std::string read_field(const Target& t, runtime::Runtime& rt) {
  Script* script = script_for(t, rt);
  const FieldInfo& f = *t.field;
  // The address carries no type, so the cast in each case must match the type of the field that
  // the kind stands for.
  switch (f.kind) {
    case FieldKind::integer:
      return std::to_string(*static_cast<std::int32_t*>(f.address(script)));
    case FieldKind::number:
      return format_number(*static_cast<float*>(f.address(script)));
    case FieldKind::boolean:
      return format_bool(*static_cast<bool*>(f.address(script)));
    case FieldKind::text:
      return *static_cast<std::string*>(f.address(script));
    case FieldKind::text_list: {
      const auto& list = *static_cast<StringList*>(f.address(script));
      if (!t.index) return join_list(list);
      // Indexes count from 0: in a list of 3, index 2 is the last entry and 3 fails here. The
      // check must come before the entry is read, since operator[] does none.
      if (static_cast<std::size_t>(*t.index) >= list.size())
        throw Failure(t.text + ": index out of range; the list has " + std::to_string(list.size()) +
                      " entries");
      return list[*t.index] ? *list[*t.index] : "<absent>";
    }
    case FieldKind::object:
      return active_text(resolve(t, rt).object);
    case FieldKind::component: {
      Component* c = resolve(t, rt).component;
      return c ? enabled_text(c->enabled()) : "none";
    }
    case FieldKind::object_list: {
      if (t.index) return active_text(resolve(t, rt).object);
      std::string out;
      // active_text gives at least a word even for a null entry, so an empty out can only mean the
      // first object. Three objects may read as "active,none,inactive".
      for (GameObject* o : *static_cast<std::vector<GameObject*>*>(f.address(script)))
        out += (out.empty() ? "" : ",") + active_text(o);
      return out;
    }
  }
  // Each case above returns, so only a kind without a case gets here and reads as empty text.
  return {};
}

// A field without a suffix reads its own value; any other target without one reads as active.
// Nothing is resolved until the reader runs, so the target need not exist while the scenario is
// parsed.
Reader target_reader(const TargetWord& tw, runtime::Runtime& rt) {
  if (tw.target.kind == Target::Kind::field && tw.suffix.empty())
    return [t = tw.target, &rt] { return read_field(t, rt); };
  const std::string suffix = tw.suffix.empty() ? "active" : tw.suffix;
  const std::string text = tw.target.text;
  return [t = tw.target, suffix, text, &rt] { return read_suffix(resolve(t, rt), suffix, text); };
}

/// A reference for animator, camera and controls: no suffix.
Target plain_target(const Word& w, runtime::Runtime& rt) {
  TargetWord tw = parse_target_word(w.text, rt, false);
  if (!tw.suffix.empty())
    throw SyntaxError("unexpected ." + tw.suffix + " after " + tw.target.text);
  return tw.target;
}

void expect_count(const std::vector<Word>& words, std::size_t n, const char* form) {
  if (words.size() != n) throw SyntaxError(std::string("expected ") + form);
}

// Any name not tested before the last line reads as orbit_y, so the caller must have checked the
// name; camera_reader does so before it builds the reader.
float camera_value(const VehicleCamera& c, std::string_view what) {
  if (what == "distance") return c.distance();
  if (what == "height") return c.height();
  if (what == "pitch") return c.pitch();
  return what == "orbit_x" ? c.orbit_x() : c.orbit_y();
}

/// The field may refer to the camera or to its settings; both are looked for on that object.
Reader camera_reader(const Target& t, const std::string& what, runtime::Runtime& rt) {
  // The name is checked here, outside the reader, so that a typo is a syntax error rather than a
  // failure in the middle of a run.
  if (what == "distance" || what == "height" || what == "pitch" || what == "orbit_x" ||
      what == "orbit_y")
    return [t, what, &rt] {
      return format_number(
          camera_value(require<VehicleCamera>(resolve(t, rt), t.text, "VehicleCamera"), what));
    };
  if (what == "settings_distance" || what == "settings_height")
    return [t, what, &rt] {
      auto& settings =
          require<VehicleCameraSettings>(resolve(t, rt), t.text, "VehicleCameraSettings");
      return format_number(what == "settings_distance" ? settings.distance() : settings.height());
    };
  throw SyntaxError("unknown camera value " + in_quotes(what) +
                    "; expected distance, height, pitch, orbit_x, orbit_y, settings_distance or "
                    "settings_height");
}

// Subjects that take arguments come first, each with its exact word count; single-word ones
// follow, and what is left is read as a target. A new subject with arguments must go before the
// check for a single word.
Reader builtin_reader(const std::vector<Word>& words, runtime::Runtime& rt) {
  const std::string& head = words[0].text;
  if (head == "pref") {
    expect_count(words, 2, "pref KEY");
    // The key is copied because the reader may run long after the words of its line are gone.
    return [key = words[1].text, &rt] { return std::to_string(rt.prefs().get_int(key)); };
  }
  if (head == "log") {
    expect_count(words, 2, "log error or log debug");
    if (words[1].text == "error") return [&rt] { return join_lines(rt.error_log()); };
    if (words[1].text == "debug") return [&rt] { return join_lines(rt.debug_log()); };
    throw SyntaxError("unknown log " + in_quotes(words[1].text) + "; expected error or debug");
  }
  if (head == "animator") {
    expect_count(words, 3, "animator CLASS.FIELD PARAM");
    return [t = plain_target(words[1], rt), param = words[2].text, &rt] {
      return format_bool(require<Animator>(resolve(t, rt), t.text, "Animator").get_bool(param));
    };
  }
  if (head == "camera") {
    expect_count(words, 3, "camera CLASS.FIELD VALUE");
    return camera_reader(plain_target(words[1], rt), words[2].text, rt);
  }
  if (head == "controls") {
    expect_count(words, 3, "controls CLASS.FIELD mode");
    if (words[2].text != "mode")
      throw SyntaxError("unknown controls value " + in_quotes(words[2].text) + "; expected mode");
    return [t = plain_target(words[1], rt), &rt] {
      return std::to_string(
          require<MobileDrivingButtons>(resolve(t, rt), t.text, "MobileDrivingButtons")
              .control_mode());
    };
  }
  // From here on a subject is one word, so "scene x" is refused here instead of having its second
  // word ignored.
  if (words.size() != 1) throw SyntaxError("unknown subject " + in_quotes(join_words(words)));
  if (head == "scene") return [&rt] { return rt.active_scene_name(); };
  if (head == "timescale") return [&rt] { return format_number(rt.time_scale()); };
  if (head == "volume") return [&rt] { return format_number(rt.master_volume()); };
  if (head == "target_fps") return [&rt] { return std::to_string(rt.target_frame_rate()); };
  if (head == "screen_sleep")
    return [&rt] { return std::string(rt.screen_never_sleeps() ? "never" : "system"); };
  if (head == "opened_url") return [&rt] { return rt.opened_url(); };
  if (head == "quit") return [&rt] { return format_bool(rt.quit_requested()); };
  const TargetWord tw = parse_target_word(head, rt, true);
  // A lone name without a suffix is more likely a misspelt subject than a root object.
  if (tw.target.kind == Target::Kind::path && tw.suffix.empty() &&
      tw.target.name.find('/') == std::string::npos)
    throw SyntaxError("unknown subject " + in_quotes(head) + "; a root object reads as " + head +
                      ".active");
  return target_reader(tw, rt);
}

}  // namespace

// Runner::add_extension uses this to refuse taken keywords. The list must keep up with
// builtin_reader: parse_subject asks extensions first, so a keyword left out here could be taken
// over by one.
bool is_builtin_subject(std::string_view keyword) {
  for (std::string_view k : {"pref", "log", "animator", "camera", "controls", "scene", "timescale",
                             "volume", "target_fps", "screen_sleep", "opened_url", "quit"})
    if (k == keyword) return true;
  return false;
}

std::string join_words(const std::vector<Word>& words) {
  std::string out;
  for (const Word& w : words) {
    if (!out.empty()) out += ' ';
    // Quotes are put back so that a word with a space still reads as one: pref and the quoted word
    // my key give pref "my key".
    out += w.quoted ? "\"" + w.text + "\"" : w.text;
  }
  return out;
}

// Throws SyntaxError when there are no words or the first is quoted; a keyword or target is
// written bare.
Subject parse_subject(const std::vector<Word>& words, runtime::Runtime& rt,
                      const std::vector<SubjectDef>& extensions) {
  if (words.empty()) throw SyntaxError("missing subject");
  if (words[0].quoted) throw SyntaxError("unknown subject " + in_quotes(words[0].text));
  Subject s{join_words(words), {}};
  for (const SubjectDef& def : extensions) {
    if (def.keyword != words[0].text) continue;
    Words args;
    // The extension gets the words after its keyword, without their quoted flag, and has to check
    // their number itself.
    for (std::size_t i = 1; i < words.size(); ++i) args.push_back(words[i].text);
    s.read = def.parse(args);
    return s;
  }
  s.read = builtin_reader(words, rt);
  return s;
}

}  // namespace furrow::scenario
