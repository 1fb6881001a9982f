#include "cab/ui/ZugsicherungFrames.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include "cab/RovuPZB_IndusiBasis.h"
#include "cab/RovuPZB_IndusiI54.h"
#include "cab/RovuTrainguard.h"

namespace {

// The single-type choice: the mask of each item, and the item a mask shows.
constexpr int32_t kEinzelMaske[3] = {ZugartMGesperrt | ZugartUGesperrt, ZugartOGesperrt | ZugartUGesperrt,
                                     ZugartOGesperrt | ZugartMGesperrt};
constexpr int32_t kGesperrt[3] = {ZugartOGesperrt, ZugartMGesperrt, ZugartUGesperrt};

}  // namespace

TFrameRovuPZB_IndusiBasis::TFrameRovuPZB_IndusiBasis(TIndusiBasis& z, const TFstEditorListen& listen, QWidget* eltern)
    : TFstFunktionFrame(z, listen, eltern) {
  Text("Name", z.Name);
  Element("Schalter Wachsam", z.NameWachsam);
  Element("Schalter Frei", z.NameFrei);
  Element("Schalter Befehl", z.NameBefehl);
  auto* gruppe = new QGroupBox("Zugarten", this);
  gruppe->setObjectName("Zugarten");
  auto* spalte = new QVBoxLayout(gruppe);
  TTextListe arten;
  z.ZugartenAuflisten(arten, false);
  if (z.MehrereZugarten) {
    ListeZugarten = new QListWidget(gruppe);
    for (const auto& a : arten) {
      auto* e = new QListWidgetItem(QText(a), ListeZugarten);
      e->setFlags(e->flags() | Qt::ItemIsUserCheckable);
    }
    spalte->addWidget(ListeZugarten);
    Binden(
        [this, &z] {
          for (int i = 0; i < ListeZugarten->count() && i < 3; ++i) {
            ListeZugarten->item(i)->setCheckState((z.Zugarten & kGesperrt[i]) ? Qt::Unchecked : Qt::Checked);
          }
        },
        [this, &z] {
          for (int i = 0; i < ListeZugarten->count() && i < 3; ++i) {
            if (ListeZugarten->item(i)->checkState() == Qt::Checked) {
              z.Zugarten &= ~kGesperrt[i];
            } else {
              z.Zugarten |= kGesperrt[i];
            }
          }
        });
  } else {
    GruppeZugart = new QButtonGroup(gruppe);
    for (int i = 0; i < 3 && i < static_cast<int>(arten.size()); ++i) {
      auto* r = new QRadioButton(QText(arten[static_cast<size_t>(i)]), gruppe);
      spalte->addWidget(r);
      GruppeZugart->addButton(r, i);
    }
    auto gezeigt = std::make_shared<int>(-1);
    Binden(
        [this, &z, gezeigt] {
          int item = 0;
          for (int i = 0; i < 3; ++i) {
            if (z.Zugarten == kEinzelMaske[i]) item = i;
          }
          if (auto* b = GruppeZugart->button(item)) b->setChecked(true);
          *gezeigt = item;
        },
        [this, &z, gezeigt] {
          // A choice left as shown keeps a mask the radio group cannot show.
          const int item = GruppeZugart->checkedId();
          if (item >= 0 && item != *gezeigt) z.Zugarten = kEinzelMaske[item];
        });
  }
  Formular->addRow(gruppe);
  Sound("Hupe", z.Hupe);
  Tastaturzuordnung();
  Fuellen();
}

TFrameRovuPZB_6xLM::TFrameRovuPZB_6xLM(TIndusiDBBasis& z, const TFstEditorListen& listen, QWidget* eltern)
    : TFstFunktionFrame(z, listen, eltern) {
  if (auto* i54 = dynamic_cast<TIndusiI54*>(&z)) Element("Melder Zugart", i54->NameLMZugart);
  if (auto* i60 = dynamic_cast<TIndusiI60*>(&z)) {
    Element("Melder Zugart O", i60->NameLMZugart[0]);
    Element("Melder Zugart M", i60->NameLMZugart[1]);
    Element("Melder Zugart U", i60->NameLMZugart[2]);
  }
  Element("Melder 1000Hz", z.NameLM1000Hz);
  Fuellen();
}

TFrameRovu_Trainguard::TFrameRovu_Trainguard(TTrainguard& tg, const TFstEditorListen& listen, QWidget* eltern)
    : TFstFunktionFrame(tg, listen, eltern) {
  Element("Modus-Melder", tg.Namen[0]);
  Element("Zielgeschwindigkeit", tg.Namen[1]);
  Element("Sollgeschwindigkeit", tg.Namen[2]);
  Element("Zielweg", tg.Namen[3]);
  Element("Zielweg-Balken", tg.Namen[4]);
  Fuellen();
}
