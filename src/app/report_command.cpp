/*
 * Builds the report of one named object and delivers it as RTF, PDF or plain text. The options are
 * read first, then the sky is computed for the observation, and the name is looked up in that sky
 * and in the bright-star and deep-sky catalogues. The report comes back as RTF, and both files and
 * the printed text are made from that one string. Refused input ends with status 2 before any
 * output is written.
 */
#include "app/report_command.h"

#include <QGuiApplication>
#include <cstdio>
#include <memory>

#include "app/cli_options.h"
#include "app/document_files.h"
#include "app/install_path.h"
#include "catalogs/catalogue_set.h"
#include "catalogs/display_options.h"
#include "catalogs/output_file.h"
#include "catalogs/zone_catalogues.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "objects/find_object.h"
#include "objects/reports.h"
#include "render/rtf_document.h"

namespace orbisto {

namespace {

// Numbers of texts in the string table, for Str and StrFormat; the arguments at each call must fit
// the placeholders of that text.
constexpr int kUnknownObject = 24050;
constexpr int kCannotWrite = 24051;
constexpr int kConstellationHasNoReport = 24052;
constexpr int kUntitled = 24045;

// Returns the status of refused input, so a check can print its message and leave in one return
// statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "orbisto: %s\n", message.c_str());
  return 2;
}

// The text is itself a printf format whose last %s takes the observation options' help, so a
// percent sign added to it must be doubled.
const char* ReportHelp() {
  return "usage: orbisto report --object NAME [--seconds] [--rtf FILE] [--pdf FILE] [options]\n"
         "Builds the report of one object for one observation: NAME is a star's proper\n"
         "name (Betelgeuse), a Greek letter or Flamsteed number with its constellation\n"
         "(alpha Ori, 58 Ori), a catalogue number (HD 39801, SAO 113271, HR 2061), a\n"
         "deep-sky designation (M 42, NGC 1976), a planet, the Sun, the Moon, or a loaded\n"
         "comet's or asteroid's name (1P/Halley, Halley, Ceres), in any case. With --rtf\n"
         "the report is written as RTF (code page 1252), with --pdf as a printed page;\n"
         "else its text is printed, one line per paragraph.\n"
         "Exit status: 0 done, 2 input refused (one line on standard error), 1 failure (output not "
         "written, data missing).\n"
         "  --object NAME          the object\n"
         "  --seconds              rise, transit and set to the second, 12:34:56 (default: to\n"
         "                         the nearest minute)\n"
         "  --rtf FILE             write the RTF document\n"
         "  --pdf FILE             write the document as PDF (letter pages, 1 inch margins)\n\n%s";
}

}  // namespace

int ReportCommand(const std::vector<std::string>& args) {
  ObservationOptions o;
  std::string object, rtfPath, pdfPath;
  bool haveObject = false, seconds = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      std::printf(ReportHelp(), ObservationOptionsHelp());
      return 0;
    }
    if (a == "--seconds") {
      seconds = true;
      continue;
    }
    // Null here means none of the three, and the argument goes on to the observation options.
    std::string* target = a == "--object" ? &object
                          : a == "--rtf"  ? &rtfPath
                          : a == "--pdf"  ? &pdfPath
                                          : nullptr;
    if (target) {
      if (i + 1 >= args.size()) return Fail("option '" + a + "' needs a value");
      *target = args[++i];
      if (target == &object) haveObject = true;
      // Checked while the options are read, so an unusable output path is refused before the sky
      // is computed.
      if (target != &object && !OutputPathProblem(*target).empty())
        return Fail(a + ": " + OutputPathProblem(*target));
      continue;
    }
    std::string error;
    const int r = ParseObservationOption(args, i, o, &error);
    if (r < 0) return Fail(error);
    if (r == 0) return Fail("unknown option '" + a + "' (see orbisto report --help)");
  }
  if (!haveObject) return Fail("report needs --object NAME (see orbisto report --help)");
  if (std::string error; !ResolveNamedPlace(o, &error)) return Fail(error);

  auto s = std::make_unique<SkyState>();
  if (!ComputeObservedSky(o, *s)) return 1;
  // Must be set before ReportByName builds the report from this state.
  s->timesToSecond = seconds;

  // The stars and the deep sky, for their names and their reports; the
  // faint-star zones are read by the reports as they need them.
  const std::string installPath = ResolveInstallPath(o.dataDir);
  auto catalogues = std::make_unique<CatalogueSet>();
  LoadBrightStarCatalogue(*catalogues, installPath);
  LoadDeepSkyCatalogue(*catalogues, installPath);
  const DisplayOptions defaults;  // both faint catalogues in use
  const FindSources sources{
      {catalogues.get(), installPath, defaults.useSky2000, defaults.useTycho2}, nullptr};
  bool constellation = false;
  const std::optional<ObjectReport> report = ReportByName(*s, sources, object, &constellation);
  // Tested before the missing report, so a constellation's name gets its own message and not that
  // of an unknown object.
  if (constellation) return Fail(StrFormat(kConstellationHasNoReport, object.c_str()));
  if (!report) return Fail(StrFormat(kUnknownObject, object.c_str()));

  // Qt needs its application object for fonts and painting; it is held until the function returns,
  // and made only once the report exists.
  const std::unique_ptr<QGuiApplication> app = StartHeadlessGui();
  // Both files may be asked for in one run; if the PDF then fails, the RTF already written stays.
  if (!rtfPath.empty() && !WriteFileAtomically(rtfPath, report->rtf))
    return CommandFailed(StrFormat(kCannotWrite, rtfPath.c_str()));
  if (!pdfPath.empty() && !WriteRtfAsPdf(pdfPath, report->rtf, Str(kUntitled)))
    return CommandFailed(StrFormat(kCannotWrite, pdfPath.c_str()));
  if (rtfPath.empty() && pdfPath.empty()) {
    const QByteArray text = RtfToPlainText(report->rtf).toUtf8();
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    std::fputc('\n', stdout);
  }
  return 0;
}

}  // namespace orbisto
