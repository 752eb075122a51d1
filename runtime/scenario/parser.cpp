/*
 * Turns a scenario's text into two ordered lists of commands and runs none of them. Each line is
 * split into words, `start` is handled here, and parse_command builds the rest from the given
 * command and subject tables. The set-up block lasts until the first command marked as time, and
 * that one flag decides what may still be given and which list receives it.
 */
#include "runtime/scenario/parser.h"

#include "runtime/scenario/values.h"

namespace furrow::scenario {

Scenario parse_scenario(std::string_view file, std::string_view text, RunState& state,
                        const std::vector<CommandDef>& commands,
                        const std::vector<SubjectDef>& subjects, std::optional<ParseError>& error) {
  Scenario scenario;
  CommandContext ctx{state, {}, commands, subjects};
  bool in_setup = true;
  int line_no = 0;
  std::size_t pos = 0;
  // The bound includes text.size(), so an empty text is read as one empty line. The first error
  // stops the loop, so `error` must be empty on entry.
  while (pos <= text.size() && !error) {
    const std::size_t end = text.find('\n', pos);
    const std::string_view line =
        text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
    ++line_no;
    try {
      const std::vector<Word> words = split_words(line);
      if (words.empty()) continue;
      if (!words[0].quoted && words[0].text == "start") {
        if (words.size() != 2) throw SyntaxError("expected start SCENE");
        if (!in_setup)
          throw SyntaxError(
              "start belongs in the set-up block, before the first frames, wait or until");
        if (scenario.start_scene) throw SyntaxError("start is given twice");
        if (!state.rt.has_scene(words[1].text))
          throw SyntaxError("start: unknown scene " + in_quotes(words[1].text));
        scenario.start_scene = words[1].text;
        scenario.start_line = line_no;
        continue;
      }
      ctx.where = std::string(file) + ":" + std::to_string(line_no);
      Command c = parse_command(words, ctx);
      c.line = line_no;
      c.text = std::string(line);
      c.keyword = words[0].text;
      if (c.setup_only && !in_setup)
        throw SyntaxError(words[0].text +
                          " belongs in the set-up block, before the first frames, wait or until");
      if (in_setup && (c.setup_only || c.before_boot_in_setup))
        scenario.before_boot.push_back(std::move(c));
      else {
        // The flag drops only once the time command is itself being filed; the commands after it
        // are held to the rules of the timeline.
        if (c.is_time) in_setup = false;
        scenario.timeline.push_back(std::move(c));
      }
    } catch (const SyntaxError& e) {
      error = ParseError{line_no, e.what()};
    }
  }
  return scenario;
}

}  // namespace furrow::scenario
