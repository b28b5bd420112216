// A grey-scale GIF writer for the tests (Qt reads GIF but does not write it):
// 8-bit codes, a clear code often enough that the code width stays at 9 bits.
#pragma once

#include <QByteArray>
#include <QImage>

namespace orbisto::testing {

inline QByteArray GreyGif(const QImage& picture) {
  const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
  const int w = grey.width(), h = grey.height();
  QByteArray out("GIF89a");
  auto word = [&](int v) {
    out.append(static_cast<char>(v & 0xff));
    out.append(static_cast<char>((v >> 8) & 0xff));
  };
  word(w);
  word(h);
  out.append(static_cast<char>(0xF7));  // global table of 256 colours
  out.append('\0');
  out.append('\0');
  for (int i = 0; i < 256; ++i) out.append(QByteArray(3, static_cast<char>(i)));
  out.append(',');
  word(0);
  word(0);
  word(w);
  word(h);
  out.append('\0');
  out.append(static_cast<char>(8));  // minimum code size

  QByteArray codes;
  quint32 bits = 0;
  int count = 0;
  auto put = [&](int code) {
    bits |= static_cast<quint32>(code) << count;
    count += 9;
    while (count >= 8) {
      codes.append(static_cast<char>(bits & 0xff));
      bits >>= 8;
      count -= 8;
    }
  };
  constexpr int kClear = 256, kEnd = 257;
  int sinceClear = 0;
  put(kClear);
  for (int y = 0; y < h; ++y) {
    const uchar* row = grey.constScanLine(y);
    for (int x = 0; x < w; ++x) {
      if (sinceClear == 250) {
        put(kClear);
        sinceClear = 0;
      }
      put(row[x]);
      ++sinceClear;
    }
  }
  put(kEnd);
  if (count > 0) codes.append(static_cast<char>(bits & 0xff));
  for (int i = 0; i < codes.size(); i += 255) {
    const QByteArray block = codes.mid(i, 255);
    out.append(static_cast<char>(block.size()));
    out.append(block);
  }
  out.append('\0');
  out.append(';');
  return out;
}

}  // namespace orbisto::testing
