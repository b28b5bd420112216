// The view's printing commands: one page on the printer, none while the sky
// is animated, and the print commands listed with the others.
#include "app/print_commands.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include "catalogs/display_options.h"
#include "core/sky_state.h"
#include "interaction/command_ids.h"
#include "interaction/command_table.h"
#include "interaction/interaction_state.h"
#include "qt_application.h"

namespace orbisto {
namespace {

TEST(PrintCommands, OnePageOnThePrinterAndNoneWhileTheSkyIsAnimated) {
  testing::EnsureApplication();
  SkyState sky;
  DisplayOptions options;
  AnimationState animation;
  PrintCommands commands(options, animation, nullptr);
  int pages = 0;
  QSizeF pageSize;
  commands.printPage = [&](QPainter& painter, QSizeF page) {
    ++pages;
    pageSize = page;
    painter.drawLine(0, 0, 100, 100);
  };
  QTemporaryDir dir;
  for (bool running : {true, false}) {
    animation.timerRunning = running;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("page.pdf"));
    commands.PrintOn(printer);
    EXPECT_EQ(pages, running ? 0 : 1) << running;
  }
  // The printable area in printer pixels, well over a window's size.
  EXPECT_GT(pageSize.width(), 2000);
  EXPECT_GT(pageSize.height(), 2000);

  CommandTable table(&sky, &animation, &options);
  commands.Register(table);
  for (int id : {cmd::kPrint, cmd::kPrintPreview, cmd::kPrintSetup}) {
    EXPECT_TRUE(table.Enabled(id)) << id;
    sky.planetariumMode = false;  // both modes print
    EXPECT_TRUE(table.Enabled(id)) << id;
    sky.planetariumMode = true;
  }
}

}  // namespace
}  // namespace orbisto
