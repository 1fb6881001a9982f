/*
 * Checks the list of translatable captions collected from windows, lines of the form
 * "Form.Component.Property = text", and its place in the exported language file. Probeform builds
 * a window with known components, and kProbeZeilen and kKindZeilen hold the lines expected from it
 * and from its child dialog. One test compares the collected lines directly, for given windows and
 * for all windows of the application; the other exports them behind the language table, then
 * decodes and splits the file to compare it line by line.
 */
#include "foundation/ui/FensterBeschriftungen.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "QtAnwendung.h"
#include "TempDir.h"
#include "foundation/Mehrsprachigkeit.h"
#include "foundation/Zeichensatz.h"

namespace {

// Returns the object with its own type, so creating, naming and adding it fit in one expression.
template <typename T>
T* Benannt(T* o, const char* name) {
  o->setObjectName(name);
  return o;
}

// A form with one of each kind of component, built the way the program's
// dialogs build theirs, plus parts that must write nothing.
struct Probeform {
  // The order in which the children are created matters, because the expected lines follow it. The
  // widgets have fenster as parent or ancestor and are deleted with it.
  Probeform() {
    fenster.setObjectName("FormProbe");
    auto* layout = new QVBoxLayout(&fenster);
    auto* ok = Benannt(new QPushButton("OK", &fenster), "ButtonOK");
    ok->setToolTip("Übernimmt die Werte");
    layout->addWidget(ok);
    layout->addWidget(Benannt(new QPushButton("Abbrechen", &fenster), "ButtonAbbrechen"));
    layout->addWidget(Benannt(new QLabel("Hinweis", &fenster), "LabelHinweis"));
    layout->addWidget(new QLabel("ohne Namen", &fenster));
    auto* form = new QFormLayout;
    // The edit has no caption of its own; its expected line takes the text of the row label,
    // "Autor-Name". The spin box in the next row is built the same way but has no line in the
    // expected list.
    form->addRow("Autor-Name", Benannt(new QLineEdit(&fenster), "LabeledEditVkAutor"));
    form->addRow("Zahl", Benannt(new QSpinBox(&fenster), "SpinEditZahl"));
    layout->addLayout(form);

    // A radio group consists of two objects: the box supplies the title and the QButtonGroup
    // inside it supplies the name. The expected lines therefore say RadioGroupModus, and
    // RadioGroupBoxModus does not appear.
    auto* modus = Benannt(new QGroupBox("Darstellung", &fenster), "RadioGroupBoxModus");
    auto* modusLayout = new QVBoxLayout(modus);
    auto* gruppe = Benannt(new QButtonGroup(modus), "RadioGroupModus");
    for (const char* text : {"Im Fenster", "Vollbild"}) {
      // Both buttons share one name. They are listed as Item lines of their group, told apart by
      // order, and get no Caption lines of their own.
      auto* knopf = Benannt(new QRadioButton(text, modus), "RadioModus");
      gruppe->addButton(knopf);
      modusLayout->addWidget(knopf);
    }
    layout->addWidget(modus);

    // A box without a button group: its title is listed under its own name and the radio button in
    // it as a separate component. The check box has no expected line.
    auto* sonst = Benannt(new QGroupBox("Sonstiges", &fenster), "GroupBoxSonstiges");
    auto* sonstLayout = new QVBoxLayout(sonst);
    sonstLayout->addWidget(Benannt(new QRadioButton("Nebel", sonst), "RadioButtonNebel"));
    sonstLayout->addWidget(Benannt(new QCheckBox("Regen", sonst), "CheckBoxRegen"));
    layout->addWidget(sonst);

    // The hint comes from the status tip here and from the tool tip for ActionDrucken.
    // ActionLeeren sets neither; Qt then returns the action's text as its tool tip, which must not
    // turn into a Hint line.
    auto* speichern = Benannt(new QAction("Speichern unter...", &fenster), "ActionSpeichern");
    speichern->setStatusTip("Speichert die Liste");
    Benannt(new QAction("Leeren", &fenster), "ActionLeeren");
    Benannt(new QAction("Drucken", &fenster), "ActionDrucken")->setToolTip("Druckt die Liste");

    // A child window is a window of its own.
    kind = Benannt(new QDialog(&fenster), "FormKind");
    // Installs itself as the dialog's layout, so kind->layout() is not null in the next line.
    new QVBoxLayout(kind);
    kind->layout()->addWidget(Benannt(new QPushButton("Schließen", kind), "ButtonSchliessen"));
  }
  QWidget fenster;
  QDialog* kind;
};

// The lines for fenster alone, in child order, with the empty line that closes a window. The child
// dialog's button is absent because it belongs to kKindZeilen.
const std::vector<std::string> kProbeZeilen = {
    "FormProbe.ButtonOK.Caption = OK",
    "FormProbe.ButtonOK.Hint = Übernimmt die Werte",
    "FormProbe.ButtonAbbrechen.Caption = Abbrechen",
    "FormProbe.LabelHinweis.Caption = Hinweis",
    "FormProbe.LabeledEditVkAutor.Caption = Autor-Name",
    "FormProbe.RadioGroupModus.Caption = Darstellung",
    "FormProbe.RadioGroupModus.Item = Im Fenster",
    "FormProbe.RadioGroupModus.Item = Vollbild",
    "FormProbe.GroupBoxSonstiges.Caption = Sonstiges",
    "FormProbe.RadioButtonNebel.Caption = Nebel",
    "FormProbe.ActionSpeichern.Caption = Speichern unter...",
    "FormProbe.ActionSpeichern.Hint = Speichert die Liste",
    "FormProbe.ActionLeeren.Caption = Leeren",
    "FormProbe.ActionDrucken.Caption = Drucken",
    "FormProbe.ActionDrucken.Hint = Druckt die Liste",
    "",
};

const std::vector<std::string> kKindZeilen = {"FormKind.ButtonSchliessen.Caption = Schließen", ""};

// Takes the first list by value, so appending to it leaves the caller's constant unchanged.
std::vector<std::string> Verbunden(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

TEST(FensterBeschriftungen, WritesEachKindOfComponentInChildOrder) {
  QtAnwendung();
  Probeform probe;
  EXPECT_EQ(FensterBeschriftungen({&probe.fenster}), kProbeZeilen);
  // Every window gets its closing empty line, one without captions too.
  QWidget leer;
  leer.setObjectName("FormLeer");
  // Windows passed explicitly keep the order of the argument. The unnamed empty string at the end
  // is all that leer contributes.
  EXPECT_EQ(FensterBeschriftungen({probe.kind, &leer}), Verbunden(kKindZeilen, {""}));

  // All windows of the application: by name, file dialogs left out.
  QFileDialog dateiDialog(&probe.fenster);
  dateiDialog.setObjectName("SaveDialogVk");
  const auto alle = FensterBeschriftungen();
  // Gives the index of a line, or alle.size() if it is absent. The assertion below rules that out
  // for the probe window, and a smaller index for the child then proves that it was found too.
  auto position = [&](const std::string& zeile) {
    return std::find(alle.begin(), alle.end(), zeile) - alle.begin();
  };
  const auto kind = position(kKindZeilen[0]);
  const auto probeAnfang = position(kProbeZeilen[0]);
  ASSERT_LT(probeAnfang, static_cast<std::ptrdiff_t>(alle.size()));
  // FormKind sorts before FormProbe, although it was created later and is a child of it.
  EXPECT_LT(kind, probeAnfang);
  EXPECT_TRUE(std::equal(kProbeZeilen.begin(), kProbeZeilen.end(), alle.begin() + probeAnfang));
  EXPECT_TRUE(std::none_of(alle.begin(), alle.end(),
                           [](const std::string& z) { return z.rfind("SaveDialogVk", 0) == 0; }));
}

TEST(FensterBeschriftungen, FollowTheTableInTheExport) {
  QtAnwendung();
  testsupport::TempDir dir;
  Probeform probe;
  TMehrsprachig tabelle;
  const auto datei = dir / "sprache.txt";
  ASSERT_TRUE(tabelle.Exportieren(datei.string(), FensterBeschriftungen({&probe.fenster, probe.kind})));

  const std::string inhalt = testsupport::readFile(datei);
  // In Windows-1252 the "Ü" is the single byte DC, and followed by "b" it cannot be valid UTF-8.
  EXPECT_FALSE(IstUtf8(inhalt));  // "Übernimmt" and "Schließen" in Windows-1252
  const std::string utf8 = Windows1252NachUtf8(inhalt);
  std::vector<std::string> zeilen;
  size_t start = 0;
  // Cuts the text at each CR LF. Afterwards start lies behind the last one, so its being equal to
  // the size shows that the file ends with a line break and no partial line was dropped.
  for (size_t p; (p = utf8.find("\r\n", start)) != std::string::npos; start = p + 2) {
    zeilen.push_back(utf8.substr(start, p - start));
  }
  EXPECT_EQ(start, utf8.size());
  const auto erwartet = Verbunden(kProbeZeilen, kKindZeilen);
  ASSERT_EQ(zeilen.size(), 1024 + erwartet.size());
  EXPECT_EQ(zeilen[1023].rfind("Rovu3DDEM.UnbekanntesDEM = ", 0), 0u);
  EXPECT_EQ(std::vector<std::string>(zeilen.begin() + 1024, zeilen.end()), erwartet);
}
