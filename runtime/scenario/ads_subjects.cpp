// The subjects `ads`, `banner` and `consent`: what the game asked of the simulated services and
// what they put on screen.

#include "runtime/scenario/ads_scenario_state.h"
#include "runtime/scenario/values.h"

namespace furrow::adsim::scenario_ads {

namespace {

using furrow::scenario::Reader;
using furrow::scenario::SyntaxError;
using furrow::scenario::Words;

// The separator goes by index, not by whether `out` is still empty, so empty entries keep their
// place: {"", "a"} gives ",a". An empty list gives "".
std::string join(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += ',';
    out += parts[i];
  }
  return out;
}

// `hidden` counts only once the banner is loaded; one hidden while still loading reads "loading".
// The return after the switch answers for a state outside the enumerators.
std::string banner_state(const std::optional<BannerSnapshot>& view) {
  if (!view) return "none";
  switch (view->state) {
    case BannerState::destroyed:
      return "destroyed";
    case BannerState::loading:
      return "loading";
    case BannerState::failed:
      return "failed";
    case BannerState::created:
      return "created";
    case BannerState::loaded:
      return view->hidden ? "hidden" : "visible";
  }
  return "none";
}

// The words are checked here, once, and the returned reader asks the network anew on each call.
// `s->net()` belongs inside the readers because a script can be parsed before the services are
// made. Each reader copies the shared pointer, which keeps the Services alive as long as the
// reader.
Reader ads_subject(const Words& args, const std::shared_ptr<Services>& s) {
  constexpr std::string_view usage =
      "ads initialized, ads init_requests, ads requests|pending|units|shown|destroyed FORMAT, "
      "ads on_screen or ads on_screen_unit";
  if (args.empty()) throw SyntaxError("expected " + std::string(usage));
  const std::string what = args[0];
  if (args.size() == 1) {
    if (what == "initialized")
      return [s] { return furrow::scenario::format_bool(s->net().initialized()); };
    if (what == "init_requests") return [s] { return std::to_string(s->net().init_requests()); };
    if (what == "on_screen")
      return [s] {
        const auto ad = s->net().on_screen();
        return ad ? std::string(format_name(ad->format)) : std::string("none");
      };
    if (what == "on_screen_unit")
      return [s] {
        // With nothing on screen this gives an empty string, while `on_screen` gives "none"; a
        // script comparing the two must expect different words.
        const auto ad = s->net().on_screen();
        return ad ? ad->ad_unit_id : std::string();
      };
  }
  if (args.size() == 2) {
    if (what == "requests" || what == "pending" || what == "units" || what == "shown" ||
        what == "destroyed") {
      // The format is worked out while parsing, so the reader carries the enum value and never
      // sees the word again.
      const Format f = format_word(args[1]);
      return [s, what, f]() -> std::string {
        const AdNetwork& net = s->net();
        if (what == "requests") return std::to_string(net.requests(f));
        if (what == "pending") return std::to_string(net.pending(f));
        if (what == "shown") return std::to_string(net.shown(f));
        if (what == "destroyed") return std::to_string(net.destroyed(f));
        // Only "units" is left here, since the outer test let just five words through. A sixth
        // word added there needs its own line above this one.
        return join(net.units(f));
      };
    }
  }
  throw SyntaxError("unknown ads subject; expected " + std::string(usage));
}

Reader banner_subject(const Words& args, const std::shared_ptr<Services>& s) {
  constexpr std::string_view usage = "banner POSITION SIZE [extras|unit|size]";
  if (args.size() < 2 || args.size() > 3) throw SyntaxError("expected " + std::string(usage));
  const AdPosition position = position_word(args[0]);
  const SizeWord size = size_word(args[1]);
  const std::string part = args.size() == 3 ? args[2] : std::string();
  if (!part.empty() && part != "extras" && part != "unit" && part != "size")
    throw SyntaxError("unknown banner property " + furrow::scenario::in_quotes(part) +
                      "; expected extras, unit or size");
  return [s, position, size, part]() -> std::string {
    // Looked up on every read, so the subject moves on to a newer banner at the same place and
    // size. Passing false keeps destroyed views in the search; without them the state "destroyed"
    // could never be reported.
    const auto view = newest_banner(s->net(), position, size, false);
    if (part.empty()) return banner_state(view);
    // A missing banner has the state "none" but empty properties.
    if (!view) return "";
    if (part == "unit") return view->ad_unit_id;
    if (part == "size")
      return std::to_string(view->width_dp) + "x" + std::to_string(view->height_dp);
    std::vector<std::string> extras;
    // Pairs follow the container's own order: a=1 and b=2 read as "a=1,b=2", and no extras as "".
    for (const auto& [key, value] : view->extras) extras.push_back(key + "=" + value);
    return join(extras);
  };
}

Reader consent_subject(const Words& args, const std::shared_ptr<Services>& s) {
  constexpr std::string_view usage =
      "consent form_shown, consent update_requests, consent form_requests or consent under_age";
  if (args.size() != 1) throw SyntaxError("expected " + std::string(usage));
  const std::string what = args[0];
  if (what == "form_shown")
    return [s] { return furrow::scenario::format_bool(s->consent_sim().form_shown()); };
  if (what == "update_requests")
    return [s] { return std::to_string(s->consent_sim().update_requests()); };
  if (what == "form_requests")
    return [s] { return std::to_string(s->consent_sim().form_requests()); };
  if (what == "under_age")
    return [s]() -> std::string {
      const auto p = s->consent_sim().last_parameters();
      // Three answers are possible: "none" when the service holds no parameters, otherwise the
      // under-age tag as a boolean.
      if (!p) return "none";
      return furrow::scenario::format_bool(p->tag_for_under_age_of_consent);
    };
  throw SyntaxError("unknown consent subject " + furrow::scenario::in_quotes(what) + "; expected " +
                    std::string(usage));
}

}  // namespace

// Each parser holds its own copy of the shared pointer and hands it on to the readers it makes.
void add_subjects(furrow::scenario::Extension& extension,
                  const std::shared_ptr<Services>& services) {
  extension.subjects.push_back(
      {"ads", [services](const Words& args) { return ads_subject(args, services); }});
  extension.subjects.push_back(
      {"banner", [services](const Words& args) { return banner_subject(args, services); }});
  extension.subjects.push_back(
      {"consent", [services](const Words& args) { return consent_subject(args, services); }});
}

}  // namespace furrow::adsim::scenario_ads
