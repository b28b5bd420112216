#include "catalogs/user_folders.h"

#include <QStandardPaths>
#include <QString>

namespace orbisto {

std::string UpdatedElementsFolder() {
  // The application's data folder under its profile name, whether or not a
  // Qt application object names it.
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (base.isEmpty()) return {};
  return (base + QStringLiteral("/Application Orbisto/Orbisto")).toStdString();
}

}  // namespace orbisto
