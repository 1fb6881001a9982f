#pragma once
// The results window: one speed recorder as a speed-over-distance graph the
// user zooms, pans, saves, loads and prints, and on a second tab the energy
// best list with the player's consumption, his name and the certificate.
// The window does not own the recorder; it reaches it through four bound
// operations.
#include <QDialog>
#include <QImage>
#include <functional>
#include <string>

#include "run/Bestenliste.h"
#include "run/Fahrtenschreiber.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPainter;
class QPrinter;
class QPushButton;
class QTabWidget;
class QToolButton;

class TFormErgebnis : public QDialog {
 public:
  explicit TFormErgebnis(QWidget* eltern = nullptr);
  ~TFormErgebnis() override;

  // Binds the four operations to `schreiber`.
  void Binden(TFahrtenschreiber& schreiber);
  // The best list the player's result goes into (not owned; may be none).
  void BestenlisteSetzen(TBestenliste* liste);
  // The player's result shown on the best-list tab.
  void ErgebnisSetzen(const TBesteneintrag& ergebnis);
  // A line beside the buttons on how the run ended (hidden while empty).
  void HinweisSetzen(const QString& text);
  QString Hinweis() const;

  // Redraws the graph from the range edits and the legend.
  void GrafikAktualisieren();
  // Both ranges automatic.
  void Gesamtansicht();
  // Moves the distance range by 0.8 of its width, left (-1) or right (+1).
  void Verschieben(int richtung);
  // What the file and print buttons do once their dialog is confirmed.
  void DateiSpeichern(const std::string& pfad);
  void DateiOeffnen(const std::string& pfad);
  void DruckenAuf(QPrinter& drucker);

  std::function<void(QImage*, TFahrtenschrParameter&)> ZeichnenMethode;
  std::function<uint32_t(const std::string&, const std::string&)> LadenMethode;
  std::function<uint32_t(const std::string&, const std::string&)> SpeichernMethode;
  std::function<void(QPrinter&, QPainter&, const TFahrtenschrParameter&)> DruckenMethode;

  QImage Grafik;
  TFahrtenschrParameter Ansicht;
  TBesteneintrag Ergebnis;

  // Closing with Esc is closing with "Schließen".
  void reject() override;

 protected:
  void showEvent(QShowEvent* ereignis) override;

 private:
  class TGrafikFlaeche;
  friend class TGrafikFlaeche;

  void SeiteFahrtenschreiberAufbauen(QWidget* seite);
  void SeiteBestenlisteAufbauen(QWidget* seite);
  void BestenlisteAnzeigen();
  // "Ergebnis speichern": the result with the typed name into the best list;
  // the window closes once the list is written, and stays when it is not.
  void ErgebnisSpeichern();
  void GrafikNeuAnlegen();
  void Zoomen(int xDown, int xUp);
  void Oeffnen();
  void SpeichernUnter();
  void Drucken();

  QTabWidget* Seiten_ = nullptr;
  QLabel* Hinweis_ = nullptr;
  TGrafikFlaeche* Flaeche_ = nullptr;
  QLineEdit* XMin_ = nullptr;
  QLineEdit* XMax_ = nullptr;
  QLineEdit* YMin_ = nullptr;
  QLineEdit* YMax_ = nullptr;
  QListWidget* Legende_ = nullptr;
  QLabel* Energieverbrauch_ = nullptr;
  QLabel* Computeranteil_ = nullptr;
  QPushButton* Speichern_ = nullptr;
  QPushButton* Urkunde_ = nullptr;
  QLabel* TopTenNummer_ = nullptr;
  QLabel* TopTenVerbrauch_ = nullptr;
  QLabel* TopTenName_ = nullptr;
  QLineEdit* Name_ = nullptr;
  TBestenliste* Bestenliste_ = nullptr;
  // The result is in the list already, whose writing failed: a new try
  // writes it again with the name typed now, and adds it no second time.
  bool eingetragen_ = false;
};

// Paints the certificate of `eintrag` onto a page of the given size: the
// picture stretched over it, then name, consumption, run time and date,
// centred, in grey.
void UrkundeZeichnen(QPainter& maler, const QRect& seite, const TBesteneintrag& eintrag, const QImage& bild);
// Prints the certificate on `drucker` ("Urkunde.bmp" of the best-list folder).
void UrkundeDruckenAuf(QPrinter& drucker, const TBesteneintrag& eintrag);
// Prints the certificate on the default printer; without a printer the print
// dialog (over `eltern`) offers to write it into a PDF file.
void UrkundeDrucken(const TBesteneintrag& eintrag, QWidget* eltern = nullptr);
