// The pictures beside a report, one per kind of object (star, deep sky,
// planet, Moon, Sun, comet, asteroid, work unit), drawn by the program at
// 287 x 70 pixels.
#pragma once

#include <QImage>

namespace orbisto {

inline constexpr int kObjectPictureWidth = 287;
inline constexpr int kObjectPictureHeight = 70;

// The picture of a picture index 0..7 (ReportPicture); an empty night sky
// for any other index.
QImage ObjectPicture(int index);

}  // namespace orbisto
