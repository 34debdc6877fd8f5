#include "app/Unit1.h"

#include <QMimeData>
#include <QUrl>

#include "grid/GridArithmetic.h"
#include "grid/GridOverlay.h"
#include "grid/TextPicture.h"
#include "platform/widgets/Application.h"

namespace {

// The one local file a drag carries, or an empty string.
QString DroppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl& url = data->urls().constFirst();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

TForm1::TForm1(QWidget* parent) : widgets::TForm(parent) {
  setupUi(this);
  ApplyDesignProperties();
  connect(Button1, &QPushButton::clicked, this,
          [this] { widgets::Application()->Route([this] { Button1Click(); }); });
  connect(Button2, &QPushButton::clicked, this,
          [this] { widgets::Application()->Route([this] { Button2Click(); }); });
}

void TForm1::Button1Click() {
  if (!OpenDialog1.Execute()) return;
  LoadChosenFile();
}

void TForm1::LoadChosenFile() {
  widgets::CanvasChangeScope refresh(*Image1);
  // The surface comes into being only when a decoded picture goes onto it:
  // a bad count or file leaves the picture area as it was.
  grid::OpenImageFile([this]() -> graphics::TDisplaySurface& { return Image1->Canvas(); },
                      Edit1->text().toStdString(), OpenDialog1.FileName().toStdString());
}

void TForm1::Button2Click() {
  std::string text;
  {
    widgets::CanvasChangeScope refresh(*Image1);
    const std::string count_text = Edit1->text().toStdString();
    if (Image1->HasCanvas()) {
      text = grid::GenerateTextCode(Image1->Canvas(), count_text, grid::TTextEncoding::kUtf8Lf);
    } else {
      // Before any picture the surface would be created blank white at the
      // area's size. Sample such a one, and show it only once sampling has
      // run on it: a count that fails, or reads no cells, shows nothing new.
      const graphics::TDisplaySurface blank(Image1->width(), Image1->height());
      text = grid::GenerateTextCode(blank, count_text, grid::TTextEncoding::kUtf8Lf);
      if (grid::ParseCellCount(count_text) >= 1) Image1->Canvas();
    }
  }
  Memo1->Clear();
  Memo1->SetLines(text);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  QString file = DroppedFile(event->mimeData());
  if (file.isEmpty()) return;
  event->acceptProposedAction();
  OpenDialog1.SetFileName(file);
  widgets::Application()->Route([this] { LoadChosenFile(); });
}
