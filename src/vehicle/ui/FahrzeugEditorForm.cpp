/*
 * Shows the components of one vehicle file in a tree and the editor pages of the selected one
 * beside it. Loading lets each component create its own node through KnotenHinzufuegen; selecting
 * a node then clears the pages and asks its component to build new ones. Nodes and pages point to
 * components owned by Fahrzeug, so they have to be cleared before the vehicle is replaced or
 * destroyed.
 */
#include "vehicle/ui/FahrzeugEditorForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/SpeicherDialoge.h"
#include "vehicle/RovuAntriebsmodellBasis.h"
#include "vehicle/RovuBremseBasis.h"
#include "vehicle/RovuExterneDatei.h"
#include "vehicle/RovuFahrzeug.h"
#include "vehicle/RovuFahrzeugGrunddaten.h"
#include "vehicle/RovuFahrzeugSound.h"
#include "vehicle/RovuFahrzeugVariante.h"
#include "vehicle/ui/KomponentenFrame.h"
#include "vehicle/ui/KomponentenSeiten.h"

// The editor's tree nodes.
class TBaumknoten : public QTreeWidgetItem {
 public:
  explicit TBaumknoten(QTreeWidgetItem* eltern) : QTreeWidgetItem(eltern) {}
  // Not owned. It is valid as long as the loaded vehicle is, which is why Laden clears the tree
  // before replacing the vehicle.
  TFahrzeugBasisKomponente* Komponente = nullptr;
};

TFormFahrzeugEditor::TFormFahrzeugEditor(QWidget* eltern) : QWidget(eltern) {
  setObjectName("FormFahrzeugEditor");
  setWindowTitle(QStringLiteral("Fahrzeug-Editor"));
  auto* haupt = new QVBoxLayout(this);
  auto* teiler = new QSplitter(this);
  Baum = new QTreeWidget(teiler);
  Baum->setHeaderHidden(true);
  // Long captions (a variant's names, a brake's full name) are never cut:
  // the tree scrolls sideways instead.
  Baum->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  Baum->header()->setStretchLastSection(false);
  Seiten = new QTabWidget(teiler);
  teiler->addWidget(Baum);
  teiler->addWidget(Seiten);
  teiler->setStretchFactor(1, 1);
  haupt->addWidget(teiler, 1);
  ButtonSpeichern = new QPushButton(QStringLiteral("Speichern"), this);
  haupt->addWidget(ButtonSpeichern, 0, Qt::AlignRight);
  EditorSeiten = std::make_unique<TFahrzeugEditorSeiten>(Seiten);
  connect(ButtonSpeichern, &QPushButton::clicked, this, [this] { Speichern(); });
  connect(Baum, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* k) {
    // The root is a plain tree item, so the cast yields null for it, as it does when nothing is
    // current. Both cases empty the pages.
    auto* knoten = dynamic_cast<TBaumknoten*>(k);
    KomponenteZeigen(knoten ? knoten->Komponente : nullptr);
  });
  resize(1000, 700);
}

TFormFahrzeugEditor::~TFormFahrzeugEditor() {
  // The pages refer to the vehicle's components: they go first.
  EditorSeiten->Leeren();
}

bool TFormFahrzeugEditor::Laden(const std::string& dateiname) {
  EditorSeiten->Leeren();
  Baum->clear();
  // The file is read into a separate object, so the held vehicle and file name are replaced only
  // after a successful read.
  auto f = std::make_unique<TFahrzeug>();
  if (f->LadenDatei(Datenverzeichnis, dateiname, nullptr) != XMLErgebnisOK) return false;
  Fahrzeug = std::move(f);
  dateiname_ = dateiname;
  // The root must exist before the components are asked for their nodes, because KnotenHinzufuegen
  // hangs them under it. The order of the calls below is the order in the tree.
  wurzel_ = new QTreeWidgetItem(Baum, {QText(DateinameAnzeigen(dateiname))});
  auto knoten = [this](auto& liste) {
    for (auto& k : liste) k->BaumknotenErzeugen(*this);
  };
  knoten(Fahrzeug->Varianten);
  knoten(Fahrzeug->Grunddaten);
  knoten(Fahrzeug->Bremsen);
  knoten(Fahrzeug->Antriebe);
  knoten(Fahrzeug->ExterneDateien);
  knoten(Fahrzeug->Individuelle);
  knoten(Fahrzeug->Sounds);
  wurzel_->setExpanded(true);
  return true;
}

bool TFormFahrzeugEditor::Speichern() {
  return Fahrzeug && EditorSpeichern(this, *Fahrzeug, Datenverzeichnis, dateiname_);
}

void TFormFahrzeugEditor::KomponenteZeigen(TFahrzeugBasisKomponente* komponente) {
  EditorSeiten->Leeren();
  if (!komponente || !Fahrzeug) return;
  TEditorKontext kontext;
  // The first base data entry supplies top speed and mass as context for the pages. A vehicle
  // without base data leaves the context at its defaults.
  if (!Fahrzeug->Grunddaten.empty()) {
    kontext.Hoechstgeschwindigkeit = Fahrzeug->Grunddaten.front()->spMax;
    kontext.Masse = Fahrzeug->Grunddaten.front()->Masse;
  }
  komponente->EditorSeiteErzeugen(*EditorSeiten, kontext);
}

// The tree owns the returned node. A caller that keeps it for KnotenTextSetzen must drop it once
// the tree is cleared.
TBaumknoten* TFormFahrzeugEditor::KnotenHinzufuegen(const std::string& text, int32_t, TFahrzeugBasisKomponente* k) {
  auto* knoten = new TBaumknoten(wurzel_);
  knoten->setText(0, QText(text));
  knoten->Komponente = k;
  return knoten;
}

void TFormFahrzeugEditor::KnotenTextSetzen(TBaumknoten* knoten, const std::string& text) {
  if (knoten) knoten->setText(0, QText(text));
}
