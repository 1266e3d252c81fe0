// One typo: a letter missing, extra or wrong, or two neighbours swapped.
#include "directory/query/typos.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "directory/query/query_words.h"
#include "directory/query/telephone_numbers.h"

namespace velmorin {

bool ForgivesTypo(std::string_view reading) {
  if (reading.size() < MinTypoWord) return false;
  return std::any_of(reading.begin(), reading.end(), [](char c) {
    return !(c >= '0' && c <= '9') && !IsQueryBlank(c) && NumberJoiners.find(c) == std::string_view::npos;
  });
}

bool WithinOneEdit(std::string_view a, std::string_view b) {
  if (a.size() < b.size()) std::swap(a, b);
  if (a.size() - b.size() > 1) return false;
  std::size_t i = 0;
  while (i < b.size() && a[i] == b[i]) ++i;
  if (i == b.size()) return true;                                  // equal, or one extra at the end
  if (a.size() > b.size()) return a.substr(i + 1) == b.substr(i);  // one extra
  if (a.substr(i + 1) == b.substr(i + 1)) return true;             // one wrong
  return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] && a.substr(i + 2) == b.substr(i + 2);  // swapped
}

namespace {

// Whether a window of n - 1, n or n + 1 bytes (of most at hand) is within one edit of a
// pattern of n, told by how far the two agree from the side the windows share (same, for all
// three) and from their other ends (other(size, cap)): n bytes with one wrong agree over n - 1
// of them, one extra over n, one missing over n - 1; two neighbours swapped over n - 2, the
// swap (swapped(i), read from the shared side) being where they stop agreeing.
template <class Other, class Swapped>
bool OneEditWindows(std::size_t n, std::size_t most, std::size_t same, const Other& other, const Swapped& swapped) {
  if (n == 0 || most + 1 < n) return false;
  for (std::size_t size = n - 1; size <= n + 1 && size <= most; ++size) {
    const std::size_t cap = std::min(n, size), a = std::min(same, cap), b = other(size, cap);
    if (a + b >= (size > n ? n : n - 1)) return true;
    if (size == n && a + b + 2 == n && swapped(a)) return true;
  }
  return false;
}

}  // namespace

bool OneEditFrom(std::string_view pattern, const char* from, std::size_t avail) {
  const std::size_t n = pattern.size(), most = std::min(avail, n + 1);
  std::size_t same = 0;
  while (same < std::min(n, most) && from[same] == pattern[same]) ++same;
  const auto other = [&](std::size_t size, std::size_t cap) {
    std::size_t k = 0;
    while (k < cap && from[size - 1 - k] == pattern[n - 1 - k]) ++k;
    return k;
  };
  const auto swapped = [&](std::size_t i) { return from[i] == pattern[i + 1] && from[i + 1] == pattern[i]; };
  return OneEditWindows(n, most, same, other, swapped);
}

bool OneEditTo(std::string_view pattern, const char* to, std::size_t avail) {
  const std::size_t n = pattern.size(), most = std::min(avail, n + 1);
  const auto back = [&](std::size_t i) { return *(to - 1 - i); };  // the i-th byte before to
  std::size_t same = 0;
  while (same < std::min(n, most) && back(same) == pattern[n - 1 - same]) ++same;
  const auto other = [&](std::size_t size, std::size_t cap) {
    const char* const start = to - size;
    std::size_t k = 0;
    while (k < cap && start[k] == pattern[k]) ++k;
    return k;
  };
  const auto swapped = [&](std::size_t i) {
    return back(i) == pattern[n - 2 - i] && back(i + 1) == pattern[n - 1 - i];
  };
  return OneEditWindows(n, most, same, other, swapped);
}

// The edit distance of pattern to the best text ending at each place (a missing, extra or
// wrong letter, or two neighbours swapped, costing one each), column by column, capped at 2;
// at the first place it is 1 or less, the match's start is one of three.
std::optional<Span> FindWithTypo(std::string_view text, std::string_view pattern) {
  const std::size_t n = pattern.size();
  if (n == 0) return Span{0, 0};
  thread_local std::vector<std::uint8_t> columns;
  columns.resize(3 * (n + 1));
  std::uint8_t* before = columns.data();  // the column two places back
  std::uint8_t* last = before + (n + 1);  // the column one place back
  std::uint8_t* now = last + (n + 1);
  for (std::size_t i = 0; i <= n; ++i) last[i] = static_cast<std::uint8_t>(std::min<std::size_t>(i, 2));
  for (std::size_t j = 1; j <= text.size(); ++j) {
    now[0] = 0;
    for (std::size_t i = 1; i <= n; ++i) {
      unsigned v = std::min({last[i - 1] + (pattern[i - 1] != text[j - 1] ? 1u : 0u), last[i] + 1u, now[i - 1] + 1u});
      if (i > 1 && j > 1 && pattern[i - 1] == text[j - 2] && pattern[i - 2] == text[j - 1])
        v = std::min(v, before[i - 2] + 1u);
      now[i] = static_cast<std::uint8_t>(std::min(v, 2u));
    }
    if (now[n] <= 1) {
      for (std::size_t size : {n, n - 1, n + 1}) {
        if (size <= j && WithinOneEdit(pattern, text.substr(j - size, size))) return Span{j - size, size};
      }
    }
    std::uint8_t* const free = before;
    before = last;
    last = now;
    now = free;
  }
  return std::nullopt;
}

}  // namespace velmorin
