#pragma once

#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QString>

#include "app/Translations.h"
#include "platform/widgets/Application.h"

// The program's name, which titles it to the desktop and captions every
// error box.
inline const QString kApplicationTitle = QStringLiteral("TESSARIN");

// The desktop entry's name, which also names the icon.
inline const QString kDesktopFileName = QStringLiteral("org.tessarin.Tessarin");

// What start-up does to the application object before the window exists; the
// window tests start the same way.
inline void PrepareApplication(widgets::TApplication& application) {
  Q_INIT_RESOURCE(tessarin);  // the icon, built into the form's library
  application.SetTitle(kApplicationTitle);
  QGuiApplication::setDesktopFileName(kDesktopFileName);
  // The installed theme's icon where there is one, else the built-in copy.
  QApplication::setWindowIcon(QIcon::fromTheme(
      kDesktopFileName, QIcon(QStringLiteral(":/icons/org.tessarin.Tessarin.svg"))));
  InstallTranslations(QLocale());
}
