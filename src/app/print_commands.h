// The view's printing: "Print setup..." (the printed star size), "Print..."
// through the platform's print dialog (which also prints to a PDF file), and
// the print preview. Each prints the view in its current mode on one page.
#pragma once

#include <QSizeF>
#include <functional>

class QPainter;
class QPrinter;
class QWidget;

namespace orbisto {

struct DisplayOptions;
struct AnimationState;
class CommandTable;

class PrintCommands {
 public:
  PrintCommands(DisplayOptions& options, const AnimationState& animation, QWidget* parent);

  // Draws the page of the view on a painter whose device is page pixels
  // (the origin at the top-left corner of the printable area).
  std::function<void(QPainter& painter, QSizeF page)> printPage;
  std::function<void()> redraw;

  void Register(CommandTable& table);

  void PrintSetup();
  void Print();
  void Preview();
  // The page on a printer already set up; nothing while an animation runs.
  void PrintOn(QPrinter& printer);

 private:
  DisplayOptions& options_;
  const AnimationState& animation_;
  QWidget* parent_;
};

}  // namespace orbisto
