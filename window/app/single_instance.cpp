#include "window/app/single_instance.h"

#include <cerrno>
#include <memory>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDataStream>
#include <QDir>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

namespace velmorin {
namespace {

constexpr quint32 Magic = 0x56544c31;  // "VTL1"
// A connection that has not sent its whole request by then is dropped.
constexpr std::chrono::seconds RequestTime{5};

// A folder only its owner, this user, may enter: not a link, not another's.
bool OwnFolder(const QByteArray& path) {
  struct stat info {};
  return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
         (info.st_mode & 077) == 0;
}

QString SocketFolder() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (runtime.startsWith('/') && OwnFolder(runtime)) return QFile::decodeName(runtime);
  const QByteArray own = QFile::encodeName(QDir::tempPath()) + "/velmorin-tel-" + QByteArray::number(::geteuid());
  if (::mkdir(own.constData(), 0700) != 0 && errno != EEXIST) return {};
  return OwnFolder(own) ? QFile::decodeName(own) : QString();
}

// The display the platform shows windows on, as a part of a file name.
QString DisplayName(const QString& platform) {
  QString display;
  if (platform == QLatin1StringView("xcb")) {
    display = qEnvironmentVariable("DISPLAY");
    // :0 and :0.0 are the same display, its first screen.
    const qsizetype colon = display.lastIndexOf(u':');
    const qsizetype dot = display.indexOf(u'.', colon);
    if (colon >= 0 && dot > colon) display.truncate(dot);
  } else if (platform.startsWith(QLatin1StringView("wayland"))) {
    display = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
  }
  if (display.isEmpty()) display = platform;
  for (QChar& c : display) {
    if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'.' && c != u':' && c != u'-') c = u'_';
  }
  return display;
}

// The uid of the process at the other end of a connected socket; -1 when it cannot be told.
long PeerUid(qintptr descriptor) {
  struct ucred peer {};
  socklen_t size = sizeof peer;
  if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return -1;
  return static_cast<long>(peer.uid);
}

}  // namespace

QString InstanceSocketPath(const QString& platform) {
  const QString folder = SocketFolder();
  if (folder.isEmpty()) return {};
  return folder + QStringLiteral("/velmorin-tel-") + DisplayName(platform) + QStringLiteral(".socket");
}

QByteArray RequestMessage(const Request& request) {
  QByteArray body;
  QDataStream out(&body, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_6_0);
  out << Magic << request.file << request.query;
  QByteArray message;
  QDataStream framed(&message, QIODevice::WriteOnly);
  framed << static_cast<quint32>(body.size());
  return message + body;
}

std::optional<Request> ReadRequestMessage(const QByteArray& bytes) {
  QDataStream in(bytes);
  in.setVersion(QDataStream::Qt_6_0);
  quint32 size = 0, magic = 0;
  Request request;
  in >> size >> magic >> request.file >> request.query;
  if (in.status() != QDataStream::Ok || magic != Magic || size + 4 != static_cast<quint32>(bytes.size())) {
    return std::nullopt;
  }
  return request;
}

HandOver HandTo(const QString& path, const Request& request, std::chrono::milliseconds wait) {
  QLocalSocket socket;
  socket.connectToServer(path);
  if (!socket.waitForConnected(static_cast<int>(wait.count()))) return HandOver::NoWindow;
  socket.write(RequestMessage(request));
  if (!socket.waitForBytesWritten(static_cast<int>(wait.count()))) return HandOver::NoAnswer;
  // The window answers once it has taken the request; a dropped connection is no answer.
  while (socket.bytesAvailable() == 0) {
    if (!socket.waitForReadyRead(static_cast<int>(wait.count()))) return HandOver::NoAnswer;
  }
  return socket.read(1) == "k" ? HandOver::Taken : HandOver::NoAnswer;
}

InstanceServer::InstanceServer(Answer answer) : answer_(std::move(answer)) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, [this] { Take(); });
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::Listen(const QString& path) {
  {
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(1000)) return false;
  }
  // Nobody answers there: what is left is the socket of a window that is gone.
  QLocalServer::removeServer(path);
  return server_.listen(path);
}

void InstanceServer::Take() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (PeerUid(socket->socketDescriptor()) != static_cast<long>(::geteuid())) {
      ++refused_;
      socket->abort();
      socket->deleteLater();
      continue;
    }
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, socket, [this, socket] {
      ++refused_;
      socket->abort();
      socket->deleteLater();
    });
    timer->start(RequestTime);
    auto got = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, timer, got] {
      got->append(socket->readAll());
      if (got->size() < 4) return;
      quint32 size = 0;
      QDataStream(*got) >> size;
      if (size > MaxRequestBytes) {
        ++refused_;
        socket->abort();
        socket->deleteLater();
        return;
      }
      if (got->size() < static_cast<qsizetype>(size) + 4) return;
      timer->stop();
      const std::optional<Request> request = ReadRequestMessage(*got);
      if (!request) {
        ++refused_;
        socket->abort();
        socket->deleteLater();
        return;
      }
      // Answered once passed on, so that the process that asked ends only then.
      const QPointer<QLocalSocket> alive(socket);
      answer_(*request);
      if (!alive) return;
      socket->write("k");
      socket->flush();
      socket->disconnectFromServer();
    });
  }
}

}  // namespace velmorin
