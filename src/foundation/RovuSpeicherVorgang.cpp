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
  teil(bericht.removed, "entfernt");
  teil(bericht.left, "unverändert gelassen, da seit dem Speichern geändert oder außerhalb des Ordners");
  return text;
}

}  // namespace

void TSpeicherVorgang::Bereinigen(const std::filesystem::path& hauptdatei) {
  platform::GroupSettlementReport bericht;
  const std::string datei = hauptdatei.string();
  const platform::GroupSettlement ergebnis = platform::settleGroup(hauptdatei, &bericht);
  const std::string berichtet = Bericht(bericht, hauptdatei.parent_path());
  const std::string dateien = berichtet.empty() ? "" : " (" + berichtet + ")";
  switch (ergebnis) {
    case platform::GroupSettlement::None:
      return;
    case platform::GroupSettlement::Completed:
      MeldungAusgeben("", TextFormatieren("Das Speichern von %s wurde unterbrochen, als alle Dateien schon an ihrem "
                                          "Platz waren; es wurde abgeschlossen", {datei}) + dateien, 3);
      return;
    case platform::GroupSettlement::RolledBack:
      MeldungAusgeben("", TextFormatieren("Das Speichern von %s wurde unterbrochen; die vorige Fassung wurde mit allen "
                                          "Dateien, die mit ihr gespeichert werden, wiederhergestellt", {datei}) + dateien, 2);
      return;
    case platform::GroupSettlement::Mixed:
      MeldungAusgeben(berichtet, TextFormatieren("Das Speichern von %s wurde unterbrochen und ließ sich nur zum Teil "
                                               "bereinigen; diese Dateien passen nicht mehr zu den übrigen: %s (die "
                                               "vorige Fassung einer ersetzten Datei liegt als „Name.alt~“ daneben)",
                                               {datei, DateienNennen(bericht.left, hauptdatei.parent_path())}), 2);
      return;
    case platform::GroupSettlement::Discarded:
      MeldungAusgeben("", TextFormatieren("Das Speichern von %s wurde abgebrochen, bevor eine Datei ersetzt war; alle "
                                          "Dateien sind unverändert, die unfertigen wurden entfernt", {datei}) + dateien, 3);
      return;
    case platform::GroupSettlement::Damaged:
      MeldungAusgeben(bericht.failure, TextFormatieren("Die Liste der mit %s gespeicherten Dateien ist beschädigt; "
                                                       "ein unterbrochenes Speichern kann nicht bereinigt werden",
                                                       {datei}), 2);
      return;
    case platform::GroupSettlement::Failed:
      MeldungAusgeben(bericht.failure + dateien,
                      TextFormatieren("Das unterbrochene Speichern von %s konnte nicht bereinigt werden; "
                                      "es wird beim nächsten Laden erneut versucht", {datei}), 2);
      return;
  }
}

void TSpeicherVorgang::HauptdateiSetzen(const std::filesystem::path& hauptdatei) {
  if (FGruppe) FGruppe->setMain(hauptdatei);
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
