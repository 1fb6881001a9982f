/*
 * Opens a cab file in a window of tree, picture and property pages, and saves it again. The tree
 * leads: its current node decides which pages are built, and a click in the picture goes through
 * the tree as well. Pages refer to objects of the loaded cab, so they are emptied before the cab
 * is replaced or destroyed. A separate function registers the editor with the vehicle pages and
 * supplies the font generator's file dialog.
 */
#include "cab/ui/FstEditorForm.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "cab/RovuFstFunktionalitaetKombischalter.h"
#include "cab/RovuFuehrerstand.h"
#include "cab/RovuInstrument.h"
#include "cab/ui/FstEditorBild.h"
#include "cab/ui/FstEditorSeiten.h"
#include "engine3d/Rovu3DFont.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/DateiDialogVk.h"
#include "foundation/ui/SpeicherDialoge.h"
#include "vehicle/ui/FahrzeugFrames.h"

// The editor's tree nodes: a function or a display element.
class TFstBaumknoten : public QTreeWidgetItem {
 public:
  explicit TFstBaumknoten(QTreeWidgetItem* eltern) : QTreeWidgetItem(eltern) {}
  // KnotenHinzufuegen fills Funktion, while nodes of display elements get Element and Grafik
  // instead. Branch headings are plain QTreeWidgetItems, for which a cast to this class yields
  // null.
  TFstFunktionBasis* Funktion = nullptr;
  TInstrument* Element = nullptr;
  TFuehrerstandsgrafik* Grafik = nullptr;
};

TFormFstEditor::TFormFstEditor(QWidget* eltern) : QWidget(eltern) {
  setObjectName("FormFstEditor");
  setWindowTitle(QStringLiteral("Führerstand-Editor"));
  auto* haupt = new QVBoxLayout(this);
  auto* teiler = new QSplitter(this);
  Baum = new QTreeWidget(teiler);
  Baum->setHeaderHidden(true);
  // Long captions (a variant's names, a brake's full name) are never cut:
  // the tree scrolls sideways instead.
  Baum->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  Baum->header()->setStretchLastSection(false);
  auto* rechts = new QSplitter(Qt::Vertical, teiler);
  Bild = new TFstEditorBild(rechts);
  Seiten = new QTabWidget(rechts);
  rechts->addWidget(Bild);
  rechts->addWidget(Seiten);
  // The pages keep most of the height; the picture can be pulled larger.
  rechts->setStretchFactor(1, 1);
  rechts->setSizes({300, 600});
  teiler->addWidget(Baum);
  teiler->addWidget(rechts);
  teiler->setStretchFactor(1, 1);
  haupt->addWidget(teiler, 1);
  ButtonSpeichern = new QPushButton(QStringLiteral("Speichern"), this);
  haupt->addWidget(ButtonSpeichern, 0, Qt::AlignRight);
  EditorSeiten = std::make_unique<TFstEditorSeitenQt>(Seiten, Listen);
  connect(ButtonSpeichern, &QPushButton::clicked, this, [this] { Speichern(); });
  // A click in the picture chooses the element's tree node and pages; a
  // drag shows the moved points on them.
  Bild->Gewaehlt = [this](TInstrument* element) {
    QTreeWidgetItem* knoten = ElementKnoten(element);
    // A click on nothing leaves the tree and the pages as they are.
    if (!knoten) return;
    // Choosing the node runs ElementZeigen at once, which would select this element alone and undo
    // a group built with Ctrl. The flag keeps the picture's selection.
    ausBild_ = true;
    Baum->setCurrentItem(knoten);
    ausBild_ = false;
  };
  Bild->Verschoben = [this] {
    // The frames hold the values they were last filled with, so they are read anew from the moved
    // elements.
    for (TKomponentenFrame* f : EditorSeiten->Frames) f->Fuellen();
  };
  connect(Baum, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* k) {
    auto* knoten = dynamic_cast<TFstBaumknoten*>(k);
    if (knoten && knoten->Element) {
      ElementZeigen(knoten);
    } else {
      // Headings and an emptied tree arrive here as null, which just clears the pages.
      FunktionZeigen(knoten ? knoten->Funktion : nullptr);
    }
  });
  resize(1000, 900);
}

TFormFstEditor::~TFormFstEditor() {
  // The pages refer to the cab's functions: they go first.
  EditorSeiten->Leeren();
}

bool TFormFstEditor::Laden(const std::string& dateiname) {
  // The pages go before the tree and the old cab. The new cab is read into `f` and takes the old
  // one's place only after reading succeeded.
  EditorSeiten->Leeren();
  EditorSeiten->Arbeitskopien.clear();
  Baum->clear();
  // Clearing the tree has deleted this item, so the pointer must not be kept.
  funktionen_ = nullptr;
  auto f = std::make_unique<TFuehrerstand>();
  bool nurGrafik = false;
  if (f->LadenDatei(Datenverzeichnis, dateiname, &nurGrafik) != XMLErgebnisOK) return false;
  f->Info.Dateiname = dateiname;
  f->Laden(true);
  Fuehrerstand = std::move(f);
  dateiname_ = dateiname;
  Listen = {};
  for (const auto& g : Fuehrerstand->Grafiken) {
    for (const auto& e : g->Elemente) {
      const QString name = QText(e->Name);
      // Several pictures may hold elements of the same name; the list takes each name once.
      if (!Listen.Elemente.contains(name)) Listen.Elemente << name;
    }
  }
  for (const auto& fkt : Fuehrerstand->Funktionen) Listen.Funktionen << QText(fkt->Name);
  // This branch must exist before the functions add their nodes, because KnotenHinzufuegen hangs
  // them under it.
  funktionen_ = new QTreeWidgetItem(Baum, {QText(DateinameAnzeigen(dateiname))});
  for (const auto& fkt : Fuehrerstand->Funktionen) fkt->BaumknotenErzeugen(*this);
  funktionen_->setExpanded(true);
  // The display elements, one branch per picture, each with its previews.
  for (const auto& g : Fuehrerstand->Grafiken) {
    auto* grafik = new QTreeWidgetItem(Baum, {QStringLiteral("Grafik: ") + QText(g->GrafikName)});
    for (const auto& e : g->Elemente) {
      auto* knoten = new TFstBaumknoten(grafik);
      knoten->setText(0, QText(e->Name));
      knoten->Element = e.get();
      knoten->Grafik = g.get();
      // Carries a renaming of the element into its caption. The callback holds the bare node, so
      // it may run only while the tree keeps that node.
      e->Baumknoten = [knoten](const std::string& name) { knoten->setText(0, QText(name)); };
      e->TexturenErzeugen();
    }
  }
  // The first picture is shown at the start; a cab without pictures leaves the area empty.
  Bild->GrafikSetzen(Fuehrerstand->Grafiken.empty() ? nullptr : Fuehrerstand->Grafiken.front().get());
  return true;
}

bool TFormFstEditor::Speichern() {
  // Without a loaded cab this yields false and saves nothing.
  return Fuehrerstand && EditorSpeichern(this, *Fuehrerstand, Datenverzeichnis, dateiname_);
}

void TFormFstEditor::FunktionZeigen(TFstFunktionBasis* funktion) {
  EditorSeiten->Leeren();
  if (funktion) funktion->EditorSeiteErzeugen(*EditorSeiten);
}

void TFormFstEditor::ElementZeigen(TFstBaumknoten* knoten) {
  EditorSeiten->Leeren();
  QStringList andere;
  for (const auto& e : knoten->Grafik->Elemente) {
    // Compared by address, so another element with the same name still enters the list.
    if (e.get() != knoten->Element) andere << QText(e->Name);
  }
  EditorSeiten->ElementSeitenErzeugen(*knoten->Element, andere);
  // Setting a picture lays out and rebuilds all its elements, so this is done only on a change of
  // picture.
  if (Bild->Grafik() != knoten->Grafik) Bild->GrafikSetzen(knoten->Grafik);
  if (!ausBild_) Bild->Auswaehlen(knoten->Element);
}

QTreeWidgetItem* TFormFstEditor::ElementKnoten(const TInstrument* element) const {
  if (!element) return nullptr;
  // Element nodes hang directly under their picture's heading, so two levels are enough. Function
  // nodes have no element and never match.
  for (int w = 0; w < Baum->topLevelItemCount(); ++w) {
    QTreeWidgetItem* zweig = Baum->topLevelItem(w);
    for (int i = 0; i < zweig->childCount(); ++i) {
      auto* k = dynamic_cast<TFstBaumknoten*>(zweig->child(i));
      if (k && k->Element == element) return k;
    }
  }
  return nullptr;
}

TFstBaumknoten* TFormFstEditor::KnotenHinzufuegen(const std::string& text, int32_t, TFstFunktionBasis* funktion) {
  // The new node belongs to the tree through its parent. The number passed is ignored: the
  // functions' nodes form one flat list in the order they are added.
  auto* knoten = new TFstBaumknoten(funktionen_);
  knoten->setText(0, QText(text));
  knoten->Funktion = funktion;
  return knoten;
}

void TFormFstEditor::KnotenTextSetzen(TFstBaumknoten* knoten, const std::string& text) {
  if (knoten) knoten->setText(0, QText(text));
}

void FuehrerstandEditorAnmelden() {
  // The indicators' font generator asks where its texture and font file go.
  if (!TD3DRovuFont::DateiDialog) {
    TD3DRovuFont::DateiDialog = [](uint8_t zeile, std::string& datei) {
      TSaveDialogVk dialog;
      dialog.RovuFilter = DateiFilterZeile(zeile);
      dialog.RovuFilterStart = zeile;
      dialog.InitialDir = QString::fromStdString(Datenverzeichnis);
      // Cancelling leaves `datei` untouched.
      if (!dialog.Execute(QApplication::activeWindow())) return false;
      datei = dialog.FileName.toStdString();
      return true;
    };
  }
  TFrameRovuFahrzeugVariante::FuehrerstandBearbeiten = [](const std::string& dateiname) {
    auto* editor = new TFormFstEditor;
    // The window has no parent to free it, so closing it does.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // A file that cannot be read was reported by the reader.
    if (!editor->Laden(dateiname)) {
      // It was never shown and so will not be closed; it has to be freed here.
      delete editor;
      return;
    }
    editor->show();
  };
}
