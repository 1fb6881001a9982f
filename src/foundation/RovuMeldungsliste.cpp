/*
 * Collects reports in two stages: Einreihen puts lines from any thread into a queue under a mutex,
 * and WarteschlangeUebernehmen moves them into the displayed entries, which have no lock of their
 * own. Both stages merge a repeated message into a count and drop the oldest line beyond the
 * limit. The severity filter acts during the move, so changing it leaves lines already displayed
 * as they are.
 */
#include "foundation/RovuMeldungsliste.h"

#include "foundation/RovuMeldungen.h"
#include "foundation/RovuRegistry.h"

namespace {

// The message of a line: the text after its time stamp "hh:nn:ss:zzz: ",
// the whole line when it has none.
std::string_view MeldungsText(std::string_view zeile) {
  // A '0' stands for any digit, other characters must match exactly: "12:34:56:789: Text" yields
  // "Text", so repeats compare equal despite different times.
  constexpr std::string_view muster = "00:00:00:000: ";
  if (zeile.size() < muster.size()) return zeile;
  for (size_t i = 0; i < muster.size(); ++i) {
    const bool ziffer = zeile[i] >= '0' && zeile[i] <= '9';
    if (muster[i] == '0' ? !ziffer : zeile[i] != muster[i]) return zeile;
  }
  return zeile.substr(muster.size());
}

bool GleicheMeldung(std::string_view a, std::string_view b) { return MeldungsText(a) == MeldungsText(b); }

}  // namespace

TMeldungsListe::~TMeldungsListe() {
  // A list registered in the meantime by someone else stays in place.
  if (Meldungsliste() == this) MeldungslisteSetzen(nullptr);
}

bool TMeldungsListe::Einreihen(uint8_t schwere, std::string zeile) {
  std::lock_guard lock(warteschlangeMutex_);
  // Only the last line is compared, so A, B, A remains three lines. The newer time stamp wins.
  if (!warteschlange_.empty() && GleicheMeldung(warteschlange_.back().Zeile, zeile)) {
    TMeldung& letzte = warteschlange_.back();
    if (letzte.Anzahl < INT32_MAX) ++letzte.Anzahl;
    letzte.Zeile = std::move(zeile);
    return false;
  }
  warteschlange_.push_back({schwere, std::move(zeile)});
  if (warteschlange_.size() > MeldungslisteMaxZeilen) warteschlange_.pop_front();
  // True only for the first line into an empty queue; the caller then requests one take-over,
  // which fetches all lines queued until it runs.
  return warteschlange_.size() == 1;
}

void TMeldungsListe::WarteschlangeUebernehmen() {
  // Taken out under the lock and handled without it, so that whatever the
  // window does on a new line may report again.
  std::deque<TMeldung> neu;
  {
    std::lock_guard lock(warteschlangeMutex_);
    neu.swap(warteschlange_);
  }
  bool geaendert = false;
  bool zeileHinzu = false;
  for (TMeldung& meldung : neu) {
    if (!SchwereAngezeigt(meldung.Schwere)) continue;
    if (!eintraege_.empty() && GleicheMeldung(eintraege_.back().zeile, meldung.Zeile)) {
      Eintrag& letzte = eintraege_.back();
      // Compared before adding, because a signed overflow would be undefined behaviour.
      letzte.anzahl = meldung.Anzahl > INT32_MAX - letzte.anzahl ? INT32_MAX : letzte.anzahl + meldung.Anzahl;
      letzte.zeile = std::move(meldung.Zeile);
    } else {
      eintraege_.push_back({meldung.Schwere, std::move(meldung.Zeile), meldung.Anzahl});
      if (eintraege_.size() > MeldungslisteMaxZeilen) eintraege_.pop_front();
      zeileHinzu = true;
    }
    geaendert = true;
  }
  if (geaendert && BeiAenderung) BeiAenderung();
  if (zeileHinzu && BeiNeuerZeile) BeiNeuerZeile();
}

bool TMeldungsListe::SchwereAngezeigt(uint8_t schwere) const {
  // Severity n uses bit n - 1; values without a bit count as shown.
  if (schwere == 0 || schwere > 32) return true;
  return (gezeigt_.load(std::memory_order_relaxed) >> (schwere - 1)) & 1u;
}

void TMeldungsListe::MaskeSetzen() {
  // Starts with every bit set, so severities without a menu item stay visible. Ticks on, on, off
  // hide severity 3 but not 5.
  uint32_t maske = ~0u;
  for (size_t i = 0; i < haken_.size() && i < 32; ++i) {
    if (!haken_[i]) maske &= ~(1u << i);
  }
  gezeigt_.store(maske, std::memory_order_relaxed);
}

void TMeldungsListe::Leeren() {
  eintraege_.clear();
  if (BeiAenderung) BeiAenderung();
}

std::string TMeldungsListe::AnzeigeText(size_t i) const {
  const int32_t n = Wiederholungen(i);
  return n < 2 ? Zeile(i) : std::to_string(n) + "x " + Zeile(i);
}

std::string TMeldungsListe::Text() const {
  std::string text;
  for (size_t i = 0; i < Anzahl(); ++i) text += Zeile(i) + "\n";
  return text;
}

void TMeldungsListe::MenuepunkteSetzen(size_t anzahl) {
  // All ticks start off, hiding these severities until HakenSetzen or FilterLaden turns them on.
  haken_.assign(anzahl, false);
  MaskeSetzen();
}

void TMeldungsListe::HakenSetzen(size_t i, bool an) {
  if (i < haken_.size()) haken_[i] = an;
  MaskeSetzen();
}

namespace {

// Opens Software\Rovu3\<anwendung>\Meldungen step by step; how far it got.
int MeldungsSchluesselOeffnen(TRovuRegistry& registry, std::string_view anwendung, bool anlegen) {
  if (!registry.OpenKey("Software", anlegen)) return 0;
  if (!registry.OpenKey("Rovu3", anlegen)) return 1;
  if (!registry.OpenKey(anwendung, anlegen)) return 2;
  if (!registry.OpenKey("Meldungen", anlegen)) return 3;
  return 4;
}

}  // namespace

void TMeldungsListe::FilterSpeichern(std::string_view anwendung, bool ini) const {
  TRovuRegistry registry(ini, true);
  registry.RootKey(platform::RegistryRoot::CurrentUser);
  if (MeldungsSchluesselOeffnen(registry, anwendung, true) < 4) return;
  for (size_t i = 0; i < haken_.size(); ++i) registry.WriteBool(std::to_string(i), haken_[i]);
}

void TMeldungsListe::FilterLaden(std::string_view anwendung, bool ini) {
  TRovuRegistry registry(ini, false);
  registry.RootKey(platform::RegistryRoot::CurrentUser);
  const int geoeffnet = MeldungsSchluesselOeffnen(registry, anwendung, false);
  if (geoeffnet == 0) return;
  // The path exists only in part, so no filter was stored: errors and warnings are switched on.
  // Without even "Software" nothing changes.
  if (geoeffnet < 4) {
    HakenSetzen(0, true);
    HakenSetzen(1, true);
  } else {
    // Reads as many values as there are menu items, so MenuepunkteSetzen has to run first.
    for (size_t i = 0; i < haken_.size(); ++i) haken_[i] = registry.ReadBool(std::to_string(i));
    MaskeSetzen();
  }
  if (BeiFilterAenderung) BeiFilterAenderung();
}
