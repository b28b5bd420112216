// The main window: the multiple-document frame around the one sky view, with
// its menus, its top, left and right toolbars, the status bar, full screen and
// night vision. Every menu item and toolbar button is a command of the table.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <span>

#include "app/menus.h"

class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class QLabel;

namespace orbisto {

class CommandTable;
class NightVision;

class MainFrame : public QMainWindow {
  Q_OBJECT

 public:
  // askRecoverColours: the question asked when the palette still holds the
  // night colours at start (see NightVision).
  MainFrame(CommandTable& commands, const std::function<bool()>& askRecoverColours = {});
  ~MainFrame() override;

  // Puts the sky view in the one child window, shown maximised, and switches to
  // the full menu.
  void SetSkyView(QWidget* view);
  QWidget* skyView() const { return view_; }
  QMdiSubWindow* childWindow() const { return child_; }
  QMdiArea* mdiArea() const { return mdi_; }

  // The action of a command (made on first use): menu text, status-bar prompt,
  // tooltip and picture from the string table.
  QAction* Action(int id);
  QToolBar* topToolbar() const { return top_; }
  QToolBar* leftToolbar() const { return left_; }
  QToolBar* rightToolbar() const { return right_; }
  QToolBar* fullScreenToolbar() const { return floating_; }

  bool InFullScreen() const { return fullScreen_; }
  void ToggleFullScreen();
  // The left and right toolbar commands.
  void ToggleToolbar(QToolBar* bar);
  NightVision& nightVision() { return *night_; }
  // Antialiased chart drawing: the user's setting, kept in the application's
  // settings beside the configuration file; on unless turned off.
  bool SmoothDrawing() const { return smoothDrawing_; }
  void SetSmoothDrawing(bool on);

  // Enables, disables and checks every action from the command table.
  void UpdateCommandStates();

  // Called once when the frame closes, after full screen has been left: the
  // sky view's end (configuration file, colours).
  std::function<void()> onClose;
  // Shows the about box (replaced by tests).
  std::function<void()> showAbout;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Escape, when no widget inside took it for itself, leaves full screen.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildMenu(std::span<const MenuEntry> entries);
  QToolBar* BuildToolbar(const char* name, int titleId, std::span<const int> buttons,
                         Qt::ToolBarArea area, int buttonSize);
  void RegisterShellCommands();
  void EnterFullScreen();
  void LeaveFullScreen();
  void MaximiseChild();

  CommandTable& commands_;
  QMdiArea* mdi_ = nullptr;
  QMdiSubWindow* child_ = nullptr;
  QWidget* view_ = nullptr;
  QToolBar* top_ = nullptr;
  QToolBar* left_ = nullptr;
  QToolBar* right_ = nullptr;
  QToolBar* floating_ = nullptr;
  QLabel* idle_ = nullptr;
  std::map<int, QAction*> actions_;
  std::unique_ptr<NightVision> night_;
  bool smoothDrawing_ = true;
  QTimer updateTimer_;

  // What full screen hides and gives back.
  bool fullScreen_ = false;
  struct Saved {
    bool top = false, left = false, right = false, status = false;
    bool maximised = false, childMaximised = false;
    QRect geometry;
  } saved_;
  bool closing_ = false;
};

}  // namespace orbisto
