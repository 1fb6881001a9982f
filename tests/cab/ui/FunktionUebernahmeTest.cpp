// The cab functions with a take-over of their own take their page's values
// back themselves: the value typed on the page reaches the function, the
// function counts as changed in its cab file and its tree node shows the new
// name; a page that goes is forgotten.
#include <gtest/gtest.h>

#include <QTabWidget>
#include <functional>
#include <string>

#include "FstEditorTestHilfen.h"
#include "cab/RovuFstFunktionTextmelder.h"
#include "cab/protection/RovuPZB_IndusiI54.h"
#include "cab/ui/FstEditorSeiten.h"
#include "ui/EditorTestHilfen.h"

namespace {

// The editor's tree: remembers the text of the one node.
class TBaumAttrappe : public TFstFunktionBaum {
 public:
  TFstBaumknoten* KnotenHinzufuegen(const std::string& text, int32_t, TFstFunktionBasis*) override {
    Text = text;
    return reinterpret_cast<TFstBaumknoten*>(&Text);
  }
  void KnotenTextSetzen(TFstBaumknoten*, const std::string& text) override { Text = text; }
  std::string Text;
};

struct TFall {
  const char* name;
  TFstFunktionBasis& funktion;
  std::function<void()> uebernehmen;
  std::function<std::string()> element;  // the element name the page sets
  QString feldName, feldElement;
};

class FunktionUebernahme : public ::testing::Test {
 protected:
  void Pruefen(const TFall& f) {
    SCOPED_TRACE(f.name);
    TBaumAttrappe baum;
    f.funktion.BaumknotenErzeugen(baum);
    f.funktion.EditorSeiteErzeugen(seiten_);
    editortest::Tippen(fsteditortest::Eingabe(tabs_, f.feldName), "Neuer Name");
    editortest::Tippen(fsteditortest::Eingabe(tabs_, f.feldElement), "LM2");
    f.funktion.TRovuXMLObjekt::Geaendert = false;
    f.uebernehmen();
    EXPECT_EQ(f.funktion.Name, "Neuer Name");
    EXPECT_EQ(f.element(), "LM2");
    EXPECT_TRUE(f.funktion.TRovuXMLObjekt::Geaendert);
    EXPECT_EQ(baum.Text, "Neuer Name");

    // Without its page the function keeps its values.
    seiten_.Leeren();
    f.funktion.Name = "Alt";
    f.uebernehmen();
    EXPECT_EQ(f.funktion.Name, "Alt");
    f.funktion.Baum = nullptr;
  }

  // The application comes before the pages.
  bool qt_ = (QtAnwendung(), true);
  QTabWidget tabs_;
  TFstEditorListen listen_{{"LM1", "LM2"}, {}};
  TFstEditorSeitenQt seiten_{&tabs_, listen_};
};

TEST_F(FunktionUebernahme, TextIndicatorTakesItsPageOver) {
  TFstFunktionTextmelder t;
  Pruefen({"text indicator", t, [&t] { t.EditorUebernehmen(); }, [&t] { return t.NameLM; }, "Bezeichnung",
           "Grafisches Melder-Element"});
  EXPECT_EQ(t.Editorseite, nullptr);
}

TEST_F(FunktionUebernahme, TrainProtectionTakesItsBaseDataOver) {
  TIndusiI54 z;
  Pruefen({"PZB", z, [&z] { z.EditorUebernehmen(); }, [&z] { return z.NameWachsam; }, "Name", "Schalter Wachsam"});
  EXPECT_EQ(z.Editorseite, nullptr);
}

}  // namespace
