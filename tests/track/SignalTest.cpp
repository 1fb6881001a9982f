/*
 * Tests TSignal from its XML text up to its frame node. The load tests build route XML from small
 * string helpers, read it into a TStrecke and inspect the signal hanging on element 1. The
 * template tests merge several signal files into one TSignal, so each load depends on the files
 * merged before it. The switching tests fill the matrix by hand and then change row, column and
 * substitute in a fixed order, each check relying on the state left by the step before.
 * Throughout, the matrix is indexed column first, then row, and a cell's Signalbild is a 64-bit
 * mask.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "MeldungsMitschnitt.h"
#include "StreckenTestDatei.h"
#include "engine3d/Rovu3DFrames.h"
#include "foundation/VerknuepfungsParameter.h"
#include "track/Signal.h"

using namespace streckentest;
using testsupport::MeldungsMitschnitt;
using testsupport::TempDir;

namespace {

// A route with one element whose normal direction carries `signal` (the
// content of its "Signal" element).
TSignal* SignalLaden(const TempDir& dir, TStrecke& s, const std::string& signal, const std::string& version = "A.1") {
  // `signal` is pasted in behind "<Signal ", so the caller supplies the attributes, the ">" that
  // closes the start tag and then the child elements. Version "A.0" gets a hand-written element
  // with its coordinate as a "ze" attribute instead of the one made by Element().
  const std::string element =
      version == "A.0" ? "<StrElement Nr=\"1\" ze=\"10\"><InfoNormRichtung><Signal " + signal + "</Signal></InfoNormRichtung></StrElement>"
                       : Element(1, 0, 0, 10, 0, "<InfoNormRichtung><Signal " + signal + "</Signal></InfoNormRichtung>");
  Laden(dir, s, element, version);
  // The result is a borrowed pointer: the route owns the signal, so `s` must outlive it. Null
  // comes back if the element, its direction or the signal is absent, which a test can use to
  // check that a signal was rejected.
  const TInfoEineRichtung* info = s.Element(1) ? s.Element(1)->InfoRichtung(true) : nullptr;
  return info ? info->Signal.get() : nullptr;
}

std::string Zeilen(std::initializer_list<std::pair<uint32_t, float>> zeilen) {
  std::string t;
  for (auto [typ, v] : zeilen) {
    t += "<HsigBegriff FahrstrTyp=\"" + std::to_string(typ) + "\" HsigGeschw=\"" + std::to_string(v) + "\"/>";
  }
  return t;
}
std::string Spalten(std::initializer_list<float> spalten) {
  std::string t;
  for (float v : spalten) t += "<VsigBegriff VsigGeschw=\"" + std::to_string(v) + "\"/>";
  return t;
}
// The cells carry no position of their own; their order in the text alone decides where the loader
// puts them.
std::string Zellen(std::initializer_list<uint64_t> masken) {
  std::string t;
  for (uint64_t m : masken) t += "<MatrixEintrag Signalbild=\"" + std::to_string(m) + "\"/>";
  return t;
}

// Two rows and three columns take six cells. Cell k, counted from 0, lands in column k % 3 and row
// k / 3, so mask 4 (k = 3) starts the second row at column 0. The seventh has no place, and the
// message about the matrix appears.
TEST(SignalDatei, MatrixFillsRowByRowAndDropsExcessCells) {
  TempDir dir;
  TStrecke s;
  MeldungsMitschnitt m;
  TSignal* sig = SignalLaden(dir, s,
                             "NameBetriebsstelle=\"Ort\" Signalname=\"A\">" + Zeilen({{4, 0}, {4, -1}}) +
                                 Spalten({0, 1, -1}) + Zellen({1, 2, 3, 4, 5, 6, 7}));
  ASSERT_NE(sig, nullptr);
  ASSERT_EQ(sig->Matrix.size(), 3u);
  // Laid out as [column][row] like Matrix itself, which is why the file order 1, 2, 3 reads
  // downwards through the first entries.
  const uint64_t erwartet[3][2] = {{1, 4}, {2, 5}, {3, 6}};
  for (size_t sp = 0; sp < 3; ++sp) {
    ASSERT_EQ(sig->Matrix[sp].size(), 2u);
    for (size_t z = 0; z < 2; ++z) EXPECT_EQ(sig->Matrix[sp][z].Signalbild, erwartet[sp][z]) << sp << "/" << z;
  }
  EXPECT_TRUE(m.Enthaelt("Signalmatrix ist nicht vollständig (Ort A)"));
  EXPECT_EQ(sig->AktSpalte, 0);
  EXPECT_EQ(sig->AktZeile, 0);
}

TEST(SignalDatei, WrittenBackWithSubstituteIdAndWithoutRepeatedEvents) {
  TempDir dir;
  TStrecke s;
  const std::string ereignis = "<Ereignis Er=\"3\"/>";
  // The mask 9223372036854775808 is 2^63, the top bit, which a signed 64-bit parse could not hold.
  // The first two events are identical and the third differs only in Beschr, so two must be left
  // after the round trip. The substitute id is hexadecimal: 0000000FF is 255.
  TSignal* sig = SignalLaden(dir, s,
                             "Signalname=\"B\" SignalFlags=\"8\"><KoppelSignal ReferenzNr=\"4\"/>" + Zeilen({{4, 0}}) +
                                 Spalten({0}) + "<MatrixEintrag Signalbild=\"9223372036854775808\">" + ereignis +
                                 ereignis + "<Ereignis Er=\"3\" Beschr=\"x\"/></MatrixEintrag>"
                                 "<Ersatzsignal ErsatzsigBezeichnung=\"Zs1\" ErsatzsigID=\"0000000FF\">"
                                 "<MatrixEintrag Signalbild=\"2\"/></Ersatzsignal>");
  ASSERT_NE(sig, nullptr);
  EXPECT_EQ(sig->Matrix[0][0].Signalbild, uint64_t{1} << 63);
  ASSERT_EQ(sig->Ersatzsignale.size(), 1u);
  EXPECT_EQ(sig->Ersatzsignale[0].ErsatzsigID, 255);
  EXPECT_EQ(sig->KoppelSignal.Dateiname, "t.st3") << "without a file the coupled signal is in this one";
  EXPECT_EQ(sig->KoppelReferenzNr, 4);
  // Saving under a new name and loading into a second route makes the checks below depend on the
  // written text, not on objects still held by `s`.
  s.SpeichernDatei(dir.path().string() + "/", "s.st3", nullptr);
  const std::string text = testsupport::readFile(dir / "s.st3");
  EXPECT_NE(text.find("ErsatzsigID=\"0000000FF\""), std::string::npos) << text;
  TStrecke wieder;
  wieder.LadenDatei(dir.path().string() + "/", "s.st3", nullptr);
  const TSignal* w = wieder.Element(1)->InfoRichtung(true)->Signal.get();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->Matrix[0][0].Ereignisse.size(), 2u);
  EXPECT_EQ(w->Matrix[0][0].Ereignisse[1].Beschr, "x");
  EXPECT_EQ(w->Matrix[0][0].Signalbild, uint64_t{1} << 63);
  EXPECT_EQ(w->SignalFlags, 8);
  EXPECT_EQ(w->Ersatzsignale[0].ErsatzsigBezeichnung, "Zs1");
}

TEST(SignalDatei, OlderPlacementAndMissingMatrix) {
  TempDir dir;
  TStrecke s;
  // In the old format the placement is turned into other axes with the sign reversed: SigX 2
  // becomes Position.y -2, and SigphiY 0.5 becomes Winkel.z -0.5.
  TSignal* sig = SignalLaden(dir, s, "SigX=\"2\" SigphiY=\"0.5\">" + Zeilen({{4, 0}}) + Spalten({0}) + Zellen({1}), "A.0");
  ASSERT_NE(sig, nullptr);
  EXPECT_EQ(sig->Position.y, -2.0f);
  EXPECT_EQ(sig->Winkel.z, -0.5f);

  // The recorder is created only now, so the messages checked below come from the second load.
  // That signal has a column but no rows, hence no matrix, and the route drops it.
  MeldungsMitschnitt m;
  TStrecke t;
  EXPECT_EQ(SignalLaden(dir, t, "NameBetriebsstelle=\"Ort\" Signalname=\"C\">" + Spalten({0})), nullptr);
  EXPECT_TRUE(m.Enthaelt("Signal Ort C hat keine Matrix"));
  EXPECT_TRUE(m.Enthaelt("Signal an Streckenelement 1 war fehlerhaft und wird entfernt."));
}

// A signal of `dateien` 3D files (one display bit each) with the given arrays.
struct Vorlage {
  std::string name;
  std::string inhalt;
  // The default lets most templates be written with just a name and a content.
  std::string attribute = "";
};

// Keeps one temporary folder per test, into which the templates are written before being merged
// into a signal.
class SignalBau : public ::testing::Test {
 protected:
  // Calls on the same signal accumulate: each template is merged into what the earlier ones left.
  // The tests take a return value of 0 as success.
  uint32_t Hinzu(TSignal& s, const Vorlage& v, bool assistent = false) {
    dir_.write(v.name, "<?xml version=\"1.0\"?>\n<Rovu>\n<Info DateiTyp=\"Signal\" Version=\"A.1\"/>\n<Signal " + v.attribute + ">\n" +
                           v.inhalt + "\n</Signal>\n</Rovu>\n");
    // Must exist before the load and stay in scope during it, because the template is named
    // without a directory.
    DatenOrdner ordner(dir_.path().string() + "/");
    return s.AusDateiLaden(v.name, platform::gfx::Matrix{}, platform::gfx::Matrix{}, assistent);
  }
  TempDir dir_;
};

// Only the references f0.x, f1.x and so on are written, not the files themselves. The number
// matters: n files occupy display bits 0 to n - 1, and the next template is shifted left by n.
std::string Frames(int n) {
  std::string t;
  for (int i = 0; i < n; ++i) t += "<SignalFrame><Datei Dateiname=\"f" + std::to_string(i) + ".x\"/></SignalFrame>";
  return t;
}

// The main template's five files use bits 0 to 4, so the plate's mask 1 becomes 1 << 5 = 32. Its
// single entry with speed -1 reaches both rows and the substitute as well.
TEST_F(SignalBau, FirstTemplateIsCopiedAndAPlateIsAddedAboveTheUsedBits) {
  TSignal s;
  ASSERT_EQ(Hinzu(s, {"haupt.signal.xml", Frames(5) + Zeilen({{4, 0}, {4, -1}}) + Spalten({-1}) + Zellen({1, 6}) +
                                              "<Ersatzsignal ErsatzsigID=\"1\"><MatrixEintrag Signalbild=\"16\"/></Ersatzsignal>"}),
            0u);
  ASSERT_EQ(s.Matrix.size(), 1u);
  EXPECT_EQ(s.Matrix[0][0].Signalbild, 1u) << "the first source is taken over unshifted";
  EXPECT_EQ(s.Matrix[0][1].Signalbild, 6u);
  ASSERT_EQ(Hinzu(s, {"tafel.signal.xml", Frames(1) + Zeilen({{4, -1}}) + Spalten({-1}) +
                                              "<MatrixEintrag Signalbild=\"1\" MatrixGeschw=\"-1\"/>"}),
            0u);
  EXPECT_EQ(s.Matrix[0][0].Signalbild, 1u | 32u);
  EXPECT_EQ(s.Matrix[0][1].Signalbild, 6u | 32u);
  EXPECT_EQ(s.Ersatzsignale[0].MatrixEintrag.Signalbild, 16u | 32u);
  EXPECT_EQ(s.Dateien.size(), 6u);
}

// Two files are already present, so the distant masks 1, 2 and 3 are shifted by two to 4, 8 and 12
// for the columns 0, -1 and 11.11. The distant template's only row is -1, yet its bits also reach
// the stop row.
TEST_F(SignalBau, DistantTemplateAddsItsColumns) {
  TSignal s;
  Hinzu(s, {"haupt.signal.xml", Frames(2) + Zeilen({{4, 0}, {4, -1}}) + Spalten({-1}) + Zellen({1, 2})});
  ASSERT_EQ(Hinzu(s, {"vor.signal.xml", Frames(3) + Zeilen({{4, -1}}) + Spalten({0, -1, 11.11f}) + Zellen({1, 2, 3})}),
            0u);
  // The existing column keeps index 0 and the new ones follow in template order; the matrix
  // indices below rely on this.
  ASSERT_EQ(s.Spalten, (TSigSpalten{-1, 0, 11.11f}));
  ASSERT_EQ(s.Matrix.size(), 3u);
  EXPECT_EQ(s.Zeilen.size(), 2u);
  // The new columns start as copies of the main signal's column; every cell
  // gains the bits of its distant aspect above the main signal's two.
  EXPECT_EQ(s.Matrix[1][0].Signalbild, 1u | 4u);
  EXPECT_EQ(s.Matrix[1][1].Signalbild, 2u | 4u);
  EXPECT_EQ(s.Matrix[2][1].Signalbild, 2u | 12u);
  EXPECT_EQ(s.Matrix[0][0].Signalbild, 1u | 8u);
}

// With the assistant flag set, a substitute can be created although the signal has no rows or
// columns. The second file's bit is shifted by the one file already there, so the mask becomes 1 |
// 2 = 3.
TEST_F(SignalBau, AssistantSubstituteStartsEmptyWithoutAMatrix) {
  TSignal s;
  ASSERT_EQ(Hinzu(s, {"zs1.signal.xml", Frames(1) + "<Ersatzsignal ErsatzsigID=\"7\"><MatrixEintrag Signalbild=\"1\" "
                                        "MatrixGeschw=\"11.11\"/></Ersatzsignal>"},
                  true),
            0u);
  ASSERT_EQ(s.Ersatzsignale.size(), 1u);
  EXPECT_EQ(s.Ersatzsignale[0].MatrixEintrag.Signalbild, 1u);
  EXPECT_FLOAT_EQ(s.Ersatzsignale[0].MatrixEintrag.MatrixGeschw, 11.11f);
  // The same id again only adds its bits.
  Hinzu(s, {"zs1b.signal.xml", Frames(1) + "<Ersatzsignal ErsatzsigID=\"7\"><MatrixEintrag Signalbild=\"1\"/></Ersatzsignal>"},
        true);
  ASSERT_EQ(s.Ersatzsignale.size(), 1u);
  EXPECT_EQ(s.Ersatzsignale[0].MatrixEintrag.Signalbild, 3u);
}

// The first template gives two rows. The complementing one brings 11.11 and leaves the count at
// two, and the last brings 16.67 and raises it to three.
TEST_F(SignalBau, ComplementingTemplateAddsNoRows) {
  TSignal s;
  Hinzu(s, {"haupt.signal.xml", Frames(1) + Zeilen({{4, 0}, {4, -1}}) + Spalten({-1}) + Zellen({1, 1})});
  Hinzu(s, {"zusatz.signal.xml", Frames(1) + Zeilen({{4, 0}, {4, 11.11f}}) + Spalten({-1}) + Zellen({1, 1}),
            "SigAssiErgaenzen=\"1\""});
  Hinzu(s, {"zusatz2.signal.xml", Frames(1) + Zeilen({{4, 0}, {4, 16.67f}}) + Spalten({-1}) + Zellen({1, 1})});
  EXPECT_EQ(s.Zeilen.size(), 3u) << "only the template that does not complement adds its row";
}

// The 64 files fill bits 0 to 63, so the plate would need bit 64. The cell must keep its old mask,
// and the message names the bit that did not fit.
TEST_F(SignalBau, ShiftBeyondTheMaskIsReported) {
  TSignal s;
  Hinzu(s, {"haupt.signal.xml", Frames(64) + Zeilen({{4, 0}}) + Spalten({-1}) + Zellen({1})});
  MeldungsMitschnitt m;
  Hinzu(s, {"tafel.signal.xml", Frames(1) + Zeilen({{4, -1}}) + Spalten({-1}) + "<MatrixEintrag Signalbild=\"1\" MatrixGeschw=\"-1\"/>"});
  EXPECT_EQ(s.Matrix[0][0].Signalbild, 1u);
  EXPECT_TRUE(m.Enthaelt("Anzeigebit 64"));
}

// A speed between two rows takes the lower one: 16.67 gives the 11.11 row. A speed above all rows,
// or -1, gives the fastest row.
TEST(SignalStellen, RowSearchTable) {
  TSignal s;
  s.Zeilen = {{4, 0}, {4, 11.11f}, {4, 22.22f}};
  struct Fall {
    float v;
    int32_t zeile;
  } faelle[] = {{16.67f, 1}, {30, 2}, {-1, 2}, {11.11f, 1}, {0, 0}};
  for (const Fall& f : faelle) EXPECT_EQ(s.ZeileSuchen(4, false, f.v, false, ""), f.zeile) << f.v;
  TSignal t;
  t.Zeilen = {{4, 0}, {4, -1}};
  EXPECT_EQ(t.ZeileSuchen(4, false, 16.67f, false, ""), 1) << "the lowest row that is not stop";
  // Rows of type 2 do not match a search for type 4 even at the same speed, and the result falls
  // back to row 0 rather than to a negative index.
  t.Zeilen = {{2, 0}, {2, 8.33f}};
  EXPECT_EQ(t.ZeileSuchen(4, false, 8.33f, false, ""), 0) << "no row serves train routes";
}

// Main signal rows stop / 11.11 / -1 and distant columns -1 / 0 / 16.67 with
// the mask (column + 1) * 10 + row.
void HauptsignalMatrix(TSignal& s) {
  // The masks encode their position so that a check can tell which cell is shown: column 1, row 0
  // is 20, and column 2, row 1 is 31.
  s.Zeilen = {{4, 0}, {4, 11.11f}, {4, -1}};
  s.Spalten = {-1, 0, 16.67f};
  s.Matrix.resize(3);
  for (size_t sp = 0; sp < 3; ++sp) {
    for (size_t z = 0; z < 3; ++z) {
      s.Matrix[sp].push_back({(sp + 1) * 10 + z, s.Zeilen[z].HsigGeschw, 0, {}});
    }
  }
  // Mask 99 occurs nowhere in the matrix, so it identifies the substitute. The 2 in its event is
  // the value BefehlEreignis hands back later.
  s.Ersatzsignale = {{"Zs1", 1, false, {99, 11.11f, 0, {{32, 2, ""}}}}};
}

TEST(SignalStellen, MainAndDistantAspects) {
  TSignal s;
  HauptsignalMatrix(s);
  // The call that follows returns false because the row does not change, but it still clears this
  // request and selects the column for speed 0.
  s.Anfordern();
  EXPECT_FALSE(s.HsigStellen(-1, false)) << "row 0 was shown already";
  EXPECT_EQ(s.AktSpalte, 1) << "the stop-expecting column";
  EXPECT_EQ(s.AktSignalbild, 20u);
  EXPECT_FALSE(s.Angefordert());
  // No column has the speed 5, so the 16.67 found further down must have been written when column
  // 2 was taken.
  s.AktVsigGeschw = 5;
  s.SpalteStellen(2);
  EXPECT_EQ(s.AktSpalte, 1) << "at stop a distant aspect is not taken";
  EXPECT_TRUE(s.ZeileStellen(1));
  EXPECT_EQ(s.AktGeschw, 11.11f);
  s.SpalteStellen(2);
  EXPECT_EQ(s.AktSpalte, 2);
  EXPECT_EQ(s.AktSignalbild, 31u);
  EXPECT_EQ(s.AktVsigGeschw, 16.67f);

  // Substitutes: one that does not exist changes nothing; the one that does
  // is left again for any row of the matrix.
  MeldungsMitschnitt m;
  // Only substitute 0 exists. Asking for number 5 leaves the row as it was and, unlike a bad
  // matrix row, gives no "unplausibel" message.
  EXPECT_FALSE(s.HsigStellen(5, true));
  EXPECT_FALSE(s.ErsatzsignalAktiv);
  EXPECT_EQ(s.AktZeile, 1);
  EXPECT_TRUE(s.HsigStellen(0, true));
  EXPECT_TRUE(s.ErsatzsignalAktiv);
  EXPECT_EQ(s.AktSignalbild, 99u);
  float wert = 0;
  EXPECT_TRUE(s.BefehlEreignis(0, true, wert));
  EXPECT_EQ(wert, 2.0f);
  // While a substitute is shown, a distant aspect is refused.
  EXPECT_FALSE(s.VsigStellen(2, 0));
  EXPECT_TRUE(s.HsigStellen(2, false));
  EXPECT_FALSE(s.ErsatzsignalAktiv);
  // 22 is column 1, row 2: the column 2 chosen earlier does not survive the substitute.
  EXPECT_EQ(s.AktSignalbild, 22u);
  EXPECT_FALSE(m.Enthaelt("unplausibel"));
  EXPECT_FALSE(s.HsigStellen(7, false));
  EXPECT_TRUE(m.Enthaelt("unplausibel"));
  EXPECT_EQ(s.AktZeile, 2);
}

// ZeileSuchen can extend the matrix when an event's name matches the one searched for. Bit 70 lies
// outside the 64-bit mask, so the plain 11.11 row is returned and the row count stays at three.
TEST(SignalStellen, DisplayBitsFromEventsOutsideTheMaskAreDropped) {
  TSignal s;
  HauptsignalMatrix(s);
  s.Matrix[0][0].Ereignisse = {{29, 70, "N"}};
  MeldungsMitschnitt m;
  EXPECT_EQ(s.ZeileSuchen(4, false, 11.11f, false, "N"), 1);
  EXPECT_TRUE(m.Enthaelt("Anzeigebit"));
  EXPECT_EQ(s.Zeilen.size(), 3u);
  // A bit inside the mask adds one row, found again the next time.
  s.Matrix[0][0].Ereignisse = {{29, 5, "N"}};
  EXPECT_EQ(s.ZeileSuchen(4, false, 11.11f, false, "N"), 3);
  // The new row 3 is a copy of row 1 with bit 5 added, and it appears in column 2 although the
  // event sits in column 0. Mask 31 uses bits 0 to 4 only, so 32 is clearly the addition.
  EXPECT_EQ(s.Matrix[2][3].Signalbild, 31u | 32u);
  EXPECT_EQ(s.ZeileSuchen(4, false, 11.11f, false, "N"), 3);
}

// Supplies three signals with a stop row and a -1 row; the tests link them by setting
// KoppelReferenzNr to a reference number.
class Koppelung : public ::testing::Test {
 protected:
  // Elements 1 (A), 2 (B) and 3 (P), each with a signal in its normal
  // direction; reference points 1..3 name them.
  void SetUp() override {
    std::string inhalt;
    for (int i = 1; i <= 3; ++i) {
      const float x = 10.0f * static_cast<float>(i);
      inhalt += Element(i, 0, x, 10, x,
                        "<InfoNormRichtung><Signal Signalname=\"" + std::string(1, "ABP"[i - 1]) + "\">" +
                            Zeilen({{4, 0}, {4, -1}}) + Spalten({0}) + Zellen({1, 2}) + "</Signal></InfoNormRichtung>") +
                 "<ReferenzElemente ReferenzNr=\"" + std::to_string(i) + "\" StrElement=\"" + std::to_string(i) +
                 "\" StrNorm=\"1\" RefTyp=\"4\"/>";
    }
    Laden(dir_, s_, inhalt);
    // These pointers are borrowed from `s_`, and the reference number of a signal is its index
    // here plus one.
    for (int i = 1; i <= 3; ++i) sig_[i - 1] = s_.Element(i)->InfoRichtung(true)->Signal.get();
  }
  TempDir dir_;
  TStrecke s_;
  TSignal* sig_[3] = {};
};

// With flag 8 set, P counts the signals that hold it at proceed: 1, 2, then 1 again when A returns
// to stop, and 0 after B. Only at 0 does P go back to its stop row.
TEST_F(Koppelung, CountedCouplingSharesOneRepeater) {
  TSignal& a = *sig_[0];
  TSignal& b = *sig_[1];
  TSignal& p = *sig_[2];
  for (TSignal* x : {&a, &b}) {
    x->KoppelReferenzNr = 3;
    x->SignalFlags = 8;
  }
  a.ZeileStellen(1);
  EXPECT_EQ(p.AktZeile, 1);
  EXPECT_EQ(p.Koppelzaehler, 1);
  b.ZeileStellen(1);
  EXPECT_EQ(p.Koppelzaehler, 2);
  a.ZeileStellen(-1);
  EXPECT_EQ(p.AktZeile, 1) << "B still holds the repeater";
  b.ZeileStellen(-1);
  EXPECT_EQ(p.AktZeile, 0);
  EXPECT_EQ(p.Koppelzaehler, 0);
}

// A points to B, B to P and P back to A. Passing the change on must end when the circle closes,
// otherwise the calls would recurse without end.
TEST_F(Koppelung, ChainPassesOnAndALoopStops) {
  TSignal& a = *sig_[0];
  TSignal& b = *sig_[1];
  TSignal& p = *sig_[2];
  a.KoppelReferenzNr = 2;
  b.KoppelReferenzNr = 3;
  p.KoppelReferenzNr = 1;
  a.ZeileStellen(1);
  EXPECT_EQ(b.AktZeile, 1);
  EXPECT_EQ(p.AktZeile, 1);
  // Started at P, the mask 7 has to travel through A to reach B, so a directly set picture follows
  // the chain as a row change does.
  EXPECT_TRUE(p.SignalbildSetzen({}, 5, 7));
  EXPECT_EQ(a.AktSignalbild, 7u);
  EXPECT_EQ(b.AktSignalbild, 7u);
}

TEST(SignalFrame, NodeWithItsMaskAndVisibility) {
  TRovu3DFrame wurzel;
  TSignal s;
  HauptsignalMatrix(s);
  s.Stellwerk = "Nf";
  s.Signalname = "A";
  s.Dateien.resize(2);
  s.Dateien[0].Datei.Dateiname = "a.x";
  s.AktSignalbild = 5;
  s.FrameSetzen(&wurzel);
  ASSERT_NE(s.Frame, nullptr);
  EXPECT_EQ(s.Frame->Name, "Nf, A");
  // The frame stores which files are hidden, so the mask is inverted: 5 leaves bits 0 and 2 clear,
  // and files 0 and 2 are shown. Bit 63 is not flipped, since INT64_MAX covers bits 0 to 62.
  EXPECT_EQ(s.Frame->Unsichtbarkeit, uint64_t{5} ^ uint64_t(INT64_MAX));
  ASSERT_TRUE(s.Frame->Parameter->Unterverknuepfungen);
  ASSERT_EQ(s.Frame->Parameter->Unterverknuepfungen->size(), 2u);
  EXPECT_EQ((*s.Frame->Parameter->Unterverknuepfungen)[0]->SichtbarBis, 1500.0f);
  EXPECT_EQ((*s.Frame->Parameter->Unterverknuepfungen)[0]->Objektart, 1);
  EXPECT_EQ(s.Frame->Parameter->SichtbarBis, 1500.0f);

  // Without box or signal name the frame gets a placeholder name, and flag 2 shortens the visible
  // range from 1500 to 250.
  TSignal kurz;
  kurz.SignalFlags = 2;
  kurz.Dateien.resize(1);
  kurz.FrameErzeugen(&wurzel);
  EXPECT_EQ(kurz.Frame->Name, "<Sig>");
  EXPECT_EQ((*kurz.Frame->Parameter->Unterverknuepfungen)[0]->SichtbarBis, 250.0f);
}

TEST(SignalNamen, RouteTypes) {
  std::string text = "x";
  FahrstrTypText(2, text);
  EXPECT_EQ(text, "Zugfahrt");
  // An unknown type leaves the passed text untouched, so the caller still sees the previous name.
  FahrstrTypText(9, text);
  EXPECT_EQ(text, "Zugfahrt");
  FahrstrTypName(3, text);
  EXPECT_EQ(text, "TypLZB");
  EXPECT_EQ(FahrstrTypWert("TypRangier"), 1);
  EXPECT_EQ(FahrstrTypWert("typzug"), -1);
  TSignal s;
  s.Zeilen = {{0, 0}};
  EXPECT_FALSE(s.IstHsig(4)) << "rows of type 0 do not count";
}

}  // namespace
