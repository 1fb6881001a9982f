/*
 * Plays one wave file through a buffer of the sound device. A file of up to one second is held
 * whole in the buffer; a longer one stays in memory and runs through a ring of one second, whose
 * halves are refilled in turn. AbspielenAb loads on demand, fills the first half and starts the
 * stream thread; from then on BenachrichtigungBehandeln refills the half not playing until the
 * data end, and then winds the stream down. FLoopAbbr, FLetzter and FStilleGeschrieben carry that
 * run-out from one notification to the next. TRovuSound3D adds a place and a velocity in space.
 */
#include "sound/RovuSound2D.h"

#include <algorithm>
#include <cmath>

#include "foundation/Rovu3D3DStandardoperationen.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuRunden.h"
#include "foundation/RovuVerzeichnisse.h"
#include "sound/RovuStreamThread.h"
#include "sound/SoundTexte.h"
#include "platform/fs/DataPath.h"

using soundtexte::Flag;
using soundtexte::Fuellen;
using soundtexte::Zahl;

namespace {

platform::sound::Vec3 Vec(const platform::gfx::Vector3& v) { return {v.x, v.y, v.z}; }

}  // namespace

TRovuSound2D::TRovuSound2D(const TSounddaten& daten, platform::sound::Device* device)
    : FDevice(device), FSounddaten(daten) {}

TRovuSound2D::~TRovuSound2D() {
  const std::string name = FSounddaten.Datei.Dateiname;
  // Cleared first, because Stoppen would otherwise hand a sound already being destroyed to
  // FreigabeRueckruf.
  FSounddaten.FreigabeNachStopp = false;
  Stoppen();
  // Ends the thread before the buffer and the data go; whatever it handed to
  // the main thread and has not run yet no longer reaches this sound.
  FThread.reset();
  FDatenStrom.clear();
  FPuffer.reset();
  MeldungAusgeben("", soundtexte::Sprachtext("RovuSound.Freigabe", "Freigabe %s", name), 5);
}

std::string TRovuSound2D::DateinameOhnePfad() const { return ::DateinameOhnePfad(FSounddaten.Datei.Dateiname); }

// ---- loading ----------------------------------------------------------------------

void TRovuSound2D::Laden() {
  const std::string& name = FSounddaten.Datei.Dateiname;
  const std::string laden = soundtexte::Sprachtext("RovuSound.Laden", "Lade Sound %s", name);
  platform::sound::WaveFile datei;
  std::string fehler;
  if (!platform::sound::readWaveFile(platform::resolveDataPath(name, Datenverzeichnis), datei, fehler)) {
    MeldungAusgeben(fehler, laden, 2);
    return;
  }
  MeldungAusgeben("", laden, 5);
  FFormat = datei.format;
  FDatenGroesse = static_cast<uint32_t>(datei.data.size());
  // Streams whatever lasts longer than a second. At 88200 bytes per second, 200000 bytes of data
  // give a ring of 88200 with halves of 44100, while exactly 88200 bytes are still held whole.
  FGestreamt = FFormat.avgBytesPerSec < FDatenGroesse;
  if (FGestreamt) {
    FPufferBytes = FFormat.avgBytesPerSec;
    FHalbeGroesse = static_cast<uint32_t>(RundenGanz(FPufferBytes / 2.0));
    // The refill wraps from the loop's end to its start at most once per
    // half, so a loop must span at least half the ring; positions outside the
    // data leave no loop at all.
    const int64_t anlauf = FSounddaten.PosAnlauf;
    // An end position of 0 stands for the end of the data. With halves of 44100, a loop from 10000
    // to 50000 spans only 40000 bytes and is refused.
    const int64_t ende = FSounddaten.PosAuslauf != 0 ? FSounddaten.PosAuslauf : FDatenGroesse;
    if (anlauf < 0 || ende < 0 || anlauf > FDatenGroesse || ende - anlauf < FHalbeGroesse) {
      MeldungAusgeben("",
                      Fuellen("Sounddatei muß zwischen Anlauf und Auslauf mind. %f Sekunden laufen  (%s) ",
                              {Zahl(0.5), name}),
                      2);
      return;
    }
  } else {
    FPufferBytes = FDatenGroesse;
  }
  if (!FDevice) return;  // an examination sound: format and sizes are known
  if (FSounddaten.dreiD) {
    if (FFormat.channels > 1) {
      MeldungAusgeben("", Fuellen("Datei für 3D-Sound muß mono sein (%s) ", {name}), 2);
      return;
    }
    FSounddaten.PufferFlags |= DSBCAPS_CTRL3D;
  }
  if (FPufferBytes < 4 || FPufferBytes > 0x0FFFFFFF)
    MeldungAusgeben("", Fuellen("DSBuffer.CreateSoundBuffer Größe außerhalb zulässigem Bereich (%s)", {name}), 2);
  platform::sound::BufferDesc desc;
  desc.format = FFormat;
  desc.bytes = FPufferBytes;
  desc.is3D = (FSounddaten.PufferFlags & DSBCAPS_CTRL3D) != 0;
  desc.muteAtMaxDistance = (FSounddaten.PufferFlags & DSBCAPS_MUTE3DATMAXDISTANCE) != 0;
  FPuffer = FDevice->createBuffer(desc, fehler);
  if (!FPuffer) {
    MeldungAusgeben(fehler, Fuellen("DSBuffer.CreateSoundBuffer fehlgeschlagen (%s)", {name}), 2);
    return;
  }
  if (FGestreamt) {
    FDatenStrom = std::move(datei.data);
    FStromPosition = 0;
  } else {
    FPuffer->write(0, datei.data);
  }
  // Set only once a buffer with its data exists. After any earlier return the next start runs
  // Laden again.
  FBereit = true;
  FSamplerate = static_cast<int32_t>(FPuffer->frequency());
  FAktFrequenz = FSamplerate;
}

void TRovuSound2D::LadenFallsNoetig() {
  if (!FBereit) Laden();
}

// ---- playing ------------------------------------------------------------------------

bool TRovuSound2D::StreamStarten() {
  if (FThread && FThread->EndeAngefordert()) {
    // A stream told to end must not stop the playback that starts now.
    FThread.reset();
  }
  if (FThread) return true;
  // Asked again at every start, a refused thread would be reported each time.
  if (FOhneThread) return false;
  auto thread = std::make_unique<TStreamThread>(this);
  if (!thread->Laeuft()) {
    FOhneThread = true;
    return false;
  }
  FThread = std::move(thread);
  return true;
}

void TRovuSound2D::AbspielenAb(int64_t position) {
  LadenFallsNoetig();
  if (!FBereit) return;
  FLoopAbbr = !(FGestreamt || FSounddaten.Loop);
  FLetzter = false;
  FStilleGeschrieben = false;
  if (position < 0) return;
  if (FGestreamt) {
    // Stopped first, so that nothing of the ring's old content is heard.
    FPuffer->stop();
    FStromPosition = static_cast<uint32_t>(std::min<int64_t>(position, FDatenGroesse));
    FSchreibPosition = 0;
    if (!FPuffer->setCurrentPosition(0)) return;
    // Event 1 names the first half as the one to write. The second half is filled by event 0,
    // which falls in the first half's playing time.
    Nachfuellen(FHalbeGroesse, 1);
    // Without its thread the ring would repeat its first second for ever.
    if (StreamStarten()) FPuffer->play(true);
    return;
  }
  // Without its thread an ended loop would never stop.
  if (FSounddaten.Loop && FSounddaten.StreamenErlaubt && !StreamStarten()) return;
  // The remainder keeps the start inside the buffer: 50000 in a buffer of 40000 starts at 10000.
  if (FPuffer->setCurrentPosition(static_cast<uint32_t>(position % FPufferBytes))) {
    FLoopAbbr = !FSounddaten.Loop;
    FPuffer->play(FSounddaten.Loop);
  }
}

void TRovuSound2D::Abspielen() { AbspielenAb(0); }

void TRovuSound2D::AbspielenOhneAnlauf() { AbspielenAb(FSounddaten.PosAnlauf); }

// Silence comes first, then the end of the thread, and the callback last: after it nothing here
// touches the sound, which its receiver may release.
void TRovuSound2D::Stoppen() {
  if (FPuffer) FPuffer->stop();
  if (FThread) FThread->Beenden(true);
  if (FSounddaten.FreigabeNachStopp && FreigabeRueckruf) FreigabeRueckruf(this);
}

void TRovuSound2D::StreamBeendet(TStreamThread* thread) {
  // A notice from a thread already replaced is ignored; it would otherwise stop the playback its
  // successor feeds.
  if (FThread.get() != thread) return;
  if (FPuffer) FPuffer->stop();
  FWarAktiv = false;
  FThread.reset();
}

void TRovuSound2D::Pausieren() {
  if (!FPuffer) return;
  FWarAktiv = (FPuffer->status() & platform::sound::kStatusPlaying) != 0;
  FPuffer->stop();
}

void TRovuSound2D::Fortsetzen() {
  // A ring has to loop even for a sound that plays once; its end comes from the refills.
  if (FPuffer && FWarAktiv) FPuffer->play(FSounddaten.Loop || FGestreamt);
}

void TRovuSound2D::Zuruecksetzen() {
  FLoopAbbr = false;
  FLetzter = false;
  FStilleGeschrieben = false;
  FWarAktiv = false;
  FLautstaerkefaktor = 1.0f;
  FSchreibPosition = 0;
  FAktLautstaerke = 0;
  FAktFrequenz = FSamplerate;
  // The buffer takes the values just remembered, else a sound made silent
  // before the reset would stay silent at full volume afterwards.
  if (FPuffer) {
    // Written directly, as LautstaerkeAnwenden passes on only a change from the remembered value,
    // which is already 0 here.
    FPuffer->setVolume(FAktLautstaerke);
    if (FSounddaten.PufferFlags & DSBCAPS_CTRLFREQUENCY) FPuffer->setFrequency(static_cast<uint32_t>(FAktFrequenz));
  }
}

// ---- streaming ------------------------------------------------------------------------

void TRovuSound2D::BenachrichtigungBehandeln(int ereignis) {
  if (!FPuffer) return;
  if (!FGestreamt) {
    // A looping sound held whole: after its loop was ended it stops when the
    // play position next passes five eighths of the buffer.
    if (FLoopAbbr && ereignis == 0 && FThread) FThread->Beenden(false);
    return;
  }
  if (FLetzter) {
    if (!FStilleGeschrieben) {
      // The run-out is in the half playing now: the other half gets silence,
      // so that the end of the run-out is heard and nothing old after it.
      Nachfuellen(FHalbeGroesse, ereignis);
      FStilleGeschrieben = true;
    } else if (FThread) {
      FThread->Beenden(true);  // playing silence now: stop at once
    }
    return;
  }
  // Writing the last data does not stop anything yet. With 100000 bytes and halves of 44100, the
  // start and event 0 take 88200; event 1 writes the remaining 11800 plus 32300 of silence and
  // sets FLetzter. The next event 0 silences the second half, and the event 1 after it ends the
  // thread. A sound still looping gets true as well, but goes on.
  if (Nachfuellen(FHalbeGroesse, ereignis) && (!FSounddaten.Loop || FLoopAbbr)) FLetzter = true;
}

// Writes `anzahl` bytes into the half that is not playing and returns true once the data ran out
// during the call, whether silence or the loop's start followed. Data ending exactly with a half
// are noticed only on the next call, which finds nothing left to read.
bool TRovuSound2D::Nachfuellen(uint32_t anzahl, int ereignis) {
  if (!FPuffer || FDatenStrom.empty()) return false;
  const uint32_t groesse = FDatenGroesse;
  // Samples of 8 bits are unsigned with their middle at 0x80; wider ones are signed around 0.
  const uint8_t stille = FFormat.bitsPerSample == 8 ? 0x80 : 0;
  FSchreibPosition = ereignis == 0 ? FHalbeGroesse : 0;
  // Reads up to n bytes of the stream into the ring at the write position.
  auto lesen = [&](uint32_t n) {
    const uint32_t gelesen = std::min(n, groesse - std::min(FStromPosition, groesse));
    FPuffer->write(FSchreibPosition, {FDatenStrom.data() + FStromPosition, gelesen});
    FStromPosition += gelesen;
    FSchreibPosition += gelesen;
    return gelesen;
  };
  // Laden refuses negative positions for a streamed file, so the casts here and for the run-out
  // keep their values.
  const uint32_t anlauf = static_cast<uint32_t>(FSounddaten.PosAnlauf);
  const bool weiterLoopen = FSounddaten.Loop && !FLoopAbbr;
  uint32_t geschrieben;
  const uint32_t auslauf = static_cast<uint32_t>(FSounddaten.PosAuslauf);
  if (auslauf != 0 && weiterLoopen && FStromPosition <= auslauf && auslauf < FStromPosition + anzahl) {
    // The loop ends inside this half: up to its end, then on from its start.
    geschrieben = lesen(auslauf - FStromPosition);
    FStromPosition = anlauf;
    geschrieben += lesen(anzahl - geschrieben);
  } else {
    geschrieben = lesen(anzahl);
  }
  bool ende = false;
  if (geschrieben < anzahl) {
    if (!weiterLoopen) {
      FPuffer->fill(FSchreibPosition, anzahl - geschrieben, stille);
      FSchreibPosition += anzahl - geschrieben;
    } else {
      FStromPosition = anlauf;
      geschrieben += lesen(anzahl - geschrieben);
    }
    ende = true;
  }
  FSchreibPosition %= FPufferBytes;
  return ende;
}

// ---- volume, speed ------------------------------------------------------------------------

void TRovuSound2D::LautstaerkeAnwenden() {
  if (!FPuffer) return;
  const float produkt = FLautstaerkefaktor * FGesamtlautstaerke * FSounddaten.Lautstaerke;
  // (Held to a range that any factor, however wild, stays inside.)
  const double dezibel = std::min(10000.0, 1000.0 * std::log10(std::max(1e-10f, produkt)));
  const int32_t v = RundenGanz(dezibel);
  // Measured against the value last sent, so a slow fade is not lost: from 0, -8 is held back and
  // -12 goes out.
  if (std::abs(v - FAktLautstaerke) > 10) {
    FAktLautstaerke = v;
    FPuffer->setVolume(v);
  }
}

void TRovuSound2D::GesamtlautstaerkeSetzen(float faktor) {
  FGesamtlautstaerke = faktor;
  LautstaerkeAnwenden();
}

void TRovuSound2D::LautstaerkeSetzen(float faktor) {
  FLautstaerkefaktor = faktor;
  LautstaerkeAnwenden();
}

void TRovuSound2D::FrequenzSetzen(float faktor) {
  if (!FPuffer) return;
  double gewuenscht = static_cast<double>(FSamplerate) * faktor;
  // Written as negations so that NaN is caught too and ends at the upper bound. 22050 with factor
  // 1.5 passes as 33075; a zero or negative factor ends at 100.
  if (!(gewuenscht < 200000.0)) gewuenscht = 200000.0;
  if (!(gewuenscht > 100.0)) gewuenscht = 100.0;
  const int32_t f = RundenGanz(gewuenscht);
  if (std::abs(f - FAktFrequenz) > 10) {
    FAktFrequenz = f;
    if (FSounddaten.PufferFlags & DSBCAPS_CTRLFREQUENCY) FPuffer->setFrequency(static_cast<uint32_t>(f));
  }
}

void TRovuSound2D::PositionSetzen(const platform::gfx::Vector3&) {}

void TRovuSound2D::GeschwindigkeitSetzen(const platform::gfx::Vector3&) {}

// ---- texts ----------------------------------------------------------------------------

std::string TRovuSound2D::StatusText() const {
  const uint32_t status = FPuffer ? FPuffer->status() : 0;
  std::string worte;
  if (status & platform::sound::kStatusLooping) worte += "LOOPING ";
  if (status & platform::sound::kStatusPlaying) worte += "PLAYING ";
  if (status) worte += "LOCSOFTWARE ";
  std::string s = "Bereit: " + Flag(FBereit) + "  3D : " + Flag(FSounddaten.dreiD) + "  Letzter: " + Flag(FLetzter) +
                  "  LoopAbbr: " + Flag(FLoopAbbr) + "  Streamen: " + Flag(FGestreamt) +
                  "  Lautst: " + std::to_string(FAktLautstaerke) + "  Freq: " + std::to_string(FAktFrequenz) +
                  "  OrigFr: " + std::to_string(FSamplerate) + ";" + "  Pos: " + std::to_string(FSounddaten.PosAnlauf) +
                  " - " + std::to_string(FSounddaten.PosAuslauf) + ";" + "  " + DateinameOhnePfad() + ";";
  if (FGestreamt) s += "  Dateigröße " + std::to_string(FDatenGroesse) + ";";
  return s + "  " + worte;
}

std::string TRovuSound2D::DateiInfo() const {
  const auto& f = FFormat;
  const double bps = f.avgBytesPerSec;
  auto sekunden = [bps](double bytes) { return bps == 0 ? 0.0 : bytes / bps; };
  const uint32_t groesse = FGestreamt ? FDatenGroesse : FPufferBytes;
  const std::string zeilen[] = {
      FSounddaten.Datei.Dateiname,
      "nChannels : " + std::to_string(f.channels),
      "nSamplesPerSec : " + std::to_string(f.samplesPerSec),
      "nAvgBytesPerSec : " + std::to_string(f.avgBytesPerSec),
      "wBitsPerSample : " + std::to_string(f.bitsPerSample),
      "nBlockAlign : " + std::to_string(f.blockAlign),
      "cbSize : " + std::to_string(f.extraSize),
      "WaveStream.Size : " + std::to_string(groesse),
      Zahl(sekunden(groesse)) + " s",
      "Pos1 : " + Zahl(sekunden(FSounddaten.PosAnlauf)) + " s",
      "Pos2 : " + Zahl(sekunden(FSounddaten.PosAuslauf)) + " s",
  };
  std::string text;
  for (const auto& z : zeilen) text += (text.empty() ? "" : "\r\n") + z;
  return text;
}

std::string TRovuSound2D::PositionenPruefen() const {
  const int32_t bits = FFormat.bitsPerSample;
  if (bits == 0) return "";
  std::string text;
  auto pruefen = [&](const char* muster, int32_t position) {
    // A position must fall on a whole sample. With 16 bits, 1001 * 8 = 8008 leaves 8 and is
    // reported; 1000 passes. The product is formed in 64 bits, as a large position times 8 would
    // overflow 32.
    if (static_cast<int64_t>(position) * 8 % bits != 0)
      text += Fuellen(muster, {std::to_string(position), DateinameOhnePfad(), std::to_string(bits / 8)}) + "\r\n";
  };
  pruefen("Anlauf-Ende (%d in %s) muß ein Vielfaches von %d sein.", FSounddaten.PosAnlauf);
  pruefen("Auslauf-Anfang (%d in %s) muß ein Vielfaches von %d sein.", FSounddaten.PosAuslauf);
  return text;
}

// ---- 3D ----------------------------------------------------------------------------------

void TRovuSound3D::Laden() {
  TRovuSound2D::Laden();
  if (FPuffer && FPuffer->is3D()) {
    FPuffer->setPosition({0, 0, -10000}, false);
    FPuffer->setVelocity({0, 0, 0}, false);
  }
}

void TRovuSound3D::Abspielen() {
  // Reset together with the buffer, since PositionSetzen and GeschwindigkeitSetzen compare with
  // these fields and would skip a vector they wrongly took as already set.
  FPosition = {};
  FGeschwindigkeit = {};
  if (FPuffer && FPuffer->is3D()) {
    FPuffer->setPosition({0, 0, 0}, false);
    FPuffer->setVelocity({0, 0, 0}, false);
    FPuffer->setMaxDistance(FSounddaten.MaxRadius);
    FPuffer->setMinDistance(FSounddaten.MinRadius);
  }
  TRovuSound2D::Abspielen();
}

void TRovuSound3D::PositionSetzen(const platform::gfx::Vector3& v) {
  // Passes on real changes only. FPosition moves only when the buffer takes the vector, so a call
  // without a buffer is not remembered and the same vector goes through later.
  if (VektorAbstand(v, FPosition) > 0 && FPuffer && FPuffer->is3D()) {
    FPosition = v;
    FPuffer->setPosition(Vec(v), true);
  }
}

void TRovuSound3D::GeschwindigkeitSetzen(const platform::gfx::Vector3& v) {
  if (VektorAbstand(v, FGeschwindigkeit) > 0 && FPuffer && FPuffer->is3D()) {
    FGeschwindigkeit = v;
    FPuffer->setVelocity(Vec(v), true);
  }
}

std::string TRovuSound3D::StatusText() const {
  const auto& p = FPosition;
  const auto& g = FGeschwindigkeit;
  return TRovuSound2D::StatusText() + "  " + Zahl(p.x) + "/" + Zahl(p.y) + "/" + Zahl(p.z) + "  -  " + Zahl(g.x) +
         "/" + Zahl(g.y) + "/" + Zahl(g.z);
}
