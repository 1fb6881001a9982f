// The automatic and the quick assignment of the game controllers' layouts.
#include "input/RovuGeraeteZuordnung.h"

#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuXMLIntern.h"
#include "input/RovuEingabegeraete.h"
#include "platform/fs/PrivateTemp.h"

namespace {

// The temporary folder of the settings; without them the process's own.
std::string TauschOrdner() {
  std::string ordner = RovuXMLIntern::TempVerzeichnisHolen();
  if (ordner.empty()) ordner = platform::privateTempFolder().string();
  if (!ordner.empty() && ordner.back() != '/' && ordner.back() != '\\') ordner += '/';
  VerzeichnisseAnlegen(ordner);
  return ordner;
}

// Where a layout was read from, and how far.
struct THerkunft {
  std::string Datei, Datenordner, Lesemeldung, GeladenerInhalt;
  bool Unvollstaendig;
};

THerkunft HerkunftVon(const TJoystick& j) {
  return {j.Info.Dateiname, j.Datenordner(), j.Lesemeldung, j.GeladenerInhalt, j.Unvollstaendig};
}

void HerkunftSetzen(TJoystick& j, const THerkunft& h) {
  j.Info.Dateiname = h.Datei;
  j.DatenordnerSetzen(h.Datenordner);
  j.Lesemeldung = h.Lesemeldung;
  j.GeladenerInhalt = h.GeladenerInhalt;
  j.Unvollstaendig = h.Unvollstaendig;
}

}  // namespace

bool TEingabegeraeteVerwaltung::LayoutsTauschen(TJoystick& a, TJoystick& b) {
  const std::string ordner = TauschOrdner();
  const std::string eins = "temp1.joystick.xml", zwei = "temp2.joystick.xml";
  // The temporary files do not carry where a layout was read from and that
  // it was read only in part: that goes with the layout by hand, so that the
  // question before its file is written over still comes.
  const THerkunft vonA = HerkunftVon(a), vonB = HerkunftVon(b);
  // Loading clears a layout first: without both files stored, a swap would
  // leave one controller with nothing.
  if (b.SpeichernDatei(ordner, eins, nullptr) != 0 || a.SpeichernDatei(ordner, zwei, nullptr) != 0) {
    HerkunftSetzen(a, vonA);
    HerkunftSetzen(b, vonB);
    return false;
  }
  b.LadenDatei(ordner, zwei, nullptr);
  a.LadenDatei(ordner, eins, nullptr);
  HerkunftSetzen(a, vonB);
  HerkunftSetzen(b, vonA);
  return true;
}

bool TEingabegeraeteVerwaltung::PlatinenPruefen(bool vorher, TAutozuordnungAnzeige& anzeige) {
  bool falsch = false;
  std::vector<TPlatinenBand> baender;
  for (auto& j : Joysticks) {
    TPlatinenBand band{j->Bezeichnung(), TPlatinenZustand::Ohne};
    if (j->HatPlatinenzuordnung()) {
      for (int lesung = 0; lesung < 2; ++lesung) {
        j->EingangBetaetigt();
        anzeige.Warten(100);
      }
      band.Zustand = j->PlatinenErkannt() ? TPlatinenZustand::Erkannt : TPlatinenZustand::Falsch;
      falsch = falsch || band.Zustand == TPlatinenZustand::Falsch;
    }
    baender.push_back(band);
  }
  anzeige.PlatinenZeigen(vorher, baender);
  anzeige.Warten(2000);
  anzeige.Schliessen();
  return falsch;
}

void TEingabegeraeteVerwaltung::Autozuordnung(TAutozuordnungAnzeige& anzeige) {
  if (!PlatinenPruefen(true, anzeige)) return;
  anzeige.NeuzuordnungZeigen();
  anzeige.Warten(2000);
  for (auto& a : Joysticks) {
    for (auto& b : Joysticks) {
      if (a == b) continue;
      b->EingangBetaetigt();
      if (!b->PlatinenErkannt()) LayoutsTauschen(*a, *b);
    }
  }
  anzeige.Schliessen();
  // The stored layouts change only when every board is recognised now.
  if (!PlatinenPruefen(false, anzeige)) JoystickLayoutsSpeichern();
}

void TEingabegeraeteVerwaltung::Schnellzuordnung(TSchnellzuordnungAnzeige& anzeige) {
  anzeige.Zeigen();
  for (auto& a : Joysticks) {
    if (anzeige.Abgebrochen()) break;
    anzeige.GeraetZeigen(a->Bezeichnung(), a->BelegungAuflisten());
    bool gefunden = false;
    while (!gefunden && !anzeige.Abgebrochen()) {
      for (auto& j : Joysticks) j->EingangBetaetigt();  // the reference values
      anzeige.Warten(100);
      for (auto& b : Joysticks) {
        if (!b->EingangBetaetigt()) continue;
        if (b != a) LayoutsTauschen(*a, *b);
        gefunden = true;
        anzeige.GeraetErkannt();
        anzeige.Warten(2000);
      }
      anzeige.Warten(0);
    }
  }
  if (!anzeige.Abgebrochen()) {
    anzeige.FertigZeigen();
    anzeige.Warten(2000);
    JoystickLayoutsSpeichern();
  }
  anzeige.Schliessen();
}
