// The reader library: Qt's PDF view over Qt's PDF document.
#include <QPdfDocument>
#include <QPdfView>

#include "app/ui/PdfLeser.h"

namespace {

class TQtPdfLeser final : public TPdfLeser {
 public:
  // The document is made first, beside the view: children go in the order
  // they were made, so the document is gone before the view that listens to it.
  explicit TQtPdfLeser(QWidget* eltern) : Dokument(new QPdfDocument(eltern)), Leser(new QPdfView(eltern)) {
    Leser->setObjectName(QStringLiteral("PdfLeser"));
    Leser->setDocument(Dokument);
    Leser->setPageMode(QPdfView::PageMode::MultiPage);
    Leser->setZoomMode(QPdfView::ZoomMode::FitToWidth);
  }
  QWidget* Ansicht() override { return Leser; }
  bool Laden(const std::string& pfad) override {
    return Dokument->load(QString::fromStdString(pfad)) == QPdfDocument::Error::None;
  }
  int Seitenzahl() const override { return Dokument->pageCount(); }
  std::string Titel() const override {
    return Dokument->metaData(QPdfDocument::MetaDataField::Title).toString().toStdString();
  }

 private:
  QPdfDocument* Dokument;  // both owned by the widget they were made for
  QPdfView* Leser;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) TPdfLeser* RovuPdfLeserErzeugen(QWidget* eltern) {
  // No exception may cross into the program.
  try {
    return new TQtPdfLeser(eltern);
  } catch (...) {
    return nullptr;
  }
}
