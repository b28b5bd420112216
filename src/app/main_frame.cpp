/*
 * Builds the frame around the sky view and keeps its menus, toolbars and check marks in step with
 * the command table. Action makes one QAction per command number, which menus and toolbars share;
 * triggering it runs the command through the table and then refreshes every action. The shell
 * commands are lambdas on this object, and their check marks read the live widget and flag state,
 * so no second copy can drift. Full screen saves the layout in saved_ on entry and gives it back
 * on leaving, and closing leaves full screen before anything else is wound up.
 */
#include "app/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <vector>

#include "app/about_box.h"
#include "app/command_icons.h"
#include "app/night_vision.h"
#include "core/string_table.h"
#include "interaction/command_ids.h"
#include "interaction/command_table.h"

namespace orbisto {

namespace {

const char kSmoothDrawingKey[] = "chart/smoothDrawing";

constexpr int kTitle = 28020;       // "Orbisto"
constexpr int kChildTitle = 28021;  // "Orbist1"
constexpr int kFullScreenTitle = 28029;
constexpr int kTitleWithDocument = 28033;  // "%s - %s"
constexpr int kTopTitle = 28030, kLeftTitle = 28031, kRightTitle = 28032;
constexpr int kIdleMessage = 57345;  // "Ready"
// State that changes without an action being triggered shows in menus and toolbars within this
// quarter second.
constexpr int kUpdateIntervalMs = 250;
// Relative to the frame, not the screen, because the floating bar is a plain child widget of it.
const QPoint kFloatingToolbarAt(30, 50);

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The frame starts with the short menu; SetSkyView later swaps in the full one.
MainFrame::MainFrame(CommandTable& commands, const std::function<bool()>& askRecoverColours)
    : commands_(commands) {
  setWindowTitle(Q(Str(kTitle)));
  setWindowIcon(ProgramIcon());
  mdi_ = new QMdiArea(this);
  setCentralWidget(mdi_);
  setDockNestingEnabled(true);

  top_ = BuildToolbar("top", kTopTitle, TopToolbarButtons(), Qt::TopToolBarArea, 16);
  right_ = BuildToolbar("right", kRightTitle, RightToolbarButtons(), Qt::RightToolBarArea, 17);
  left_ = BuildToolbar("left", kLeftTitle, LeftToolbarButtons(), Qt::LeftToolBarArea, 17);

  idle_ = new QLabel(Q(Str(kIdleMessage)), this);
  statusBar()->addWidget(idle_, 1);

  night_ = std::make_unique<NightVision>(mdi_, askRecoverColours);
  smoothDrawing_ = QSettings().value(kSmoothDrawingKey, true).toBool();
  showAbout = [this] {
    AboutBox box(this);
    box.exec();
  };
  // Must follow the toolbars and night_: the check lambdas dereference them as soon as
  // UpdateCommandStates asks for the marks.
  RegisterShellCommands();
  BuildMenu(MenuWithoutView());
  UpdateCommandStates();
  connect(&updateTimer_, &QTimer::timeout, this, &MainFrame::UpdateCommandStates);
  updateTimer_.start(kUpdateIntervalMs);
}

// Defined here because the header only declares NightVision, and unique_ptr needs the complete
// type to delete it.
MainFrame::~MainFrame() = default;

// Later calls return the cached action, so a command has the same state and shortcut wherever it
// appears.
QAction* MainFrame::Action(int id) {
  auto it = actions_.find(id);
  if (it != actions_.end()) return it->second;
  QString text = Q(Str(cmd::kMenuTextBase + id));
  QKeySequence shortcut;
  // The string table keeps the shortcut after a tab. A text of "&Open...\tCtrl+O" has its tab at
  // 8, so the shortcut is "Ctrl+O" and the text is cut to "&Open...".
  if (const qsizetype tab = text.indexOf(QLatin1Char('\t')); tab >= 0) {
    shortcut = QKeySequence(text.mid(tab + 1));
    text.truncate(tab);
  }
  auto* a = new QAction(text, this);
  a->setShortcut(shortcut);
  const QString prompt = Q(Str(id));
  // The prompt holds the status tip before the newline and the tooltip after it; without a newline
  // both get the whole string.
  const qsizetype nl = prompt.indexOf(QLatin1Char('\n'));
  a->setStatusTip(nl >= 0 ? prompt.left(nl) : prompt);
  a->setToolTip(nl >= 0 ? prompt.mid(nl + 1) : prompt);
  a->setIcon(CommandIcon(id, style()));
  a->setIconVisibleInMenu(false);
  a->setData(id);
  if (commands_.Checked(id).has_value()) a->setCheckable(true);
  // Qt has already flipped a checkable action's mark when triggered arrives, so the refresh
  // afterwards puts back what the table really says, for instance when the command changed
  // nothing.
  connect(a, &QAction::triggered, this, [this, id] {
    commands_.Run(id);
    UpdateCommandStates();
  });
  addAction(a);  // shortcuts work whatever the menu shown
  actions_[id] = a;
  return a;
}

QToolBar* MainFrame::BuildToolbar(const char* name, int titleId, std::span<const int> buttons,
                                  Qt::ToolBarArea area, int buttonSize) {
  auto* bar = new QToolBar(Q(Str(titleId)), this);
  bar->setObjectName(QString::fromLatin1(name));
  bar->setIconSize(QSize(buttonSize, buttonSize));
  bar->setAllowedAreas(Qt::AllToolBarAreas);
  for (int id : buttons) {
    if (id == 0)
      bar->addSeparator();
    else
      bar->addAction(Action(id));
  }
  addToolBar(area, bar);
  return bar;
}

// The vector is a stack of the pop-ups still open: kPopup pushes, kEnd pops, and everything else
// goes into the innermost one. Commands and separators must therefore stand inside a pop-up, and
// each kEnd needs a matching kPopup, or back() and pop_back() would act on an empty vector.
void MainFrame::BuildMenu(std::span<const MenuEntry> entries) {
  // The command actions belong to the frame, so clearing the bar does not destroy them and the new
  // menu reuses them.
  menuBar()->clear();
  std::vector<QMenu*> open;
  for (const MenuEntry& e : entries) {
    switch (e.kind) {
      case MenuEntry::kPopup: {
        QMenu* m =
            open.empty() ? menuBar()->addMenu(Q(Str(e.id))) : open.back()->addMenu(Q(Str(e.id)));
        // Refreshing on opening keeps a menu from showing marks that are up to one timer interval
        // old.
        connect(m, &QMenu::aboutToShow, this, &MainFrame::UpdateCommandStates);
        open.push_back(m);
        break;
      }
      case MenuEntry::kEnd:
        open.pop_back();
        break;
      case MenuEntry::kSeparator:
        open.back()->addSeparator();
        break;
      case MenuEntry::kCommand:
        open.back()->addAction(Action(e.id));
        break;
    }
  }
  UpdateCommandStates();
}

// Safe to call from the timer or a handler: setChecked emits toggled but not triggered, so no
// command runs from here. A command without a check state keeps its checkable flag as it was.
void MainFrame::UpdateCommandStates() {
  for (auto& [id, action] : actions_) {
    action->setEnabled(commands_.Enabled(id));
    if (const std::optional<bool> c = commands_.Checked(id)) {
      action->setCheckable(true);
      action->setChecked(*c);
    }
  }
}

void MainFrame::SetSkyView(QWidget* view) {
  view_ = view;
  child_ = mdi_->addSubWindow(view);
  child_->setWindowTitle(Q(Str(kChildTitle)));
  child_->setWindowIcon(ProgramIcon());
  // The one view always fills the frame: its child window has no caption or
  // buttons to restore, minimise or close it, and the frame's title names it.
  child_->setWindowFlags(Qt::FramelessWindowHint);
  // Changing the window flags hides the widget, so the child has to be shown again after them.
  child_->showMaximized();
  // With the strings noted above this gives "Orbisto - Orbist1".
  setWindowTitle(Q(StrFormat(kTitleWithDocument, Str(kTitle).c_str(), Str(kChildTitle).c_str())));
  view->setFocus();
  BuildMenu(MenuWithView());
}

void MainFrame::MaximiseChild() {
  if (child_ != nullptr) child_->showMaximized();
}

// Stores the choice at once but repaints nothing; the menu command updates the view itself.
void MainFrame::SetSmoothDrawing(bool on) {
  smoothDrawing_ = on;
  QSettings().setValue(kSmoothDrawingKey, on);
}

void MainFrame::ToggleToolbar(QToolBar* bar) {
  // isHidden tells whether the bar itself was hidden; isVisible would also be false while the
  // frame is not on screen.
  bar->setVisible(bar->isHidden());
  MaximiseChild();
  UpdateCommandStates();
}

// The visibility flags must be read before the hide calls, or leaving full screen would bring back
// nothing.
void MainFrame::EnterFullScreen() {
  saved_.top = !top_->isHidden();
  saved_.left = !left_->isHidden();
  saved_.right = !right_->isHidden();
  saved_.status = !statusBar()->isHidden();
  top_->hide();
  left_->hide();
  right_->hide();
  statusBar()->hide();

  floating_ = new QToolBar(Q(Str(kFullScreenTitle)), this);
  floating_->setObjectName(QStringLiteral("fullScreen"));
  floating_->setIconSize(QSize(16, 15));
  for (int id : FullScreenToolbarButtons()) floating_->addAction(Action(id));
  floating_->adjustSize();
  floating_->move(kFloatingToolbarAt);

  // Read before showFullScreen changes the window state. normalGeometry is the unmaximised
  // rectangle, even when the frame is maximised now.
  saved_.maximised = isMaximized();
  saved_.geometry = normalGeometry();
  saved_.childMaximised = child_ != nullptr && child_->isMaximized();
  fullScreen_ = true;
  showFullScreen();
  MaximiseChild();
  floating_->show();
  // The bar overlaps the central widget, its sibling, and has to be above it to be seen.
  floating_->raise();
}

// Relies on saved_ as filled by EnterFullScreen, so callers check fullScreen_ first.
void MainFrame::LeaveFullScreen() {
  delete floating_;
  floating_ = nullptr;
  fullScreen_ = false;
  if (saved_.maximised) {
    showMaximized();
  } else {
    showNormal();
    // Only an unmaximised frame gets its rectangle back; an invalid one is ignored and Qt's own
    // placement stands.
    if (saved_.geometry.isValid()) setGeometry(saved_.geometry);
  }
  top_->setVisible(saved_.top);
  left_->setVisible(saved_.left);
  right_->setVisible(saved_.right);
  statusBar()->setVisible(saved_.status);
  if (child_ != nullptr) {
    if (saved_.childMaximised)
      child_->showMaximized();
    else
      child_->showNormal();
  }
}

void MainFrame::ToggleFullScreen() {
  if (fullScreen_)
    LeaveFullScreen();
  else
    EnterFullScreen();
  UpdateCommandStates();
}

// Each entry holds the action, then the test for being enabled, then the check mark; {} supplies
// none. Tests on view_ are needed because these commands exist before SetSkyView.
void MainFrame::RegisterShellCommands() {
  CommandTable& t = commands_;
  t.Add(cmd::kFullScreen, {[this] { ToggleFullScreen(); }, {}, [this] { return fullScreen_; }});
  t.Add(cmd::kLeftToolbar,
        {[this] { ToggleToolbar(left_); }, {}, [this] { return !left_->isHidden(); }});
  t.Add(cmd::kRightToolbar,
        {[this] { ToggleToolbar(right_); }, {}, [this] { return !right_->isHidden(); }});
  t.Add(cmd::kTopToolbar,
        {[this] { top_->setVisible(top_->isHidden()); }, {}, [this] { return !top_->isHidden(); }});
  t.Add(cmd::kStatusBar, {[this] { statusBar()->setVisible(statusBar()->isHidden()); },
                          {},
                          [this] { return !statusBar()->isHidden(); }});
  t.Add(cmd::kNightVision, {[this] {
                              night_->Set(!night_->On());
                              if (view_ != nullptr) view_->update();
                            },
                            {},
                            [this] { return night_->On(); }});
  t.Add(cmd::kNightVisionChartColours, {[this] {
                                          night_->SetKeepChartColours(!night_->KeepChartColours());
                                          if (view_ != nullptr) view_->update();
                                        },
                                        {},
                                        [this] { return night_->KeepChartColours(); }});
  t.Add(cmd::kSmoothDrawing, {[this] {
                                SetSmoothDrawing(!smoothDrawing_);
                                if (view_ != nullptr) view_->update();
                              },
                              {},
                              [this] { return smoothDrawing_; }});
  t.Add(cmd::kAbout, {[this] {
                        if (showAbout) showAbout();
                      },
                      {},
                      {}});
  // Going through close() makes closeEvent run, so onClose and the colour restore are not skipped.
  t.Add(cmd::kExit, {[this] { close(); }, {}, {}});
  // Arranging the windows takes the child out of its maximised state; MaximiseChild makes it fill
  // the frame again. Tiling needs the same.
  t.Add(cmd::kCascade, {[this] {
                          mdi_->cascadeSubWindows();
                          MaximiseChild();
                        },
                        {},
                        {}});
  t.Add(cmd::kTile, {[this] {
                       mdi_->tileSubWindows();
                       MaximiseChild();
                     },
                     {},
                     {}});
  t.Add(cmd::kPrintSetupStandard, {[this] {
                                     QPrinter printer;
                                     QPageSetupDialog dialog(&printer, this);
                                     dialog.exec();
                                   },
                                   {},
                                   {}});
  // The document holds nothing: saving it writes an empty file.
  t.Add(cmd::kSave, {[this] {
                       const QString path =
                           QFileDialog::getSaveFileName(this, QString(), Q(Str(kChildTitle)));
                       if (path.isEmpty()) return;
                       // Replaced whole when done, never left half-written.
                       QSaveFile file(path);
                       // Only commit replaces the target, so when open fails an existing file
                       // stays as it was.
                       if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) file.commit();
                     },
                     [this] { return view_ != nullptr; },
                     {}});
}

void MainFrame::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && fullScreen_) {
    // Called directly, without a refresh, so the full-screen check mark follows at the next timer
    // tick.
    LeaveFullScreen();
    event->accept();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

void MainFrame::closeEvent(QCloseEvent* event) {
  if (fullScreen_) LeaveFullScreen();
  // A frame can receive more than one close event; the flag keeps the winding up to a single run.
  if (!closing_) {
    closing_ = true;
    // Stopped before onClose so that the timer no longer queries commands whose sky view has
    // ended.
    updateTimer_.stop();
    if (onClose) onClose();
    // The palette belongs to the whole application, so the original colours are put back after
    // onClose has finished.
    if (night_) night_->Restore();
  }
  event->accept();
}

}  // namespace orbisto
