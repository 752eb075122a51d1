/*
 * Turns the words of a scenario line into work on the UI session. Each command or subject is a
 * pair of nested lambdas: the outer one checks the words and throws SyntaxError, and the Action or
 * Reader it returns touches the session when run, with Failure for what goes wrong then. Checked
 * words travel into the inner lambda by value, while the session is held by reference, so it must
 * outlive the extension and everything made from it.
 */
#include "runtime/scenario/ui_scenario.h"

#include <charconv>
#include <string>

#include "runtime/ui/ui_session.h"

namespace furrow::ui {

namespace {

using scenario::Failure;
using scenario::SyntaxError;
using scenario::Words;

// The whole word must be a number: "0.5x" stops short of the end and is refused, as is an empty
// word. The range test is written as a negated "inside" so that "nan", which from_chars accepts,
// fails it too.
float fraction(const std::string& word, const char* what) {
  float v = 0;
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, v);
  if (ec != std::errc() || ptr != end || !(v >= 0 && v <= 1))
    throw SyntaxError(std::string(what) + ": expected a fraction of the screen from 0 to 1, got '" +
                      word + "'");
  return v;
}

// Both fingers share this code and differ only in keyword, which also heads their messages, and in
// id, which ties a later move or up to its own down.
scenario::CommandDef finger(UiSession& session, std::string keyword, int id) {
  return {keyword, scenario::Placement::anywhere, [&session, keyword, id](const Words& a) {
            const std::string usage =
                keyword + ": expected down X Y, move X Y, up or tap CLASS.OPERATION";
            if (a.empty()) throw SyntaxError(usage);
            if (a[0] == "tap") {
              // Down and up on the middle of the button, through the hit test: it fails when
              // the button is not shown or something else would take the touch there.
              if (a.size() != 2 || a[1].find('.') == std::string::npos) throw SyntaxError(usage);
              return scenario::Action([&session, id, op = a[1]] {
                const auto at = session.find_button(op);
                if (!at) throw Failure("finger tap: no shown button is bound to " + op);
                const std::string reached = session.ui_at(at->x, at->y);
                if (reached != op)
                  throw Failure("finger tap: the middle of " + op + "'s button reaches " + reached);
                // A player's finger would press nothing: say so here rather than at a later
                // check that finds the screen unchanged.
                if (session.settling_at(at->x, at->y))
                  throw Failure("finger tap: " + op +
                                " came into sight less than 0.3 s ago and takes no press yet");
                // Reached only when every check above has passed, so a failed tap leaves no finger
                // down.
                session.finger_down(id, at->x, at->y);
                session.finger_up(id);
              });
            }
            if (a[0] == "up") {
              if (a.size() != 1) throw SyntaxError(usage);
              return scenario::Action([&session, id] { session.finger_up(id); });
            }
            if ((a[0] != "down" && a[0] != "move") || a.size() != 3) throw SyntaxError(usage);
            const float x = fraction(a[1], keyword.c_str()), y = fraction(a[2], keyword.c_str());
            const bool down = a[0] == "down";
            return scenario::Action([&session, id, x, y, down] {
              // The screen's size is read when the action runs, not when the line is parsed, so
              // the fractions follow the size of that moment: 0.25 across a width of 1280 gives
              // 320.
              const Screen& s = session.screen();
              const float px = x * static_cast<float>(s.width),
                          py = y * static_cast<float>(s.height);
              if (down)
                session.finger_down(id, px, py);
              else
                session.finger_move(id, px, py);
            });
          }};
}

}  // namespace

scenario::Extension ui_extension(UiSession& session, ScreenshotFn screenshot) {
  scenario::Extension e;
  e.commands.push_back(finger(session, "finger", 1));
  e.commands.push_back(finger(session, "finger2", 2));
  e.commands.push_back({"screenshot", scenario::Placement::anywhere, [screenshot](const Words& a) {
                          if (a.size() != 1 || !a[0].ends_with(".png"))
                            throw SyntaxError("screenshot: expected one FILE.png");
                          return scenario::Action([screenshot, path = a[0]] {
                            std::string error;
                            // With a null callback the command passes without saving anything, so
                            // the same scenario also runs headless. The test for ".png" above is
                            // case-sensitive and applies there too.
                            if (screenshot && !screenshot(path, error))
                              throw Failure("screenshot: " + error);
                          });
                        }});
  e.subjects.push_back({"ui", [&session](const Words& a) {
                          if (a.size() == 1 && a[0] == "check")
                            return scenario::Reader([&session] { return session.check_layout(); });
                          if (a.size() == 1 && a[0] == "wheel")
                            return scenario::Reader([&session] {
                              return std::to_string(session.touches().wheel_angle());
                            });
                          if (a.size() != 3 || a[0] != "at")
                            throw SyntaxError("ui: expected ui at X Y, ui check or ui wheel");
                          const float x = fraction(a[1], "ui at"), y = fraction(a[2], "ui at");
                          // Scales as the finger command does, so equal fractions mean the same
                          // point in both.
                          return scenario::Reader([&session, x, y] {
                            const Screen& s = session.screen();
                            return session.ui_at(x * static_cast<float>(s.width),
                                                 y * static_cast<float>(s.height));
                          });
                        }});
  return e;
}

}  // namespace furrow::ui
