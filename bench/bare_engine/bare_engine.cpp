// The yardstick for the start-up and memory scripts: the same page in a bare
// web view, with the application's Qt attributes and nothing else.
// Run: bare_engine <url>
#include <QApplication>
#include <QUrl>
#include <QWebEngineView>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("uso: bare_engine <url>\n", stderr);
    return 2;
  }
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  QWebEngineView view;
  view.resize(1200, 800);
  view.load(QUrl(QString::fromLocal8Bit(argv[1])));
  view.show();
  return QApplication::exec();
}
