// Comet and asteroid element updates against a local server: the files and
// the loaded bodies change only when every list arrived whole and reads as
// elements, and then all together.
#include "net/element_update.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "catalogs/element_files.h"
#include "core/sky_state.h"
#include "core/string_table.h"
#include "net/element_fixtures.h"
#include "net/local_http_server.h"

namespace orbisto {
namespace {

using test::Route;

// Runs ElementUpdate over real HTTP transfers from a scripted server on the same thread, then
// compares folders and loaded records with what they were. A test scripts a route, Update() starts
// the command and turns the event loop until the finished callback delivers a message, and the
// checks read that message, the files and SkyState. The fixture's snapshot and remembered names
// are the baseline, so a test that changes the lists on purpose has to refresh them before it
// expects no change. The last tests call the loaders and list checks directly, without a server.
int argc = 1;
char arg0[] = "test_net";
// QCoreApplication keeps references to argc and argv, so both must live as long as the
// application; locals of App() would not.
char* argv[] = {arg0, nullptr};

// The static initialiser runs once and creates an application only if the process has none yet.
// Returning instance() rather than the pointer covers both cases, since the pointer is null when
// another one was found.
QCoreApplication& App() {
  static QCoreApplication* app =
      QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
  (void)app;
  return *QCoreApplication::instance();
}

// Binary mode keeps line ends as stored, so comparisons are byte for byte. A file that cannot be
// opened reads as an empty string and shows up as a mismatch, not as an error.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream closes at the end of the statement, so the text can be read back as soon as
// this returns.
void WriteFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// A data folder (base comet list and shipped update lists) and a user folder
// holding lists of an earlier update.
struct Folders {
  QTemporaryDir root;
  std::filesystem::path data, user;
  std::map<std::string, std::string> before;  // every file's bytes at the start

  Folders() {
    data = std::filesystem::path(root.path().toStdString()) / "data";
    user = std::filesystem::path(root.path().toStdString()) / "user";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(user);
    // First numbers differ between the shipped and the user's update lists, so a loaded name tells
    // which copy was read: comet 10 is the shipped update, comet 20 the user's. Loading with the
    // user folder gives 3 base + 2 updates = 5 comets.
    WriteFile(data / "cometes.dat", test::CometList(3, 1));
    WriteFile(data / "cometes2.dat", test::CometList(2, 10));
    WriteFile(data / "asteroides.dat", test::AsteroidList(4, 1));
    WriteFile(data / "asteroides2.dat", test::AsteroidList(4, 100));
    WriteFile(user / "cometes2.dat", test::CometList(2, 20));
    WriteFile(user / "asteroides.dat", test::AsteroidList(5, 1));
    WriteFile(user / "asteroides2.dat", test::AsteroidList(5, 200));
    before = Snapshot();
  }

  // Keyed by full path over both folders, so comparing two snapshots catches a file added or
  // removed as well as changed bytes.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& dir : {data, user}) {
      for (const auto& e : std::filesystem::directory_iterator(dir)) {
        files[e.path().string()] = ReadFile(e.path());
      }
    }
    return files;
  }
};

std::vector<std::string> CometNames(const SkyState& s) {
  std::vector<std::string> names;
  for (const CometRecord& c : s.comets) names.push_back(c.name);
  return names;
}
std::vector<std::string> AsteroidNames(const SkyState& s) {
  std::vector<std::string> names;
  for (const AsteroidRecord& a : s.asteroids) names.push_back(a.name);
  return names;
}

struct UpdateRun {
  NetMessage message;
  int progressSignals = 0;
  int maxKilobytes = 0;
};

// Runs one update command to its end. `stopAtFirstChunk` presses Stop as the
// window would once the first bytes arrived.
UpdateRun Update(Folders& f, SkyState& sky, test::LocalHttpServer& server, ElementListKind kind,
                 bool stopAtFirstChunk = false,
                 std::chrono::milliseconds stall = std::chrono::seconds(20)) {
  App();
  QNetworkAccessManager session;
  DownloadProgress progress;
  ElementUpdate update(session, progress, sky, f.data.string(), f.user.string(), server.base());
  // The default stall limit of 20 s lies beyond the 3 s deadline set next, so only a caller
  // passing a shorter one, such as 300 ms, can see a stall end the transfer first.
  update.download().SetStallLimit(stall);
  update.download().SetDeadline(std::chrono::seconds(3));
  UpdateRun run;
  std::optional<NetMessage> message;
  // Set before Start(), because a command that fails at once may report before the event loop
  // turns.
  update.finished = [&](const NetMessage& m) { message = m; };
  QObject::connect(&update.download(), &HttpDownload::progressed, [&] {
    ++run.progressSignals;
    run.maxKilobytes = std::max(run.maxKilobytes, progress.kilobytes);
    // Stop() is called from inside the progress signal, in the middle of a transfer. Waiting for a
    // nonzero count means at least a kilobyte has arrived: with 1100-byte chunks, that is the
    // first chunk.
    if (stopAtFirstChunk && progress.kilobytes > 0) update.Stop();
  });
  update.Start(kind);
  // RunUntil gives up after a minute. The message is then still empty, which the next check
  // reports, and value_or() below avoids reading an empty optional.
  test::RunUntil([&] { return message.has_value(); });
  EXPECT_TRUE(message.has_value());
  EXPECT_TRUE(progress.done);
  run.message = message.value_or(NetMessage{});
  return run;
}

class ElementUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ASSERT_TRUE(server.listening());
    ASSERT_TRUE(LoadComets(f.data.string(), sky.comets, f.user.string()));
    ASSERT_TRUE(LoadAsteroids(f.data.string(), sky.asteroids, f.user.string()));
    // Names stand for the loaded records in later comparisons: 5 comets, and 5 + 5 asteroids from
    // the user's two lists.
    comets = CometNames(sky);
    asteroids = AsteroidNames(sky);
  }

  void ExpectNothingChanged() {
    EXPECT_EQ(f.Snapshot(), f.before) << "an element file changed or a temporary file was left";
    EXPECT_EQ(CometNames(sky), comets);
    EXPECT_EQ(AsteroidNames(sky), asteroids);
  }

  // Members are built in declaration order and before SetUp() runs, so the App() call there would
  // come too late for the server. Keep this member above it.
  struct AppFirst {
    AppFirst() { App(); }
  } app;  // before the server, whose sockets need the event loop
  Folders f;
  SkyState sky;
  test::LocalHttpServer server;
  std::vector<std::string> comets, asteroids;
};

// The new list takes the place of the user's 2 updates while the 3 base comets stay, hence 63 and
// not 65. Numbering from 500, the 60th new comet is A559.
TEST_F(ElementUpdateTest, WholeCometListReplacesTheUserCopyAndTheLoadedComets) {
  const std::string list = test::CometList(60, 500);  // about 8 kB, in chunks
  server.Set(kCometListPath, Route{200, "text/plain", QByteArray::fromStdString(list), 1500, 5});
  const UpdateRun run = Update(f, sky, server, ElementListKind::kComets);

  EXPECT_FALSE(run.message.error) << run.message.text;
  EXPECT_EQ(run.message.text, StrFormat(7304, 63));  // 3 base comets + 60 new
  EXPECT_EQ(ReadFile(f.user / "cometes2.dat"), list);
  EXPECT_EQ(ReadFile(f.data / "cometes2.dat"), f.before[(f.data / "cometes2.dat").string()]);
  EXPECT_EQ(sky.comets.size(), 63u);
  EXPECT_EQ(sky.comets.back().name, "C/2026 A559 (Test)");
  // About 8 kB in 1500-byte chunks makes some six steps, so progress must be reported along the
  // way and not just at the end.
  EXPECT_GT(run.progressSignals, 3);
  EXPECT_EQ(run.maxKilobytes, static_cast<int>(list.size() / 1024));
  // The three lists that were there at the start and nothing else: no temporary file stays behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.user),
                          std::filesystem::directory_iterator()),
            3);
}

// Of the 200 bright and 300 unusual asteroids offered, 150 and 250 are loaded, 400 in all. The
// capacities cut only what goes into memory; the files keep all the lines received.
TEST_F(ElementUpdateTest, ListsLongerThanTheCapacitiesAreKeptWholeAndLoadedUpToThem) {
  const std::string bright = test::AsteroidList(200, 1);
  const std::string unusual = test::AsteroidList(300, 1000);
  server.Set(kBrightAsteroidListPath, Route{200, "text/plain", QByteArray::fromStdString(bright)});
  server.Set(kUnusualAsteroidListPath,
             Route{200, "text/plain", QByteArray::fromStdString(unusual)});
  const UpdateRun run = Update(f, sky, server, ElementListKind::kAsteroids);

  EXPECT_EQ(run.message.text, StrFormat(7305, 400)) << run.message.text;
  EXPECT_EQ(ReadFile(f.user / "asteroides.dat"), bright);
  EXPECT_EQ(ReadFile(f.user / "asteroides2.dat"), unusual);
  ASSERT_EQ(sky.asteroids.size(), kMaxAsteroids);
  EXPECT_EQ(sky.asteroids[kMaxBrightAsteroids - 1].name, "(150) Test150");
  EXPECT_EQ(sky.asteroids[kMaxBrightAsteroids].name, "(1000) Test1000");
}

// Every way a download can go wrong, for both commands: the message says
// why, and nothing on disk or in memory changes.
struct Failure {
  const char* name;
  Route route;
  bool stop = false;
  const char* says;  // a text the message contains
};

// Each route breaks one thing and leaves the rest plausible, so that one particular check has to
// catch it. The same cases serve both commands, which is why the junk case starts with good lines
// of both kinds.
std::vector<Failure> Failures() {
  const QByteArray comets = QByteArray::fromStdString(test::CometList(40));
  const QByteArray asteroids = QByteArray::fromStdString(test::AsteroidList(80));
  // Served with status 200, so only the content can give it away.
  const QByteArray html =
      "<html><head><title>Error</title></head><body>" + QByteArray(400, 'x') +
      "<p>The requested list is not available at the moment, please come back later.</p>" +
      QByteArray(300, ' ') + "</body></html>\n";
  // Each line starts with a number (0, 919, 838, ...) and ends with the bar that asteroid lines
  // need, so the absence of a bar is not what gets it refused.
  QByteArray garbage;
  for (int i = 0; i < 200; ++i)
    garbage += QByteArray::number(i * 7919 % 1000) + QByteArray(130, '#') + "|\n";
  // Good lines first, then junk: the part the loader keeps would pass alone.
  QByteArray junkTail = QByteArray::fromStdString(test::CometList(400) + test::AsteroidList(400));
  // Lines of 60 to 149 copies of one printable character: i = 95 gives 65 times '&'.
  for (int i = 0; i < 2000; ++i)
    junkTail += QByteArray(60 + i % 90, static_cast<char>('!' + i % 90)) + "\n";
  // One byte over what the loader reads, announced or not.
  const QByteArray oversized =
      comets.repeated(static_cast<qsizetype>(kElementFileLimit) / comets.size() + 1);
  // Route's constructor has no argument for this flag, so it is set afterwards. Without
  // Content-Length the size shows only as the bytes come in, and the limit has to be applied while
  // receiving.
  Route unannounced{200, "text/plain", oversized};
  unannounced.announceLength = false;
  // The trailing Route numbers are chunk, delay, silentAfter and closeAfter. "stalled" goes silent
  // after 3000 bytes with the connection open and meets the 300 ms stall limit. "a byte at a time"
  // sends every 100 ms, which keeps resetting that limit, so only the 3 s deadline ends it.
  return {
      {"not found", Route{404, "text/html", "<html>Not Found</html>"}, false,
       "Impossible to connect !"},
      {"cut short", Route{200, "text/plain", comets, 0, 0, -1, 2000}, false,
       "closed before the whole file"},
      {"stalled", Route{200, "text/plain", comets, 0, 0, 3000}, false, "timed out"},
      {"stopped", Route{200, "text/plain", comets, 1100, 20}, true, "download was stopped"},
      {"html page", Route{200, "text/html", html}, false, "is not an element list"},
      {"garbage", Route{200, "text/plain", garbage}, false, "is not an element list"},
      {"empty", Route{200, "text/plain", ""}, false, "is not an element list"},
      {"asteroids for comets", Route{200, "text/plain", asteroids}, false,
       "is not an element list"},
      {"junk after good lines", Route{200, "text/plain", junkTail}, false,
       "is not an element list"},
      {"larger than the loader reads", Route{200, "text/plain", oversized}, false,
       "larger than the 16384 kilobytes"},
      {"larger, no length announced", unannounced, false, "larger than the 16384 kilobytes"},
      {"a byte at a time", Route{200, "text/plain", comets, 1, 100}, false, "timed out"},
  };
}

// All cases run on one fixture against one baseline, so damage done by one case also fails those
// after it; the first trace reported names the culprit.
TEST_F(ElementUpdateTest, FailedCometUpdatesChangeNothing) {
  for (const Failure& c : Failures()) {
    SCOPED_TRACE(c.name);
    server.Set(kCometListPath, c.route);
    const UpdateRun run =
        Update(f, sky, server, ElementListKind::kComets, c.stop, std::chrono::milliseconds(300));
    EXPECT_TRUE(run.message.error);
    EXPECT_NE(run.message.text.find(c.says), std::string::npos) << run.message.text;
    ExpectNothingChanged();
  }
}

TEST_F(ElementUpdateTest, AsteroidListsAreReplacedBothOrNeither) {
  const QByteArray good = QByteArray::fromStdString(test::AsteroidList(30, 300));
  for (const Failure& c : Failures()) {
    // Asteroid lines are the right content for this command, so the case would succeed.
    if (std::string(c.name) == "asteroids for comets") continue;
    for (int failing : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (failing == 0 ? " (first list)" : " (second list)"));
      // Both paths are set in each round, since a route stays on the server until replaced and the
      // last round's failure would otherwise leak into this one.
      server.Set(failing == 0 ? kBrightAsteroidListPath : kUnusualAsteroidListPath, c.route);
      server.Set(failing == 0 ? kUnusualAsteroidListPath : kBrightAsteroidListPath,
                 Route{200, "text/plain", good});
      const UpdateRun run = Update(f, sky, server, ElementListKind::kAsteroids, c.stop,
                                   std::chrono::milliseconds(300));
      EXPECT_TRUE(run.message.error);
      EXPECT_NE(run.message.text.find(c.says), std::string::npos) << run.message.text;
      ExpectNothingChanged();
    }
  }
}

TEST_F(ElementUpdateTest, RedirectionsStayOnTheSameServer) {
  const std::string list = test::CometList(5, 700);
  server.Set(kCometListPath, Route{302, "text/html", "moved", 0, 0, -1, -1, "/elsewhere/list.txt"});
  server.Set("/elsewhere/list.txt", Route{200, "text/plain", QByteArray::fromStdString(list)});
  UpdateRun run = Update(f, sky, server, ElementListKind::kComets);
  EXPECT_FALSE(run.message.error) << run.message.text;
  EXPECT_EQ(ReadFile(f.user / "cometes2.dat"), list);

  test::LocalHttpServer other;
  other.Set("/list.txt",
            Route{200, "text/plain", QByteArray::fromStdString(test::CometList(9, 800))});
  server.Set(kCometListPath, Route{302, "text/html", "moved", 0, 0, -1, -1,
                                   QByteArray::fromStdString(other.base() + "/list.txt")});
  // The first half replaced the comets on purpose, so the baseline moves to the new state. The
  // asteroids were not touched and keep theirs.
  f.before = f.Snapshot();
  comets = CometNames(sky);
  run = Update(f, sky, server, ElementListKind::kComets);
  EXPECT_TRUE(run.message.error);
  // Zero requests means the redirection is refused before connecting, not fetched and then
  // discarded.
  EXPECT_EQ(other.Requests("/list.txt"), 0);
  ExpectNothingChanged();
}

// Builds the update by hand because Update() passes the local server's address.
TEST_F(ElementUpdateTest, AnUnsetServerSaysItCannotConnect) {
  App();
  QNetworkAccessManager session;
  DownloadProgress progress;
  ElementUpdate update(session, progress, sky, f.data.string(), f.user.string(), "");
  std::optional<NetMessage> message;
  update.finished = [&](const NetMessage& m) { message = m; };
  update.Start(ElementListKind::kComets);
  test::RunUntil([&] { return message.has_value(); });
  ASSERT_TRUE(message.has_value());
  EXPECT_NE(message->text.find("Impossible to connect !"), std::string::npos);
  ExpectNothingChanged();
}

// Each list is looked up on its own: with one user file removed, the shipped one fills in for that
// list alone. The last load reuses the vector, so finding A10 where A20 was also shows that
// loading replaces the contents.
TEST(ElementLoaders, TheUserCopiesTakeThePlaceOfTheShippedOnesFileByFile) {
  Folders f;
  std::filesystem::remove(f.user / "asteroides2.dat");
  std::vector<AsteroidRecord> asteroids;
  ASSERT_TRUE(LoadAsteroids(f.data.string(), asteroids, f.user.string()));
  ASSERT_EQ(asteroids.size(), 9u);  // the user's 5 bright ones, the shipped 4 unusual ones
  EXPECT_EQ(asteroids[4].name, "(5) Test5");
  EXPECT_EQ(asteroids[5].name, "(100) Test100");
  std::vector<CometRecord> comets;
  ASSERT_TRUE(LoadComets(f.data.string(), comets, f.user.string()));
  ASSERT_EQ(comets.size(), 5u);  // 3 shipped and the user's 2 updates
  EXPECT_EQ(comets[3].name, "C/2026 A20 (Test)");
  ASSERT_TRUE(LoadComets(f.data.string(), comets));  // no updates folder: as shipped
  EXPECT_EQ(comets[3].name, "C/2026 A10 (Test)");
}

// The checks return how many records would be loaded, up to the capacity, and 0 for a refused
// list. Odd lines are judged by their share: 1 in 4 refuses the list, while 1 in 21 is tolerated
// and still counted.
TEST(CheckElementLists, RefusesWhatNoOrbitCanBe) {
  EXPECT_EQ(CheckCometList(test::CometList(7)), 7u);
  EXPECT_EQ(CheckCometList(test::CometList(kMaxComets + 50)), kMaxComets);
  EXPECT_EQ(CheckCometList(""), 0u);
  EXPECT_EQ(CheckCometList(test::CometList(3) + test::CometLine(9, 0.0)), 0u);     // q = 0
  EXPECT_EQ(CheckCometList(test::CometList(20) + test::CometLine(99, 0.0)), 21u);  // one odd line
  EXPECT_EQ(CheckAsteroidList(test::AsteroidList(7), kMaxAsteroids), 7u);
  EXPECT_EQ(CheckAsteroidList(test::CometList(7), kMaxAsteroids), 0u);  // no bar: nothing read
  EXPECT_EQ(CheckCometList(test::AsteroidList(20)), 0u);
}

}  // namespace
}  // namespace orbisto
