/*
 * Holds the simulator's settings in memory and moves them between three places: the stored keys,
 * the dialog pages and the value set handed to the vehicles. Laden and Speichern let the base
 * class go first, then walk the same key names, and finish with the autostart list. The dialog
 * comes from a factory and is optional; it also lends the base class its device lists, so those
 * pointers are valid only while the dialog lives. DialogZeigen ties it together: fill the pages,
 * show them, then either take over and store or go back to the stored state.
 */
#include "foundation/SimEinstellungen.h"

#include <limits>

TSimEinstellungen* SimEinstellungen = nullptr;
// While this is empty, Initialisieren makes no dialog, and the dialog methods return without doing
// anything.
TSimEinstellungen::TSimDialogFabrik TSimEinstellungen::SimDialogFabrik;

namespace {

// Upper limit of autostart rows for both reading and writing, so a huge stored count cannot keep
// the loader busy.
constexpr int32_t kMaxAutostart = 1000;

}  // namespace

TSimEinstellungen::~TSimEinstellungen() {
  AutostartBeenden();
  // The dialog goes before the graphics settings whose list references it holds.
  AdapterListe = DeviceListe = AufloesungListe = MultisamplingListe = zBufferListe = nullptr;
  simDialog_.reset();
}

std::string TSimEinstellungen::AnwendungsSchluessel() const { return TRovuRegistry::Simulator; }

void TSimEinstellungen::Initialisieren() {
  TGrafikEinstellungen::Initialisieren();
  // A second call keeps the dialog that exists, since replacing it would leave the list pointers
  // below dangling.
  if (!SimDialogFabrik || simDialog_) return;
  simDialog_ = SimDialogFabrik(*this);
  if (!simDialog_) return;
  // These pointers are borrowed from the dialog; the destructor clears them before it frees it.
  AdapterListe = simDialog_->AdapterListe();
  DeviceListe = simDialog_->DeviceListe();
  AufloesungListe = simDialog_->AufloesungListe();
  MultisamplingListe = simDialog_->MultisamplingListe();
  zBufferListe = simDialog_->zBufferListe();
}

void TSimEinstellungen::StandardGrafikInit() {
  Skalierungsmodus = 98;
  // Preselects the last entry of the list. Without a dialog there is no list and the value stays
  // as it is.
  if (MultisamplingListe) Multisampling = MultisamplingListe->Anzahl() - 1;
}

void TSimEinstellungen::StandardGrafik() {
  // Includes the base class defaults, so resetting this page alone resets them as well. The three
  // values below are set afterwards and therefore win.
  TGrafikEinstellungen::StandardwerteSetzen();
  LadeThread = true;
  fpsAnzeige = false;
  Framebremse = kStandardFramebremse;
}

void TSimEinstellungen::StandardUmgebung() {
  Zwangshelligkeit = -1.0f;
  NebelAn = true;
  FNebelsichtweite = -1.0f;
  LokfuehrerZoom = 1.5f;
  mueHaftreibungSchiene = 0.4f;
}

void TSimEinstellungen::StandardSimulation() {
  Chaos = 0.05f;
  Startpause = KeineFstGrafik = SifaFahrpultmodus = TuerenFahrpultmodus = false;
  BewertungUnterdruecken = ZugdatenfensterAusblenden = ZugsicherungManuell = false;
  Schwierigkeitsgrade = 0;
}

void TSimEinstellungen::StandardSonstiges() {
  // One second, expressed in days.
  NetzwerkSendeIntervall = 1.0 / 86400.0;
  NetzwerkFiFoPuffer = 1000;
  NetzwerkServerAutom = false;
  NetzwerkNurAenderungsenden = false;
  FAutoDIZuordnung = true;
  TempLeeren = false;
}

void TSimEinstellungen::StandardwerteSetzen() {
  TGrafikEinstellungen::StandardwerteSetzen();
  StandardGrafikInit();
  StandardGrafik();
  StandardSonstiges();
  StandardUmgebung();
  StandardSimulation();
  StandardDLR();
}

void TSimEinstellungen::Laden() {
  TGrafikEinstellungen::Laden();
  TEinstellungsDurchgang d(iniDateiBenutzen, false, platform::RegistryRoot::CurrentUser);
  // If this path cannot be opened, the simulator's own fields keep their present values.
  if (!d.PfadOeffnen({"Software", "Rovu3", AnwendungsSchluessel()}, 3)) return;
  // If only this level is missing, the defaults are set and the autostart list stays as it was.
  if (!d.PfadOeffnen({"Einstellungen"}, 1)) {
    StandardwerteSetzen();
    return;
  }
  // The bounds are those of the uint8_t that receives the value.
  GanzzahlImBereich(d.ReadInteger("Skalierungsmodus"), 0, 255, Skalierungsmodus);
  Zwangshelligkeit = static_cast<float>(d.ReadFloat("Zwangshelligkeit"));
  NebelAn = d.ReadBool("NebelAn");
  FNebelsichtweite = static_cast<float>(d.ReadFloat("Nebelsichtweite"));
  // The field of view is divided by the zoom: only a positive one is usable.
  PositiveZahl(d.ReadFloat("LokfuehrerZoom"), LokfuehrerZoom);
  mueHaftreibungSchiene = static_cast<float>(d.ReadFloat("mueHaftreibungSchiene"));
  Chaos = static_cast<float>(d.ReadFloat("Chaos"));
  Startpause = d.ReadBool("Startpause");
  KeineFstGrafik = d.ReadBool("KeineFstGrafik");
  SifaFahrpultmodus = d.ReadBool("SifaFahrpultmodus");
  TuerenFahrpultmodus = d.ReadBool("TuerenFahrpultmodus");
  BewertungUnterdruecken = d.ReadBool("BewertungUnterdruecken");
  ZugdatenfensterAusblenden = d.ReadBool("ZugdatenfensterAusblenden");
  ZugsicherungManuell = d.ReadBool("ZugsicherungManuell");
  // The field is unsigned but stored as a signed integer, hence the lower bound 0.
  GanzzahlImBereich(d.ReadInteger("Schwierigkeitsgrade"), 0, std::numeric_limits<int32_t>::max(),
                    Schwierigkeitsgrade);
  // The network's receive queue needs room for at least one packet.
  GanzzahlImBereich(d.ReadInteger("NetzwerkFiFoPuffer"), 1, std::numeric_limits<int32_t>::max(), NetzwerkFiFoPuffer);
  NetzwerkSendeIntervall = d.ReadFloat("NetzwerkSendeIntervall");
  NetzwerkServerAutom = d.ReadBool("NetzwerkServerAutom");
  NetzwerkNurAenderungsenden = d.ReadBool("NetzwerkNurAenderungsenden");
  TempLeeren = d.ReadBool("TempLeeren");
  FAutoDIZuordnung = d.ReadBool("FAutoDIZuordnung");
  // Has to stay last: it moves the pass `d` down into "Autostart", and the reads above expect
  // "Einstellungen".
  AutostartLaden(d);
}

void TSimEinstellungen::Speichern() {
  TGrafikEinstellungen::Speichern();
  TEinstellungsDurchgang d(iniDateiBenutzen, true, platform::RegistryRoot::CurrentUser);
  // When the key cannot be opened for writing, only the base class part has been handled and the
  // fields below are not written.
  if (!EinstellungenOeffnen(d)) return;
  d.WriteInteger("Skalierungsmodus", Skalierungsmodus);
  d.WriteFloat("Zwangshelligkeit", Zwangshelligkeit);
  d.WriteBool("NebelAn", NebelAn);
  d.WriteFloat("Nebelsichtweite", FNebelsichtweite);
  d.WriteFloat("LokfuehrerZoom", LokfuehrerZoom);
  d.WriteFloat("mueHaftreibungSchiene", mueHaftreibungSchiene);
  d.WriteInteger("NetzwerkFiFoPuffer", NetzwerkFiFoPuffer);
  d.WriteFloat("NetzwerkSendeIntervall", NetzwerkSendeIntervall);
  d.WriteBool("NetzwerkServerAutom", NetzwerkServerAutom);
  d.WriteBool("NetzwerkNurAenderungsenden", NetzwerkNurAenderungsenden);
  d.WriteBool("TempLeeren", TempLeeren);
  d.WriteBool("FAutoDIZuordnung", FAutoDIZuordnung);
  d.WriteFloat("Chaos", Chaos);
  d.WriteBool("Startpause", Startpause);
  d.WriteBool("KeineFstGrafik", KeineFstGrafik);
  d.WriteBool("SifaFahrpultmodus", SifaFahrpultmodus);
  d.WriteBool("TuerenFahrpultmodus", TuerenFahrpultmodus);
  d.WriteBool("BewertungUnterdruecken", BewertungUnterdruecken);
  d.WriteBool("ZugdatenfensterAusblenden", ZugdatenfensterAusblenden);
  d.WriteBool("ZugsicherungManuell", ZugsicherungManuell);
  d.WriteInteger("Schwierigkeitsgrade", static_cast<int32_t>(Schwierigkeitsgrade));
  // Last for the same reason as in Laden: from here on `d` points at "Autostart".
  AutostartSpeichern(d);
}

// The autostart list is kept too, below "Einstellungen" in "Autostart":
// "Anzahl" rows of "Anwendung<n>", "Parameter<n>", "Passiv<n>". Reloading
// keeps the programs of unchanged rows running.
void TSimEinstellungen::AutostartLaden(TEinstellungsDurchgang& d) {
  // Without the key the present list stays, together with its running programs.
  if (!d.PfadOeffnen({"Autostart"}, 1)) return;
  TAutostartListe neu;
  // A negative count skips the loop and so leads to an empty list, just like 0.
  const int32_t anzahl = std::min(d.ReadInteger("Anzahl"), kMaxAutostart);
  for (int32_t i = 0; i < anzahl; ++i) {
    TAutostart e;
    e.Anwendung = d.ReadString("Anwendung" + std::to_string(i));
    e.Parameter = d.ReadString("Parameter" + std::to_string(i));
    e.Passiv = d.ReadBool("Passiv" + std::to_string(i));
    // Rows without a program are dropped, so the list can be shorter than "Anzahl" and the next
    // save numbers the rows anew.
    if (!e.Anwendung.empty()) neu.push_back(std::move(e));
  }
  // The new list is built apart from the old one because both are needed here to match unchanged
  // rows.
  AutostartUebernehmen(Autostart, std::move(neu));
}

void TSimEinstellungen::AutostartSpeichern(TEinstellungsDurchgang& d) const {
  if (!d.PfadOeffnen({"Autostart"}, 0)) return;
  const int32_t anzahl = static_cast<int32_t>(std::min<size_t>(Autostart.size(), kMaxAutostart));
  // Rows left from a longer list are not deleted here. They do no harm because loading stops at
  // "Anzahl": after shrinking from 5 rows to 3, rows 3 and 4 are ignored.
  d.WriteInteger("Anzahl", anzahl);
  for (int32_t i = 0; i < anzahl; ++i) {
    const auto& e = Autostart[static_cast<size_t>(i)];
    d.WriteString("Anwendung" + std::to_string(i), e.Anwendung);
    d.WriteString("Parameter" + std::to_string(i), e.Parameter);
    d.WriteBool("Passiv" + std::to_string(i), e.Passiv);
  }
}

void TSimEinstellungen::SeitenFuellen() {
  if (!simDialog_) return;
  using S = TSimEinstellungenSeite;
  // This order is not that of the page numbers: Sonstiges (4) is filled before Simulation (3) and
  // Umgebung (2).
  for (S s : {S::GrafikInit, S::Grafik, S::Sonstiges, S::Simulation, S::Umgebung, S::DLR}) simDialog_->SeiteFuellen(s);
}

void TSimEinstellungen::DialogZeigen() {
  if (!simDialog_) return;
  // The pages are filled on each showing, so the controls start from the current settings and not
  // from the last visit.
  SeitenFuellen();
  if (simDialog_->ModalZeigen()) {
    using S = TSimEinstellungenSeite;
    // Umgebung is taken over before Simulation here, the reverse of the fill order.
    for (S s : {S::GrafikInit, S::Grafik, S::Sonstiges, S::Umgebung, S::Simulation, S::DLR}) {
      simDialog_->SeiteUebernehmen(s);
    }
    Speichern();
  } else {
    // "Abbrechen" puts back the values the dialog began with: the stored ones,
    // or on a first start with nothing stored the defaults, which reading
    // nothing would leave as the dialog changed them.
    TEinstellungsDurchgang d(iniDateiBenutzen, false, platform::RegistryRoot::CurrentUser);
    // This pass only tests whether stored settings can be opened; Laden opens its own.
    if (!EinstellungenOeffnen(d)) StandardwerteSetzen();
    Laden();
  }
}

void TSimEinstellungen::SeiteWaehlen(int32_t index) {
  if (simDialog_) simDialog_->SeiteWaehlen(index);
}

void TSimEinstellungen::SchwierigkeitsgradVoreinstellen(int32_t stufe) {
  // Starts from zero, so a lower level also clears bits set earlier. Level 1 or below gives 0,
  // level 2 gives 0x007, level 3 and above 0x007 | 0x1F8 = 0x1FF.
  Schwierigkeitsgrade = 0;
  if (stufe > 1) Schwierigkeitsgrade |= 0x007;
  if (stufe > 2) Schwierigkeitsgrade |= 0x1F8;
}

bool TSimEinstellungen::SchwierigkeitsgradAktiv(int32_t bit) const {
  // Asks the same value set the vehicles get, so both answer by one rule.
  return Fahrzeugeinstellungen().SchwierigkeitsgradAktiv(bit);
}

TFahrzeugEinstellungen TSimEinstellungen::Fahrzeugeinstellungen() const {
  // A copy of the moment: later changes to the settings reach its holder only through a new call.
  return {.mueHaftreibungSchiene = mueHaftreibungSchiene,
          .Schwierigkeitsgrade = Schwierigkeitsgrade,
          .TuerenFahrpultmodus = TuerenFahrpultmodus,
          .SifaFahrpultmodus = SifaFahrpultmodus,
          .ZugsicherungManuell = ZugsicherungManuell};
}

// -5 becomes -1, while 0 stays 0 and is a real distance, not automatic.
void TSimEinstellungen::SetzeNebelsichtweite(float wert) { FNebelsichtweite = wert < 0 ? -1.0f : wert; }

// The leading :: is required, because the member of the same name hides the free function.
void TSimEinstellungen::AutostartStarten() { ::AutostartStarten(Autostart); }

void TSimEinstellungen::AutostartBeenden() { ::AutostartBeenden(Autostart); }
