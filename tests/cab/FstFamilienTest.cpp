// A cab file with every member of the vigilance, door, wheel-slip and
// Trainguard families (the cab fuzzer's seed): each element creates its
// class, binds its display elements, runs a step and reads back the same.
#include <gtest/gtest.h>

#include <typeindex>

#include "FstTestLauf.h"
#include "MeldungsMitschnitt.h"
#include "TempDir.h"
#include "cab/RovuFstFunktionSchleuderschutz.h"
#include "cab/protection/RovuFstFunktionSifa.h"
#include "cab/RovuFstFunktionTuerSysteme.h"
#include "cab/RovuFstFunktionalitaetKombischalter.h"
#include "cab/RovuMelderBasis.h"
#include "cab/protection/RovuTrainguard.h"

namespace {

// The recorder is set up before the cab is loaded, so the check for zero messages covers both
// DateiLaden and Aktivieren.
TEST(FstFamilien, EveryMemberOfACabFileIsCreatedBoundAndWrittenBack) {
  fsttest::TFstTestLauf lauf;
  lauf.Ordner.write("familien.ftd", testsupport::readFile(std::string(ROVU_FIXTURES) + "/ftd/familien.ftd"));
  testsupport::MeldungsMitschnitt meldungen;
  TFuehrerstand fst;
  fst.DateiLaden("familien.ftd");
  // The list follows the order of the elements in the file, because entry i is compared with
  // Funktionen[i]. The fixed indices 1 and 6 and the back() further down rely on the same order,
  // so an element added to the seed needs its type at the same place here.
  const std::type_index erwartet[] = {
      typeid(TFstFunktionKombischalter), typeid(TFstFunktionSifaZeitZeit), typeid(TFstFunktionSifaZeitWeg),
      typeid(TFstFunktionSifaRZM), typeid(TFstFunktionSifa86), typeid(TFstFunktionSifa66),
      typeid(TFstFunktionTuerSystemICE), typeid(TFstFunktionTuerSystemSAT), typeid(TFstFunktionTuerSystemTAV),
      typeid(TFstFunktionTuerSystemSST), typeid(TFstFunktionTuerSystemTB0),
      typeid(TFstFunktionSchleuderschutzElektronisch), typeid(TFstFunktionSchleuderschutzDrosselung),
      typeid(TFstFunktionSchleuderschutzBremse), typeid(TTrainguard)};
  // Stops the test on a wrong count, since the loop and the indices below would otherwise read
  // past the end.
  ASSERT_EQ(fst.Funktionen.size(), std::size(erwartet));
  for (size_t i = 0; i < std::size(erwartet); ++i) {
    // typeid of the dereferenced pointer gives the object's own class, so a base class or a
    // sibling under the right element name fails too.
    EXPECT_EQ(std::type_index(typeid(*fst.Funktionen[i])), erwartet[i]) << i;
  }
  // Pictures are read when the view is entered, so the element pointers checked below are set only
  // after this call.
  fst.Aktivieren();
  EXPECT_EQ(meldungen.Anzahl(), 0u) << (meldungen.Anzahl() ? meldungen.Eintraege().front().text : "");
  auto* sifa = dynamic_cast<TSifaBasis*>(fst.Funktionen[1].get());
  auto* tueren = dynamic_cast<TFstFunktionTuerSystem2seitig*>(fst.Funktionen[6].get());
  auto* tg = dynamic_cast<TTrainguard*>(fst.Funktionen.back().get());
  ASSERT_TRUE(sifa && tueren && tg);
  EXPECT_NE(sifa->Lampenelement, nullptr);
  EXPECT_NE(tueren->Seitenwahlmelder, nullptr);
  EXPECT_NE(tg->Moduslampe, nullptr);
  EXPECT_NE(tg->Instrumente[2], nullptr);
  fst.Berechnen(10, 12, 5, 0, nullptr, false);
  TBediendaten bd;
  fst.BediendatenErmitteln(bd);
  EXPECT_EQ(bd.Zugkraftsperre, 1);  // the throttling protection while the wheels spin
  // Leaving the view drops the pictures but keeps the functions, so the cab is saved in the same
  // state as `wieder`, which is never activated.
  fst.Deaktivieren();
  ASSERT_EQ(fst.SpeichernDatei(Datenverzeichnis, "a.ftd", nullptr), XMLErgebnisOK);
  TFuehrerstand wieder;
  wieder.DateiLaden("a.ftd");
  ASSERT_EQ(wieder.SpeichernDatei(Datenverzeichnis, "b.ftd", nullptr), XMLErgebnisOK);
  // Two written files are compared, not the seed, whose layout may differ from the writer's.
  EXPECT_EQ(testsupport::readFile(lauf.Ordner / "a.ftd"), testsupport::readFile(lauf.Ordner / "b.ftd"));
  // The byte comparison alone would also pass if the first save had dropped a function, as the
  // second would then lack it as well.
  EXPECT_EQ(wieder.Funktionen.size(), std::size(erwartet));
}

}  // namespace
