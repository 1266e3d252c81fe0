#pragma once
// What the window says about a finished search: its status line and its caption.

#include <cstddef>

#include <QLocale>
#include <QString>

#include "window/search/result_feed.h"

namespace velmorin {

/// What a finished or stopped search leaves for its status and caption, as counted on the
/// window's thread.
struct SearchTally {
  std::size_t lines = 0;  // entries in the list
  std::size_t found = 0;  // entries found, those past the bound included
  std::size_t kept = 0;   // entries the list holds once those kept for it are in
  bool cut = false;       // an entry was left out because of the bound
  bool similar = false;   // nothing exact was found, the lines are similar entries
  SearchNotes notes;
};

/// The tally of the search whose lines went through feed.
SearchTally TallyOf(const ResultFeed& feed);

/// A count with its digits grouped as the locale groups them.
QString Grouped(std::size_t count, const QLocale& locale = QLocale::system());

/// The status line after a search for query (as typed) with this tally.
QString StatusAfter(const SearchTally& tally, const QString& query);
/// The window's caption after that search.
QString CaptionAfter(const SearchTally& tally);
/// The status line after the user stopped a search, with the entries found until then.
QString StoppedStatus(const SearchTally& tally);
/// The caption after the user stopped a search.
QString StoppedCaption(const SearchTally& tally);

/// The same for the search whose lines went through feed.
inline QString StatusAfter(const ResultFeed& feed, const QString& query) { return StatusAfter(TallyOf(feed), query); }
inline QString CaptionAfter(const ResultFeed& feed) { return CaptionAfter(TallyOf(feed)); }
inline QString StoppedStatus(const ResultFeed& feed) { return StoppedStatus(TallyOf(feed)); }
inline QString StoppedCaption(const ResultFeed& feed) { return StoppedCaption(TallyOf(feed)); }

}  // namespace velmorin
