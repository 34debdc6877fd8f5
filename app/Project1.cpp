// Start-up: the application object, its title, the main window, the event loop.
#include <QTimer>

#include "app/Startup.h"
#include "app/Unit1.h"
#include "platform/widgets/Application.h"

int main(int argc, char** argv) {
  widgets::TApplication application(argc, argv);
  PrepareApplication(application);
  TForm1 Form1;
  Form1.show();
  // For start-up timings: leave as soon as the window has been shown.
  if (qEnvironmentVariableIsSet("TESSARIN_QUIT_WHEN_SHOWN")) {
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
  }
  return application.Run();
}
