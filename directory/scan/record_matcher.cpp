#include "directory/scan/record_matcher.h"
#include "directory/scan/record_matcher_impl.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "directory/text/codec.h"
#include "directory/base/error.h"
#include "directory/scan/separators.h"

namespace velmorin {
namespace {

// Indexes of the distinct words, longest first; equal words side by side before they merge.
std::vector<std::size_t> DistinctLongestFirst(const std::vector<std::string>& words) {
  std::vector<std::size_t> order(words.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    const std::string &u = words[x], &v = words[y];
    return u.size() != v.size() ? u.size() > v.size() : u < v;
  });
  order.erase(
      std::unique(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return words[x] == words[y]; }),
      order.end());
  return order;
}

}  // namespace

std::optional<std::size_t> ChooseLead(const std::vector<std::string>& words, std::string_view sample) {
  for (const std::string& w : words) {
    if (w.find(RecordSeparator) != std::string::npos) return std::nullopt;
  }
  sample = sample.substr(0, std::min(sample.size(), LeadSample));
  // Only the longest few distinct words are counted, so a query of very many words costs no
  // more than a few passes over the sample; occurrences are counted without overlap, so a
  // pass costs one search of the sample whatever the word.
  const std::vector<std::size_t> order = DistinctLongestFirst(words);
  std::size_t lead = order.front(), leadCount = SIZE_MAX;
  const char* const end = sample.data() + sample.size();
  for (std::size_t rank = 0; rank < std::min(order.size(), SampledWords); ++rank) {
    const std::size_t i = order[rank];
    const Finder finder(words[i]);
    std::size_t count = 0;
    for (const char* p = sample.data(); count <= leadCount && (p = finder.Find(p, end)) != nullptr;
         p += finder.size()) {
      ++count;
    }
    if (count < leadCount) {
      lead = i;
      leadCount = count;
    }
  }
  return lead;
}

ExactWords::ExactWords(const std::vector<std::string>& words, std::string_view sample) {
  const std::optional<std::size_t> lead = ChooseLead(words, sample);
  if (!lead) return;
  lead_.emplace(words[*lead]);
  for (const std::size_t i : DistinctLongestFirst(words)) {
    // A word inside the lead is held by every record that holds the lead; longer words
    // first, since they reject a candidate soonest.
    if (lead_->needle().find(words[i]) == std::string::npos) others_.emplace_back(words[i]);
  }
}

template class BasicRecordMatcher<ExactWords>;

}  // namespace velmorin
