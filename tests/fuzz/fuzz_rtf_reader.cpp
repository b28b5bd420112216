// Random bytes as a report's rich text: read into a text document, laid out,
// and turned into plain text.
#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "render/rtf_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QGuiApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "fuzz_rtf_reader";
    static char* argv[] = {name, nullptr};
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
  const std::string_view rtf(reinterpret_cast<const char*>(data), size);
  QTextDocument document;
  orbisto::ReadRtf(rtf, document);
  document.setTextWidth(400);
  (void)document.size();  // lays the document out
  (void)orbisto::RtfToPlainText(rtf);
  return 0;
}
