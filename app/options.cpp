#include "app/options.h"

#include <string_view>

namespace furrow::app {

std::optional<Options> parse_options(int argc, const char* const* argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::optional<std::string> inline_value;
    if (const std::size_t eq = arg.find('=');
        arg.starts_with("--") && eq != std::string_view::npos) {
      inline_value = std::string(arg.substr(eq + 1));
      arg = arg.substr(0, eq);
    }
    std::optional<std::string>* target = nullptr;
    if (arg == "--scenario")
      target = &o.scenario;
    else if (arg == "--data-dir")
      target = &o.data_dir;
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
        inline_value = argv[++i];
      }
      if (inline_value->empty()) {
        error = std::string(arg) + " needs a value";
        return std::nullopt;
      }
      *target = std::move(inline_value);
      continue;
    }
    bool* flag = nullptr;
    if (arg == "--help" || arg == "-h")
      flag = &o.help;
    else if (arg == "--version")
      flag = &o.version;
    else if (arg == "--headless")
      flag = &o.headless;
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
  return o;
}

std::string usage() {
  return "Usage: furrow --headless --scenario FILE [--data-dir DIR]\n"
         "\n"
         "Furrow, a tractor-farming driving game. This build has no window yet: it plays\n"
         "headless scenarios, which drive the whole game as a player and a device would and\n"
         "check what happens.\n"
         "\n"
         "Options:\n"
         "  --headless        run without a window, with fixed 1/60 s frames\n"
         "  --scenario FILE   play the scenario in FILE; exit status 0 when every expect held,\n"
         "                    1 when one failed, 2 when FILE cannot be read or has an error\n"
         "  --data-dir DIR    keep the saved progress in DIR (default for scenarios: a new\n"
         "                    empty temporary directory, removed at exit)\n"
         "  --version         print the version and exit\n"
         "  -h, --help        print this help and exit\n";
}

}  // namespace furrow::app
