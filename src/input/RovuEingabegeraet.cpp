#include "input/RovuEingabegeraet.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "foundation/RovuMeldungen.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuXML.h"
#include "platform/fs/DataPath.h"

namespace {

// "T" followed by a decimal number 0..46 only; anything else is -1.
int32_t GruppenNummer(const std::string& name) {
  if (name.size() < 2 || name.size() > 3 || name[0] != 'T') return -1;
  int32_t n = 0;
  for (size_t i = 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    n = n * 10 + (name[i] - '0');
  }
  return n < AnzahlTastaturzuordnungen ? n : -1;
}

// A value of the layout the device cannot take: said, and the layout is one
// read in part.
void WertAblehnen(const std::string& meldung) {
  if (!XMLAblehnungMelden("", meldung)) MeldungAusgeben("", meldung, 2);
}

}  // namespace

TEingabegeraet::TEingabegeraet(std::string geraeteName)
    : Zuordnungen(BefehlstabelleAufbauen()), GeraeteName(std::move(geraeteName)) {}

TEingabegeraet::~TEingabegeraet() = default;

int32_t TEingabegeraet::Funktionsanzahl(int32_t gruppe) const {
  if (gruppe < 0 || gruppe >= static_cast<int32_t>(Zuordnungen.size())) return 0;
  return static_cast<int32_t>(Zuordnungen[static_cast<size_t>(gruppe)].size());
}

bool TEingabegeraet::TasteSetzen(int32_t gruppe, int32_t funktion, int16_t taste) {
  if (funktion < 0 || funktion >= Funktionsanzahl(gruppe)) return false;
  Zuordnungen[static_cast<size_t>(gruppe)][static_cast<size_t>(funktion)].Taste = taste;
  return true;
}

bool TEingabegeraet::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item) && item.Name == "Benutzen") {
    Benutzen = ReadBoolean(item.Wert, Benutzen);
    return true;
  }
  if (TRovuXMLObjekt::Lesen(item, daten)) return true;
  return GruppeLesen(item, daten);
}

bool TEingabegeraet::GruppeLesen(const TParse& item, void* daten) {
  if (!IstKnoten(item)) return false;
  const int32_t g = GruppenNummer(item.Name);
  if (g < 0) return false;
  FGruppenGelesen.resize(AnzahlTastaturzuordnungen);
  if (FGruppenGelesen[static_cast<size_t>(g)]) {
    WertAblehnen("Die Gruppe T" + std::to_string(g) + " steht ein zweites Mal in der Datei; ihre Einträge gelten über "
                 "die des ersten in " + XMLLeseStelle());
  }
  FGruppenGelesen[static_cast<size_t>(g)] = true;
  KnotenLesen(daten, [this, g](const TParse& a, void*) {
    if (IstKnoten(a)) return false;
    return ZuordnungAttributLesen(a.Name, a.Wert, g);
  });
  return true;
}

bool TEingabegeraet::ZuordnungAttributLesen(const std::string& name, const std::string& wert, int32_t gruppe) {
  // Only "T" and a number names a sub-function; any other attribute would
  // otherwise read as sub-function 0 and overwrite it.
  if (name.size() < 2 || name.size() > 6 || name[0] != 'T' ||
      name.find_first_not_of("0123456789", 1) != std::string::npos)
    return false;
  const int32_t j = ReadInteger(std::string_view(name).substr(1));
  if (gruppe < 0 || gruppe >= AnzahlTastaturzuordnungen) return false;
  // A sub-function the group does not have, or an input beyond every
  // device's range: the attribute is known, its value is not taken.
  if (j < 0 || j >= Funktionsanzahl(gruppe)) {
    WertAblehnen("Die Gruppe T" + std::to_string(gruppe) + " hat keine Unterfunktion " + name +
                 "; ihr Eingang bleibt unbeachtet in " + XMLLeseStelle());
    return true;
  }
  const int32_t taste = ReadInteger(wert);
  if (taste < std::numeric_limits<int16_t>::min() || taste > std::numeric_limits<int16_t>::max()) {
    WertAblehnen("Eingang " + wert + " bei T" + std::to_string(gruppe) + " " + name +
                 " ist zu groß und bleibt unbelegt in " + XMLLeseStelle());
    return true;
  }
  // An input the desk does not have: the layout is another device's. The
  // entry is kept (shown as "?"), and the layout counts as read in part, so
  // it is not written over unasked.
  if (const int32_t anzahl = FesteEingangszahl(); anzahl >= 0 && taste >= anzahl && !FFremdeEingaenge) {
    // Said for the first: the others follow from it.
    FFremdeEingaenge = true;
    WertAblehnen("Eingang " + wert + " bei T" + std::to_string(gruppe) + " " + name + " gibt es bei " + Bezeichnung() +
                 " nicht (" + std::to_string(anzahl) + " Eingänge); die Belegung ist die eines anderen Geräts in " +
                 XMLLeseStelle());
  }
  TasteSetzen(gruppe, j, static_cast<int16_t>(taste));
  return true;
}

void TEingabegeraet::GruppenSchreiben(void* daten) {
  for (int32_t g = 1; g < AnzahlTastaturzuordnungen; ++g) {
    KnotenSchreiben("T" + std::to_string(g), daten, [this, g](void*) { return ZuordnungAttributeSchreiben(g); });
  }
}

bool TEingabegeraet::ZuordnungAttributeSchreiben(int32_t gruppe) {
  const TTastaturFktZuordnung& zuordnung = Zuordnungen[static_cast<size_t>(gruppe)];
  // Written directly: "-1" and "0" must stand in the file, which the typed
  // writers would leave out for 0.
  for (size_t j = 0; j < zuordnung.size(); ++j)
    SchreibeString("T" + std::to_string(j), std::to_string(zuordnung[j].Taste));
  return false;
}

bool TEingabegeraet::Schreiben(void* daten) {
  // Read back as "as it was" when missing: a device switched off says so.
  SchreibeBooleanImmer("Benutzen", Benutzen);
  TRovuXMLObjekt::Schreiben(daten);
  GruppenSchreiben(daten);
  return true;
}

uint32_t TEingabegeraet::LadenDatei(const std::string& basisVerzeichnis, const std::string& dateiname, void* daten) {
  // A file that cannot be read (missing, nothing of a layout in it) must not
  // cost the layout the user drives with: it is put back.
  const TTastaturFktZuordnungen vorher = Zuordnungen;
  for (int32_t g = 1; g < AnzahlTastaturzuordnungen; ++g)
    for (TTastaturFktFunktion& f : Zuordnungen[static_cast<size_t>(g)]) f.Taste = -1;
  FFremdeEingaenge = false;
  FGruppenGelesen.assign(AnzahlTastaturzuordnungen, false);
  const uint32_t ergebnis = TRovuXMLObjekt::LadenDatei(basisVerzeichnis, dateiname, daten);
  if (ergebnis != XMLErgebnisOK) Zuordnungen = vorher;
  // A file found damaged before anything of it was read leaves the layout as
  // it was: that too is what the file gave it, to be kept unless changed.
  GeladenerInhalt = ergebnis == XMLErgebnisOK || Unvollstaendig ? DateiInhalt(std::string(Dateiname()), daten)
                                                                 : std::string();
  if (GeladenerInhalt.empty()) {
    GeladenerPfad.clear();
  } else {
    GeladenMerken(basisVerzeichnis, dateiname);
  }
  Anzeigen();
  return ergebnis;
}

namespace {

std::string Bytes(const std::filesystem::path& pfad) {
  std::ifstream datei(pfad, std::ios::binary);
  return datei ? std::string(std::istreambuf_iterator<char>(datei), {}) : std::string();
}

}  // namespace

void TEingabegeraet::GeladenMerken(const std::string& basisVerzeichnis, const std::string& dateiname) {
  const std::filesystem::path pfad = platform::resolveDataPath(dateiname, basisVerzeichnis).lexically_normal();
  GeladenerPfad = pfad.string();
  GeladeneBytes = Bytes(pfad);
  GeladeneZuordnungen = Zuordnungen;
}

TEingabegeraet::TDateiStand TEingabegeraet::AenderungenAufDateiSetzen(const std::string& ordner,
                                                                      const std::string& datei) {
  if (GeladenerInhalt.empty() || GeladenerPfad.empty()) return TDateiStand::Unveraendert;
  // Only the layout of that very file: one loaded from elsewhere, or moved
  // here from another controller, takes its place whole.
  const auto name = [](std::string n) {
    std::replace(n.begin(), n.end(), '\\', '/');
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return n;
  };
  if (name(std::string(Dateiname())) != name(datei)) return TDateiStand::Unveraendert;
  const std::filesystem::path jetzt = platform::resolveDataPath(datei, ordner).lexically_normal();
  std::error_code fehler;
  if (!std::filesystem::exists(jetzt, fehler)) return TDateiStand::Unveraendert;
  if (jetzt.string() == GeladenerPfad && Bytes(jetzt) == GeladeneBytes) return TDateiStand::Unveraendert;
  // Saved meanwhile by another. Did anything besides the assignments change
  // here? The layout with the assignments it was read with tells.
  const TTastaturFktZuordnungen eigene = Zuordnungen;
  Zuordnungen = GeladeneZuordnungen;
  const bool mehr = DateiInhalt(std::string(Dateiname()), nullptr) != GeladenerInhalt;
  Zuordnungen = eigene;
  if (mehr) return TDateiStand::Konflikt;
  const TTastaturFktZuordnungen basis = GeladeneZuordnungen;
  if (LadenDatei(ordner, datei, nullptr) != XMLErgebnisOK) {
    // What the other wrote cannot be read: this layout is kept whole, and
    // the file, read in part, is only written over when agreed.
    Zuordnungen = eigene;
    Anzeigen();
    return TDateiStand::Konflikt;
  }
  for (size_t g = 0; g < Zuordnungen.size() && g < eigene.size() && g < basis.size(); ++g) {
    for (size_t j = 0; j < Zuordnungen[g].size() && j < eigene[g].size() && j < basis[g].size(); ++j) {
      if (eigene[g][j].Taste != basis[g][j].Taste) Zuordnungen[g][j].Taste = eigene[g][j].Taste;
    }
  }
  Anzeigen();
  return TDateiStand::Zusammengefuehrt;
}

uint32_t TEingabegeraet::SpeichernDatei(const std::string& basisVerzeichnis, const std::string& dateiname,
                                       void* daten) {
  const uint32_t ergebnis = TRovuXMLObjekt::SpeichernDatei(basisVerzeichnis, dateiname, daten);
  if (ergebnis == XMLErgebnisOK) {
    if (!basisVerzeichnis.empty()) DatenordnerSetzen(basisVerzeichnis);
    GeladenerInhalt = DateiInhalt(dateiname, daten);
    GeladenMerken(basisVerzeichnis, dateiname);
  }
  return ergebnis;
}

bool TEingabegeraet::WieGeladen(const std::string& ordner, const std::string& datei) {
  if (GeladenerInhalt.empty() || Dateiname().empty()) return false;
  const auto pfad = [](const std::string& basis, const std::string& n) {
    return platform::resolveDataPath(n, basis).lexically_normal();
  };
  return pfad(ordner, datei) == pfad(Datenordner(), Dateiname()) &&
         DateiInhalt(std::string(Dateiname()), nullptr) == GeladenerInhalt;
}

void TEingabegeraet::Anzeigen() {
  if (!Tabelle) return;
  Tabelle->ZeilenzahlSetzen(AnzahlTastaturzuordnungen);
  for (int32_t g = 1; g < AnzahlTastaturzuordnungen; ++g) Tabelle->ZelleSetzen(0, g, TastaturzuordnungText(g));
}

void TEingabegeraet::FunktionszellenFuellen(const std::function<std::string(int32_t)>& eingangName) {
  if (!Tabelle) return;
  for (int32_t g = 1; g < AnzahlTastaturzuordnungen; ++g) {
    const TTastaturFktZuordnung& gruppe = Zuordnungen[static_cast<size_t>(g)];
    for (size_t j = 0; j < gruppe.size(); ++j) {
      std::string text;
      if (Benutzen) {
        text = gruppe[j].Name + ": ";
        if (gruppe[j].Taste >= 0) text += eingangName(gruppe[j].Taste);
      }
      Tabelle->ZelleSetzen(static_cast<int32_t>(j) + 1, g, text);
    }
  }
}

void TEingabegeraet::BenutzenSetzen(bool wert) {
  Benutzen = wert;
  if (!wert) Bereit = false;
  Anzeigen();
}

uint32_t TEingabegeraet::DirectInputSetzen(platform::input::InputSystem* system) {
  System = system;
  Bereit = false;
  return 0;
}

void TEingabegeraet::ZuordnungLoeschen(int32_t funktion, int32_t gruppe) {
  TasteSetzen(gruppe, funktion, -1);
  Anzeigen();
}

void TEingabegeraet::AlleZuordnungenLoeschen() {
  for (int32_t g = 1; g < AnzahlTastaturzuordnungen; ++g)
    for (int32_t j = 0; j < Funktionsanzahl(g); ++j) ZuordnungLoeschen(j, g);
}

std::vector<TEingangMenueEintrag> TEingabegeraet::EingangAuswahlMenue() {
  std::vector<TEingangMenueEintrag> menue{{" ---- ", false}};
  const std::vector<std::string> namen = EingaengeAuflisten();
  for (size_t i = 0; i < namen.size(); ++i) menue.push_back({namen[i] + " ", (i + 1) % 45 == 0});
  return menue;
}

void TEingabegeraet::EingangAuswaehlen(const std::string& text) {
  const std::vector<std::string> namen = EingaengeAuflisten();
  int32_t eingang = -1;
  for (size_t i = 0; i < namen.size() && i <= static_cast<size_t>(std::numeric_limits<int16_t>::max()); ++i) {
    if (namen[i] + " " == text) {
      eingang = static_cast<int32_t>(i);
      break;
    }
  }
  // The current cell may be the name column or a column the group does not
  // have; TasteSetzen writes nothing there.
  if (Tabelle) TasteSetzen(Tabelle->AktuelleZeile(), Tabelle->AktuelleSpalte() - 1, static_cast<int16_t>(eingang));
  Anzeigen();
}

void TEingabegeraet::ErfasstenEingangSetzen(int32_t eingang) {
  if (!Tabelle) return;
  const int32_t g = Tabelle->AktuelleZeile();
  const int32_t c = Tabelle->AktuelleSpalte();
  if (eingang < 0 || eingang > std::numeric_limits<int16_t>::max() ||
      !TasteSetzen(g, c - 1, static_cast<int16_t>(eingang)))
    Tabelle->Signalton();
  Anzeigen();
}

void TEingabegeraet::ZuordnungenAuswerten(int32_t anzahlEingaenge, const std::function<bool(int32_t)>& geaendert,
                                          const std::function<void(int32_t, const TTastaturFktFunktion&)>& ereignis) {
  for (int32_t g = 1; g < AnzahlTastaturzuordnungen; ++g) {
    for (const TTastaturFktFunktion& f : Zuordnungen[static_cast<size_t>(g)]) {
      if (f.Taste < 0 || f.Taste >= anzahlEingaenge) continue;
      if (geaendert(f.Taste)) ereignis(g, f);
    }
  }
}

std::string GeraeteDateiname(const std::string& bezeichnung) {
  std::string name = bezeichnung;
  std::erase_if(name, [](char c) { return c == '/' || c == '\\'; });
  return DateinameBereinigen(name);
}
