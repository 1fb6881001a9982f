/*
 * Lets the files that one thread saves together be staged first and put in place by a single
 * commit, and words the outcome of settling an interrupted save as messages. The first operation
 * on a thread owns the SaveGroup and registers itself in a thread-local pointer; one made while it
 * is registered only points to it and forwards files, errors and undo callbacks. The expected
 * order is HauptdateiSetzen, then Bereitstellen for each file, then Abschliessen, which commits
 * only while no error has been noted and otherwise discards the group and runs the callbacks.
 * Loads (Bereinigen) and saves (HauptdateiSetzen) share BereinigenUndSagen, which settles first
 * and then reports.
 */
#include "foundation/RovuSpeicherVorgang.h"

#include <algorithm>

#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "platform/fs/SaveGroup.h"

namespace {

// The outermost operation of this thread, or null when none is open. It is thread-local so that
// saves on different threads never join each other's group.
thread_local TSpeicherVorgang* t_vorgang = nullptr;

// Serves as message and as marker: NeueFassungSteht recognises the failure by the words before
// "%s". Rewording is fine as long as some text stays in front of the placeholder and no other
// failure text begins the same way.
const char* const kNeueFassungSteht =
    "Die neue Fassung von %s steht an ihrem Platz und hat die vorige ersetzt, doch die Platte hat ihren Ordner "
    "nicht bestätigt: nach einem Stromausfall kann dort die vorige Fassung oder keine stehen. Bitte noch einmal "
    "speichern";

}  // namespace

// Exactly one of FAeusserer and FGruppe gets set, and the other methods tell a joined operation
// from the outermost by that. FAeusserer is a plain pointer, so a joined operation must not be
// used after the outermost one is gone.
TSpeicherVorgang::TSpeicherVorgang() {
  if (t_vorgang) {
    FAeusserer = t_vorgang;
  } else {
    FGruppe = std::make_unique<platform::SaveGroup>();
    t_vorgang = this;
  }
}

// A joined operation is never the registered one, so its end leaves the outermost in charge of the
// thread.
TSpeicherVorgang::~TSpeicherVorgang() {
  // Never finished: nothing staged is put in place (the group removes it).
  if (t_vorgang == this) t_vorgang = nullptr;
}

TSpeicherVorgang* TSpeicherVorgang::Aktuell() { return t_vorgang; }

// Compares only the beginning, "Die neue Fassung von ", because the file name after it varies. A
// text with anything put in front of it, such as a caller's own prefix, is no longer recognised.
bool TSpeicherVorgang::NeueFassungSteht(const std::string& fehler) {
  const std::string_view vorlage(kNeueFassungSteht);
  const std::string_view anfang = vorlage.substr(0, vorlage.find("%s"));
  return fehler.rfind(anfang, 0) == 0;
}

namespace {

// "a, b und c" of the files named, relative to the main file's folder.
std::string DateienNennen(const std::vector<std::filesystem::path>& dateien, const std::filesystem::path& ordner) {
  std::string text;
  for (size_t i = 0; i < dateien.size(); ++i) {
    // The result is empty when no relative path exists and starts with ".." when the file lies
    // outside the folder; both cases show the full path. With the folder "/d/Demo",
    // "/d/Demo/a.trn" becomes "a.trn", while "/d/b.trn" stays as it is.
    const std::filesystem::path relativ = dateien[i].lexically_relative(ordner);
    const bool innen = !relativ.empty() && *relativ.begin() != "..";
    // The last of several entries is joined by " und ", the ones between by commas: three files
    // give "a, b und c", two give "a und b", one stands alone.
    text += (i == 0 ? "" : i + 1 == dateien.size() ? " und " : ", ") + (innen ? relativ : dateien[i]).generic_string();
  }
  return text;
}

// Lists what the settlement did, leaving out each group without files, for example
// "wiederhergestellt: a.trn und b.trn; entfernt: c.trn". Empty when it did nothing, which
// BereinigenUndSagen tests to leave out the brackets.
std::string Bericht(const platform::GroupSettlementReport& bericht, const std::filesystem::path& ordner) {
  std::string text;
  const auto teil = [&](const std::vector<std::filesystem::path>& dateien, const char* was) {
    if (!dateien.empty()) text += std::string(text.empty() ? "" : "; ") + was + ": " + DateienNennen(dateien, ordner);
  };
  teil(bericht.putBack, "wiederhergestellt");
  teil(bericht.completed, "mit der neuen Fassung an ihren Platz gebracht");
  teil(bericht.removed, "entfernt");
  return text;
}

// Each file left as it is, with why and what lies beside it.
std::string Gelassene(const platform::GroupSettlementReport& bericht, const std::filesystem::path& ordner) {
  std::string text;
  for (const platform::LeftFile& l : bericht.left) {
    // Stays empty for a value the switch does not name, so a new LeftBecause needs its wording
    // here.
    const char* warum = "";
    switch (l.because) {
      case platform::LeftBecause::ChangedSince:
        warum = "seit dem Speichern geändert";
        break;
      case platform::LeftBecause::Outside:
        warum = "außerhalb des Ordners der Liste";
        break;
      case platform::LeftBecause::NotProven:
        warum = "nicht als die Datei zu erkennen, die dieses Speichern hier schrieb oder ersetzte";
        break;
      case platform::LeftBecause::NewContents:
        warum = "neue Fassung";
        break;
      case platform::LeftBecause::OldContents:
        warum = "vorige Fassung";
        break;
    }
    std::string daneben;
    for (const auto& b : l.beside) {
      // The first file beside it opens the clause with "; daneben liegt ", further ones are added
      // with " und ", giving for example "a.trn (vorige Fassung; daneben liegt „a.trn~“)".
      daneben += std::string(daneben.empty() ? "; daneben liegt " : " und ") + "„" + DateienNennen({b}, ordner) + "“";
    }
    text += (text.empty() ? "" : ", ") + DateienNennen({l.file}, ordner) + " (" + warum + daneben + ")";
  }
  return text;
}

// What each file of a group that is not whole holds, and the copies beside
// it: "Demo/RB2701.trn: die neue Fassung (die vorige liegt in
// „Demo/RB2701.trn.rovu-alt“)".
std::string Fassungen(const platform::GroupSettlementReport& bericht, const std::filesystem::path& ordner) {
  std::string text;
  const auto name = [&](const std::filesystem::path& p) { return "„" + DateienNennen({p}, ordner) + "“"; };
  for (const platform::LeftFile& l : bericht.left) {
    std::string was;
    switch (l.holds) {
      case platform::Version::New:
        was = "die neue Fassung";
        if (!l.oldCopy.empty()) was += " (die vorige liegt in " + name(l.oldCopy) + ")";
        break;
      case platform::Version::Old:
        // For a file the interrupted save was to create, the old state is that there is no file,
        // so it is described as missing and not as an old version.
        was = l.madeNew ? "fehlt, wie vor dem Speichern" : "die vorige Fassung";
        if (!l.newCopy.empty()) was += " (die neue liegt in " + name(l.newCopy) + ")";
        break;
      case platform::Version::Neither:
        // A file outside the folder also comes as Neither; the reason is checked so that the user
        // is not told of a change nobody looked for.
        was = l.because == platform::LeftBecause::Outside ? "außerhalb des Ordners, nicht angesehen"
                                                          : "weder die neue noch die vorige Fassung (seit dem Speichern "
                                                            "geändert)";
        break;
    }
    text += (text.empty() ? "" : "; ") + DateienNennen({l.file}, ordner) + ": " + was;
  }
  return text;
}

// What a user can do to make such a group whole again: the renames back to
// the old version, or forward to the new one, where every file allows it.
std::string WasTun(const platform::GroupSettlementReport& bericht, const std::filesystem::path& ordner,
                   const std::filesystem::path& liste) {
  const auto name = [&](const std::filesystem::path& p) { return "„" + DateienNennen({p}, ordner) + "“"; };
  // Two plans are gathered in one pass, back to the old version and forward to the new one, and a
  // single file that cannot follow rules out its plan. Example: a.trn is new with its old copy
  // kept, b.trn is old with its new copy kept; both plans are offered, with one rename each.
  // Without the old copy of a.trn only the way forward remains.
  std::vector<std::string> zurueck, vor;
  bool zurueckGeht = true, vorGeht = true;
  for (const platform::LeftFile& l : bericht.left) {
    if (l.holds == platform::Version::New) {
      // A file that the save created has no old version to rename back, so going back means
      // removing it.
      if (l.madeNew) zurueck.push_back(name(l.file) + " entfernen");
      else if (!l.oldCopy.empty()) zurueck.push_back(name(l.oldCopy) + " in " + name(l.file) + " umbenennen");
      else zurueckGeht = false;
    } else if (l.holds == platform::Version::Old) {
      if (!l.newCopy.empty()) vor.push_back(name(l.newCopy) + " in " + name(l.file) + " umbenennen");
      else vorGeht = false;
    } else {
      // A file holding neither version fits no plan, so only the advice to remove the list is
      // left.
      zurueckGeht = vorGeht = false;
    }
  }
  const auto liste_ = [](const std::vector<std::string>& schritte) {
    std::string t;
    for (size_t i = 0; i < schritte.size(); ++i) t += (i == 0 ? "" : i + 1 == schritte.size() ? " und " : ", ") + schritte[i];
    return t;
  };
  std::string text;
  // A plan without steps is not offered: if no file holds the new version, there is nothing to
  // take back.
  if (zurueckGeht && !zurueck.empty()) text += "Um die vorige Fassung ganz wiederherzustellen: " + liste_(zurueck) + ". ";
  if (vorGeht && !vor.empty()) text += "Um die neue Fassung ganz an ihren Platz zu bringen: " + liste_(vor) + ". ";
  text += "Sollen die Dateien bleiben, wie sie sind: " + name(liste) +
          " entfernen. Bis dahin wird dies bei jedem Laden gesagt; ein Speichern schreibt alle Dateien neu";
  return text;
}

}  // namespace

// The holder is looked up when this text is made, not when the wait for the folder failed, so it
// may have gone by then. Unknown therefore falls through to a sentence in the past tense that
// names no process.
std::string TSpeicherVorgang::OrdnerBelegt(const std::filesystem::path& datei) {
  const platform::FolderHolder h = platform::folderHolder(datei.parent_path());
  const std::string name = datei.string();
  const std::string prozess =
      " (Prozess " + std::to_string(h.pid) + (h.program.empty() ? std::string() : ", „" + h.program + "“") + ")";
  switch (h.who) {
    case platform::FolderHolder::Who::OtherProgram:
      return h.writing ? TextFormatieren("Ein anderes Programm speichert gerade im Ordner von %s", {name}) + prozess
                       : TextFormatieren("Ein anderes Programm lädt gerade aus dem Ordner von %s", {name}) + prozess;
    case platform::FolderHolder::Who::ThisProgram:
      return TextFormatieren(h.writing ? "Dieses Programm speichert selbst gerade im Ordner von %s (in einem anderen "
                                         "Ablauf)"
                                       : "Dieses Programm lädt selbst gerade aus dem Ordner von %s (in einem anderen "
                                         "Ablauf)",
                             {name});
    case platform::FolderHolder::Who::Unknown:
      break;
  }
  return TextFormatieren("Ein anderes Programm hielt den Ordner von %s", {name});
}

// Only a held folder counts as failure. Unsettled, damaged and failed groups also give true: they
// are reported as messages, and the caller may go on to read what is there.
bool TSpeicherVorgang::Bereinigen(const std::filesystem::path& hauptdatei) {
  return BereinigenUndSagen(hauptdatei, false) != platform::GroupSettlement::Busy;
}

// Settles the group first, then picks text and level from the outcome; the files have been dealt
// with by the time a message appears. Level 2 is the warning, 3 the quieter one. The outcome is
// returned so that HauptdateiSetzen can act on Unsettled and Bereinigen on Busy.
platform::GroupSettlement TSpeicherVorgang::BereinigenUndSagen(const std::filesystem::path& hauptdatei,
                                                                bool vorSpeichern) {
  platform::GroupSettlementReport bericht;
  const std::string datei = hauptdatei.string();
  const platform::GroupSettlement ergebnis = platform::settleGroup(hauptdatei, &bericht);
  // A save about to write the group anew takes the place of one that cannot
  // be settled: nothing to say.
  if (vorSpeichern && ergebnis == platform::GroupSettlement::Unsettled) return ergebnis;
  const std::filesystem::path ordner = hauptdatei.parent_path();
  const std::string berichtet = Bericht(bericht, ordner);
  const std::string dateien = berichtet.empty() ? "" : " (" + berichtet + ")";
  // Files that do not fit the others: said with the outcome, which then is
  // a warning.
  const std::string gelassen =
      bericht.left.empty() ? "" : "; nur zum Teil bereinigt, diese Dateien passen nicht zu den übrigen und blieben, "
                                  "wie sie sind: " + Gelassene(bericht, ordner);
  // Files left behind raise the otherwise quiet message to a warning, since the user may have to
  // look at them.
  const uint8_t schwere = bericht.left.empty() ? 3 : 2;
  switch (ergebnis) {
    case platform::GroupSettlement::None:
      return ergebnis;
    // An empty `completed` means every file was already in place and only the finish was lacking,
    // so the level depends on the files left. If files had to be moved now, the user gets the new
    // version after an interrupted save, and that is always a warning.
    case platform::GroupSettlement::Completed:
      MeldungAusgeben("", (bericht.completed.empty()
                               ? TextFormatieren("Das Speichern von %s wurde unterbrochen, als alle Dateien schon an "
                                                 "ihrem Platz waren; es wurde abgeschlossen", {datei})
                               : TextFormatieren("Das Speichern von %s wurde unterbrochen; da die vorige Fassung "
                                                 "nicht mehr ganz da war, wurde es mit der neuen abgeschlossen",
                                                 {datei})) + dateien + gelassen,
                      bericht.completed.empty() ? schwere : 2);
      return ergebnis;
    case platform::GroupSettlement::RolledBack:
      MeldungAusgeben("", TextFormatieren("Das Speichern von %s wurde unterbrochen; die vorige Fassung wurde mit allen "
                                          "Dateien, die mit ihr gespeichert werden, wiederhergestellt", {datei}) +
                              dateien + gelassen, 2);
      return ergebnis;
    case platform::GroupSettlement::Unsettled: {
      // Said at every load while the group is not whole, with what each
      // file holds and what to do.
      const bool kopiert = std::all_of(bericht.left.begin(), bericht.left.end(), [](const platform::LeftFile& l) {
        // The text speaks of a copied folder only if every file left is unproven or outside. One
        // file with another reason, say changed since the save, selects the wording that the save
        // can be neither taken back nor completed.
        return l.because == platform::LeftBecause::NotProven || l.because == platform::LeftBecause::Outside;
      });
      // The list can carry either of two names. The advice in WasTun tells the user to remove it,
      // so it must name the one that is on the disk.
      std::filesystem::path liste = platform::groupJournalName(hauptdatei);
      if (!std::filesystem::exists(liste)) liste = platform::olderGroupJournalName(hauptdatei);
      MeldungAusgeben(berichtet,
                      TextFormatieren(kopiert ? "Das Speichern von %s wurde unterbrochen, und seine Dateien sind nicht "
                                                "die, die es schrieb (etwa ein danach kopierter Ordner): keine wurde "
                                                "verändert, sie sind nicht alle von einer Fassung. %s. %s"
                                              : "Das Speichern von %s wurde unterbrochen und lässt sich weder "
                                                "zurücknehmen noch abschließen; keine Datei wurde verändert, sie sind "
                                                "nicht alle von einer Fassung. %s. %s",
                                      {datei, Fassungen(bericht, ordner), WasTun(bericht, ordner, liste)}),
                      2);
      return ergebnis;
    }
    case platform::GroupSettlement::Whole: {
      std::vector<std::filesystem::path> kopien;
      // Gathers both kinds of copies, as the whole group may have ended up at either version and
      // the leftovers then belong to the other one.
      for (const platform::LeftFile& l : bericht.left) {
        for (const auto& k : {l.oldCopy, l.newCopy})
          if (!k.empty()) kopien.push_back(k);
      }
      // Said this once, as the list goes: copies left beside the files are
      // named where the message list shows them by default (a warning), or
      // the user would never learn of them.
      MeldungAusgeben("", TextFormatieren("Die Dateien, die mit %s gespeichert werden, sind wieder alle von einer "
                                          "Fassung; die Liste des unterbrochenen Speicherns wurde entfernt",
                                          {datei}) +
                              (kopien.empty() ? std::string()
                                              : "; die Kopien " + DateienNennen(kopien, ordner) +
                                                    " der anderen Fassung blieben und können entfernt werden"),
                      kopien.empty() ? 3 : 2);
      return ergebnis;
    }
    case platform::GroupSettlement::Discarded:
      MeldungAusgeben("", TextFormatieren("Das Speichern von %s wurde abgebrochen, bevor eine Datei ersetzt war; alle "
                                          "Dateien sind unverändert, die unfertigen wurden entfernt", {datei}) + dateien, 3);
      return ergebnis;
    case platform::GroupSettlement::Damaged:
      MeldungAusgeben(bericht.failure, TextFormatieren("Die Liste der mit %s gespeicherten Dateien ist beschädigt; "
                                                       "ein unterbrochenes Speichern kann nicht bereinigt werden",
                                                       {datei}), 2);
      return ergebnis;
    case platform::GroupSettlement::Failed:
      MeldungAusgeben(bericht.failure + dateien,
                      TextFormatieren("Das unterbrochene Speichern von %s konnte nicht bereinigt werden; "
                                      "es wird beim nächsten Laden erneut versucht", {datei}), 2);
      return ergebnis;
    // The files stay untouched here. Only the message is limited to the first report; Busy is
    // returned each time, so Bereinigen gives false even when nothing is said.
    case platform::GroupSettlement::Busy:
      // Said once for a load, whatever else of it finds a folder held.
      if (platform::FolderWaitScope::firstBusyReport()) {
        MeldungAusgeben(bericht.failure, OrdnerBelegt(hauptdatei) + "; ein unterbrochenes Speichern wird beim "
                                                                    "nächsten Laden bereinigt, gelesen wird, was dort steht", 2);
      }
      return ergebnis;
  }
  return ergebnis;
}

void TSpeicherVorgang::HauptdateiSetzen(const std::filesystem::path& hauptdatei) {
  // A joined operation has no group; the main file named by the outermost one stands.
  if (!FGruppe) return;
  std::string fehler;
  if (!FGruppe->setMain(hauptdatei, &fehler)) {
    const std::string text =
        OrdnerBelegt(hauptdatei) + "; es wurde nichts gespeichert, alle Dateien sind, wie sie waren";
    MeldungAusgeben(fehler, text, 2);
    // Noting the error is what stops the save: this method returns nothing, but Abschliessen then
    // skips the commit, discards the group and returns false.
    FehlerMerken(text);
    return;
  }
  // What an earlier save of it with others left cut off is settled before
  // this one stages anything: it would take those files for its own. One
  // that cannot be settled gives its place to this save, which writes the
  // group anew.
  if (BereinigenUndSagen(hauptdatei, true) == platform::GroupSettlement::Unsettled) FGruppe->replaceUnsettledList();
}

bool TSpeicherVorgang::Bereitstellen(const std::filesystem::path& pfad, std::string_view inhalt,
                                     std::string& fehler) {
  // The group belongs to the outermost operation, so the file is staged there and a failure is
  // noted there too; it fails the whole save, not just the joined part.
  if (FAeusserer) return FAeusserer->Bereitstellen(pfad, inhalt, fehler);
  if (FGruppe->stage(pfad, inhalt, &fehler)) return true;
  // The caller gets the bare reason in `fehler`, while the operation keeps a sentence that also
  // names the file, for Fehler.
  FehlerMerken(TextFormatieren("Datei %s konnte nicht gespeichert werden", {pfad.string()}) + " (" + fehler + ")");
  return false;
}

void TSpeicherVorgang::FehlerMerken(const std::string& fehler) {
  if (FAeusserer) return FAeusserer->FehlerMerken(fehler);
  // Later errors are dropped, so Fehler keeps pointing to the cause and not to something that
  // followed from it.
  if (FFehler.empty()) FFehler = fehler;
}

// Callbacks gather in the outermost operation, because only its Abschliessen knows whether the
// save failed. What they capture must still be alive at that time.
void TSpeicherVorgang::BeiFehlschlag(std::function<void()> zuruecksetzen) {
  if (FAeusserer) return FAeusserer->BeiFehlschlag(std::move(zuruecksetzen));
  FZuruecksetzen.push_back(std::move(zuruecksetzen));
}

const std::string& TSpeicherVorgang::Fehler() const { return FAeusserer ? FAeusserer->Fehler() : FFehler; }

bool TSpeicherVorgang::Abschliessen() {
  // For a joined operation true only means that it has nothing to decide; whether the files
  // reached their place is known once the outermost one has finished.
  if (FAeusserer || FAbgeschlossen) return true;
  FAbgeschlossen = true;
  std::string fehler;
  // The noted error is tested first, so a group with a file that could not be staged is never
  // committed.
  if (FFehler.empty() && !FGruppe->commit(&fehler)) {
    // A failed commit can still have replaced the file. A non-empty path here tells the two cases
    // apart, and the text built from kNeueFassungSteht lets callers do the same through
    // NeueFassungSteht.
    if (const std::filesystem::path& neu = FGruppe->newContentsStand(); !neu.empty()) {
      // The rename was done: the old file is gone, and saying that it stays
      // would send the user looking for it. What is uncertain is the disk.
      FFehler = TextFormatieren(kNeueFassungSteht, {neu.string()});
      MeldungAusgeben(fehler, FFehler, 2);
    } else {
      FFehler = "Dateien konnten nicht an ihren Platz gebracht werden (" + fehler + ")";
      MeldungAusgeben(fehler, "Dateien konnten nicht an ihren Platz gebracht werden; die alten bleiben", 2);
    }
  }
  // Unregistered before the callbacks run: an operation opened from now on, even by a callback,
  // starts a group of its own and does not join one that is finished.
  if (t_vorgang == this) t_vorgang = nullptr;
  if (FFehler.empty()) return true;
  FGruppe->discard();
  // Newest first, so that an object changed twice ends at its first state: renamed from A to B and
  // then from B to C, it gets B back and then A.
  for (auto it = FZuruecksetzen.rbegin(); it != FZuruecksetzen.rend(); ++it) (*it)();
  FZuruecksetzen.clear();
  return false;
}
