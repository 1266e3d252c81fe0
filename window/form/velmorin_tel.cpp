#include "window/form/velmorin_tel.h"

#include <algorithm>

#include <sys/stat.h>

#include <QCloseEvent>
#include <QFileInfo>
#include <QFont>
#include <QKeyEvent>
#include <QShortcut>
#include <QVBoxLayout>

#include "directory/base/error.h"
#include "directory/text/codepage.h"
#include "window/toolkit/application.h"
#include "window/status/demo_offer.h"
#include "window/status/error_box.h"
#include "window/list/line_marks.h"
#include "window/list/number_select.h"
#include "window/status/outcome.h"
#include "window/status/search_notes.h"
#include "window/texts/texts.h"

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
// The Open control, square, right of the button, in the room the designed panel leaves there.
constexpr int OpenGap = 4;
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

// A query of one character waits for Enter: nearly every entry holds it, so its list would
// only flash up, filled to the bound, while the second character is being typed.
constexpr qsizetype ShortestTypedQuery = 2;

}  // namespace

TVelmorinTel::TVelmorinTel(DirectoryPlaces places, WindowOptions options)
    : QWidget(nullptr), mText(this), Panel1(this), eSearch(&Panel1), Label1(&Panel1), bSearch(&Panel1), bOpen(&Panel1),
      lStatus(&Panel1), marks_(new LineMarks(mText)), keys_(*this, eSearch), places_(places),
      runner_(mText, places, options.search, options.shownBound, std::move(options.open)),
      opening_(
          *this, bOpen, [this](const QString& file) { OpenFile(QFile::encodeName(file).toStdString()); },
          [this] { return QFileInfo(QFile::decodeName(QByteArray::fromStdString(toldPath_))).absolutePath(); }),
      watch_(
          places, [this](const FileVerdict& verdict, bool changed, CheckTag tag) { Checked(verdict, changed, tag); },
          options.search.shift.has_value()) {
  opening_.TakeDropsOn(*mText.viewport());
  opening_.TakeDropsOn(eSearch);
  Layout();
  Describe();
  connect(&bSearch, &QPushButton::clicked, this, [this] { TApplication::Handle([this] { bSearchClick(&bSearch); }); });
  // Typing searches once it pauses; each key starts the pause again.
  pause_.setSingleShot(true);
  pause_.setInterval(TypingPause);
  connect(&eSearch, &QLineEdit::textEdited, this, [this] { Typed(); });
  connect(&pause_, &QTimer::timeout, this, [this] { TApplication::Handle([this] { StartSearch(Asked::ByPause); }); });
  // Enter in the query field searches as the button does, also while a search runs and the
  // button is disabled: the new search replaces the running one.
  connect(&eSearch, &QLineEdit::returnPressed, this,
          [this] { TApplication::Handle([this] { bSearchClick(&bSearch); }); });
  // Often enough to see it move, seldom enough that the status line is no burden.
  progress_.setInterval(std::chrono::milliseconds(100));
  connect(&progress_, &QTimer::timeout, this, [this] { ShowProgress(); });
  SelectNumbersOnDoubleClick(mText);
  auto* about = new QShortcut(QKeySequence(Qt::Key_F1), this);  // owned by the window
  connect(about, &QShortcut::activated, this, [this] { TApplication::Handle([this] { ShowAbout(); }); });
  // The status line says what is wrong with the file before anyone searches it.
  CheckFile(CheckFor::StartUp);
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
  bOpen.setGeometry(bSearch.geometry().right() + 1 + OpenGap, RowTop, ButtonHeight, ButtonHeight);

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
  setTabOrder(&bSearch, &bOpen);
  eSearch.setFocus();

  // Small enough for any screen, large enough to keep the prompt, the field and the button
  // whole and to show ListLines result lines.
  const int wide = std::max(Label1.geometry().right(), bOpen.geometry().right()) + 1 + Margin;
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
  // The field takes all the width the window gains over the designed one, the button moving
  // with its right edge; at the designed width and below, both stay as designed.
  const int gained = std::max(0, width() - ClientWidth);
  eSearch.resize(FieldWidth + gained, eSearch.height());
  bSearch.move(ButtonLeft + gained, bSearch.y());
  bOpen.move(bSearch.geometry().right() + 1 + OpenGap, bOpen.y());
  lStatus.resize(std::max(0, width() - 2 * Margin), std::max(StatusHeight, lStatus.sizeHint().height()));
}

TVelmorinTel::~TVelmorinTel() = default;

void TVelmorinTel::keyPressEvent(QKeyEvent* event) {
  // Escape stops the search wherever the focus is; the field and the list pass it on to here.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    pause_.stop();
    if (runner_.Stop()) return;
  }
  QWidget::keyPressEvent(event);
}

void TVelmorinTel::closeEvent(QCloseEvent* event) {
  pause_.stop();
  runner_.Stop();
  QWidget::closeEvent(event);
}

void TVelmorinTel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Back in the window, the user may have put another file in place meanwhile.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) CheckFile(CheckFor::Focus);
}

AboutBox* TVelmorinTel::ShowAbout() {
  if (about_ == nullptr) {
    about_ = new AboutBox(
        watch_.Last(), counted_, [this](const EntryCount& count) { counted_ = count; }, this);
    about_->setAttribute(Qt::WA_DeleteOnClose);
  }
  about_->open();  // window-modal: the loop goes on, so the count arrives in the open box
  about_->raise();
  about_->activateWindow();
  return about_;
}

void TVelmorinTel::OfferDemo(std::string demo) {
  demo_ = demo.empty() ? std::string() : WholePath(demo);
  // The file checked at start may be the demo itself.
  if (status_.SearchesAsked() == 0) CheckFile(CheckFor::StartUp);
}

void TVelmorinTel::OpenFile(const std::string& file) {
  places_.Open(file);  // and so for the searches and the file's check, which share the places
  status_.FileOpened(!demo_.empty() && WholePath(file) == demo_);
  ShowStatus();
  if (SearchWords(QueryFromUtf8(eSearch.text().toStdString())).empty()) {
    CheckFile(CheckFor::Opened);
  } else {
    bSearchClick(&bSearch);
  }
}

void TVelmorinTel::Answer(const Request& request) {
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  show();
  raise();
  activateWindow();
  if (!request.query.isEmpty()) eSearch.setText(request.query);
  if (!request.file.isEmpty()) {
    OpenChosen(request.file);  // searches the query there, if the field holds one
  } else if (!request.query.isEmpty()) {
    bSearchClick(&bSearch);
  }
}

std::exception_ptr TVelmorinTel::WithDemoOffer(const std::exception_ptr& error) {
  struct stat info {};
  if (demo_.empty() || ::stat(demo_.c_str(), &info) != 0) return error;
  try {
    std::rethrow_exception(error);
  } catch (const MissingFromPlaces& missing) {
    // Opened once the box has gone, outside the search's end that shows it.
    return std::make_exception_ptr(DemoOffered(missing, [this] {
      QMetaObject::invokeMethod(
          this, [this] { OpenFile(demo_); }, Qt::QueuedConnection);
    }));
  } catch (...) {
  }
  return error;
}

void TVelmorinTel::CheckFile(CheckFor reason) { watch_.Check(status_.TagFor(reason)); }

void TVelmorinTel::Checked(const FileVerdict& verdict, bool changed, CheckTag tag) {
  Searched(verdict.path);
  const bool newPlace = verdict.path != toldPath_;
  toldPath_ = verdict.path;
  const bool box = status_.Checked(verdict, changed, tag, newPlace, runner_.Running());
  ShowStatus();
  if (box) FailNotDirectory(verdict.path);
}

void TVelmorinTel::ShowStatus() {
  lStatus.Show(status_.Status());
  setWindowTitle(status_.Caption());
}

void TVelmorinTel::Typed() {
  pause_.start();
  // The running search looks for what the field no longer says: it stops at once, and the
  // pause starts the search for the new text.
  const bool running = runner_.Running();
  if (running) {
    runner_.Abandon();
    ButtonOn();
  }
  status_.Typed(running);
  ShowStatus();
}

void TVelmorinTel::bSearchClick(QObject* /*Sender*/) {
  pause_.stop();
  StartSearch(Asked::ByButton);
}

void TVelmorinTel::StartSearch(Asked asked) {
  const bool wasRunning = runner_.Running();
  marks_->Clear();
  mText.clear();
  const QString typed = eSearch.text();
  const std::string query = QueryFromUtf8(typed.toStdString());
  // A blank query searches nothing and finds nothing, and so does a one-character one that
  // typing alone asked for.
  // Prepared once: the search, its highlight and this check take the one value.
  const PreparedQuery prepared(query);
  if (prepared.empty() || (asked == Asked::ByPause && typed.trimmed().size() < ShortestTypedQuery)) {
    runner_.Abandon();  // also the lines of a stopped search, still going into the list
    if (wasRunning) ButtonOn();
    status_.Started(asked, prepared.empty() ? QueryIs::Blank : QueryIs::OneWaits);
    ShowStatus();
    return;
  }
  keys_.Searched(typed, asked == Asked::ByButton);
  status_.Started(asked, QueryIs::Searched);
  ShowStatus();
  if (!wasRunning) ButtonOff();
  // A file changed since the last look is read again; an unchanged one only looked at.
  CheckFile(CheckFor::Search);
  progress_.start();
  runner_.Start(
      prepared, {marks_},
      [this, asked, typed](const ResultFeed& feed, SearchEnd end, std::exception_ptr error, const std::string& file) {
        if (!file.empty()) Searched(file);
        if (!file.empty()) status_.Read(file);
        SearchEnded(feed, end, error, asked, typed);
      });
}

void TVelmorinTel::SearchEnded(const ResultFeed& feed, SearchEnd end, const std::exception_ptr& error, Asked asked,
                               const QString& typed) {
  ButtonOn();
  switch (end) {
    case SearchEnd::Done: {
      const std::optional<FileVerdict>& verdict = watch_.Last();
      const FileVerdict* checked = watch_.Idle() && verdict ? &*verdict : nullptr;
      const bool box = status_.Done(TallyOf(feed), typed, checked, watch_.LastTag());
      ShowStatus();
      if (box) FailNotDirectory(checked->path);
      return;
    }
    case SearchEnd::Stopped:
      status_.Stopped(TallyOf(feed));
      ShowStatus();
      return;
    case SearchEnd::Failed: break;
  }
  Failed(error, asked);
}

void TVelmorinTel::Failed(const std::exception_ptr& error, Asked asked) {
  const std::exception_ptr told = asked == Asked::ByButton ? WithDemoOffer(error) : error;
  const bool box = status_.Failed(told, asked);
  ShowStatus();
  if (!box) return;
  const std::uint64_t failed = status_.SearchesAsked();
  TApplication::Handle([&told] { std::rethrow_exception(told); });
  status_.BoxClosed(told, failed);
  ShowStatus();
}

void TVelmorinTel::FailNotDirectory(const std::string& path) {
  Failed(std::make_exception_ptr(DirectoryError::NotDirectoryFile("its start holds no entries", path)),
         Asked::ByButton);
}

void TVelmorinTel::Searched(const std::string& file) {
  // The panel's tip shows over the prompt, the field, the button and the status line alike,
  // none of which has one of its own (the status line only while its text is cut short).
  Panel1.setToolTip(Tr(texts::SearchedFile).arg(QString::fromStdString(file)));
  status_.OnDemo(!demo_.empty() && file == demo_);
}

// Disabling the button takes its focus away: it gets it back at the end, unless the user has
// put the focus elsewhere meanwhile.
void TVelmorinTel::ButtonOff() {
  const bool hadFocus = focusWidget() == &bSearch;
  bSearch.setEnabled(false);
  focusTakenTo_ = hadFocus ? focusWidget() : nullptr;
  buttonHadFocus_ = hadFocus;
}

void TVelmorinTel::ShowProgress() {
  status_.Progress(runner_.Share(ProgressAfter), runner_.Pass(), runner_.Notes());
  ShowStatus();
}

void TVelmorinTel::ButtonOn() {
  progress_.stop();
  bSearch.setEnabled(true);
  if (buttonHadFocus_ && focusWidget() == focusTakenTo_) bSearch.setFocus();
  buttonHadFocus_ = false;
  focusTakenTo_ = nullptr;
}

}  // namespace velmorin
