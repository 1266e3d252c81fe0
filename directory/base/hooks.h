#pragma once
// The tests' ways into a search: paths a working system seldom takes (a thread that will not
// start, a buffer that cannot be had) and what they may see of its parts beyond their
// production interfaces. No caller of the program sets them; they stay out of the options.

#include <cstddef>
#include <functional>

namespace velmorin {

/// What a search calls at the points a test stands in for the system's failures there, and the
/// tests' way into the parts of a search (a part lets it in by naming it a friend).
/// Empty members are not called; a search without hooks takes an empty set.
struct SearchHooks {
  /// Called on the calling thread before each thread of a search in ranges is started, with
  /// its number from 0; a throw of std::system_error there stands for a thread the system
  /// would not start.
  std::function<void(unsigned thread)> threadStarting = nullptr;
  /// Called on the thread numbered thread (from 0) of a search in ranges before it takes a
  /// buffer of its own: its window, its matcher (at its first scan), each chunk of lines it
  /// allocates; a throw of std::bad_alloc there stands for memory the system would not give.
  std::function<void(unsigned thread)> bufferTaking = nullptr;

  /// The index, among the query's words, of the word whose needles lead a similar or a typo
  /// match (SimilarWords, TypoWords).
  template <class Match>
  static std::size_t LeadWord(const Match& match) {
    return match.leadWord_;
  }
  /// How many words' readings a similar or a typo match has taken so far: the words read to
  /// choose the lead, and the pending ones as its records reached them.
  template <class Match>
  static std::size_t ReadWords(const Match& match) {
    return match.read_;
  }
  /// How many words' needles a typo match weighed over the sample (at most SampledWords).
  template <class Match>
  static std::size_t Weighed(const Match& match) {
    return match.weighed();
  }
};

}  // namespace velmorin
