#pragma once
// The objects a scenario line points at: `CLASS.FIELD` (what a live script's field refers to,
// `CLASS.FIELD[K]` for an element of a list), `tag:TAG` / `tag:TAG#K` (objects active in the
// hierarchy with that tag) and paths of object names from a scene root (`levelno2/field/patch_12`).
// Subjects may add a suffix (`.text`, `.position` ...) that names what to read of the object.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/level_plan.h"
#include "runtime/core/runtime.h"

namespace furrow::scenario {

struct Target {
  enum class Kind { field, tag, path };
  Kind kind = Kind::path;
  /// As written, without the suffix; used in messages.
  std::string text;

  // kind field
  const ScriptInfo* script = nullptr;
  const FieldInfo* field = nullptr;
  std::optional<int> index;

  // kind tag: tag and K; kind path: the path in `name`.
  std::string name;
  int k = 0;
  bool k_given = false;
};

struct TargetWord {
  Target target;
  /// The part after the last dot when it names something to read (`text`, `active` ...).
  std::string suffix;
};

/// The suffixes that subjects understand.
bool is_known_suffix(std::string_view suffix);

/// Parses one word. A field must be a reference (object, component, or a list of objects with
/// [K]) unless `any_field` is set, in which case any reflected field of a known class is
/// accepted (subjects read numbers and flags too). Throws SyntaxError.
TargetWord parse_target_word(std::string_view word, const runtime::Runtime& rt, bool any_field);

/// What a target refers to now: the object, and the component for component references.
struct Resolved {
  GameObject* object = nullptr;
  Component* component = nullptr;
};

/// The live script instance a field target reads, or null for statics. Throws Failure when no
/// script of the class exists.
Script* script_for(const Target& target, runtime::Runtime& rt);

/// Throws Failure when a field target has no live script or its index is out of range; a null
/// reference, a missing path or no tagged object gives an empty Resolved.
Resolved resolve(const Target& target, runtime::Runtime& rt);

/// The first `count` objects active in the hierarchy with `tag`, in hierarchy order.
std::vector<GameObject*> tagged_objects(runtime::Runtime& rt, std::string_view tag, int count);

/// The plan the open scene publishes (the first in hierarchy order), or null.
LevelPlan* find_level_plan(runtime::Runtime& rt);

}  // namespace furrow::scenario
