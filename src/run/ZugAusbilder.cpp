// What a trainer station does with a train during a run: takes control of
// it, has its look-ahead restarted or extended, reads its look-ahead for the
// train view, switches its compressor and saves its speed recorder.
#include "foundation/RovuVerzeichnisse.h"
#include "platform/fs/DataPath.h"
#include "run/Fahrtenschreiber.h"
#include "run/Zug.h"
#include "track/Streckenvorschau.h"
#include "vehicle/RovuFahrzeug.h"

void TZug::AusbilderSteuerungSetzen() {
  Trainersteuerung = true;
  if (Vorschau) Vorschau->Reichweite = 150000.0f;
}

void TZug::VorschauAktualisieren() {
  if (Vorschau && Spitze) Vorschau->Zuruecksetzen(*Spitze, 2, this, Erlaubt);
}

TZug::TTrainviewDaten TZug::AusbilderTrainviewDaten(std::vector<TVorschaupunktEintrag>& liste) {
  if (!Vorschau) return {vMax, 0, -1.0f, -1.0f, -1.0f};
  Vorschau->SucheBeginnen();
  const uint32_t arten = (1u << VorschauStrecke) | (1u << VorschauSignal) | (1u << VorschauLZB);
  while (TVorschaupunktEintrag* p = Vorschau->NaechsterPunkt(arten)) liste.push_back(*p);
  return {vMax, Vorschau->Reichweite, -1.0f, Vorschau->SignalGrenze, Vorschau->StreckenGrenze};
}

void TZug::LZBEndeEinfuegen() {
  if (Vorschau) Vorschau->LZBEndeEinfuegen();
}

void TZug::LuftpresserSetzen(uint8_t befehl) {
  if (TFahrzeug* f = SteuerndesFahrzeug()) f->AntriebBremse.LuftpresserSchalten(befehl);
}

uint32_t TZug::FahrtenschreiberSpeichern(const std::string& datei) {
  VerzeichnisseAnlegen(platform::resolveDataPath(datei, Datenordner()).string());
  return Fahrtenschreiber->SpeichernDatei(Datenordner(), datei, nullptr);
}
