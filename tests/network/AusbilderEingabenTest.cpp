// A trainer station's inputs over loopback on the demo route: switches,
// signal aspects, interlocking routes, trains taken over, placed and given
// commands, signals set directly; each refused with a message when it names
// what is not there (rows, columns, switch slots, events, numbers that are
// not finite).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "AusbilderNachrichten.h"
#include "Globale.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "Warten.h"
#include "cab/RovuFuehrerstand.h"
#include "foundation/Rovu3D3DStandardoperationen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "input/RovuEingabegeraete.h"
#include "network/RovuNetzwerk.h"
#include "run/Zug.h"
#include "support/VirtuellerLauf.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Signal.h"
#include "track/Streckenvorschau.h"
#include "track/Stellwerk.h"
#include "track/StwFahrstrasse.h"
#include "vehicle/RovuFahrzeug.h"
#include "vehicle/RovuBremseBasis.h"

namespace {

using namespace testclient;
using namespace std::chrono_literals;

// Module half of the key that finds a reference point. Messages and the fixture's own lookups both
// use it, so the test inspects the same element the message names.
const std::string kNordheim = "Strecken\\Demo\\Nordheim.st3";

// Runs the demo timetable, the server and one connected station in a single process. The tests
// send through the socket, drain the queue on their own thread and then read the simulation
// objects directly, so no locking is needed around those reads.
class AusbilderEingaben : public ::testing::Test {
 protected:
  void SetUp() override {
    FuehrerstandDiensteEinrichten();
    ASSERT_TRUE(lauf_.FahrplanStarten("Fahrplaene\\Demo\\Demo.fpn"));
    // Senden dereferences netz_.Fifo, so the queue has to exist before the first message is sent.
    netz_.FifoErzeugen();
    // Port 0 lets the system pick a free port; the station asks netz_.Port() for the one chosen.
    ASSERT_TRUE(netz_.ServerStarten({"127.0.0.1"}, 0));
    std::string fehler;
    // The empty list asks for no outputs. On return both acknowledgements have been read, so the
    // login is complete before a test sends anything.
    station_ = AusbilderVerbinden(netz_.Port(), "Stw", {}, fehler);
    ASSERT_TRUE(station_) << fehler;
  }
  void TearDown() override {
    netz_.ServerStoppen();
  }

  // Sends one message and carries it out as the main thread does.
  void Senden(Nachricht n, TZug* zug = nullptr) {
    // Fertig closes whatever nodes are still open, which is why the message builders below never
    // call Ende for the outer ones.
    const Bytes b = n.Fertig();
    ASSERT_TRUE(station_->writeAll(b.data(), b.size()));
    // Arrival is asynchronous. The wait takes any queued entry as the sign, so it relies on the
    // queue being empty beforehand; each call therefore drains what it sent. A failed ASSERT
    // leaves only this helper, not the calling test.
    ASSERT_TRUE(testsupport::Warten([&] { return netz_.Fifo->Anzahl() > 0; }));
    // Set anew for each message, so a train passed to one call does not linger in the next.
    // Without the argument the context has no train.
    netz_.KontextSetzen(nullptr, zug, nullptr, &eingabe_, lauf_.Strecke.get(), lauf_.Fahrplan.get(),
                        lauf_.Stellwerke.get());
    netz_.PaketeAusfuehren();
  }

  // Goes from reference number to track element to the information for the reference's direction,
  // and gives null as soon as one step finds nothing. The signal stays owned by the track; callers
  // must not delete it.
  TSignal* Signal(int32_t ref) {
    const TReferenzPkt* r = lauf_.Strecke->ReferenzVerwaltung->Suchen(kNordheim, ref);
    if (!r) return nullptr;
    TStreckenelement* e = lauf_.Strecke->Element(r->StrElement);
    const TInfoEineRichtung* info = e ? static_cast<const TStreckenelement*>(e)->InfoRichtung(r->StrNorm) : nullptr;
    return info ? info->Signal.get() : nullptr;
  }
  // Overwrites `richtung` with the reference's direction only when the reference exists; otherwise
  // the caller's value stays and null is returned.
  TStreckenelement* Element(int32_t ref, bool& richtung) {
    const TReferenzPkt* r = lauf_.Strecke->ReferenzVerwaltung->Suchen(kNordheim, ref);
    if (!r) return nullptr;
    richtung = r->StrNorm;
    return lauf_.Strecke->Element(r->StrElement);
  }

  // Members are built in this order and destroyed in reverse: registry and data folder are in
  // place before the run is created and outlast it.
  testsupport::ScopedRegistryFolder registry_;
  testsupport::Datenordner datenordner_{ROVU_DEMO};
  testsupport::VirtuellerLauf lauf_;
  TEingabegeraeteVerwaltung eingabe_;
  TRovuNetzwerk netz_;
  std::unique_ptr<platform::net::TcpStream> station_;
};

// Positions count from 1: with two successors, 1 and 2 are valid and 3 is the first one too many.
Nachricht Weiche(const std::string& modul, int32_t ref, uint8_t stellung) {
  Nachricht n;
  n.Knoten(3).Knoten(0x010C).String(1, modul).Integer(2, ref).Byte(3, stellung);
  return n;
}

// The column travels as attribute 4 and the row as attribute 5. With `ersatz` set, the row refers
// to the substitute rows instead of the matrix.
Nachricht Signalbild(int32_t ref, bool ersatz, int16_t spalte, int16_t zeile) {
  Nachricht n;
  n.Knoten(3).Knoten(0x010D).String(1, kNordheim).Integer(2, ref).Byte(3, ersatz).Smallint(4, spalte).Smallint(5, zeile);
  return n;
}

// `aktion` is 1 to set the route and 3 to dissolve it in these tests.
Nachricht Fahrstrasse(const std::string& stw, const std::string& name, uint8_t aktion) {
  Nachricht n;
  n.Knoten(3).Knoten(0x010E).String(1, stw).String(2, name).Byte(3, 2).Byte(4, aktion);
  return n;
}

TEST_F(AusbilderEingaben, SwitchesTakeOnlyTheirOwnSlots) {
  bool d = true;
  TStreckenelement* weiche = Element(5, d);
  ASSERT_NE(weiche, nullptr);
  ASSERT_EQ(AnzahlNachfolger(weiche, d), 2);
  testsupport::MeldungsMitschnitt m;
  // `erwartet` is the position after the message, so a refused case repeats the one left by the
  // last accepted case: 3 is refused and the switch stays at 1. The cases depend on their order.
  struct Fall {
    std::string modul;
    uint8_t stellung;
    int8_t erwartet;
    bool verworfen;
  } faelle[] = {
      {kNordheim, 2, 2, false},
      {kNordheim, 1, 1, false},
      {kNordheim, 3, 1, true},    // beyond the successors
      {kNordheim, 0, 1, true},    // no successor at all
      {kNordheim, 255, 1, true},
      {"Strecken\\Demo\\Suedtal.st3", 2, 1, false},  // reference 5 of another module: not this switch
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.modul + " -> " + std::to_string(f.stellung));
    // Only entries from this index on belong to the current case; earlier refusals must not count
    // for it.
    const size_t vorher = m.Anzahl();
    Senden(Weiche(f.modul, 5, f.stellung));
    EXPECT_EQ(weiche->Weichenlage(d), f.erwartet);
    bool verworfen = false;
    for (size_t i = vorher; i < m.Eintraege().size(); ++i)
      verworfen |= m.Eintraege()[i].text.find("Weichenstellung vom Netzwerk verworfen") != std::string::npos;
    EXPECT_EQ(verworfen, f.verworfen);
  }
}

TEST_F(AusbilderEingaben, SignalAspectsStayInsideTheMatrix) {
  TSignal* a = Signal(11);
  ASSERT_NE(a, nullptr);
  ASSERT_GE(a->Zeilen.size(), 2u);
  testsupport::MeldungsMitschnitt m;
  // Rows and columns count from 0, so the sizes themselves are the first indices outside the
  // matrix.
  const int16_t zeilen = static_cast<int16_t>(a->Zeilen.size());
  const int16_t spalten = static_cast<int16_t>(a->Spalten.size());
  // The flag clear: the row, then the column.
  Senden(Signalbild(11, false, -1, 1));
  EXPECT_EQ(a->AktZeile, 1);
  EXPECT_FALSE(m.Enthaelt("verworfen"));
  // One past the last row, one past the last column, a column below the accepted -1, a negative
  // row, and the largest row the attribute can carry. Row 1 from the valid message must survive
  // them all.
  for (auto [spalte, zeile] : {std::pair<int16_t, int16_t>{-1, zeilen}, {spalten, 0}, {-2, 0}, {0, -7},
                               {0, std::numeric_limits<int16_t>::max()}}) {
    SCOPED_TRACE(std::to_string(spalte) + "/" + std::to_string(zeile));
    // The growing count ties a report to this very pair; the text alone could stem from an earlier
    // one.
    const size_t vorher = m.Anzahl();
    Senden(Signalbild(11, false, spalte, zeile));
    EXPECT_EQ(a->AktZeile, 1);
    EXPECT_GT(m.Anzahl(), vorher);
    EXPECT_TRUE(m.Enthaelt("Signalbild vom Netzwerk verworfen"));
  }
  // The flag set: a substitute row, which the signal must have.
  const size_t ersatz = a->Ersatzsignale.size();
  // The number of substitute rows is itself the first row that does not exist, even when the
  // signal has none and it is 0.
  const size_t vorher = m.Anzahl();
  Senden(Signalbild(11, true, 0, static_cast<int16_t>(ersatz)));
  EXPECT_GT(m.Anzahl(), vorher);
  EXPECT_FALSE(a->ErsatzsignalAktiv);
  // A reference point without a signal, or none at all: nothing, silently.
  const size_t still = m.Anzahl();
  Senden(Signalbild(20, false, -1, 1));
  Senden(Signalbild(999, false, -1, 1));
  EXPECT_EQ(m.Anzahl(), still);
}

TEST_F(AusbilderEingaben, RoutesAreSetAndDissolvedByNameAndMissingOnesReported) {
  TStwStellwerk* nf = lauf_.Stellwerke->Stellwerk("Nf", false);
  ASSERT_NE(nf, nullptr);
  TStwFahrstrasse* route = nullptr;
  for (TStwFahrstrasse* f : nf->Fahrstrassen)
    if (f && f->FahrstrName == "A-12") route = f;
  ASSERT_NE(route, nullptr);
  // Its start signal A shows proceed while it is set, stop once dissolved.
  TSignal* a = Signal(11);
  ASSERT_NE(a, nullptr);
  // Stop beforehand, so that the speed seen after setting can only come from the route.
  ASSERT_EQ(a->Geschwindigkeit(), 0.0f);
  Senden(Fahrstrasse("Nf", "A-12", 1));
  EXPECT_TRUE(route->Gestellt);
  EXPECT_NE(a->Geschwindigkeit(), 0.0f);
  Senden(Fahrstrasse("Nf", "A-12", 3));
  EXPECT_EQ(a->Geschwindigkeit(), 0.0f) << "action 3 dissolves";

  testsupport::MeldungsMitschnitt m;
  Senden(Fahrstrasse("Xy", "A-12", 1));
  EXPECT_TRUE(m.Enthaelt("Stellwerk \"Xy\" nicht gefunden"));
  EXPECT_EQ(lauf_.Stellwerke->Stellwerk("Xy", false), nullptr) << "a missing box is not created";
  // The box exists here and only the route is missing, so the second lookup is what has to refuse.
  Senden(Fahrstrasse("Nf", "Z-99", 1));
  EXPECT_TRUE(m.Enthaelt("Fahrstraße \"Z-99\" nicht gefunden"));
}

TEST_F(AusbilderEingaben, TrainsAreTakenOverPlacedAndTheirPlacesChecked) {
  TZug* zug = lauf_.Fahrplan->ZugSuchenNachNummer("2701");
  ASSERT_NE(zug, nullptr);
  Nachricht ctrl;
  ctrl.Knoten(3).Knoten(0x010A).String(1, "2701");
  Senden(ctrl);
  EXPECT_TRUE(zug->Trainersteuerung);

  // `abstand` is the distance in metres that the head keeps from the end of the reference's
  // element.
  auto Ort = [](const std::string& nummer, int32_t ref, float abstand) {
    Nachricht n;
    n.Knoten(3).Knoten(0x0110).String(1, nummer).String(2, kNordheim).Integer(3, ref).Single(4, abstand);
    return n;
  };
  testsupport::MeldungsMitschnitt m;
  // Train and reference 11 are valid, as the placements further down show, so the distance alone
  // causes the refusal.
  for (float boese : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    Senden(Ort("2701", 11, boese));
    EXPECT_FALSE(zug->Aufgegleist());
  }
  EXPECT_TRUE(m.Enthaelt("Zugposition vom Netzwerk verworfen"));
  // Reference 20 carries no signal: nothing happens.
  Senden(Ort("2701", 20, 0));
  EXPECT_FALSE(zug->Aufgegleist());
  // Distance 0 puts the head at the reference element's end, facing on.
  bool d = true;
  // Also replaces `d` with the reference's direction, which selects the element's end and the way
  // the head is moved below.
  TStreckenelement* e = Element(11, d);
  ASSERT_NE(e, nullptr);
  Senden(Ort("2701", 11, 0));
  ASSERT_TRUE(zug->Aufgegleist());
  EXPECT_LT(VektorAbstand(zug->Spitze->Punkt, e->EndPunkt(d)), 0.01f);
  // 30 m short of it.
  Senden(Ort("2701", 11, 30));
  // Checks the placement backwards: moving the head 30 m on must land on the element's end.
  const TGleisPosition vor = GleisPositionVerschieben(*zug->Spitze, d, 30);
  EXPECT_LT(VektorAbstand(vor.Punkt, e->EndPunkt(d)), 0.05f);
  // A refresh rebuilds the look-ahead from the head.
  zug->Vorschau->Neustart = false;
  // The flag was cleared just before, so finding it set afterwards is this message's doing.
  Nachricht neu;
  neu.Knoten(3).Knoten(0x0111).String(1, "2701");
  Senden(neu);
  EXPECT_TRUE(zug->Vorschau->Neustart);

  // The compressor acts on the context's train; no cab: the rest does nothing.
  TFahrzeug* lok = zug->SteuerndesFahrzeug();
  ASSERT_TRUE(lok && lok->AntriebBremse.Luftpresser);
  Nachricht prop;
  // Attribute 2 switches the compressor, 1 off and 2 on. Attributes 1 and 5 are meant for a cab,
  // which the context lacks.
  prop.Knoten(3).Knoten(0x010F).Byte(1, 1).Byte(2, 1).Integer(5, 3002);
  Senden(prop, zug);
  EXPECT_FALSE(lok->AntriebBremse.Luftpresser->InBetrieb);
  Nachricht zurueck;
  zurueck.Knoten(3).Knoten(0x010F).Byte(2, 2);
  Senden(zurueck, zug);
  EXPECT_TRUE(lok->AntriebBremse.Luftpresser->InBetrieb);
}

TEST_F(AusbilderEingaben, SignalsAreSetDirectlyWithFiniteSpeedsAndKnownEvents) {
  TSignal* a = Signal(11);
  ASSERT_NE(a, nullptr);
  auto Direkt = [](float v, std::initializer_list<int32_t> ereignisse) {
    Nachricht n;
    n.Knoten(3).Knoten(0x0112).String(1, kNordheim).Integer(2, 11).Int64(3, 0x5).Single(4, v);
    // Each event gets its own node, closed at once so that the next becomes its sibling and not
    // its child.
    for (int32_t e : ereignisse) n.Knoten(5).Integer(1, e).Ende();
    return n;
  };
  testsupport::MeldungsMitschnitt m;
  Senden(Direkt(std::numeric_limits<float>::quiet_NaN(), {}));
  // Speed and event 500 are fine, yet -3 sinks the whole message: the aspect must not change
  // either.
  Senden(Direkt(10, {500, -3}));
  EXPECT_NE(a->AktSignalbild, 0x5u);
  // One report for each refused message.
  EXPECT_EQ(m.Anzahl(), 2u);
  Senden(Direkt(10, {500, 1000}));
  EXPECT_EQ(a->AktSignalbild, 0x5u);
  EXPECT_FLOAT_EQ(a->AktGeschw, 10.0f);
  // Exactly this message's events, in the order sent, so 1000 sits at index 1.
  ASSERT_EQ(a->AktEreignisse.size(), 2u);
  EXPECT_EQ(a->AktEreignisse[1].Er, 1000);
}

}  // namespace
