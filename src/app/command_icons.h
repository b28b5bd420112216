// The toolbar pictures: the platform's standard icons where there is one, and
// small pictures drawn here for the program's own commands.
#pragma once

#include <QIcon>

class QStyle;

namespace orbisto {

QIcon CommandIcon(int id, const QStyle* style);

// The program's picture: a crescent Moon and stars on the night sky.
QIcon ProgramIcon();

}  // namespace orbisto
