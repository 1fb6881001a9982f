/*
 * Exercises the list of recently used files together with the menu actions that show it.
 * ActionsZuordnen fixes the number of places and binds the actions; after that each Hinzufuegen
 * reorders the entries and passes visibility, state, caption and hint to the actions. The
 * fixture's Aktion merely records what it is told. Registry and data folder are redirected for the
 * duration of a test.
 */
#include "foundation/RecentListe.h"

#include <gtest/gtest.h>

#include <memory>

#include "Globale.h"
#include "TempDir.h"
#include "foundation/RovuVerzeichnisse.h"

namespace {

struct Aktion : TRecentAktion {
  explicit Aktion(std::string n) : name(std::move(n)) {}
  std::string Name() const override { return name; }
  void Anzeigen(bool s, bool a, const std::string& b, const std::string& h) override {
    sichtbar = s, aktiv = a, beschriftung = b, hinweis = h;
  }
  std::string name;
  bool sichtbar = true, aktiv = true;
  std::string beschriftung, hinweis;
};

class RecentListeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 7; ++i) aktionen_.push_back(std::make_unique<Aktion>("Action_Recent_Fahrplan_" + std::to_string(i)));
    // This name and the next do not end in an underscore and a number, yet they are handed over
    // with the others.
    aktionen_.push_back(std::make_unique<Aktion>("Action_Recent_FahrplanX"));
    aktionen_.push_back(std::make_unique<Aktion>("Action_Oeffnen"));
    std::vector<TRecentAktion*> zeiger;
    // The list gets plain pointers; aktionen_ keeps ownership and is declared before liste_, so it
    // outlives it.
    for (auto& a : aktionen_) zeiger.push_back(a.get());
    liste_.ActionsZuordnen("Fahrplan", 6, zeiger);
  }

  testsupport::ScopedRegistryFolder registry_;
  testsupport::TempDir daten_;
  // Without the closing "/" on purpose: the list must cope with either form.
  testsupport::GlobalSetzen<std::string> datenordner_{Datenverzeichnis, daten_.path().string()};
  std::vector<std::unique_ptr<Aktion>> aktionen_;
  TRecentListe liste_{"Rorezar"};
};

}  // namespace

TEST_F(RecentListeFixture, NewestFirstNoDuplicatesAndTheSeventhDropsTheOldest) {
  // Unused places are empty strings, so the list has its full length from the start.
  EXPECT_EQ(liste_.Eintraege, std::vector<std::string>(6));
  EXPECT_FALSE(aktionen_[0]->sichtbar);
  EXPECT_EQ(aktionen_[0]->beschriftung, "1 ");
  EXPECT_FALSE(aktionen_[6]->sichtbar);  // beyond the list: hidden, no entry

  for (const char* f : {"a.fpn", "b.fpn", "Strecke\\c.fpn"}) liste_.Hinzufuegen(f);
  liste_.Hinzufuegen("A.FPN");  // already listed, other case: moves to the top
  // The newest spelling wins: "A.FPN" replaces "a.fpn".
  EXPECT_EQ(liste_.Eintraege, (std::vector<std::string>{"A.FPN", "Strecke\\c.fpn", "b.fpn", "", "", ""}));
  // Three entries plus four make seven for six places, so b.fpn, the oldest by now, falls out.
  for (const char* f : {"d.fpn", "e.fpn", "f.fpn", "g.fpn"}) liste_.Hinzufuegen(f);
  EXPECT_EQ(liste_.Eintraege,
            (std::vector<std::string>{"g.fpn", "f.fpn", "e.fpn", "d.fpn", "A.FPN", "Strecke\\c.fpn"}));
}

TEST_F(RecentListeFixture, ActionsShowTheEntriesAndAMissingFileIsDisabled) {
  daten_.write("strecke/c.fpn", "<Rovu/>");
  liste_.Hinzufuegen("fehlt.fpn");
  liste_.Hinzufuegen("Strecke\\C.fpn");
  EXPECT_TRUE(aktionen_[0]->sichtbar);
  // The file on disk is "strecke/c.fpn". It is found although the entry differs in case and
  // separator.
  EXPECT_TRUE(aktionen_[0]->aktiv);
  EXPECT_EQ(aktionen_[0]->beschriftung, "&1 C.fpn");
  EXPECT_EQ(aktionen_[0]->hinweis, "Strecke/C.fpn");  // as the user writes paths; the list keeps "\\"
  EXPECT_TRUE(aktionen_[1]->sichtbar);
  EXPECT_FALSE(aktionen_[1]->aktiv);
  EXPECT_EQ(aktionen_[1]->beschriftung, "&2 fehlt.fpn");
  EXPECT_FALSE(aktionen_[2]->sichtbar);

  // Kept from one run to the next.
  liste_.Speichern(false);
  TRecentListe wieder("Rorezar");
  std::vector<TRecentAktion*> zeiger{aktionen_[0].get(), aktionen_[1].get()};
  // Name and number of places must be set before Laden can fill them. Two actions are enough for
  // six entries.
  wieder.ActionsZuordnen("Fahrplan", 6, zeiger);
  wieder.Laden(false);
  EXPECT_EQ(wieder.Eintraege, liste_.Eintraege);
}

TEST(RecentListe, AListWithoutPlacesKeepsNothing) {
  TRecentListe liste("Rorezar");
  liste.ActionsZuordnen("Fahrplan", 0, {});
  // With no places there is nothing to push out, and the call must leave the list empty.
  liste.Hinzufuegen("a.fpn");
  EXPECT_TRUE(liste.Eintraege.empty());
}
