/*
 * Reads the audible sources afresh each time the reader runs and joins their names with commas, so
 * a source that stops between two reads drops out of the list.
 */
#include "runtime/scenario/audio_scenario.h"

namespace furrow::runtime::audio {

void register_scenario(scenario::Runner& runner, const AudioSystem& system) {
  scenario::Extension ext;
  ext.subjects.push_back({"audio", [&system](const scenario::Words& args) -> scenario::Reader {
                            if (args.size() != 1 || args[0] != "playing")
                              throw scenario::SyntaxError("audio: expected playing");
                            return [&system] {
                              std::string list;
                              // Order comes straight from audible(); with nothing audible the
                              // reader gives "".
                              for (const std::string& name : system.audible())
                                list += (list.empty() ? "" : ",") + name;
                              return list;
                            };
                          }});
  runner.add_extension(std::move(ext));
}

}  // namespace furrow::runtime::audio
