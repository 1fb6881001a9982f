// Demo trains and written orders:
//   "Fahrplaene\Demo\Demo\RB2701.trn": a passenger train of the electric
//     locomotive and coaches (the last coach drawn at random, turned or not),
//     entering Nordheim by the route F-Gleis1, stopping there and running on
//     to Suedtal;
//   "Fahrplaene\Demo\Demo\VT2803.trn": two diesel multiple units, the same way;
//   "Fahrplaene\Demo\Demo\GZ4711.trn": a freight train placed on the line
//     behind Nordheim, running to Suedtal;
//   "Befehle\Demo\Demo.authority.xml" with the template "Befehle\Demo\Befehl.htm".
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DemoArten.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/fs/AtomicSave.h"
#include "run/Befehl.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"

namespace {

constexpr const char* kFahrzeuge = "Fahrzeuge\\Demo\\";
constexpr const char* kNordheim = "Strecken\\Demo\\Nordheim.st3";

struct TWagen {
  const char* Datei;
  bool Gedreht = false;
};

std::unique_ptr<TFahrzeugInfo> Eintrag(const TWagen& w) {
  auto f = std::make_unique<TFahrzeugInfo>();
  f->Datei.Dateiname = std::string(kFahrzeuge) + w.Datei;
  f->Gedreht = w.Gedreht;
  return f;
}

void Halt(TZug& z, const std::string& ort, const char* ank, const char* abf, std::vector<std::string> signale) {
  auto e = std::make_unique<TStwFahrplanEintrag>();
  e->Betrst = ort;
  if (ank) e->Ank = ReadDateTime(std::string("2026-06-01 ") + ank);
  if (abf) e->Abf = ReadDateTime(std::string("2026-06-01 ") + abf);
  e->Signale = std::move(signale);
  z.Fahrplan.push_back(std::move(e));
}

bool Speichern(TZug& z, std::set<std::string>& vergeben, const std::string& beschreibung) {
  z.Info.Beschreibung = beschreibung;
  z.AutorHinzufuegen({0, "Rovu-Demo", "", 0, "Demodaten, erzeugt von tools/demo"});
  return !z.Speichern("Fahrplaene\\Demo\\", "Demo", &vergeben).empty();
}

bool Reisezug(std::set<std::string>& vergeben) {
  TZug z;
  z.Gattung = "RB";
  z.Nummer = "2701";
  z.Zuglauf = "Suedtal - Nordheim - Suedtal";
  z.Zugtyp = 1;
  z.Bremsstellung = 1;
  z.Prio = 2000;
  z.spAnfang = 16.666666f;
  z.FahrstrName = "F-Gleis1";
  for (const TWagen& w : {TWagen{"Elektrolok.fzg"}, {"Reisezugwagen.fzg"}, {"Reisezugwagen.fzg"}}) {
    z.Wurzel.Fahrzeuge.push_back(Eintrag(w));
  }
  auto letzter = std::make_unique<TFahrzeugVarianten>();
  letzter->Bezeichnung = "Steuerwagenseite";
  letzter->FzgPosition = 3;
  letzter->PerZufallUebernehmen = true;
  letzter->ZufallsWert = 0.5f;
  letzter->Fahrzeuge.push_back(Eintrag({"Reisezugwagen.fzg"}));
  letzter->Fahrzeuge.push_back(Eintrag({"Reisezugwagen.fzg", true}));
  z.Wurzel.Untergruppen.push_back(std::move(letzter));
  Halt(z, "Nordheim", "08:02:00", "08:03:30", {"A"});
  Halt(z, "Suedtal", "08:10:00", nullptr, {});
  z.Anfangsbefehl.Dateiname = "Befehle\\Demo\\Willkommen.htm";
  return Speichern(z, vergeben, "Regionalbahn: Elektrolok und drei Reisezugwagen");
}

bool Triebwagen(std::set<std::string>& vergeben) {
  TZug z;
  z.Gattung = "VT";
  z.Nummer = "2803";
  z.Zuglauf = "Suedtal - Nordheim - Suedtal";
  z.Zugtyp = 1;
  z.Bremsstellung = 1;
  z.FahrstrName = "F-Gleis1";
  z.Wurzel.Fahrzeuge.push_back(Eintrag({"Triebwagen.fzg"}));
  z.Wurzel.Fahrzeuge.push_back(Eintrag({"Triebwagen.fzg", true}));
  Halt(z, "Nordheim", "08:32:00", "08:33:00", {"A"});
  Halt(z, "Suedtal", "08:40:00", nullptr, {});
  return Speichern(z, vergeben, "Zwei Dieseltriebwagen in Doppeltraktion");
}

bool Gueterzug(std::set<std::string>& vergeben) {
  TZug z;
  z.Gattung = "GZ";
  z.Nummer = "4711";
  z.Zuglauf = "Nordheim - Suedtal";
  z.Prio = 1500;
  z.AufgleisModul.Dateiname = kNordheim;
  z.ReferenzNr = 23;  // the line between F and 12, towards Suedtal
  z.Wurzel.Fahrzeuge.push_back(Eintrag({"Elektrolok.fzg"}));
  for (int i = 0; i < 6; ++i) z.Wurzel.Fahrzeuge.push_back(Eintrag({"Gueterwagen.fzg"}));
  Halt(z, "Suedtal", "08:20:00", nullptr, {});
  return Speichern(z, vergeben, "Güterzug: Elektrolok und sechs gedeckte Güterwagen");
}

// The order configuration as the demo writes it; the simulator only reads it.
class TDemoBefehlskonfiguration : public TBefehlskonfiguration {
 public:
  bool Schreiben(void* daten) override {
    TRovuXMLObjekt::Schreiben(daten);
    KnotenSchreiben("Zuordnung", daten, [this](void*) {
      SchreibeString("IDFormular", "1");
      KnotenSchreiben("Datei", nullptr, [this](void*) { return DateiSchreiben({"Befehle\\Demo\\Befehl.htm", false}); });
      return true;
    });
    KnotenSchreiben("Signalbezeichnungen", daten, [this](void*) {
      for (const char* t : {"Hauptsignal", "Vorsignal", "Sperrsignal"}) {
        KnotenSchreiben("Variante", nullptr, [this, t](void*) { return SchreibeString("Text", t), false; });
      }
      return true;
    });
    return true;
  }
};

constexpr const char* kVorlage =
    "<html><head><meta charset=\"utf-8\"><title>Befehl</title></head><body>\n"
    "<rovudef ID=\"@ZUG@\"/><rovudef ID=\"@KM@\"/><rovudef ID=\"@SIGNAL@\"/><rovudef ID=\"@ZWISCHEN@\"/>\n"
    "<rovudef ID=\"@BF@\"/><rovudef ID=\"@FDL@\"/><rovudef ID=\"@TF@\"/><rovudef ID=\"@DATUM@\"/>\n"
    "<rovudef ID=\"@STUNDE@\"/><rovudef ID=\"@MINUTE@\"/><rovudef ID=\"@ART@\"/><rovudef ID=\"@ZIELSIGNAL@\"/>\n"
    "<rovudef ID=\"@ZIELKM@\"/><rovudef ID=\"@ZIELBF@\"/>\n"
    "<rovubefehl typ=\"1\"><eintrag ID=\"@ZUG@\"/><eintrag ID=\"@KM@\"/><eintrag ID=\"@SIGNAL@\"/>"
    "<eintrag ID=\"@ZWISCHEN@\"/><eintrag ID=\"@BF@\"/><eintrag ID=\"@FDL@\"/><eintrag ID=\"@TF@\"/>"
    "<eintrag ID=\"@DATUM@\"/><eintrag ID=\"@STUNDE@\"/><eintrag ID=\"@MINUTE@\"/></rovubefehl>\n"
    "<rovubefehl typ=\"100;0\"><eintrag ID=\"@ART@\"/><formatdef ID=\"vorbei\" format=\"markiert\"/></rovubefehl>\n"
    "<rovubefehl typ=\"1000000\"><eintrag ID=\"@ZIELSIGNAL@\"/><eintrag ID=\"@ZIELKM@\"/>"
    "<eintrag ID=\"@ZIELBF@\"/></rovubefehl>\n"
    "<h1>Befehl</h1>\n"
    "<p>Für Zug @ZUG@ bei km @KM@, Strecke @ZWISCHEN@, Bahnhof @BF@.</p>\n"
    "<p><rovu id=\"vorbei\">Sie dürfen am haltzeigenden @ART@ @SIGNAL@ vorbeifahren.</rovu></p>\n"
    "<p>Weiterfahrt bis @ZIELSIGNAL@ (km @ZIELKM@) in @ZIELBF@.</p>\n"
    "<p>@DATUM@, @STUNDE@:@MINUTE@ Uhr, Fahrdienstleiter @FDL@, Triebfahrzeugführer @TF@</p>\n"
    "<p><a href=\"pause\">Pause</a> <a href=\"continue\" rovu_param=\"close\">Verstanden</a></p>\n"
    "</body></html>\n";

constexpr const char* kWillkommen =
    "<html><head><meta charset=\"utf-8\"><title>Willkommen</title></head><body>\n"
    "<h1>RB 2701</h1><p>Fahren Sie nach Nordheim, halten Sie am Bahnsteig und fahren Sie weiter nach Suedtal.</p>\n"
    "<p><a href=\"close\">Schließen</a></p></body></html>\n";

bool Befehle(const std::string& ordner) {
  VerzeichnisseAnlegen(ordner + "Befehle/Demo/");
  if (!platform::atomicSave(ordner + "Befehle/Demo/Befehl.htm", kVorlage) ||
      !platform::atomicSave(ordner + "Befehle/Demo/Willkommen.htm", kWillkommen)) {
    return false;
  }
  TDemoBefehlskonfiguration k;
  k.Info.Beschreibung = "Befehlskonfiguration der Demostrecke";
  k.AutorHinzufuegen({0, "Rovu-Demo", "", 0, "Demodaten, erzeugt von tools/demo"});
  return k.SpeichernDatei(ordner, "Befehle\\Demo\\Demo.authority.xml", nullptr) == XMLErgebnisOK;
}

}  // namespace

bool DemoZuegeSchreiben(const std::string& ordner) {
  const std::string alt = Datenverzeichnis;
  Datenverzeichnis = ordner;
  std::set<std::string> vergeben;
  const bool ok = Befehle(ordner) && Reisezug(vergeben) && Triebwagen(vergeben) && Gueterzug(vergeben);
  Datenverzeichnis = alt;
  return ok;
}
