#include "platform/widgets/Application.h"

#include <QFont>
#include <QMessageBox>
#include <QSettings>
#include <new>
#include <string>

#include "platform/rtl/Errors.h"

namespace widgets {

namespace {

// The program reads and writes no settings, but Qt's file dialog keeps its
// history in QtProject.conf. Pointing every settings file at a folder that
// cannot exist (a path under a device file) leaves nothing to read and makes
// every write fail quietly. (On Windows the native format is the registry,
// which this does not cover.)
void KeepNoSettings() {
  const QString nowhere = QStringLiteral("/dev/null/tessarin-keeps-no-settings");
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
      QSettings::setPath(format, scope, nowhere);
    }
  }
}

}  // namespace

// Qt 6 scales the layout by the screen's exact factor (125%, 150%) by
// default, as the design platform does; nothing to set for that.
TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // The design fonts are Windows ones; these stand in where they are missing,
  // the CJK one for the text picture's two characters.
  const QStringList fallbacks{"Microsoft Sans Serif", "DejaVu Sans", "Liberation Sans",
                              "WenQuanYi Micro Hei", "Noto Sans CJK SC"};
  QFont::insertSubstitutions("MS Sans Serif", fallbacks);
  KeepNoSettings();
}

TApplication* Application() { return static_cast<TApplication*>(QCoreApplication::instance()); }

QString ErrorBoxText(const std::exception_ptr& error) {
  std::string message;
  try {
    std::rethrow_exception(error);
  } catch (const rtl::Exception& e) {
    message = e.Message();
  } catch (const std::bad_alloc&) {
    message = rtl::messages::kOutOfMemory;
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "Unknown error";
  }
  return QString::fromStdString(rtl::WithFinalPeriod(message));
}

QString WrappableAnywhere(const QString& text) {
  // A run this long is a path or the like, not a word: it may break at any
  // character, so a long file name wraps instead of running off the box.
  constexpr qsizetype kLongestUnbrokenRun = 32;
  const QChar kZeroWidthSpace(0x200B);
  QString out;
  qsizetype run = 0;
  for (const QChar c : text) {
    run = c.isSpace() ? 0 : run + 1;
    if (run > kLongestUnbrokenRun && !c.isLowSurrogate()) out += kZeroWidthSpace;
    out += c;
  }
  return out;
}

void TApplication::ReportError(const std::exception_ptr& error) const {
  QMessageBox box(QMessageBox::Critical, title_, WrappableAnywhere(ErrorBoxText(error)),
                  QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

void TApplication::Route(const std::function<void()>& command) const {
  try {
    command();
  } catch (...) {
    ReportError(std::current_exception());
  }
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ReportError(std::current_exception());
    return true;
  }
}

}  // namespace widgets
