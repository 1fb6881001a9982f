#pragma once
// The help window: the manual (a PDF) in a reader of the program's own,
// shown beside the main window without a modal loop, or over it below its
// menu where the screen has no room beside it; its button and Esc close it.
#include <QWidget>

#include <memory>
#include <string>

#include "app/ui/PdfLeser.h"

class QPushButton;

class TFormHilfe : public QWidget {
 public:
  explicit TFormHilfe(QWidget* eltern = nullptr);

  // Loads the PDF once; a file that failed is reported on every try, as is
  // a reader that could not be loaded.
  void HilfedateiLaden(const std::string& pfad);
  bool Geladen() const { return geladen_; }

  // None when the reader library could not be loaded (`LeserFehler` says why).
  std::unique_ptr<TPdfLeser> Leser;
  std::string LeserFehler;
  QPushButton* ButtonSchliessen = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  bool geladen_ = false;
};

// "Dokumentation...": the help window, made on first use and then kept.
void HilfefensterEinrichten(QWidget* eltern);
