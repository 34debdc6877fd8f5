/*
 * Checks how command-line arguments become a startup request and what the application is given at
 * startup. The table drives ParseStartupArguments and AsksForHelpOrVersion with the same
 * arguments, so the second must be true exactly when the first yields help or version.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "app/StartupArguments.h"

namespace {

using TKind = TStartupRequest::TKind;

TEST(ParseStartupArguments, OneFileOptionsAndTheirEnd) {
  struct Case {
    std::vector<std::string> arguments;
    TKind kind;
    std::optional<std::string> file;
  };
  // The rows fix the rules: after '--' the next argument is the file even if it looks like an
  // option, a lone '--' names none, '-' is a file, a help option wins over a file, and an unknown
  // option or a second file is a usage error.
  const Case cases[] = {
      {{}, TKind::kWindow, std::nullopt},
      {{"picture.bmp"}, TKind::kWindow, "picture.bmp"},
      {{"--", "--"}, TKind::kWindow, "--"},  // a file named "--"
      {{"--", "-n"}, TKind::kWindow, "-n"},
      {{"--"}, TKind::kWindow, std::nullopt},
      {{"-"}, TKind::kWindow, "-"},
      {{"--help"}, TKind::kHelp, std::nullopt},
      {{"a.bmp", "-h"}, TKind::kHelp, std::nullopt},
      {{"--version"}, TKind::kVersion, std::nullopt},
      {{"--", "--help"}, TKind::kWindow, "--help"},
      {{"--bogus"}, TKind::kUsageError, std::nullopt},
      {{"a.bmp", "b.bmp"}, TKind::kUsageError, std::nullopt},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& argument : c.arguments) shown += "'" + argument + "' ";
    const TStartupRequest request = ParseStartupArguments(c.arguments);
    EXPECT_EQ(request.kind, c.kind) << shown;
    EXPECT_EQ(request.file, c.file) << shown;
    EXPECT_EQ(AsksForHelpOrVersion(c.arguments),
              c.kind == TKind::kHelp || c.kind == TKind::kVersion)
        << shown;
  }
}

TEST(Startup, NamesTheDesktopEntryAndGivesTheWindowItsIcon) {
  EXPECT_EQ(QGuiApplication::desktopFileName(), kDesktopFileName);
  const QIcon icon = QApplication::windowIcon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_FALSE(icon.pixmap(32, 32).isNull()) << "the SVG icon does not draw";
}

}  // namespace
