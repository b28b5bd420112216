// The About object dialog: a report, the picture of the object's kind, and
// the buttons Follow, Center, Print, Close and Help.
#pragma once

#include <QDialog>
#include <string>

class QTextEdit;
class QTextDocument;

namespace orbisto {

struct AboutObjectResult {
  bool centre = false;
  bool follow = false;
};

// At other than 120 dots per inch the report's sizes are enlarged: 26, 24,
// 18 and 15 half-points become 30, 28, 22 and 19; others stay.
std::string EnlargeReportFonts(const std::string& rtf);

// Prints a document on a printer chosen in the platform's print dialog, as
// "(Untitled)". False when the dialog was cancelled.
bool PrintReport(const QTextDocument& document, QWidget* parent);

class AboutObjectDialog : public QDialog {
  Q_OBJECT

 public:
  // report: the RTF (code page 1252); picture: ReportPicture index;
  // belowHorizon: Center and Follow are refused.
  AboutObjectDialog(const std::string& report, int picture, bool belowHorizon,
                    QWidget* parent = nullptr);

  const AboutObjectResult& Result() const { return result_; }
  QTextEdit* ReportView() const { return text_; }

 private:
  void Request(bool follow);

  QTextEdit* text_;
  bool belowHorizon_;
  AboutObjectResult result_;
};

// Runs the dialog modally; returns what was requested.
AboutObjectResult ShowAboutObject(const std::string& report, int picture, bool belowHorizon,
                                  QWidget* parent);

}  // namespace orbisto
