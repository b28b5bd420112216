// The ranges of the saved settings: what their dialog controls let the user
// enter. A settings file is outside input; what it holds is brought into
// these ranges when it is read, as if typed into the dialogs, so that no
// drawing or time computation meets a value it was never meant to see.
#pragma once

namespace orbisto {

struct SkyState;
struct DisplayOptions;

// Brings every saved setting of the state into its range: numbers clamped,
// choices outside their lists moved to the nearest end, colours cut to their
// 24 bits, font sizes, widths, angles and weights to what a font chooser
// offers (the sign of a height, which tells cell from character height,
// kept).
void ClampSettingsToControls(SkyState& s, DisplayOptions& o);

}  // namespace orbisto
