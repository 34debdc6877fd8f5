// The floor for start-up timings: a Qt Widgets program that shows an empty
// window and, with TESSARIN_QUIT_WHEN_SHOWN set, quits once it is shown.
// With --label the window holds one text label, which brings in the font
// database that any window showing text needs.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(857, 595);
  if (argc > 1 && std::strcmp(argv[1], "--label") == 0) new QLabel("QR Code Image", &window);
  window.show();
  if (qEnvironmentVariableIsSet("TESSARIN_QUIT_WHEN_SHOWN")) {
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
  }
  return application.exec();
}
