// The ads and consent commands of the scenario language and the services' start-up.

#include "runtime/scenario/ads_scenario.h"

#include "runtime/scenario/ads_scenario_state.h"
#include "runtime/scenario/values.h"

namespace furrow::adsim {

namespace scenario_ads {

using furrow::scenario::Action;
using furrow::scenario::Failure;
using furrow::scenario::SyntaxError;
using furrow::scenario::Words;

// Throws Failure until before_boot in register_scenario has set running, so an ad or banner
// command that runs too early stops with a clear message. Commands call this inside their returned
// action, when it runs, and not while the line is being parsed, since the network may not be up by
// then.
AdNetwork& Services::net() const {
  if (!running) throw Failure("the simulated ad network is not running yet");
  return session.ads();
}

// Guarded by the same flag as net(): both services come up in one restart_services call, so a
// single flag covers the two.
consentsim::ConsentService& Services::consent_sim() const {
  if (!running) throw Failure("the simulated consent service is not running yet");
  return session.consent();
}

// Called before an action is built, so a misspelled format is a SyntaxError of the script line
// itself, where Failure is kept for a well-formed command that cannot be carried out when it runs.
Format format_word(std::string_view word) {
  if (auto f = parse_format(word)) return *f;
  throw SyntaxError("unknown ad format " + furrow::scenario::in_quotes(word) +
                    "; expected banner, interstitial, rewarded, rewarded_interstitial or app_open");
}

// The match is exact and case-sensitive: "top-left" is found, "Top-Left" or "top_left" falls
// through to the SyntaxError. A position added to the table has to be added to the message too.
AdPosition position_word(std::string_view word) {
  static constexpr std::pair<std::string_view, AdPosition> kWords[] = {
      {"top", AdPosition::top},
      {"bottom", AdPosition::bottom},
      {"top-left", AdPosition::top_left},
      {"top-right", AdPosition::top_right},
      {"bottom-left", AdPosition::bottom_left},
      {"bottom-right", AdPosition::bottom_right},
      {"center", AdPosition::center}};
  for (const auto& [name, position] : kWords)
    if (name == word) return position;
  throw SyntaxError("unknown banner position " + furrow::scenario::in_quotes(word) +
                    "; expected top, bottom, top-left, top-right, bottom-left, bottom-right or "
                    "center");
}

// The second member is a width, given only for the anchored adaptive kind: the full_width constant
// or the literal 500. The other kinds carry nullopt. No number is parsed out of the word, so
// "adaptive-320" is a SyntaxError.
SizeWord size_word(std::string_view word) {
  if (word == "standard") return {AdSize::Kind::standard, std::nullopt};
  if (word == "rectangle") return {AdSize::Kind::medium_rectangle, std::nullopt};
  if (word == "adaptive-full") return {AdSize::Kind::anchored_adaptive, AdSize::full_width};
  if (word == "adaptive-500") return {AdSize::Kind::anchored_adaptive, 500};
  if (word == "smart") return {AdSize::Kind::smart, std::nullopt};
  throw SyntaxError("unknown banner size " + furrow::scenario::in_quotes(word) +
                    "; expected standard, rectangle, adaptive-full, adaptive-500 or smart");
}

// Returns the last match in the list, which is the newest only while net.banners() lists views
// oldest first. The result is a copy, as the list is local; callers go back to the network with
// its id. Gives nullopt when nothing matches.
std::optional<BannerSnapshot> newest_banner(const AdNetwork& net, AdPosition position,
                                            const SizeWord& size, bool live_only) {
  const std::vector<BannerSnapshot> views = net.banners();
  for (auto it = views.rbegin(); it != views.rend(); ++it) {
    if (it->position != position || !size.matches(it->size)) continue;
    // Skips rather than stops: with a live view followed by a destroyed one at the same position
    // and size, a live_only search still finds the earlier, live one.
    if (live_only && it->state == BannerState::destroyed) continue;
    return *it;
  }
  return std::nullopt;
}

namespace {

bool bool_word(std::string_view command, std::string_view word) {
  if (auto b = furrow::scenario::parse_bool(word)) return *b;
  throw SyntaxError(std::string(command) + ": expected true or false, got " +
                    furrow::scenario::in_quotes(word));
}

bool ok_word(std::string_view command, std::string_view word) {
  if (word == "ok") return true;
  if (word == "error") return false;
  throw SyntaxError(std::string(command) + ": expected ok or error, got " +
                    furrow::scenario::in_quotes(word));
}

// Both bounds are inclusive, and the count leaves out the command's own name: "ads fill banner
// true" arrives as three words, fill, banner and true.
void arity(const Words& args, std::size_t min, std::size_t max, std::string_view usage) {
  if (args.size() < min || args.size() > max) throw SyntaxError("expected " + std::string(usage));
}

// Works in two steps: words are checked now, and the returned action only stores the parsed value
// in the shared Services. The stored settings take effect when before_boot hands them to
// restart_services, which is why the command is registered as setup_only.
Action ads_setup(const Words& args, const std::shared_ptr<Services>& s) {
  constexpr std::string_view usage =
      "ads auto, ads manual, ads fill FORMAT true/false, ads init_status ok/error, ads seed N or "
      "ads show_seconds S";
  // Must come before args[0] is read, which an empty list does not have.
  if (args.empty()) throw SyntaxError("expected " + std::string(usage));
  const std::string& what = args[0];
  if (what == "auto" || what == "manual") {
    arity(args, 1, 1, usage);
    return [s, manual = what == "manual"] { s->ads.manual = manual; };
  }
  if (what == "fill") {
    arity(args, 3, 3, "ads fill FORMAT true/false");
    const Format f = format_word(args[1]);
    const bool fill = bool_word("ads fill", args[2]);
    // The format's enum value is the index into fill, so the two must keep the same order and
    // size.
    return [s, f, fill] { s->ads.fill[static_cast<std::size_t>(f)] = fill; };
  }
  if (what == "init_status") {
    arity(args, 2, 2, "ads init_status ok/error");
    const bool ok = ok_word("ads init_status", args[1]);
    return [s, ok] { s->ads.init_succeeds = ok; };
  }
  if (what == "seed") {
    arity(args, 2, 2, "ads seed N");
    const auto seed = furrow::scenario::parse_int(args[1]);
    // Negatives are refused before the cast to unsigned, where -1 would become
    // 18446744073709551615.
    if (!seed || *seed < 0) throw SyntaxError("ads seed: expected a whole number of 0 or more");
    return [s, seed = static_cast<std::uint64_t>(*seed)] { s->ads.seed = seed; };
  }
  if (what == "show_seconds") {
    // How long a full-screen ad stays up unclosed: a window's player closes it, so a minute there.
    arity(args, 2, 2, "ads show_seconds S");
    const auto seconds = furrow::scenario::parse_decimal(args[1]);
    // Written as a negated range so that a NaN, for which both comparisons are false, would be
    // refused as well. 0 is refused, 0.5 and 3600 pass, 3601 does not.
    if (!seconds || !(*seconds > 0 && *seconds <= 3600))
      throw SyntaxError("ads show_seconds: expected seconds above 0, at most 3600");
    return [s, seconds = *seconds] { s->ads.show_seconds = seconds; };
  }
  throw SyntaxError("unknown ads set-up " + furrow::scenario::in_quotes(what) + "; expected " +
                    std::string(usage));
}

// Each form is one setting and one value, so a single check for two words covers them all and
// makes args[0] and args[1] valid below.
Action consent_setup(const Words& args, const std::shared_ptr<Services>& s) {
  constexpr std::string_view usage =
      "consent required true/false, consent update ok/error, consent form ok/error, consent "
      "can_request true/false or consent asks_person true/false";
  arity(args, 2, 2, usage);
  const std::string& what = args[0];
  if (what == "required") {
    const bool v = bool_word("consent required", args[1]);
    return [s, v] { s->consent.form_required = v; };
  }
  if (what == "update") {
    const bool v = ok_word("consent update", args[1]);
    return [s, v] { s->consent.update_succeeds = v; };
  }
  if (what == "form") {
    const bool v = ok_word("consent form", args[1]);
    return [s, v] { s->consent.form_succeeds = v; };
  }
  if (what == "can_request") {
    const bool v = bool_word("consent can_request", args[1]);
    return [s, v] { s->consent.can_request_ads = v; };
  }
  // The form waits for a finger on one of its choices, as the window shows it.
  if (what == "asks_person") {
    const bool v = bool_word("consent asks_person", args[1]);
    return [s, v] { s->consent.ask_person = v; };
  }
  throw SyntaxError("unknown consent set-up " + furrow::scenario::in_quotes(what) + "; expected " +
                    std::string(usage));
}

// Brings its own leading space, so callers append it directly and a command without a unit leaves
// no gap in the message.
std::string unit_suffix(const std::optional<std::string>& unit) {
  return unit ? " with ad unit " + furrow::scenario::in_quotes(*unit) : std::string();
}

Action ad_command(const Words& args, const std::shared_ptr<Services>& s) {
  constexpr std::string_view usage =
      "ad deliver FORMAT [UNIT], ad deliver_all FORMAT, ad fail FORMAT [UNIT], ad not_ready "
      "FORMAT [UNIT], ad impression, ad reward, ad close or ad show_fail";
  if (args.empty()) throw SyntaxError("expected " + std::string(usage));
  const std::string what = args[0];
  if (what == "deliver" || what == "fail" || what == "not_ready") {
    arity(args, 2, 3, "ad " + what + " FORMAT [UNIT]");
    const Format f = format_word(args[1]);
    std::optional<std::string> unit;
    if (args.size() == 3) unit = args[2];
    return [s, what, f, unit] {
      AdNetwork& net = s->net();
      const std::string name(format_name(f));
      // The test on the word comes first in each condition, so only the named operation is called
      // on the network.
      if (what == "deliver" && !net.deliver(f, unit))
        throw Failure("ad deliver: no pending " + name + " load" + unit_suffix(unit));
      if (what == "fail" && !net.fail(f, unit))
        throw Failure("ad fail: no pending " + name + " load" + unit_suffix(unit));
      if (what == "not_ready" && !net.make_not_ready(f, unit))
        throw Failure("ad not_ready: no delivered " + name + " ad that is not destroyed" +
                      unit_suffix(unit));
    };
  }
  if (what == "deliver_all") {
    arity(args, 2, 2, "ad deliver_all FORMAT");
    const Format f = format_word(args[1]);
    // Unlike deliver, no result is checked here, so this line raises no Failure of its own when no
    // load is pending.
    return [s, f] { s->net().deliver_all(f); };
  }
  if (what == "impression" || what == "reward" || what == "close" || what == "show_fail") {
    arity(args, 1, 1, "ad " + what);
    return [s, what] {
      AdNetwork& net = s->net();
      bool done = false;
      if (what == "impression") done = net.impression();
      if (what == "close") done = net.close();
      if (what == "show_fail") done = net.show_fail();
      if (what == "reward") {
        done = net.reward();
        // A refused reward has two causes. With an ad on screen it gets this message; with none it
        // falls through to the general one below.
        if (!done && net.on_screen())
          throw Failure("ad reward: the ad on screen is not rewarded, or has paid already");
      }
      if (!done) throw Failure("ad " + what + ": no full-screen ad is on screen");
    };
  }
  throw SyntaxError("unknown ad command " + furrow::scenario::in_quotes(what) + "; expected " +
                    std::string(usage));
}

Action banner_command(const Words& args, const std::shared_ptr<Services>& s) {
  arity(args, 3, 3, "banner load POSITION SIZE or banner fail POSITION SIZE");
  const std::string what = args[0];
  // Later code relies on this check: the action treats whatever is not load as fail.
  if (what != "load" && what != "fail")
    throw SyntaxError("unknown banner command " + furrow::scenario::in_quotes(what) +
                      "; expected load or fail");
  const AdPosition position = position_word(args[1]);
  const SizeWord size = size_word(args[2]);
  return [s, what, position, size, where = args[1] + " " + args[2]] {
    AdNetwork& net = s->net();
    // Looked up when the action runs, so it picks the newest live view of that moment, not of
    // parsing.
    const auto view = newest_banner(net, position, size, true);
    if (!view) throw Failure("banner " + what + ": no live banner view at " + where);
    if (what == "load" ? !net.banner_loaded(view->id) : !net.banner_failed(view->id))
      throw Failure("banner " + what + ": the view at " + where + " is gone");
  };
}

}  // namespace

}  // namespace scenario_ads

// The command closures, the subjects and the boot hook share one Services object, kept alive by
// the shared pointers they hold after this function returns. Set-up commands fill its settings,
// before_boot starts the services with them, and ad and banner commands then act on the running
// network.
void register_scenario(scenario::Runner& runner, runtime::GameSession& session) {
  using namespace scenario_ads;
  using furrow::scenario::Placement;
  auto services = std::make_shared<Services>(session);
  scenario::Extension ext;
  ext.commands.push_back({"ads", Placement::setup_only,
                          [services](const Words& args) { return ads_setup(args, services); }});
  ext.commands.push_back({"consent", Placement::setup_only,
                          [services](const Words& args) { return consent_setup(args, services); }});
  ext.commands.push_back({"ad", Placement::anywhere,
                          [services](const Words& args) { return ad_command(args, services); }});
  ext.commands.push_back({"banner", Placement::anywhere, [services](const Words& args) {
                            return banner_command(args, services);
                          }});
  add_subjects(ext, services);
  ext.before_boot = [services] {
    // The flag is raised only after the restart returns; if that throws, net() and consent_sim()
    // keep refusing.
    services->session.restart_services(services->ads, services->consent);
    services->running = true;
  };
  runner.add_extension(std::move(ext));
}

}  // namespace furrow::adsim
