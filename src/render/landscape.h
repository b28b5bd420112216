// The panoramic landscape that stands on the horizon of the chart.
//
// A landscape description is a text file in the data folder's images/ folder
// with four lines, each ended by a line end (CR, LF or CR LF):
// the day mask picture, the twilight mask picture, the night mask picture and
// the colour picture, each a file name in the same folder. The pictures are
// 3000 x 534 pixels, cover 180 degrees of azimuth (16.7 pixels per degree, the
// panorama repeats every 180 degrees) and put the horizon on row 210.
//
// The colour picture is black where the sky is and is laid by OR; the mask is
// white where the sky is and is laid by AND afterwards. The sky therefore
// shows through where the mask is white, and the landscape's colours replace
// it elsewhere: (sky OR colour) AND colour = colour. A night mask can be a
// black silhouette, which blacks the ground out whatever the colour picture
// holds.
#pragma once

#include <QByteArray>
#include <QImage>
#include <array>
#include <string>

namespace orbisto {

struct DisplayOptions;

class Landscape {
 public:
  static constexpr const char* kDefaultDescription = "montagnes(mountains).cfg";
  static constexpr const char* kFallbackMask = "paysage.jpg";
  static constexpr const char* kFallbackColour = "paysage2.jpg";
  static constexpr int kWidth = 3000;
  static constexpr int kHeight = 534;
  static constexpr int kHorizonRow = 210;
  // A mask index that no Sun altitude selects: the next selection loads.
  static constexpr int kForceReload = 10;

  // installPath: the data folder; the pictures and descriptions are in its
  // images/ folder.
  explicit Landscape(const std::string& installPath);

  // Reads the description images/<name> (at most 2000 bytes) into the four
  // lines. False when the file cannot be read or a line is empty; then
  // `landscapeFile` is set to the default description's name.
  bool ReadDescription(const std::string& name, std::string& landscapeFile);

  // The four lines of a description's text; lines end with CR, LF or CR LF.
  static std::array<std::string, 4> SplitDescription(const QByteArray& text);

  // Chooses the mask for the Sun's altitude (degrees; -90 when natural sky
  // colours are off) and loads it when it is not the one in use: the day mask
  // with the Sun up, the twilight mask down to -7 degrees, else the night mask.
  // The default description has a single mask for all three. A mask that
  // cannot be read is replaced by the default mask, and the options go back
  // to the default description.
  void SelectMask(DisplayOptions& o, double sunAltitudeDeg);

  // Reads the description named by the options (the default one when that
  // cannot be read, and the built-in default when the data folder has none:
  // the default mountains for day, twilight and night), selects and loads the mask, and loads the
  // colour picture (the default colour picture when the named one cannot be read).
  void Load(DisplayOptions& o, double sunAltitudeDeg);

  // Loads the description named by the options when it is not the one in use
  // (at the first drawing, and after the options changed it).
  void EnsureLoaded(DisplayOptions& o, double sunAltitudeDeg);

  // Makes the next SelectMask load its mask again.
  void ForceMaskReload() { maskIndex_ = kForceReload; }

  const QImage& mask() const { return mask_; }
  const QImage& colour() const { return colour_; }
  int maskIndex() const { return maskIndex_; }
  const std::array<std::string, 4>& lines() const { return lines_; }

 private:
  // A picture of the images/ folder at the landscape's size; null when it
  // cannot be read.
  QImage LoadLandscapePicture(const std::string& name) const;

  std::string imagesPath_;  // ends with '/'
  std::array<std::string, 4> lines_;
  bool loaded_ = false;
  std::string loadedFrom_;  // the options' description name at the last load
  int maskIndex_ = kForceReload;
  QImage mask_, colour_;
};

}  // namespace orbisto
