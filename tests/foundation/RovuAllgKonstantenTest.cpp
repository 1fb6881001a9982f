/*
 * Pins the constant tables to their sizes and to sample rows, so that an inserted, dropped or
 * moved row is noticed before stored indices change their meaning. The tests of the large tables
 * assert the size first and then read fixed rows, while sixteen small tables share one loop over
 * two parallel arrays. Two functions are exercised as well: EreignisZeile, which turns an event
 * number into a row index, and SpurweiteText, which words a gauge. The tests share no changing
 * state and need no order among themselves.
 */
#include "foundation/RovuAllgKonstanten.h"

#include <gtest/gtest.h>

#include <string>

// Rows at both ends and in the middle of each table: a shifted or dropped row
// changes the meaning of every stored index behind it.
TEST(RovuAllgKonstanten, DateiTypenRows) {
  // ASSERT ends the test on a wrong size, because the rows read below go up to index 53 and would
  // lie outside a shorter table.
  ASSERT_EQ(DateiTypen.size(), 54u);
  const auto& erste = DateiTypen[0];
  EXPECT_EQ(erste.Endung, "st2");
  EXPECT_EQ(erste.Filter, "(*.st2)|*.st2");
  EXPECT_EQ(erste.DateiTyp, "Gleisplan");
  EXPECT_EQ(erste.Flags, 0x5D01);

  EXPECT_EQ(DateiTypen[34].Beschreibung, "Rovu 2-Massentausch");
  EXPECT_EQ(DateiTypen[43].Endung, "*");
  EXPECT_EQ(DateiTypen[43].Filter, "(*.*)|*.*");
  EXPECT_EQ(DateiTypen[43].DateiVersion, "");
  // A filter holds its caption before the bar and the file patterns after it. Row 9 shows that
  // several patterns are parted by a semicolon and a blank, while the caption names just the
  // first.
  EXPECT_EQ(DateiTypen[9].Filter, "(*.rv.fzg)|*.rv.fzg; *.link.txt");
  EXPECT_EQ(DateiTypen[25].Beschreibung, "Stützmauer");

  const auto& letzte = DateiTypen[53];
  EXPECT_EQ(letzte.Endung, "trn.xml");
  EXPECT_EQ(letzte.DateiTyp, "FahrzeugVarianten");
  EXPECT_EQ(letzte.MinDateiVersion, "A.0");
  EXPECT_EQ(letzte.Flags, 0x7F01);

  // The layout files: written as "A.1", the program itself is at "A.0".
  for (int i : {29, 30, 31, 32, 44}) {
    EXPECT_EQ(DateiTypen[i].DateiVersion, "A.1") << i;
    EXPECT_EQ(DateiTypen[i].ExeDateiVersion, "A.0") << i;
  }
}

TEST(RovuAllgKonstanten, EreignisseAreFoundByNumber) {
  ASSERT_EQ(EreignisDefinitionen.size(), 58u);
  EXPECT_EQ(EreignisDefinitionen[0].Er, 1);
  EXPECT_EQ(EreignisDefinitionen[0].WertArt, ErWert_Geschwindigkeit);
  EXPECT_EQ(EreignisDefinitionen[0].WertBedeutung, "Geschwindigkeitsangabe");
  EXPECT_EQ(EreignisDefinitionen[57].Er, 4003);
  EXPECT_EQ(EreignisDefinitionen[57].Name, "GNT-Indusi-Unterdrückung");
  EXPECT_EQ(EreignisDefinitionen[53].Flags, 0x308);

  // Pairs an event number with the row expected from EreignisZeile, or with -1 where the table has
  // no such event. The table is not sorted by number: 1000002 stands in row 1 but 27 in row 26,
  // and 39 in row 28 comes before 38 in row 30. A lookup by halving the range would therefore miss
  // events.
  struct Fall {
    int32_t er;
    int zeile;
  } faelle[] = {{1, 0},      {1000002, 1}, {1000007, 6}, {1000012, 11}, {1000027, 25}, {27, 26},
                {39, 28},    {38, 30},     {1003001, 47}, {4003, 57},   {3045, -1},    {2, -1},
                {0, -1},     {-1, -1}};
  for (const auto& f : faelle) EXPECT_EQ(EreignisZeile(f.er), f.zeile) << f.er;

  // 1000027 is one of the known numbers above, in row 25, so the result can serve as an index
  // directly. For a number that may be unknown, -1 has to be ruled out first.
  const auto& bue = EreignisDefinitionen[EreignisZeile(1000027)];
  EXPECT_EQ(bue.Name, "Bahnübergang öffnen");
  EXPECT_EQ(bue.WertArt, ErWert_Ganzzahl);
  EXPECT_EQ(bue.TextBedeutung, "Moduldatei");
  EXPECT_EQ(EreignisDefinitionen[EreignisZeile(32)].WertBedeutung, ">0: Anhalteabstand für Einblendung");
}

TEST(RovuAllgKonstanten, PhysikGroessenRows) {
  ASSERT_EQ(PhysikGroessenDefinitionen.size(), 103u);
  EXPECT_EQ(PhysikGroessenDefinitionen[0].Name, "keine Funktion");
  EXPECT_EQ(PhysikGroessenDefinitionen[0].Einheit, "");
  EXPECT_EQ(PhysikGroessenDefinitionen[0].Bemerkung, "Nicht sinnvoll zu verwenden");
  EXPECT_EQ(PhysikGroessenDefinitionen[17].Name, "Uhrzeit Minute");
  EXPECT_EQ(PhysikGroessenDefinitionen[17].Einheit, "Min.");
  EXPECT_EQ(PhysikGroessenDefinitionen[25].Name, "Zurückgelegter Gesamtweg ");  // trailing blank kept
  EXPECT_EQ(PhysikGroessenDefinitionen[79].Einheit, "m/s²");
  EXPECT_EQ(PhysikGroessenDefinitionen[96].Bemerkung, "aus/an/Zwangsbremsung");
  EXPECT_EQ(PhysikGroessenDefinitionen[102].Name, "Status Türen");
}

TEST(RovuAllgKonstanten, KombischalterFunktionenRows) {
  // The row index doubles as the function code: row 30 takes a gear number, and code 30 writes
  // Gangwahl in RovuBediendatenTest.cpp. A row inserted in the middle would put the names out of
  // step with those codes.
  ASSERT_EQ(KombischalterFunktionen.size(), 80u);
  EXPECT_EQ(KombischalterFunktionen[0].Name, "Nichts");
  EXPECT_EQ(KombischalterFunktionen[0].Parameter, "");
  EXPECT_EQ(KombischalterFunktionen[21].Name, "HllFuellen");
  EXPECT_EQ(KombischalterFunktionen[21].Anzeige, "Hll Füllen");
  EXPECT_EQ(KombischalterFunktionen[30].Parameter, "Gang-Nummer");
  EXPECT_EQ(KombischalterFunktionen[77].Anzeige, "Individuell 20");
  EXPECT_EQ(KombischalterFunktionen[79].Name, "LuftpresserAus");
  EXPECT_EQ(KombischalterFunktionen[79].Parameter, "0/1");
}

TEST(RovuAllgKonstanten, BefehlswertnamenRows) {
  ASSERT_EQ(Befehlswertnamen.size(), 95u);
  EXPECT_EQ(Befehlswertnamen[0], "Unbestimmt");
  // The suffix is written _up here but _Up in row 94. The comparison is exact, so evening out the
  // case in the table breaks the test.
  EXPECT_EQ(Befehlswertnamen[40], "StufenschalterAuf_up");
  EXPECT_EQ(Befehlswertnamen[47], "PZBWachsam_Down");
  EXPECT_EQ(Befehlswertnamen[94], "FunkSprechknopf_Up");
}

TEST(RovuAllgKonstanten, SmallNameTables) {
  struct Fall {
    std::string_view tabelle;
    size_t groesse;
    std::string_view erster, mittlerer, letzter;
  };
  // The middle row of each table is picked by its index here.
  const Fall faelle[] = {
      {"AnkerKategorien", AnkerKategorien.size(), AnkerKategorien.front().Name, AnkerKategorien[1].Name,
       AnkerKategorien.back().Name},
      {"LODStufen", LODStufen.size(), LODStufen.front(), LODStufen[2], LODStufen.back()},
      {"FahrleitungsTypen", FahrleitungsTypen.size(), FahrleitungsTypen.front(), FahrleitungsTypen[3],
       FahrleitungsTypen.back()},
      {"BeleuchtungsTypen", BeleuchtungsTypen.size(), BeleuchtungsTypen.front(), BeleuchtungsTypen[1],
       BeleuchtungsTypen.back()},
      {"SignalFlags", SignalFlags.size(), SignalFlags.front(), SignalFlags[2], SignalFlags.back()},
      {"SignalTypen", SignalTypen.size(), SignalTypen.front(), SignalTypen[7], SignalTypen.back()},
      {"Ls3Typen", Ls3Typen.size(), Ls3Typen.front(), Ls3Typen[12], Ls3Typen.back()},
      {"GelaendeformerTypen", GelaendeformerTypen.size(), GelaendeformerTypen.front(), GelaendeformerTypen[2],
       GelaendeformerTypen.back()},
      {"SchwierigkeitsgradOptionen", SchwierigkeitsgradOptionen.size(), SchwierigkeitsgradOptionen.front(),
       SchwierigkeitsgradOptionen[4], SchwierigkeitsgradOptionen.back()},
      {"TuerSysteme", TuerSysteme.size(), TuerSysteme.front(), TuerSysteme[3], TuerSysteme.back()},
      {"StreckenFlags", StreckenFlags.size(), StreckenFlags.front(), StreckenFlags[2], StreckenFlags.back()},
      {"AnimationsFunktionen", AnimationsFunktionen.size(), AnimationsFunktionen.front(), AnimationsFunktionen[7],
       AnimationsFunktionen.back()},
      {"Programmdaten", Programmdaten.size(), Programmdaten.front().Name, Programmdaten[2].Name,
       Programmdaten.back().Name},
      {"Rechenoperationen", Rechenoperationen.size(), Rechenoperationen.front(), Rechenoperationen[3],
       Rechenoperationen.back()},
      {"EditorJoystickAchsen", EditorJoystickAchsen.size(), EditorJoystickAchsen.front(), EditorJoystickAchsen[5],
       EditorJoystickAchsen.back()},
      {"AnkerTypen", AnkerTypen.size(), AnkerTypen.front().Name, AnkerTypen[9].Name, AnkerTypen.back().Name},
  };
  // Row i here belongs to row i of faelle. The name in tabelle is not compared and just labels a
  // failure, so a new table must be added at the same position in both arrays.
  const Fall erwartet[] = {
      {"AnkerKategorien", 3, "Allgemein", "Fahrleitung", "Markerfähnchen"},
      {"LODStufen", 4, "Level 0 (Vitrinenmodus)", "Level 2", "Level 3"},
      {"FahrleitungsTypen", 7, "ohne", "25 kV, 50 Hz", "3 kV, Gleichstrom"},
      {"BeleuchtungsTypen", 3, "Schattenwurf", "Schatten-Empfang", "Licht-Empfang"},
      {"SignalFlags", 4, "Fahrwegsignal wirkt auf beide Fahrtrichtungen", "Rangiersignal bei Zugfahrstraße umstellen",
       "Signal enthält Bahnübergangssteuerung"},
      {"SignalTypen", 15, "Unbestimmt", "Einfahrsignal", "Sonstiges"},
      {"Ls3Typen", 25, "Nicht näher spezifiziert", "Wasser", "Schlusslicht hinten"},
      {"GelaendeformerTypen", 9, "Ignorieren", "Anschluß oben", "Wald"},
      {"SchwierigkeitsgradOptionen", 9, "Keine Ersatzsignale", "Kein Türschließverfahren",
       "Automatische Indusi-Wachsambedienung"},
      {"TuerSysteme", 6, "Ohne", "TAV", "ICE"},
      {"StreckenFlags", 5, "Tunnel", "Weichenbausatz", "Keine Schulter links"},
      {"AnimationsFunktionen", 15, "undefiniert/signalgesteuert", "Gleiskrümmung Fahrzeugende", "Neigetechnik"},
      {"Programmdaten", 5, "keine Funktion", "Aktuelle Zugnummer", "Transfer der Buchfahrplandatei"},
      {"Rechenoperationen", 6, "Addition", "Division", "Logisches UND"},
      {"EditorJoystickAchsen", 11, "Vor/zurück", "Auf Gleis vor/zurück", "Mausklick"},
      {"AnkerTypen", 19, "Allgemein", "Abspannung Fahrdraht", "Anbaupunkt Stromleitung"},
  };
  // The bound comes from faelle and is used for both arrays, so erwartet must not have fewer rows.
  // Some sizes compared here, such as 15 for SignalTypen and 19 for AnkerTypen, are expected again
  // of the list functions in RovuAllgemeinTest.cpp, so a new row means changing both places.
  for (size_t i = 0; i < std::size(faelle); ++i) {
    EXPECT_EQ(faelle[i].groesse, erwartet[i].groesse) << erwartet[i].tabelle;
    EXPECT_EQ(faelle[i].erster, erwartet[i].erster) << erwartet[i].tabelle;
    EXPECT_EQ(faelle[i].mittlerer, erwartet[i].mittlerer) << erwartet[i].tabelle;
    EXPECT_EQ(faelle[i].letzter, erwartet[i].letzter) << erwartet[i].tabelle;
  }

  EXPECT_EQ(SchwierigkeitsgradOptionen[2], "Kein restriktiver Modus der PZB90 ");  // trailing blank kept
  EXPECT_EQ(Ls3Typen[15], "Dummy (im Simulator unsichtbar)");
  // Indexing with the constant ties the enumeration to the table: the test fails if one of them
  // gains an entry before this one without the other.
  EXPECT_EQ(AnimationsFunktionen[AniFkt_StromabnC], "Stromabnehmer C");
  EXPECT_EQ(AniFkt_Neigetechnik, 14);
  EXPECT_EQ(Programmdaten[3].Bemerkung, "0: Aktiv, 1: Pause");
  EXPECT_EQ(Programmdaten[1].Bemerkung, "");
}

TEST(RovuAllgKonstanten, AnkerTypenCarryTheirCategory) {
  // Kind 15 belongs to the catenary although 14 between them does not.
  struct Fall {
    size_t art;
    // Matches the row index in AnkerKategorien, where 0 is "Allgemein" and 1 is "Fahrleitung".
    uint8_t kategorie;
    std::string_view name;
  } faelle[] = {{0, 0, "Allgemein"},
                {1, 1, "Fahrdraht"},
                {13, 1, "Anbaupunkt Anker"},
                {14, 0, "Anbaupunkt Hektometertafel"},
                {15, 1, "Anbaupunkt Speiseleitung"},
                {18, 0, "Anbaupunkt Stromleitung"}};
  for (const auto& f : faelle) {
    // Nr has to equal the row index; otherwise taking a kind's number as the index would deliver
    // another kind.
    EXPECT_EQ(AnkerTypen[f.art].Nr, f.art);
    EXPECT_EQ(AnkerTypen[f.art].Kategorie, f.kategorie) << f.art;
    EXPECT_EQ(AnkerTypen[f.art].Name, f.name);
  }
}

TEST(RovuAllgKonstanten, NumericTablesAndConstants) {
  // The voltages run parallel to FahrleitungsTypen and are in volts: row 0 is "ohne" with 0, and
  // row 6 is "3 kV, Gleichstrom" with 3000. Reordering one table means reordering the other.
  EXPECT_EQ(Fahrleitungsspannungen[0], 0);
  EXPECT_EQ(Fahrleitungsspannungen[2], 15000);
  EXPECT_EQ(Fahrleitungsspannungen[6], 3000);
  EXPECT_EQ(MaxMotorspannungen[0], 0);
  EXPECT_EQ(MaxMotorspannungen[1], 500);
  EXPECT_EQ(MaxMotorspannungen[5], 1200);
  EXPECT_EQ(MaxMotorspannungen[6], 3000);
  EXPECT_FLOAT_EQ(Spurweiten[0], 1.435f);
  EXPECT_FLOAT_EQ(Spurweiten[1], 1.0f);
  // The gauge is held in metres and worded in whole millimetres. 1.435f is stored as about
  // 1.43499994, so cutting off the decimals of the exact product would give 1434; the text has to
  // come out rounded.
  EXPECT_EQ(SpurweiteText(Spurweiten[0]), "1435 mm");
  EXPECT_EQ(SpurweiteText(Spurweiten[1]), "1000 mm");
  EXPECT_EQ(SpurweiteText(Spurweiten[2]), "900 mm");
  EXPECT_FLOAT_EQ(PiSingle, 3.14159265f);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(EinheitsMatrix.m[r][c], r == c ? 1.0f : 0.0f);
  }
}
