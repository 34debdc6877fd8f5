#include "app/Translations.h"

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

bool InstallTranslations(const QLocale& locale) {
  static QTranslator translator;
  QCoreApplication::removeTranslator(&translator);
  // Built into the program by the build, one file a language.
  if (!translator.load(locale, QStringLiteral("tessarin"), QStringLiteral("_"),
                       QStringLiteral(":/i18n"))) {
    return false;
  }
  return QCoreApplication::installTranslator(&translator);
}
