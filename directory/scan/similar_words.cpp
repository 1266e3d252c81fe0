#include "directory/scan/similar_words.h"

#include <algorithm>
#include <cstring>

#include "directory/text/codec.h"
#include "directory/text/codepage.h"
#include "directory/base/avx2.h"
#include "directory/scan/find_avx2.h"
#include "directory/scan/needles.h"
#include "directory/scan/record_matcher_impl.h"
#include "directory/query/query_words.h"

namespace velmorin {
namespace {

// The lead is chosen by an estimate of its cost over the sample: two per hit (a candidate
// record found, cut out and tested for every reading), and for each reading searched, one per
// this many bytes (a pass of the vector finder over cached bytes costs about half a candidate
// per 2 KiB: measured on the 256 MiB demo, Toshyrov's four needles of no hit beat two of a
// common piece, ТОШ).
constexpr std::size_t BytesPerCandidate = 2048;

// What searching for the needles costs over the sample, in candidates.
std::size_t Cost(const std::vector<Finder>& needles, std::string_view sample) {
  return 2 * CountHits(needles, sample) + needles.size() * (sample.size() / BytesPerCandidate);
}

}  // namespace

std::vector<std::string> LeadNeedles(const WordReadings& word, unsigned char shift, std::string_view sample,
                                     bool& whole) {
  // Readings of one length that differ only in letters people confuse (Е Ё Э; О У Ў; И Й Ы
  // and the signs) form a group, searched by a window of places where they differ little:
  // one search for each different text the readings have there, rather than one per reading.
  static const std::string Letters = *Utf8ToCp1251("ЁЭЎОЙЫЬЪ"), Keys = *Utf8ToCp1251("ЕЕУУИИИИ");
  const auto key = [&](std::string text) {
    for (char& c : text) {
      if (const std::size_t at = Letters.find(c); at != std::string::npos) c = Keys[at];
    }
    return text;
  };
  std::vector<std::vector<std::string>> groups;
  std::vector<std::string> keys;
  for (const std::string& text : word.texts) {
    if (InNoRecord(StoredWords({text}, shift).front())) continue;
    const std::string k = key(text);
    const auto at = std::find(keys.begin(), keys.end(), k);
    if (at == keys.end()) {
      keys.push_back(k);
      groups.push_back({text});
    } else {
      groups[static_cast<std::size_t>(at - keys.begin())].push_back(text);
    }
  }
  whole = true;
  std::vector<std::string> needles;
  for (const auto& group : groups) {
    // The group's texts over the window [at, at + size), each once.
    const auto windowOf = [&](std::size_t at, std::size_t size) {
      std::vector<std::string> texts;
      for (const std::string& g : group) {
        std::string part = g.substr(at, size);
        if (std::find(texts.begin(), texts.end(), part) == texts.end()) texts.push_back(std::move(part));
      }
      return texts;
    };
    const std::size_t length = group.front().size();
    std::vector<std::vector<std::string>> choices = {windowOf(0, length)};  // the readings whole
    // For each bound on the searches, the longest window within it (a word this long is no
    // name: its readings are searched whole).
    constexpr std::size_t MaxWindowWord = 64;
    for (std::size_t most = 1; group.size() > 1 && length <= MaxWindowWord && most < group.size(); most *= 2) {
      bool done = false;
      for (std::size_t size = length - 1; size > 0 && !done; --size) {
        for (std::size_t at = 0; at + size <= length && !done; ++at) {
          std::vector<std::string> texts = windowOf(at, size);
          if (texts.size() > most) continue;
          if (std::find(choices.begin(), choices.end(), texts) == choices.end()) choices.push_back(std::move(texts));
          done = true;
        }
      }
    }
    // The choice that costs least over the sample.
    std::size_t best = 0, bestCost = SIZE_MAX;
    for (std::size_t i = 0; i < choices.size(); ++i) {
      std::vector<Finder> finders;
      for (const std::string& stored : StoredWords(choices[i], shift)) finders.emplace_back(stored);
      const std::size_t cost = Cost(finders, sample);
      if (cost < bestCost) {
        bestCost = cost;
        best = i;
      }
    }
    whole = whole && best == 0;
    needles.insert(needles.end(), choices[best].begin(), choices[best].end());
  }
  return Minimal(StoredWords(needles, shift));
}

std::vector<std::string> StoredReadings(const WordReadings& word, unsigned char shift) {
  std::vector<std::string> stored = StoredWords(word.texts, shift);
  // A reading with a separator in stored form is in no record.
  std::erase_if(stored, InNoRecord);
  return Minimal(std::move(stored));
}

FinderSet::FinderSet(const std::vector<std::string>& needles, Way way) {
  for (const std::string& n : needles) finders_.emplace_back(n);
  Build(way);
}

FinderSet::FinderSet(std::vector<Finder> finders, Way way) : finders_(std::move(finders)) { Build(way); }

FinderSet::FinderSet(const FinderSet& other)
    : finders_(other.finders_), known_(other.known_), hitSize_(other.hitSize_), hitIndex_(other.hitIndex_),
      maxSize_(other.maxSize_), tables_(other.tables_), bucket_(other.bucket_) {
  View();
}

// The needles' bytes as the kernel reads them, where this set's copies live.
void FinderSet::View() {
  views_.clear();
  if (bucket_.empty()) return;
  for (const Finder& f : finders_) views_.push_back({f.needle().data(), f.size(), f.gap()});
}

void FinderSet::Build(Way way) {
  for (const Finder& f : finders_) maxSize_ = std::max(maxSize_, f.size());
  known_.assign(finders_.size(), Known{NoHit, 0});
  if (way == Way::EachOnItsOwn || finders_.empty() || !simd::Avx2Supported()) return;
  // Each needle is tested at its first, middle and last bytes, as its own filter tests
  // them (the middle moved off a gap): its first bytes alone are often a common ending (the
  // words are stored reversed), shared by most of the needles. A vector's loads are the
  // offsets of all of them; when those are as many as the needles (each costs about what a
  // needle's own filter does), every needle is tested at the shortest one's first, middle
  // and last bytes instead, when that one is long enough for those to lie apart.
  constexpr std::size_t Buckets = simd::NibbleTables::Buckets, MostOffsets = simd::NibbleTables::MostOffsets;
  std::size_t shortest = SIZE_MAX;
  for (const Finder& f : finders_) shortest = std::min(shortest, f.size());
  std::vector<std::vector<std::size_t>> tested;
  std::vector<std::size_t> offsets;
  const auto test = [&](bool own) {
    tested.clear();
    offsets.clear();
    for (const Finder& f : finders_) {
      const std::size_t size = own ? f.size() : std::max<std::size_t>(shortest, 3);
      const std::size_t mid = own ? simd::FilterMiddle(size, f.gap()) : size / 2;
      std::vector<std::size_t>& mine = tested.emplace_back(std::vector<std::size_t>{0, mid, size - 1});
      std::erase_if(mine, [&](std::size_t o) { return o >= f.size() || o == f.gap(); });  // any byte there
      std::sort(mine.begin(), mine.end());
      mine.erase(std::unique(mine.begin(), mine.end()), mine.end());
      offsets.insert(offsets.end(), mine.begin(), mine.end());
    }
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
  };
  // Needles share a bucket only with needles tested at the same offsets (where one tests
  // none, its bucket passes any byte), each such group in a bucket or more by its size; in a
  // group, needles alike in their tested bytes share, so a bucket passes few places that
  // none of its needles has: sorted by those bytes, then cut in equal runs. False when there
  // are more groups than buckets.
  const auto share = [&] {
    std::vector<std::vector<std::size_t>> groups;  // needles, by their tested offsets
    for (std::size_t i = 0; i < finders_.size(); ++i) {
      const auto at = std::find_if(groups.begin(), groups.end(),
                                   [&](const std::vector<std::size_t>& g) { return tested[g.front()] == tested[i]; });
      if (at == groups.end()) {
        groups.push_back({i});
      } else {
        at->push_back(i);
      }
    }
    if (groups.size() > Buckets) return false;
    std::vector<std::size_t> buckets(groups.size(), 1);
    for (std::size_t spare = Buckets - groups.size(); spare > 0; --spare) {
      std::size_t most = 0;  // the group of the most needles a bucket
      for (std::size_t g = 1; g < groups.size(); ++g) {
        if (groups[g].size() * buckets[most] > groups[most].size() * buckets[g]) most = g;
      }
      ++buckets[most];
    }
    const auto key = [&](std::size_t i) {
      std::string bytes;
      for (const std::size_t o : tested[i]) bytes += finders_[i].needle()[o];
      return bytes;
    };
    bucket_.assign(finders_.size(), 0);
    std::size_t first = 0;  // the group's first bucket
    for (std::size_t g = 0; g < groups.size(); ++g) {
      std::vector<std::size_t>& order = groups[g];
      std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return key(x) < key(y); });
      const std::size_t n = std::min(buckets[g], order.size());
      for (std::size_t r = 0; r < order.size(); ++r)
        bucket_[order[r]] = static_cast<std::uint8_t>(first + r * n / order.size());
      first += buckets[g];
    }
    return true;
  };
  constexpr std::size_t ApartFrom = 5;
  test(true);
  bool shared = offsets.size() <= MostOffsets && (way == Way::AllAtOnce || offsets.size() < finders_.size()) && share();
  if (!shared) {
    if (way == Way::Best && (shortest < ApartFrom || finders_.size() <= 3)) return;
    test(false);
    shared = share();
  }
  if (!shared) {
    if (way == Way::Best) return;
    // Asked for all the same: buckets of needles tested at different offsets, each passing
    // any byte where one of its needles tests none.
    bucket_.assign(finders_.size(), 0);
    for (std::size_t i = 0; i < finders_.size(); ++i)
      bucket_[i] = static_cast<std::uint8_t>(i * Buckets / finders_.size());
  }
  tables_.offsets = offsets.size();
  std::copy(offsets.begin(), offsets.end(), tables_.offset);
  for (std::size_t i = 0; i < finders_.size(); ++i) {
    const auto bit = static_cast<std::uint8_t>(1U << bucket_[i]);
    for (std::size_t j = 0; j < tables_.offsets; ++j) {
      const std::size_t o = tables_.offset[j];
      if (std::find(tested[i].begin(), tested[i].end(), o) == tested[i].end()) {  // any byte
        for (std::size_t x = 0; x < 16; ++x) {
          tables_.lo[j][x] |= bit;
          tables_.hi[j][x] |= bit;
        }
        continue;
      }
      const auto c = static_cast<unsigned char>(finders_[i].needle()[o]);
      tables_.lo[j][c & 15U] |= bit;
      tables_.hi[j][c >> 4U] |= bit;
    }
  }
  View();
}

const char* FinderSet::Find(const RollingWindow& window, const char* begin, const char* end) {
  if (bucket_.empty()) return FindEach(window, begin, end);
  std::size_t which = 0;
  const char* const hit = simd::FindAnyAvx2(tables_, views_.data(), bucket_.data(), finders_.size(), begin, end, which);
  if (hit != nullptr) {
    hitSize_ = finders_[which].size();
    hitIndex_ = which;
  }
  return hit;
}

const char* FinderSet::FindEach(const RollingWindow& window, const char* begin, const char* end) {
  const std::uint64_t from = window.OffsetOf(begin), to = window.OffsetOf(end);
  std::uint64_t best = NoHit;
  std::size_t bestSize = 0, bestIndex = 0;
  for (std::size_t i = 0; i < finders_.size(); ++i) {
    Known& k = known_[i];
    const std::size_t size = finders_[i].size();
    if (k.hit == NoHit || k.hit < from) {
      // Search on from where nothing is known: a hit may begin in the last size - 1 bytes
      // searched, since it did not lie wholly inside.
      const std::uint64_t start = k.hit == NoHit ? std::max(from, k.to - std::min<std::uint64_t>(k.to, size - 1))
                                                 : from;
      const char* const hit = start < to ? finders_[i].Find(window.At(start), end) : nullptr;
      k.hit = hit ? window.OffsetOf(hit) : NoHit;
      k.to = to;
    }
    if (k.hit < best || (k.hit == best && k.hit != NoHit && size > bestSize)) {
      best = k.hit;
      bestSize = size;
      bestIndex = i;
    }
  }
  hitSize_ = bestSize;
  hitIndex_ = bestIndex;
  return best == NoHit ? nullptr : window.At(best);
}

NumberLead::NumberLead(const WordReadings& number, unsigned char shift) : avx2_(simd::Avx2Supported()) {
  reversed_.assign(number.digits.rbegin(), number.digits.rend());
  for (char& c : reversed_) c = static_cast<char>(static_cast<unsigned char>(c) - shift);
  constexpr std::string_view Skipped = "-.() ";
  static_assert(Skipped.size() == simd::AnchorBytes::Skipped);
  anchor_.first = reversed_[0];
  anchor_.second = reversed_[1];  // a number has at least MinNumberDigits digits
  for (std::size_t i = 0; i < Skipped.size(); ++i) {
    const auto stored = static_cast<unsigned char>(static_cast<unsigned char>(Skipped[i]) - shift);
    skipped_[stored] = true;
    anchor_.skipped[i] = static_cast<char>(stored);
  }
}

// The stored record runs backwards, so from the number's last digit on the digits before it
// follow, in the order of reversed_, with joiners and blanks between them. A walk passes at
// most MaxNumberDigits digits, so a byte is walked over from at most that many places.
bool NumberLead::MayMatch(const unsigned char* p, const unsigned char* end) const {
  std::size_t matched = 1;
  while (matched < reversed_.size()) {
    while (p < end && skipped_[*p]) ++p;
    if (p == end) return true;  // the rest is not taken yet: let the record test tell
    if (*p != static_cast<unsigned char>(reversed_[matched])) break;
    ++matched;
    ++p;
  }
  // All of the number, or its last 7 digits: an entry's local number that it ends with.
  return matched == reversed_.size() || matched >= LocalNumberDigits;
}

const char* NumberLead::Find(const char* begin, const char* end) const {
  const auto* const e = reinterpret_cast<const unsigned char*>(end);
  const char* p = begin;
  while (p < end) {
    // Whole vectors first, their loads inside the range: the kernel passes over most places
    // of the last digit by the byte or two after it.
    const std::size_t whole = end - p >= 34 ? static_cast<std::size_t>(end - p - 2) / 32 * 32 : 0;
    const char* hit;
    if (avx2_ && whole > 0) {
      hit = simd::FindAnchorAvx2(p, p + whole, anchor_);
      if (hit == nullptr) {
        p += whole;
        continue;
      }
    } else {
      hit = static_cast<const char*>(std::memchr(p, reversed_.front(), static_cast<std::size_t>(end - p)));
      if (hit == nullptr) return nullptr;
    }
    if (MayMatch(reinterpret_cast<const unsigned char*>(hit) + 1, e)) return hit;
    p = hit + 1;
  }
  return nullptr;
}

SimilarWords::SimilarWords(const SimilarWords& other)
    : query_(other.query_), words_(other.words_), lead_(other.lead_), leadWord_(other.leadWord_), leadWhole_(other.leadWhole_),
      set_(other.set_ ? std::make_unique<FinderSet>(*other.set_) : nullptr),
      number_(other.number_ ? std::make_unique<NumberLead>(*other.number_) : nullptr), decode_(other.decode_),
      shift_(other.shift_), maxRecordSize_(other.maxRecordSize_),
      line_(other.line_ ? std::make_unique_for_overwrite<char[]>(maxRecordSize_) : nullptr), read_(other.read_) {
  if (set_) set_->Restart();
}

SimilarWords::SimilarWords(const Readings& readings, unsigned char shift, std::string_view sample,
                           std::size_t maxRecordSize)
    : SimilarWords(std::make_shared<const PreparedQuery>(readings), shift, sample, maxRecordSize) {}

SimilarWords::SimilarWords(const PreparedQuery& query, unsigned char shift, std::string_view sample,
                           std::size_t maxRecordSize)
    : SimilarWords(std::shared_ptr<const PreparedQuery>(std::shared_ptr<const PreparedQuery>(), &query), shift, sample,
                   maxRecordSize) {}

SimilarWords::SimilarWords(std::shared_ptr<const PreparedQuery> query, unsigned char shift, std::string_view sample,
                           std::size_t maxRecordSize)
    : query_(std::move(query)), decode_(shift), shift_(shift), maxRecordSize_(maxRecordSize) {
  const Readings& readings = query_->readings();
  // Built once; the copies the search in ranges makes for its threads share it.
  const auto built = std::make_shared<std::vector<Word>>();
  words_ = built;
  std::vector<Word>& words = *built;
  words.reserve(readings.size());
  bool numbers = false;
  // The first SampledWords words may lead: read now. A pending word after them is read when a
  // record reaches it, so a query of many words costs what its lead finds.
  std::vector<std::pair<std::size_t, WordReadings>> mayLead;
  for (std::size_t i = 0; i < readings.size(); ++i) {
    const WordReadings& r = readings[i];
    Word& w = words.emplace_back();
    if (!r.digits.empty()) {
      w.word = r;
      numbers = true;
      continue;
    }
    if (r.pending && mayLead.size() == SampledWords) {
      // Every reading keeps the literal's control bytes: the shift stores as a separator.
      if (r.texts.front().find(static_cast<char>(shift)) != std::string::npos) return;  // in no record
      w.word = r;
      continue;
    }
    WordReadings read = query_->Read(i);
    for (std::string& s : StoredReadings(read, shift)) w.readings.emplace_back(std::move(s));
    ++read_;
    if (w.readings.empty()) return;  // this word is in no record, so neither is the query
    if (mayLead.size() < SampledWords) mayLead.emplace_back(i, std::move(read));
  }
  if (words.empty()) return;
  if (numbers) line_ = std::make_unique_for_overwrite<char[]>(maxRecordSize);

  // The lead: the word whose needles cost least over the sample; a number only when no word
  // is there, since nearly every entry holds each of its digits.
  std::size_t best = SIZE_MAX;
  std::vector<std::string> leadNeedles;
  sample = sample.substr(0, std::min(sample.size(), LeadSample));
  for (const auto& [i, read] : mayLead) {
    bool whole = true;
    std::vector<std::string> needles = LeadNeedles(read, shift, sample, whole);
    const std::size_t cost = Cost(std::vector<Finder>(needles.begin(), needles.end()), sample);
    if (cost < best) {
      best = cost;
      leadWord_ = i;
      leadWhole_ = whole;
      leadNeedles = std::move(needles);
    }
  }
  if (best != SIZE_MAX) {
    set_ = std::make_unique<FinderSet>(leadNeedles);
    lead_ = Lead::Readings;
    return;
  }
  // Only numbers: the longest leads, its last digit being the rarest start of a match.
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i].word.digits.size() > words[leadWord_].word.digits.size()) leadWord_ = i;
  }
  number_ = std::make_unique<NumberLead>(words[leadWord_].word, shift);
  lead_ = Lead::Number;
}

const std::vector<Finder>& SimilarWords::ReadingsOf(std::size_t i) {
  const Word& w = (*words_)[i];
  if (!w.word.pending) return w.readings;
  // Read once in this copy, the first time a record reaches the word.
  if (later_.empty()) later_.resize(words_->size());
  std::unique_ptr<std::vector<Finder>>& slot = later_[i];
  if (!slot) {
    slot = std::make_unique<std::vector<Finder>>();
    for (std::string& s : StoredReadings(query_->Read(i), shift_)) slot->emplace_back(std::move(s));
    ++read_;
  }
  return *slot;
}

bool SimilarWords::LeadSeeks(const Finder& needle) const {
  if (lead_ != Lead::Readings) return false;
  for (std::size_t i = 0; i < set_->size(); ++i) {
    if (set_->finder(i) == needle) return true;
  }
  return false;
}

bool SimilarWords::Holds(std::string_view record, bool leadHit) {
  for (std::size_t i = 0; i < words_->size(); ++i) {
    const Word& w = (*words_)[i];
    if (w.word.digits.empty()) {
      // The lead's hit is one of its readings, inside the record, unless it is a part.
      if (leadHit && i == leadWord_ && lead_ == Lead::Readings && leadWhole_) continue;
      const std::vector<Finder>& readings = ReadingsOf(i);
      if (std::none_of(readings.begin(), readings.end(), [&](const Finder& f) { return f.In(record); })) {
        return false;
      }
    }
  }
  return NumbersIn(*words_, record, decode_, line_.get());
}

template class BasicRecordMatcher<SimilarWords>;

}  // namespace velmorin
