#include "app/Unit1.h"

#include <QClipboard>
#include <QFile>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include "grid/GridArithmetic.h"
#include "grid/GridOverlay.h"
#include "grid/TextPicture.h"
#include "platform/graphics/PictureFile.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/PictureFromImage.h"

namespace {

// The one local file a drag carries, as the file system spells its name, or
// an empty string. The name is taken from the URL's own bytes: Qt's decoded
// form replaces bytes that are not UTF-8, and would name another file.
std::string DroppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  const QList<QUrl> urls = data->urls();  // a copy: the list is made anew by each call
  if (urls.size() != 1) return {};
  const QUrl url = urls.constFirst();
  if (!url.isLocalFile()) return {};
#if defined(Q_OS_WIN)
  return QFile::encodeName(url.toLocalFile()).toStdString();
#else
  // "file://localhost/x" names this machine's /x, as "file:///x" does.
  const bool this_machine = url.host().isEmpty() || url.host() == QLatin1String("localhost");
  if (!this_machine) return QFile::encodeName(url.toLocalFile()).toStdString();
  return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
#endif
}

// A name as the picture input takes it: "-" there is standard input.
std::string AsFileName(const std::string& name) { return name == "-" ? "./-" : name; }

// Whether `text`, wrapped at word boundaries (and anywhere in a run too long
// to be a word), fits `label` whole.
bool FitsWrapped(const QLabel* label, const QString& text) {
  const QRect room(0, 0, label->width(), label->height());
  const QRect needed =
      label->fontMetrics().boundingRect(room, Qt::TextWordWrap, widgets::WrappableAnywhere(text));
  return needed.width() <= room.width() && needed.height() <= room.height();
}

// Shows `line` in `label`, wrapped over the lines the label has room for;
// only a line longer than all of them is cut short, with the whole line as a
// tooltip.
void ShowLine(QLabel* label, const std::string& line) {
  const QString full = QString::fromStdString(line);
  QString shown = full;
  if (!FitsWrapped(label, full)) {
    qsizetype fitting = 0;  // the longest start that fits with an ellipsis after it
    for (qsizetype low = 0, high = full.size(); low <= high;) {
      const qsizetype middle = (low + high) / 2;
      if (FitsWrapped(label, full.left(middle) + QChar(0x2026))) {
        fitting = middle;
        low = middle + 1;
      } else {
        high = middle - 1;
      }
    }
    shown = full.left(fitting) + QChar(0x2026);
  }
  label->setText(widgets::WrappableAnywhere(shown));
  label->setToolTip(shown == full ? QString() : full);
}

QString Link(const QString& action, const QString& caption) {
  return QStringLiteral("<a href=\"%1\">%2</a>").arg(action, caption.toHtmlEscaped());
}

const QString kUseCountAction = QStringLiteral("use-count");
const QString kWriteExactlyAction = QStringLiteral("write-exactly");

}  // namespace

TForm1::TForm1(QWidget* parent) : widgets::TForm(parent) {
  setupUi(this);
  ApplyDesignProperties();
  connect(Button1, &QPushButton::clicked, this,
          [this] { widgets::Application()->Route([this] { Button1Click(); }); });
  connect(Button2, &QPushButton::clicked, this,
          [this] { widgets::Application()->Route([this] { Button2Click(); }); });
  connect(OpenActionLabel, &QLabel::linkActivated, this, [this](const QString& action) {
    widgets::Application()->Route([this, action] { OpenActionClicked(action); });
  });
  verdict_pool_.setMaxThreadCount(1);

  PastePictureAction.setShortcut(QKeySequence::Paste);
  PastePictureAction.setShortcutContext(Qt::WindowShortcut);
  connect(&PastePictureAction, &QAction::triggered, this,
          [this] { widgets::Application()->Route([this] { PastePicture(); }); });
  addAction(&PastePictureAction);
  for (QWidget* area : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(Image1)}) {
    area->setContextMenuPolicy(Qt::ActionsContextMenu);
    area->addAction(&PastePictureAction);
  }
  // A file dropped on a text field opens, as anywhere else on the window,
  // instead of being typed in as its name.
  for (QObject* field : {static_cast<QObject*>(Memo1), static_cast<QObject*>(Memo1->viewport()),
                         static_cast<QObject*>(Edit1)}) {
    field->installEventFilter(this);
  }
}

TForm1::~TForm1() {
  verdict_pool_.clear();
  verdict_pool_.waitForDone();
}

void TForm1::Button1Click() {
  if (!OpenDialog1.Execute()) return;
  const std::string name = OpenDialog1.NativeFileName();
  LoadPicture([name] { return graphics::ReadBmpFile(name); });
}

void TForm1::OpenGivenFile(const std::string& native_name) {
  OpenDialog1.SetNativeFileName(native_name);
  const std::string name = AsFileName(native_name);
  widgets::Application()->Route(
      [this, name] { LoadPicture([name] { return graphics::ReadPictureFile(name); }); });
}

void TForm1::PastePicture() {
  const QMimeData* held = QGuiApplication::clipboard()->mimeData();
  if (const std::string file = DroppedFile(held); !file.empty()) {
    OpenGivenFile(file);
    return;
  }
  if (held == nullptr || !held->hasImage()) {
    ShowLine(OpenVerdictLabel,
             QCoreApplication::translate("TForm1", "The clipboard holds no picture to paste")
                 .toStdString());
    OpenActionLabel->clear();
    return;
  }
  auto pasted = std::make_shared<const graphics::TBitmap>(
      widgets::PictureFromImage(qvariant_cast<QImage>(held->imageData())));
  LoadPicture([pasted] { return graphics::TBitmap(*pasted); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
    auto* drag = static_cast<QDragMoveEvent*>(event);
    if (!DroppedFile(drag->mimeData()).empty()) {
      drag->acceptProposedAction();
      return true;
    }
  } else if (event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    const std::string file = DroppedFile(drop->mimeData());
    if (!file.empty()) {
      drop->acceptProposedAction();
      OpenGivenFile(file);
      return true;
    }
  }
  return widgets::TForm::eventFilter(watched, event);
}

void TForm1::LoadPicture(std::function<graphics::TBitmap()> read) {
  bool replaced = false;
  // Runs however the load ends: a grid that fails (a count of 0) still
  // leaves the new picture shown.
  struct AfterLoad {
    TForm1* form;
    const bool& replaced;
    ~AfterLoad() {
      if (replaced) form->PictureReplaced();
    }
  } after{this, replaced};
  widgets::CanvasChangeScope refresh(*Image1);
  // The surface comes into being only when a decoded picture goes onto it:
  // a bad count or file leaves the picture area as it was.
  grid::OpenPicture(
      [this, &replaced, &read]() -> graphics::TDisplaySurface& {
        replaced = true;
        shown_source_ = read;
        return Image1->Canvas();
      },
      Edit1->text().toStdString(), read);
}

void TForm1::Button2Click() {
  std::string text;
  const std::string count_text = Edit1->text().toStdString();
  if (Image1->HasCanvas()) {
    text = grid::GenerateTextCode(Image1->Canvas(), count_text, grid::TTextEncoding::kUtf8Lf);
  } else {
    // Before any picture the surface would be created blank white at the
    // area's size. Sample such a one, and show it only once sampling has run
    // on it: a count that fails, or reads no cells, shows nothing new.
    const graphics::TDisplaySurface blank(Image1->width(), Image1->height());
    text = grid::GenerateTextCode(blank, count_text, grid::TTextEncoding::kUtf8Lf);
    if (grid::ParseCellCount(count_text) >= 1) Image1->Canvas();
  }
  Memo1->SetLines(text);

  // The text is shown; whether it scans follows from the background.
  if (!JudgeConversionWork) return;
  const std::int32_t count = grid::ParseCellCount(count_text);
  auto work = JudgeConversionWork;
  StartCheck([work, count](const graphics::TBitmap& picture) { return work(picture, count); });
}

template <typename Result>
void TForm1::RunOffThread(std::function<Result()> work, std::function<void(const Result&)> show) {
  auto* watcher = new QFutureWatcher<Result>(this);
  connect(watcher, &QFutureWatcherBase::finished, this, [watcher, show] {
    widgets::Application()->Route([&] { show(watcher->result()); });
    watcher->deleteLater();
  });
  watcher->setFuture(QtConcurrent::run(&verdict_pool_, [work]() -> Result {
    try {
      return work();
    } catch (...) {
      return Result{};  // a verdict that cannot be reached says nothing
    }
  }));
}

void TForm1::PictureReplaced() noexcept {
  ++picture_serial_;
  ++text_serial_;
  picture_verdict_ = {};
  OpenVerdictLabel->clear();
  OpenActionLabel->clear();
  CheckVerdictLabel->clear();
  PastedVerdictLabel->clear();
  try {
    shown_picture_ = std::make_shared<const graphics::TBitmap>(Image1->Canvas().Picture());
    const std::int32_t count = grid::ParseCellCount(Edit1->text().toStdString());
    const std::shared_ptr<const graphics::TBitmap> picture = shown_picture_;
    const std::uint64_t serial = picture_serial_;
    auto work = JudgePictureWork;
    RunOffThread<TPictureVerdict>([work, picture, count] { return work(*picture, count); },
                                  [this, serial](const TPictureVerdict& verdict) {
                                    if (serial == picture_serial_) ShowPictureVerdict(verdict);
                                  });
  } catch (...) {
    // No copy of the picture to look at (out of memory): no verdict.
    shown_picture_.reset();
  }
}

void TForm1::ShowPictureVerdict(const TPictureVerdict& verdict) {
  picture_verdict_ = verdict;
  ShowLine(OpenVerdictLabel, verdict.line);
  if (verdict.use_count) {
    OpenActionLabel->setText(Link(
        kUseCountAction, QCoreApplication::translate("TForm1", "Use %1").arg(*verdict.use_count)));
  } else if (verdict.exact_text) {
    OpenActionLabel->setText(
        Link(kWriteExactlyAction, QCoreApplication::translate("TForm1", "Write the code exactly")));
  } else {
    OpenActionLabel->clear();
  }
}

void TForm1::OpenActionClicked(const QString& action) {
  if (action == kUseCountAction && picture_verdict_.use_count && shown_source_) {
    Edit1->setText(QString::number(*picture_verdict_.use_count));
    LoadPicture(shown_source_);
  } else if (action == kWriteExactlyAction && picture_verdict_.exact_text) {
    Memo1->SetLines(*picture_verdict_.exact_text);
    ShowLine(OpenVerdictLabel, picture_verdict_.exact_line);
    OpenActionLabel->clear();
    const scan::TModuleGrid modules = *picture_verdict_.exact_modules;
    StartCheck(
        [modules](const graphics::TBitmap& picture) { return JudgeTextPicture(picture, modules); });
  }
}

void TForm1::StartCheck(std::function<TTextVerdict(const graphics::TBitmap&)> check) {
  ++text_serial_;
  CheckVerdictLabel->clear();
  PastedVerdictLabel->clear();
  if (!shown_picture_) return;  // the blank square holds no code
  const std::shared_ptr<const graphics::TBitmap> picture = shown_picture_;
  const std::uint64_t serial = text_serial_;
  RunOffThread<TTextVerdict>([check, picture] { return check(*picture); },
                             [this, serial](const TTextVerdict& verdict) {
                               if (serial != text_serial_) return;
                               ShowLine(CheckVerdictLabel, verdict.line);
                               ShowLine(PastedVerdictLabel, verdict.pasted_line);
                             });
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFile(event->mimeData()).empty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const std::string file = DroppedFile(event->mimeData());
  if (file.empty()) return;
  event->acceptProposedAction();
  OpenGivenFile(file);
}
