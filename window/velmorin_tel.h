#pragma once
// The program's only window: the query field, the search button and the result list.

#include <string>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "directory/codec.h"
#include "directory/search.h"

namespace velmorin {

class ResultFeed;

/// The search window, built in code; its controls are its members, in the window's field order.
class TVelmorinTel : public QWidget {
 public:
  /// fileName is the directory file each search opens; tests name their own.
  explicit TVelmorinTel(std::string fileName = std::string(DirectoryFileName),
                        SearchOptions options = {}, QWidget* parent = nullptr);

  QPlainTextEdit mText;
  QFrame Panel1;
  QLineEdit eSearch;
  QLabel Label1;
  QPushButton bSearch;

  /// bSearch's click: lists every entry that holds all words of eSearch, while the scan runs.
  /// A failure leaves the lines found so far and the button enabled, and travels on.
  void bSearchClick(QObject* Sender);

 private:
  void Layout();
  /// Runs the search of query, feeding its lines to feed; raises DirectoryError.
  void Search(const std::string& query, ResultFeed& feed) const;

  const std::string fileName_;
  const SearchOptions options_;
};

}  // namespace velmorin
