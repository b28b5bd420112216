// Writing the documents of the headless commands: whole files replaced at
// once (a failed write leaves the old file as it was), and an RTF document
// printed into a PDF file as the Print buttons print it.
#pragma once

#include <string>

class QByteArray;

namespace orbisto {

bool WriteFileAtomically(const std::string& path, const QByteArray& bytes);
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

// Letter pages with one-inch margins; needs a GUI application (fonts).
bool WriteRtfAsPdf(const std::string& path, const std::string& rtf, const std::string& title);

}  // namespace orbisto
