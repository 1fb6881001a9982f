// The vehicle file: the component factory, the writer, the choice of a
// variant with its external files, the cab, ownership and the accessors.
#include "vehicle/RovuFahrzeug.h"

#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "track/Rovu3GleisPosition.h"
#include "vehicle/RovuBremseBasis.h"
#include "vehicle/RovuExterneDatei.h"
#include "vehicle/RovuFahrzeugGrunddaten.h"
#include "vehicle/RovuFahrzeugKomponentenFabrik.h"
#include "vehicle/RovuFahrzeugSound.h"
#include "vehicle/RovuFahrzeugVariante.h"
#include "vehicle/RovuFuehrerstandDienste.h"

namespace {

// A chain or circle of external files stops after this many loads.
constexpr size_t kMaxExterneDateien = 2000;

// Replaces only the first "%s"; a text without one comes back unchanged.
std::string MitName(std::string muster, const std::string& name) {
  const size_t p = muster.find("%s");
  if (p != std::string::npos) muster.replace(p, 2, name);
  return muster;
}

// Destroys the elements from last to first, an order that clearing the vector would not guarantee.
template <class T>
void RueckwaertsFreigeben(std::vector<std::unique_ptr<T>>& liste) {
  while (!liste.empty()) liste.pop_back();
}

// The pointers are borrowed: the list keeps ownership, and they dangle once an element is freed.
template <class T>
std::vector<T*> Zeiger(const std::vector<std::unique_ptr<T>>& liste) {
  std::vector<T*> z;
  z.reserve(liste.size());
  for (const auto& e : liste) z.push_back(e.get());
  return z;
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the
// component types, and unique_ptr needs them complete to delete them.
TFahrzeug::TFahrzeug() = default;

TFahrzeug::~TFahrzeug() {
  RueckwaertsFreigeben(Individuelle);
  // Both pointers refer to objects owned elsewhere in the vehicle, so they are cleared before the
  // lists holding those objects are emptied.
  GewaehlteVariante = nullptr;
  GewaehlteGrunddaten = nullptr;
  RueckwaertsFreigeben(Varianten);
  RueckwaertsFreigeben(Grunddaten);
  // The coordinator was given plain pointers to the brakes and drives; empty lists take them away
  // before the objects are freed.
  AntriebBremse.KomponentenZuordnen({}, {});
  RueckwaertsFreigeben(Antriebe);
  RueckwaertsFreigeben(Bremsen);
  RueckwaertsFreigeben(ExterneDateien);
  RueckwaertsFreigeben(Sounds);
  Fuehrerstand.reset();
  FrameFreigeben();
}

// ---- file ----

bool TFahrzeug::Lesen(const TParse& item, void* daten) {
  if (!IstKnoten(item)) return TRovuXMLObjekt::Lesen(item, daten);
  const std::string& n = item.Name;
  // Loads the component first and only then moves it into its list, so repeated elements are all
  // kept in file order. ExterneDateienLaden relies on this appending when it merges further files
  // into the same vehicle.
  auto einlesen = [&](auto& liste, auto komponente) {
    komponente->LadenEingebettet(this, daten);
    liste.push_back(std::move(komponente));
    return true;
  };
  if (n == "FahrzeugVariante") return einlesen(Varianten, std::make_unique<TFahrzeugVariante>());
  if (n == "FahrzeugGrunddaten") return einlesen(Grunddaten, std::make_unique<TFahrzeugGrunddaten>());
  if (n == "FahrzeugSound") return einlesen(Sounds, std::make_unique<TFahrzeugSound>());
  if (n == "FktIndividuell") return einlesen(Individuelle, std::make_unique<TFahrzeugIndividuell>());
  if (n == "ExterneDatei") return einlesen(ExterneDateien, std::make_unique<TExterneDatei>());
  TKomponentenListe liste;
  // The factory also reports through liste which list the component belongs in. A name it doesn't
  // know goes to the base class.
  std::unique_ptr<TFahrzeugBasisKomponente> k = FahrzeugKomponenteErzeugen(n, liste);
  if (!k) return TRovuXMLObjekt::Lesen(item, daten);
  k->LadenEingebettet(this, daten);
  if (liste == TKomponentenListe::Bremsen) {
    // Ownership is released only after the cast has succeeded. If it fails, k still owns the
    // component and destroys it, and the element counts as read all the same.
    if (auto* b = dynamic_cast<TBremseBasis*>(k.get())) {
      k.release();
      Bremsen.emplace_back(b);
    }
  } else if (auto* a = dynamic_cast<TAntriebsmodellBasis*>(k.get())) {
    k.release();
    Antriebe.emplace_back(a);
  }
  return true;
}

bool TFahrzeug::Schreiben(void* daten) {
  // The result becomes true as soon as one component has been written, even if the base class
  // wrote nothing.
  bool kinder = TRovuXMLObjekt::Schreiben(daten);
  auto schreiben = [&](const auto& liste, const std::string& name) {
    for (const auto& k : liste) {
      k->SpeichernEingebettet(name, this, daten);
      kinder = true;
    }
  };
  schreiben(Varianten, "FahrzeugVariante");
  schreiben(Grunddaten, "FahrzeugGrunddaten");
  auto nachArt = [&](const auto& liste, TKomponentenListe art, const char* unvollstaendig) {
    for (const auto& k : liste) {
      // The element name is found from the object itself, because brakes and drives of different
      // classes share a list. A component without a name is reported and left out, and the others
      // are still written.
      const std::string name = FahrzeugKomponenteElementname(*k, art);
      if (name.empty()) {
        SystemFehlerMeldung(0, unvollstaendig, 0);
        continue;
      }
      k->SpeichernEingebettet(name, this, daten);
      kinder = true;
    }
  };
  nachArt(Bremsen, TKomponentenListe::Bremsen, "TFahrzeug.Schreiben unvollständig (I)");
  nachArt(Antriebe, TKomponentenListe::Antriebe, "TFahrzeug.Schreiben unvollständig (II)");
  schreiben(ExterneDateien, "ExterneDatei");
  schreiben(Individuelle, "FktIndividuell");
  schreiben(Sounds, "FahrzeugSound");
  return kinder;
}

// ---- variant, external files, cab ----

void TFahrzeug::VarianteWaehlen(int32_t index, uint8_t bremsstellung) {
  if (index >= 0 && static_cast<size_t>(index) < Varianten.size()) {
    GewaehlteVariante = Varianten[static_cast<size_t>(index)].get();
  } else if (!Varianten.empty()) {
    GewaehlteVariante = Varianten.front().get();
  } else {
    // The empty variant is made once and kept outside Varianten, so it is neither listed nor
    // written to the file.
    if (!LeereVariante) LeereVariante = std::make_unique<TFahrzeugVariante>();
    GewaehlteVariante = LeereVariante.get();
  }
  // A provisional length of 10 serves until the base data are known. They may come from an
  // external file, so they are chosen only after loading; if there are none, the 10 stays.
  AntriebBremse.GrunddatenSetzen(bremsstellung, 10.0f);
  ExterneDateienLaden();
  GewaehlteGrunddaten = Grunddaten.empty() ? nullptr : Grunddaten.front().get();
  if (GewaehlteGrunddaten) {
    AntriebBremse.GrunddatenSetzen(bremsstellung, GewaehlteGrunddaten->Laenge);
  } else {
    MeldungAusgeben("", MitName("Keine Grunddaten (%s)", Dateiname()), 2);
  }
}

void TFahrzeug::ExterneDateienLaden() {
  if (GewaehlteVariante) {
    // The variant's entries are moved behind the vehicle's own and its list is emptied, so a
    // second call does not load them again.
    for (auto& e : GewaehlteVariante->ExterneDateien) ExterneDateien.push_back(std::move(e));
    GewaehlteVariante->ExterneDateien.clear();
  }
  size_t zaehler = 0;
  // Each load may append further entries (the loaded file's own external
  // files), so the list is walked by index.
  while (zaehler < ExterneDateien.size() && zaehler < kMaxExterneDateien) {
    // The name is copied because loading may append to ExterneDateien and move its storage, which
    // would invalidate a reference into it.
    const std::string name = ExterneDateien[zaehler]->Datei.Dateiname;
    LadenDatei(Datenordner(), name, nullptr);
    // The entry is freed but its slot stays, so the index remains right. With A and B listed and A
    // naming C, the loop visits A, B and then C.
    ExterneDateien[zaehler].reset();
    ++zaehler;
  }
  ExterneDateien.clear();
  if (zaehler >= kMaxExterneDateien) {
    MeldungAusgeben("", MitName(Mehrsprachig.Text("RovuFahrzeug.Zirkel"), Dateiname()), 2);
  }
  // The coordinator's pointers are renewed only now, since the loaded files may have added brakes
  // and drives.
  ListenZuordnen();
}

// Must run again after any change to Bremsen or Antriebe, as the coordinator gets a snapshot of
// the two lists.
void TFahrzeug::ListenZuordnen() { AntriebBremse.KomponentenZuordnen(Zeiger(Bremsen), Zeiger(Antriebe)); }

void TFahrzeug::FuehrerstandErzeugen() {
  // The leading :: selects the free function that makes a cab; the bare name would find this
  // method instead.
  Fuehrerstand = ::FuehrerstandErzeugen();
  // Allows a cab to be made before VarianteWaehlen has run, by falling back to the first variant.
  if (!GewaehlteVariante && !Varianten.empty()) GewaehlteVariante = Varianten.front().get();
  if (Fuehrerstand && GewaehlteVariante && !GewaehlteVariante->DateiFuehrerstand.Dateiname.empty()) {
    Fuehrerstand->DateiLaden(GewaehlteVariante->DateiFuehrerstand.Dateiname);
  }
  AntriebBremse.Tempomat.Typ = Fuehrerstand ? Fuehrerstand->TempomatTyp() : 0;
}

void TFahrzeug::GedrehtSetzen(uint8_t wert) {
  if (wert == 0) Gedreht = false;
  else if (wert == 1) Gedreht = true;
  else if (wert == 2) Gedreht = !Gedreht;
}

void TFahrzeug::LichterSetzen(bool spitzeVorne, bool schlussVorne, bool schlussHinten, bool spitzeHinten) {
  // Bits 0/1 belong to the vehicle's beginning, 2/3 to its end; turned, its
  // end runs in front.
  const bool anfangSpitze = Gedreht ? spitzeHinten : spitzeVorne;
  const bool anfangSchluss = Gedreht ? schlussHinten : schlussVorne;
  const bool endeSpitze = Gedreht ? spitzeVorne : spitzeHinten;
  const bool endeSchluss = Gedreht ? schlussVorne : schlussHinten;
  // Head lights in front and tail lamps at the rear give 1 + 8 = 9 for a vehicle that is not
  // turned, and 4 + 2 = 6 for a turned one.
  Lichter = static_cast<uint8_t>((anfangSpitze ? 1 : 0) | (anfangSchluss ? 2 : 0) | (endeSpitze ? 4 : 0) |
                                 (endeSchluss ? 8 : 0));
}

// ---- accessors ----

float TFahrzeug::Masse() const { return GewaehlteGrunddaten ? GewaehlteGrunddaten->Masse : 0.0f; }
// The base data are chosen in VarianteWaehlen, so these accessors also give 0 or false before that
// call.
uint8_t TFahrzeug::Spurweite() const { return GewaehlteGrunddaten ? GewaehlteGrunddaten->Spurweite : 0; }
float TFahrzeug::Achsstandsumme() const { return GewaehlteGrunddaten ? GewaehlteGrunddaten->Achsstandsumme : 0.0f; }
float TFahrzeug::RotationsZuschlag() const {
  return GewaehlteGrunddaten ? GewaehlteGrunddaten->RotationsZuschlag : 0.0f;
}
float TFahrzeug::Laenge() const { return GewaehlteGrunddaten ? GewaehlteGrunddaten->Laenge : 0.0f; }
float TFahrzeug::cwA() const { return GewaehlteGrunddaten ? GewaehlteGrunddaten->cwA : 0.0f; }
float TFahrzeug::spMax() const { return GewaehlteGrunddaten ? GewaehlteGrunddaten->spMax : 0.0f; }
bool TFahrzeug::HBLVorhanden() const { return GewaehlteGrunddaten && GewaehlteGrunddaten->HBLVorhanden; }
std::string TFahrzeug::BR() const { return GewaehlteVariante ? GewaehlteVariante->BR : std::string(); }
std::string TFahrzeug::Farbgebung() const { return GewaehlteVariante ? GewaehlteVariante->Farbgebung : std::string(); }
TDatei TFahrzeug::DateiAussenansicht() const { return GewaehlteVariante ? GewaehlteVariante->DateiAussenansicht : TDatei{}; }

void TFahrzeug::VariantenAuflisten(TTextListe& liste) {
  // The entries are appended in the order of Varianten; if the list was empty, an entry's position
  // is the index VarianteWaehlen takes.
  for (const auto& v : Varianten) liste.push_back(v->BaumBeschriftung());
}

void TFahrzeug::ZugartenAuflisten(TTextListe& liste, int32_t variante) {
  // An index outside the list adds nothing here, unlike in VarianteWaehlen, which falls back to
  // the first variant.
  if (variante < 0 || static_cast<size_t>(variante) >= Varianten.size()) return;
  // A temporary cab reads the file, so the vehicle's own Fuehrerstand stays as it is.
  std::unique_ptr<TFuehrerstandBasis> f = ::FuehrerstandErzeugen();
  if (!f) return;
  f->DateiLaden(Varianten[static_cast<size_t>(variante)]->DateiFuehrerstand.Dateiname);
  f->ZugartenAuflisten(liste);
}

void TFahrzeug::BremsstellungenAuflisten(TTextListe& liste) {
  // Each brake appends its own entries; equal ones from several brakes are not filtered here.
  for (const auto& b : Bremsen) b->BremsstellungenAuflisten(liste);
}

// ---- sounds ----

void TFahrzeug::ZustandSetzen(uint8_t rolle) {
  // The role is stored first because KlangGroessenSammeln takes no argument and depends on it.
  Rolle = rolle;
  KlangGroessenSammeln();
  if (rolle == RolleAusserBetrieb) FrameFreigeben();
  // The individual values and external files have no sounds; a vehicle
  // without variant or base data skips them.
  auto alle = [&](auto&& tun) {
    if (GewaehlteVariante) tun(*GewaehlteVariante);
    if (GewaehlteGrunddaten) tun(*GewaehlteGrunddaten);
    for (auto& b : Bremsen) tun(*b);
    for (auto& a : Antriebe) tun(*a);
    for (auto& s : Sounds) tun(*s);
  };
  if (rolle == RolleFuehrend) {
    alle([](TFahrzeugBasisKomponente& k) { k.SoundsStarten(false); });
  } else if (rolle == RolleSpielerzug || rolle == RolleNah) {
    // Two full passes: every component has had its start call before the first one gets its stop
    // call.
    alle([](TFahrzeugBasisKomponente& k) { k.SoundsStarten(true); });
    alle([](TFahrzeugBasisKomponente& k) { k.SoundsStoppen(true); });
  } else {
    // Takes roles 3 and 4 and also any unknown value, so an unexpected role stops the sounds.
    alle([](TFahrzeugBasisKomponente& k) { k.SoundsStoppen(false); });
  }
}
