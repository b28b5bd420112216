// The INDI stream reader, the messages the client writes, and when a followed
// object is sent again: without a server.
#include "telescope/indi_protocol.h"

#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <cmath>

#include "core/sky_state.h"
#include "link_harness.h"
#include "telescope/mount_target.h"

namespace orbisto {
namespace {

// Checks the INDI client's text handling and its follow logic on data held in memory. Received
// bytes pass through a StreamReader into its PropertyStore, which the tests query by device and
// property name; outgoing vectors are compared as complete strings. The follow test edits one
// SkyState by hand between calls to FollowGoTo::Due, which compares it with what was last sent.
// The reader and FollowGoTo both carry state from call to call, so each piece size and each follow
// case starts with a new one.
constexpr double kRad = SkyState::degToRad;

// The sign covers the whole sexagesimal value, so -0:30:00 gives -(0 + 30/60) = -0.5 although its
// first field is zero. Minutes of 75 are refused, not carried into the next unit, and so are a
// fourth field and the nan and inf that a general number reader may accept.
TEST(IndiNumber, ReadsDecimalAndSexagesimalAndRefusesTheRest) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"12.5", 12.5},
      {" -3.25 ", -3.25},
      {"12:30", 12.5},
      {"-0:30:00", -0.5},
      {"5 30", 5.5},
      {"23:59:59.5", 23.0 + 59.0 / 60 + 59.5 / 3600},
      {"1e2", 100.0},
      {"", std::nullopt},
      {"12:75", std::nullopt},
      {"abc", std::nullopt},
      {"1:2:3:4", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<double> v = indi::ParseIndiNumber(QString::fromLatin1(c.text));
    // A mismatch ends the test here, so c.value is dereferenced below only when it holds a number.
    ASSERT_EQ(v.has_value(), c.value.has_value()) << c.text;
    if (v) {
      EXPECT_NEAR(*v, *c.value, 1e-12) << c.text;
    }
  }
}

// A server's greeting as indiserver sends it, vectors of several kinds, a
// message, an update and a deletion.
const char kStream[] =
    "<defSwitchVector device=\"Mount\" name=\"CONNECTION\" state=\"Idle\" perm=\"rw\" "
    "rule=\"OneOfMany\">\n"
    "  <defSwitch name=\"CONNECT\">Off</defSwitch>\n"
    "  <defSwitch name=\"DISCONNECT\">On</defSwitch>\n"
    "</defSwitchVector>\n"
    "<defNumberVector device=\"Mount\" name=\"EQUATORIAL_EOD_COORD\" state=\"Idle\" perm=\"rw\">\n"
    "  <defNumber name=\"RA\" format=\"%010.6m\" min=\"0\" max=\"24\" step=\"0\">\n"
    "      5:30:00\n"
    "  </defNumber>\n"
    "  <defNumber name=\"DEC\" format=\"%010.6m\" min=\"-90\" max=\"90\" step=\"0\">-12.25"
    "</defNumber>\n"
    "</defNumberVector>\n"
    "<message device=\"Mount\" timestamp=\"2026-12-18T05:00:00\" message=\"Slewing &amp; "
    "tracking\"/>\n"
    "<setNumberVector device=\"Mount\" name=\"EQUATORIAL_EOD_COORD\" state=\"Busy\">\n"
    "  <oneNumber name=\"DEC\">45.5</oneNumber>\n"
    "</setNumberVector>\n"
    "<setNumberVector device=\"Mount\" name=\"UNKNOWN\" state=\"Ok\">"
    "<oneNumber name=\"X\">1</oneNumber></setNumberVector>\n"
    "<defTextVector device=\"Other\" name=\"DRIVER_INFO\" state=\"Idle\" perm=\"ro\">"
    "<defText name=\"DRIVER_NAME\">CCD &lt;x&gt;</defText></defTextVector>\n"
    "<delProperty device=\"Other\"/>\n";

TEST(IndiStream, ReadsTheSameStoreInWholeOrInPiecesOfAnySize) {
  // 100000 exceeds the stream's length and feeds it in one call; 1 cuts inside tags, numbers and
  // entities, so the reader has to keep unfinished input between calls.
  for (const int piece : {100000, 1, 7, 64}) {
    indi::StreamReader reader;
    std::vector<std::string> messages;
    reader.onMessage = [&](const QString&, const QString& m) {
      messages.push_back(m.toStdString());
    };
    const QByteArray all(kStream);
    for (qsizetype at = 0; at < all.size(); at += piece)
      ASSERT_TRUE(reader.Feed(all.mid(at, piece))) << piece;
    const indi::PropertyStore& store = reader.Store();
    const indi::Property* connection = store.Find("Mount", "CONNECTION");
    ASSERT_NE(connection, nullptr) << piece;
    EXPECT_EQ(connection->kind, indi::Kind::kSwitch);
    EXPECT_EQ(connection->rule, "OneOfMany");
    EXPECT_FALSE(connection->SwitchOn("CONNECT"));
    EXPECT_TRUE(connection->SwitchOn("DISCONNECT"));
    const indi::Property* eq = store.Find("Mount", "EQUATORIAL_EOD_COORD");
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ(eq->state, indi::State::kBusy);
    // The update names DEC alone: RA keeps the 5:30:00 of its definition, read as 5.5 despite the
    // line breaks around it, while DEC goes from -12.25 to 45.5. The fallback of -1 makes a
    // missing element fail the comparison.
    EXPECT_DOUBLE_EQ(eq->Number("RA").value_or(-1), 5.5);
    EXPECT_DOUBLE_EQ(eq->Number("DEC").value_or(-1), 45.5);
    // A set vector changes what a def vector has introduced; it does not create a property.
    EXPECT_EQ(store.Find("Mount", "UNKNOWN"), nullptr);
    // The deletion carries no property name, so it takes the whole device with it.
    EXPECT_FALSE(store.HasDevice("Other"));
    EXPECT_EQ(store.Devices(), std::vector<QString>{"Mount"});
    EXPECT_EQ(messages, std::vector<std::string>{"Slewing & tracking"});
  }
}

TEST(IndiStream, StopsAtWhatIsNotXmlAndBoundsWhatItKeeps) {
  indi::StreamReader broken;
  EXPECT_FALSE(broken.Feed("<defTextVector device=\"a\" name=\"b\"></wrong>"));
  EXPECT_TRUE(broken.Failed());
  // Failure is final for this reader: even a well-formed stream is refused afterwards.
  EXPECT_FALSE(broken.Feed(kStream));

  // A text far longer than any property needs is cut.
  indi::StreamReader reader;
  const QByteArray huge(1 << 20, 'x');
  // Cutting the 1048576 characters is not a failure: Feed still returns true and the property
  // stays in the store.
  ASSERT_TRUE(reader.Feed("<defTextVector device=\"a\" name=\"b\"><defText name=\"t\">" + huge +
                          "</defText></defTextVector>"));
  const indi::Property* p = reader.Store().Find("a", "b");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->elements.at(0).value.size(), indi::kMaxTextLength);
}

TEST(IndiMessages, AreTheVectorsTheStandardNamesAndReadBack) {
  // Quotation marks in the device name must be escaped, or they would end the attribute early.
  // Numbers carry up to 12 significant digits, so 5.123456789012 loses its last one, and -12.5
  // gets no padding zeros.
  const QByteArray n = indi::NewNumberVector("Mount \"1\"", "EQUATORIAL_EOD_COORD",
                                             {{"RA", 5.123456789012}, {"DEC", -12.5}});
  EXPECT_EQ(n.toStdString(),
            "<newNumberVector device=\"Mount &quot;1&quot;\" name=\"EQUATORIAL_EOD_COORD\">"
            "<oneNumber name=\"RA\">5.12345678901</oneNumber>"
            "<oneNumber name=\"DEC\">-12.5</oneNumber></newNumberVector>\n");
  EXPECT_EQ(indi::NewSwitchVector("M", "ON_COORD_SET", {{"SYNC", true}}).toStdString(),
            "<newSwitchVector device=\"M\" name=\"ON_COORD_SET\">"
            "<oneSwitch name=\"SYNC\">On</oneSwitch></newSwitchVector>\n");
  EXPECT_EQ(indi::NewTextVector("M", "TIME_UTC", {{"UTC", "2026-12-18T05:00:00"}, {"OFFSET", "1"}})
                .toStdString(),
            "<newTextVector device=\"M\" name=\"TIME_UTC\">"
            "<oneText name=\"UTC\">2026-12-18T05:00:00</oneText>"
            "<oneText name=\"OFFSET\">1</oneText></newTextVector>\n");
  EXPECT_EQ(indi::GetProperties().toStdString(), "<getProperties version=\"1.7\"/>\n");
  EXPECT_EQ(indi::GetProperties("M").toStdString(),
            "<getProperties version=\"1.7\" device=\"M\"/>\n");
}

// The follow's go-tos over a clock that moves the body by a set step.
TEST(FollowGoTo, SendsAMovingBodyAgainPastTheThresholdAFixedPointOnce) {
  SkyState sky;
  sky.planetLibrary = std::make_shared<testing::FixedTheory>();
  sky.year = 2026, sky.month = 12, sky.day = 18, sky.hour = 6;
  ComputeSkyState(sky);
  const struct {
    int object;
    double stepArcmin;  // the body's motion between two exchanges
    int exchanges;
    int expected;  // go-tos sent
  } cases[] = {
      {kMoon, 0.4, 10, 4},  // 0.4' a step: at 0, then 1.2', 2.4', 3.6'
      {kMoon, 2.0, 5, 5},   // every exchange
      {kMoon, 0.0, 5, 1},   // still
      {-1, 2.0, 5, 1},      // a fixed point: once, whatever the clock
  };
  for (const auto& c : cases) {
    FollowGoTo follow;
    sky.followOn = true;
    sky.followedObject = c.object;
    sky.followRightAscension = 1.0;
    sky.followDeclination = 0.2;
    // The previous case left the Moon displaced, so it goes back to the start.
    sky.bodies[kMoon].rightAscension = 1.0;
    sky.bodies[kMoon].declination = 0.2;
    int sent = 0;
    for (int i = 0; i < c.exchanges; ++i) {
      MountTarget t;
      // The distance counts from the last place sent, not from the previous exchange: with 0.4'
      // steps, 0.8' is not yet enough and 1.2' is. Measured from one exchange to the next, 0.4'
      // would never lead to a second go-to.
      if (follow.Due(sky, &t)) {
        ++sent;
        if (c.object == kMoon) {
          EXPECT_DOUBLE_EQ(t.rightAscension, sky.bodies[kMoon].rightAscension);
        }
      }
      // Dividing by the cosine of the declination makes the motion on the sky equal to the wanted
      // step: at 0.2 rad the cosine is about 0.980, so 0.4' on the sky takes about 0.408' of right
      // ascension.
      sky.bodies[kMoon].rightAscension += c.stepArcmin / 60 * kRad / std::cos(0.2);
    }
    EXPECT_EQ(sent, c.expected) << c.object << " " << c.stepArcmin;
    EXPECT_EQ(follow.Count(), c.expected);
  }
  // Another object followed without the follow turned off is a new follow;
  // the follow turned off forgets it.
  FollowGoTo follow;
  MountTarget t;
  sky.followedObject = -1;
  EXPECT_TRUE(follow.Due(sky, &t));
  EXPECT_FALSE(follow.Due(sky, &t));
  // followedObject stays -1; moving the point by 0.1 rad, about 5.7 degrees, is enough to make it
  // a new follow.
  sky.followRightAscension += 0.1;
  EXPECT_TRUE(follow.Due(sky, &t));
  sky.followOn = false;
  EXPECT_FALSE(follow.Due(sky, &t));
  sky.followOn = true;
  // The coordinates are those of the last go-to, yet it is due again, because the call with the
  // follow off cleared the memory.
  EXPECT_TRUE(follow.Due(sky, &t));
}

}  // namespace
}  // namespace orbisto
