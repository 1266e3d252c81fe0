#include "directory/scan/typo_words.h"

#include <algorithm>

#include "directory/query/query_words.h"
#include "directory/scan/record_matcher_impl.h"
#include "directory/text/codec.h"
#include "directory/text/codepage.h"

namespace velmorin {
namespace {

// What searching for the needles costs over the sample: one per hit, and one per 2 KiB for
// each needle (as for the similar words' lead).
std::size_t TypoCost(const std::vector<std::string>& needles, std::string_view sample) {
  std::size_t count = 0;
  const char* const end = sample.data() + sample.size();
  for (const std::string& n : needles) {
    const Finder f(n);
    for (const char* p = sample.data(); (p = f.Find(p, end)) != nullptr; p += f.size()) ++count;
  }
  return count + needles.size() * (sample.size() / 2048);
}

bool InNoRecord(const std::string& stored) { return stored.find(RecordSeparator) != std::string::npos; }

// The needles, none inside another (shorter ones kept).
std::vector<std::string> Fewest(std::vector<std::string> needles) {
  std::sort(needles.begin(), needles.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  needles.erase(std::unique(needles.begin(), needles.end()), needles.end());
  std::vector<std::string> kept;
  for (std::string& s : needles) {
    if (std::none_of(kept.begin(), kept.end(), [&](const std::string& k) { return s.find(k) != std::string::npos; })) {
      kept.push_back(std::move(s));
    }
  }
  return kept;
}

}  // namespace

bool MayHaveTypo(const Readings& readings, unsigned char shift) {
  bool longWord = false;
  for (const WordReadings& word : readings) {
    if (!word.digits.empty()) continue;
    if (MatchesNothing(word.texts.front(), shift)) return false;
    longWord = longWord || std::any_of(word.texts.begin(), word.texts.end(),
                                       [](const std::string& t) { return t.size() >= MinTypoWord; });
  }
  return longWord;
}

std::vector<std::string> TypoReadings(const WordReadings& word) {
  // The likeliest readings first, while their needles fit (the first always).
  std::vector<std::string> kept, needles;
  for (const std::string& text : word.texts) {
    std::vector<std::string> more = needles;
    if (text.size() >= MinTypoWord) {
      for (std::string& piece : TypoPieces(text)) more.push_back(std::move(piece));
    } else {
      more.push_back(text);
    }
    more = Fewest(std::move(more));
    // The shorter a piece, the more records hold it: each candidate it finds costs.
    std::size_t weight = 0;
    for (const std::string& needle : more) weight += needle.size() <= 2 ? 3 : needle.size() == 3 ? 2 : 1;
    if (weight > MaxTypoNeedles && !kept.empty()) break;
    needles = std::move(more);
    kept.push_back(text);
  }
  return kept;
}

std::vector<std::string> TypoPieces(std::string_view reading, std::size_t k) {
  if (k == SIZE_MAX) k = reading.size() / 2;
  return {std::string(reading.substr(0, k)), std::string(reading.substr(k + 1))};
}

namespace {

// Where to split a reading: any letter left out between the pieces finds the same records,
// so the one whose pieces are rarest in the sample (each of two letters or more), the middle
// at a tie.
std::size_t Split(const std::string& text, unsigned char shift, std::string_view sample) {
  constexpr std::size_t SplitSample = 64 << 10;
  sample = sample.substr(0, std::min(sample.size(), SplitSample));
  std::size_t best = text.size() / 2, bestCost = SIZE_MAX;
  for (std::size_t k = 2; k + 3 <= text.size(); ++k) {
    const std::size_t cost = TypoCost(StoredWords(TypoPieces(text, k), shift), sample);
    if (cost < bestCost || (cost == bestCost && k == text.size() / 2)) {
      bestCost = cost;
      best = k;
    }
  }
  return best;
}

}  // namespace

TypoWords::TypoWords(const TypoWords& other)
    : words_(other.words_), leadWord_(other.leadWord_), uses_(other.uses_),
      set_(other.set_ ? std::make_unique<FinderSet>(*other.set_) : nullptr), decode_(other.decode_),
      maxRecordSize_(other.maxRecordSize_),
      line_(other.line_ ? std::make_unique_for_overwrite<char[]>(maxRecordSize_) : nullptr) {
  if (set_) set_->Restart();
}

TypoWords::TypoWords(const Readings& readings, unsigned char shift, std::string_view sample, std::size_t maxRecordSize)
    : decode_(shift), maxRecordSize_(maxRecordSize) {
  sample = sample.substr(0, std::min(sample.size(), LeadSample));
  bool numbers = false;
  std::vector<std::vector<std::string>> needles;  // each word's, in stored form
  for (const WordReadings& r : readings) {
    Word& w = words_.emplace_back();
    std::vector<std::string>& mine = needles.emplace_back();
    if (!r.digits.empty()) {
      w.number = r;
      numbers = true;
      continue;
    }
    if (r.texts.front().find(UnmappableMark) != std::string::npos) return;  // in no record
    for (const std::string& text : TypoReadings(r)) {
      const std::string stored = StoredWords({text}, shift).front();
      if (InNoRecord(stored)) continue;
      if (text.size() < MinTypoWord) {
        w.exact.emplace_back(stored);
        mine.push_back(stored);
        continue;
      }
      // Stored, the reading runs backwards: the display's end piece starts it.
      const std::vector<std::string> pieces = StoredWords(TypoPieces(text, Split(text, shift, sample)), shift);
      if (InNoRecord(pieces[0]) || InNoRecord(pieces[1])) continue;
      w.typo.push_back(Reading{stored, {Finder(pieces[1]), Finder(pieces[0])}});
      mine.insert(mine.end(), pieces.begin(), pieces.end());
    }
    mine = Fewest(std::move(mine));
    if (mine.empty()) return;  // this word is in no record, so neither is the query
  }
  if (numbers) line_ = std::make_unique_for_overwrite<char[]>(maxRecordSize);
  // The lead: the word whose needles cost least over the sample; numbers never lead.
  std::size_t best = SIZE_MAX, sampled = 0;
  for (std::size_t i = 0; i < words_.size(); ++i) {
    if (needles[i].empty() || sampled++ == SampledWords) continue;
    const std::size_t cost = TypoCost(needles[i], sample);
    if (cost < best) {
      best = cost;
      leadWord_ = i;
    }
  }
  if (best == SIZE_MAX) return;
  // The lead searches each piece and short reading of its word once, knowing what each is.
  std::vector<std::string> lead;
  const auto add = [&](const std::string& needle, Use use) {
    const auto at = std::find(lead.begin(), lead.end(), needle);
    if (at == lead.end()) {
      lead.push_back(needle);
      uses_.push_back({use});
    } else {
      uses_[static_cast<std::size_t>(at - lead.begin())].push_back(use);
    }
  };
  const Word& w = words_[leadWord_];
  for (const Finder& f : w.exact) add(f.needle(), Use{0, Use::Whole});
  for (std::size_t i = 0; i < w.typo.size(); ++i) {
    add(w.typo[i].pieces[0].needle(), Use{i, Use::Start});
    add(w.typo[i].pieces[1].needle(), Use{i, Use::End});
  }
  set_ = std::make_unique<FinderSet>(lead);
}

// Whether the lead word may stand about a hit: a typo reading of length n starts at a hit of
// its start piece, or ends where its end piece does, as n, n - 1 or n + 1 bytes. Bytes not
// held yet, or no longer, leave it to the record test.
bool TypoWords::MayStandAt(const RollingWindow& window, const char* hit, const char* end) const {
  const char* const held = window.At(window.origin());
  const Word& w = words_[leadWord_];
  for (const Use& use : uses_[set_->hitIndex()]) {
    if (use.kind == Use::Whole) return true;
    const Reading& r = w.typo[use.reading];
    const std::size_t longest = r.stored.size() + 1;
    if (use.kind == Use::Start) {
      const auto avail = static_cast<std::size_t>(end - hit);
      if (avail < longest || OneEditFrom(r.stored, hit, avail)) return true;
    } else {
      const char* const to = hit + r.pieces[1].size();
      const auto avail = static_cast<std::size_t>(to - held);
      if (avail < longest || OneEditTo(r.stored, to, avail)) return true;
    }
  }
  return false;
}

const char* TypoWords::Find(const RollingWindow& window, const char* begin, const char* end) {
  for (const char* p = begin;;) {
    const char* const hit = set_->Find(window, p, end);
    if (hit == nullptr || MayStandAt(window, hit, end)) return hit;
    p = hit + 1;
  }
}

// Reversed, a typo is still one typo, so the stored reading is sought in the stored record.
// A text with one typo from it starts with its start piece or ends with its end piece; so
// from each place of either, the text of the reading's length, one less or one more.
bool TypoWords::Reading::Within(std::string_view record) const {
  const char* const begin = record.data();
  const char* const end = begin + record.size();
  for (const char* p = begin; (p = pieces[0].Find(p, end)) != nullptr; ++p) {
    if (OneEditFrom(stored, p, static_cast<std::size_t>(end - p))) return true;
  }
  for (const char* p = begin; (p = pieces[1].Find(p, end)) != nullptr; ++p) {
    const char* const to = p + pieces[1].size();
    if (OneEditTo(stored, to, static_cast<std::size_t>(to - begin))) return true;
  }
  return false;
}

bool TypoWords::Holds(std::string_view record) {
  for (const Word& w : words_) {
    if (!w.number.digits.empty()) continue;
    const bool found =
        std::any_of(w.exact.begin(), w.exact.end(), [&](const Finder& f) { return f.In(record); }) ||
        std::any_of(w.typo.begin(), w.typo.end(), [&](const Reading& r) { return r.Within(record); });
    if (!found) return false;
  }
  bool decoded = false;
  for (const Word& w : words_) {
    if (w.number.digits.empty()) continue;
    if (!decoded) {
      decode_(record.data(), record.size(), line_.get());
      decoded = true;
    }
    if (!FindNumber(std::string_view(line_.get(), record.size()), w.number)) return false;
  }
  return true;
}

template class BasicRecordMatcher<TypoWords>;

}  // namespace velmorin
