#include "foundation/RovuSpeicherVorgang.h"

#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "platform/fs/SaveGroup.h"

namespace {

thread_local TSpeicherVorgang* t_vorgang = nullptr;

}  // namespace

TSpeicherVorgang::TSpeicherVorgang() {
  if (t_vorgang) {
    FAeusserer = t_vorgang;
  } else {
    FGruppe = std::make_unique<platform::SaveGroup>();
    t_vorgang = this;
  }
}

TSpeicherVorgang::~TSpeicherVorgang() {
  // Never finished: nothing staged is put in place (the group removes it).
  if (t_vorgang == this) t_vorgang = nullptr;
}

TSpeicherVorgang* TSpeicherVorgang::Aktuell() { return t_vorgang; }

namespace {

// "a, b und c" of the files named, relative to the main file's folder.
std::string DateienNennen(const std::vector<std::filesystem::path>& dateien, const std::filesystem::path& ordner) {
  std::string text;
  for (size_t i = 0; i < dateien.size(); ++i) {
    const std::filesystem::path relativ = dateien[i].lexically_relative(ordner);
    const bool innen = !relativ.empty() && *relativ.begin() != "..";
    text += (i == 0 ? "" : i + 1 == dateien.size() ? " und " : ", ") + (innen ? relativ : dateien[i]).generic_string();
  }
  return text;
}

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
      daneben += std::string(daneben.empty() ? "; daneben liegt " : " und ") + "„" + DateienNennen({b}, ordner) + "“";
    }
    text += (text.empty() ? "" : ", ") + DateienNennen({l.file}, ordner) + " (" + warum + daneben + ")";
  }
  return text;
}

}  // namespace

bool TSpeicherVorgang::Bereinigen(const std::filesystem::path& hauptdatei) {
  platform::GroupSettlementReport bericht;
  const std::string datei = hauptdatei.string();
  const platform::GroupSettlement ergebnis = platform::settleGroup(hauptdatei, &bericht);
  const std::filesystem::path ordner = hauptdatei.parent_path();
  const std::string berichtet = Bericht(bericht, ordner);
  const std::string dateien = berichtet.empty() ? "" : " (" + berichtet + ")";
  // Files that do not fit the others: said with the outcome, which then is
  // a warning.
  const std::string gelassen =
      bericht.left.empty() ? "" : "; nur zum Teil bereinigt, diese Dateien passen nicht zu den übrigen und blieben, "
                                  "wie sie sind: " + Gelassene(bericht, ordner);
  const uint8_t schwere = bericht.left.empty() ? 3 : 2;
  switch (ergebnis) {
    case platform::GroupSettlement::None:
      return true;
    case platform::GroupSettlement::Completed:
      MeldungAusgeben("", (bericht.completed.empty()
                               ? TextFormatieren("Das Speichern von %s wurde unterbrochen, als alle Dateien schon an "
                                                 "ihrem Platz waren; es wurde abgeschlossen", {datei})
                               : TextFormatieren("Das Speichern von %s wurde unterbrochen; da die vorige Fassung "
                                                 "nicht mehr ganz da war, wurde es mit der neuen abgeschlossen",
                                                 {datei})) + dateien + gelassen,
                      bericht.completed.empty() ? schwere : 2);
      return true;
    case platform::GroupSettlement::RolledBack:
      MeldungAusgeben("", TextFormatieren("Das Speichern von %s wurde unterbrochen; die vorige Fassung wurde mit allen "
                                          "Dateien, die mit ihr gespeichert werden, wiederhergestellt", {datei}) +
                              dateien + gelassen, 2);
      return true;
    case platform::GroupSettlement::Unsettled:
      MeldungAusgeben(berichtet, TextFormatieren("Das Speichern von %s wurde unterbrochen und lässt sich weder "
                                                 "zurücknehmen noch abschließen; keine Datei wurde verändert: %s",
                                                 {datei, Gelassene(bericht, ordner)}), 2);
      return true;
    case platform::GroupSettlement::Discarded:
      MeldungAusgeben("", TextFormatieren("Das Speichern von %s wurde abgebrochen, bevor eine Datei ersetzt war; alle "
                                          "Dateien sind unverändert, die unfertigen wurden entfernt", {datei}) + dateien, 3);
      return true;
    case platform::GroupSettlement::Damaged:
      MeldungAusgeben(bericht.failure, TextFormatieren("Die Liste der mit %s gespeicherten Dateien ist beschädigt; "
                                                       "ein unterbrochenes Speichern kann nicht bereinigt werden",
                                                       {datei}), 2);
      return true;
    case platform::GroupSettlement::Failed:
      MeldungAusgeben(bericht.failure + dateien,
                      TextFormatieren("Das unterbrochene Speichern von %s konnte nicht bereinigt werden; "
                                      "es wird beim nächsten Laden erneut versucht", {datei}), 2);
      return true;
    case platform::GroupSettlement::Busy:
      MeldungAusgeben(bericht.failure, TextFormatieren("Ein anderes Programm speichert gerade im Ordner von %s; ein "
                                                       "unterbrochenes Speichern wird beim nächsten Laden bereinigt",
                                                       {datei}), 2);
      return false;
  }
  return true;
}

void TSpeicherVorgang::HauptdateiSetzen(const std::filesystem::path& hauptdatei) {
  if (!FGruppe) return;
  std::string fehler;
  if (!FGruppe->setMain(hauptdatei, &fehler)) {
    const std::string text = TextFormatieren("Ein anderes Programm speichert gerade im Ordner von %s; es wurde "
                                             "nichts gespeichert, alle Dateien sind, wie sie waren",
                                             {hauptdatei.string()});
    MeldungAusgeben(fehler, text, 2);
    FehlerMerken(text);
    return;
  }
  // What an earlier save of it with others left cut off is settled before
  // this one stages anything: it would take those files for its own.
  Bereinigen(hauptdatei);
}

bool TSpeicherVorgang::Bereitstellen(const std::filesystem::path& pfad, std::string_view inhalt,
                                     std::string& fehler) {
  if (FAeusserer) return FAeusserer->Bereitstellen(pfad, inhalt, fehler);
  if (FGruppe->stage(pfad, inhalt, &fehler)) return true;
  FehlerMerken(TextFormatieren("Datei %s konnte nicht gespeichert werden", {pfad.string()}) + " (" + fehler + ")");
  return false;
}

void TSpeicherVorgang::FehlerMerken(const std::string& fehler) {
  if (FAeusserer) return FAeusserer->FehlerMerken(fehler);
  if (FFehler.empty()) FFehler = fehler;
}

void TSpeicherVorgang::BeiFehlschlag(std::function<void()> zuruecksetzen) {
  if (FAeusserer) return FAeusserer->BeiFehlschlag(std::move(zuruecksetzen));
  FZuruecksetzen.push_back(std::move(zuruecksetzen));
}

const std::string& TSpeicherVorgang::Fehler() const { return FAeusserer ? FAeusserer->Fehler() : FFehler; }

bool TSpeicherVorgang::Abschliessen() {
  if (FAeusserer || FAbgeschlossen) return true;
  FAbgeschlossen = true;
  std::string fehler;
  if (FFehler.empty() && !FGruppe->commit(&fehler)) {
    FFehler = "Dateien konnten nicht an ihren Platz gebracht werden (" + fehler + ")";
    MeldungAusgeben(fehler, "Dateien konnten nicht an ihren Platz gebracht werden; die alten bleiben", 2);
  }
  if (t_vorgang == this) t_vorgang = nullptr;
  if (FFehler.empty()) return true;
  FGruppe->discard();
  for (auto it = FZuruecksetzen.rbegin(); it != FZuruecksetzen.rend(); ++it) (*it)();
  FZuruecksetzen.clear();
  return false;
}
