// The demo timetable "Fahrplaene\\Demo\\Demo.fpn" with its trains (saved
// beside it in "Fahrplaene\\Demo\\Demo\\") and the written orders
// "Befehle\\Demo\\Demo.authority.xml" with the template
// "Befehle\\Demo\\Befehl.htm". On 1 June 2026 from 07:57:
//   RB 2701  Nordheim 08:00 - Suedtal track 1 (locomotive and coaches, the
//            last coach drawn at random, turned or not)
//   VT 2803  Suedtal track 2 08:08 - Nordheim (two multiple units); waits in
//            Suedtal until RB 2701 has arrived
//   GZ 4711  a freight train placed on the line behind block signal 12 at
//            08:16, to Suedtal track 1
//   RB 2705  Nordheim 08:24 - Suedtal track 2, its locomotive with LZB
//   VT 2806  Suedtal track 1 08:33 - Nordheim; meets RB 2705 in Suedtal
//   GZ 4712  Suedtal track 2 08:42 - Nordheim
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DemoArten.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "platform/fs/AtomicSave.h"
#include "run/Befehl.h"
#include "run/StwFahrplan.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"

namespace {

// Builds the demo timetable and its orders in memory and saves them below a given folder. Zug
// makes the common head of a train, Reisezug, Triebwagen and Gueterzug add the vehicles, and Halt
// appends the stops; Gegenzug turns a finished vehicle set into a train from Suedtal to Nordheim.
// Each train is owned by a unique_ptr until Fahrplan moves it into the timetable. Befehle writes
// the two HTML pages and the order configuration, whose file names Fahrplan refers to.
// DemoZuegeSchreiben runs Befehle first and then Fahrplan, with the global Datenverzeichnis
// switched to the target folder meanwhile.
constexpr const char* kFahrzeuge = "Fahrzeuge\\Demo\\";
constexpr const char* kNordheim = "Strecken\\Demo\\Nordheim.st3";
constexpr const char* kSuedtal = "Strecken\\Demo\\Suedtal.st3";
// The trailing space separates the day from the time of day that Zeit appends, so it must stay.
constexpr const char* kDatum = "2026-06-01 ";

// Short form of a vehicle for brace lists: {"Elektrolok.fzg"} leaves the other two members at
// their defaults. Datei is relative to kFahrzeuge.
struct TWagen {
  const char* Datei;
  bool Gedreht = false;
  // The train type train protection supervises the train with (set on the
  // traction unit); empty: from the brake percentage.
  const char* Zugart = "";
};

// Turns the short form into a vehicle entry owned by the caller. EigeneZugart follows from Zugart:
// "O" sets it, the default empty text leaves it false.
std::unique_ptr<TFahrzeugInfo> Eintrag(const TWagen& w) {
  auto f = std::make_unique<TFahrzeugInfo>();
  f->Datei.Dateiname = std::string(kFahrzeuge) + w.Datei;
  f->Gedreht = w.Gedreht;
  f->Zugart = w.Zugart;
  f->EigeneZugart = !f->Zugart.empty();
  return f;
}

// A null pointer gives 0, which Halt uses for a stop without an arrival or departure time. Other
// texts must be a full time of day such as "08:06:00", as it is joined to kDatum before parsing.
double Zeit(const char* uhrzeit) { return uhrzeit ? ReadDateTime(std::string(kDatum) + uhrzeit) : 0; }

// Appends one entry at the end of the timetable, so the calls for a train must follow the order of
// its run. Either time may be null.
void Halt(TZug& z, const std::string& ort, const char* ank, const char* abf, std::vector<std::string> signale) {
  auto e = std::make_unique<TStwFahrplanEintrag>();
  e->Betrst = ort;
  e->Ank = Zeit(ank);
  e->Abf = Zeit(abf);
  e->Signale = std::move(signale);
  z.Fahrplan.push_back(std::move(e));
}

// Makes a train without vehicles, stops or starting place; the callers must add these. From zugtyp
// follow both the brake position and the group: 1 gives 1 and "Reiseverkehr", any other value
// gives 0 and "Güterverkehr".
std::unique_ptr<TZug> Zug(const char* gattung, const char* nummer, const char* zuglauf, uint8_t zugtyp,
                          const std::string& beschreibung) {
  auto z = std::make_unique<TZug>();
  z->Gattung = gattung;
  z->Nummer = nummer;
  z->Zuglauf = zuglauf;
  z->Zugtyp = zugtyp;
  z->Bremsstellung = zugtyp == 1 ? 1 : 0;
  z->FahrplanGruppe = zugtyp == 1 ? "Reiseverkehr" : "Güterverkehr";
  z->Info.Beschreibung = beschreibung;
  z->AutorHinzufuegen({0, "Rovu-Demo", "", 0, "Demodaten, erzeugt von tools/demo"});
  return z;
}

// Trains from Nordheim start on its platform track and run to Suedtal.
std::unique_ptr<TZug> Reisezug(const char* nummer, const char* bereit, const char* abfahrt, const char* ankunft,
                               const char* gleis, bool zufall, bool lzb = false) {
  auto z = Zug("RB", nummer, "Nordheim - Suedtal", 1,
               zufall ? "Regionalbahn: Elektrolok und drei Reisezugwagen, der letzte in zufälliger Richtung"
                      : "Regionalbahn: Elektrolok und drei Reisezugwagen");
  z->Prio = 2000;
  z->FahrstrName = "Gleis1-A";
  // Both cases end up with three coaches: with zufall two are fixed here and the third comes from
  // the variant group below.
  const int wagen = zufall ? 2 : 3;
  // The LZB locomotive is a vehicle file of its own and carries the train type "O"; the plain one
  // leaves the type empty.
  z->Wurzel.Fahrzeuge.push_back(lzb ? Eintrag({"ElektrolokLZB.fzg", false, "O"}) : Eintrag({"Elektrolok.fzg"}));
  for (int i = 0; i < wagen; ++i) z->Wurzel.Fahrzeuge.push_back(Eintrag({"Reisezugwagen.fzg"}));
  if (zufall) {
    // The two entries of this group are alternatives for one coach and differ only in Gedreht, the
    // second being turned.
    auto letzter = std::make_unique<TFahrzeugVarianten>();
    letzter->Bezeichnung = "Steuerwagenseite";
    // Locomotive and two fixed coaches make three vehicles ahead of this one. If the number of
    // fixed coaches changes, this position has to change with it.
    letzter->FzgPosition = 3;
    letzter->PerZufallUebernehmen = true;
    letzter->ZufallsWert = 0.5f;
    letzter->Fahrzeuge.push_back(Eintrag({"Reisezugwagen.fzg"}));
    letzter->Fahrzeuge.push_back(Eintrag({"Reisezugwagen.fzg", true}));
    z->Wurzel.Untergruppen.push_back(std::move(letzter));
  }
  Halt(*z, "Nordheim", bereit, abfahrt, {"A"});
  // The run ends here, so there is no departure time. The signal name is built from the track: "2"
  // gives "Z2".
  Halt(*z, "Suedtal", ankunft, nullptr, {std::string("Z") + gleis});
  return z;
}

// Trains from Suedtal start on one of its tracks and run to Nordheim.
std::unique_ptr<TZug> Gegenzug(std::unique_ptr<TZug> z, const char* bereit, const char* abfahrt, const char* ankunft,
                               const char* gleis) {
  // Overwrites what the builder set: Triebwagen passes an empty text, but Gueterzug has already
  // entered the opposite direction.
  z->Zuglauf = "Suedtal - Nordheim";
  // Route and exit signal both come from the track, so they cannot disagree: "2" gives the route
  // "Gleis2-N2" here and the signal "N2" in the first stop. The names must match those the demo
  // line uses.
  z->FahrstrName = std::string("Gleis") + gleis + "-N" + gleis;
  Halt(*z, "Suedtal", bereit, abfahrt, {std::string("N") + gleis});
  Halt(*z, "Nordheim", ankunft, nullptr, {"Z"});
  return z;
}

// Only vehicles and head data are set; route, Zuglauf and stops are left to Gegenzug. Any anzahl
// other than 2 gives a single unit.
std::unique_ptr<TZug> Triebwagen(const char* nummer, int anzahl) {
  auto z = Zug("VT", nummer, "", 1, anzahl == 2 ? "Zwei Dieseltriebwagen in Doppeltraktion" : "Ein Dieseltriebwagen");
  z->Wurzel.Fahrzeuge.push_back(Eintrag({"Triebwagen.fzg", false, "O"}));
  // The second unit is coupled turned round, so the pair faces opposite ways.
  if (anzahl == 2) z->Wurzel.Fahrzeuge.push_back(Eintrag({"Triebwagen.fzg", true, "O"}));
  return z;
}

// The number of wagons goes into both the description and the loop, so the text stays true: 6
// gives a locomotive and six wagons, seven vehicles. Stops and starting place are up to the
// caller, which differ for the two freight trains.
std::unique_ptr<TZug> Gueterzug(const char* nummer, int wagen) {
  auto z = Zug("GZ", nummer, "Nordheim - Suedtal", 0,
               "Güterzug: Elektrolok und " + std::to_string(wagen) + " gedeckte Güterwagen");
  z->Wurzel.Fahrzeuge.push_back(Eintrag({"Elektrolok.fzg"}));
  for (int i = 0; i < wagen; ++i) z->Wurzel.Fahrzeuge.push_back(Eintrag({"Gueterwagen.fzg"}));
  return z;
}

// The folder must end with a slash, because paths are appended to it directly. Returns true only
// if saving reports XMLErgebnisOK.
bool Fahrplan(const std::string& ordner) {
  TStwFahrplan f;
  // One minute before 07:58:00, the earliest time in any of the trains below.
  f.AnfangsZeitSetzen(Zeit("07:57:00"));
  f.BefehlsKonfiguration = {"Befehle\\Demo\\Demo.authority.xml", false};
  f.Begruessungsdatei = {"Befehle\\Demo\\Willkommen.htm", false};
  for (const char* m : {kNordheim, kSuedtal}) f.ModulHinzufuegen(m);
  f.UTMAusModulen(f.UTM);

  // Held in a variable because the first order has to be set before the train is moved into the
  // timetable; after the move the pointer is empty.
  auto rb2701 = Reisezug("2701", "07:58:00", "08:00:00", "08:06:00", "1", true);
  rb2701->Anfangsbefehl.Dateiname = "Befehle\\Demo\\Willkommen.htm";
  f.ZugHinzufuegen(std::move(rb2701));
  // Leaves track 2 at 08:08:00, two minutes after RB 2701 is due on track 1. Moving either time or
  // track breaks the crossing in Suedtal.
  f.ZugHinzufuegen(Gegenzug(Triebwagen("2803", 2), "07:58:00", "08:08:00", "08:15:00", "2"));
  // The freight train enters on the line behind block signal 12, already moving.
  auto gz4711 = Gueterzug("4711", 6);
  // This train starts from a module and a reference number instead of a route, so FahrstrName is
  // not set as it is for the other trains.
  gz4711->AufgleisModul.Dateiname = kNordheim;
  gz4711->ReferenzNr = 24;
  gz4711->spAnfang = 13.888889f;
  // The train does not start from a platform here, so the entry has a first time but neither a
  // departure nor a signal.
  Halt(*gz4711, "Nordheim", "08:16:00", nullptr, {});
  Halt(*gz4711, "Suedtal", "08:24:00", nullptr, {"Z1"});
  f.ZugHinzufuegen(std::move(gz4711));
  // The two flags select three fixed coaches and the LZB locomotive. Arrival at 08:31:00 on track
  // 2 comes two minutes before VT 2806 leaves track 1.
  f.ZugHinzufuegen(Reisezug("2705", "08:17:00", "08:24:00", "08:31:00", "2", false, true));
  f.ZugHinzufuegen(Gegenzug(Triebwagen("2806", 1), "08:26:00", "08:33:00", "08:40:00", "1"));
  f.ZugHinzufuegen(Gegenzug(Gueterzug("4712", 4), "08:34:00", "08:42:00", "08:52:00", "2"));
  f.Info.Beschreibung = "Demo-Fahrplan: Nordheim - Suedtal mit Kreuzungen in Suedtal";
  f.AutorHinzufuegen({0, "Rovu-Demo", "", 0, "Demodaten, erzeugt von tools/demo"});
  // The folder for the trains has to exist before the timetable is saved. Creating it also creates
  // its parent, where the timetable file itself goes.
  VerzeichnisseAnlegen(ordner + "Fahrplaene/Demo/Demo/");
  return f.SpeichernDatei(ordner, "Fahrplaene\\Demo\\Demo.fpn", nullptr) == XMLErgebnisOK;
}

// The order configuration as the demo writes it; the simulator only reads it.
class TDemoBefehlskonfiguration : public TBefehlskonfiguration {
 public:
  // Calls TRovuXMLObjekt directly, so an override in TBefehlskonfiguration would not run. The
  // nodes specific to orders are then added by hand, and the nesting of the callbacks gives the
  // nesting of the nodes: Datei is written inside Zuordnung.
  bool Schreiben(void* daten) override {
    TRovuXMLObjekt::Schreiben(daten);
    KnotenSchreiben("Zuordnung", daten, [this](void*) {
      SchreibeString("IDFormular", "1");
      KnotenSchreiben("Datei", nullptr, [this](void*) { return DateiSchreiben({"Befehle\\Demo\\Befehl.htm", false}); });
      return true;
    });
    // The lantern hung at the tail-lamp places of a train's last vehicle.
    KnotenSchreiben("ZugSchlussLaterne", daten, [this](void*) {
      return DateiSchreiben({"Fahrzeuge\\Demo\\Schlusslaterne.ls3", false});
    });
    KnotenSchreiben("Signalbezeichnungen", daten, [this](void*) {
      for (const char* t : {"Hauptsignal", "Vorsignal", "Sperrsignal"}) {
        // The comma expression writes the text, drops that call's result and returns false, unlike
        // the other callbacks. Each pass makes one Variante node, three in all.
        KnotenSchreiben("Variante", nullptr, [this, t](void*) { return SchreibeString("Text", t), false; });
      }
      return true;
    });
    return true;
  }
};

// A placeholder such as @ZUG@ appears three times: declared in a rovudef, listed as an eintrag
// under one rovubefehl, and used in the text. Keep the three in step when adding or renaming one.
// The formatdef "vorbei" likewise refers to the rovu element with that id around the sentence
// about passing the signal.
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

// The timetable's welcome page and the first order of RB 2701: the task and
// the keys of the demo's keyboard layout (the README lists the same).
constexpr const char* kWillkommen =
    "<html><head><meta charset=\"utf-8\"><title>Willkommen</title></head><body>\n"
    "<h1>RB 2701</h1><p>Fahren Sie von Nordheim nach Suedtal. In Suedtal wartet der VT 2803 auf Sie.</p>\n"
    "<h2>Tasten</h2>\n<table>\n"
    "<tr><td>Bild auf / Bild ab</td><td>Richtungsschalter eine Stufe vorwärts / rückwärts</td></tr>\n"
    "<tr><td>U / I</td><td>Stromabnehmer heben / senken (Elektrolok; zuerst eine Fahrtrichtung wählen)</td></tr>\n"
    "<tr><td>H / J</td><td>Hauptschalter ein / aus (Elektrolok; Stromabnehmer oben, Fahrschalter auf 0)</td></tr>\n"
    "<tr><td>W / S / X</td><td>Fahrschalter eine Stufe auf / ab / auf 0</td></tr>\n"
    "<tr><td>F / R</td><td>Führerbremsventil eine Stufe bremsen / lösen; in der Fahrtstellung füllt es die "
    "Hauptluftleitung auf 5 bar und die Bremsen lösen; R in Fahrtstellung gehalten gibt den "
    "Füllstoß, der beim Loslassen zurückfedert</td></tr>\n"
    "<tr><td>P</td><td>Pfeife, solange gedrückt</td></tr>\n"
    "<tr><td>Leertaste</td><td>Sifa: während der Fahrt mindestens alle 30 s drücken, sonst leuchtet die Lampe, die "
    "Hupe ertönt und der Zug wird gebremst</td></tr>\n"
    "<tr><td>Einfg / Entf</td><td>Türseite wählen: Einfg schaltet links, beide, rechts, keine; Entf rechts, beide, "
    "links, keine</td></tr>\n"
    "<tr><td>Eingabe</td><td>Türtaster: offene Türen schließen</td></tr>\n"
    "<tr><td>Enter / Entf / 0 im Ziffernblock</td><td>Indusi (PZB): Wachsam (1000-Hz-Beeinflussung binnen 4 s "
    "bestätigen) / Frei (Zwangsbremsung lösen, wenn der Zug steht und die Hauptluftleitung 6 s leer war, danach "
    "mit R lösen; unter LZB auch das LZB-Ende quittieren) / Befehl (Halt zeigendes Signal auf Befehl "
    "passieren)</td></tr>\n"
    "<tr><td>Y / Q / A</td><td>AFB (Lok mit LZB, RB 2705): ein und aus (Fahrschalter auf 0) / Sollgeschwindigkeit "
    "eine Stufe höher / tiefer; der Fahrschalter begrenzt dann die Zugkraft</td></tr>\n"
    "<tr><td>Pfeil auf / Pfeil ab</td><td>Blick nach vorn ohne Pult / zurück zum Pult</td></tr>\n"
    "<tr><td>F9 / F11 / F12</td><td>Führerstand / Außenansicht vorn / Außenansicht hinten</td></tr>\n"
    "<tr><td>F1</td><td>Zeitraffer ein und aus</td></tr>\n"
    "<tr><td>F2</td><td>Pause ein und aus</td></tr>\n"
    "<tr><td>F4</td><td>Zeitsprung, bis Ihr Zug bereitsteht</td></tr>\n"
    "<tr><td>Esc</td><td>Fahrt beenden; die Fahrt zeigt danach Hilfe / Ergebnis-Fenster..., am letzten Halt "
    "öffnet es sich selbst</td></tr>\n"
    "</table>\n"
    "<p>Die Lampen am Pult: HS Hauptschalter aus, vor Fahrtrichtung vorwärts, Schl Schleudern, HBr H-Bremse, "
    "Sand Sander (ein Klick auf die Lampe sandet); der Triebwagen zeigt statt HS Mg, die "
    "Magnetschienenbremse. Links vom Tacho: Sifa, die Sifa-Lampe, und Tueren, die gewählte Türseite (L, R; ein "
    "Links- oder Rechtsklick dort wählt diese Seite). Am Bahnsteig öffnen die Türen der gewählten Seite; solange "
    "Türen offen sind oder eine Seite gewählt ist, zieht der Zug nicht an.</p>\n"
    "<p>Die Lok des RB 2705 hat LZB: zwischen dem Ausfahrsignal von Nordheim und dem Einfahrsignal von Suedtal "
    "führt sie den Zug. Die rote Nadel am Tacho ist die erlaubte Geschwindigkeit, daneben stehen Ziel- und "
    "AFB-Geschwindigkeit, rechts der Zielweg. Blinkt die Lampe Ende, quittieren Sie mit Frei.</p>\n"
    "<p><a href=\"close\">Schließen</a></p></body></html>\n";

// Creates the folder first, then writes the pages and last the configuration that names
// Befehl.htm. It stops at the first failure, so later files are then not written.
bool Befehle(const std::string& ordner) {
  VerzeichnisseAnlegen(ordner + "Befehle/Demo/");
  if (!platform::atomicSave(ordner + "Befehle/Demo/Befehl.htm", kVorlage) ||
      !platform::atomicSave(ordner + "Befehle/Demo/Willkommen.htm", kWillkommen)) {
    return false;
  }
  // Must be the derived class, since its Schreiben supplies the nodes of the file.
  TDemoBefehlskonfiguration k;
  k.Info.Beschreibung = "Befehlskonfiguration der Demostrecke";
  k.AutorHinzufuegen({0, "Rovu-Demo", "", 0, "Demodaten, erzeugt von tools/demo"});
  return k.SpeichernDatei(ordner, "Befehle\\Demo\\Demo.authority.xml", nullptr) == XMLErgebnisOK;
}

}  // namespace

// The old Datenverzeichnis is copied and put back whether writing succeeds or fails, so the caller
// keeps its setting. If Befehle fails, the timetable is not attempted.
bool DemoZuegeSchreiben(const std::string& ordner) {
  const std::string alt = Datenverzeichnis;
  Datenverzeichnis = ordner;
  const bool ok = Befehle(ordner) && Fahrplan(ordner);
  Datenverzeichnis = alt;
  return ok;
}
