#pragma once

#include <QAction>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QThreadPool>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Verdicts.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/OpenDialog.h"
#include "ui_Unit1.h"

// The main window. Its components are fields created from the layout data in
// Unit1.ui; its behaviour is the two click handlers, and the two verdict
// lines that follow them from background work.
class TForm1 : public widgets::TForm, public Ui::TForm1 {
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  widgets::TOpenDialog OpenDialog1{this};

  // "Open Image File": choose a BMP file, show it with its red grid.
  void Button1Click();
  // "Gen Text Code": sample the picture and write the text picture.
  void Button2Click();

  // Loads `native_name` (as the file system spells it), a picture of any
  // format, and remembers it in the dialog; a failure goes to the error box.
  void OpenGivenFile(const std::string& native_name);

  // "Paste Picture" (Ctrl+V outside the text fields, or the picture area's
  // context menu): the clipboard's picture, or the one file it names, shown
  // as an opened file is. A clipboard with neither says so in the verdict
  // line and leaves the picture as it was.
  void PastePicture();
  QAction PastePictureAction{QCoreApplication::translate("TForm1", "Paste Picture"), this};

  // The work behind the verdict lines, run off the window's thread; a test
  // may replace it (to slow it down, say) before using the window, and an
  // empty JudgeConversionWork writes the text with no check after it.
  std::function<TPictureVerdict(const graphics::TBitmap&, int)> JudgePictureWork = JudgePicture;
  std::function<TTextVerdict(const graphics::TBitmap&, int)> JudgeConversionWork = JudgeConversion;

 protected:
  // A file dropped on the window loads as if it had been chosen in the dialog.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Parses the count, reads the picture and shows it with its grid, as
  // "Open Image File" does once a file is chosen; `read` is kept for "Use N".
  void LoadPicture(std::function<graphics::TBitmap()> read);
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A new picture is on the surface: the old verdicts no longer apply.
  void PictureReplaced() noexcept;
  void StartCheck(std::function<TTextVerdict(const graphics::TBitmap&)> check);
  void ShowPictureVerdict(const TPictureVerdict& verdict);
  void OpenActionClicked(const QString& action);

  // Runs `work` on the verdict pool and hands its result to `show` on the
  // window's thread; a failure in `work` gives an empty result.
  template <typename Result>
  void RunOffThread(std::function<Result()> work, std::function<void(const Result&)> show);

  // Reads the shown picture again: its file, or the pasted picture.
  std::function<graphics::TBitmap()> shown_source_;
  // What the surface shows, for the background work to read while the
  // window goes on.
  std::shared_ptr<const graphics::TBitmap> shown_picture_;
  // Bumped whenever a verdict's subject is replaced: a result that comes back
  // for an older one is dropped.
  std::uint64_t picture_serial_ = 0;
  std::uint64_t text_serial_ = 0;
  TPictureVerdict picture_verdict_;
  QThreadPool verdict_pool_;
};
