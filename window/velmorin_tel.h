#pragma once
// The program's only window: the query field, the search button, the status line and the
// result list.

#include <string>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "directory/text/codec.h"
#include "directory/search.h"
#include "window/result_feed.h"
#include "window/status_line.h"

namespace velmorin {

class LineMarks;

/// The search window, built in code; its controls are its members, in the window's field order.
class TVelmorinTel : public QWidget {
 public:
  /// fileName is the directory file each search opens; tests name their own, and a bound of
  /// their own to reach it with few entries.
  explicit TVelmorinTel(std::string fileName = std::string(DirectoryFileName),
                        SearchOptions options = {}, std::size_t shownBound = ShownCharsBound,
                        QWidget* parent = nullptr);

  QPlainTextEdit mText;
  QFrame Panel1;
  QLineEdit eSearch;
  QLabel Label1;
  QPushButton bSearch;
  /// The row below the query: searching, how many were found, or what else to know.
  StatusLine lStatus;

  /// bSearch's click: lists every entry that holds all words of eSearch, while the scan runs.
  /// A failure leaves the lines found so far and the button enabled, and travels on.
  void bSearchClick(QObject* Sender);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Layout();
  void Describe();
  /// Runs the search of query, feeding its lines to feed; raises DirectoryError.
  void Search(const std::string& query, ResultFeed& feed) const;

  const std::string fileName_;
  const SearchOptions options_;
  const std::size_t shownBound_;
  LineMarks* marks_;  // owned by mText
};

}  // namespace velmorin
