#pragma once
// The timetable booklet of one train: rows along its way with kilometre,
// permitted speed, station and signal names, tunnels, symbols, gradient
// marks and the planned times. The train builds it element by element as it
// walks its interlocking routes (ElementAuswerten), finishes it, merges its
// timetable times and saves it as the raw file ".timetable.xml" that a
// booklet library turns into a picture.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/RovuXMLObjekt.h"

class TStreckenelement;
class TStwFahrplanEintrag;

struct TBuchfahrplankopfDaten {
  std::string Gattung, Nummer, Zuglauf, BR;
  float Masse = 0;
  float spMax = 0;
};

// One entry of a row; each kind has one element name.
class TFplEintrag : public TRovuXMLObjekt {
 public:
  explicit TFplEintrag(std::string elementname) : Elementname(std::move(elementname)) {}
  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return Elementname; }
  // Moves a kilometre entry: with `umkehren` km := wert - km, else
  // km := km + wert. Other kinds ignore it.
  virtual void KmVerschieben(bool umkehren, float wert);

  const std::string Elementname;
};

class TFplEintrag_sp : public TFplEintrag {
 public:
  explicit TFplEintrag_sp(const char* name = "FplvMax") : TFplEintrag(name) {}
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  float vMax = 0;  // m/s
};

// The permitted speed of tilting trains: read and written, not produced.
class TFplEintrag_spGNT : public TFplEintrag_sp {
 public:
  TFplEintrag_spGNT() : TFplEintrag_sp("FplvMaxGNT") {}
};

class TFplEintrag_km : public TFplEintrag {
 public:
  TFplEintrag_km() : TFplEintrag("Fplkm") {}
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  void KmVerschieben(bool umkehren, float wert) override;
  float km = 0;
  bool FplSprung = false;
  float FplkmNeu = 0;
};

class TFplEintrag_Name : public TFplEintrag {
 public:
  TFplEintrag_Name() : TFplEintrag("FplName") {}
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  std::string FplNameText;
  uint8_t FplWichtigkeit = 0;
};

class TFplEintrag_Signaltyp : public TFplEintrag {
 public:
  TFplEintrag_Signaltyp() : TFplEintrag("FplSignaltyp") {}
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  uint8_t FplSignaltypNr = 0;
};

class TFplEintrag_Icon : public TFplEintrag {
 public:
  TFplEintrag_Icon() : TFplEintrag("FplIcon") {}
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  uint8_t FplIconNr = 0;
};

class TFplEintrag_Tunnel : public TFplEintrag {
 public:
  TFplEintrag_Tunnel() : TFplEintrag("FplTunnel") {}
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  std::string FplNameText;
  bool FplTunnelAnfang = false;
};

class TFplEintrag_NameRechtsbuendig : public TFplEintrag {
 public:
  TFplEintrag_NameRechtsbuendig() : TFplEintrag("FplNameRechts") {}
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  std::string FplNameText;
};

class TFplEintrag_Saegelinie : public TFplEintrag {
 public:
  TFplEintrag_Saegelinie() : TFplEintrag("FplSaegelinien") {}
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  uint8_t FplAnzahl = 0;
};

// Planned arrival ("FplAnk", attribute "Ank") or departure ("FplAbf", "Abf").
class TFplEintrag_Zeit : public TFplEintrag {
 public:
  TFplEintrag_Zeit(const char* element, const char* attribut) : TFplEintrag(element), FAttribut(attribut) {}
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  double Zeit = 0;

 private:
  const char* FAttribut;
};
class TFplEintrag_Ank : public TFplEintrag_Zeit {
 public:
  TFplEintrag_Ank() : TFplEintrag_Zeit("FplAnk", "Ank") {}
};
class TFplEintrag_Abf : public TFplEintrag_Zeit {
 public:
  TFplEintrag_Abf() : TFplEintrag_Zeit("FplAbf", "Abf") {}
};

// The entry kind of an element name; none for an unknown name.
std::unique_ptr<TFplEintrag> FplEintragErzeugen(const std::string& elementname);

class TBuchfahrplanZeile : public TRovuXMLObjekt {
 public:
  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "FplZeile"; }
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;
  // The text of the last name entry; empty without one.
  std::string NameText() const;
  template <class T>
  T* Hinzufuegen() {
    auto e = std::make_unique<T>();
    T* p = e.get();
    Eintraege.push_back(std::move(e));
    return p;
  }

  std::vector<std::unique_ptr<TFplEintrag>> Eintraege;
  float FplLaufweg = 0;
  std::string FahrstrStrecke;
  uint8_t FplRglGgl = 0;
  bool OhneKm = false;             // not saved
  int32_t SignaltypVorgabe = -1;   // not saved
};

class TBuchfahrplan : public TRovuXMLObjekt {
 public:
  TBuchfahrplan();
  ~TBuchfahrplan() override;
  std::string DateiVersion() override { return "A.1"; }
  std::string MinDateiVersion() override { return "A.0"; }
  std::string ExeDateiVersion() override { return "A.1"; }
  std::string DateiTyp() override { return "Buchfahrplan"; }
  bool Lesen(const TParse& item, void* daten) override;
  bool Schreiben(void* daten) override;

  // Evaluates one element in the direction of travel and appends at most one
  // row; with `ueberspringen` the walking state moves on but the row is dropped.
  void ElementAuswerten(bool ueberspringen, const TStreckenelement* element, bool richtung,
                        const std::string& fahrstrStrecke, float laufweg, uint8_t saegezahl, uint8_t rglGgl);
  void ZaehlerZuruecksetzen();
  // Takes the header and tidies the rows (signal types, bare kilometres,
  // empty rows).
  void Abschliessen(const TBuchfahrplankopfDaten& kopf);
  // Puts each station's arrival and departure into the first matching row
  // at or after the last one matched.
  void FahrplanzeitenEinfuegen(const std::vector<std::unique_ptr<TStwFahrplanEintrag>>& fahrplan);

  TBuchfahrplankopfDaten Kopf;
  float LetzteVMax = -1.0f;
  float Km = 0;
  int8_t KmRichtung = 0;
  TBuchfahrplanZeile* AusstehendeZeile = nullptr;
  float AusstehenderKm = 0;
  TBuchfahrplanZeile* KmStartZeile = nullptr;
  float KmStartWert = 0;
  std::vector<std::unique_ptr<TBuchfahrplanZeile>> Zeilen;

 private:
  void EreignisseAuswerten(const TStreckenelement& element, bool richtung, TBuchfahrplanZeile& zeile,
                           bool& behalten);
};

// Cuts the first tag "@key=value@" (or "@key@") out of `text`. False, with
// key and value empty and the text unchanged, when there is none.
bool FplTagLesen(std::string& text, std::string& schluessel, std::string& wert);
