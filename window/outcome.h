#pragma once
// What the window says about a finished search: its status line and its caption.

#include <QString>

namespace velmorin {

class ResultFeed;

/// The status line after a search for query (as typed) whose lines went through feed.
QString StatusAfter(const ResultFeed& feed, const QString& query);
/// The window's caption after that search.
QString CaptionAfter(const ResultFeed& feed);
/// The status line after the user stopped a search, with the entries listed until then.
QString StoppedStatus(const ResultFeed& feed);
/// The caption after the user stopped a search.
QString StoppedCaption(const ResultFeed& feed);

}  // namespace velmorin
