/*
 * Turns the words of one scenario line into a Command. parse_command looks the first word up among
 * the built-ins, then among the extension commands, and the builder it finds checks the arguments
 * and puts the work into `run`. Bad words therefore throw SyntaxError while parsing, whereas
 * trouble that depends on the scene throws Failure when the command runs. Closures that need the
 * game hold references to the RunState or its Runtime, which must outlive the commands. Commands
 * that pass game time set is_time and step the RunState frame by frame.
 */
#include "runtime/scenario/commands.h"

#include "platform/vehicle.h"
#include "runtime/scenario/condition.h"
#include "runtime/scenario/targets.h"
#include "runtime/scenario/values.h"

namespace furrow::scenario {

namespace {

using Args = std::vector<Word>;

// The longest time that `wait`, or the limit of `until`, accepts. A float holds 1e9 exactly, so
// the comparison with a double still admits 1000000000 itself.
constexpr float kMaxSeconds = 1e9f;

void arity(const Args& a, std::size_t n, const char* usage) {
  // With too many words, a[n] is the first surplus one, so the message names the word that does
  // not belong.
  if (a.size() < n) throw SyntaxError(std::string("missing arguments; expected ") + usage);
  if (a.size() > n) throw SyntaxError("unexpected " + in_quotes(a[n].text) + "; expected " + usage);
}

int int_arg(const Word& w) {
  const auto n = parse_int(w.text);
  if (!n) throw SyntaxError("bad number " + in_quotes(w.text) + "; expected a whole number");
  return *n;
}

double seconds_arg(const Word& w) {
  const auto s = parse_decimal(w.text);
  if (!s) throw SyntaxError("bad number " + in_quotes(w.text) + "; expected seconds such as 2.5");
  if (*s < 0) throw SyntaxError("seconds must not be negative");
  // Far beyond any run, and well inside the frame counter and the game's nanosecond clocks.
  if (*s > kMaxSeconds)
    throw SyntaxError("seconds must be at most " + format_number(kMaxSeconds) +
                      " (about 31 years), got " + w.text);
  return *s;
}

// -- time --------------------------------------------------------------------------------------

Command run_frames(RunState& st, long frames) {
  Command c;
  c.is_time = true;
  // A step that returns false ends the command early without a failure, so a `wait` cut short by
  // the game quitting is not an error; `until` treats the same case as one. `frames 0` steps
  // nothing.
  c.run = [&st, frames] {
    for (long i = 0; i < frames; ++i)
      if (!st.step()) return;
  };
  return c;
}

Command frames(const Args& a, CommandContext& ctx) {
  arity(a, 1, "frames N");
  const int n = int_arg(a[0]);
  if (n < 0) throw SyntaxError("frames must not be negative");
  return run_frames(ctx.state, n);
}

Command wait(const Args& a, CommandContext& ctx) {
  arity(a, 1, "wait SECONDS");
  return run_frames(ctx.state, frames_for_seconds(seconds_arg(a[0])));
}

Command until(const Args& a, CommandContext& ctx) {
  Args words = a;
  std::string limit_text = "120";
  double limit = 120;
  // A trailing `within SECONDS` is cut off before the condition is parsed. In a line of five words
  // whose fourth is `within` and fifth is `5`, the limit becomes 5 and the first three words go to
  // parse_condition. A quoted "within" stays part of the condition. limit_text keeps the number as
  // it was written, for the message.
  if (words.size() >= 2 && !words[words.size() - 2].quoted &&
      words[words.size() - 2].text == "within") {
    limit = seconds_arg(words.back());
    limit_text = words.back().text;
    words.resize(words.size() - 2);
  }
  Condition cond = parse_condition(words, ctx.state.rt, ctx.subjects);
  Command c;
  c.is_time = true;
  c.run = [&st = ctx.state, cond = std::move(cond), max = frames_for_seconds(limit), limit_text] {
    std::string got, why;
    // The condition is read before the first step, so one that already holds passes no time. There
    // is one more reading than steps: with max 2 it is read at i = 0, 1 and 2, and the third miss
    // throws without stepping again.
    for (long i = 0;; ++i) {
      try {
        if (cond.holds(got)) return;
        // A subject that cannot be read counts as not holding yet, because it may become readable
        // in a later frame. Clearing the reason after a successful reading makes the final message
        // tell of the last attempt, not of an older one.
        why.clear();
      } catch (const Failure& f) {
        why = f.what();
      }
      if (i == max)
        throw Failure("until " + cond.text + ": did not hold within " + limit_text + " s; " +
                      (why.empty() ? "got " + show_value(got) : why));
      if (!st.step())
        throw Failure("until " + cond.text + ": the game quit before it held; " +
                      (why.empty() ? "got " + show_value(got) : why));
    }
  };
  return c;
}

// -- input -------------------------------------------------------------------------------------

struct OperationArg {
  std::string class_name;
  std::string name;
  // Not owned: it is what find_operation returned, and it must stay valid for as long as the
  // command can run.
  const OperationInfo* op;
};

OperationArg operation_arg(const Word& w, const runtime::Runtime& rt) {
  // Only the first dot splits, so `A.b.c` asks class A for an operation named `b.c`. Class and
  // operation are resolved while parsing, which reports a misspelt name before anything is played.
  const std::size_t dot = w.text.find('.');
  if (dot == std::string::npos)
    throw SyntaxError("expected CLASS.OPERATION, got " + in_quotes(w.text));
  const std::string cls = w.text.substr(0, dot);
  const std::string name = w.text.substr(dot + 1);
  const ScriptInfo* info = rt.find_script_class(cls);
  if (!info) throw SyntaxError("unknown script class " + in_quotes(cls));
  const OperationInfo* op = info->find_operation(name);
  if (!op)
    throw SyntaxError("unknown operation " + in_quotes(name) + " of script class " +
                      in_quotes(cls));
  return {cls, name, op};
}

const char* event_name(Button::Event e) {
  switch (e) {
    case Button::Event::click:
      return "click";
    case Button::Event::press:
      return "press";
    case Button::Event::release:
      return "release";
  }
  return "?";
}

/// A tap presses and releases the whole button, so it reaches an operation bound to any of the
/// button's events (the horn's press and release too); press and release look for their own.
bool bound_to(const Button& b, const OperationArg& op, Button::Event event) {
  if (event != Button::Event::click) return b.is_bound_to(op.class_name, op.name, event);
  for (Button::Event e : {Button::Event::click, Button::Event::press, Button::Event::release})
    if (b.is_bound_to(op.class_name, op.name, e)) return true;
  return false;
}

Command button(const Args& a, CommandContext& ctx, Button::Event event) {
  arity(a, 1, "CLASS.OPERATION");
  Command c;
  // The operation is fixed at parse time, but the button is searched for on each run, since which
  // buttons exist and can be used depends on the scene at that moment.
  c.run = [&rt = ctx.state.rt, op = operation_arg(a[0], ctx.state.rt), event] {
    Button* usable = nullptr;
    bool bound = false;
    rt.for_each_object([&](GameObject& o) {
      // Once a usable button is found the remaining visits do nothing, so with several candidates
      // the first in visiting order is taken.
      if (usable) return;
      for (const auto& comp : o.components()) {
        auto* b = dynamic_cast<Button*>(comp.get());
        if (!b || !bound_to(*b, op, event)) continue;
        // Set even when the button turns out to be inactive or not interactable, so that the
        // failure can tell a button that cannot be used now from an operation no button is bound
        // to.
        bound = true;
        if (o.active_in_hierarchy() && b->interactable()) {
          usable = b;
          return;
        }
      }
    });
    const std::string what =
        op.class_name + "." + op.name +
        (event == Button::Event::click ? std::string()
                                       : " (on " + std::string(event_name(event)) + ")");
    if (!usable)
      throw Failure(bound ? "no button bound to " + what +
                                " is active in the hierarchy and interactable"
                          : "no button is bound to " + what);
    // A click runs both lines, press before release; `press` runs only the first and `release`
    // only the second, so a held button takes two commands with time between them.
    if (event != Button::Event::release) usable->press();
    if (event != Button::Event::press) usable->release();
  };
  return c;
}

Command call(const Args& a, CommandContext& ctx) {
  arity(a, 1, "call CLASS.OPERATION");
  Command c;
  c.run = [&rt = ctx.state.rt, op = operation_arg(a[0], ctx.state.rt)] {
    // Goes straight to the script without looking for a button, so it works whether or not the
    // interface offers the operation; it needs only a script of that class in the scene.
    Script* script = rt.find_script(op.class_name);
    if (!script) throw Failure("no " + op.class_name + " script in the scene");
    op.op->call(*script);
  };
  return c;
}

/// `touch TARGET [count N] [by SUBJECT]` and `leave TARGET [by SUBJECT]`.
Command contact(const Args& a, CommandContext& ctx, bool enter) {
  const char* usage = enter ? "touch TARGET [count N] [by tractor|character]"
                            : "leave TARGET [by tractor|character]";
  if (a.empty()) throw SyntaxError(std::string("missing arguments; expected ") + usage);
  TargetWord tw = parse_target_word(a[0].text, ctx.state.rt, false);
  if (!tw.suffix.empty()) throw SyntaxError("unexpected ." + tw.suffix + " on a target");
  std::optional<int> count;
  bool character = false, by_given = false;
  // Options are read as pairs of keyword and value, in either order and each at most once. A
  // second `count` or `by` falls through to the last branch and is refused, and so is `count` on
  // `leave`.
  for (std::size_t i = 1; i < a.size(); i += 2) {
    if (i + 1 >= a.size()) throw SyntaxError("missing value after " + in_quotes(a[i].text));
    if (enter && a[i].text == "count" && !count) {
      count = int_arg(a[i + 1]);
      if (*count < 1) throw SyntaxError("count must be at least 1");
    } else if (a[i].text == "by" && !by_given) {
      by_given = true;
      if (a[i + 1].text != "tractor" && a[i + 1].text != "character")
        throw SyntaxError("unknown subject " + in_quotes(a[i + 1].text) +
                          "; expected tractor or character");
      character = a[i + 1].text == "character";
    } else {
      throw SyntaxError("unexpected " + in_quotes(a[i].text) + "; expected " + usage);
    }
  }
  // A count gathers several objects by tag, so it cannot go with a path or with a target that
  // already says which of the tagged objects it means.
  if (count && (tw.target.kind != Target::Kind::tag || tw.target.k_given))
    throw SyntaxError("count needs a target written tag:TAG");

  Command c;
  c.run = [&st = ctx.state, t = tw.target, count, character, enter, where = ctx.where] {
    runtime::Runtime& rt = st.rt;
    // Looked up when the command runs, because the tractor and the driver belong to the scene
    // loaded then. A missing plan and a plan without the wanted subject both leave `who` null and
    // fail, with different messages.
    const LevelPlan* plan = find_level_plan(rt);
    GameObject* who = !plan ? nullptr : character ? plan->driver : plan->tractor;
    if (!who)
      throw Failure(std::string("there is no ") + (character ? "driver on foot" : "tractor") +
                    " in the scene" + (plan ? "" : " (it publishes no level plan)"));
    if (count) {
      const std::vector<GameObject*> targets = tagged_objects(rt, t.name, *count);
      // Too few objects is a note, not a failure: `count 5` with three active objects writes the
      // note and still touches those three.
      if (static_cast<int>(targets.size()) < *count)
        st.notes << where << ": note: only " << targets.size() << " of " << *count
                 << " objects tagged " << t.name << " are active in the hierarchy\n";
      for (GameObject* target : targets) {
        // Each counted target is entered and left at once, so no contact stays open and the next
        // one starts afresh. Without a count, `touch` reports only the entry and the contact lasts
        // until a `leave`.
        rt.report_trigger(*who, *target, true);
        rt.report_trigger(*who, *target, false);
      }
      return;
    }
    GameObject* target = resolve(t, rt).object;
    if (!target) {
      // A tag that matches nothing is only noted, and the run goes on; a path or another kind of
      // target names one particular object, so its absence is a failure.
      if (t.kind == Target::Kind::tag) {
        st.notes << where << ": note: no object tagged " << t.name
                 << " is active in the hierarchy; nothing to touch\n";
        return;
      }
      throw Failure(t.kind == Target::Kind::path ? "no object at path " + t.name
                                                 : t.text + " refers to no object");
    }
    rt.report_trigger(*who, *target, enter);
  };
  return c;
}

Command app_pause(const Args& a, CommandContext& ctx, bool paused) {
  arity(a, 0, paused ? "background" : "foreground");
  Command c;
  c.run = [&rt = ctx.state.rt, paused] { rt.set_app_paused(paused); };
  return c;
}

// -- state and device set-up ---------------------------------------------------------------------

struct FieldArg {
  const ScriptInfo* info;
  const FieldInfo* field;
};

FieldArg field_arg(const Word& w, const runtime::Runtime& rt) {
  const std::size_t dot = w.text.find('.');
  if (dot == std::string::npos) throw SyntaxError("expected CLASS.FIELD, got " + in_quotes(w.text));
  const std::string cls = w.text.substr(0, dot);
  const ScriptInfo* info = rt.find_script_class(cls);
  if (!info) throw SyntaxError("unknown script class " + in_quotes(cls));
  const FieldInfo* field = info->find_field(w.text.substr(dot + 1));
  if (!field)
    throw SyntaxError("unknown field " + in_quotes(w.text.substr(dot + 1)) + " of script class " +
                      in_quotes(cls));
  return {info, field};
}

/// "A,B,C"; "" is the empty list, "A,,C" has an empty entry, "A,<absent>,C" an absent one.
StringList parse_list(const std::string& text) {
  StringList list;
  if (text.empty()) return list;
  std::size_t pos = 0;
  // Runs once more than there are commas, so a trailing comma still gives an entry: "A," yields
  // "A" and then an empty one. The search may start at the very end of the text, where it finds
  // nothing and the rest is empty.
  while (true) {
    const std::size_t comma = text.find(',', pos);
    std::string entry =
        text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    if (entry == "<absent>")
      list.emplace_back(std::nullopt);
    else
      list.emplace_back(std::move(entry));
    if (comma == std::string::npos) break;
    pos = comma + 1;
  }
  return list;
}

runtime::FieldValue field_value(const FieldArg& f, const Word& w, bool lists) {
  switch (f.field->kind) {
    case FieldKind::integer:
      return int_arg(w);
    case FieldKind::number: {
      const auto n = parse_float(w.text);
      if (!n) throw SyntaxError("bad number " + in_quotes(w.text));
      return *n;
    }
    case FieldKind::boolean: {
      const auto b = parse_bool(w.text);
      if (!b) throw SyntaxError("expected true or false, got " + in_quotes(w.text));
      return *b;
    }
    case FieldKind::text:
      return w.text;
    case FieldKind::text_list:
      // Lists are taken only where the caller allows them, as `setting` does and `set` does not.
      // Otherwise the break leads to the error after the switch, like a kind that has no case
      // here.
      if (lists) return parse_list(w.text);
      break;
    default:
      break;
  }
  throw SyntaxError(in_quotes(f.field->name) + " cannot be given a value here");
}

Command set(const Args& a, CommandContext& ctx) {
  runtime::Runtime& rt = ctx.state.rt;
  Command c;
  // `pref`, `timescale` and `speed` are keywords only when unquoted. Whatever matches none of them
  // is read as CLASS.FIELD further down.
  if (!a.empty() && a[0].text == "pref" && !a[0].quoted) {
    arity(a, 3, "set pref KEY INT");
    c.before_boot_in_setup = true;
    c.run = [&rt, key = a[1].text, value = int_arg(a[2])] { rt.prefs().set_int(key, value); };
    return c;
  }
  if (!a.empty() && a[0].text == "timescale" && !a[0].quoted) {
    // What a level loaded under a paused one starts with: a replay of the level sets it so.
    arity(a, 2, "set timescale VALUE");
    const auto scale = parse_float(a[1].text);
    if (!scale || *scale < 0 || *scale > 100)
      throw SyntaxError("bad time scale " + in_quotes(a[1].text) + "; expected 0 to 100");
    c.before_boot_in_setup = true;
    c.run = [&rt, scale = *scale] { rt.set_time_scale(scale); };
    return c;
  }
  if (!a.empty() && a[0].text == "speed" && !a[0].quoted) {
    arity(a, 2, "set speed VALUE|none");
    std::optional<float> speed;
    if (a[1].text != "none") {
      const auto n = parse_float(a[1].text);
      if (!n)
        throw SyntaxError("bad number " + in_quotes(a[1].text) + "; expected a speed or none");
      if (*n < 0) throw SyntaxError("a speed is never negative");
      speed = *n;
    }
    // The override is a static of VehicleController, so it needs no vehicle in the scene and is
    // not tied to this runtime; `none` passes an empty optional.
    c.run = [speed] { VehicleController::set_speed_override(speed); };
    return c;
  }
  arity(a, 2, "set pref KEY INT, set speed VALUE, set timescale VALUE or set CLASS.FIELD VALUE");
  const FieldArg f = field_arg(a[0], rt);
  // A static needs no object, so it can be written before boot, and its `script` below stays null.
  // An instance field needs its script to exist, and the run fails if the scene has none.
  c.before_boot_in_setup = f.field->is_static;
  c.run = [&rt, f, value = field_value(f, a[1], false), name = a[0].text] {
    Script* script = nullptr;
    if (!f.field->is_static) {
      script = rt.find_script(f.info->class_name);
      if (!script) throw Failure("no " + f.info->class_name + " script in the scene");
    }
    if (!runtime::write_field(*f.field, script, value)) throw Failure("cannot write " + name);
  };
  return c;
}

Command device(const Args& a, CommandContext& ctx) {
  arity(a, 2, "device ram MB");
  if (a[0].text != "ram")
    throw SyntaxError("unknown device property " + in_quotes(a[0].text) + "; expected ram");
  const int mb = int_arg(a[1]);
  if (mb <= 0) throw SyntaxError("the memory size must be positive");
  Command c;
  c.setup_only = true;
  c.run = [&rt = ctx.state.rt, mb] { rt.set_system_memory_mb(mb); };
  return c;
}

Command setting(const Args& a, CommandContext& ctx) {
  arity(a, 2, "setting CLASS.FIELD VALUE");
  const FieldArg f = field_arg(a[0], ctx.state.rt);
  if (f.field->is_static)
    throw SyntaxError(a[0].text + " is a static, not a scene setting; write it with set");
  Command c;
  c.setup_only = true;
  // The value, lists included, was converted while parsing, so the one failure left for the run is
  // set_setting refusing it.
  c.run = [&rt = ctx.state.rt, f, value = field_value(f, a[1], true), name = a[0].text] {
    if (!rt.set_setting(f.info->class_name, f.field->name, value))
      throw Failure("the setting " + name + " was refused");
  };
  return c;
}

// -- checks ------------------------------------------------------------------------------------

Command expect(const Args& a, CommandContext& ctx) {
  Command c;
  c.run = [&st = ctx.state, cond = parse_condition(a, ctx.state.rt, ctx.subjects)] {
    std::string got;
    bool ok = false;
    try {
      ok = cond.holds(got);
    } catch (const Failure& f) {
      // A subject that cannot be read counts as a failed check, where `until` would try again.
      // Both failing paths add to `failed` before they throw, so the tally holds whatever the
      // caller does with the exception.
      ++st.failed;
      throw Failure("expected " + cond.text + ", but " + cond.subject.text +
                    " cannot be read: " + f.what());
    }
    if (ok) {
      ++st.passed;
      return;
    }
    ++st.failed;
    throw Failure("expected " + cond.text + ", got " + show_value(got));
  };
  return c;
}

Command print(const Args& a, CommandContext& ctx) {
  Command c;
  c.run = [&st = ctx.state, subject = parse_subject(a, ctx.state.rt, ctx.subjects)] {
    // A Failure thrown while reading passes straight through: nothing is printed, and the counts
    // of checks stay as they were.
    const std::string value = subject.read();
    st.out << subject.text << " = " << value << '\n';
  };
  return c;
}

Command say(const Args& a, CommandContext& ctx) {
  if (a.empty()) throw SyntaxError("missing text; expected say TEXT");
  std::string text;
  // Words are joined by single spaces, whatever separated them on the line.
  for (const Word& w : a) text += (text.empty() ? "" : " ") + w.text;
  Command c;
  c.run = [&st = ctx.state, text] { st.out << text << '\n'; };
  return c;
}

using Builder = Command (*)(const Args&, CommandContext&);

struct Builtin {
  std::string_view keyword;
  Builder build;
};

// Builder is a plain function pointer, so the lambdas here must not capture; they fix the event or
// direction for keywords that share one builder. Keywords must be unique, because the first match
// is used.
constexpr Builtin kBuiltins[] = {
    {"frames", frames},
    {"wait", wait},
    {"until", until},
    {"tap", [](const Args& a, CommandContext& c) { return button(a, c, Button::Event::click); }},
    {"press", [](const Args& a, CommandContext& c) { return button(a, c, Button::Event::press); }},
    {"release",
     [](const Args& a, CommandContext& c) { return button(a, c, Button::Event::release); }},
    {"call", call},
    {"touch", [](const Args& a, CommandContext& c) { return contact(a, c, true); }},
    {"leave", [](const Args& a, CommandContext& c) { return contact(a, c, false); }},
    {"background", [](const Args& a, CommandContext& c) { return app_pause(a, c, true); }},
    {"foreground", [](const Args& a, CommandContext& c) { return app_pause(a, c, false); }},
    {"set", set},
    {"device", device},
    {"setting", setting},
    {"expect", expect},
    {"print", print},
    {"say", say},
};

}  // namespace

bool is_builtin_command(std::string_view keyword) {
  // `start` has no entry in the table: it counts as a built-in keyword, yet parse_command finds no
  // builder for it.
  if (keyword == "start") return true;
  for (const Builtin& b : kBuiltins)
    if (b.keyword == keyword) return true;
  return false;
}

Command parse_command(const std::vector<Word>& words, CommandContext& ctx) {
  // At least one word is required, as front() is taken without a check. A quoted first word
  // matches no command and ends in the error below. Built-ins are tried first, so an extension
  // cannot replace one by reusing its keyword.
  const Word& head = words.front();
  const Args args(words.begin() + 1, words.end());
  if (!head.quoted) {
    for (const Builtin& b : kBuiltins)
      if (b.keyword == head.text) return b.build(args, ctx);
    for (const CommandDef& def : ctx.commands) {
      if (def.keyword != head.text) continue;
      // Extension parsers receive only the text, so they cannot tell a quoted word from a bare
      // one. Their commands keep the defaults for is_time and before_boot_in_setup, as only the
      // placement is carried over.
      Words plain;
      for (const Word& w : args) plain.push_back(w.text);
      Command c;
      c.setup_only = def.placement == Placement::setup_only;
      c.run = def.parse(plain);
      return c;
    }
  }
  throw SyntaxError("unknown command " + in_quotes(head.text));
}

}  // namespace furrow::scenario
