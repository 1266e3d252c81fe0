#include "window/velmorin_tel.h"

#include <algorithm>

#include <QFont>
#include <QVBoxLayout>

#include "directory/text/codepage.h"
#include "window/application.h"
#include "window/line_marks.h"
#include "window/number_select.h"
#include "window/outcome.h"
#include "window/texts.h"
#include "window/word_spans.h"

namespace velmorin {
namespace {

// The designed layout, in pixels at 96 dpi; positions in the panel are from its top left.
// The panel across the top keeps its height whatever the window's; the list fills the rest.
constexpr int PanelHeight = 81;
// The left edge of the prompt, the field and the status line, the room on the window's right,
// and the room on either side of the button's caption.
constexpr int Margin = 8;
// The prompt above the field: one line of the designed font.
constexpr int PromptTop = 16;
constexpr int PromptWidth = 295;
constexpr int PromptHeight = 13;
// The query field and the button side by side, the button 7 pixels right of the field.
constexpr int RowTop = 32;
constexpr int FieldWidth = 257;
constexpr int FieldHeight = 21;
constexpr int ButtonLeft = 272;
constexpr int ButtonWidth = 57;
constexpr int ButtonHeight = 23;
// The free row of the panel, below the field and the button.
constexpr int StatusTop = 59;
// One line of the designed font with a pixel above and below; a taller font asks for more.
constexpr int StatusHeight = 15;
// The designed font's characters are 11 pixels high (8 point at 96 dpi).
constexpr int FontPixels = 11;
// The least the result list shows, so a window made small still lists something.
constexpr int ListLines = 2;
// The designed window: outer 411 x 220 with the frame, so the client area is 403 x 193, with
// its outer top left at 170, 117 on the screen.
constexpr int ClientWidth = 403;
constexpr int ClientHeight = 193;
constexpr int ScreenLeft = 170;
constexpr int ScreenTop = 117;

// The designed font where it exists, else the system's sans serif, which has the Cyrillic letters.
QFont WindowFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(FontPixels);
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

TVelmorinTel::TVelmorinTel(std::string fileName, SearchOptions options, std::size_t shownBound,
                           QWidget* parent)
    : QWidget(parent), mText(this), Panel1(this), eSearch(&Panel1), Label1(&Panel1),
      bSearch(&Panel1), lStatus(&Panel1), fileName_(std::move(fileName)), options_(options),
      shownBound_(shownBound), marks_(new LineMarks(mText)) {
  Layout();
  Describe();
  connect(&bSearch, &QPushButton::clicked, this, [this] {
    TApplication::Handle([this] { bSearchClick(&bSearch); });
  });
  // Enter in the query field presses the button, as a default button does in a dialog.
  connect(&eSearch, &QLineEdit::returnPressed, &bSearch, &QPushButton::click);
  SelectNumbersOnDoubleClick(mText);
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
  Label1.setText(Tr(texts::Prompt));
  Label1.setBuddy(&eSearch);
  // The designed width fits the designed font; a wider fallback font must not cut the text.
  const QSize whole = Label1.sizeHint();
  Label1.setGeometry(Margin, PromptTop, std::max(PromptWidth, whole.width()), std::max(PromptHeight, whole.height()));

  eSearch.setObjectName(QStringLiteral("eSearch"));
  eSearch.setGeometry(Margin, RowTop, FieldWidth, FieldHeight);

  bSearch.setObjectName(QStringLiteral("bSearch"));
  bSearch.setText(Tr(texts::SearchButton));
  // Wider than designed only where the font or the language needs it for the whole caption.
  const int caption = bSearch.fontMetrics().horizontalAdvance(bSearch.text()) + 2 * Margin;
  bSearch.setGeometry(ButtonLeft, RowTop, std::max(ButtonWidth, caption), ButtonHeight);
  bSearch.setDefault(true);
  bSearch.setAutoDefault(true);  // Enter on the focused button presses it

  lStatus.setObjectName(QStringLiteral("lStatus"));
  lStatus.move(Margin, StatusTop);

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

  // Small enough for any screen, large enough to keep the prompt, the field and the button
  // whole and to show ListLines result lines.
  const int wide = std::max(Label1.geometry().right(), bSearch.geometry().right()) + 1 + Margin;
  const int list = ListLines * mText.fontMetrics().lineSpacing() +
                   2 * static_cast<int>(mText.document()->documentMargin()) + 2 * mText.frameWidth();
  mText.setMinimumHeight(list);  // its scroll bar would ask for more
  setMinimumSize(wide, PanelHeight + list);

  resize(std::max(ClientWidth, wide), ClientHeight);
  move(ScreenLeft, ScreenTop);
}

void TVelmorinTel::Describe() {
  Panel1.setAccessibleName(Tr(texts::PanelName));
  Panel1.setAccessibleDescription(Tr(texts::PanelDescription));
  Label1.setAccessibleDescription(Tr(texts::PromptDescription));
  eSearch.setAccessibleName(Tr(texts::QueryName));
  eSearch.setAccessibleDescription(Tr(texts::QueryDescription));
  bSearch.setAccessibleName(Tr(texts::SearchButton));
  bSearch.setAccessibleDescription(Tr(texts::ButtonDescription));
  mText.setAccessibleName(Tr(texts::ResultsName));
  mText.setAccessibleDescription(Tr(texts::ResultsDescription));
  lStatus.setAccessibleName(Tr(texts::StatusName));
  lStatus.setAccessibleDescription(Tr(texts::StatusDescription));
}

void TVelmorinTel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  lStatus.resize(std::max(0, width() - 2 * Margin), std::max(StatusHeight, lStatus.sizeHint().height()));
}

void TVelmorinTel::bSearchClick(QObject* /*Sender*/) {
  marks_->Clear();
  mText.clear();
  mText.viewport()->repaint();
  setWindowTitle(QString::fromUtf8(texts::ProgramName));
  const QString typed = eSearch.text();
  const std::string query = QueryFromUtf8(typed.toStdString());
  if (SearchWords(query).empty()) {
    lStatus.Show(QString());  // a blank query searches nothing and finds nothing
    return;
  }
  lStatus.Show(Tr(texts::Searching));
  try {
    const ButtonOff running(bSearch);
    ResultFeed feed(mText, {marks_, WordSpans(query), ReadingSpans(query)}, shownBound_);
    Search(query, feed);
    feed.Finish();
    lStatus.Show(StatusAfter(feed, typed));
    setWindowTitle(CaptionAfter(feed));
  } catch (...) {
    lStatus.Show(QString());  // the error box tells what happened
    throw;
  }
}

void TVelmorinTel::Search(const std::string& query, ResultFeed& feed) const {
  SearchDirectory(query, fileName_, feed, options_);
}

}  // namespace velmorin
