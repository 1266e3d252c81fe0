#pragma once
// What the tests may see of a search's parts beyond their production interfaces, in one place,
// so that no production interface carries a test's way in.

#include <cstddef>

namespace velmorin {

/// The tests' way into the parts of a search. A part lets it in by naming it a friend.
struct SearchHooks {
  /// The index, among the query's words, of the word whose needles lead a similar or a typo
  /// match (SimilarWords, TypoWords).
  template <class Match>
  static std::size_t LeadWord(const Match& match) {
    return match.leadWord_;
  }
};

}  // namespace velmorin
