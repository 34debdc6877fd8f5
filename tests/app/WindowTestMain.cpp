// GoogleTest main for the window tests: the application object first, as the
// program's own start-up makes it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QLocale>
#include <filesystem>
#include <string>

#include "app/Startup.h"
#include "platform/widgets/Application.h"

int main(int argc, char** argv) {
  // CTest sets the platform for the runs; listing the tests at build time
  // needs no display either.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // A fresh, empty home folder, so a test can see what the window writes
  // there (it must write nothing) and no earlier run's settings are read.
  std::string folder = (std::filesystem::temp_directory_path() / "tessarin-home-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) return 2;
  const std::string home = folder + "/home";
  std::filesystem::create_directories(home);
  qputenv("HOME", home.c_str());
  qputenv("XDG_CONFIG_HOME", (home + "/.config").c_str());
  qputenv("XDG_CACHE_HOME", (folder + "/cache").c_str());
  qputenv("XDG_DATA_HOME", (home + "/.local/share").c_str());
  qputenv("TESSARIN_TEST_HOME", home.c_str());
  struct RemoveFolder {
    std::string path;
    ~RemoveFolder() { std::filesystem::remove_all(path); }
  } remove_folder{folder};
  // The tests read the program's own English texts, whatever language the
  // machine is set to; a test that wants another installs it.
  QLocale::setDefault(QLocale::c());
  widgets::TApplication application(argc, argv);
  PrepareApplication(application);  // as the program's own start-up does
  testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  return status;
}
