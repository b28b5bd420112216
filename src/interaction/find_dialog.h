// "Find an object...": the dialog with one line at the top that takes any
// name or number (with completion) and fills the fields below it, and the
// command that searches the fields, selects and centres what it finds and
// shows its report.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "interaction/interaction_state.h"
#include "objects/find_object.h"
#include "objects/selected_object.h"

class QComboBox;
class QLineEdit;

namespace orbisto {

struct SkyState;
struct ViewGeometry;
struct DisplayOptions;

// The items of the dialog's lists that depend on what is loaded.
struct FindDialogLists {
  std::vector<std::string> completions;  // CompletionNames
  std::vector<std::string> comets;       // loaded comets, in catalogue order
  std::vector<std::string> asteroids;    // loaded asteroids
};

class FindDialog : public QDialog {
  Q_OBJECT

 public:
  // resolve: the one line to the fields it stands for (ResolveName).
  FindDialog(const FindDialogLists& lists, std::function<FindFields(const std::string&)> resolve,
             QWidget* parent = nullptr);

  // The fields as the dialog shows them.
  FindFields Fields() const;
  // Shows these fields (every other field emptied).
  void ShowFields(const FindFields& f);

  QLineEdit* NameLine() const { return line_; }

 private:
  void LineEdited(const QString& text);

  std::function<FindFields(const std::string&)> resolve_;
  QLineEdit* line_ = nullptr;
  QComboBox* starName_ = nullptr;
  QComboBox* greekLetter_ = nullptr;
  QComboBox* greekConstellation_ = nullptr;
  QLineEdit* hd_ = nullptr;
  QLineEdit* sao_ = nullptr;
  QLineEdit* deepSky_ = nullptr;
  QComboBox* planet_ = nullptr;
  QComboBox* comet_ = nullptr;
  QComboBox* asteroid_ = nullptr;
  QComboBox* constellation_ = nullptr;
};

// What the About object dialog was closed with.
struct ReportChoice {
  bool centre = false;
  bool follow = false;
};

// The outside world of the command: the dialog, message boxes, the About
// object dialog, the sky computation and the redraw (tests replace them).
struct FindCommandHooks {
  std::function<std::optional<FindFields>()> askFields;  // nothing on Cancel
  std::function<void(int textId)> inform;                // message box "Orbisto 1.0"
  std::function<ReportChoice(const ObjectReport&)> showReport;
  std::function<void()> recompute;  // ComputeSkyState of the sky shown
  std::function<void()> redraw;
};

// What the command works on.
struct FindTarget {
  SkyState& sky;
  DisplayOptions& options;  // may switch comets or asteroids on
  ViewGeometry& view;
  const InteractionState& state;  // the animation flags
  SelectedObject& selected;
};

// The command: does nothing in solar-system mode or during an accelerated
// animation; else asks for the fields, searches them, and for what it finds
// sets the selection and centres the view (above the horizon), shows the
// report, and follows the object when asked.
void RunFindCommand(FindTarget target, const FindSources& src, const FindCommandHooks& hooks);

}  // namespace orbisto
