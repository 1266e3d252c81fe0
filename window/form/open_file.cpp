/*
 * Leads the dialog, the menu's recent items and dropped files to one call, Open, which lists the
 * file as recent, rebuilds the menu and passes the file to the window's callback. The constructor
 * wires the button, the shortcut and the event filter, and fills the menu so that it is usable
 * before a file is opened. Refill has to follow a change of the recent list, as the menu holds
 * copies of the names. Paths from the dialog and from drops are made absolute first, the form
 * RecentFiles accepts when it reads its list back.
 */
#include "window/form/open_file.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QStyle>
#include <QUrl>

#include "window/toolkit/application.h"
#include "window/form/test_hooks.h"
#include "window/texts/texts.h"

namespace velmorin {
namespace {

// The first local file among what is dragged; empty when there is none.
QString DraggedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile() && !url.toLocalFile().isEmpty()) return url.toLocalFile();
  }
  return {};
}

// A recent file as its menu item shows it: a long path loses its middle, never its name.
QString ItemText(int number, const QString& file) {
  constexpr qsizetype Longest = 60;
  QString shown = file;
  if (shown.size() > Longest) {
    const QString name = QFileInfo(file).fileName();
    // An 80-character path with a 20-character name keeps its first 39 characters, then "…/" and
    // the name. From a name of 51 characters on, the head stays at 8, so the item can grow past
    // Longest.
    const qsizetype head = std::max<qsizetype>(8, Longest - name.size() - 1);
    shown = file.left(head) + QStringLiteral("…/") + name;
  }
  // A single & in a menu text marks an access key, so those in the path are doubled. Done after
  // the cut, which could otherwise split a pair.
  shown.replace(u'&', QStringLiteral("&&"));
  // The path is filled in last, so a "%1" within a file name is left alone.
  return QStringLiteral("&%1 %2").arg(number).arg(shown);
}

}  // namespace

QString OpenFilter() { return Tr(texts::OpenFilterDirectory) + QStringLiteral(";;") + Tr(texts::OpenFilterAll); }

FileOpening::FileOpening(QWidget& window, QToolButton& button, std::function<void(const QString&)> open,
                         std::function<QString()> folder)
    : QObject(&window), window_(window), open_(std::move(open)), folder_(std::move(folder)), menu_(&window),
      openAction_(new QAction(Tr(texts::OpenAction), &window)) {
  openAction_->setShortcut(QKeySequence::Open);
  openAction_->setShortcutContext(Qt::WindowShortcut);
  // Added to the window as well as the menu, so that the shortcut works while the menu is closed.
  window.addAction(openAction_);
  connect(openAction_, &QAction::triggered, this, [this] { TApplication::Handle([this] { Ask(); }); });
  button.setObjectName(QStringLiteral("bOpen"));
  button.setIcon(
      QIcon::fromTheme(QStringLiteral("document-open"), window.style()->standardIcon(QStyle::SP_DialogOpenButton)));
  button.setText(QStringLiteral("..."));
  button.setToolTip(Tr(texts::OpenButtonTip));
  button.setAccessibleName(Tr(texts::OpenButtonName));
  button.setAccessibleDescription(Tr(texts::OpenButtonTip));
  // A click or Space on the button shows the menu: Open... first, then the recent files.
  button.setPopupMode(QToolButton::InstantPopup);
  button.setFocusPolicy(Qt::StrongFocus);
  button.setMenu(&menu_);
  Refill();
  window.setAcceptDrops(true);
  window.installEventFilter(this);
}

void FileOpening::Open(const QString& file) {
  // Listed before the callback runs, so a file that then fails to open is still among the recent
  // ones.
  recent_.Add(file);
  Refill();
  open_(file);
}

void FileOpening::Remember(const QString& file) {
  recent_.Add(file);
  Refill();
}

void FileOpening::Ask() {
  QString folder = folder_();
  // The current file's folder may be unknown or gone by now.
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::currentPath();
  const QString chosen = test_hooks::OpenDialog()
                             ? test_hooks::OpenDialog()(folder, OpenFilter())
                             : QFileDialog::getOpenFileName(&window_, Tr(texts::OpenTitle), folder, OpenFilter());
  if (!chosen.isEmpty()) Open(QFileInfo(chosen).absoluteFilePath());
}

// This does not turn drops on: the widget has to accept them already.
void FileOpening::TakeDropsOn(QWidget& widget) { widget.installEventFilter(this); }

void FileOpening::KeepIn(QSettings& settings) {
  recent_.KeepIn(settings);
  Refill();
}

void FileOpening::Refill() {
  // Deletes the items the menu owns; openAction_ belongs to the window, so it survives and is
  // added again.
  menu_.clear();
  menu_.addAction(openAction_);
  menu_.addSeparator();
  if (recent_.Files().isEmpty()) {
    menu_.addAction(Tr(texts::NoRecentFiles))->setEnabled(false);
    return;
  }
  int number = 0;
  for (const QString& file : recent_.Files()) {
    QAction* item = menu_.addAction(ItemText(++number, file));
    item->setToolTip(file);
    item->setData(file);
    // Queued: the menu is rebuilt when the file opens, and the item must not go while it fires.
    connect(item, &QAction::triggered, this, [this, file] {
      QMetaObject::invokeMethod(
          this, [this, file] { TApplication::Handle([this, file] { Open(file); }); }, Qt::QueuedConnection);
    });
  }
  menu_.setToolTipsVisible(true);
}

bool FileOpening::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      // Without a local file the event goes on to the watched object, which may take it as text.
      if (DraggedFile(drag->mimeData()).isEmpty()) break;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QString file = DraggedFile(drop->mimeData());
      if (file.isEmpty()) break;
      drop->acceptProposedAction();
      TApplication::Handle([this, &file] { Open(QFileInfo(file).absoluteFilePath()); });
      return true;
    }
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace velmorin
