/*
 * Turns the command line into an Options value, or into an error message and nothing. One loop
 * takes each argument as an option with a value or as a bare switch, and stops at the first it
 * cannot accept; the checks after the loop then refuse combinations that cannot go together. A
 * caller gets a value only when both stages pass, so main can choose between the window and a
 * scenario run just by looking at which fields are set.
 */
#include "app/options.h"

#include <charconv>
#include <string_view>

namespace furrow::app {

namespace {

// Both numbers must fill their side of the first x exactly: 1280x720 gives 1280 and 720, while
// 1280x720x2 fails because the second number stops before the end, and x720 because an empty side
// is no number. The outputs are written only once everything has passed, so a refused text leaves
// them as they were.
bool parse_size(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  const char* mid = text.data() + x;
  const char* end = text.data() + text.size();
  const auto a = std::from_chars(text.data(), mid, w);
  const auto b = std::from_chars(mid + 1, end, h);
  // A number too large for int is caught here by its error code, so the range test below sees only
  // values that were really read.
  if (a.ec != std::errc() || a.ptr != mid || b.ec != std::errc() || b.ptr != end) return false;
  if (w < 200 || h < 200 || w > 8192 || h > 8192) return false;
  width = w;
  height = h;
  return true;
}

}  // namespace

std::optional<Options> parse_options(int argc, const char* const* argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::optional<std::string> inline_value;
    // Splits at the first equals sign, so --record=a=b has the value a=b, and later errors name
    // only --record. Arguments without two leading dashes stay whole: -h=1 ends as an unknown
    // option.
    if (const std::size_t eq = arg.find('=');
        arg.starts_with("--") && eq != std::string_view::npos) {
      inline_value = std::string(arg.substr(eq + 1));
      arg = arg.substr(0, eq);
    }
    // Where the value goes. The two local texts stand in for options that are not kept as strings;
    // being new for each argument, they cannot show a repeat, which is why --window and --frames
    // test for one themselves.
    std::optional<std::string>* target = nullptr;
    std::optional<std::string> frames_text;
    std::optional<std::string> size_text;
    if (arg == "--scenario")
      target = &o.scenario;
    else if (arg == "--data-dir")
      target = &o.data_dir;
    else if (arg == "--record")
      target = &o.record;
    else if (arg == "--replay")
      target = &o.replay;
    else if (arg == "--screenshot")
      target = &o.screenshot;
    else if (arg == "--window") {
      if (o.window_given) {
        error = "--window is given twice";
        return std::nullopt;
      }
      target = &size_text;
    } else if (arg == "--frames") {
      if (o.frames) {
        error = "--frames is given twice";
        return std::nullopt;
      }
      target = &frames_text;
    }
    if (target) {
      if (*target) {
        error = std::string(arg) + " is given twice";
        return std::nullopt;
      }
      if (!inline_value) {
        if (i + 1 >= argc) {
          error = std::string(arg) + " needs a value";
          return std::nullopt;
        }
        // Steps past the value, so that the loop does not read it as an argument of its own.
        inline_value = argv[++i];
      }
      if (inline_value->empty()) {
        error = std::string(arg) + " needs a value";
        return std::nullopt;
      }
      *target = std::move(inline_value);
      // Set only when this argument was --frames, as target then pointed at it. The whole text
      // must be a number: 60 passes, while 60x, 0 and -5 are refused.
      if (frames_text) {
        long n = 0;
        const char* end = frames_text->data() + frames_text->size();
        const auto [ptr, ec] = std::from_chars(frames_text->data(), end, n);
        if (ec != std::errc() || ptr != end || n < 1) {
          error = "--frames needs a whole number of frames above 0, not '" + *frames_text + "'";
          return std::nullopt;
        }
        o.frames = n;
      }
      // Remembers that a size was given, since width and height alone cannot tell the default from
      // the same size asked for; the repeat test above and the --fullscreen check below rely on
      // it.
      if (size_text) o.window_given = true;
      if (size_text && !parse_size(*size_text, o.width, o.height)) {
        error = "--window needs WIDTHxHEIGHT in pixels, each from 200 to 8192, not '" + *size_text +
                "'";
        return std::nullopt;
      }
      continue;
    }
    bool* flag = nullptr;
    if (arg == "--help" || arg == "-h")
      flag = &o.help;
    else if (arg == "--version")
      flag = &o.version;
    else if (arg == "--headless")
      flag = &o.headless;
    else if (arg == "--fullscreen")
      flag = &o.fullscreen;
    else if (arg == "--verbose")
      flag = &o.verbose;
    // Repeating a switch just sets it again. One with a value, as in --verbose=1, falls through to
    // the errors below.
    if (flag && !inline_value) {
      *flag = true;
      continue;
    }
    if (flag)
      error = std::string(arg) + " takes no value";
    else if (arg.starts_with("-"))
      error = "unknown option '" + std::string(arg) + "'";
    else
      error = "unexpected argument '" + std::string(arg) + "'";
    return std::nullopt;
  }
  // These checks wait until the whole line is read, because the options may come in any order.
  if (o.fullscreen && o.window_given) {
    error = "--fullscreen takes the display's size; it cannot go with --window";
    return std::nullopt;
  }
  if (o.headless && o.fullscreen) {
    error = "--fullscreen needs the window; it cannot go with --headless";
    return std::nullopt;
  }
  if (o.headless && o.screenshot) {
    error = "--screenshot needs the window; it cannot go with --headless";
    return std::nullopt;
  }
  if (o.replay && o.scenario) {
    error = "--replay plays a recorded run; it cannot go with --scenario";
    return std::nullopt;
  }
  if (o.headless && !o.scenario && !o.replay) {
    error = "--headless needs --scenario FILE or --replay FILE";
    return std::nullopt;
  }
  if (o.record && o.replay) {
    error = "--record keeps a run as it is played; a replay is one already";
    return std::nullopt;
  }
  // A replay plays over a fresh store filled with the progress its run started from: it never
  // touches a player's progress.
  if (o.replay && o.data_dir) {
    error = "--replay plays over a fresh store; it cannot go with --data-dir";
    return std::nullopt;
  }
  if (o.replay && (o.frames || o.screenshot)) {
    error = "--replay plays the recorded frames; it takes no --frames or --screenshot";
    return std::nullopt;
  }
  // A frame count with --replay was refused above and --headless needs a scenario or a replay, so
  // past this check a frame count means a window run.
  if (o.scenario && o.frames) {
    error = "--frames is for the window; a scenario sets its own length";
    return std::nullopt;
  }
  return o;
}

// Nothing ties this text to the parser: a new option, default or limit has to be changed in both
// places.
std::string usage() {
  return "Usage: furrow --headless --scenario FILE [--data-dir DIR] [--window WxH]\n"
         "       furrow [--data-dir DIR] [--window WxH | --fullscreen] [--frames N]\n"
         "              [--screenshot FILE.png] [--verbose]\n"
         "       furrow --scenario FILE [--screenshot FILE.png] [--window WxH] [--data-dir DIR]\n"
         "       furrow [--headless] --scenario FILE --record REPLAY [--data-dir DIR]\n"
         "       furrow --record REPLAY [--data-dir DIR] [--window WxH | --fullscreen]\n"
         "       furrow [--headless] --replay REPLAY\n"
         "\n"
         "Furrow, a tractor-farming driving game. With no scenario it opens a window and plays\n"
         "in real time: arrows or WASD drive the tractor and walk the driver (shift runs, space\n"
         "brakes), the mouse presses the buttons, Escape quits. Without a display it says so and\n"
         "exits with status 2. Headless scenarios drive the whole game as a player and a device\n"
         "would and check what happens.\n"
         "\n"
         "Options:\n"
         "  --headless          run without a window, with fixed 1/60 s frames\n"
         "  --scenario FILE     play the scenario in FILE (in a window unless --headless); exit\n"
         "                      status 0 when every expect held,\n"
         "                      1 when one failed, 2 when FILE cannot be read or has an error\n"
         "  --data-dir DIR      keep the saved progress in DIR (default in the window:\n"
         "                      $XDG_DATA_HOME/furrow or ~/.local/share/furrow; for scenarios a\n"
         "                      new empty temporary directory, removed at exit)\n"
         "  --frames N          window: run N frames of 1/60 s as fast as they draw, then stop,\n"
         "                      and report the frame rate\n"
         "  --screenshot FILE   save what the window shows when the run ends as a PNG; with\n"
         "                      --scenario, the state the scenario ended in\n"
         "  --window WxH        the window's size in pixels (default 1280x720); headless, the\n"
         "                      screen that the scenario's fingers touch\n"
         "  --fullscreen        play on the whole display\n"
         "  --record REPLAY     write the run's replay (a window's or a scenario's) to REPLAY\n"
         "                      when it ends, the progress it started from included\n"
         "  --replay REPLAY     play a recorded run again, bit for bit, and print its physics\n"
         "                      hash; 2 for a file that is damaged or from another build, 1\n"
         "                      when the run ends elsewhere than recorded\n"
         "  --verbose           print the debug log as well as the error log\n"
         "  --version           print the version and exit\n"
         "  -h, --help          print this help and exit\n";
}

}  // namespace furrow::app
