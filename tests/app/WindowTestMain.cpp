// GoogleTest main for the window tests: the application object first, as the
// program's own start-up makes it.
#include <gtest/gtest.h>

#include "platform/widgets/Application.h"

int main(int argc, char** argv) {
  // CTest sets the platform for the runs; listing the tests at build time
  // needs no display either.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  widgets::TApplication application(argc, argv);
  application.SetTitle("TESSARIN");
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
