// libFuzzer driver for the desks' layout files (".raildriver.xml",
// ".dbfahrpult.xml") and the HID report descriptor a device hands over: the
// input is loaded into an opened RailDriver and an opened serial desk (both
// on the fake layers), each is polled and captured with what it read, and
// saved (into memory, the driver writing a plain file to load it from);
// what is saved must load again and save to the same bytes. The same
// bytes, as a report descriptor, must parse without fault.
// Build and run: scripts/fuzz.sh pult <seconds>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzArbeitsordner.h"
#include "foundation/RovuMeldungen.h"
#include "input/DB_LZBPZB_Fahrpult.h"
#include "input/PIRailDriver.h"
#include "platform/input/HidFake.h"
#include "platform/input/SerialFake.h"

namespace {

std::string Ordner() { return FuzzArbeitsordner("pultfuzz").string() + "/"; }

platform::input::FakeHidBackend* hid = nullptr;
platform::input::FakeHidState* railDriver = nullptr;
platform::input::FakeSerialBackend* serial = nullptr;
platform::input::FakeSerialDesk* dbPult = nullptr;

double uhr = 0;

void Vorbereiten(TFahrpult& p) {
  p.Echtzeit = [] { return uhr += 1.0; };
  p.Pausieren = [](int32_t) {};
}

// Loads, polls, captures and saves `p`; the saved file round-trips.
void Pruefen(TFahrpult& p, const std::string& datei, const std::string& endung) {
  std::array<float, 103> physik{};
  physik[1] = 12.5f;
  p.LadenDatei(Ordner(), datei, nullptr);
  TZustandEingabe eingaben;
  for (int i = 0; i < 3; ++i) p.Abfragen(eingaben, physik.data());
  p.TasteErfassen();
  p.AchsenAktualisieren();
  p.Anzeigen();
  const std::string a = FuzzSpeichern(p, Ordner(), "a" + endung);
  p.LadenDatei(Ordner(), "a" + endung, nullptr);
  const std::string b = FuzzSpeichern(p, Ordner(), "b" + endung);
  if (a != b) {
    std::fwrite(a.data(), 1, a.size(), stderr);
    std::fwrite(b.data(), 1, b.size(), stderr);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  WarnungsFensterSetzen([](const std::string&) {});
  hid = new platform::input::FakeHidBackend;
  railDriver = &hid->add(RailDriverHersteller, RailDriverProdukt, 12);
  railDriver->send({0, 0, 255, 128, 7, 200, 1, 128, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0});
  serial = new platform::input::FakeSerialBackend;
  dbPult = serial->addPort("ttyS0", true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // What the fake devices recorded of the last input goes: an input that
  // leaves memory behind makes the fuzzer look for a leak after it, which
  // costs more than the input itself.
  railDriver->written.clear();
  dbPult->commands.clear();
  serial->opened.clear();
  platform::input::parseReportDescriptor(std::span<const uint8_t>(data, size));
  FuzzDateiSchreiben(Ordner() + "fuzz.xml", data, size);
  {
    TPIRailDriver rd;
    Vorbereiten(rd);
    if (rd.DirectInputSetzen(nullptr) != 0) std::abort();
    Pruefen(rd, "fuzz.xml", ".raildriver.xml");
  }
  {
    // Found at rest, then with buttons pressed.
    dbPult->inputs = {2048, 1024, 0, 0, 0, 0, 0, 0};
    TDB_LZBPZB_Fahrpult db;
    Vorbereiten(db);
    if (db.DirectInputSetzen(nullptr) != 0) std::abort();
    dbPult->inputs = {4095, 1, 300, 0, 4000, 3900, 3100, 3200};
    Pruefen(db, "fuzz.xml", ".dbfahrpult.xml");
  }
  return 0;
}
