/*
 * Builds the editor pages for train protection by tying labelled inputs to members of the function
 * object passed in. Each constructor adds its rows first and calls Fuellen last, so that the
 * inputs exist when the values are loaded. The bindings refer to the object itself and not to a
 * copy, so it must outlive the page. The first page needs its own pair of load and store steps
 * because train types are kept as a mask of locks; the other pages consist of plain rows, chosen
 * by the object's class in the case of the PZB lamps.
 */
#include "cab/ui/ZugsicherungFrames.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include "cab/protection/RovuPZB_IndusiBasis.h"
#include "cab/protection/RovuLZBBasis.h"
#include "cab/protection/RovuPZB_IndusiI54.h"
#include "cab/protection/RovuPZB_IndusiI60R.h"
#include "cab/protection/RovuTrainguard.h"

namespace {

// The single-type choice: the mask of each item, and the item a mask shows.
constexpr int32_t kEinzelMaske[3] = {ZugartMGesperrt | ZugartUGesperrt, ZugartOGesperrt | ZugartUGesperrt,
                                     ZugartOGesperrt | ZugartMGesperrt};
// The bits are locks, so a set bit means the type is disabled. The index is the row in the list,
// in the order O, M, U; the single-type masks above use the same index and lock the two other
// types.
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
  // Decided once, while the page is built. Just one of the two widgets is created and the other
  // pointer stays null, so users of these members must test them.
  if (z.MehrereZugarten) {
    ListeZugarten = new QListWidget(gruppe);
    for (const auto& a : arten) {
      auto* e = new QListWidgetItem(QText(a), ListeZugarten);
      e->setFlags(e->flags() | Qt::ItemIsUserCheckable);
    }
    spalte->addWidget(ListeZugarten);
    Binden(
        [this, &z] {
          // Stops at three because kGesperrt has three entries, and at the list's length in case
          // fewer names were supplied.
          for (int i = 0; i < ListeZugarten->count() && i < 3; ++i) {
            // Inverted on purpose: with only the M lock set, O and U appear ticked and M does not.
            // Setting the state is also what makes Qt draw the tick box.
            ListeZugarten->item(i)->setCheckState((z.Zugarten & kGesperrt[i]) ? Qt::Unchecked : Qt::Checked);
          }
        },
        [this, &z] {
          for (int i = 0; i < ListeZugarten->count() && i < 3; ++i) {
            if (ListeZugarten->item(i)->checkState() == Qt::Checked) {
              // Changes this type's bit alone, so other bits in the mask survive the edit.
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
      // The id is the index into kEinzelMaske, used in both directions below.
      GruppeZugart->addButton(r, i);
    }
    // Shared by the load and store steps, which run after this constructor's locals are gone. It
    // starts at -1, which matches no button.
    auto gezeigt = std::make_shared<int>(-1);
    Binden(
        [this, &z, gezeigt] {
          // Falls back to the first button if the mask equals none of the three. A mask with no
          // locks shows O this way, and storing without a new choice leaves it unlocked instead of
          // reducing it to O.
          int item = 0;
          for (int i = 0; i < 3; ++i) {
            if (z.Zugarten == kEinzelMaske[i]) item = i;
          }
          // The lookup gives null if fewer than three names were listed.
          if (auto* b = GruppeZugart->button(item)) b->setChecked(true);
          *gezeigt = item;
        },
        [this, &z, gezeigt] {
          // A choice left as shown keeps a mask the radio group cannot show.
          const int item = GruppeZugart->checkedId();
          // Without a checked button the id is -1, which must not index the table. A new choice
          // replaces the whole mask, not just one bit.
          if (item >= 0 && item != *gezeigt) z.Zugarten = kEinzelMaske[item];
        });
  }
  Formular->addRow(gruppe);
  Sound("Hupe", z.Hupe);
  Tastaturzuordnung();
  SeiteAnmelden(z.Editorseite, [&z] { z.EditorUebernehmen(); });
  Fuellen();
}

TFrameRovuPZB_6xLM::TFrameRovuPZB_6xLM(TIndusiDBBasis& z, const TFstEditorListen& listen, QWidget* eltern)
    : TFstFunktionFrame(z, listen, eltern) {
  // The lamp members live in the derived classes, so the casts decide which rows appear. An object
  // matching none of them gets the 1000 Hz lamp and the empty buzzer frame.
  if (auto* i54 = dynamic_cast<TIndusiI54*>(&z)) Element("Melder Zugart", i54->NameLMZugart);
  if (auto* i60 = dynamic_cast<TIndusiI60*>(&z)) {
    Element("Melder Zugart O", i60->NameLMZugart[0]);
    Element("Melder Zugart M", i60->NameLMZugart[1]);
    Element("Melder Zugart U", i60->NameLMZugart[2]);
  }
  // Kept for a second test below, because the 1000 Hz row, common to all kinds, comes between the
  // two groups.
  auto* r = dynamic_cast<TPZBRechnerGesteuert*>(&z);
  if (r) {
    Element("Melder Zugart O", r->NameLM[PZBLampeO]);
    Element("Melder Zugart M", r->NameLM[PZBLampeM]);
    Element("Melder Zugart U", r->NameLM[PZBLampeU]);
  }
  Element("Melder 1000Hz", z.NameLM1000Hz);
  if (r) {
    Element("Melder 500Hz", r->NameLM[PZBLampe500Hz]);
    Element("Melder Befehl", r->NameLM[PZBLampeBefehl]);
    Haken("Sprachausgabe benutzen", r->Sprachausgabe);
    Wort("Ersatzzugdaten BRH", r->Ersatzzugdaten.BRH);
    WortDrehfeld("Ersatzzugdaten BRA", r->Ersatzzugdaten.BRA);
    Sound("Schnarre", r->Schnarre);
  } else {
    SoundOhneWert("Schnarre");
  }
  Fuellen();
}

TFrameRovuLZB_Basis::TFrameRovuLZB_Basis(TLZBBasis& z, const TFstEditorListen& listen, QWidget* eltern)
    : TFstFunktionFrame(z, listen, eltern) {
  Element("Melder Zugart O", z.NameLM[LZBLMZugartO]);
  Element("Melder Zugart M", z.NameLM[LZBLMZugartM]);
  Element("Melder Zugart U", z.NameLM[LZBLMZugartU]);
  Element("Melder 1000Hz", z.NameLM[LZBLM1000Hz]);
  Element("Melder H", z.NameLM[LZBLMH]);
  Element("Melder G", z.NameLM[LZBLMG]);
  Element("Melder E40", z.NameLM[LZBLME40]);
  Element("Melder B", z.NameLM[LZBLMB]);
  Element("Melder EL", z.NameLM[LZBLMEL]);
  Element("Melder V40", z.NameLM[LZBLMV40]);
  Element("Melder S", z.NameLM[LZBLMS]);
  Element("Melder Ü", z.NameLM[LZBLMUe]);
  Element("Melder Prüfen", z.NameLM[LZBLMPruefen]);
  Element("Zielgeschwindigkeit", z.NameInstr[LZBInstrZielGeschw]);
  Element("LZB/AFB-Sollgeschw.", z.NameInstr[LZBInstrAFBSollGeschw]);
  Element("LZB-Sollgeschwindigkeit", z.NameInstr[LZBInstrSollGeschw]);
  // Despite its label this row is stored among the instruments, not in the lamp array used above.
  Element("Melder LZB-Zielweg", z.NameInstr[LZBInstrZielweg]);
  Element("Balken LZB-Zielweg", z.NameInstr[LZBBalkenZielweg]);
  // Creates eight rows, from "Grunddaten BRH" to "Ersatzzugdaten ZL". The pairs hold pointers so
  // that the rows refer to the members of z; copied structures would be gone after the loop.
  for (auto [titel, daten] : {std::pair{"Grunddaten", &z.Grunddaten}, std::pair{"Ersatzzugdaten", &z.Ersatzzugdaten}}) {
    const QString t = QString::fromUtf8(titel);
    Wort(t + " BRH", daten->BRH);
    Wort(t + " BRA", daten->BRA);
    Wort(t + " VMZ", daten->VMZ);
    Wort(t + " ZL", daten->ZL);
  }
  Sound("Schnarre", z.Schnarre);
  Fuellen();
}

TFrameRovuLZB_LZB80Basis::TFrameRovuLZB_LZB80Basis(TLZB80Basis& z, const TFstEditorListen& listen, QWidget* eltern)
    : TFstFunktionFrame(z, listen, eltern) {
  // These three names are separate members, not entries of the lamp array that the general LZB
  // page edits.
  Element("Melder Befehl", z.NameLMBefehl);
  Element("Melder 500Hz", z.NameLM500Hz);
  Element("Melder Ende", z.NameLMEnde);
  Fuellen();
}

TFrameRovu_Trainguard::TFrameRovu_Trainguard(TTrainguard& tg, const TFstEditorListen& listen, QWidget* eltern)
    : TFstFunktionFrame(tg, listen, eltern) {
  // The array has no named indices here, so the position alone links a label to its indicator;
  // reordering the labels must not change the numbers.
  Element("Modus-Melder", tg.Namen[0]);
  Element("Zielgeschwindigkeit", tg.Namen[1]);
  Element("Sollgeschwindigkeit", tg.Namen[2]);
  Element("Zielweg", tg.Namen[3]);
  Element("Zielweg-Balken", tg.Namen[4]);
  Fuellen();
}
