/*
 * Edits chart colours and fonts on the dialog's own copy of the options, so the caller's object
 * stays as it was whichever way the dialog closes. A double click on a list row leads to
 * EditColour or EditFont, which uses the row number as an index into a table of member pointers,
 * asks a chooser for a value and stores it in the copy. SetDefaultColoursAndFonts walks the same
 * tables, so an item added there is also reset.
 */
#include "interaction/colors_fonts_dialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/string_table.h"
#include "render/chart_style.h"
#include "render/font_mapping.h"

namespace orbisto {

namespace {

constexpr int kCaption = 4480, kColoursTab = 4481, kFontsTab = 4482, kItemNames = 4483;  // ..4495
constexpr int kOk = 4496, kByDefault = 4497, kCancel = 4498;

QString Q(int id) { return QString::fromStdString(Str(id)); }

// The items in list order: the first ten have a font, in the same order.
constexpr ColorRef DisplayOptions::*kColours[kColourItems] = {
    &DisplayOptions::starNamesColor,
    &DisplayOptions::planetNamesColor,
    &DisplayOptions::deepSkyNamesColor,
    &DisplayOptions::constellationNamesColor,
    &DisplayOptions::ruleColor,
    &DisplayOptions::eclipticColor,
    &DisplayOptions::equatorColor,
    &DisplayOptions::cometNamesColor,
    &DisplayOptions::asteroidNamesColor,
    &DisplayOptions::constellationFiguresColor,
    &DisplayOptions::constellationBordersColor,
    &DisplayOptions::gridsColor,
    &DisplayOptions::horizonColor};
// Entry i here belongs to entry i of kFontNames, so both must change together. The last one,
// gridsFont, is font row 9 but takes its name from item 11.
constexpr LogFont DisplayOptions::*kFonts[kFontItems] = {
    &DisplayOptions::starNamesFont,     &DisplayOptions::planetNamesFont,
    &DisplayOptions::deepSkyNamesFont,  &DisplayOptions::constellationNamesFont,
    &DisplayOptions::ruleFont,          &DisplayOptions::eclipticFont,
    &DisplayOptions::equatorFont,       &DisplayOptions::cometNamesFont,
    &DisplayOptions::asteroidNamesFont, &DisplayOptions::gridsFont};
// The font items' names are items 0-8 and 11 of the colour list.
constexpr int kFontNames[kFontItems] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11};

// Red sits in the lowest byte: red 255, green 128, blue 0 gives 255 + 128 * 256 = 0x0080FF.
// Transparency is dropped.
ColorRef ToColorRef(const QColor& c) {
  return static_cast<ColorRef>(c.red()) | static_cast<ColorRef>(c.green()) << 8 |
         static_cast<ColorRef>(c.blue()) << 16;
}

}  // namespace

void SetDefaultColoursAndFonts(DisplayOptions& o) {
  // Members outside the two tables keep their current values in o.
  const DisplayOptions first;  // the first start's colours and fonts
  for (auto member : kColours) o.*member = first.*member;
  for (auto member : kFonts) o.*member = first.*member;
}

ColorsFontsDialog::ColorsFontsDialog(const DisplayOptions& options, QWidget* parent)
    : QDialog(parent), options_(options) {
  setWindowTitle(Q(kCaption));
  // Both choosers are replaceable functions that return no value on cancel, so the edit methods
  // need not know how the choice is made.
  chooseColor = [this](const QColor& initial,
                       const QList<QColor>& custom) -> std::optional<QColor> {
    // The custom colours have to be set before getColor opens the dialog that offers them. The
    // loop stops at the shorter of the list and Qt's number of slots.
    for (int i = 0; i < custom.size() && i < QColorDialog::customCount(); ++i)
      QColorDialog::setCustomColor(i, custom[i]);
    const QColor c = QColorDialog::getColor(initial, this);
    // getColor reports Cancel as an invalid colour.
    if (!c.isValid()) return std::nullopt;
    return c;
  };
  chooseFont = [this](const QFont& initial) -> std::optional<QFont> {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, this);
    // On Cancel getFont still returns a usable font, the initial one, so ok is what tells the two
    // cases apart.
    if (!ok) return std::nullopt;
    return f;
  };

  tabs_ = new QTabWidget(this);
  colours_ = new QListWidget(tabs_);
  fonts_ = new QListWidget(tabs_);
  for (int i = 0; i < kColourItems; ++i) colours_->addItem(Q(kItemNames + i));
  // Row 9 gives 4483 + 11 = 4494, the same name as row 11 of the colour list.
  for (int i = 0; i < kFontItems; ++i) fonts_->addItem(Q(kItemNames + kFontNames[i]));
  tabs_->addTab(colours_, Q(kColoursTab));
  tabs_->addTab(fonts_, Q(kFontsTab));
  connect(colours_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { EditColour(colours_->row(item)); });
  connect(fonts_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { EditFont(fonts_->row(item)); });

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(Q(kOk), QDialogButtonBox::AcceptRole)->setDefault(true);
  byDefault_ = buttons->addButton(Q(kByDefault), QDialogButtonBox::ResetRole);
  buttons->addButton(Q(kCancel), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A button with the reset role does not emit accepted, so the handler closes the dialog itself.
  // The defaults take the place of all edits made before, with no further question.
  connect(byDefault_, &QPushButton::clicked, this, [this] {
    SetDefaultColoursAndFonts(options_);
    accept();
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addWidget(buttons);
}

QList<QColor> ColorsFontsDialog::CustomColours() const {
  QList<QColor> custom;
  // The 13 chart colours come first, as edited so far, and white fills the remaining three of 16
  // places.
  for (auto member : kColours) custom << ColourOf(options_.*member);
  while (custom.size() < 16) custom << QColor(Qt::white);
  return custom;
}

void ColorsFontsDialog::EditColour(int item) {
  // QListWidget::row gives -1 for an item it does not hold; the check keeps such an index out of
  // the table.
  if (item < 0 || item >= kColourItems) return;
  // A reference into the copy, so the assignment below is the whole edit; after a cancel nothing
  // is written.
  ColorRef& value = options_.*kColours[item];
  if (const auto chosen = chooseColor(ColourOf(value), CustomColours()))
    value = ToColorRef(*chosen);
}

void ColorsFontsDialog::EditFont(int item) {
  if (item < 0 || item >= kFontItems) return;
  LogFont& value = options_.*kFonts[item];
  // The present font is both the chooser's starting point and the second argument of the
  // conversion back, which is evaluated before value is overwritten.
  if (const auto chosen = chooseFont(LogFontToQFont(value))) value = QFontToLogFont(*chosen, value);
}

}  // namespace orbisto
