#pragma once
// Written orders: the order configuration ".authority.xml" that assigns an
// HTML template to packed order numbers, the order with its four parts
// (form, start, way, destination), and the composition of a template into
// the page the order window shows.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/RovuXMLObjekt.h"

// One template for the order numbers whose bytes match its IDs (0 = any).
struct TZuordnung {
  uint8_t IDFormular = 0, IDStart = 0, IDWeg = 0, IDZiel = 0;
  TDatei Datei;
};

class TBefehlskonfiguration : public TRovuXMLObjekt {
 public:
  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "authority"; }
  bool Lesen(const TParse& item, void* daten) override;

  // The template of the first assignment in file order that fits; empty when none.
  std::string VorlageSuchen(uint32_t nummer) const;
  std::string Signalbezeichnung(int32_t index) const;

  std::vector<TZuordnung> Zuordnungen;
  std::vector<std::string> AbfrageFormular, AbfrageStart, AbfrageWeg, AbfrageZiel, Signalbezeichnungen;
  TDatei ZugSchlussLaterne;
};

// An order configuration read once for a run and shared by its trains, with
// the name it was asked for, so that a file that could not be read is not
// tried again either.
struct TGeleseneBefehlskonfiguration {
  std::string Datei;
  TBefehlskonfiguration Konfiguration;
};
// Reads `datei` below `datenordner`; an empty name gives an empty configuration.
std::shared_ptr<const TGeleseneBefehlskonfiguration> BefehlskonfigurationLesen(const std::string& datenordner,
                                                                               const std::string& datei);

// Parts of an order; byte i of the packed number selects part i's block.
enum : int32_t { BefehlFormular = 0, BefehlStart = 1, BefehlWeg = 2, BefehlZiel = 3 };

// A replacement: a placeholder name and the value that takes its place.
using TBefehlErsetzen = std::function<void(const std::string& name, const std::string& wert)>;

// One part of an order: its values in the order its template block names
// its placeholders.
struct TBefehlsinhalt : std::vector<std::string> {
  using std::vector<std::string>::vector;
  // Value j goes with placeholder j to `ersetzen`, as far as both lists reach.
  void Ausfuellen(const std::vector<std::string>& platzhalter, const TBefehlErsetzen& ersetzen) const;
};

struct TBefehl {
  uint32_t Nummer = 0;
  std::array<TBefehlsinhalt, 4> Teile;
  // Fills part `teil` (0..3) into the placeholders of its block.
  void TeilAusfuellen(const std::vector<std::string>& platzhalter, int32_t teil, const TBefehlErsetzen& ersetzen) const;
};

// One order block of a template.
struct TBefehlsvorlagedefinition {
  std::vector<uint32_t> Typen;
  std::vector<std::string> Eintraege;
  std::vector<std::pair<std::string, std::string>> Textdefinitionen;
  std::vector<std::pair<std::string, std::string>> Formatdefinitionen;
};

// A template read and composed: markers "<rovudef ID=.../>", blocks
// "<rovubefehl typ=...>...</rovubefehl>" with "<eintrag>", "<textdef>" and
// "<formatdef>", and ranges "<rovu id=...>...</rovu>".
class TBefehlsvorlage {
 public:
  // Reads the template; a file that does not exist changes nothing.
  bool VorlageLaden(const std::string& pfad);
  // Fills the template with the order and returns the page.
  std::string Zusammensetzen(const TBefehl& befehl);
  void Ersetzen(const std::string& name, std::string wert);

  std::string Vorlagentext;
  std::vector<std::string> Platzhalter;
  std::vector<TBefehlsvorlagedefinition> Vorlagen;

 private:
  void FormatSetzen(const std::string& id, const std::string& klasse);
};

// What a train needs of the order window.
class TBefehlsanzeige {
 public:
  virtual ~TBefehlsanzeige() = default;
  virtual void VorlageLaden(const std::string& datei) = 0;
  virtual void BefehlAnzeigen(const TBefehl& befehl) = 0;
  // Both only prepare the page; `Zeigen` brings the window up, so that an
  // order a trainer station takes stays hidden from the driver.
  virtual void DateiAnzeigen(const std::string& datei) = 0;
  virtual void Zeigen() = 0;
  // The page of the last order, as a path of this machine: the filled form
  // as written, or the order page named (also one that does not exist);
  // empty when none.
  virtual std::string Seite() const { return {}; }
  // Whether the driver sees the window, and closing it (a train that starts
  // to move closes its order).
  virtual bool Sichtbar() const { return false; }
  virtual void Schliessen() {}
  // The date of a date-time (days) in the user's short date format; the
  // window asks the locale, the default is "dd.mm.yyyy".
  virtual std::string KurzesDatum(double tage) const;
};

// Every occurrence of `name` in `text` replaced by `wert`; inserted text is
// not searched again.
void AllesErsetzen(std::string& text, const std::string& name, const std::string& wert);
