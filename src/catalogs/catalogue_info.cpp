/*
 * Builds the text by appending one formatted string per catalogue, bright stars and deep sky
 * unconditionally, the others by option or state.
 */
#include "catalogs/catalogue_info.h"

#include "catalogs/catalogue_set.h"
#include "catalogs/display_options.h"
#include "core/sky_state.h"
#include "core/string_table.h"

namespace orbisto {

std::string CatalogueInformation(const SkyState& s, const DisplayOptions& o, const CatalogueSet* c,
                                 bool allLines) {
  // Takes a pointer to a RecordArray member, so one lambda serves arrays of different record
  // types; without a catalogue set it gives 0.
  const auto count = [c](auto member) { return c ? (c->*member).count : 0; };
  std::string text = StrFormat(1057, count(&CatalogueSet::stars));
  text += StrFormat(1058, count(&CatalogueSet::deepSky));
  if (allLines || s.sky2000Active) text += StrFormat(1052, count(&CatalogueSet::sky2000));
  // Needs both the user's option and the active state.
  if (allLines || (o.useTycho2 && s.tycho2Active))
    text += StrFormat(1053, count(&CatalogueSet::tycho2));
  if (allLines || s.tycho2PartTwoActive) text += StrFormat(1054, count(&CatalogueSet::tycho2Faint));
  if (allLines || o.showComets) text += StrFormat(1055, static_cast<int>(s.comets.size()));
  if (allLines || o.showAsteroids) text += StrFormat(1056, static_cast<int>(s.asteroids.size()));
  return text;
}

}  // namespace orbisto
