#pragma once
// One window per user and display: a second start of the program hands what it was asked for
// to the window running, through a local socket in a folder of the user's own, and ends.

#include <chrono>
#include <functional>
#include <memory>

#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QString>

#include "window/app/program_options.h"

namespace velmorin {

/// The socket of this user's window on this display: in $XDG_RUNTIME_DIR when it is the user's
/// own folder that only the user may enter, else in a folder velmorin-tel-UID of the temporary
/// folder, made so; empty when neither can be had (then every start opens its own window).
/// platform is the toolkit's (xcb, wayland, offscreen), which says which display counts.
QString InstanceSocketPath(const QString& platform);

/// A request as it goes over the socket, and back; nullopt for bytes that are no request.
QByteArray RequestMessage(const Request& request);
std::optional<Request> ReadRequestMessage(const QByteArray& bytes);

enum class HandOver {
  Taken,     ///< the running window took it and answered
  NoWindow,  ///< nobody listens there (none runs, or a stale socket of a crashed one)
  NoAnswer,  ///< one listens but did not answer within the wait
};
/// Hands request to the window listening at path.
HandOver HandTo(const QString& path, const Request& request, std::chrono::milliseconds wait);

/// The running window's side: takes requests from processes of the same user only (the peer's
/// uid, from the socket itself), and answers each once it has been passed on.
class InstanceServer final : public QObject {
 public:
  using Answer = std::function<void(const Request&)>;
  explicit InstanceServer(Answer answer);
  ~InstanceServer() override;

  /// Listens at path; a socket left there by a window that is gone (connecting fails) is
  /// removed first. False when a live window listens there, or the socket cannot be made.
  bool Listen(const QString& path);
  /// Connections dropped: another user's, or bytes that were no request.
  int Refused() const noexcept { return refused_; }

 private:
  void Take();

  Answer answer_;
  QLocalServer server_;
  int refused_ = 0;
};

/// Largest request taken: a path and a query, with room to spare.
inline constexpr qsizetype MaxRequestBytes = 64 * 1024;

}  // namespace velmorin
