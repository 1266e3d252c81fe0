// Outside text as a message shows it: every control a terminal could act on is written out.
#include <gtest/gtest.h>

#include <string>

#include "directory/text/escape.h"

namespace velmorin {
namespace {

TEST(Escaped, WritesOutWhatATerminalWouldActOn) {
  const struct {
    std::string text, shown;
  } cases[] = {
      {"", ""},
      {"velmorin.tel", "velmorin.tel"},
      {"НОРБОЕВ кўчаси", "НОРБОЕВ кўчаси"},  // letters of any script stay
      {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
      {"\a\b\v\f\x1b[31m", "\\a\\b\\v\\f\\e[31m"},
      {std::string("\0\x01\x1f\x7f", 4), "\\x00\\x01\\x1f\\x7f"},
      {"\u0080\u009b\u009f\u00a0", "\\x80\\x9b\\x9f\u00a0"},  // the C1 controls, not what follows
      {"\xff\xc3", "\\xff\\xc3"},                             // bytes that are no UTF-8
      {"\xc3(", "\\xc3("},                                    // a stray lead, then a character
      {"back\\slash", "back\\\\slash"},                       // so an escape shown is never a name's
  };
  for (const auto& c : cases) EXPECT_EQ(Escaped(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace velmorin
