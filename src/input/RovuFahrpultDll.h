#pragma once
// A desk of an outside maker, connected through a plug-in library of the
// program folder's "_InstSetup\lib\Fahrpult". Once a frame the host asks
// the library how many input events it has, makes room for them at the end
// of the frame queue (zeroed) and lets it fill them, handing it the 103
// quantities of the driven vehicle at the same time. Whether it is used is
// remembered per library in the registry.
#include <cstdint>
#include <functional>
#include <string>

#include "input/FahrpultTypen.h"
#include "platform/dynlib/DynamicLibrary.h"

// The library's page as the host fills it (the window layer implements it).
class TFahrpultDllSeite {
 public:
  virtual ~TFahrpultDllSeite() = default;
  // A disabled label with the library's path.
  virtual void PfadZeigen(const std::string& pfad) = 0;
  // The check box "Benutzen", the button "Eigenschaften..." and a label
  // with the library's name, version and author.
  virtual void Aufbauen(bool benutzen, const std::string& text) = 0;
};

class TFahrpultDll : public TFahrpult {
 public:
  // The exports of a desk library (C calling convention; texts are
  // zero-terminated and owned by the library).
  using TTextFunktion = const char* (*)();
  using TConfigFunktion = int32_t (*)(uint32_t fenster);
  using TBefehlzahlFunktion = int32_t (*)();
  using TBerechnenFunktion = void (*)(TEingabeEreignis* ereignisse, int32_t anzahl, const float* physik);
  using TGrundzustandFunktion = void (*)();

  // More events than this in one frame is no desk but a fault.
  static constexpr int32_t HoechsteBefehlzahl = 1024;
  static constexpr const char* Ordner = "_InstSetup\\lib\\Fahrpult";
  static constexpr const char* Fehlerhaft = "Fehlerhafte dll";

  TFahrpultDll();
  // Saves the use flag, then releases the library.
  ~TFahrpultDll() override;

  // Loads the library at `pfad` onto `seite`: ready when it could be
  // loaded; the result is that of the axes base.
  uint32_t Laden(platform::input::InputSystem* system, const std::string& pfad, TFahrpultDllSeite* seite);
  void Abfragen(TZustandEingabe& eingaben, const float* physik) override;
  void TasteErfassen() override {}
  std::string Bezeichnung() override { return Name; }
  void Grundzustand() override;
  // "Eigenschaften...": the library's own configuration with the
  // application's window.
  void Konfigurieren(uint32_t fenster);
  void BenutzenGeklickt(bool an) { Benutzen = an; }
  // The use flag under Software\Rovu3\lib\Fahrpult\<library>; a failure
  // leaves it as it was.
  void BenutzenLesen();
  void BenutzenSpeichern();
  // The library's file name without folder and last extension.
  std::string RegistrySchluessel() const;

  platform::DynamicLibrary Bibliothek;
  TConfigFunktion Config = nullptr;
  TBerechnenFunktion Berechnen = nullptr;
  TBefehlzahlFunktion Befehlzahl = nullptr;
  TGrundzustandFunktion GrundzustandFunktion = nullptr;
  std::string Pfad;
  std::string Version;
  std::string Autor;
  std::string Name = Fehlerhaft;
  TFahrpultDllSeite* Seite = nullptr;  // not owned
  // Whether the use flag goes to the ini file instead of the registry, as
  // the program's settings say at the moment of asking; handed by the
  // owner (none: the registry).
  std::function<bool()> IniBenutzen;

 private:
  bool zahlGemeldet_ = false;
};
