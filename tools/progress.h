#pragma once
// How far a long run has got, on one line of the terminal that stderr is: nothing for a run
// of under a second, nothing at all when stderr is no terminal (a log, a pipe, a cron job).

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace velmorin {

class ProgressLine {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  /// What is counted: "lines" or "entries", and the totals when they are known (0 when not).
  struct Counted {
    const char* items;
    std::uint64_t totalItems = 0;
    std::uint64_t totalBytes = 0;
  };

  /// Shows "NAME: ..." on err when err is a terminal; now stands in for the steady clock.
  ProgressLine(const char* name, std::FILE* err, Counted counted, Clock now = {});
  /// Clears the line, so that what follows on err starts on a clean one.
  ~ProgressLine() { Clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  /// Called for each item with the counts so far: a comparison unless a check is due, so that
  /// the clock is read every so many items or bytes, not for each line of ten million.
  void Count(std::uint64_t items, std::uint64_t bytes) {
    if (terminal_ && (items >= nextItems_ || bytes >= nextBytes_)) Look(items, bytes);
  }
  /// Takes the line away; a later Count may show it again.
  void Clear();

  /// The line for the counts, without the name: "12 of 40 entries, 0.5 MB (30 %)".
  static std::string Text(const Counted& counted, std::uint64_t items, std::uint64_t bytes);

 private:
  void Look(std::uint64_t items, std::uint64_t bytes);
  std::size_t Columns() const;
  const char* name_;
  std::FILE* err_;
  Counted counted_;
  Clock now_;
  bool terminal_;
  std::chrono::steady_clock::time_point due_;  // when the line may next be drawn
  std::uint64_t nextItems_ = 0, nextBytes_ = 0;
  std::size_t shown_ = 0;  // the columns the line on the terminal takes; 0 when none is
};

}  // namespace velmorin
