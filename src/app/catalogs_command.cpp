/*
 * Lists what a data folder's catalogues hold: reads the options, loads the catalogues into a local
 * sky state and prints one text made from them. Options come first, so a refused one ends the
 * command before any loading. Preparing and loading work on the same display options and catalogue
 * set, which the report then reads. Messages of the loading go to the standard error, so they
 * cannot mix with the report on the standard output.
 */
#include "app/catalogs_command.h"

#include <cstdio>

#include "app/cli_options.h"
#include "app/install_path.h"
#include "catalogs/catalogue_info.h"
#include "catalogs/catalogue_set.h"
#include "catalogs/display_options.h"
#include "catalogs/startup.h"
#include "core/sky_state.h"

namespace orbisto {

namespace {

// Start-up messages go to the standard error, caption first.
class StderrMessages : public StartupMessages {
 public:
  void Message(const std::string& text, const std::string& caption, MessageIcon) override {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), UnixLines(text).c_str());
  }
  void Beep() override {}

  // Drops the carriage returns and keeps the rest: "a\r\nb" becomes "a\nb".
  static std::string UnixLines(const std::string& text) {
    std::string out;
    for (char c : text)
      if (c != '\r') out.push_back(c);
    return out;
  }
};

}  // namespace

int CatalogsCommand(const std::vector<std::string>& args) {
  std::string dataDir;
  bool all = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::printf(
          "usage: orbisto catalogs [--data DIR] [--all]\n"
          "Loads the catalogues of the data folder as the planetarium does at start and prints\n"
          "the catalogue information: the bright stars and deep-sky objects loaded, and the\n"
          "faint-star selections, comets and asteroids when in use.\n\n"
          "  --data DIR   data folder (default: $ORBISTO_DATA, else the built one)\n"
          "  --all        a line for every catalogue, in use or not (default: those in use)\n"
          "Exit status: 0 done, 2 input refused (one line on standard error), 1 failure (output "
          "not written, data missing).\n");
      return 0;
    }
    if (args[i] == "--all") {
      all = true;
    } else if (args[i] == "--data") {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "orbisto: --data needs a value\n");
        return 2;
      }
      // The next word is taken as the value whatever it looks like: "--data --all" asks for a
      // folder named "--all" and does not set the other option.
      dataDir = args[++i];
      if (const std::string missing = MissingDataFolder(dataDir); !missing.empty()) {
        std::fprintf(stderr, "orbisto: %s\n", OneLine(missing).c_str());
        return 2;
      }
    } else {
      std::fprintf(stderr, "orbisto: unknown option '%s' (see orbisto catalogs --help)\n",
                   OneLine(args[i]).c_str());
      return 2;
    }
  }
  const std::string installPath = ResolveInstallPath(dataDir);
  SkyState s;
  DisplayOptions options;
  auto catalogues = std::make_unique<CatalogueSet>();
  StderrMessages messages;
  PrepareFaintCatalogues(options, *catalogues, installPath);
  LoadCatalogues(s, options, *catalogues, installPath, messages);
  std::fputs(
      StderrMessages::UnixLines(CatalogueInformation(s, options, catalogues.get(), all)).c_str(),
      stdout);
  // A failed write does not show here: CheckedStandardOutput flushes after the return and turns
  // this 0 into 1.
  return 0;
}

}  // namespace orbisto
