/*
 * Runs cab-signalled guidance on top of an embedded PZB object, which receives most calls after
 * the base class has handled them. The start event sets LZBAktiv and puts a guidance process into
 * Prozesse; the end event, new train data or a finished end procedure clears both. Each
 * Ueberwachen resets the record LZBInfo, lets the PZB part supervise, steps the processes and
 * merges their records into LZBInfo, then drives lamps, instruments, buzzer and the step's speed
 * limits from it. TLZB80Basis wraps this with its extra lamp names, its choice of train data and
 * the status text.
 */
#include "cab/protection/RovuLZBBasis.h"

#include <algorithm>
#include <cmath>

#include "cab/RovuInstrument.h"
#include "cab/protection/RovuLZB80Prozess.h"
#include "cab/RovuMelderBasis.h"
#include "cab/protection/RovuPZB_IndusiI60R.h"
#include "foundation/RovuBediendaten.h"
#include "foundation/RovuGeschwindigkeit.h"
#include "foundation/RovuRunden.h"
#include "sound/RovuAllgSound.h"
#include "sound/RovuSoundDaten.h"
#include "vehicle/RovuFahrzeugUmgebung.h"

namespace {

// Turns km/h into m/s: a VMZ of 180 becomes 50 m/s.
constexpr float kmhLZBBasis = 1.0f / 3.6f;
constexpr uint8_t kRischaV = 35, kRischaM = 36, kRischaR = 38;
// Below this brake percentage the start event begins no guidance; 60 itself is enough.
constexpr uint16_t kLZBMindestBRH = 60;
constexpr float kZielwegDigital = 4000;  // m: nearer targets show only the bar

// Indexed by the LZBLM constants, so the order must match theirs. The strings are also the keys in
// the file, for reading and writing alike.
const char* const kNamenLM[] = {"LM1000Hz", "LMZugartU", "LMZugartM", "LMZugartO", "LMLZBH",  "LMLZBG",      "LMLZBE40",
                                "LMLZBB",   "LMLZBEL",   "LMLZBV40",  "LMLZBS",    "LMLZBUe", "LMLZBPruefen"};
// Indexed by the LZBInstr and LZBBalken constants, so a new entry must go to the same place in
// both.
const char* const kNamenInstr[] = {"InstrLZBZielGeschw", "InstrLZBAFBSollGeschw", "InstrLZBSollGeschw",
                                   "InstrLZBZielweg", "BalkenLZBZielweg"};

bool Vorwaerts(uint8_t rischa) { return rischa == kRischaV || rischa == kRischaM; }

}  // namespace

TLZBBasis::TLZBBasis(std::unique_ptr<TIndusiI60R> pzb, std::unique_ptr<TLZBProzessInfo> info)
    : PZB(std::move(pzb)), LZBInfo(std::move(info)) {
  Name = "LZB";
  // The tag tells ParameterSetzen which stored set to replace: 0 for the basic data, 1 for the
  // substitute data.
  Grunddaten.Datenquelle = 0;
  Ersatzzugdaten.Datenquelle = 1;
  // PZB must already be set here, because ZustandSetzen may pass the state on to it; the
  // initialiser list sees to that.
  TLZBBasis::ZustandSetzen(ZugsicherungInBetrieb);
}

// Defined here because the header only forward-declares TIndusiI60R, and unique_ptr needs the
// complete type to delete it.
TLZBBasis::~TLZBBasis() = default;

// Returns true once an item is consumed; what is not recognised goes to the base class. Nodes and
// plain values are kept apart, so a node never reaches the name tables.
bool TLZBBasis::Lesen(const TParse& item, void* daten) {
  if (IstKnoten(item)) {
    if (item.Name == "SoundIndusiSchnarre") return SoundLesen(Schnarre, daten);
    if (item.Name == "IndusiGrunddaten") {
      Grunddaten.LadenEingebettet(this, daten);
      // Set again after loading, so that the tag does not depend on what loading left in it.
      Grunddaten.Datenquelle = 0;
      return true;
    }
    if (item.Name == "IndusiErsatzzugdaten") {
      Ersatzzugdaten.LadenEingebettet(this, daten);
      Ersatzzugdaten.Datenquelle = 1;
      return true;
    }
    return TIndusiBasis::Lesen(item, daten);
  }
  // Files of version "A.0" name the instruments with a prefix.
  const bool alt = TRovuXMLObjekt::Info.Version == "A.0";
  // In the old form "InstrLZBZielweg" is looked up as "NameInstrLZBZielweg". Lamp names below are
  // the same in both forms.
  for (size_t i = 0; i < NameInstr.size(); ++i) {
    if (item.Name == (alt ? "Name" + std::string(kNamenInstr[i]) : std::string(kNamenInstr[i]))) {
      NameInstr[i] = item.Wert;
      return true;
    }
  }
  for (size_t i = 0; i < NameLM.size(); ++i) {
    if (item.Name == kNamenLM[i]) {
      NameLM[i] = item.Wert;
      return true;
    }
  }
  return TIndusiBasis::Lesen(item, daten);
}

// Instrument names are written without the prefix, whichever form they were read in.
bool TLZBBasis::Schreiben(void* daten) {
  for (size_t i = 0; i < NameLM.size(); ++i) SchreibeString(kNamenLM[i], NameLM[i]);
  for (size_t i = 0; i < NameInstr.size(); ++i) SchreibeString(kNamenInstr[i], NameInstr[i]);
  TIndusiBasis::Schreiben(daten);
  SoundSchreiben("SoundIndusiSchnarre", Schnarre.get(), daten);
  Grunddaten.SpeichernEingebettet("IndusiGrunddaten", this, daten);
  Ersatzzugdaten.SpeichernEingebettet("IndusiErsatzzugdaten", this, daten);
  return true;
}

void TLZBBasis::GeaendertSetzen(bool wert) {
  TIndusiBasis::GeaendertSetzen(wert);
  if (PZB) PZB->GeaendertSetzen(wert);
}

void TLZBBasis::GeaendertZuruecksetzen() {
  TIndusiBasis::GeaendertZuruecksetzen();
  PZB->GeaendertZuruecksetzen();
}

void TLZBBasis::VollstaendigSenden(bool wert) {
  TIndusiBasis::VollstaendigSenden(wert);
  if (PZB) PZB->VollstaendigSenden(wert);
}

void TLZBBasis::BediendatenSchreiben(TBediendaten& bd) {
  TIndusiBasis::BediendatenSchreiben(bd);
  PZB->BediendatenSchreiben(bd);
  // Taken after the base class and the PZB part have both written to the record, so it holds their
  // joint result. Ueberwachen uses it as the mode of the S lamp.
  BdZwangsbremsung = bd.Zwangsbremsung;
  if (HalteAnforderung) {
    bd.AFBHalt = 1;
    HalteAnforderung = false;
  }
}

// A reason from guidance takes precedence; the PZB part is asked only when there is none.
std::string TLZBBasis::Zwangsbremsgrund() { return Grund.empty() ? PZB->Zwangsbremsgrund() : Grund; }

void TLZBBasis::Schalten(uint8_t wert) {
  TIndusiBasis::Schalten(wert);
  PZB->Schalten(wert);
  // A suspended PZB part is left alone, since Ueberwachen suspends it while the LZB guides.
  if (wert == 3 && PZB->Zustand != ZugsicherungAusgesetzt) PZB->ZustandSetzen(ZugsicherungInBetrieb);
}

// The request is first capped at MaxZustand. Only crossing the boundary at ZugsicherungAusgesetzt
// affects the PZB part: going up puts it into operation, going down gives it the new state.
uint8_t TLZBBasis::ZustandSetzen(uint8_t zustand) {
  const uint8_t neu = std::min(zustand, MaxZustand);
  if (Zustand < ZugsicherungAusgesetzt && neu >= ZugsicherungAusgesetzt) {
    // A copy is passed because ParameterSetzen assigns to AktiveDaten from its argument. The call
    // also ends guidance, provided the train is slower than 1 m/s.
    TIndusiLZBParameter daten;
    daten.Zuweisen(AktiveDaten);
    ParameterSetzen(daten);
    PZB->ZustandSetzen(ZugsicherungInBetrieb);
  } else if (Zustand >= ZugsicherungAusgesetzt && neu < ZugsicherungAusgesetzt) {
    PZB->ZustandSetzen(neu);
  }
  return TIndusiBasis::ZustandSetzen(neu);
}

// The base shares only the 1000 Hz lamp; a derived kind adds more. It must run before the PZB part
// binds its lamps, as binding goes by name.
void TLZBBasis::PZBNamenSetzen() { PZB->NameLM1000Hz = NameLM[LZBLM1000Hz]; }

void TLZBBasis::ZugdatenSetzen(const std::string& zugart, const TZugsicherungsparameter& daten,
                               TFahrtenschreiber* schreiber, TStreckenvorschau* vorschau, float spAnfang,
                               bool spieler) {
  TIndusiBasis::ZugdatenSetzen(zugart, daten, schreiber, vorschau, spAnfang, spieler);
  // The PZB part takes its fallback data before it chooses its active data.
  PZB->Grunddaten.Zuweisen(Grunddaten);
  PZB->Ersatzzugdaten.Zuweisen(Ersatzzugdaten);
  PZB->ZugdatenSetzen(zugart, daten, schreiber, vorschau, spAnfang, spieler);
  PZBNamenSetzen();
  VorausschauweiteBestimmen();
}

void TLZBBasis::ParameterSetzen(const TZugsicherungsparameter& daten) {
  // The absolute value makes the limit hold when running backwards too. Nothing at all is changed
  // above it, and guidance goes on.
  if (std::fabs(Geschwindigkeit) >= 1) return;
  TIndusiBasis::ParameterSetzen(daten);
  PZB->ParameterSetzen(daten);
  ProzesseFreigeben();
  LZBAktiv = false;
  // Sources 0 and 1 replace their stored set and the active data; source 2 replaces the active
  // data alone. With another source or another parameter type the active data stay as they are.
  if (const auto* p = dynamic_cast<const TIndusiLZBParameter*>(&daten)) {
    if (p->Datenquelle == 0) {
      Grunddaten.Zuweisen(*p);
      AktiveDaten.Zuweisen(*p);
    } else if (p->Datenquelle == 1) {
      Ersatzzugdaten.Zuweisen(*p);
      AktiveDaten.Zuweisen(*p);
    } else if (p->Datenquelle == 2) {
      AktiveDaten.Zuweisen(*p);
    }
  }
  VorausschauweiteBestimmen();
  if (AktiveDaten.BRH < kLZBMindestBRH) {
    ProzesseFreigeben();
    LZBAktiv = false;
  }
}

void TLZBBasis::EreignisVerarbeiten(const TEreignis& ereignis) {
  if (ereignis.Er == EreignisLZBAnfang) {
    if (Zustand == ZugsicherungInBetrieb && AktiveDaten.BRH >= kLZBMindestBRH) {
      LZBAktiv = true;
      // A repeated start event must not add a second guidance process, so an existing one is kept.
      const bool fuehrt = std::any_of(Prozesse.begin(), Prozesse.end(), [](const auto& p) {
        return dynamic_cast<TLZB80ProzessFahrt*>(p.get()) != nullptr;
      });
      if (!fuehrt) {
        auto fahrt = std::make_unique<TLZB80ProzessFahrt>();
        // The process gets the list itself, because guidance appends the end procedure to it.
        fahrt->Verbinden(Vorschau, &Prozesse);
        fahrt->ParameterSetzen(AktiveDaten);
        Prozesse.push_back(std::move(fahrt));
      }
    }
  } else if (ereignis.Er == EreignisLZBEnde) {
    ProzesseFreigeben();
    LZBAktiv = false;
  }
  PZB->EreignisVerarbeiten(ereignis);
}

void TLZBBasis::ZugartenAuflisten(TTextListe& liste, bool nurFreigegeben) {
  PZB->ZugartenAuflisten(liste, nurFreigegeben);
}

void TLZBBasis::Eingabe(uint8_t gruppe, uint8_t aktion, int32_t wert, uint8_t kommando) {
  TIndusiBasis::Eingabe(gruppe, aktion, wert, kommando);
  PZB->Eingabe(gruppe, aktion, wert, kommando);
}

void TLZBBasis::MelderEreignis(TInstrument* element, bool links, bool gedrueckt) {
  TIndusiBasis::MelderEreignis(element, links, gedrueckt);
  PZB->MelderEreignis(element, links, gedrueckt);
}

void TLZBBasis::MelderBinden(TInstrument* element) {
  TIndusiBasis::MelderBinden(element);
  if (element && !element->Name.empty()) {
    // The search does not stop at the first match, so one element can serve several lamps of the
    // same name.
    for (size_t i = 0; i < NameLM.size(); ++i) {
      if (element->Name == NameLM[i]) KnopfBinden(element, LM[i]);
    }
    for (size_t i = 0; i < NameInstr.size(); ++i) {
      if (element->Name == NameInstr[i]) Instr[i] = element;
    }
  }
  // The PZB part drives the lamps it shares with the LZB.
  PZBNamenSetzen();
  PZB->MelderBinden(element);
}

void TLZBBasis::MelderLoesen() {
  TIndusiBasis::MelderLoesen();
  // The pointers do not own the instruments. Once cleared, InstrumentZeigen skips them instead of
  // writing to elements that may be gone.
  LM.fill(nullptr);
  Instr.fill(nullptr);
  PZB->MelderLoesen();
}

void TLZBBasis::Starten(bool laufStart) {
  TIndusiBasis::Starten(laufStart);
  // SummerSchalten counts on the loop: in overspeed it stops the sound itself, and for a single
  // buzz it breaks the loop off.
  if (Schnarre) Schnarre->Sounddaten.Loop = true;
  SoundErzeugen(Schnarre.get(), SchnarreIndex, laufStart);
  PZB->Starten(laufStart);
}

void TLZBBasis::Stoppen(bool laufStart) {
  SoundFreigeben(SchnarreIndex);
  TIndusiBasis::Stoppen(laufStart);
  PZB->Stoppen(laufStart);
}

// With `zahl` the text is the value times the instrument's factor, rounded: 27.8 m/s at a factor
// of 3.6 gives "100". Without it the display is blanked. An unbound instrument is skipped.
void TLZBBasis::InstrumentZeigen(uint8_t index, float wert, bool zahl) {
  TInstrument* e = Instr[index];
  if (!e) return;
  if (zahl) e->WertSetzen(std::to_string(RundenGanz(static_cast<double>(wert * e->Faktor))), wert);
  else e->WertSetzen(" ", 0);
}

// Overspeed makes the buzzer follow the blink phase and takes precedence over the single buzz. If
// the sound service reports failure, the index becomes -1 and the buzzer stays silent from then
// on.
void TLZBBasis::SummerSchalten() {
  TSoundVerwaltungDienste* dienste = SoundVerwaltungDienste();
  if (!dienste || SchnarreIndex == -1) return;
  if (LZBInfo->Summer && !LZBInfo->Ueberschreitung) {
    // Once: from its start, its loop ended at once.
    if (!dienste->Abspielen(SchnarreIndex) || !dienste->LoopAbbrechen(SchnarreIndex)) SchnarreIndex = -1;
    return;
  }
  if (!LZBInfo->Ueberschreitung) return;
  const uint8_t phase = Blinkphase ? 1 : 0;
  // Acts only when the phase changes; otherwise the sound would be started again in every step of
  // the same phase.
  if (phase == SummerPhase) return;
  SummerPhase = phase;
  const bool ok = phase ? dienste->Abspielen(SchnarreIndex) : dienste->Stoppen(SchnarreIndex);
  if (!ok) SchnarreIndex = -1;
}

// The two "Vorher" values come from the previous step, because the caller has already reset the
// record when this runs.
void TLZBBasis::ProzesseSchrittMergen(TFstSchritt& schritt, uint16_t codeVorher, bool anforderungVorher) {
  TLZBProzessInfo& m = *LZBInfo;
  // Processes appended during the pass (the end procedure by the guidance)
  // take their first step in the next one.
  size_t anzahl = Prozesse.size();
  for (size_t i = 0; i < anzahl && i < Prozesse.size();) {
    auto* p = dynamic_cast<TLZBProzess*>(Prozesse[i].get());
    if (!p) {
      ++i;
      continue;
    }
    // Tested before the step, so a process that finishes during its step still has that step's
    // record merged and is removed in the next one.
    if (p->Info->Beendet) {
      if (dynamic_cast<TLZB80ProzessEnde*>(p)) {
        // The end procedure has run: guidance ends, and with it the list
        // being walked.
        ProzesseFreigeben();
        LZBAktiv = false;
        HalteAnforderung = true;
        return;
      }
      // The next process moves to index i, so i stays. The count must shrink too, or a process
      // appended in this pass would be stepped early.
      Prozesse.erase(Prozesse.begin() + static_cast<std::ptrdiff_t>(i));
      --anzahl;
      continue;
    }
    p->Schritt(Wachsam, Frei, Geschwindigkeit, schritt.DruckHll, Befehl, Zustand, schritt.Autopilot);
    const TLZBProzessInfo& q = *p->Info;
    // Evaluated before this process is merged; afterwards its own braking would already look like
    // an earlier one.
    const bool warBremsung = codeVorher != 0 || anforderungVorher || m.Zwangsbremscode != 0 || m.Bremsanforderung;
    m.Notstatus = m.Notstatus || q.Notstatus;
    m.Hupe = m.Hupe || q.Hupe;
    m.Summer = m.Summer || q.Summer;
    m.Ueberschreitung = m.Ueberschreitung || q.Ueberschreitung;
    // The higher mode wins for each lamp. B is left out because Ueberwachen sets it from the
    // pressure, not from the processes.
    for (size_t l = 0; l < m.LampenModus.size(); ++l) {
      if (l != LZBModusB) m.LampenModus[l] = std::max(m.LampenModus[l], q.LampenModus[l]);
    }
    m.Zielentfernung = std::min(m.Zielentfernung, q.Zielentfernung);
    m.vSoll = GeschwindigkeitMinimum(q.vSoll, m.vSoll);
    m.vWarn = GeschwindigkeitMinimum(q.vWarn, m.vWarn);
    // -2 is sticky: once one process reports it, no speed from another replaces it in this step,
    // and the target speed display goes blank.
    if (q.vZiel == -2 || m.vZiel == -2) m.vZiel = -2;
    else m.vZiel = GeschwindigkeitMinimum(q.vZiel, m.vZiel);
    m.Zwangsbremscode = static_cast<uint16_t>(m.Zwangsbremscode | q.Zwangsbremscode);
    // A brake request counts only in operation, whereas the forced braking code above is merged in
    // every state.
    const bool anforderung = q.Bremsanforderung && Zustand == ZugsicherungInBetrieb;
    m.Bremsanforderung = m.Bremsanforderung || anforderung;
    // Only the process that starts a braking gives its reason; a later one,
    // in this step or the next, does not replace it.
    if ((q.Zwangsbremscode != 0 || anforderung) && !warBremsung) {
      ZwangsbremsungSetzen(q.Zwangsbremscode, q.Grund);
      m.Grund = q.Grund;
    }
    ++i;
  }
}

// The order matters: save last step's braking, reset the record, run the base class and the PZB
// part, merge the processes, then write the outputs from the merged result.
void TLZBBasis::Ueberwachen(TFstSchritt& schritt) {
  TLZBProzessInfo& m = *LZBInfo;
  const uint16_t codeVorher = m.Zwangsbremscode;
  const bool anforderungVorher = m.Bremsanforderung;
  const bool notVorher = m.Notstatus;
  PZB->Richtungsschalter = Richtungsschalter;
  const float dt = TFahrzeugUmgebung::Framezeit();
  // 0 means the timer is not running, so it starts at 0.001 to let the later steps add to it. Any
  // other switch position resets it.
  if (Richtungsschalter == kRischaR && RischaVorher != kRischaR) RueckwaertsZeit = 0.001f;
  else if (Richtungsschalter != kRischaR) RueckwaertsZeit = 0;
  else if (RueckwaertsZeit > 0) RueckwaertsZeit += dt;
  RischaVorher = Richtungsschalter;
  // After more than 15 s without leaving R, the substitute data become the active data.
  if (RueckwaertsZeit > 15) AktiveDaten.Zuweisen(Ersatzzugdaten);

  const float vmz = static_cast<float>(AktiveDaten.VMZ) * kmhLZBBasis;
  // Starting values for the merge: lamps off, the full look-ahead distance and the maximum speed.
  // If no process reports a target, these are what the cab shows.
  m.LampenModus.fill(LampeAus);
  m.LampenModus[LZBModusS] = BdZwangsbremsung;
  m.Zielentfernung = static_cast<float>(AktiveDaten.Vorausschauweite);
  m.vSoll = m.vZiel = m.vWarn = vmz;
  m.Hupe = m.Summer = m.Ueberschreitung = m.Notstatus = m.Bremsanforderung = false;
  m.Zwangsbremscode = 0;
  m.Grund.clear();

  TIndusiBasis::Ueberwachen(schritt);
  PZB->Ueberwachen(schritt);
  if (PZB->Geaendert()) TIndusiBasis::GeaendertSetzen(true);
  // Only a change starts or stops the sound, which is played through this object's own horn index.
  if (PZB->HupeAn != PZBHupe) {
    PZBHupe = PZB->HupeAn;
    if (PZBHupe) {
      SoundAbspielen(HupenIndex);
    } else if (TSoundVerwaltungDienste* v = SoundVerwaltungDienste(); v && HupenIndex != -1) {
      if (!v->Stoppen(HupenIndex)) HupenIndex = -1;
    }
  }
  // Without guidance the PZB part returns to operation only with the switch forward; in other
  // positions it keeps its state.
  if (LZBAktiv) PZB->ZustandSetzen(ZugsicherungAusgesetzt);
  else if (Vorwaerts(Richtungsschalter)) PZB->ZustandSetzen(ZugsicherungInBetrieb);

  if (LZBAktiv) {
    schritt.LZBFuehrung = true;
    // If guidance ends during the merge, both limits stay at -1 for this step.
    schritt.Schutzgeschwindigkeit = -1;
    schritt.LZBSoll = -1;
    ProzesseSchrittMergen(schritt, codeVorher, anforderungVorher);
    // The end procedure has handed the train back in this step.
    schritt.LZBFuehrung = LZBAktiv;
  }
  // Tested again because the merge may have ended guidance.
  if (LZBAktiv) {
    // Braking is released only when no process holds a code or a request any more; one is enough
    // to keep it.
    if (m.Zwangsbremscode == 0 && !m.Bremsanforderung) ZwangsbremsungLoesen();
    Hupengruende[3] = m.Hupe;
    SummerSchalten();
    InstrumentZeigen(LZBInstrZielGeschw, m.vZiel >= 0 ? m.vZiel : 0, m.vZiel >= 0);
    if (m.vZiel < 0 && Instr[LZBInstrZielGeschw]) Instr[LZBInstrZielGeschw]->WertSetzen("", 0);
    InstrumentZeigen(LZBInstrSollGeschw, m.vSoll, true);
    InstrumentZeigen(LZBInstrAFBSollGeschw, m.vSoll, true);
    InstrumentZeigen(LZBInstrZielweg, m.Zielentfernung, m.Zielentfernung > kZielwegDigital);
    InstrumentZeigen(LZBBalkenZielweg, m.Zielentfernung, true);
    // The speed control follows vSoll; the cab projects it 10 s ahead.
    schritt.LZBSoll = m.vSoll;
    schritt.Schutzgeschwindigkeit = m.vWarn;
  } else {
    // A forced braking left over from guidance must not outlast it.
    if (Zwangsbremscode != 0) ZwangsbremsungLoesen();
    Hupengruende[3] = false;
    for (uint8_t i : {LZBInstrZielGeschw, LZBInstrSollGeschw, LZBInstrZielweg, LZBBalkenZielweg}) {
      InstrumentZeigen(i, 0, false);
    }
    // This instrument is not blanked with the others: without guidance it shows the speed
    // control's own target.
    InstrumentZeigen(LZBInstrAFBSollGeschw, schritt.AFBSoll, true);
  }

  if (Zustand == ZugsicherungInBetrieb && schritt.DruckHll > 2.5f) {
    m.LampenModus[LZBModusB] = LampeAn;
    if (LZBAktiv && AktiveDaten.Datenquelle == 1) PZB->Lampentest = true;
  } else {
    m.LampenModus[LZBModusB] = LampeAus;
  }
  // The outputs of this step are already written, so the change shows from the next step on.
  if (Zustand != ZugsicherungInBetrieb) LZBAktiv = false;
  if (PZB->DateneingabeOffen && Vorwaerts(Richtungsschalter)) m.LampenModus[LZBModusPruefen] = LampeBlinkt;
  // Comes after the blinking case and overrides it with a steady light. At 2.8 in operation, both
  // this lamp and B are lit.
  if (schritt.DruckHll < 3.0f) m.LampenModus[LZBModusPruefen] = LampeAn;

  auto zeigen = [&](uint8_t lampe, uint8_t modus, uint8_t zustand) {
    LeuchtmelderSetzen(LM[lampe], modus, "", m.LampenZustand[zustand]);
  };
  zeigen(LZBLMH, m.LampenModus[LZBModusH], LZBLampeH);
  // One lamp serves two modes, overspeed and target; the higher one is shown.
  zeigen(LZBLMG, std::max(m.LampenModus[LZBModusGUeberschreitung], m.LampenModus[LZBModusGZiel]), LZBLampeG);
  zeigen(LZBLME40, m.LampenModus[LZBModusE40], LZBLampeE40);
  zeigen(LZBLMEL, m.LampenModus[LZBModusEL], LZBLampeEL);
  zeigen(LZBLMV40, m.LampenModus[LZBModusV40], LZBLampeV40);
  zeigen(LZBLMB, m.LampenModus[LZBModusB], LZBLampeB);
  zeigen(LZBLMS, m.LampenModus[LZBModusS], LZBLampeS);
  zeigen(LZBLMUe, m.LampenModus[LZBModusUe], LZBLampeUe);
  zeigen(LZBLMPruefen, m.LampenModus[LZBModusPruefen], LZBLampePruefen);

  if (m.Notstatus != notVorher) TIndusiBasis::GeaendertSetzen(true);
  // Small movements are ignored: against a sent distance of 1200 m, 1205 m changes nothing, while
  // 1185 m sets the flag. For the speeds 0.2 m/s is 0.72 km/h.
  if (std::abs(RundenGanz(static_cast<double>(m.Zielentfernung)) - static_cast<int64_t>(GesendetZielweg)) > 10 ||
      std::fabs(m.vSoll - GesendetvSoll) > 0.2f || std::fabs(m.vZiel - GesendetvZiel) > 0.2f) {
    TIndusiBasis::GeaendertSetzen(true);
  }
  Bremsanforderung = m.Bremsanforderung ? 1 : 0;
}

// ---- LZB80 ----

TLZB80Basis::TLZB80Basis(std::unique_ptr<TIndusiI60R> pzb)
    : TLZBBasis(std::move(pzb), std::make_unique<TLZB80ProzessInfo>()) {
  Blinkperiode = 2.0f;
  PZB->LZBBetriebSetzen(true);
}

bool TLZB80Basis::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item)) {
    if (item.Name == "LM500Hz") {
      NameLM500Hz = item.Wert;
      return true;
    }
    if (item.Name == "LMBefehl") {
      NameLMBefehl = item.Wert;
      return true;
    }
    if (item.Name == "LMLZBEnde") {
      NameLMEnde = item.Wert;
      return true;
    }
  }
  return TLZBBasis::Lesen(item, daten);
}

bool TLZB80Basis::Schreiben(void* daten) {
  SchreibeString("LM500Hz", NameLM500Hz);
  SchreibeString("LMBefehl", NameLMBefehl);
  SchreibeString("LMLZBEnde", NameLMEnde);
  return TLZBBasis::Schreiben(daten);
}

// Reached through MelderBinden and ZugdatenSetzen of the base class, so the PZB part knows these
// names before it binds.
void TLZB80Basis::PZBNamenSetzen() {
  TLZBBasis::PZBNamenSetzen();
  PZB->NameLM[PZBLampe500Hz] = NameLM500Hz;
  PZB->NameLM[PZBLampeBefehl] = NameLMBefehl;
  PZB->NameLM[PZBLampeO] = NameLM[LZBLMZugartO];
  PZB->NameLM[PZBLampeM] = NameLM[LZBLMZugartM];
  PZB->NameLM[PZBLampeU] = NameLM[LZBLMZugartU];
}

void TLZB80Basis::MelderBinden(TInstrument* element) {
  TLZBBasis::MelderBinden(element);
  if (element && !element->Name.empty() && element->Name == NameLMEnde) KnopfBinden(element, LMEnde);
}

void TLZB80Basis::MelderLoesen() {
  TLZBBasis::MelderLoesen();
  LMEnde = nullptr;
}

void TLZB80Basis::ZugdatenSetzen(const std::string& zugart, const TZugsicherungsparameter& daten,
                                 TFahrtenschreiber* schreiber, TStreckenvorschau* vorschau, float spAnfang,
                                 bool spieler) {
  // Done before the base call, which copies both sets into the PZB part; the copies thus carry the
  // train type.
  Grunddaten.ZugartBestimmen(static_cast<float>(Grunddaten.BRH));
  Ersatzzugdaten.ZugartBestimmen(static_cast<float>(Ersatzzugdaten.BRH));
  TLZBBasis::ZugdatenSetzen(zugart, daten, schreiber, vorschau, spAnfang, spieler);
  // A player who enters the data by hand starts with the basic data. Otherwise the given data
  // apply, and the train type is worked out from the brake percentage only if none was named.
  if (spieler && ManuelleZugdaten()) {
    AktiveDaten.Zuweisen(Grunddaten);
  } else {
    AktiveDaten.Zuweisen(daten);
    if (zugart.empty()) AktiveDaten.ZugartBestimmen(static_cast<float>(AktiveDaten.BRH));
  }
}

void TLZB80Basis::ZugartenAuflisten(TTextListe& liste, bool nurFreigegeben) {
  PZB->ZugartenAuflisten(liste, nurFreigegeben);
}

void TLZB80Basis::VorausschauweiteBestimmen() { AktiveDaten.VorausschauweiteBerechnen(); }

std::string TLZB80Basis::Statustext() {
  const std::string zeile = "\r\n";
  std::string text = "---- Indusi ----" + zeile + PZB->Statustext() + zeile + "---- LZB80 ----" + zeile;
  text += "VMZ " + std::to_string(AktiveDaten.VMZ) + zeile;
  text += "ZL " + std::to_string(AktiveDaten.ZL) + zeile;
  text += "BRH " + std::to_string(AktiveDaten.BRH) + zeile;
  text += "BRA " + std::to_string(AktiveDaten.BRA) + zeile;
  text += "Tf-Nummer " + AktiveDaten.TfNummer + zeile;
  text += "Zug-Nummer " + AktiveDaten.Zugnummer + zeile;
  text += "- - - - - -" + zeile;
  // Each process appends its own lines to the text, in list order.
  for (const auto& p : Prozesse) {
    if (auto* q = dynamic_cast<TLZBProzess*>(p.get())) q->Statustext(text);
  }
  return text;
}

void TLZB80Basis::Ueberwachen(TFstSchritt& schritt) {
  // The cast holds because the constructor creates the record as TLZB80ProzessInfo.
  auto& info = static_cast<TLZB80ProzessInfo&>(*LZBInfo);
  info.EndeModus = 0;
  TLZBBasis::Ueberwachen(schritt);
  // The base merge does not know EndeModus, so it is gathered here. Running after the base call
  // means that processes freed there no longer count, and the lamp goes out with them.
  for (const auto& p : Prozesse) {
    if (auto* q = dynamic_cast<TLZB80Prozess*>(p.get())) info.EndeModus = std::max(info.EndeModus, q->Info80().EndeModus);
  }
  LeuchtmelderSetzen(LMEnde, info.EndeModus, "", LMEndeZustand);
}

TLZB80_I80::TLZB80_I80() : TLZB80Basis(std::make_unique<TIndusiI60R>()) { Name = "LZB80/I80"; }
