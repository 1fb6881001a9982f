#pragma once
// The help window: the manual (a PDF) in a reader of the program's own,
// shown beside the main window without a modal loop.
#include <QWidget>

#include <string>

class QPdfDocument;
class QPdfView;
class QPushButton;

class TFormHilfe : public QWidget {
 public:
  explicit TFormHilfe(QWidget* eltern = nullptr);

  // Loads the PDF once; a file that failed is reported on every try.
  void HilfedateiLaden(const std::string& pfad);
  bool Geladen() const { return geladen_; }

  QPdfView* Leser = nullptr;
  QPdfDocument* Dokument = nullptr;
  QPushButton* ButtonSchliessen = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  bool geladen_ = false;
};

// "Dokumentation...": the help window, made on first use and then kept.
void HilfefensterEinrichten(QWidget* eltern);
