#pragma once
// The file kinds of the demo data folder. Each kind is one source file of
// this folder with one function that writes its files below the given data
// folder (with a trailing "/") through the project's own writers and
// returns false, after reporting, when a write failed.
//
// Adding a kind: write Demo<Kind>.cpp with `bool Demo<Kind>Schreiben(const
// std::string& ordner)`, declare it below and add a row to DemoArten in
// RovuDemoGen.cpp (kinds are written in table order). Files of a kind refer
// to files of earlier kinds by the stored names those kinds write.
//
// Regenerating after a format or content change:
//   cmake --build --preset ci --target rovu_demo_gen
//   build/ci/tools/demo/rovu_demo_gen data/demo
// and commit data/demo. The test "demo_daten_aktuell" fails while the
// checked-in folder differs from what the generator writes.
#include <string>

// The 3D files of the signal templates: masts, screens and the lamps each
// aspect lights.
bool DemoSignalModelleSchreiben(const std::string& ordner);
// Signal templates: main, distant, with a substitute signal, a speed plate.
bool DemoSignaleSchreiben(const std::string& ordner);
// Two route modules: a station with a switch and sidings, and the line on
// into a terminus of two tracks, with signals built from the templates.
bool DemoStreckeSchreiben(const std::string& ordner);
// The interlocking routes of both stations and the line, with their
// registers and reference points, added to the modules.
bool DemoFahrstrassenSchreiben(const std::string& ordner);
// The exterior models the vehicles' variants name, with their bogies,
// lights and pantographs.
bool DemoFahrzeugModelleSchreiben(const std::string& ordner);
// Vehicles: an electric locomotive, a diesel multiple unit, a passenger coach
// and a freight wagon, with the sounds they use.
bool DemoFahrzeugeSchreiben(const std::string& ordner);
// A keyboard layout and a game-controller layout for the demo cabs.
bool DemoEingabeSchreiben(const std::string& ordner);
// The demo timetable with its six trains (passenger trains, multiple units,
// freight trains; they meet in Suedtal) and the written-order configuration
// with its template.
bool DemoZuegeSchreiben(const std::string& ordner);
// The booklets of the demo trains generated from the demo route; each train
// is written again naming its booklet and our booklet library.
bool DemoBuchfahrplaeneSchreiben(const std::string& ordner);
// The sounds of vehicles and cabs ("Sound\Demo\*.wav"), synthesised: the
// motor's hum and its load harmonics, rolling, the whistle, the horns of
// the vigilance device and the train protection, the door warning, the LZB's
// rasp.
bool DemoKlaengeSchreiben(const std::string& ordner);
// The sky dome's pictures the route modules name.
bool DemoHimmelSchreiben(const std::string& ordner);
// The landscape files of both route modules: ground, track bed and rails,
// platforms, station buildings, houses and trees.
bool DemoLandschaftSchreiben(const std::string& ordner);
// Cabs of the electric locomotive and the multiple unit, wired to the demo
// keyboard layout, with the whistle's sound and the panel pictures.
bool DemoFuehrerstaendeSchreiben(const std::string& ordner);
// The loading picture and the status icons of the run ("_InstSetup\\*.dds").
bool DemoEinblendungenSchreiben(const std::string& ordner);
