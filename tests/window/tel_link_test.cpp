// tel: links as desktops and telephony software write them, and the query each becomes; the
// query is then checked against the similar search's own reading of telephone numbers.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "directory/query/readings.h"
#include "window/form/tel_link.h"

namespace velmorin::testing {
namespace {

TEST(TelLink, EachFormAndTheQueryItGives) {
  const struct {
    const char* link;
    std::optional<const char*> query;
  } cases[] = {
      {"tel:+998-71-123-45-67", "+998711234567"},
      {"TEL:+998.71.123.45.67", "+998711234567"},
      {"tel:+998(71)123-45-67", "+998711234567"},
      {"tel:+998%2071%20123%2045%2067", "+998711234567"},
      {"tel:+998 71 123 45 67", "+998711234567"},
      {"tel://+998711234567", "+998711234567"},
      {"tel:+998711234567;ext=12", "+998711234567"},
      {"tel:1234567;phone-context=+998-71", "+998711234567"},
      {"tel:1234567;phone-context=%2B99871", "+998711234567"},
      {"tel:123-45-67;phone-context=example.org", "1234567"},
      {"tel:123-45-67;phone-context=71", "711234567"},
      {"tel:8-371-123-45-67", "83711234567"},
      {"tel: 123 45 67 ", "1234567"},
      {"+998 71 123 45 67", "+998711234567"},
      {"+998-71-123-45-67", "+998711234567"},
      {"tel:", std::nullopt},
      {"tel:+", std::nullopt},
      {"tel:;phone-context=+99871", std::nullopt},
      {"tel:abc", std::nullopt},
      {"tel:*100#", std::nullopt},
      {"tel:+998 71 x", std::nullopt},
      {"+", std::nullopt},
      {"+998 abc", std::nullopt},
      {"1234567", std::nullopt},
  };
  for (const auto& [link, query] : cases) {
    SCOPED_TRACE(link);
    const std::optional<QString> got = TelQuery(QString::fromUtf8(link));
    ASSERT_EQ(got.has_value(), query.has_value());
    if (!got) continue;
    EXPECT_EQ(got->toStdString(), *query);
    // The similar search reads the query as one telephone number of those digits.
    const Readings readings = QueryReadings(got->toStdString());
    ASSERT_EQ(readings.size(), 1u);
    std::string digits = *query;
    if (digits.front() == '+') digits.erase(0, 1);
    EXPECT_EQ(readings.front().digits, digits);
  }
}

}  // namespace
}  // namespace velmorin::testing
