/*
 * Connects the print commands to the platform's dialogs and draws the view through the `printPage`
 * callback. Print and Preview differ only in the dialog that supplies the printer; both end in
 * PrintOn. A running animation blocks them, while the setup dialog stays available.
 */
#include "app/print_commands.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "catalogs/display_options.h"
#include "interaction/command_ids.h"
#include "interaction/command_table.h"
#include "interaction/interaction_state.h"
#include "interaction/print_setup_dialog.h"

namespace orbisto {

PrintCommands::PrintCommands(DisplayOptions& options, const AnimationState& animation,
                             QWidget* parent)
    : options_(options), animation_(animation), parent_(parent) {}

// The handlers capture `this`, so the object must outlive their use.
void PrintCommands::Register(CommandTable& t) {
  t.Add(cmd::kPrintSetup, {[this] { PrintSetup(); }, {}, {}});
  t.Add(cmd::kPrint, {[this] { Print(); }, {}, {}});
  t.Add(cmd::kPrintPreview, {[this] { Preview(); }, {}, {}});
}

void PrintCommands::PrintSetup() {
  PrintSetupDialog dialog(options_.printStarFactor, parent_);
  if (dialog.exec() == QDialog::Accepted) options_.printStarFactor = dialog.Result();
  if (redraw) redraw();
}

void PrintCommands::PrintOn(QPrinter& printer) {
  // A page drawn while the sky moves would show a mixture of two instants.
  if (animation_.timerRunning || !printPage) return;
  QPainter painter;
  if (!painter.begin(&printer)) return;  // the print framework has told the user
  // The page size is in the printer's own pixels, which depend on its resolution and paper.
  printPage(painter, QSizeF(printer.width(), printer.height()));
  painter.end();
}

void PrintCommands::Print() {
  if (animation_.timerRunning) return;
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, parent_);
  // One page: there is no range to choose.
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  if (dialog.exec() == QDialog::Accepted) PrintOn(printer);
}

void PrintCommands::Preview() {
  if (animation_.timerRunning) return;
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog dialog(&printer, parent_);
  // The preview can ask for the page again, for example after a change of paper, so PrintOn
  // repeats the animation check.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [this](QPrinter* p) { PrintOn(*p); });
  dialog.exec();
}

}  // namespace orbisto
