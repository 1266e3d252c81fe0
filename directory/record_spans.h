#pragma once
// Where a query's words stand in the records a search finds: the spans a found record tells.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "directory/base/found_record.h"
#include "directory/query/prepared_query.h"
#include "directory/query/readings.h"

namespace velmorin {

/// The spans of one query's words, for every record of its search. Its words and readings are
/// read at the first record asked, so a search whose sink never asks reads none; ask it from
/// one thread at a time (the search hands every record over on the calling thread).
class QuerySpans final : public RecordSpans {
 public:
  /// The search's prepared query, which outlives it.
  explicit QuerySpans(const PreparedQuery& query) : query_(query) {}

  /// Exact: every occurrence of each word in the upper-cased text (they may overlap). A
  /// reading, a typo or a number: what each word matched as (MatchSpans), and whole numbers.
  std::vector<TextSpan> Of(std::string_view text, RecordKind kind) const override;

 private:
  const PreparedQuery& query_;
  mutable std::optional<Readings> readings_;  // every word read in full
  mutable std::string upper_;  // one buffer for every record
};

}  // namespace velmorin
