#pragma once
// What the window says about a finished search: its status line and its caption.

#include <cstddef>

#include <QLocale>
#include <QString>

namespace velmorin {

class ResultFeed;

/// A count with its digits grouped as the locale groups them.
QString Grouped(std::size_t count, const QLocale& locale = QLocale::system());

/// The status line after a search for query (as typed) whose lines went through feed.
QString StatusAfter(const ResultFeed& feed, const QString& query);
/// The window's caption after that search.
QString CaptionAfter(const ResultFeed& feed);
/// The status line after the user stopped a search, with the entries found until then.
QString StoppedStatus(const ResultFeed& feed);
/// The caption after the user stopped a search.
QString StoppedCaption(const ResultFeed& feed);

}  // namespace velmorin
