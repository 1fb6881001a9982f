// What a train says about itself to the windows around the run: names,
// the selection tree's text, its timetable and vehicle lists, the status
// and physics texts of the diagnostics, and its description page.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/RovuParsen.h"
#include "foundation/RovuPhysikGroessen.h"
#include "foundation/RovuRunden.h"
#include "engine3d/SzenenZugriff.h"
#include "foundation/RovuXML.h"
#include "run/Fahrtenschreiber.h"
#include "run/StwFahrplanEintrag.h"
#include "run/Zug.h"
#include "track/Streckenvorschau.h"
#include "vehicle/RovuFahrzeug.h"

namespace pg = PhysikGroesse;

namespace {

// Expects a pattern with exactly one floating-point conversion, because one double is all that is
// passed. The result is cut at 95 characters by the size given to snprintf.
std::string Format(const char* muster, double wert) {
  char puffer[96];
  std::snprintf(puffer, sizeof puffer, muster, wert);
  return puffer;
}

// "hh:nn:ss" of a date-time; empty for 0 (no time).
std::string Uhrzeit(double tage) {
  if (tage == 0) return {};
  return UhrzeitText(tage);
}

double AktuelleSimzeit() {
  return SzenenSimzeit();
}

// Works on one character at a time and never rescans its output, so the "&" of an entity it has
// just written is not escaped again. Bytes of multi-byte characters pass through unchanged.
std::string Html(const std::string& t) {
  std::string r;
  for (char c : t) {
    if (c == '<') r += "&lt;";
    else if (c == '>') r += "&gt;";
    else if (c == '&') r += "&amp;";
    else if (c == '"') r += "&quot;";
    else r += c;
  }
  return r;
}

// Splits a line at its tabs and keeps empty cells, so a column keeps its index when a value is
// missing: "A\t\tB" gives "A", "" and "B". Even an empty line yields one cell.
std::vector<std::string> Zellen(const std::string& zeile) {
  std::vector<std::string> z(1);
  for (char c : zeile) {
    if (c == '\t') z.emplace_back();
    else z.back() += c;
  }
  return z;
}

}  // namespace

// The route needs two timetable entries. This also keeps front() and back() from being called on
// an empty timetable.
std::string TZug::Bezeichnung() const {
  std::string t = Gattung + " " + Nummer;
  if (Fahrplan.size() >= 2) t += " (" + Fahrplan.front()->Betrst + " -> " + Fahrplan.back()->Betrst + " )";
  return t;
}

std::string TZug::BezeichnungMitZuglauf() const {
  std::string t = Gattung + " " + Nummer + " " + Zuglauf;
  if (Fahrplan.size() >= 2) t += " (" + Fahrplan.front()->Betrst + " -> " + Fahrplan.back()->Betrst + " )";
  return t;
}

// Builds the text from the train's name, the leading vehicle's BR() where there is one, and
// Zuglauf. The icon number goes out through `symbol`, which is set on every path.
std::string TZug::BaumText(bool mitZeit, int32_t& symbol) const {
  std::string t = Gattung + " " + Nummer;
  if (const TFahrzeug* f = SteuerndesFahrzeug()) {
    const std::string br = f->BR();
    if (!br.empty()) t += "  (" + br + ") ";
  }
  t += " " + Zuglauf;
  // The order decides: a finished train gets 3 even if it still counts as placed. Otherwise a
  // placed train gets 2 while moving and 1 at a stand, and one not yet placed gets 0.
  if (Beendet) {
    symbol = 3;
  } else if (Aufgegleist()) {
    symbol = Geschwindigkeit != 0 ? 2 : 1;
  } else {
    symbol = 0;
  }
  if (!Aufgegleist() && !Beendet && mitZeit && !Fahrplan.empty()) {
    const double spanne = Fahrplan.front()->Ank - AktuelleSimzeit();
    // Times are in days, so 1440 turns the span into minutes. The magnitude is rounded and the
    // sign is printed separately, because dividing a negative count would put a minus into both
    // parts: 90 minutes past the time gives "-01:30". Hours do not wrap at 24, so 1500 minutes
    // show as "25:00".
    const int64_t minuten = RundenGanz64(std::fabs(spanne) * 1440.0);
    char puffer[32];
    std::snprintf(puffer, sizeof puffer, "%s%02lld:%02lld", spanne < 0 ? "-" : "",
                  static_cast<long long>(minuten / 60), static_cast<long long>(minuten % 60));
    t = "(" + std::string(puffer) + " ->)  " + t;
  }
  return t;
}

// Gives one line per entry with the columns station, arrival, departure and signals, separated by
// tabs. InfoHTML splits these lines again and formats by column number, so a change of order here
// must be made there too. A time of 0 leaves its cell empty but keeps its tab.
std::vector<std::string> TZug::FahrplanListe() const {
  std::vector<std::string> liste;
  for (const auto& e : Fahrplan) {
    std::string z = e->Betrst + "\t" + Uhrzeit(e->Ank) + "\t" + Uhrzeit(e->Abf) + "\t";
    for (const std::string& s : e->Signale) z += s + "; ";
    liste.push_back(z);
  }
  return liste;
}

std::vector<std::string> TZug::FahrzeugListe(bool einstellungen) const {
  std::vector<std::string> liste;
  for (const TFahrzeugInfo* f : Zusammenstellung) liste.push_back(f->Anzeigetext(einstellungen));
  return liste;
}

// Builds a block of lines for diagnostics. The remaining dwell time appears only while Haltezeit
// is not 0, and without a Vorschau a fixed sentence takes the place of its listing.
std::string TZug::StatusText() const {
  const std::string nl = "\r\n";
  std::string t;
  if (Haltezeit != 0) t += "Planhalt in " + NaechsterHalt + ": noch " + Format("%f", Haltezeit) + " s" + nl;
  t += Format("km: %.3f", Km) + nl;
  t += "Simzeit: " + TRovuXML::DatumZeitText(AktuelleSimzeit()) + nl;
  t += "Nächster Planhalt: " + NaechsterHalt + nl;
  t += "AktuellerFplHalt: " + std::to_string(HaltIndex) + nl;
  t += "AktuellerFahrplanEintrag: " + std::to_string(FahrstrIndex) + nl;
  t += Vorschau ? Vorschau->Auflisten() : "Zug bereits aus der Simulation entfernt";
  return t;
}

std::string TZug::KurzInfo() const {
  if (!Aufgegleist()) return "  (" + Gattung + " " + Nummer + ")";
  // Speed is held in m/s, so the factor 3.6 gives km/h: 20 m/s is shown as 72.
  return Gattung + " " + Nummer + ": v=" + Format("%f", Geschwindigkeit * 3.6) +
         " km/h, " + (Vorschau ? Vorschau->NaechstesSignalText() : std::string());
}

// Lists the leading vehicle's values first and then the sums for the whole train. Without a
// leading vehicle the text is empty; without a cab only the train protection block is left out.
std::string TZug::PhysikwerteText() const {
  TFahrzeug* f = SteuerndesFahrzeug();
  if (!f) return {};
  const std::string nl = "\n\r";
  const std::string strich = "----------------------------" + nl;
  std::string t = strich;
  if (TZugFuehrerstand* fst = Fuehrerstand()) {
    t += fst->ZugsicherungStatustext() + strich;
  }
  t += "Zug: " + Gattung + " " + Nummer + " (" + (Zugtyp == 1 ? "Reisezug" : "Güterzug") + ")" + nl + nl;
  const auto& g = f->Groessen;
  const TAntriebBremse& ab = f->AntriebBremse;
  // Each row pairs a pattern with its value, and the rows are printed in this order. A pattern
  // must contain exactly one %f, since the loop below passes one double to Format. Literal units
  // are part of the pattern.
  const std::pair<const char*, double> fahrzeug[] = {
      {"%f m/s²", Beschleunigung},
      {"%f m/s", g[pg::Geschwindigkeit]},
      {"km %f", Km},
      {"%f bar (Hll)", g[pg::DruckHauptluftleitung]},
      {"%f bar (HBL)", g[pg::DruckHauptluftbehaelter]},
      {"%f bar (Zyl)", g[pg::DruckBremszylinder]},
      {"%f bar (B / R)", g[pg::DruckHilfsluftbehaelter]},
      {"%f bar (A)", ab.DruckA(0)},
      {"%f t (Masse)", f->Masse() / 1000.0},
      {"%f N (Zugkraft)", g[pg::ZugkraftGesamt]},
      {"%f N (Druckluftbremsen)", ab.Druckluftbremskraft()},
      {"%f N (dyn. Bremse)", ab.DynBremskraft()},
      {"%f N (Zugkraft pro Achse)", g[pg::ZugkraftProAchse]},
      {"%f A (Oberstrom)", g[pg::Oberstrom]},
      {"%f V (Oberspannung", g[pg::Fahrleitungsspannung]},
      {"%f 1/min (n-Motor)", g[pg::Motordrehzahl]},
      {"%f (Fahrstufe)", g[pg::Fahrstufe]},
      {"%f A (Motorstrom)", g[pg::Motorstrom]},
      {"%f V (Motorspannung)", g[pg::Motorspannung]},
  };
  for (const auto& [muster, wert] : fahrzeug) t += Format(muster, wert) + nl;
  t += "Summenwerte:" + nl;
  // Works like the table above, but with the train's own members. Power is tractive force times
  // speed, divided by 1000 for kW: 100000 N at 20 m/s gives 2000 kW.
  const std::pair<const char*, double> summen[] = {
      {"%f t (Masse)", Masse / 1000.0},
      {"%f N (Zugkraft)", FZugkraft},
      {"%f N (Druckluftbremsen)", FDruckluftbremse},
      {"%f N (dyn. Bremse)", FDynBremse},
      {"%f N (Mg-Bremse)", FMgBremse},
      {"%f N (Hangabtrieb)", FHangabtrieb},
      {"%f N (Rollwiderstand)", FRollwiderstand},
      {"%f N (Bogenwiderstand)", FBogenwiderstand},
      {"%f N (Luftwiderstand)", FLuftwiderstand},
      {"%f kW (Leistung)", static_cast<double>(FZugkraft) * Geschwindigkeit / 1000.0},
      {"%f kW (LeistungMax)", Leistung / 1000.0},
      {"%f N (Max. AnfahrKraft)", MaxZugkraft},
      {"%f N (Max. Bremskraft)", MaxBremskraft},
      {"%f m² (cwA)", cwA},
  };
  for (const auto& [muster, wert] : summen) t += Format(muster, wert) + nl;
  return t;
}

// Puts the driving hints on one line: acceleration, actual speed, position, permitted speed and,
// if there is a Vorschau, its hint text for the next stop.
std::string TZug::Schummelinfo() const {
  std::string t = Format("%.2f m/s^2", Beschleunigung);
  t += "   ist:" + std::to_string(RundenGanz(Geschwindigkeit * 3.6)) + " km/h";
  t += Format("   km %.2f", Km);
  // No permitted speed before the train is placed.
  if (Erlaubt >= 0) t += "   max:" + std::to_string(RundenGanz(Erlaubt * 3.6)) + " km/h";
  if (Vorschau) {
    // At the stop it is serving, the train has the next stop ahead: that is
    // the one the driver wants named, not the platform he stands at.
    std::string halt = NaechsterHalt;
    if (PlanhaltBedient) {
      halt.clear();
      // Looks behind the current stop for the first entry with an arrival time; entries whose
      // arrival is 0 are passed over. The lower bound of 0 keeps a negative index from becoming a
      // huge size_t. If nothing is found, `halt` stays empty.
      for (size_t i = static_cast<size_t>(std::max(HaltIndex + 1, 0)); i < Fahrplan.size() && halt.empty(); ++i)
        if (Fahrplan[i]->Ank != 0) halt = Fahrplan[i]->Betrst;
    }
    t += Vorschau->FahrhinweisText(halt, Laenge);
  }
  return t;
}

std::string TZug::InfoHTML() {
  std::string t = Html(Gattung + " " + Nummer + " " + Zuglauf) + "<hr>";
  // Zeitstrahl() draws the picture at this point and returns a bare file name, so the page's base
  // location decides where the image is looked for.
  t += "<img src=\"" + Zeitstrahl() + "\"><hr>";
  t += "<ul><font size=\"2\">";
  for (const std::string& f : FahrzeugListe(false)) t += "<li>" + Html(f) + "</li>";
  t += "</font></ul><hr>";
  t += "<table cellspacing=\"5\">";
  const auto zeilen = FahrplanListe();
  for (size_t i = 0; i < zeilen.size(); ++i) {
    const auto zellen = Zellen(zeilen[i]);
    t += "<tr>";
    for (size_t j = 0; j < zellen.size(); ++j) {
      std::string zelle = Html(zellen[j]);
      const bool erstesAnk = i == 0 && j == 1;
      const bool letzteAbf = i + 1 == zeilen.size() && j == 2;
      const bool ankunft = zellen.size() > 1 && !zellen[1].empty();
      // In a row with an arrival time, station, arrival and departure are bold, except the arrival
      // of the first row and the departure of the last. With three fully timed entries, row 0 has
      // a plain arrival and row 2 a plain departure. Rows without an arrival stay plain, and the
      // signals after column 2 are grey.
      if (zellen.size() > 1 && j <= 2 && ankunft && !erstesAnk && !letzteAbf) {
        zelle = "<strong>" + zelle + "</strong>";
      } else if (j > 2) {
        zelle = "<font color=\"#B0B0B0\">" + zelle + "</font>";
      }
      t += "<td><font size=\"2\">" + zelle + "</font></td>";
    }
    t += "</tr>";
  }
  t += "</table>";
  return HTMLSeite(t);
}
