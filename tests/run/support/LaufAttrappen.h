#pragma once
// Recording stand-ins for what the run calls around it (input devices,
// network, the player's cab, the sky, the window surface), all writing into
// one protocol so a test sees the order of the calls, and a player's train
// of one vehicle with such a cab, standing on the track.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "../ZugTestUmgebung.h"
#include "engine3d/Rovu3DFrames.h"
#include "engine3d/Rovu3DKamera.h"
#include "foundation/RovuEingabeEreignis.h"
#include "models/RovuD3DSkyBasis.h"
#include "platform/gfx/Surface.h"
#include "run/FuehrerstandAnzeige.h"
#include "run/RovuNetzwerkBasis.h"
#include "run/Zug.h"
#include "vehicle/RovuFahrzeug.h"
#include "vehicle/RovuFuehrerstandDienste.h"

namespace testsupport {

using Protokoll = std::vector<std::string>;

class ProtokollEingabe : public TEingabeVerwaltungBasis {
 public:
  explicit ProtokollEingabe(Protokoll& p) : p_(p) {}
  // Only whether `physik` is null goes into the entry, which tells a poll with a train from one
  // without. The waiting events are appended behind those already held, then `Naechste` is emptied
  // so that each is delivered once.
  void EingabenAbfragen(const float* physik) override {
    p_.push_back(physik ? "Eingabe.Abfragen(Zug)" : "Eingabe.Abfragen()");
    for (const TEingabeEreignis& e : Naechste) eingaben_.push_back(e);
    Naechste.clear();
  }
  // Bypasses `Naechste`: the event is in the frame's list at once, without a poll and without an
  // entry.
  void EingabeHinzufuegen(const TEingabeEreignis& e) override { eingaben_.push_back(e); }
  // Hands out the list itself, not a copy. Polling never empties it, so events stay until the
  // caller removes them.
  TZustandEingabe& FrameEingaben() override { return eingaben_; }
  void GrundzustandAlle() override { p_.push_back("Eingabe.Grundzustand"); }
  // Delivered by the next poll.
  std::vector<TEingabeEreignis> Naechste;

 private:
  Protokoll& p_;
  TZustandEingabe eingaben_;
};

class ProtokollNetz : public TRovuNetzwerkBasis {
 public:
  explicit ProtokollNetz(Protokoll& p) : p_(p) {}
  void SpielSteuerungSetzen(TSpielSteuerung* s) override { Steuerung = s; }
  // Of the seven arguments only the train leaves a trace, as null or not.
  void KontextSetzen(TFuehrerstandBasis*, TZug* zug, TRovu3Grafik*, TEingabeVerwaltungBasis*, TStrecke*,
                     TStwFahrplan*, TStwStellwerksVerwaltung*) override {
    p_.push_back(zug ? "Netz.Kontext(Zug)" : "Netz.Kontext()");
  }
  void PaketeAusfuehren() override { p_.push_back("Netz.Pakete"); }
  void ZyklischSenden() override { p_.push_back("Netz.Senden"); }
  void AllesSenden() override { p_.push_back("Netz.AllesSenden"); }
  TSpielSteuerung* Steuerung = nullptr;

 private:
  Protokoll& p_;
};

class ProtokollFuehrerstand : public TFuehrerstandBasis, public TFuehrerstandAnzeige {
 public:
  explicit ProtokollFuehrerstand(Protokoll& p) : p_(p) {}
  void DateiLaden(const std::string&) override {}
  uint8_t TempomatTyp() override { return 0; }
  std::array<platform::gfx::Vector3, 3> Blickpunkt() override {
    return {platform::gfx::Vector3{0, 0, 3}, {10, 0, 3}, {0, 0, 4}};
  }
  void ZugartenAuflisten(TTextListe&) override {}
  int32_t Aktivieren() override {
    p_.push_back("Fst.Aktivieren");
    return 0;
  }
  void Deaktivieren() override { p_.push_back("Fst.Deaktivieren"); }
  // Records the size asked for but leaves `Bereich` alone: after "Fst.Anordnen(800x600)" the cab
  // still reports 320 x 240 unless the test changes it.
  void Anordnen(uint8_t, int32_t b, int32_t h, int32_t, int32_t) override {
    p_.push_back("Fst.Anordnen(" + std::to_string(b) + "x" + std::to_string(h) + ")");
  }
  void AllesNeuZeichnen() override { p_.push_back("Fst.AllesNeuZeichnen"); }
  void HintergrundZeichnen() override { p_.push_back("Fst.Hintergrund"); }
  void Zeichnen() override { p_.push_back("Fst.Zeichnen"); }
  bool HelligkeitSetzen(float) override { return false; }
  std::array<int32_t, 4> Zeichenbereich() const override { return Bereich; }
  std::array<int32_t, 4> Grafikbereich() const override { return Bereich; }
  std::array<int32_t, 4> Bildausschnitt() const override { return Ausschnitt; }
  std::array<int32_t, 2> Fenster3DPunkt1() const override { return {0, 0}; }
  std::array<int32_t, 2> Fenster3DPunkt2(int32_t h) const override { return {0, h}; }
  int32_t AnsichtWechseln(int32_t richtung) override {
    p_.push_back("Fst.Ansicht(" + std::to_string(richtung) + ")");
    return 0;
  }
  // std::to_string promotes the uint8_t values to int, so they appear as digits, not characters:
  // "Fst.Eingabe(3,1,-1,2)".
  void EingabeVerteilen(uint8_t gruppe, uint8_t aktion, int32_t wert, uint8_t kommando) override {
    p_.push_back("Fst.Eingabe(" + std::to_string(gruppe) + "," + std::to_string(aktion) + "," +
                 std::to_string(wert) + "," + std::to_string(kommando) + ")");
  }
  // The two flags print as 1 or 0, so a left press at 10, 20 reads "Fst.Maus(10,20,1,1)".
  void MausEingabe(int32_t x, int32_t y, bool links, bool gedrueckt) override {
    p_.push_back("Fst.Maus(" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(links) + "," +
                 std::to_string(gedrueckt) + ")");
  }
  std::array<int32_t, 4> Ausschnitt{0, 0, 320, 160};
  // The laid-out picture: width, height, left, top.
  std::array<int32_t, 4> Bereich{320, 240, 0, 0};

 private:
  Protokoll& p_;
};

class ProtokollHimmel : public TRovuSkyBasis {
 public:
  explicit ProtokollHimmel(Protokoll& p) : p_(p) {}
  uint32_t Render(const platform::gfx::Rect*) override {
    p_.push_back("Himmel.Render");
    return 0;
  }
  // Passes on to the base class after recording, so the base's own update still takes place;
  // Render, by contrast, draws nothing.
  void Aktualisieren(const TZeitLichtInfo& info) override {
    p_.push_back("Himmel.Aktualisieren");
    TRovuSkyBasis::Aktualisieren(info);
  }

 private:
  Protokoll& p_;
};

// A window surface that records every picture shown.
class ProtokollFlaeche : public platform::gfx::Surface {
 public:
  ProtokollFlaeche(platform::gfx::Surface& echt, Protokoll& p) : echt_(echt), p_(p) {}
  bool makeCurrent() override { return echt_.makeCurrent(); }
  // The entry is written before the real swap, so it stands even when the swap reports failure.
  bool swapBuffers() override {
    p_.push_back("Present");
    return echt_.swapBuffers();
  }
  uint32_t framebuffer() const override { return echt_.framebuffer(); }
  uint32_t width() const override { return echt_.width(); }
  uint32_t height() const override { return echt_.height(); }

 private:
  platform::gfx::Surface& echt_;
  Protokoll& p_;
};

// A train of one 20 m vehicle whose cab records into the protocol, its cab
// camera ready, placed on the track when `aufgegleist`.
class SpielerZug {
 public:
  // The vehicle file is set up first, because the train's vehicle entry names it and
  // FahrzeugeErzeugen builds from that entry.
  SpielerZug(Protokoll& p, bool aufgegleist) {
    daten.Fahrzeug("lok.fzg", 100000, 20);
    auto f = std::make_unique<TFahrzeugInfo>();
    f->Datei.Dateiname = "lok.fzg";
    zug.Wurzel.Fahrzeuge.push_back(std::move(f));
    zug.FahrzeugeErzeugen(false);
    zug.Gattung = "RB";
    zug.Nummer = "1";
    zug.Zustand = ZugNah;
    TFahrzeug& fz = *zug.SteuerndesFahrzeug();
    auto fst = std::make_unique<ProtokollFuehrerstand>(p);
    // The raw pointer is taken before the move, after which `fst` is empty. The vehicle owns the
    // cab, so `Fuehrerstand` is valid only while the vehicle keeps it.
    Fuehrerstand = fst.get();
    fz.Fuehrerstand = std::move(fst);
    fz.Frame = &frame;
    // The holder owns just a pointer to the camera; `kabine` itself remains a member here.
    fz.Kamerahalter = std::make_unique<TRovu3DKamera*>(&kabine);
    kabine.Setzen({1, 0, 3}, {2, 0, 3}, {1, 0, 4}, {}, &frame);
    if (aufgegleist) Aufgleisen();
  }
  // Frees the holder and clears the frame pointer while `frame` and `kabine` still exist, so the
  // vehicle is not left pointing at them during its own destruction.
  ~SpielerZug() {
    TFahrzeug& fz = *zug.SteuerndesFahrzeug();
    fz.Frame = nullptr;
    fz.Kamerahalter.reset();
  }
  // Can be called later by a test that began with the train off the track; both ends get
  // default-constructed positions.
  void Aufgleisen() {
    zug.Spitze = std::make_unique<TGleisPosition>();
    zug.Schluss = std::make_unique<TGleisPosition>();
  }

  // Members are destroyed in reverse order, so `zug` goes before the camera, the frame and the
  // data folder declared above it.
  zugtest::Datenordner daten;
  TRovu3DFrame frame;
  TRovu3DKamera kabine;
  TZug zug;
  ProtokollFuehrerstand* Fuehrerstand = nullptr;
};

}  // namespace testsupport
