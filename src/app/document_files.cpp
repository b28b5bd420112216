#include "app/document_files.h"

#include <QBuffer>
#include <QByteArray>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include "catalogs/output_file.h"
#include "render/rtf_document.h"

namespace orbisto {

bool WriteFileAtomically(const std::string& path, const QByteArray& bytes) {
  return WriteOutputFile(
      path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
  return WriteOutputFile(path, bytes);
}

bool WriteRtfAsPdf(const std::string& path, const std::string& rtf, const std::string& title) {
  // Made in memory, then written whole: the PDF writer does not report a
  // short write, so a full disk would otherwise leave a truncated document.
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&pdf);
    writer.setTitle(QString::fromStdString(title));
    writer.setPageSize(QPageSize(QPageSize::Letter));
    QTextDocument document;
    ReadRtf(rtf, document);
    PrintOnPages(document, writer);
  }
  return WriteFileAtomically(path, pdf.data());
}

bool WritePagePdf(const std::string& path, QPageSize::PageSizeId paper, bool landscape,
                  const std::string& title, const PagePrinter& print) {
  // A printer cannot print up to the paper's edge; 5 mm on each side.
  constexpr double kEdgeMm = 5;
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&pdf);
    writer.setTitle(QString::fromStdString(title));
    writer.setResolution(kPrintResolution);
    writer.setPageLayout(
        QPageLayout(QPageSize(paper), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                    QMarginsF(kEdgeMm, kEdgeMm, kEdgeMm, kEdgeMm), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    print(painter, QSizeF(writer.width(), writer.height()));
    painter.end();
  }
  return WriteFileAtomically(path, pdf.data());
}

}  // namespace orbisto
