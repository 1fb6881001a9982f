/*
 * Loads, checks and stores the graphics settings and keeps the dependent choices of the graphics
 * dialog consistent. Laden reads the shared settings first, then this application's own key, and
 * refuses or limits some values that would not fit their use. When another adapter or device is
 * chosen, the dependent lists are refilled from the providers in Geber, with the indices chosen so
 * far as arguments. A missing provider counts as an empty answer.
 */
#include "foundation/GrafikEinstellungen.h"

#include <cmath>
#include <limits>


void TGrafikEinstellungen::StandardwerteSetzen() {
  // Takes the last entry of the list, or -1 when the list is empty; without a list the field keeps
  // its value.
  if (MultisamplingListe) Multisampling = MultisamplingListe->Anzahl() - 1;
  SetzeHorizont(kStandardHorizont);
  LODSichtweitenFaktor = 1.0f;
  // 7 is 1 + 2 + 4, the three lowest bits of the level mask.
  LOD = 7;
  AnisotropieMax = true;
  Anisotropie = MaxAnisotropie();
  MipFilter = 2;
  MipBias = 0.0f;
  SoundGesamtpegel = 1.0f;
  zZoomFaktor = 1.0f;
}

// Without a provider the answer is 1.
uint32_t TGrafikEinstellungen::MaxAnisotropie() const { return Geber.MaxAnisotropie ? Geber.MaxAnisotropie() : 1; }

// The limit is compared before adding, because a signed overflow is undefined; a horizon too close
// to the largest integer gives that integer as preload distance.
void TGrafikEinstellungen::SetzeHorizont(int32_t h) {
  Horizont = h;
  VorladeSichtweite = h > std::numeric_limits<int32_t>::max() - kVorladeZugabe ? std::numeric_limits<int32_t>::max()
                                                                             : h + kVorladeZugabe;
}

void TGrafikEinstellungen::Laden() {
  TBasisEinstellungen::Laden();
  TEinstellungsDurchgang d(iniDateiBenutzen, false, platform::RegistryRoot::CurrentUser);
  // When the key does not open, the graphics fields keep what they had.
  if (!EinstellungenOeffnen(d)) return;
  // A negative index would select nothing in any list.
  Adapter = static_cast<uint32_t>(std::max(0, d.ReadInteger("Adapter")));
  Device = static_cast<uint32_t>(d.ReadInteger("Device"));
  Multisampling = d.ReadInteger("Multisampling");
  zBuffer = static_cast<uint32_t>(d.ReadInteger("zBuffer"));
  // A stored 300 is refused and the earlier mode stays, instead of being cut to fit.
  GanzzahlImBereich(d.ReadInteger("VollbildModus"), 0, 255, VollbildModus);
  PseudoMonitor = static_cast<uint32_t>(std::max(0, d.ReadInteger("PseudoMonitor")));
  Aufloesung = static_cast<uint32_t>(d.ReadInteger("Aufloesung"));
  // The far plane must stay beyond the near plane at 1 m.
  GanzzahlImBereich(d.ReadInteger("Horizont"), 2, std::numeric_limits<int32_t>::max(), Horizont);
  PositiveZahl(d.ReadFloat("LODSichtweitenFaktor"), LODSichtweitenFaktor);
  AnisotropieMax = d.ReadBool("AnisotropieMax");
  GanzzahlImBereich(d.ReadInteger("Anisotropie"), 0, std::numeric_limits<int32_t>::max(), Anisotropie);
  // A level mask: bits 1 to 16 select the levels of detail that exist.
  GanzzahlImBereich(d.ReadInteger("LOD"), 0, 31, LOD);
  MipFilter = static_cast<uint32_t>(d.ReadInteger("MipFilter"));
  MipBias = static_cast<float>(d.ReadFloat("MipBias"));
  // Read as a value of its own, so it may differ from the distance SetzeHorizont derives from the
  // horizon.
  VorladeSichtweite = d.ReadInteger("VorladeSichtweite");
  LadeThread = d.ReadBool("LadeThread");
  fpsAnzeige = d.ReadBool("fpsAnzeige");
  GanzzahlImBereich(d.ReadInteger("Framebremse"), 0, 65535, Framebremse);
  zZoomFaktor = static_cast<float>(d.ReadFloat("zZoomFaktor"));
  SoundGesamtpegel = static_cast<float>(d.ReadFloat("SoundGesamtpegel"));
}

void TGrafikEinstellungen::Speichern() {
  TEinstellungsDurchgang d(iniDateiBenutzen, true, platform::RegistryRoot::CurrentUser);
  // A writing pass creates the missing keys from "Rovu3" down, so the first save needs no
  // preparation.
  if (!EinstellungenOeffnen(d)) return;
  d.WriteInteger("Adapter", static_cast<int32_t>(Adapter));
  // The cast reverses the one in Laden: a stored -1 is held as 4294967295 and written as -1 again.
  d.WriteInteger("Device", static_cast<int32_t>(Device));
  d.WriteInteger("Multisampling", Multisampling);
  d.WriteInteger("zBuffer", static_cast<int32_t>(zBuffer));
  d.WriteInteger("VollbildModus", VollbildModus);
  d.WriteInteger("PseudoMonitor", static_cast<int32_t>(PseudoMonitor));
  d.WriteInteger("Aufloesung", static_cast<int32_t>(Aufloesung));
  d.WriteInteger("Horizont", Horizont);
  d.WriteFloat("LODSichtweitenFaktor", LODSichtweitenFaktor);
  d.WriteBool("AnisotropieMax", AnisotropieMax);
  d.WriteInteger("Anisotropie", static_cast<int32_t>(Anisotropie));
  d.WriteInteger("LOD", LOD);
  d.WriteInteger("MipFilter", static_cast<int32_t>(MipFilter));
  d.WriteFloat("MipBias", MipBias);
  d.WriteInteger("VorladeSichtweite", VorladeSichtweite);
  d.WriteBool("LadeThread", LadeThread);
  d.WriteBool("fpsAnzeige", fpsAnzeige);
  d.WriteInteger("Framebremse", Framebremse);
  d.WriteFloat("zZoomFaktor", zZoomFaktor);
  d.WriteFloat("SoundGesamtpegel", SoundGesamtpegel);
}

namespace {

// What a list provider answers; nothing while the provider is not given.
template <typename F, typename... A>
std::vector<std::string> Abfragen(const F& geber, A... argumente) {
  // The empty answer clears the list it is filled into, so no entries of an earlier adapter or
  // device remain.
  return geber ? geber(argumente...) : std::vector<std::string>{};
}

}  // namespace

void TGrafikEinstellungen::AdapterGewechselt() {
  // The lists depend on each other, so nothing is changed unless all five exist.
  if (!AdapterListe || !DeviceListe || !AufloesungListe || !MultisamplingListe || !zBufferListe) return;
  const int32_t a = AdapterListe->Index();
  // Without a selected adapter the providers have no valid index to work with, and the lists stay
  // as they are.
  if (a < 0) return;
  DeviceListe->Fuellen(Abfragen(Geber.Devices, a));
  DeviceListe->IndexSetzen(0);
  AufloesungListe->Fuellen(Abfragen(Geber.Aufloesungen, a));
  AufloesungListe->IndexSetzen(0);
  // Devices and resolutions must be filled and selected before this point, because their indices
  // are arguments of the two queries below.
  const int32_t d = DeviceListe->Index();
  const int32_t m = AufloesungListe->Index();
  MultisamplingListe->Fuellen(Abfragen(Geber.Multisampling, a, d, m));
  // Four entries select index 3; an empty list passes -1.
  MultisamplingListe->IndexSetzen(MultisamplingListe->Anzahl() - 1);
  zBufferListe->Fuellen(Abfragen(Geber.zBuffer, a, d, m));
  zBufferListe->IndexSetzen(0);
  if (Geber.AktuelleAufloesung) AufloesungListe->IndexSetzen(Geber.AktuelleAufloesung());
}

// The resolutions stay listed, since their query depends on the adapter alone; only multisampling
// and depth buffer are asked for again.
void TGrafikEinstellungen::DeviceGewechselt() {
  if (!AdapterListe || !DeviceListe || !AufloesungListe || !MultisamplingListe || !zBufferListe) return;
  const int32_t a = AdapterListe->Index();
  const int32_t d = DeviceListe->Index();
  MultisamplingListe->Fuellen(Abfragen(Geber.Multisampling, a, d, AufloesungListe->Index()));
  MultisamplingListe->IndexSetzen(MultisamplingListe->Anzahl() - 1);
  if (Geber.AktuelleAufloesung) AufloesungListe->IndexSetzen(Geber.AktuelleAufloesung());
  // The resolution index is read anew here because the line above may just have changed it.
  zBufferListe->Fuellen(Abfragen(Geber.zBuffer, a, d, AufloesungListe->Index()));
  zBufferListe->IndexSetzen(0);
}
