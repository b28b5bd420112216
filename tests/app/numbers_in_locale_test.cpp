// The headless commands' numbers (JSON out, options in) keep their decimal
// point when the program runs in a decimal-comma locale.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "app/cli_options.h"
#include "app/sky_json.h"
#include "core/sky_state.h"
#include "decimal_comma.h"

namespace orbisto {
namespace {

TEST(NumbersInLocale, JsonAndOptionsUnderADecimalCommaLocale) {
  testing::DecimalCommaLocale german;
  ORBISTO_REQUIRE_DECIMAL_COMMA(german);

  SkyState s;
  s.julianDay = 2460390.4274305557;
  s.obliquity = 0.40903;
  const std::string json = SkyStateToJson(s, {});
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << json.substr(0, 200);
  const QJsonObject top = doc.object();
  EXPECT_EQ(top.value("julianDay").toDouble(), s.julianDay);
  EXPECT_EQ(top.value("obliquity").toDouble(), s.obliquity);

  double x = 0;
  ASSERT_TRUE(ParseReal("48.85", &x));
  EXPECT_EQ(x, 48.85);
  EXPECT_FALSE(ParseReal("48,85", &x));
  ObservationOptions o;
  ASSERT_TRUE(ParseIsoLocalTime("2024-01-15T21:00:12.5", o));
  EXPECT_EQ(o.second, 12.5);
}

}  // namespace
}  // namespace orbisto
