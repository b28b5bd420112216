/*
 * Updates the comet list or the two asteroid lists from a server. Start() queues the lists and
 * StartList() downloads each into a temporary file; OnListDone() then starts the next one or,
 * after the last, runs CheckLists(), ReplaceFiles() and Reload() in that order. The files in use
 * are not touched until all the lists have arrived whole and passed the check. lists_ and current_
 * carry the state between the asynchronous steps, and the progress record is shared with the
 * download. Success and failure alike end in Finish(), which hands one message to the caller.
 */
#include "net/element_update.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "catalogs/element_files.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "core/units.h"

namespace orbisto {

namespace {

constexpr int kErrorCaption = 1001;    // "Error !  Orbisto 1.0"
constexpr int kInfoCaption = 1027;     // "Orbisto 1.0"
constexpr int kClientCaption = 28020;  // "Orbisto"
constexpr int kInitialisation = 7107;  // "Initialisation connection...    "
constexpr int kImpossibleToConnect = 7108;
constexpr int kTimedOut = 7112;
constexpr int kCutShort = 7113;
constexpr int kServerAnswered = 7114;
constexpr int kRequestComets = 7300, kDownloadComets = 7301;
constexpr int kRequestAsteroids = 7302, kDownloadAsteroids = 7303;
constexpr int kCometsDone = 7304, kAsteroidsDone = 7305;
constexpr int kNotUpdated = 7306;
constexpr int kStoppedNotUpdated = 7307;
constexpr int kNotAList = 7308;
constexpr int kNotWritten = 7309;
constexpr int kTooLarge = 60605;  // "The file is larger than the %lld kilobytes allowed..."

using units::kPi;

// A NaN fails the range comparisons by itself; the perihelion time has no range and so needs
// isfinite(). Eccentricities of 1 and more are accepted, since comets may follow open orbits.
bool PlausibleComet(const CometRecord& c) {
  return !c.name.empty() && c.perihelionDistance > 0 && c.perihelionDistance < 1000 &&
         c.eccentricity >= 0 && c.eccentricity < 100 && c.inclination >= 0 &&
         c.inclination <= kPi && std::isfinite(c.perihelionTime);
}

// Unlike for comets, the eccentricity must stay below 1: a positive semi-major axis describes a
// closed orbit.
bool PlausibleAsteroid(const AsteroidRecord& a) {
  return !a.name.empty() && a.semiMajorAxis > 0 && a.semiMajorAxis < 1e6 && a.eccentricity >= 0 &&
         a.eccentricity < 1 && a.inclination >= 0 && a.inclination <= kPi && std::isfinite(a.epoch);
}

std::string Utf8(const QString& s) { return s.toStdString(); }

// An empty second part adds no line break, so calls can be nested with parts that may be missing.
std::string Lines(const std::string& first, const std::string& second) {
  return second.empty() ? first : first + "\r\n" + second;
}

}  // namespace

namespace {

// Lines holding anything but blanks.
std::size_t FilledLines(std::string_view text) {
  // The last line counts even without a line feed: "a\n \r\nb" gives 2, one for "a" at its line
  // feed, none for the blank line, and one for "b" at the end.
  std::size_t lines = 0;
  bool filled = false;
  for (const char c : text) {
    if (c == '\n') {
      lines += filled ? 1 : 0;
      filled = false;
    } else if (c != ' ' && c != '\r' && c != '\t') {
      filled = true;
    }
  }
  return lines + (filled ? 1 : 0);
}

// A published list may hold an odd orbit or two; the text of an error page
// or of another file reads as nothing or as nonsense almost throughout. The
// whole text is judged, not only the part the loader keeps: good lines
// ahead of a tail of junk are a damaged file, and lines that read as no
// record at all count against it as much as impossible orbits.
template <typename Record, typename Plausible>
std::size_t Verdict(std::string_view text, const std::vector<Record>& records, std::size_t capacity,
                    Plausible plausible) {
  // At least nine tenths must be good. With 100 filled lines and 95 records, 90 good ones pass
  // (900 >= 900) and 89 do not (890 < 900). The test for good > 0 refuses an empty text, where 0
  // >= 0 would hold. The result is 0 for a refusal, otherwise the number of records that fit the
  // capacity, odd ones included.
  std::size_t good = 0;
  for (const Record& r : records) good += plausible(r) ? 1 : 0;
  const std::size_t judged = std::max(records.size(), FilledLines(text));
  return good > 0 && good * 10 >= judged * 9 ? std::min(records.size(), capacity) : 0;
}

}  // namespace

std::size_t CheckCometList(std::string_view text) {
  // The loader refuses a longer file unread.
  if (text.size() > kElementFileLimit) return 0;
  std::vector<CometRecord> comets;
  // Parsed without a capacity so that the records beyond kMaxComets are judged too; the capacity
  // only caps the count returned.
  ParseCometList(text, std::numeric_limits<std::size_t>::max(), comets);
  return Verdict(text, comets, kMaxComets, PlausibleComet);
}

// The capacity differs between the two asteroid lists, so the caller passes it. As for comets, it
// does not shorten what is judged.
std::size_t CheckAsteroidList(std::string_view text, std::size_t capacity) {
  if (text.size() > kElementFileLimit) return 0;
  std::vector<AsteroidRecord> asteroids;
  ParseAsteroidList(text, std::numeric_limits<std::size_t>::max(), asteroids);
  return Verdict(text, asteroids, capacity, PlausibleAsteroid);
}

// Builds the text as the reason followed by the consequence, which the caller words, on a line of
// its own.
NetMessage DownloadFailureMessage(const DownloadResult& r, const QUrl& url,
                                  const std::string& consequence) {
  switch (r.outcome) {
    case DownloadOutcome::kBadUrl:
      return {Lines(Str(kImpossibleToConnect), consequence), Str(kErrorCaption), true};
    case DownloadOutcome::kHttpStatus:
      return {Lines(Str(kImpossibleToConnect), Lines(StrFormat(kServerAnswered, r.httpStatus,
                                                               Utf8(url.toDisplayString()).c_str()),
                                                     consequence)),
              Str(kErrorCaption), true};
    case DownloadOutcome::kNetworkError:
      return {Lines(Utf8(r.errorText), consequence), Str(kClientCaption), true};
    case DownloadOutcome::kStalled:
      return {Lines(Str(kTimedOut), consequence), Str(kClientCaption), true};
    case DownloadOutcome::kTruncated:
      return {Lines(StrFormat(kCutShort, static_cast<long long>(r.bytes),
                              static_cast<long long>(r.announcedBytes)),
                    consequence),
              Str(kClientCaption), true};
    case DownloadOutcome::kTooLarge:
      // The limit is held in bytes and shown in whole kilobytes: 1048576 becomes 1024.
      return {Lines(StrFormat(kTooLarge, static_cast<long long>(r.sizeLimit / 1024)), consequence),
              Str(kClientCaption), true};
    // These outcomes have no reason text here and give the consequence alone; OnListDone() deals
    // with all three before it would call this function.
    case DownloadOutcome::kWriteFailed:
    case DownloadOutcome::kStopped:
    case DownloadOutcome::kComplete:
      break;
  }
  return {consequence, Str(kClientCaption), true};
}

ElementUpdate::ElementUpdate(QNetworkAccessManager& session, DownloadProgress& progress,
                             SkyState& sky, std::string installPath, std::string updatesFolder,
                             std::string server, QObject* parent)
    : QObject(parent),
      progress_(progress),
      sky_(sky),
      installPath_(std::move(installPath)),
      updatesFolder_(std::move(updatesFolder)),
      server_(std::move(server)),
      download_(session, progress) {
  // Connected once for the object's life: the same download_ serves the lists one after another.
  // The session, the progress record and the sky are held by reference and must outlive this
  // object.
  connect(&download_, &HttpDownload::finished, this, &ElementUpdate::OnListDone);
}

ElementUpdate::~ElementUpdate() = default;

void ElementUpdate::Start(ElementListKind kind) {
  kind_ = kind;
  lists_.clear();
  if (kind == ElementListKind::kComets) {
    lists_.push_back({kCometListPath, "cometes2.dat", nullptr});
  } else {
    // The order matters: CheckLists() applies the bright-asteroid capacity to index 0 and the
    // larger table's to index 1.
    lists_.push_back({kBrightAsteroidListPath, "asteroides.dat", nullptr});
    lists_.push_back({kUnusualAsteroidListPath, "asteroides2.dat", nullptr});
  }
  current_ = 0;
  running_ = true;
  // Also clears the done flag left by an earlier run, which the download would read as a Stop.
  progress_.Reset();
  progress_.status = Str(kInitialisation);
  StartList();
}

// The temporary file is created in the updates folder itself, so that the later rename stays
// within one file system. The size limit is the smaller of sizeLimit_ and kElementFileLimit; a
// negative sizeLimit_ counts as 0 here, not as the "no limit" that -1 means to HttpDownload.
void ElementUpdate::StartList() {
  List& list = lists_[current_];
  const QString folder = QString::fromStdString(updatesFolder_);
  list.temp = std::make_unique<QTemporaryFile>(
      folder + QLatin1Char('/') + QLatin1String(list.file) + QStringLiteral(".XXXXXX"));
  // The folder must exist before open(), which creates the file in it.
  if (!QDir().mkpath(folder) || !list.temp->open()) {
    progress_.done = true;
    Finish({Lines(StrFormat(kNotWritten, Utf8(folder).c_str()), Str(kNotUpdated)),
            Str(kErrorCaption), true});
    return;
  }
  const bool comets = kind_ == ElementListKind::kComets;
  progress_.status = Str(comets ? kRequestComets : kRequestAsteroids);
  // Never more than the loader would read: a longer list could only be refused.
  download_.SetSizeLimit(static_cast<qint64>(std::min<std::size_t>(
      static_cast<std::size_t>(std::max<qint64>(sizeLimit_, 0)), kElementFileLimit)));
  // The list keeps ownership of the device, so its temporary file has to live until the download
  // has finished.
  download_.Start(JoinServer(server_, list.path), list.temp.get(),
                  Str(comets ? kDownloadComets : kDownloadAsteroids));
}

void ElementUpdate::OnListDone(const DownloadResult& result) {
  List& list = lists_[current_];
  // CheckLists() reads the file through a second handle, which sees only what has left this one's
  // buffer.
  list.temp->flush();
  if (result.outcome == DownloadOutcome::kStopped) {
    Finish({Str(kStoppedNotUpdated), Str(kInfoCaption), true});
    return;
  }
  if (result.outcome == DownloadOutcome::kWriteFailed) {
    Finish({Lines(StrFormat(kNotWritten, Utf8(list.temp->fileName()).c_str()), Str(kNotUpdated)),
            Str(kErrorCaption), true});
    return;
  }
  if (result.outcome != DownloadOutcome::kComplete) {
    Finish(DownloadFailureMessage(result, JoinServer(server_, list.path), Str(kNotUpdated)));
    return;
  }
  // Starting a transfer from this handler is allowed because the download delivers finished() from
  // the event loop. For asteroids current_ becomes 1 after the first list, which starts the
  // second, and then 2, which goes on to the check.
  if (++current_ < lists_.size()) {
    // The flag was set when the previous transfer ended; left so, it would end the next one as
    // stopped at its first body bytes.
    progress_.done = false;  // the window stays up for the next list
    progress_.kilobytes = 0;
    StartList();
    return;
  }
  NetMessage refusal;
  if (!CheckLists(&refusal)) {
    Finish(refusal);
    return;
  }
  std::string error;
  if (!ReplaceFiles(&error)) {
    Finish(
        {Lines(StrFormat(kNotWritten, error.c_str()), Str(kNotUpdated)), Str(kErrorCaption), true});
    return;
  }
  Finish(Reload());
}

// One refused list refuses the whole update, and the message names the address it came from.
bool ElementUpdate::CheckLists(NetMessage* refusal) {
  for (std::size_t i = 0; i < lists_.size(); ++i) {
    QFile file(lists_[i].temp->fileName());
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    // The view borrows the memory of bytes, which must stay alive and unchanged while the list is
    // checked.
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::size_t count = 0;
    if (kind_ == ElementListKind::kComets)
      count = CheckCometList(text);
    else
      count = CheckAsteroidList(text, i == 0 ? kMaxBrightAsteroids : kMaxAsteroids);
    if (count == 0) {
      *refusal = {
          Lines(StrFormat(kNotAList,
                          Utf8(JoinServer(server_, lists_[i].path).toDisplayString()).c_str()),
                Str(kNotUpdated)),
          Str(kErrorCaption), true};
      return false;
    }
  }
  return true;
}

// Every list moves into place by a rename, which replaces the old file whole
// or not at all. With two lists the old ones are kept aside until both new
// ones are in, and put back if the second cannot be.
bool ElementUpdate::ReplaceFiles(std::string* error) {
  namespace fs = std::filesystem;
  // hadOld tells that the old file now lies under the kept name, not merely that one existed.
  struct Moved {
    fs::path target, kept;
    bool hadOld = false;
  };
  std::vector<Moved> moved;
  std::error_code ec;
  // Undoes the finished moves, latest first: a kept file is renamed back over the new one, and
  // where there was none the new file is removed. With a single list moved is still empty when a
  // step fails, so its old file is not touched.
  auto rollBack = [&] {
    std::error_code ignore;
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
      if (it->hadOld)
        fs::rename(it->kept, it->target, ignore);
      else
        fs::remove(it->target, ignore);
    }
  };
  for (List& list : lists_) {
    list.temp->close();
    const fs::path temp = list.temp->fileName().toStdString();
    Moved m;
    m.target = fs::path(updatesFolder_) / list.file;
    // concat() extends the file name itself, as in "asteroides.dat.previous"; the / operator would
    // add a path level.
    m.kept = fs::path(m.target).concat(".previous");
    m.hadOld = fs::exists(m.target, ec);
    if (m.hadOld && lists_.size() > 1) {
      fs::rename(m.target, m.kept, ec);
      if (ec) {
        *error = m.target.string() + ": " + ec.message();
        rollBack();
        return false;
      }
    } else {
      m.hadOld = false;  // a single list replaces its file in one rename
    }
    fs::rename(temp, m.target, ec);
    if (ec) {
      *error = m.target.string() + ": " + ec.message();
      // This list is not in moved yet, so its old file is put back here before rollBack() handles
      // the earlier ones.
      if (m.hadOld) {
        std::error_code ignore;
        fs::rename(m.kept, m.target, ignore);
      }
      rollBack();
      return false;
    }
    // The file now belongs to the updates folder, so the temporary object must delete nothing when
    // Finish() releases it.
    list.temp->setAutoRemove(false);
    moved.push_back(m);
  }
  // The kept copies go only once every new list is in place. A copy that cannot be removed does
  // not fail the update.
  for (const Moved& m : moved) {
    if (m.hadOld) fs::remove(m.kept, ec);
  }
  return true;
}

NetMessage ElementUpdate::Reload() {
  // The lists are read whole into new arrays and swapped in: the chart sees
  // either the old bodies or the new ones.
  if (kind_ == ElementListKind::kComets) {
    std::vector<CometRecord> comets;
    if (LoadComets(installPath_, comets, updatesFolder_)) sky_.comets.swap(comets);
    return {StrFormat(kCometsDone, static_cast<int>(sky_.comets.size())), Str(kInfoCaption), false};
  }
  std::vector<AsteroidRecord> asteroids;
  if (LoadAsteroids(installPath_, asteroids, updatesFolder_)) sky_.asteroids.swap(asteroids);
  return {StrFormat(kAsteroidsDone, static_cast<int>(sky_.asteroids.size())), Str(kInfoCaption),
          false};
}

// running_ is cleared before the callback, so a handler finds the update over. If the first
// temporary file cannot be created, this runs inside Start() and the handler is called before
// Start() returns.
void ElementUpdate::Finish(NetMessage message) {
  progress_.done = true;
  for (List& list : lists_) list.temp.reset();  // removes what was not moved into place
  running_ = false;
  if (finished) finished(message);
}

}  // namespace orbisto
