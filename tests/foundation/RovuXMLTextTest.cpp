// The texts of a read item stand in for strings wherever reading code uses
// them: compared, converted, joined and kept.
#include "foundation/RovuXMLText.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/RovuAllgKonstanten.h"

namespace {

std::string AlsString(const std::string& s) { return s; }
size_t AlsView(std::string_view s) { return s.size(); }

}  // namespace

TEST(RovuXMLText, ReadsLikeAString) {
  const std::string zeile = "Laenge=12.5";
  const TXMLText name(std::string_view(zeile).substr(0, 6));
  const std::string laenge = "Laenge";

  // Compared with every kind of text, either side.
  EXPECT_TRUE(name == "Laenge");
  EXPECT_TRUE("Laenge" == name);
  EXPECT_TRUE(name == laenge);
  EXPECT_TRUE(laenge == name);
  EXPECT_TRUE(name == std::string_view("Laenge"));
  EXPECT_TRUE(name != "Laeng");
  EXPECT_TRUE(name == TXMLText("Laenge"));
  EXPECT_TRUE(name < "Lb");
  EXPECT_TRUE(laenge >= name);

  // Converted where a string or a view is taken, copied where kept.
  std::string kopie = name;
  EXPECT_EQ(kopie, "Laenge");
  kopie = TXMLText("x");
  EXPECT_EQ(kopie, "x");
  EXPECT_EQ(AlsString(name), "Laenge");
  EXPECT_EQ(AlsView(name), 6u);
  std::vector<std::string> liste;
  liste.push_back(name);
  liste.emplace_back(name);
  EXPECT_EQ(liste, (std::vector<std::string>{"Laenge", "Laenge"}));
  std::map<std::string, int> karte{{"Laenge", 7}};
  EXPECT_EQ(karte.find(name)->second, 7);
  kopie += name;
  EXPECT_EQ(kopie, "xLaenge");

  // Joined as strings join, and chosen against strings in a condition.
  EXPECT_EQ("\"" + name + "\" = " + laenge + '!', "\"Laenge\" = Laenge!");
  EXPECT_EQ(name + name, "LaengeLaenge");
  EXPECT_EQ(std::string(kopie.empty() ? std::string("leer") : name), "Laenge");

  // The members reading code uses.
  EXPECT_EQ(name.size(), 6u);
  EXPECT_EQ(name.substr(1, 3), "aen");
  EXPECT_EQ(name.find("en"), 2u);
  EXPECT_EQ(name.compare(0, 2, "La"), 0);
  EXPECT_TRUE(name.starts_with("La"));
  EXPECT_EQ(name.back(), 'e');
  std::ostringstream aus;
  aus << name;
  EXPECT_EQ(aus.str(), "Laenge");
}

TEST(RovuXMLText, AKeptAttributeOwnsItsTextsAndReadsAsAnItem) {
  std::string name = "Name", wert = "Wert";
  const TParse item{TXMLText(std::string_view(name)), TXMLText(std::string_view(wert))};
  const TXMLAttribut kept = item;
  name = "xxxx";
  wert = "yyyy";
  EXPECT_EQ(kept.Name, "Name");
  EXPECT_EQ(kept.Wert, "Wert");
  const TParse wieder = kept;
  EXPECT_EQ(wieder.Name, "Name");
  EXPECT_EQ(wieder.Wert, "Wert");
}
