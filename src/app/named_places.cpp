#include "app/named_places.h"

#include <QString>
#include <algorithm>

#include "catalogs/user_folders.h"

namespace orbisto {

namespace {

constexpr std::size_t kCandidatesShown = 5;

// Edits (insertions, deletions, substitutions) from a to b: how far a
// mistyped name is from a known one.
int EditDistance(const QString& a, const QString& b) {
  std::vector<int> row(static_cast<std::size_t>(b.size()) + 1);
  for (std::size_t j = 0; j < row.size(); ++j) row[j] = static_cast<int>(j);
  for (qsizetype i = 1; i <= a.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (qsizetype j = 1; j <= b.size(); ++j) {
      const int above = row[static_cast<std::size_t>(j)];
      row[static_cast<std::size_t>(j)] =
          std::min({above + 1, row[static_cast<std::size_t>(j - 1)] + 1,
                    diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row.back();
}

}  // namespace

std::vector<PlaceRecord> KnownPlaces(const std::string& installPath) {
  // The user's copy lives in the program's data folder in the home, where
  // the dialog writes it; whether or not a Qt application names it.
  const std::string userFolder = UpdatedElementsFolder();
  const PlacesFile file(installPath + "/" + kPlacesFileName,
                        userFolder.empty() ? std::string() : userFolder + "/" + kPlacesFileName);
  return file.Load();
}

PlaceMatch MatchPlace(const std::vector<PlaceRecord>& places, const std::string& name) {
  PlaceMatch m;
  const QString typed = QString::fromStdString(name).trimmed();
  if (!typed.isEmpty()) {
    if (const int exact = FindPlace(places, typed); exact >= 0) {
      m.index = exact;
      return m;
    }
  }
  std::vector<int> starting;
  for (std::size_t i = 0; i < places.size() && !typed.isEmpty(); ++i)
    if (PlaceNameText(places[i].name).startsWith(typed, Qt::CaseInsensitive))
      starting.push_back(static_cast<int>(i));
  if (starting.size() == 1) {
    m.index = starting.front();
    return m;
  }
  if (!starting.empty()) {
    m.ambiguous = true;
    for (std::size_t k = 0; k < starting.size() && k < kCandidatesShown; ++k)
      m.candidates.push_back(
          PlaceNameText(places[static_cast<std::size_t>(starting[k])].name).toStdString());
    return m;
  }
  // Nothing starts so: the names nearest by spelling, in order.
  std::vector<std::pair<int, int>> near;  // distance, index
  const QString lower = typed.toLower();
  for (std::size_t i = 0; i < places.size(); ++i)
    near.emplace_back(EditDistance(lower, PlaceNameText(places[i].name).toLower()),
                      static_cast<int>(i));
  const std::size_t shown = std::min(kCandidatesShown, near.size());
  std::partial_sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(shown), near.end());
  for (std::size_t k = 0; k < shown; ++k)
    m.candidates.push_back(
        PlaceNameText(places[static_cast<std::size_t>(near[k].second)].name).toStdString());
  return m;
}

}  // namespace orbisto
