/*
 * Wraps a desk that comes as a plug-in library. Laden opens the library, fetches its exports as
 * function pointers and reads the stored use flag; Abfragen then lets the library write its events
 * into the shared frame queue. The registry entry is keyed by the library's file name, so the flag
 * can only be read or stored once Pfad is set.
 */
#include "input/RovuFahrpultDll.h"

#include <algorithm>

#include "foundation/RovuMeldungen.h"
#include "foundation/RovuRegistry.h"
#include "foundation/RovuVerzeichnisse.h"

namespace {

// A text export; empty when it answers nothing.
std::string Text(TFahrpultDll::TTextFunktion f) {
  const char* t = f();
  return t ? t : "";
}

}  // namespace

TFahrpultDll::TFahrpultDll() : TFahrpult() {}

// The use flag is stored first, while Pfad still names the entry. The pointers lead into the
// library's code, so they are cleared before it is unloaded.
TFahrpultDll::~TFahrpultDll() {
  BenutzenSpeichern();
  Config = nullptr;
  Berechnen = nullptr;
  Befehlzahl = nullptr;
  GrundzustandFunktion = nullptr;
  Bibliothek.close();
}

std::string TFahrpultDll::RegistrySchluessel() const { return DateiendungEntfernen(DateinameOhnePfad(Pfad)); }

uint32_t TFahrpultDll::Laden(platform::input::InputSystem* system, const std::string& pfad, TFahrpultDllSeite* seite) {
  Seite = seite;
  if (Seite) Seite->PfadZeigen(pfad);
  const uint32_t ergebnis = TFahrpult::DirectInputSetzen(system);
  Pfad = pfad;
  // Needs Pfad, from which the key is formed, and must precede Aufbauen, which shows the flag.
  BenutzenLesen();
  if (!Bibliothek.open(pfad)) {
    Name = Fehlerhaft;
    return ergebnis;
  }
  const auto version = Bibliothek.function<TTextFunktion>("dllVersion");
  const auto autor = Bibliothek.function<TTextFunktion>("Autor");
  const auto bezeichnung = Bibliothek.function<TTextFunktion>("Bezeichnung");
  if (version && autor && bezeichnung) {
    Version = Text(version);
    Autor = Text(autor);
    Name = Text(bezeichnung);
  } else {
    Name = Fehlerhaft;
  }
  Config = Bibliothek.function<TConfigFunktion>("Config");
  Berechnen = Bibliothek.function<TBerechnenFunktion>("Berechnen");
  Befehlzahl = Bibliothek.function<TBefehlzahlFunktion>("Befehlzahl");
  GrundzustandFunktion = Bibliothek.function<TGrundzustandFunktion>("Grundzustand");
  if (Seite) Seite->Aufbauen(Benutzen, Name + " " + Version + " (" + Autor + ")");
  // Also reached when exports are missing, so each caller tests the pointer it uses.
  Bereit = true;
  return ergebnis;
}

void TFahrpultDll::Abfragen(TZustandEingabe& eingaben, const float* physik) {
  if (!Bereit || !Benutzen || !Berechnen || !Befehlzahl) return;
  const size_t n = eingaben.size();
  int32_t k = Befehlzahl();
  // A negative count would cut the events of the other devices, a huge one
  // take the memory: both are limited and reported once.
  if (k < 0 || k > HoechsteBefehlzahl) {
    if (!zahlGemeldet_)
      MeldungAusgeben(Pfad, "Befehlzahl meldet " + std::to_string(k) + " Eingaben; genommen werden 0 bis " +
                                std::to_string(HoechsteBefehlzahl),
                      2);
    zahlGemeldet_ = true;
    k = std::clamp(k, 0, HoechsteBefehlzahl);
  }
  // The library gets the whole queue and its total length: with 5 events present and k = 3 it is
  // passed 8, and indices 5 to 7 are the new ones.
  eingaben.resize(n + static_cast<size_t>(k));  // the new events zeroed
  // An empty queue has no first event: the library gets no address then.
  Berechnen(eingaben.empty() ? nullptr : eingaben.data(), static_cast<int32_t>(eingaben.size()), physik);
}

void TFahrpultDll::Grundzustand() {
  if (GrundzustandFunktion) GrundzustandFunktion();
}

void TFahrpultDll::Konfigurieren(uint32_t fenster) {
  if (Config) Config(fenster);
}

void TFahrpultDll::BenutzenLesen() {
  TRovuRegistry r(IniBenutzen && IniBenutzen(), true);
  if (!r.OpenKey("Software", false) || !r.OpenKey("Rovu3", false)) return;
  if (!r.OpenKey("lib", true) || !r.OpenKey("Fahrpult", true) || !r.OpenKey(RegistrySchluessel(), true)) return;
  // Once the key is open, a value never stored counts as false, so a newly added library starts
  // switched off.
  Benutzen = r.ValueExists("Benutzen") && r.ReadBool("Benutzen");
}

void TFahrpultDll::BenutzenSpeichern() {
  // Without a path nothing was loaded, and there is no entry to write to.
  if (Pfad.empty()) return;
  TRovuRegistry r(IniBenutzen && IniBenutzen(), true);
  if (r.OpenKey("Software", true) && r.OpenKey("Rovu3", true) && r.OpenKey("lib", true) &&
      r.OpenKey("Fahrpult", true) && r.OpenKey(RegistrySchluessel(), true))
    r.WriteBool("Benutzen", Benutzen);
}
