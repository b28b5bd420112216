// Small builders of catalogue files for the tests: records in the data
// folder's binary and text layouts, and a temporary data folder.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace orbisto::testing {

using Bytes = std::vector<unsigned char>;

// Stores the low byte first whatever the host's byte order: byte k takes bits 8k to 8k+7. Going
// through the unsigned type keeps a negative value's bit pattern, so -2 becomes FE FF FF FF. The
// caller makes b long enough beforehand, as nothing here grows it.
inline void PutI32(Bytes& b, std::size_t at, std::int32_t v) {
  for (int k = 0; k < 4; ++k)
    b[at + k] = static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> (8 * k));
}
// Keeps just the low 16 bits, so a magnitude of -146 hundredths is stored as 6E FF.
inline void PutI16(Bytes& b, std::size_t at, int v) {
  b[at] = static_cast<unsigned char>(v);
  b[at + 1] = static_cast<unsigned char>(static_cast<unsigned>(v) >> 8);
}
inline void PutF32(Bytes& b, std::size_t at, float v) {
  std::uint32_t u;
  // Copies the bit pattern, not the numeric value: 10.0f goes out as 00 00 20 41.
  std::memcpy(&u, &v, 4);
  PutI32(b, at, static_cast<std::int32_t>(u));
}
// Fills the whole field and adds no terminator: longer text is cut at width, shorter text is
// padded with spaces. "NGC 1" in 18 bytes is followed by 13 spaces, and an empty text still
// replaces the zeros.
inline void PutText(Bytes& b, std::size_t at, const std::string& text, std::size_t width) {
  for (std::size_t k = 0; k < width; ++k) b[at + k] = k < text.size() ? text[k] : ' ';
}
inline void Append(Bytes& file, const Bytes& record) {
  file.insert(file.end(), record.begin(), record.end());
}

// 52-byte bright-star record; positions in degrees.
struct Star {
  int hd = 0, hr = 0;
  double raDeg = 0, decDeg = 0;
  int magnitudeHundredths = 0, colorHundredths = 0;
  std::string constellation = "And";
  int flamsteed = 0;
  std::string bayer = "    ";
  std::string spectral = "A0V";
};
inline Bytes StarBytes(const Star& s) {
  // Bytes 16 to 19 are not written below and stay zero.
  Bytes b(52, 0);
  PutI32(b, 0, s.hd);
  PutI32(b, 4, s.hr);
  // Rounding matters because a product such as -14.9 * 100000 may fall just short of the whole
  // number, which a plain cast would cut toward zero.
  PutI32(b, 8, static_cast<std::int32_t>(std::lround(s.raDeg * 100000)));
  PutI32(b, 12, static_cast<std::int32_t>(std::lround(s.decDeg * 100000)));
  PutI16(b, 20, s.magnitudeHundredths);
  PutI16(b, 22, s.colorHundredths);
  PutText(b, 24, s.constellation, 3);
  b[27] = static_cast<unsigned char>(s.flamsteed);
  PutText(b, 28, s.bayer, 4);
  PutText(b, 32, s.spectral, 20);
  return b;
}

// 132-byte deep-sky record.
struct DeepSky {
  float raDeg = 0, decDeg = 0, magnitude = 10, surfaceBrightness = 13;
  float largeArcmin = 10, smallArcmin = 5;
  int positionAngle = 255;
  std::string name = "NGC 1", otherName = "", type = " Gx", constellation = "Peg";
  std::string description = "", objectClass = "Sb";
};
inline Bytes DeepSkyBytes(const DeepSky& o) {
  // The bytes between fields, 25, 62, 66, 70 and 121, keep this zero.
  Bytes b(132, 0);
  PutF32(b, 0, o.raDeg);
  PutF32(b, 4, o.decDeg);
  PutF32(b, 8, o.magnitude);
  PutF32(b, 12, o.surfaceBrightness);
  PutF32(b, 16, o.largeArcmin);
  PutF32(b, 20, o.smallArcmin);
  b[24] = static_cast<unsigned char>(o.positionAngle);
  PutText(b, 26, o.name, 18);
  PutText(b, 44, o.otherName, 18);
  PutText(b, 63, o.type, 3);
  PutText(b, 67, o.constellation, 3);
  PutText(b, 71, o.description, 50);
  PutText(b, 122, o.objectClass, 10);
  return b;
}

// 40-byte Sky2000 record.
inline Bytes Sky2000Bytes(double raDeg, double decDeg, int magnitudeHundredths, int hd = 0,
                          int sao = 0, int dm = 0, const std::string& dmPrefix = "BD",
                          int companionDelta = 0) {
  // Bytes 14 to 19 and 25 to 27 keep this zero.
  Bytes b(40, 0);
  PutI32(b, 0, static_cast<std::int32_t>(std::lround(raDeg * 100000)));
  PutI32(b, 4, static_cast<std::int32_t>(std::lround(decDeg * 100000)));
  PutI16(b, 8, magnitudeHundredths);
  PutI16(b, 10, 65);
  PutI16(b, 12, companionDelta);
  PutText(b, 20, "K0 ", 3);
  PutText(b, 23, dmPrefix, 2);
  PutI32(b, 28, dm);
  PutI32(b, 32, hd);
  PutI32(b, 36, sao);
  return b;
}

// 20-byte Tycho-2 record from its raw words.
inline Bytes Tycho2Bytes(std::int32_t ra, std::int32_t dec, int a, int b, int c, int d) {
  // The words c and d do not follow b directly: bytes 12 to 15 stay zero.
  Bytes r(20, 0);
  PutI32(r, 0, ra);
  PutI32(r, 4, dec);
  PutI16(r, 8, a);
  PutI16(r, 10, b);
  PutI16(r, 16, c);
  PutI16(r, 18, d);
  return r;
}

// A Milky Way record "HHMMSSsDDMMSS" padded to its length.
inline Bytes OutlineRecord(const char* position, std::size_t length) {
  Bytes b(length, ' ');
  std::memcpy(b.data(), position, std::strlen(position));
  // Keeps the unsigned subtraction from wrapping. The line end overwrites the last two bytes, so a
  // position is kept whole only up to length - 2 characters.
  if (length >= 2) {
    b[length - 2] = '\r';
    b[length - 1] = '\n';
  }
  return b;
}

// A fresh folder under the temporary directory, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("orbisto-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    // The error_code form does not throw; an exception leaving the destructor would end the test
    // program.
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the folder while the other object still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string path() const { return path_.string(); }
  std::string Write(const std::string& relative, const Bytes& bytes) const {
    const std::filesystem::path p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    // The stream is closed when the function ends, so the caller can open the returned path at
    // once.
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return p.string();
  }
  std::string Write(const std::string& relative, const std::string& text) const {
    return Write(relative, Bytes(text.begin(), text.end()));
  }

 private:
  std::filesystem::path path_;
};

}  // namespace orbisto::testing
