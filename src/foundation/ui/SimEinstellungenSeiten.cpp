// The transfer between the settings and the pages of the settings dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <cmath>

#include "foundation/RovuParsen.h"
#include "foundation/RovuRunden.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/ui/SimEinstellungenForm.h"

namespace {

// Fixed-point text with four decimals, as the number edits show values.
QString Zahltext(double wert) { return QString::number(wert, 'f', 4); }

// A std::function that was never set would throw when called, so a missing source counts as an
// empty list and the box simply ends up without entries.
std::vector<std::string> Abfragen(const std::function<std::vector<std::string>()>& geber) {
  return geber ? geber() : std::vector<std::string>{};
}

// Checks the button of `index` among exclusive ones; -1 checks none.
template <size_t N>
void RadioSetzen(const std::array<QRadioButton*, N>& knoepfe, int index) {
  // Qt refuses to uncheck the checked button of an auto-exclusive set, so exclusivity is lifted
  // while each state is set. Without that, index -1 would leave the old choice standing.
  for (size_t i = 0; i < N; ++i) {
    knoepfe[i]->setAutoExclusive(false);
    knoepfe[i]->setChecked(static_cast<int>(i) == index);
    knoepfe[i]->setAutoExclusive(true);
  }
}

// The index of `bits` whose bit is set in `wert`, or -1.
template <size_t N>
int BitIndex(uint8_t wert, const std::array<uint8_t, N>& bits) {
  // The first match in array order wins, not the lowest bit: 0x30 looked up in kBreit gives 0
  // because 0x20 comes first.
  for (size_t i = 0; i < N; ++i) {
    if (wert & bits[i]) return static_cast<int>(i);
  }
  return -1;
}

// These bits share one byte with kSkalierungBehalten. Array positions match the radio buttons, so
// 0x52 means keep scaling (0x40), centre across (0x10) and centre down (0x02).
constexpr std::array<uint8_t, 3> kBreit{0x20, 0x10, 0x08};
constexpr std::array<uint8_t, 3> kSchmal{0x04, 0x02, 0x01};
constexpr uint8_t kSkalierungBehalten = 0x40;

// The slider position of a value shown as `faktor` times it, rounded half to even.
int Position(double wert, double faktor) { return RundenGanz(wert * faktor); }

}  // namespace

// Shows the settings of one page and leaves the other pages alone. It mostly reads from e_, but
// the Grafik page can also write Anisotropie back. Sliders clamp to their range and hold whole
// steps, so a later SeiteUebernehmen may store a slightly different value than the one shown.
void TFormSimEinstellungen::SeiteFuellen(TSimEinstellungenSeite seite) {
  switch (seite) {
    case TSimEinstellungenSeite::GrafikInit: {
      const auto& g = e_.Geber;
      // The lists depend on each other, so the order matters: the adapter decides the devices and
      // resolutions, and all three decide multisampling and depth buffer.
      AdapterListe()->Fuellen(Abfragen(g.Adapter));
      AuswahlSetzen(ComboBoxAdapter, e_.Adapter);
      // Read back from the box, not from e_.Adapter, because AuswahlSetzen may have moved an index
      // beyond the list to the last entry. With no adapters this is -1, and that is what the next
      // queries receive.
      const int32_t a = ComboBoxAdapter->currentIndex();
      DeviceListe()->Fuellen(g.Devices ? g.Devices(a) : std::vector<std::string>{});
      AuswahlSetzen(ComboBoxDevice, e_.Device);
      AufloesungListe()->Fuellen(g.Aufloesungen ? g.Aufloesungen(a) : std::vector<std::string>{});
      AuswahlSetzen(ComboBoxAufloesung, e_.Aufloesung);
      // Valid only now that both boxes are filled and selected; taken earlier, they would describe
      // the previous contents.
      const int32_t d = ComboBoxDevice->currentIndex();
      const int32_t m = ComboBoxAufloesung->currentIndex();
      MultisamplingListe()->Fuellen(g.Multisampling ? g.Multisampling(a, d, m) : std::vector<std::string>{});
      AuswahlSetzen(ComboBoxMultisampling, e_.Multisampling);
      zBufferListe()->Fuellen(g.zBuffer ? g.zBuffer(a, d, m) : std::vector<std::string>{});
      AuswahlSetzen(ComboBoxzBuffer, e_.zBuffer);
      // Without a primary screen the label keeps its earlier text. The refresh rate is rounded, so
      // 59.94 shows as 60.
      if (const QScreen* schirm = QGuiApplication::primaryScreen()) {
        LabelDesktop->setText(QString("Desktop: %1 x %2, %3 Hz")
                                  .arg(schirm->size().width())
                                  .arg(schirm->size().height())
                                  .arg(RundenGanz(schirm->refreshRate())));
      }
      // A stored mode of 4 or more has no button, so none is checked instead of reading past the
      // array.
      RadioSetzen(RadioVollbild, e_.VollbildModus < RadioVollbild.size() ? e_.VollbildModus : -1);
      {
        // Clearing and refilling changes the current index several times, and the blocker keeps
        // those interim changes from reaching connected slots. It ends with this block, so the
        // selection made afterwards signals normally.
        const QSignalBlocker still(ComboBoxMonitor);
        ComboBoxMonitor->clear();
        const auto schirme = QGuiApplication::screens();
        for (int i = 0; i < schirme.size(); ++i) {
          QString text = QString("%1: (%2 x %3) ")
                             .arg(i)
                             .arg(schirme[i]->geometry().width())
                             .arg(schirme[i]->geometry().height());
          if (schirme[i] == QGuiApplication::primaryScreen()) text += " (Primary)";
          ComboBoxMonitor->addItem(text);
        }
      }
      AuswahlSetzen(ComboBoxMonitor, e_.PseudoMonitor);
      CheckBoxSkalierungBehalten->setChecked(e_.Skalierungsmodus & kSkalierungBehalten);
      RadioSetzen(RadioBreit, BitIndex(e_.Skalierungsmodus, kBreit));
      RadioSetzen(RadioSchmal, BitIndex(e_.Skalierungsmodus, kSchmal));
      break;
    }
    case TSimEinstellungenSeite::Grafik: {
      SliderHorizont->setValue(e_.Horizont);
      SliderLODFaktor->setValue(Position(e_.LODSichtweitenFaktor, 100));
      // Choice n draws the levels n to 3.
      const int stufen = ComboBoxLOD->count();
      // LOD is a mask of the lowest bits. With four entries, 15 gives log2 of about 3.91, less 0.5
      // rounds to 3, so index 0; 7 gives index 1 and 3 gives index 2. For 1 the value is -0.5,
      // which rounds to 0 and gives index 3. Zero is caught first because its logarithm is not
      // finite.
      AuswahlSetzen(ComboBoxLOD, e_.LOD == 0 ? -1 : stufen - 1 - RundenGanz(std::log2(e_.LOD) - 0.5));
      const uint32_t maximum = e_.MaxAnisotropie();
      // With the maximum requested, the stored level follows what is available now, so this
      // changes the setting while the page is merely being shown.
      if (e_.AnisotropieMax) e_.Anisotropie = maximum;
      SpinAnisotropie->setEnabled(maximum > 0);
      // The range must be set before the value, since a spin box clamps to its current range. A
      // maximum of 0 leaves only 0, in a disabled box.
      SpinAnisotropie->setRange(maximum > 0 ? 1 : 0, static_cast<int>(std::min<uint32_t>(maximum, INT32_MAX)));
      SpinAnisotropie->setValue(static_cast<int>(std::min<uint32_t>(e_.Anisotropie, INT32_MAX)));
      CheckBoxAnisotropieMax->setChecked(e_.AnisotropieMax);
      AuswahlSetzen(ComboBoxMipFilter, e_.MipFilter);
      // The slider covers the bias in hundredths of 4: a bias of 1.0 stands at 25, and 4.0 at 100.
      SliderMipBias->setValue(Position(e_.MipBias, 100.0 / 4));
      CheckBoxLadeThread->setChecked(e_.LadeThread);
      CheckBoxFps->setChecked(e_.fpsAnzeige);
      // Zero doubles as "off", so the check box is derived from the same number that the spin box
      // shows.
      CheckBoxFramebremse->setChecked(e_.Framebremse != 0);
      SpinFramebremse->setValue(e_.Framebremse);
      SliderSound->setValue(Position(e_.SoundGesamtpegel, 100));
      SliderzZoom->setValue(Position(e_.zZoomFaktor, 100.0 / 4));
      break;
    }
    case TSimEinstellungenSeite::Umgebung: {
      // A negative brightness means automatic. The slider then stays where it was, because there
      // is no value to show.
      CheckBoxHelligkeitAuto->setChecked(e_.Zwangshelligkeit < 0);
      if (e_.Zwangshelligkeit >= 0) SliderHelligkeit->setValue(Position(e_.Zwangshelligkeit, 100));
      CheckBoxNebelAn->setChecked(e_.NebelAn);
      CheckBoxNebelAuto->setChecked(e_.Nebelsichtweite() < 0);
      EditNebelsichtweite->setText(Zahltext(e_.Nebelsichtweite()));
      if (e_.Nebelsichtweite() >= 0) SliderNebel->setValue(Position(e_.Nebelsichtweite(), 1));
      // The scale depends on the slider's own range: its midpoint stands for a zoom of 2.0.
      // SeiteUebernehmen divides by the same term, so both must change together.
      SliderZoom->setValue(Position(e_.LokfuehrerZoom, (SliderZoom->minimum() + SliderZoom->maximum()) * 0.25));
      SliderReibung->setValue(Position(e_.mueHaftreibungSchiene, 100));
      break;
    }
    case TSimEinstellungenSeite::Simulation: {
      SliderChaos->setValue(Position(e_.Chaos, 100));
      // The order must match CheckBoxSimulation and the pointer array in SeiteUebernehmen; a swap
      // in just one of them would exchange settings silently.
      const bool werte[] = {e_.Startpause,          e_.KeineFstGrafik,         e_.SifaFahrpultmodus,
                            e_.TuerenFahrpultmodus, e_.BewertungUnterdruecken, e_.ZugdatenfensterAusblenden,
                            e_.ZugsicherungManuell};
      for (size_t i = 0; i < CheckBoxSimulation.size(); ++i) CheckBoxSimulation[i]->setChecked(werte[i]);
      SchwierigkeitAnzeigen();
      break;
    }
    case TSimEinstellungenSeite::Sonstiges: {
      SpinPuffer->setValue(e_.NetzwerkFiFoPuffer);
      // The interval is stored in days and edited in seconds, 86400 to the day. Four decimals are
      // shown, so finer fractions are lost once the page is taken back.
      EditSendeIntervall->setText(Zahltext(e_.NetzwerkSendeIntervall * 86400.0));
      CheckBoxServerAutom->setChecked(e_.NetzwerkServerAutom);
      CheckBoxNurAenderungen->setChecked(e_.NetzwerkNurAenderungsenden);
      const int zeilen = static_cast<int>(e_.Autostart.size());
      GridAutostart->clearContents();
      // An empty list still gets one row to type into. Its cells beyond the number have no items,
      // and SeiteUebernehmen drops it while the application stays empty.
      GridAutostart->setRowCount(std::max(1, zeilen));
      for (int z = 0; z < GridAutostart->rowCount(); ++z) {
        GridAutostart->setItem(z, 0, new QTableWidgetItem(QString::number(z)));
        if (z >= zeilen) continue;
        const TAutostart& a = e_.Autostart[static_cast<size_t>(z)];
        GridAutostart->setItem(z, 1, new QTableWidgetItem(QString::fromStdString(a.Anwendung)));
        GridAutostart->setItem(z, 2, new QTableWidgetItem(QString::fromStdString(a.Parameter)));
        GridAutostart->setItem(z, 3, new QTableWidgetItem(a.Passiv ? "1" : "0"));
      }
      LabelProgrammverzeichnis->setText(QString::fromStdString(Programmverzeichnis));
      LabelDatenverzeichnis->setText(QString::fromStdString(Datenverzeichnis));
      LabelTempVerzeichnis->setText(QString::fromStdString(e_.TempVerzeichnis(true)));
      CheckBoxIni->setChecked(e_.iniDateiBenutzen);
      CheckBoxTempLeeren->setChecked(e_.TempLeeren);
      CheckBoxAutoDI->setChecked(e_.FAutoDIZuordnung);
      break;
    }
    case TSimEinstellungenSeite::DLR:
      break;
  }
}

// Writes one page's controls straight into e_, the counterpart of SeiteFuellen. Fill the page
// first, otherwise the controls' initial states overwrite the settings.
void TFormSimEinstellungen::SeiteUebernehmen(TSimEinstellungenSeite seite) {
  // A list without a selection keeps its value.
  auto auswahl = [](const QComboBox* box, auto& ziel) {
    if (box->currentIndex() >= 0) ziel = static_cast<std::remove_reference_t<decltype(ziel)>>(box->currentIndex());
  };
  switch (seite) {
    case TSimEinstellungenSeite::GrafikInit: {
      auswahl(ComboBoxAdapter, e_.Adapter);
      auswahl(ComboBoxDevice, e_.Device);
      auswahl(ComboBoxAufloesung, e_.Aufloesung);
      auswahl(ComboBoxMultisampling, e_.Multisampling);
      auswahl(ComboBoxzBuffer, e_.zBuffer);
      // If no button is checked, as after an unknown stored mode, VollbildModus stays unchanged.
      for (uint8_t modus : {uint8_t{0}, uint8_t{3}, uint8_t{2}, uint8_t{1}}) {
        if (RadioVollbild[modus]->isChecked()) {
          e_.VollbildModus = modus;
          break;
        }
      }
      auswahl(ComboBoxMonitor, e_.PseudoMonitor);
      // The byte is rebuilt from the buttons alone, so bits without a control are dropped, and a
      // direction with no button checked contributes none.
      uint8_t skalierung = CheckBoxSkalierungBehalten->isChecked() ? kSkalierungBehalten : 0;
      for (size_t i = 0; i < 3; ++i) {
        if (RadioBreit[i]->isChecked()) skalierung |= kBreit[i];
        if (RadioSchmal[i]->isChecked()) skalierung |= kSchmal[i];
      }
      e_.Skalierungsmodus = skalierung;
      break;
    }
    case TSimEinstellungenSeite::Grafik: {
      e_.SetzeHorizont(SliderHorizont->value());
      e_.LODSichtweitenFaktor = static_cast<float>(SliderLODFaktor->value() / 100.0);
      if (ComboBoxLOD->currentIndex() >= 0) {
        // Reverses the index calculation of SeiteFuellen: with four entries, index 1 gives (1 <<
        // 3) - 1 = 7, and the last entry gives 1.
        e_.LOD = static_cast<uint8_t>((1u << (ComboBoxLOD->count() - ComboBoxLOD->currentIndex())) - 1);
      }
      e_.AnisotropieMax = CheckBoxAnisotropieMax->isChecked();
      e_.Anisotropie = static_cast<uint32_t>(SpinAnisotropie->value());
      auswahl(ComboBoxMipFilter, e_.MipFilter);
      e_.MipBias = static_cast<float>(SliderMipBias->value() / 100.0 * 4);
      e_.LadeThread = CheckBoxLadeThread->isChecked();
      e_.fpsAnzeige = CheckBoxFps->isChecked();
      // Unchecking stores 0, so the number in the spin box is not remembered in the settings.
      e_.Framebremse = static_cast<uint16_t>(CheckBoxFramebremse->isChecked() ? SpinFramebremse->value() : 0);
      e_.SoundGesamtpegel = static_cast<float>(SliderSound->value() / 100.0);
      e_.zZoomFaktor = static_cast<float>(SliderzZoom->value() / 100.0 * 4);
      break;
    }
    case TSimEinstellungenSeite::Umgebung: {
      e_.Zwangshelligkeit =
          CheckBoxHelligkeitAuto->isChecked() ? -1.0f : static_cast<float>(SliderHelligkeit->value() / 100.0);
      e_.NebelAn = CheckBoxNebelAn->isChecked();
      e_.SetzeNebelsichtweite(CheckBoxNebelAuto->isChecked() ? -1.0f
                                                             : ReadSingle(EditNebelsichtweite->text().toStdString()));
      e_.LokfuehrerZoom =
          static_cast<float>(SliderZoom->value() / ((SliderZoom->minimum() + SliderZoom->maximum()) * 0.25));
      e_.mueHaftreibungSchiene = static_cast<float>(SliderReibung->value() / 100.0);
      break;
    }
    case TSimEinstellungenSeite::Simulation: {
      e_.Chaos = static_cast<float>(SliderChaos->value() / 100.0);
      bool* werte[] = {&e_.Startpause,          &e_.KeineFstGrafik,         &e_.SifaFahrpultmodus,
                       &e_.TuerenFahrpultmodus, &e_.BewertungUnterdruecken, &e_.ZugdatenfensterAusblenden,
                       &e_.ZugsicherungManuell};
      for (size_t i = 0; i < CheckBoxSimulation.size(); ++i) *werte[i] = CheckBoxSimulation[i]->isChecked();
      // Row i becomes bit i, so rows 0 and 2 checked give 5. The mask is built anew, which clears
      // bits beyond the list; it has room for 32 rows.
      uint32_t bits = 0;
      for (int i = 0; i < ListeSchwierigkeitsgrad->count(); ++i) {
        if (ListeSchwierigkeitsgrad->item(i)->checkState() == Qt::Checked) bits |= 1u << i;
      }
      e_.Schwierigkeitsgrade = bits;
      break;
    }
    case TSimEinstellungenSeite::Sonstiges: {
      e_.NetzwerkFiFoPuffer = SpinPuffer->value();
      e_.NetzwerkSendeIntervall = ReadSingle(EditSendeIntervall->text().toStdString()) / 86400.0;
      e_.NetzwerkServerAutom = CheckBoxServerAutom->isChecked();
      e_.NetzwerkNurAenderungsenden = CheckBoxNurAenderungen->isChecked();
      TAutostartListe neu;
      for (int z = 0; z < GridAutostart->rowCount(); ++z) {
        // Cells that were never filled have no item, and they read as empty text.
        auto zelle = [&](int s) {
          const QTableWidgetItem* item = GridAutostart->item(z, s);
          return item ? item->text().toStdString() : std::string();
        };
        // Rows without an application are skipped, so later entries move up and get new row
        // numbers at the next fill.
        if (zelle(1).empty()) continue;
        // Only the exact text "1" makes an entry passive. The last field starts out empty here.
        neu.push_back({zelle(1), zelle(2), zelle(3) == "1", {}});
      }
      // Rows left as they were keep their running programs.
      AutostartUebernehmen(e_.Autostart, std::move(neu));
      e_.TempLeeren = CheckBoxTempLeeren->isChecked();
      e_.FAutoDIZuordnung = CheckBoxAutoDI->isChecked();
      break;
    }
    case TSimEinstellungenSeite::DLR:
      break;
  }
}

// Sets the check marks from e_, not from the list's present state, so marks not yet taken over by
// SeiteUebernehmen are lost.
void TFormSimEinstellungen::SchwierigkeitAnzeigen() {
  for (int i = 0; i < ListeSchwierigkeitsgrad->count(); ++i) {
    ListeSchwierigkeitsgrad->item(i)->setCheckState(e_.SchwierigkeitsgradAktiv(i) ? Qt::Checked : Qt::Unchecked);
  }
}
