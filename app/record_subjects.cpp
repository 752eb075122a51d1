/*
 * Adds one scenario subject whose words are checked while it is parsed; the reader it returns
 * holds just the level number and asks the records again at each read.
 */
#include "app/record_subjects.h"

#include <cstdio>

#include "runtime/scenario/values.h"
#include "state/level_kinds.h"
#include "state/records.h"

namespace furrow::app {

void register_record_subjects(scenario::Runner& runner) {
  scenario::Extension ext;
  ext.subjects.push_back(
      {"level", [](const scenario::Words& args) -> scenario::Reader {
         // With any word count but two, level stays empty, and the test below throws before it
         // reads args[0].
         const auto level = args.size() == 2 ? scenario::parse_int(args[1]) : std::optional<int>();
         if (!level || (args[0] != "stars" && args[0] != "best"))
           throw scenario::SyntaxError("level: expected stars N or best N");
         if (*level < 1 || *level > state::kLevelCount)
           throw scenario::SyntaxError("level: " + args[1] + " is not a level; levels are 1 to " +
                                       std::to_string(state::kLevelCount));
         if (args[0] == "stars")
           return [n = *level] { return std::to_string(state::kept_stars(n)); };
         // Fixed at three decimals: 12.3456 seconds reads as "12.346", and 0 as "0.000".
         return [n = *level] {
           char text[32];
           std::snprintf(text, sizeof text, "%.3f", state::best_seconds(n));
           return std::string(text);
         };
       }});
  runner.add_extension(std::move(ext));
}

}  // namespace furrow::app
