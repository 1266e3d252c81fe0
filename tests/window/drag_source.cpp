// A file to drag, for the pictures of a drop under a real X server: a small window that starts
// dragging the file named on its command line when the mouse is pressed in it, as a file
// manager does.
//   velmorin-drag-source FILE
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace {

class DragSource final : public QLabel {
 public:
  explicit DragSource(const QString& file) : QLabel(file), file_(file) {
    setWindowTitle(QStringLiteral("drag source"));
    setMargin(12);
  }

 protected:
  void mousePressEvent(QMouseEvent* /*event*/) override {
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(file_)});
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
  }

 private:
  QString file_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) return 2;
  DragSource source(QString::fromLocal8Bit(argv[1]));
  source.move(500, 400);
  source.show();
  return QApplication::exec();
}
