/*
 * Checks the catalogue information text for three combinations of drawing flags and display
 * options, each with a fresh state and fresh options, by searching the text for the line each
 * catalogue would add.
 */
#include "catalogs/catalogue_info.h"

#include <gtest/gtest.h>

#include "catalogs/display_options.h"
#include "core/sky_state.h"

namespace orbisto {
namespace {

// Accepts a match anywhere in the text, not just at the beginning of a line.
bool HasLine(const std::string& text, const char* start) {
  return text.find(start) != std::string::npos;
}

// Which faint-star lines the information box holds: Tycho-2 only when the
// option allows it, whatever the drawing's own flag says.
TEST(CatalogueInformation, LinesFollowTheOptionsAndTheDrawing) {
  const struct {
    bool sky2000Active, useTycho2, tycho2Active, comets;
    bool sky2000Line, tycho2Line, cometsLine;
  } cases[] = {
      {true, false, true, false, true, false, false},
      {false, true, true, true, false, true, true},
      {false, true, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SkyState s;
    DisplayOptions o;
    s.sky2000Active = c.sky2000Active;
    o.useTycho2 = c.useTycho2;
    s.tycho2Active = c.tycho2Active;
    o.showComets = c.comets;
    o.showAsteroids = false;
    const std::string text = CatalogueInformation(s, o, nullptr);
    // A backward search from position 0 can match at index 0 alone, so this requires the text to
    // begin with the line.
    EXPECT_EQ(text.rfind("Bright Stars Catalogue active (0 stars)\r\n", 0), 0u);
    EXPECT_TRUE(HasLine(text, "SAC catalogue active"));
    EXPECT_EQ(HasLine(text, "Sky2000 catalogue"), c.sky2000Line);
    EXPECT_EQ(HasLine(text, "Tycho2 catalogue"), c.tycho2Line);
    EXPECT_EQ(HasLine(text, "Comets catalogue"), c.cometsLine);
    EXPECT_FALSE(HasLine(text, "Asteroids"));
  }
}

}  // namespace
}  // namespace orbisto
