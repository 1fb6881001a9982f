// libFuzzer driver for the cab file. The input is a cab file in a data folder
// of its own; it is loaded through the function factory, every function is
// offered a sweep of driver commands of every group and kind with steps (and
// train-protection magnets) in between, and the cab is saved. What is saved must load again, and once
// rewritten save to the same bytes. The cab pictures are read, prepared on a
// device that draws nothing, laid out in windows of several shapes, shown
// quantities, clicked and drawn in both passes; every save is made with the
// pictures loaded, so their writer must be stable too.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

#include "FuzzArbeitsordner.h"
#include "cab/RovuFuehrerstand.h"
#include "engine3d/RovuZentraleVerwaltung.h"
#include "platform/gfx/Device.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuVerzeichnisse.h"

namespace {

// The data folder of this run's files.
const std::string& Ordner() {
  static const std::string ordner = FuzzArbeitsordner("ftdfuzz").string() + "/";
  return ordner;
}

std::string Speichern(TFuehrerstand& f, const std::string& name) { return FuzzSpeichern(f, Ordner(), name); }

// The cab with its pictures loaded, saved under `name`.
std::string MitBildernSpeichern(const std::string& datei, const std::string& name) {
  TFuehrerstand f;
  f.DateiLaden(datei);
  f.Aktivieren();
  return Speichern(f, name);
}

// Everything the frame routine and the player do with the cab pictures.
void BilderBenutzen(TFuehrerstand& f) {
  TPhysikGroessen groessen{};
  for (int32_t ansicht : {0, 1, 4, 5}) {
    f.AnsichtWechseln(ansicht);
    for (const auto& [b, h, flags] : {std::tuple{1280, 600, 98}, std::tuple{300, 900, 0x41}, std::tuple{0, 0, 98}}) {
      f.Anordnen(static_cast<uint8_t>(flags), b, h, 3, 5);
      for (int schritt = 0; schritt < 3; ++schritt) {
        for (size_t q = 0; q < groessen.size(); ++q) groessen[q] = static_cast<float>((q * 37 + schritt * 11) % 200) - 50;
        f.GroessenUebergeben(groessen, 0);
        f.EreignisVerarbeiten({schritt, schritt * 2.5f, ""});
        f.MausEingabe(b / 3 + schritt * 7, h / 2, schritt % 2 == 0, schritt < 2);
        f.HelligkeitSetzen(schritt * 0.3f);
        if (schritt == 0) f.AllesNeuZeichnen();
        f.HintergrundZeichnen();
        f.Zeichnen();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Reports are expected by the thousand; only crashes and unstable saves matter.
  WarnungsFensterSetzen([](const std::string&) {});
  // A device that keeps every state and resource but draws nothing.
  static TZentralObjekt zentral;
  static std::unique_ptr<platform::gfx::Device> device;
  platform::gfx::PresentParameters p;
  p.backBufferWidth = 1024;
  p.backBufferHeight = 768;
  platform::gfx::Device::createNull(p, device);
  zentral.D3Device = device.get();
  zentral.StateBlocksErzeugen();
  ZentralObjekt = &zentral;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& ordner = Ordner();
  Datenverzeichnis = ordner;
  FuzzDateiSchreiben(ordner + "fuzz.ftd", data, size);
  std::string erste;
  {
    TFuehrerstand f;
    f.DateiLaden("fuzz.ftd");
    f.Aktivieren();
    erste = Speichern(f, "a.ftd");
    for (uint8_t gruppe = 0; gruppe < 47; ++gruppe) {
      for (uint8_t aktion = 0; aktion <= 8; ++aktion) {
        f.EingabeVerteilen(gruppe, aktion, aktion == 8 ? -1000 + 250 * gruppe % 2001 : gruppe, aktion * 5 % 95);
      }
      // A train-protection magnet (500, 1000, 2000 Hz) now and then.
      if (gruppe % 4 == 0) f.EreignisVerarbeiten({500 * (1 << (gruppe / 4 % 3)), 0, ""});
      // The begin and the end of cab signalling.
      if (gruppe % 8 == 2) f.EreignisVerarbeiten({1003001, 0, ""});
      if (gruppe % 16 == 14) f.EreignisVerarbeiten({3002, 0, ""});
      TFstSchritt schritt;
      schritt.Geschwindigkeit = static_cast<float>(gruppe % 5) * 7.5f;
      schritt.DruckHll = static_cast<float>(gruppe % 6);
      f.Berechnen(schritt);
      TBediendaten bd;
      f.BediendatenErmitteln(bd);
    }
    BilderBenutzen(f);
    f.Deaktivieren();
  }

  if (erste.empty()) return 0;
  const std::string zweite = MitBildernSpeichern("a.ftd", "b.ftd");
  const std::string dritte = MitBildernSpeichern("b.ftd", "c.ftd");
  if (dritte != zweite) {
    std::fwrite(zweite.data(), 1, zweite.size(), stderr);
    std::fwrite(dritte.data(), 1, dritte.size(), stderr);
    std::abort();
  }
  return 0;
}
