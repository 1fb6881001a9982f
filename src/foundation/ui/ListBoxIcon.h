#pragma once
// The message list window: one line per report, newest on top, an icon per
// severity in front and "3x " before a line reported three times. Its popup
// menu ticks the five severity filters, saves the lines and clears them.
#include <QIcon>
#include <QList>
#include <QListView>
#include <memory>
#include <string>

#include "foundation/RovuMeldungsliste.h"

class QMenu;
class QAction;

class TListBoxIcon : public QListView {
 public:
  explicit TListBoxIcon(QWidget* parent = nullptr);
  ~TListBoxIcon() override;

  // The lines, queue and filters behind the window.
  TMeldungsListe& Meldungen() { return *meldungen_; }
  // Makes this list the one every report goes to.
  void Anmelden();

  // The picture of severity n is entry n; severities without one get none.
  void BilderSetzen(const QList<QIcon>& bilder);
  const QList<QIcon>& Bilder() const { return bilder_; }

  // The popup: five filter items, a separator, "Speichern unter...", "Meldungen leeren".
  QMenu* Popup() const { return popup_; }
  QAction* FilterAktion(int schwere) const;

  void FilterSpeichern(const std::string& anwendung, bool ini) const;
  void FilterLaden(const std::string& anwendung, bool ini);
  // Writes the lines as shown, newest first and without counts; false on failure.
  bool Speichern(const QString& datei) const;

 private:
  class Modell;
  class Zeichner;

  void AktionenAbgleichen();

  std::unique_ptr<TMeldungsListe> meldungen_;
  Modell* modell_;
  QList<QIcon> bilder_;
  QMenu* popup_;
  QList<QAction*> filterAktionen_;
};

// Lets Qt's event loop run the calls handed to the main thread, so reports of
// other threads reach the list while the program waits for window events.
void HauptthreadPumpeEinrichten();

// Shows reports that neither list nor log file can take in a modal warning box
// (on the main thread; other threads hand it over without waiting).
void WarnungsFensterEinrichten();
