#include "foundation/RovuSpeicherVorgang.h"

#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "platform/fs/AtomicSave.h"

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

void TSpeicherVorgang::Bereinigen(const std::filesystem::path& hauptdatei) {
  std::string detail;
  const std::string datei = hauptdatei.string();
  switch (platform::settleGroup(hauptdatei, &detail)) {
    case platform::GroupSettlement::None:
      return;
    case platform::GroupSettlement::Completed:
      MeldungAusgeben("", TextFormatieren("Das Speichern von %s wurde unterbrochen, als alle Dateien schon an ihrem "
                                          "Platz waren; es wurde abgeschlossen", {datei}), 3);
      return;
    case platform::GroupSettlement::RolledBack:
      MeldungAusgeben("", TextFormatieren("Das Speichern von %s wurde unterbrochen; die vorige Fassung wurde mit allen "
                                          "Dateien, die mit ihr gespeichert werden, wiederhergestellt", {datei}), 2);
      return;
    case platform::GroupSettlement::Damaged:
      MeldungAusgeben(detail, TextFormatieren("Die Liste der mit %s gespeicherten Dateien ist beschädigt; ein "
                                              "unterbrochenes Speichern kann nicht bereinigt werden", {datei}), 2);
      return;
    case platform::GroupSettlement::Failed:
      MeldungAusgeben(detail, TextFormatieren("Das unterbrochene Speichern von %s konnte nicht bereinigt werden; "
                                              "es wird beim nächsten Laden erneut versucht", {datei}), 2);
      return;
  }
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
