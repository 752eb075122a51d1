/*
 * Turns the words that name things in a scenario line into targets, and later finds the live
 * objects behind them. Parsing accepts three forms, a tag, a script class's field or an object
 * path, each with an optional suffix, and refuses a malformed word with SyntaxError. Resolving
 * happens separately, against the runtime's state at that moment, so a missing script or a list
 * that is too short is a Failure at run time. A parsed field target keeps pointers to the class
 * and field descriptions, which must outlive it.
 */
#include "runtime/scenario/targets.h"

#include <array>

#include "runtime/scenario/extension.h"
#include "runtime/scenario/values.h"

namespace furrow::scenario {

namespace {

// The size must equal the number of names: a larger one would leave empty entries at the end, and
// the empty suffix would then count as known.
constexpr std::array<std::string_view, 10> kSuffixes = {
    "active",  "value",    "text",      "sprite",        "position",
    "playing", "collider", "kinematic", "mesh_renderer", "sprite_renderer",
};

bool is_list(FieldKind kind) {
  return kind == FieldKind::object_list || kind == FieldKind::text_list;
}

/// Splits "name.suffix" when the part after the last dot (past any '/') is a known suffix.
std::pair<std::string_view, std::string_view> split_suffix(std::string_view word) {
  const std::size_t dot = word.rfind('.');
  const std::size_t slash = word.rfind('/');
  // A dot before the last slash belongs to an object's name, so "a.b/c" stays whole.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return {word, {}};
  // An unknown ending is kept as part of the word rather than refused, since object names may hold
  // dots: "a/v1.2" stays whole, while "a/b.text" gives "a/b" and "text".
  if (!is_known_suffix(word.substr(dot + 1))) return {word, {}};
  return {word.substr(0, dot), word.substr(dot + 1)};
}

// Reads FIELD, then an optional [K], then an optional suffix, cutting each off the front of
// `rest`. `dot` is the first dot of `word`, just after the class name. With `any_field` a number,
// bool, text or whole list will do; without it the word must lead to an object.
TargetWord parse_field(std::string_view word, const ScriptInfo& info, std::size_t dot,
                       bool any_field) {
  TargetWord out;
  out.target.kind = Target::Kind::field;
  out.target.script = &info;
  std::string_view rest = word.substr(dot + 1);
  const std::size_t end = rest.find_first_of("[.");
  const std::string_view field_name = rest.substr(0, end);
  out.target.field = info.find_field(field_name);
  if (!out.target.field)
    throw SyntaxError("unknown field " + in_quotes(field_name) + " of script class " +
                      in_quotes(info.class_name));
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
  if (rest.starts_with('[')) {
    const std::size_t close = rest.find(']');
    if (close == std::string_view::npos) throw SyntaxError("missing ] in " + in_quotes(word));
    // For "[2].active" `close` is 2, so one character is read, "2". Negative indices are refused
    // here, which lets resolve() cast the index to an unsigned type.
    const auto k = parse_int(rest.substr(1, close - 1));
    if (!k || *k < 0) throw SyntaxError("bad index in " + in_quotes(word));
    if (!is_list(out.target.field->kind))
      throw SyntaxError(in_quotes(field_name) + " is not a list; it takes no [K]");
    out.target.index = *k;
    rest = rest.substr(close + 1);
  }
  if (rest.starts_with('.')) {
    out.suffix = std::string(rest.substr(1));
    if (!is_known_suffix(out.suffix)) throw SyntaxError("unknown suffix " + in_quotes(out.suffix));
    rest = {};
  }
  // Catches what follows the closing bracket without a dot, such as a second [K].
  if (!rest.empty()) throw SyntaxError("unexpected " + in_quotes(rest) + " in " + in_quotes(word));
  // The target's text is the word without its suffix and the dot before it: "C.list[2].active"
  // keeps "C.list[2]".
  out.target.text =
      std::string(word.substr(0, word.size() - (out.suffix.empty() ? 0 : out.suffix.size() + 1)));

  const FieldKind kind = out.target.field->kind;
  // An element of a text list is not a reference, so it takes an index but no suffix.
  const bool element_is_reference = kind == FieldKind::object || kind == FieldKind::component ||
                                    (kind == FieldKind::object_list && out.target.index);
  // Comes before the general reference checks so that a list of objects gets the more helpful
  // message about [K].
  if (kind == FieldKind::object_list && !out.target.index && (!any_field || !out.suffix.empty()))
    throw SyntaxError(in_quotes(field_name) + " is a list; name one element with [K]");
  if (!out.suffix.empty() && !element_is_reference)
    throw SyntaxError(in_quotes(field_name) + " does not refer to an object; it has no ." +
                      out.suffix);
  if (!any_field && !element_is_reference)
    throw SyntaxError(in_quotes(field_name) + " does not refer to an object");
  return out;
}

}  // namespace

bool is_known_suffix(std::string_view suffix) {
  for (auto s : kSuffixes)
    if (s == suffix) return true;
  return false;
}

// The forms are tried in a fixed order: tag, field, path. `any_field` matters only to the field
// form.
TargetWord parse_target_word(std::string_view word, const runtime::Runtime& rt, bool any_field) {
  if (word.empty()) throw SyntaxError("missing object");
  if (word.starts_with("tag:")) {
    auto [base, suffix] = split_suffix(word);
    TargetWord out;
    out.target.kind = Target::Kind::tag;
    out.target.text = std::string(base);
    out.suffix = std::string(suffix);
    std::string_view tag = base.substr(4);
    // "tag:Coin#2.active" has already lost its suffix, so "Coin#2" splits into the name "Coin" and
    // k = 2; the target's text keeps "tag:Coin#2".
    if (const std::size_t hash = tag.find('#'); hash != std::string_view::npos) {
      const auto k = parse_int(tag.substr(hash + 1));
      if (!k || *k < 0) throw SyntaxError("bad index in " + in_quotes(word));
      out.target.k = *k;
      out.target.k_given = true;
      tag = tag.substr(0, hash);
    }
    if (tag.empty()) throw SyntaxError("missing tag in " + in_quotes(word));
    out.target.name = std::string(tag);
    return out;
  }
  const std::size_t dot = word.find('.');
  // A registered class wins over an object of the same name: if Door is a class, "Door.active"
  // means its field `active`. Otherwise the word falls through and reads as the object Door with a
  // suffix.
  if (dot != std::string_view::npos && word.substr(0, dot).find('/') == std::string_view::npos) {
    if (const ScriptInfo* info = rt.find_script_class(word.substr(0, dot)))
      return parse_field(word, *info, dot, any_field);
  }
  auto [base, suffix] = split_suffix(word);
  // A dot left over in a word without a slash can only be a mistyped CLASS.FIELD, so the message
  // names the class.
  if (base.find('/') == std::string_view::npos && base.find('.') != std::string_view::npos)
    throw SyntaxError("unknown script class " + in_quotes(base.substr(0, base.find('.'))));
  if (base.empty() || base.starts_with('/') || base.ends_with('/') ||
      base.find("//") != std::string_view::npos)
    throw SyntaxError("bad object path " + in_quotes(word));
  TargetWord out;
  out.target.kind = Target::Kind::path;
  out.target.text = std::string(base);
  out.target.name = std::string(base);
  out.suffix = std::string(suffix);
  return out;
}

// Null means a static field, which needs no instance; a missing live script throws instead, so
// callers may pass the result straight to the field's accessors.
Script* script_for(const Target& target, runtime::Runtime& rt) {
  if (target.field->is_static) return nullptr;
  Script* script = rt.find_script(target.script->class_name);
  if (!script) throw Failure("no " + target.script->class_name + " script in the scene");
  return script;
}

// The result may hold a null object, for instance when a reference field is null. Only a component
// field fills in the component as well.
Resolved resolve(const Target& target, runtime::Runtime& rt) {
  switch (target.kind) {
    case Target::Kind::tag:
      return {rt.find_with_tag(target.name, target.k), nullptr};
    case Target::Kind::path:
      return {rt.find_path(target.name), nullptr};
    case Target::Kind::field:
      break;
  }
  Script* script = script_for(target, rt);
  const FieldInfo& f = *target.field;
  if (f.kind == FieldKind::component) {
    Component* c = f.component(script);
    return {c ? &c->game_object() : nullptr, c};
  }
  if (f.kind == FieldKind::object) return {*static_cast<GameObject**>(f.address(script)), nullptr};
  if (f.kind == FieldKind::object_list && target.index) {
    const auto& list = *static_cast<std::vector<GameObject*>*>(f.address(script));
    // Checked on each call because the list can change size while the game runs. With 3 elements,
    // indices 0 to 2 pass.
    if (static_cast<std::size_t>(*target.index) >= list.size())
      throw Failure(target.text + ": index out of range; the list has " +
                    std::to_string(list.size()) + " elements");
    return {list[*target.index], nullptr};
  }
  // Reached by fields that refer to no object, and by an object list without an index.
  return {};
}

// Gives at most `count` objects in the runtime's walking order, and none when `count` is zero or
// less. Inactive objects and those about to be destroyed don't use up the count.
std::vector<GameObject*> tagged_objects(runtime::Runtime& rt, std::string_view tag, int count) {
  std::vector<GameObject*> out;
  rt.for_each_object([&](GameObject& o) {
    if (static_cast<int>(out.size()) < count && o.active_in_hierarchy() && !o.pending_destroy() &&
        o.compare_tag(tag))
      out.push_back(&o);
  });
  return out;
}

LevelPlan* find_level_plan(runtime::Runtime& rt) {
  LevelPlan* found = nullptr;
  rt.for_each_object([&](GameObject& o) {
    // The first plan found is kept. Unlike the tag search, this accepts an inactive object; the
    // result is null when no object carries a plan.
    if (!found && !o.pending_destroy()) found = o.get_component<LevelPlan>();
  });
  return found;
}

}  // namespace furrow::scenario
