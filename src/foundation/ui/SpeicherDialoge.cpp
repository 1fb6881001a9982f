/*
 * Puts the message boxes around a save: one question before it, one warning after it.
 * EditorSpeichern ties them together: UeberschreibenErlaubt decides from the object's own record
 * of its last reading whether the question is needed, then the object writes itself, and
 * SpeicherfehlerZeigen reports the reason it left behind. No state is kept here; what the boxes
 * say comes from the object and the arguments.
 */
#include "foundation/ui/SpeicherDialoge.h"

#include <QApplication>
#include <QMessageBox>

#include "foundation/RovuSpeicherVorgang.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuXMLObjekt.h"
#include "platform/fs/DataPath.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

bool TeilweiseGelesenUeberschreiben(QWidget* eltern, const std::string& datei, const std::string& grund) {
  std::string text = "Die Datei " + datei +
                     " ist beschädigt und wurde nur zum Teil gelesen. Wird sie gespeichert, geht verloren, was "
                     "nicht gelesen wurde.";
  if (!grund.empty()) text += "\n\n" + grund;
  text += "\n\nTrotzdem speichern?";
  // The names are turned into their display form in the finished text, so `grund` is converted
  // along with `datei`. Enter picks No, and only an explicit Yes counts as consent.
  return QMessageBox::question(eltern, QStringLiteral("Rovu"), Q(DateinameAnzeigen(text)),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

bool UeberschreibenErlaubt(QWidget* eltern, const TRovuXMLObjekt& objekt, const std::string& datei) {
  if (!objekt.Unvollstaendig) return true;
  // Both names are resolved and normalised first, so that "a/../x.xml" and "x.xml" count as the
  // same file. The comparison is purely textual and does not follow links on disk.
  const auto pfad = [](const std::string& name) {
    return platform::resolveDataPath(name, Datenverzeichnis).lexically_normal();
  };
  if (pfad(datei) != pfad(objekt.Dateiname())) return true;
  return TeilweiseGelesenUeberschreiben(eltern, datei, objekt.Lesemeldung);
}

void SpeicherfehlerZeigen(QWidget* eltern, const std::string& datei, const std::string& grund) {
  // A save whose rename was done leaves no old file to speak of.
  std::string text = TSpeicherVorgang::NeueFassungSteht(grund)
                         ? "Die Datei " + datei + " ist nicht sicher gespeichert."
                         : "Die Datei " + datei + " konnte nicht gespeichert werden; die alte Datei ist unverändert.";
  if (!grund.empty()) text += "\n\n" + grund;
  // Names as the user writes them on this system.
  text = DateinameAnzeigen(text);
  QMessageBox::warning(eltern, QStringLiteral("Rovu"), Q(text));
}

bool EditorSpeichern(QWidget* eltern, TRovuXMLObjekt& objekt, const std::string& basisVerzeichnis,
                     const std::string& datei) {
  // False means either that the user declined, with no further box, or that the save failed and
  // the box was shown.
  if (!UeberschreibenErlaubt(eltern, objekt, datei)) return false;
  if (objekt.SpeichernDatei(basisVerzeichnis, datei, nullptr) == XMLErgebnisOK) return true;
  SpeicherfehlerZeigen(eltern, datei, objekt.Speicherfehler);
  return false;
}

void EigenerOrdnerHinweisEinrichten() {
  EigenerOrdnerHinweisSetzen([](const std::string& text) {
    QMessageBox::information(QApplication::activeWindow(), QStringLiteral("Rovu"), Q(text));
  });
}
