// Start-up: the application object, its title, the main window, the event loop.
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "app/StartupArguments.h"
#include "app/Unit1.h"
#include "platform/widgets/Application.h"

namespace {

int Answer(const std::string& text) {
  const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
  return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Answered without a display: no application object is made for them.
  if (AsksForHelpOrVersion(std::vector<std::string>(argv + 1, argv + argc))) {
    const TStartupRequest request =
        ParseStartupArguments(std::vector<std::string>(argv + 1, argv + argc));
    return Answer(request.kind == TStartupRequest::TKind::kVersion ? StartupVersionText()
                                                                   : StartupHelpText());
  }
  widgets::TApplication application(argc, argv);
  PrepareApplication(application);
  // Qt has taken its own options out of argv by now.
  const TStartupRequest request =
      ParseStartupArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (request.kind == TStartupRequest::TKind::kUsageError) {
    std::fprintf(stderr, "tessarin: %s\nTry 'tessarin --help' for more information.\n",
                 request.message.c_str());
    return 2;
  }
  TForm1 Form1;
  Form1.show();
  // "tessarin FILE", as a file manager's "Open with" runs it: FILE loads once
  // the window is up to show any error.
  if (request.file) {
    const std::string file = *request.file;
    QTimer::singleShot(0, &Form1, [&Form1, file] { Form1.OpenGivenFile(file); });
  }
  // For start-up timings: leave as soon as the window has been shown.
  if (qEnvironmentVariableIsSet("TESSARIN_QUIT_WHEN_SHOWN")) {
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
  }
  const int status = application.Run();
  // Closing the window ends the program at once: a verdict still being
  // worked out in the background is not waited for (nothing is saved).
  std::fflush(nullptr);
  std::_Exit(status);
}
