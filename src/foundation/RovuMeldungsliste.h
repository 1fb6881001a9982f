#pragma once
// The contents of the message list: shown lines newest first with their
// severity and repeat count, the queue of reports waiting for the main
// thread, and the ticks of the list's popup menu, whose first five items are
// the filters of severities 1 to 5. The window draws from it; the message
// output feeds it. Everything but the queue belongs to the main thread.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct TMeldung {
  uint8_t Schwere;
  std::string Zeile;
  // Reports of the same message queued one after the other, folded.
  int32_t Anzahl = 1;
};

// The most lines the list keeps, and the most reports the queue holds: a
// file with a million faults or a desk that keeps sending refused input
// must not fill the memory. The oldest give way.
inline constexpr size_t MeldungslisteMaxZeilen = 10000;

class TMeldungsListe {
 public:
  TMeldungsListe() = default;
  ~TMeldungsListe();
  TMeldungsListe(const TMeldungsListe&) = delete;
  TMeldungsListe& operator=(const TMeldungsListe&) = delete;

  // Queues a report (any thread). True when the queue was empty, so the
  // caller must see that the main thread takes it over.
  bool Einreihen(uint8_t schwere, std::string zeile);
  // Takes every queued report into the list (main thread): a shown report of
  // the newest line's message (its time stamp aside) counts that line up and
  // gives it its time, any other adds a line on top, the oldest line going
  // when the list is full; a report whose severity is not shown is dropped
  // for good.
  void WarteschlangeUebernehmen();
  // The filter test: shown unless its popup item is unticked. Any thread.
  bool SchwereAngezeigt(uint8_t schwere) const;
  // Removes every line; the queue stays.
  void Leeren();

  // Lines, newest first (index 0 is the newest).
  size_t Anzahl() const { return eintraege_.size(); }
  const std::string& Zeile(size_t i) const { return eintraege_[eintraege_.size() - 1 - i].zeile; }
  uint8_t Schwere(size_t i) const { return eintraege_[eintraege_.size() - 1 - i].schwere; }
  int32_t Wiederholungen(size_t i) const { return eintraege_[eintraege_.size() - 1 - i].anzahl; }
  // The line as drawn: "3x " in front from the second report on.
  std::string AnzeigeText(size_t i) const;
  // The lines as shown, newest first, one per line without repeat counts.
  std::string Text() const;

  // The popup menu: without one (count 0) every severity is shown.
  void MenuepunkteSetzen(size_t anzahl);
  size_t Menuepunkte() const { return haken_.size(); }
  bool Haken(size_t i) const { return i < haken_.size() && haken_[i]; }
  void HakenSetzen(size_t i, bool an);

  // Keeps the ticks of every popup item as booleans "0", "1", ... under
  // HKEY_CURRENT_USER "Software\Rovu3\<anwendung>\Meldungen".
  void FilterSpeichern(std::string_view anwendung, bool ini) const;
  // Reads them back; when the keys are missing, fatal errors and warnings are ticked.
  void FilterLaden(std::string_view anwendung, bool ini);

  // Told when the lines changed (main thread).
  std::function<void()> BeiAenderung;
  // Told when a line was added, so the window holding the list becomes visible.
  std::function<void()> BeiNeuerZeile;
  // Told when the ticks changed by loading.
  std::function<void()> BeiFilterAenderung;

 private:
  struct Eintrag {
    uint8_t schwere;
    std::string zeile;
    int32_t anzahl;
  };

  // Takes the ticks into the mask the filter test reads.
  void MaskeSetzen();

  std::deque<Eintrag> eintraege_;  // oldest first
  std::vector<bool> haken_;
  // Bit s - 1 set: severity s (1..32) is shown; the filter test reads it on
  // any thread, while the ticks belong to the main thread.
  std::atomic<uint32_t> gezeigt_{~0u};
  std::mutex warteschlangeMutex_;
  std::deque<TMeldung> warteschlange_;
};
