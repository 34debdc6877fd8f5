// Start-up: the application object, its title, the main window, the event loop.
#include <QTimer>
#include <string>

#include "app/Startup.h"
#include "app/Unit1.h"
#include "platform/widgets/Application.h"

int main(int argc, char** argv) {
  widgets::TApplication application(argc, argv);
  PrepareApplication(application);
  TForm1 Form1;
  Form1.show();
  // "tessarin FILE", as a file manager's "Open with" runs it: FILE loads as if
  // chosen in the dialog, once the window is up to show any error.
  if (argc > 1) {
    const std::string file = argv[1];
    QTimer::singleShot(0, &Form1, [&Form1, file] { Form1.OpenGivenFile(file); });
  }
  // For start-up timings: leave as soon as the window has been shown.
  if (qEnvironmentVariableIsSet("TESSARIN_QUIT_WHEN_SHOWN")) {
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
  }
  return application.Run();
}
