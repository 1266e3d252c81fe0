#include "directory/query/prepared_query.h"

#include "directory/query/query_words.h"
#include "directory/text/codepage.h"

namespace velmorin {

PreparedQuery::PreparedQuery(std::string_view query) {
  const std::string upper = UpperCase(query);
  words_ = SplitWords(upper);
  if (!words_.empty()) readings_ = ReadingsOf(upper, words_, Deferred::Yes);
}

}  // namespace velmorin
