// What the document tests of the headless commands share: reading a written
// file, and the text LibreOffice Writer reads from an RTF file.
#pragma once

#include <QString>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace orbisto::testing {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline bool HaveLibreOffice() { return std::system("command -v soffice >/dev/null 2>&1") == 0; }

// Writer's text export of the RTF (converted in `dir`, which also serves as
// its home), without its byte order mark, its marks U+2006 beside runs of
// spaces, its carriage returns and its closing line ends. Empty when the
// conversion fails.
inline QString LibreOfficeText(const std::filesystem::path& dir, const std::filesystem::path& rtf) {
  const std::string convert = "cd '" + dir.string() + "' && HOME='" + dir.string() +
                              "' soffice --headless --convert-to txt:Text '" + rtf.string() +
                              "' --outdir '" + dir.string() + "' >/dev/null 2>&1";
  if (std::system(convert.c_str()) != 0) return {};
  QString text = QString::fromUtf8(ReadFile(dir / (rtf.stem().string() + ".txt")));
  text.remove(QChar(0xFEFF)).remove(QChar(0x2006)).remove(QChar('\r'));
  while (text.endsWith('\n')) text.chop(1);
  return text;
}

inline QString WithoutClosingLineEnds(QString s) {
  while (s.endsWith('\n')) s.chop(1);
  return s;
}

}  // namespace orbisto::testing
