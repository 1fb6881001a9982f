// The train editor's way tree: from the search start along the track up to
// the search depth, the platforms, main signals and switch branches that
// lead to the target; checked nodes are taken into the timetable.
#include <QAction>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <set>
#include <tuple>

#include "app/ui/AktionsListe.h"
#include "app/ui/ZugEditorForm.h"
#include "app/ui/ZugEditorSuche.h"
#include "foundation/ui/SteuerelementeVk.h"
#include "foundation/ui/TreeViewCheckBox.h"
#include "run/Zug.h"
#include "track/Rovu3GleisPosition.h"
#include "track/Rovu3Strecke.h"
#include "track/Signal.h"

namespace {

// Data role under which a signal node keeps its TSignal pointer as a void*. Platform and branch
// nodes leave it unset, so reading it there yields null.
constexpr int kSignalRolle = Qt::UserRole + 1;
constexpr int32_t BahnsteigMitteRechts = 1000008, BahnsteigMitteLinks = 1000011;
// These values index the colour table in Bild, so both must keep the same order.
enum : int { BildSignal = 0, BildBahnsteigOhneName = 1, BildAbzweig = 2, BildBahnsteig = 3 };

QIcon Bild(int n) {
  static const QColor farben[] = {QColor(190, 0, 0), QColor(150, 150, 150), QColor(40, 90, 170), QColor(0, 150, 60)};
  QPixmap bild(16, 16);
  bild.fill(Qt::transparent);
  QPainter maler(&bild);
  maler.setPen(Qt::NoPen);
  maler.setBrush(farben[n]);
  if (n == BildAbzweig) maler.drawRect(2, 6, 12, 4);
  else maler.drawEllipse(QRectF(3, 3, 10, 10));
  return QIcon(bild);
}

// Gives null when the element is missing, when HatHsig finds no signal for the type mask, or when
// that direction has no info record. The element keeps ownership: tree nodes hold the bare pointer
// and depend on the signal outliving them.
TSignal* Hauptsignal(const TStreckenelement* e, bool r) {
  if (!e || !e->HatHsig(r, TypZugBit | TypLZBBit)) return nullptr;
  const TInfoEineRichtung* info = e->InfoRichtung(r);
  return info ? info->Signal.get() : nullptr;
}

// The platform name an element carries in that direction; whether it carries one at all.
bool Bahnsteig(const TStreckenelement* e, bool r, std::string& name) {
  const TInfoEineRichtung* info = e->InfoRichtung(r);
  if (!info) return false;
  auto pruefen = [&name](const TEreignisArray& liste) {
    for (const TEreignis& er : liste) {
      // The name is assigned before true is returned. An empty description still counts as a
      // platform; the caller then picks the grey icon and sets no check state.
      if (er.Er == BahnsteigMitteRechts || er.Er == BahnsteigMitteLinks) return name = er.Beschr, true;
    }
    return false;
  };
  // The element's own events come first; those its signal currently reports are consulted only if
  // the former hold no platform.
  if (pruefen(info->Ereignisse)) return true;
  if (!info->Signal) return false;
  TEreignisArray aktuell;
  info->Signal->AktuelleEreignisse(aktuell);
  return pruefen(aktuell);
}

// State of one tree build. Tree, train and target name are borrowed by reference, so it must not
// outlive the call that sets it up. The visited set is shared by the whole walk, including its
// recursive branches.
struct TFahrwegBau {
  TTreeViewCheckBox& baum;
  TZug& zug;
  const std::string& ziel;
  int tiefe;
  std::set<std::tuple<const TStreckenelement*, bool, int>> besucht;

  QTreeWidgetItem* Knoten(QTreeWidgetItem* eltern, const std::string& text, int bild) {
    auto* k = eltern ? new QTreeWidgetItem(eltern) : new QTreeWidgetItem(&baum);
    k->setText(0, QString::fromStdString(text));
    k->setIcon(0, Bild(bild));
    return k;
  }

  // Follows one branch in a loop and the others by recursion; nodes found along the way become
  // siblings under eltern, or top-level items if that is null. d counts main signals, not
  // elements: with tiefe 2 and a start at 1, the second signal raises d to 3 and the walk ends.
  void BaumAusbauen(TStreckenelement* e, bool r, int d, QTreeWidgetItem* eltern) {
    // A track circle without main signals comes back to the same element, direction and depth, so
    // the insert fails and the walk stops. Where branches merge at equal depth, the first to
    // arrive lists the rest.
    while (e && d <= tiefe && besucht.insert({e, r, d}).second) {
      std::string name;
      if (Bahnsteig(e, r, name)) {
        QTreeWidgetItem* k = Knoten(eltern, name, name.empty() ? BildBahnsteigOhneName : BildBahnsteig);
        if (!name.empty()) TTreeViewCheckBox::ZustandSetzen(k, zug.FplEnthaelt(name, "") ? 2 : 1);
      }
      if (TSignal* s = Hauptsignal(e, r)) {
        QTreeWidgetItem* k = Knoten(eltern, s->Bezeichnung(), BildSignal);
        k->setData(0, kSignalRolle, QVariant::fromValue(static_cast<void*>(s)));
        // State 2 marks a signal the timetable already holds, 1 one it does not.
        TTreeViewCheckBox::ZustandSetzen(k, zug.FplEnthaelt(s->NameBetriebsstelle, s->Signalname) ? 2 : 1);
        ++d;
      }
      const int32_t n = AnzahlNachfolger(e, r);
      TStreckenelement* weiter = nullptr;
      bool weiterR = r;
      bool erster = true;
      for (int32_t slot = n; slot >= 1; --slot) {
        // NachfolgerElement receives no slot, so the switch has to be set before the successor is
        // asked for. A non-zero result drops the slot.
        if (n > 1 && e->WeicheStellen(slot, 0, r, false, true) != 0) continue;
        bool nr = r;
        TStreckenelement* f = NachfolgerElement(e, r, nr);
        if (!f || (n > 1 && !zug.ZielErreichbar(f, nr, ziel))) continue;
        if (erster) {
          // The highest usable slot is kept for the loop to continue with, so plain track costs no
          // recursion depth. The remaining branches are walked first, inside this loop.
          weiter = f;
          weiterR = nr;
          erster = false;
          continue;
        }
        // Every further branch under a node of its own, named by a shunting signal there.
        const TInfoEineRichtung* info = e->InfoRichtung(r);
        const bool rangier = info && info->Signal && info->Signal->IstHsig(1);
        BaumAusbauen(f, nr, d, Knoten(eltern, rangier ? info->Signal->Signalname : std::string(), BildAbzweig));
      }
      e = weiter;
      r = weiterR;
    }
  }
};

}  // namespace

QWidget* TFormZugEditor::FahrwegSeite(QWidget* eltern) {
  auto* seite = new QWidget(eltern);
  auto* l = new QVBoxLayout(seite);
  TreeViewCheckBoxFahrplanBaum = new TTreeViewCheckBox(seite);
  TreeViewCheckBoxFahrplanBaum->setObjectName(QStringLiteral("TreeViewCheckBoxFahrplanBaum"));
  l->addWidget(TreeViewCheckBoxFahrplanBaum, 1);
  auto* k = new QHBoxLayout;
  QAction* rechts = NeueAktion("ActionFahrplanRechts", QStringLiteral("Baum aufbauen >>"), [this] { FahrwegBaumAufbauen(); });
  rechts->setToolTip(QStringLiteral("Baum vom markierten Element an aufbauen"));
  QAction* links = NeueAktion("ActionFahrplanLinks", QStringLiteral("<< Übernehmen"), [this] { FahrwegUebernehmen(); });
  links->setToolTip(QStringLiteral("Angeklickte übernehmen"));
  k->addWidget(AktionsKnopf(rechts, seite));
  k->addWidget(AktionsKnopf(links, seite));
  k->addWidget(AktionsKnopf(NeueAktion("ActionFahrplanBaumAufklappen", QStringLiteral("Aufklappen"),
                                       [this] { TreeViewCheckBoxFahrplanBaum->expandAll(); }), seite));
  k->addWidget(AktionsKnopf(NeueAktion("ActionFahrplanBaumEinklappen", QStringLiteral("Einklappen"),
                                       [this] { TreeViewCheckBoxFahrplanBaum->collapseAll(); }), seite));
  l->addLayout(k);
  return seite;
}

void TFormZugEditor::FahrwegBaumAufbauen() {
  TreeViewCheckBoxFahrplanBaum->clear();
  if (!umgebung_.Strecke || !suchElement_) return;
  SignalmarkenZuruecksetzen(*umgebung_.Strecke);
  const std::string ziel = ComboBoxVkZielBetrStelle->currentText().toStdString();
  TFahrwegBau bau{*TreeViewCheckBoxFahrplanBaum, zug_, ziel, SpinEditVkRekursionstiefeAkt->value(), {}};
  // The start element itself gets no node; the walk begins at its successors with depth 1.
  TStreckenelement* e = suchElement_;
  const bool r = suchRichtung_;
  const int32_t n = AnzahlNachfolger(e, r);
  for (int32_t slot = n; slot >= 1; --slot) {
    if (n > 1 && e->WeicheStellen(slot, 0, r, false, true) != 0) continue;
    bool nr = r;
    if (TStreckenelement* f = NachfolgerElement(e, r, nr)) {
      bau.BaumAusbauen(f, nr, 1, TreeViewCheckBoxFahrplanBaum->topLevelItem(0));
    }
  }
  TreeViewCheckBoxFahrplanBaum->expandAll();
}

void TFormZugEditor::FahrwegUebernehmen() {
  const int aktuell = aktuell_ ? EintragIndex() : -1;
  for (QTreeWidgetItemIterator it(TreeViewCheckBoxFahrplanBaum); *it; ++it) {
    if (TreeViewCheckBoxFahrplanBaum->Angekreuzt(*it) != 1) continue;
    // Null for a platform node, which leaves the node's text as the only thing identifying it.
    auto* signal = static_cast<TSignal*>((*it)->data(0, kSignalRolle).value<void*>());
    zug_.FplSignalHinzufuegen(signal, (*it)->text(0).toStdString(), aktuell);
  }
  FahrplanNeu(aktuell_);
}
