/*
 * Checks the arguments in one pass and returns an action, without printing or exiting itself.
 * Names are looked up in a fixed table, which also says whether a value belongs to them; the
 * toolkit's options are only checked, not stored, since it reads argv itself. A bad argument ends
 * the pass at once, while --help and --version are noted and answered after it.
 */
#include "window/program_options.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace velmorin {
namespace {

struct ToolkitOption {
  std::string_view name;  // without its leading dash
  bool value;             // takes the next argument (or "=VALUE")
};

// The options every program of the toolkit takes; the toolkit reads them itself from argv,
// with one dash or two.
constexpr std::array<ToolkitOption, 18> ToolkitOptions{{
    {"style", true},
    {"stylesheet", true},
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"session", true},
    {"display", true},
    {"geometry", true},
    {"qmljsdebugger", true},
    {"fontengine", true},
    {"dialogs", true},
    {"reverse", false},
    {"widgetcount", false},
    {"nograb", false},
}};

ProgramRun Refused(const std::string& what) {
  return {ProgramRun::Action::Refuse, "velmorin-tel: " + what + " (try velmorin-tel --help)"};
}

}  // namespace

ProgramRun ReadCommandLine(const std::vector<std::string>& args) {
  bool help = false;
  bool version = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help") {
      // Reading goes on, so a wrong option after --help is still refused.
      help = true;
      continue;
    }
    if (arg == "--version") {
      version = true;
      continue;
    }
    // An empty argument and a lone dash are refused here too; a bare -- passes, but its empty name
    // is not in the table.
    if (arg.size() < 2 || arg[0] != '-') return Refused("takes no arguments, not '" + arg + "'");
    std::string_view name(arg);
    name.remove_prefix(name.starts_with("--") ? 2 : 1);
    // For --style=fusion, name is style=fusion, equals is 5 and bare is style; with no equals
    // sign, npos makes substr take the whole name.
    const std::size_t equals = name.find('=');
    const bool joined = equals != std::string_view::npos;
    const std::string_view bare = name.substr(0, equals);
    const auto* option = std::find_if(ToolkitOptions.begin(), ToolkitOptions.end(),
                                      [bare](const ToolkitOption& o) { return o.name == bare; });
    if (option == ToolkitOptions.end()) return Refused("unknown option '" + arg + "'");
    if (!option->value && joined) return Refused("option '-" + std::string(bare) + "' takes no value");
    // Steps over the value only when it is a separate argument. The value is not examined: in
    // -style --help, --help is the style's value.
    if (option->value && !joined && ++i == args.size()) {
      return Refused("option '-" + std::string(bare) + "' needs a value");
    }
  }
  if (help) return {ProgramRun::Action::Help, {}};
  if (version) return {ProgramRun::Action::Version, {}};
  return {};
}

const char* Usage() {
  return "Usage: velmorin-tel [--help | --version]\n"
         "Opens the window for looking up entries in a city telephone directory: it searches\n"
         "velmorin.tel in the working directory, else the directory file installed with it.\n"
         "\n"
         "  --help     print this help and exit\n"
         "  --version  print the version and exit\n"
         "\n"
         "The toolkit's own options, such as -style NAME, -platform NAME or -reverse, are passed on.\n"
         "The window's size and place are kept in ~/.config/velmorin-tel/velmorin-tel.conf.\n";
}

}  // namespace velmorin
