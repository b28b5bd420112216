// Writing the documents of the headless commands: whole files replaced at
// once (a failed write leaves the old file as it was; a device or a FIFO is
// written in place, see catalogs/output_file.h), and an RTF document printed
// into a PDF file as the Print buttons print it.
#pragma once

#include <QPageSize>
#include <QSizeF>
#include <functional>
#include <string>

class QByteArray;
class QPainter;

namespace orbisto {

bool WriteFileAtomically(const std::string& path, const QByteArray& bytes);
bool WriteFileAtomically(const std::string& path, const std::string& bytes);

// Letter pages with one-inch margins; needs a GUI application (fonts).
bool WriteRtfAsPdf(const std::string& path, const std::string& rtf, const std::string& title);

// Draws one page on a painter whose device is page pixels, the origin at the
// top-left corner of the printable area; `page` is that area's size.
using PagePrinter = std::function<void(QPainter& painter, QSizeF page)>;

// One page of vector drawing at kPrintResolution dots per inch, with margins
// of a printer's unprintable edge, made in memory and written whole.
bool WritePagePdf(const std::string& path, QPageSize::PageSizeId paper, bool landscape,
                  const std::string& title, const PagePrinter& print);
inline constexpr int kPrintResolution = 300;

}  // namespace orbisto
