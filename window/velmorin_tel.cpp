#include "window/velmorin_tel.h"

#include <algorithm>

#include <QFont>
#include <QVBoxLayout>

#include "directory/codepage.h"
#include "window/application.h"
#include "window/result_feed.h"
#include "window/texts.h"

namespace velmorin {
namespace {

constexpr int PanelHeight = 81;

// The designed font where it exists, else the system's sans serif, which has the Cyrillic letters.
QFont WindowFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

// Disables the button while a search runs and enables it again on every way out,
// giving it back the focus that disabling took away.
class ButtonOff {
 public:
  explicit ButtonOff(QPushButton& button)
      : button_(button), hadFocus_(button.window()->focusWidget() == &button) {
    button_.setEnabled(false);
    button_.repaint();
  }
  ~ButtonOff() {
    button_.setEnabled(true);
    if (hadFocus_) button_.setFocus();
    button_.repaint();
  }
  ButtonOff(const ButtonOff&) = delete;
  ButtonOff& operator=(const ButtonOff&) = delete;

 private:
  QPushButton& button_;
  const bool hadFocus_;
};

}  // namespace

TVelmorinTel::TVelmorinTel(std::string fileName, SearchOptions options, QWidget* parent)
    : QWidget(parent), mText(this), Panel1(this), eSearch(&Panel1), Label1(&Panel1),
      bSearch(&Panel1), fileName_(std::move(fileName)), options_(options) {
  Layout();
  connect(&bSearch, &QPushButton::clicked, this, [this] {
    TApplication::Handle([this] { bSearchClick(&bSearch); });
  });
  // Enter in the query field presses the button, as a default button does in a dialog.
  connect(&eSearch, &QLineEdit::returnPressed, &bSearch, &QPushButton::click);
}

void TVelmorinTel::Layout() {
  setObjectName(QStringLiteral("VelmorinTel"));
  setWindowTitle(QString::fromUtf8(texts::ProgramName));
  setFont(WindowFont());
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);

  Panel1.setObjectName(QStringLiteral("Panel1"));
  Panel1.setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1.setFixedHeight(PanelHeight);

  Label1.setObjectName(QStringLiteral("Label1"));
  Label1.setText(QString::fromUtf8(texts::Prompt));
  Label1.setBuddy(&eSearch);
  // The designed width fits the designed font; a wider fallback font must not cut the text.
  const QSize whole = Label1.sizeHint();
  Label1.setGeometry(8, 16, std::max(295, whole.width()), std::max(13, whole.height()));

  eSearch.setObjectName(QStringLiteral("eSearch"));
  eSearch.setGeometry(8, 32, 257, 21);

  bSearch.setObjectName(QStringLiteral("bSearch"));
  bSearch.setText(QString::fromUtf8(texts::SearchButton));
  bSearch.setGeometry(272, 32, 57, 23);
  bSearch.setDefault(true);
  bSearch.setAutoDefault(true);  // Enter on the focused button presses it

  mText.setObjectName(QStringLiteral("mText"));
  mText.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mText.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  mText.setLineWrapMode(QPlainTextEdit::WidgetWidth);
  mText.setTabChangesFocus(true);

  auto* column = new QVBoxLayout(this);  // owned by the window
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(&Panel1);
  column->addWidget(&mText, 1);

  setTabOrder(&mText, &eSearch);
  setTabOrder(&eSearch, &bSearch);
  eSearch.setFocus();

  // Outer 411 x 220 at 170, 117 with the designed frame: the client area is 403 x 193.
  resize(403, 193);
  move(170, 117);
}

void TVelmorinTel::bSearchClick(QObject* /*Sender*/) {
  mText.clear();
  mText.viewport()->repaint();
  setWindowTitle(QString::fromUtf8(texts::ProgramName));
  const ButtonOff running(bSearch);
  ResultFeed feed(mText);

  Search(QueryFromUtf8(eSearch.text().toStdString()), feed);

  feed.Finish();
  const QString found = QString::fromUtf8(feed.Cut() ? texts::FoundMoreThan : texts::FoundCount)
                            .arg(feed.Lines());
  setWindowTitle(QString::fromUtf8(texts::ProgramName) + QStringLiteral(" — ") + found);
}

void TVelmorinTel::Search(const std::string& query, ResultFeed& feed) const {
  SearchDirectory(query, fileName_, feed, options_);
}

}  // namespace velmorin
