// "Colors and fonts...": the colours and fonts of the chart's texts and lines,
// each changed with the platform's colour or font chooser.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <functional>
#include <optional>

#include "catalogs/display_options.h"

class QListWidget;
class QPushButton;
class QTabWidget;

namespace orbisto {

inline constexpr int kColourItems = 13;
inline constexpr int kFontItems = 10;

// The colours and fonts of "By default" (those of the first start).
void SetDefaultColoursAndFonts(DisplayOptions& o);

class ColorsFontsDialog : public QDialog {
  Q_OBJECT

 public:
  ColorsFontsDialog(const DisplayOptions& options, QWidget* parent = nullptr);

  // The options with the colours and fonts chosen (after Ok or By default).
  DisplayOptions Result() const { return options_; }

  // The choosers; tests replace them. The colour chooser gets the item's
  // colour and the sixteen custom colours; nothing: cancelled.
  std::function<std::optional<QColor>(const QColor& initial, const QList<QColor>& custom)>
      chooseColor;
  std::function<std::optional<QFont>(const QFont& initial)> chooseFont;

  QTabWidget* tabs() const { return tabs_; }
  QListWidget* colourList() const { return colours_; }
  QListWidget* fontList() const { return fonts_; }
  QPushButton* byDefaultButton() const { return byDefault_; }

  // The sixteen custom colours: the items' colours, then white.
  QList<QColor> CustomColours() const;

 private:
  void EditColour(int item);
  void EditFont(int item);

  DisplayOptions options_;
  QTabWidget* tabs_ = nullptr;
  QListWidget* colours_ = nullptr;
  QListWidget* fonts_ = nullptr;
  QPushButton* byDefault_ = nullptr;
};

}  // namespace orbisto
