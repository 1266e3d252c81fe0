#pragma once
// Highlighted pieces of result lines, kept beside the text: copying gives the plain text.

#include <cstdint>
#include <utility>
#include <vector>

#include <QObject>
#include <QTextCharFormat>
#include <QTextLayout>

#include "directory/base/found_record.h"

class QPlainTextEdit;
class QTextBlock;

namespace velmorin {

/// Pieces of a line as (start, length), counted in bytes of the code-page line, which are
/// also its characters on screen: a found record's spans.
using Spans = std::vector<TextSpan>;

/// The look of a highlighted piece: bold, which reads in every style and colour scheme.
QTextCharFormat MarkFormat();

/// The highlighted pieces of a list's lines. A line's pieces are kept when it is added and put
/// on it only when it comes into view: formats on a line cost far more than keeping its
/// spans, and most lines of a long result are never looked at. A line the user edits loses
/// its pieces, which no longer fit its text.
class LineMarks final : public QObject {
 public:
  explicit LineMarks(QPlainTextEdit& list);

  /// Forgets the kept pieces, before the list is cleared.
  void Clear();
  /// Keeps spans (joined, in line order) for block, to show when it is in view.
  void Keep(const QTextBlock& block, const Spans& spans);
  /// Puts the kept pieces on the lines in view; done before each paint of the list.
  void ShowInView();

  /// While it lives, changes to the list are lines being added, not edits.
  class Adding {
   public:
    explicit Adding(LineMarks& marks) : marks_(marks) { marks_.adding_ = true; }
    ~Adding() { marks_.adding_ = false; }
    Adding(const Adding&) = delete;
    Adding& operator=(const Adding&) = delete;

   private:
    LineMarks& marks_;
  };

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Edited(int from, int added);

  QPlainTextEdit& list_;
  // Kept line k (a block's user state) has the pieces spans_[first_[k] .. first_[k + 1]).
  std::vector<std::uint32_t> first_{0};
  std::vector<std::pair<std::uint32_t, std::uint32_t>> spans_;
  bool adding_ = false;
};

}  // namespace velmorin
