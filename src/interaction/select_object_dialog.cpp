/*
 * Offers two names in a list and reports the row picked. The Select button and a double click both
 * run the same closure, which records the row in chosen_ before accepting; ChooseObject wraps
 * construction, the modal run and the reading of that row.
 */
#include "interaction/select_object_dialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/string_table.h"

namespace orbisto {

namespace {

constexpr int kCaption = 24046;  // "Select an object :"
constexpr int kSelect = 24047;   // "Select"

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

SelectObjectDialog::SelectObjectDialog(const std::string& first, const std::string& second,
                                       QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)) {
  setWindowTitle(Q(Str(kCaption)));
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPointSize(10);
  setFont(font);
  list_->addItem(Q(first));
  list_->addItem(Q(second));
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* select = buttons->addButton(Q(Str(kSelect)), QDialogButtonBox::AcceptRole);
  select->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(buttons);
  resize(260, 140);

  auto close = [this] {
    // The current row can be unselected, so both states are checked before the row counts. Leaving
    // by Escape does not pass here, and chosen_ keeps its initial -1.
    chosen_ = list_->currentItem() != nullptr && list_->currentItem()->isSelected()
                  ? list_->currentRow()
                  : -1;
    accept();
  };
  connect(buttons, &QDialogButtonBox::accepted, this, close);
  connect(list_, &QListWidget::itemDoubleClicked, this, close);
}

int ChooseObject(const std::string& first, const std::string& second, QWidget* parent) {
  SelectObjectDialog dialog(first, second, parent);
  dialog.exec();
  return dialog.Chosen();
}

}  // namespace orbisto
