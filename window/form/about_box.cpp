#include "window/form/about_box.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "directory/base/error.h"
#include "directory/io/descriptor.h"
#include "window/texts/language.h"
#include "window/status/search_notes.h"
#include "window/texts/texts.h"

namespace velmorin {
namespace {

// Large enough that a read's cost is the disk's, small enough to stop soon when asked.
constexpr std::size_t CountChunk = std::size_t{1} << 20;

// A field not known (no file, or no check yet).
const QString Unknown = QStringLiteral("—");

}  // namespace

std::optional<std::uint64_t> CountEntries(const std::string& path, const std::stop_token& stop) {
  // Not waiting on a pipe put in the file's place; the check has refused it already.
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) throw DirectoryError(Failure::Open, errno, path);
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) throw DirectoryError(Failure::Open, errno, path);
  if (!S_ISREG(st.st_mode)) throw DirectoryError(Failure::Open, EISDIR, path);
  const auto buffer = std::make_unique_for_overwrite<char[]>(CountChunk);
  std::uint64_t entries = 0;
  for (;;) {
    if (stop.stop_requested()) return std::nullopt;
    const ssize_t n = ::read(file.get(), buffer.get(), CountChunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw DirectoryError(Failure::Read, errno, path);
    if (n == 0) return entries;
    entries += static_cast<std::uint64_t>(std::count(buffer.get(), buffer.get() + n, '\0'));
  }
}

QString VerdictBrief(const FileVerdict& verdict) {
  switch (verdict.problem) {
    case FileProblem::None:
      // A file the search reads with the default shift, and warns of it.
      return verdict.shiftUntold ? ShiftUntoldNote(*verdict.shiftUntold) : Tr(texts::VerdictDirectory);
    case FileProblem::Missing: return Tr(texts::VerdictMissing);
    case FileProblem::Unreadable: return Tr(texts::VerdictUnreadable).arg(QString::fromStdString(verdict.reason));
    case FileProblem::NotAFile: return Tr(texts::VerdictNotAFile);
    case FileProblem::Empty: return Tr(texts::VerdictEmpty);
    case FileProblem::NotDirectory: return Tr(texts::VerdictNotDirectory);
  }
  return Unknown;
}

AboutBox::AboutBox(const std::optional<FileVerdict>& verdict, const std::optional<EntryCount>& known,
                   std::function<void(const EntryCount&)> counted, QWidget* parent)
    : QDialog(parent), Name(this), Path(this), Size(this), Date(this), Entries(this), Verdict(this), Licence(this),
      counted_(std::move(counted)) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(Tr(texts::AboutTitle));
  Name.setText(QStringLiteral("%1 %2").arg(QString::fromUtf8(texts::ProgramName), QStringLiteral(VELMORIN_VERSION)));
  QFont bold = Name.font();
  bold.setBold(true);
  Name.setFont(bold);
  const QLocale locale = WindowLocale();
  const bool there = verdict && verdict->identity.there && S_ISREG(verdict->identity.mode);
  Path.setText(Tr(texts::SearchedFile).arg(verdict ? QString::fromStdString(verdict->path) : Unknown));
  Path.setWordWrap(true);
  // No file, no size and date: their lines are left out.
  if (there) {
    Size.setText(Tr(texts::AboutSize).arg(locale.toString(static_cast<qulonglong>(verdict->identity.size))));
    Date.setText(Tr(texts::AboutDate)
                     .arg(WindowDate(QDateTime::fromMSecsSinceEpoch(verdict->identity.modifiedNs / 1'000'000).date())));
  }
  Verdict.setText(Tr(texts::AboutVerdict).arg(verdict ? VerdictBrief(*verdict) : Unknown));
  Verdict.setWordWrap(true);
  Licence.setText(Tr(texts::AboutLicence));
  const bool same = there && known && known->path == verdict->path && known->identity == verdict->identity;
  if (same) {
    Entries.setText(Tr(texts::AboutEntries).arg(locale.toString(static_cast<qulonglong>(known->entries))));
  } else if (there && verdict->problem != FileProblem::Unreadable) {
    Count(*verdict);
  } else {
    Entries.setText(Tr(texts::AboutEntries).arg(Unknown));
  }
  for (QLabel* label : {&Name, &Path, &Size, &Date, &Entries, &Verdict, &Licence}) {
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }

  auto* column = new QVBoxLayout(this);  // owned by the box, as are the button and the layouts
  for (QLabel* label : {&Name, &Path, &Size, &Date, &Entries, &Verdict, &Licence}) {
    if (label->text().isEmpty()) {
      label->hide();
    } else {
      column->addWidget(label);
    }
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  column->addWidget(buttons);
  setMinimumWidth(360);
}

AboutBox::~AboutBox() {
  counter_.request_stop();
  if (counter_.joinable()) counter_.join();
}

void AboutBox::Count(const FileVerdict& verdict) {
  counting_ = true;
  Entries.setText(Tr(texts::AboutEntries).arg(Tr(texts::AboutCounting)));
  counter_ = std::jthread([this, verdict](const std::stop_token& stop) {
    std::optional<std::uint64_t> entries;
    try {
      entries = CountEntries(verdict.path, stop);
      if (!entries) return;
    } catch (const std::exception&) {
      // Unread: the box says the count is not known.
    }
    // Posted to the box, so it runs on the window's thread, and never once the box is gone
    // (its destructor waits for this thread before the box's object goes).
    QMetaObject::invokeMethod(
        this,
        [this, verdict, entries] {
          counting_ = false;
          if (!entries) {
            Entries.setText(Tr(texts::AboutEntries).arg(Unknown));
            return;
          }
          Entries.setText(Tr(texts::AboutEntries).arg(WindowLocale().toString(static_cast<qulonglong>(*entries))));
          if (counted_) counted_({verdict.path, verdict.identity, *entries});
        },
        Qt::QueuedConnection);
  });
}

}  // namespace velmorin
