#pragma once
// The result list: found entries, one a line, which the user may edit and copy.

#include <vector>

#include <QMenu>
#include <QPlainTextEdit>
#include <QString>

namespace velmorin {

/// An editable list whose undo takes back the user's edits only, never the lines the program
/// added: the document keeps no undo of its own, and the list keeps the user's edits beside a
/// copy of its text. Wrapped entries get a hanging indent.
class ResultList final : public QPlainTextEdit {
 public:
  explicit ResultList(QWidget* parent = nullptr);

  /// Empties the list for a new search; nothing before it can be undone.
  void clear();

  /// While it lives, changes to the list are the program's: never undone. lines, when given,
  /// is the text being added (blocks ended by '\n'), which spares reading it back.
  class ProgramLines {
   public:
    explicit ProgramLines(ResultList& list, const QString* lines = nullptr) : list_(list) {
      ++list_.program_;
      list_.added_ = lines;
    }
    ~ProgramLines() {
      --list_.program_;
      list_.added_ = nullptr;
    }
    ProgramLines(const ProgramLines&) = delete;
    ProgramLines& operator=(const ProgramLines&) = delete;

   private:
    ResultList& list_;
  };

  /// The user's edits: undone and redone one at a time, typing in a row as one.
  bool CanUndo() const noexcept { return !undo_.empty(); }
  bool CanRedo() const noexcept { return !redo_.empty(); }
  void Undo();
  void Redo();

  /// The list's menu for the pointer at point (in the viewport): copy the number and the entry
  /// there, and the toolkit's own items. The caller owns it.
  QMenu* Menu(QPoint point);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // One change: at pos, removed gave way to inserted.
  struct Edit {
    int pos;
    QString removed;
    QString inserted;
  };

  void Changed(int from, int removed, int added);
  // Puts edit's removed text back in place of its inserted one; the reverse edit.
  Edit Apply(const Edit& edit);
  QString TextAt(int from, int length) const;

  QString text_;  // the document's text, blocks ended by '\n' but the last
  std::vector<Edit> undo_;
  std::vector<Edit> redo_;
  int program_ = 0;                 // ProgramLines alive
  const QString* added_ = nullptr;  // the text they add, when told
  bool applying_ = false;           // an undo or redo changes the list
};

}  // namespace velmorin
