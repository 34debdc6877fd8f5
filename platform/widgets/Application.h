#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

namespace widgets {

// The application object: its title names it to the user and captions every
// error box; failures that escape a command reach the user through
// ReportError, and the event loop carries on.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);

  const QString& Title() const { return title_; }
  // Also the name the desktop shows for the program.
  void SetTitle(const QString& title) {
    title_ = title;
    setApplicationName(title);
  }

  // Shows `error` in a modal box owned by the application: caption Title(),
  // the stop icon, one OK button, the message as plain text with the final
  // "." rule.
  void ReportError(const std::exception_ptr& error) const;

  // Runs `command`; whatever it throws stops here and goes to ReportError, so
  // no exception crosses Qt's frames.
  void Route(const std::function<void()>& command) const;

  int Run() { return exec(); }

  // A backstop for any other event handler that lets an exception escape.
  bool notify(QObject* receiver, QEvent* event) override;

 private:
  QString title_;
};

// The one application object.
TApplication* Application();

// The text ReportError shows for `error`.
QString ErrorBoxText(const std::exception_ptr& error);

// `text` with zero-width spaces inside runs too long to be words, so it can
// wrap anywhere there.
QString WrappableAnywhere(const QString& text);

}  // namespace widgets
