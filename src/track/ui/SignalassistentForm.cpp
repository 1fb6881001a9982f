/*
 * Builds the assistant's form and moves data between it and the signal file's entries. The
 * constructor lays out the frame and a hidden page 1; SignalassistentSeite1Fuellen fills and shows
 * that page, while SignalassistentSeite2Aufbauen leaves it hidden and adds one panel per entry to
 * the same input area. The blocks returned by the build step point at the live widgets, so
 * SignalassistentSeite2Auslesen must run while the form still exists. Clipboard buttons fill the
 * position fields only after the needed lines have been found.
 */
#include "track/ui/SignalassistentForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "foundation/RovuAufzaehlungen.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuParsen.h"
#include "foundation/Zwischenablage.h"
#include "foundation/ui/FileLabel.h"
#include "foundation/ui/Formular.h"
#include "foundation/ui/LabeledEditVk.h"
#include "foundation/ui/Zwischenablage.h"
#include "platform/fs/DataPath.h"

namespace {

constexpr int kVorschau = 64;
constexpr int kAbstand = 10;
constexpr uint8_t kArtPosition = 0, kArtRadio = 1, kArtCheck = 2, kArtText = 3;

// Fixed notation with four decimals and a point whatever the system locale, so 1.5 becomes
// "1.5000".
QString Zahl(double w) { return QString::number(w, 'f', 4); }
double Gelesen(const TLabeledEditVk* e) { return double(e->GetSingle()); }

QPushButton* Knopf(QWidget* eltern, const char* name, const QString& text) {
  auto* b = new QPushButton(text, eltern);
  b->setObjectName(name);
  return b;
}

TLabeledEditVk* Edit(QWidget* eltern, const char* name, const QString& text) {
  auto* e = new TLabeledEditVk(text, eltern);
  e->setObjectName(name);
  e->setText("0");
  return e;
}

// The bits of a mask that name options of the entry; others are dropped.
uint32_t Maske(int32_t wert, size_t optionen) {
  // Going through unsigned keeps a negative mask usable: -1 with three options gives 7, that is
  // all three bits.
  const auto bits = static_cast<uint32_t>(wert);
  // A shift by 32 or more is undefined for a 32-bit value, so from 32 options on the mask is
  // passed through whole.
  return optionen >= 32 ? bits : bits & ((1u << optionen) - 1u);
}

// The clipboard's text has a line "name=" for every one of `namen`: the
// readers take any text, but a paste needs the lines it fills.
bool ZeilenVorhanden(std::initializer_list<const char*> namen) {
  // Trimming also removes the carriage return of Windows line ends. The name has to start the
  // line, so "phix=" does not count as the "x=" line; upper and lower case are equal.
  const QStringList zeilen = QApplication::clipboard()->text().split('\n');
  for (const char* name : namen) {
    const QString kopf = QString(name) + "=";
    if (std::none_of(zeilen.begin(), zeilen.end(),
                     [&](const QString& z) { return z.trimmed().startsWith(kopf, Qt::CaseInsensitive); }))
      return false;
  }
  return true;
}

// The line check comes first, so with a line missing the reader is not called and the target stays
// untouched.
bool VektorDa(platform::gfx::Vector3& v) { return ZeilenVorhanden({"x", "y", "z"}) && VektorEinfuegen(v); }
bool PositionDa(TPositionWinkel& p) {
  return ZeilenVorhanden({"x", "y", "z", "phix", "phiy", "phiz"}) && PositionEinfuegen(p);
}

}  // namespace

// Creates the widgets for the whole frame and for page 1, with Qt parents that delete them along
// with the form. Signals are connected before the initial selection is made at the end.
TFormSignalassistent::TFormSignalassistent(QWidget* eltern) : QDialog(eltern) {
  setObjectName("FormSignalassistent");
  setWindowTitle("Signal-Assistent");
  auto* haupt = new QVBoxLayout(this);
  haupt->setContentsMargins(0, 0, 0, 0);
  haupt->setSpacing(0);
  ImageInfobildoben = new QLabel(this);
  ImageInfobildoben->setObjectName("ImageInfobildoben");
  ImageInfobildoben->setFixedHeight(48);
  ImageInfobildoben->setAutoFillBackground(true);
  QPalette kopf = ImageInfobildoben->palette();
  kopf.setColor(QPalette::Window, QColor(240, 240, 236));
  ImageInfobildoben->setPalette(kopf);
  auto* kopfLayout = new QHBoxLayout(ImageInfobildoben);
  LabelSignalAssistent = new QLabel("Signal-Assistent", ImageInfobildoben);
  LabelSignalAssistent->setObjectName("LabelSignalAssistent");
  QFont schrift = LabelSignalAssistent->font();
  schrift.setBold(true);
  schrift.setPointSizeF(schrift.pointSizeF() * 1.5);
  LabelSignalAssistent->setFont(schrift);
  QPalette titel = LabelSignalAssistent->palette();
  titel.setColor(QPalette::WindowText, QColor(0xAC, 0x82, 0x53));
  LabelSignalAssistent->setPalette(titel);
  kopfLayout->addWidget(LabelSignalAssistent);
  haupt->addWidget(ImageInfobildoben);
  BevelOben = new QFrame(this);
  BevelOben->setObjectName("BevelOben");
  BevelOben->setFrameShape(QFrame::HLine);
  haupt->addWidget(BevelOben);

  PanelEingabe = new QWidget(this);
  PanelEingabe->setObjectName("PanelEingabe");
  EingabeLayout = new QVBoxLayout(PanelEingabe);
  EingabeLayout->setContentsMargins(6, 6, 6, 6);
  EingabeLayout->setSpacing(0);
  // The stretch factor gives the input area the spare height; the header, lines and bottom panel
  // keep theirs.
  haupt->addWidget(PanelEingabe, 1);

  PanelGrunddaten = new QWidget(PanelEingabe);
  PanelGrunddaten->setObjectName("PanelGrunddaten");
  auto* g = new QGridLayout(PanelGrunddaten);
  ComboBoxBetrStelle = new QComboBox(PanelGrunddaten);
  ComboBoxBetrStelle->setObjectName("ComboBoxBetrStelle");
  ComboBoxBetrStelle->setEditable(true);
  ComboBoxStw = new QComboBox(PanelGrunddaten);
  ComboBoxStw->setObjectName("ComboBoxStw");
  ComboBoxStw->setEditable(true);
  LabeledEditVkSigName = new TLabeledEditVk("Signalbezeichnung", PanelGrunddaten);
  LabeledEditVkSigName->setObjectName("LabeledEditVkSigName");
  g->addWidget(new QLabel("Bahnhof/Betriebsstelle", PanelGrunddaten), 0, 0);
  g->addWidget(ComboBoxBetrStelle, 0, 1, 1, 3);
  g->addWidget(new QLabel("Stellwerk", PanelGrunddaten), 1, 0);
  g->addWidget(ComboBoxStw, 1, 1, 1, 3);
  g->addWidget(LabeledEditVkSigName->EditLabel(), 2, 0);
  g->addWidget(LabeledEditVkSigName, 2, 1, 1, 3);
  LabeledEditVkx = Edit(PanelGrunddaten, "LabeledEditVkx", "x");
  LabeledEditVky = Edit(PanelGrunddaten, "LabeledEditVky", "y");
  LabeledEditVkz = Edit(PanelGrunddaten, "LabeledEditVkz", "z");
  LabeledEditVkphix = Edit(PanelGrunddaten, "LabeledEditVkphix", "phi x");
  LabeledEditVkphiy = Edit(PanelGrunddaten, "LabeledEditVkphiy", "phi y");
  LabeledEditVkphiz = Edit(PanelGrunddaten, "LabeledEditVkphiz", "phi z");
  const std::array<TLabeledEditVk*, 6> edits{LabeledEditVkx,    LabeledEditVky,    LabeledEditVkz,
                                             LabeledEditVkphix, LabeledEditVkphiy, LabeledEditVkphiz};
  // Positions fill the left pair of columns and angles the right pair, in rows 3 to 5. For example
  // i = 4 (phi y) lands in row 4 with its label in column 2 and its field in column 3.
  for (size_t i = 0; i < 6; ++i) {
    g->addWidget(edits[i]->EditLabel(), 3 + int(i % 3), i < 3 ? 0 : 2);
    g->addWidget(edits[i], 3 + int(i % 3), i < 3 ? 1 : 3);
  }
  SpeedButtonPktKopieren = Knopf(PanelGrunddaten, "SpeedButtonPktKopieren", "Kopieren");
  SpeedButtonPktEinfuegen = Knopf(PanelGrunddaten, "SpeedButtonPktEinfuegen", "Einfügen");
  SpeedButtonPhiKopieren = Knopf(PanelGrunddaten, "SpeedButtonPhiKopieren", "Kopieren");
  SpeedButtonPhiEinfuegen = Knopf(PanelGrunddaten, "SpeedButtonPhiEinfuegen", "Einfügen");
  SpeedButtonAnker = Knopf(PanelGrunddaten, "SpeedButtonAnker", "Position mit Drehung einfügen");
  g->addWidget(SpeedButtonPktKopieren, 6, 0);
  g->addWidget(SpeedButtonPktEinfuegen, 6, 1);
  g->addWidget(SpeedButtonPhiKopieren, 6, 2);
  g->addWidget(SpeedButtonPhiEinfuegen, 6, 3);
  g->addWidget(SpeedButtonAnker, 7, 0, 1, 4);
  RadioGroupStandort = new QGroupBox("Signalstandort (relativ zum Gleisende)", PanelGrunddaten);
  RadioGroupStandort->setObjectName("RadioGroupStandort");
  // Passing the group box as parent installs the layout there, so it can be fetched again through
  // layout(), here and when page 1 adds the file's options.
  new QVBoxLayout(RadioGroupStandort);
  StandortKnoepfe = new QButtonGroup(this);
  for (const char* text : {"Individuell", "Import an markierten Ankerpunkt"}) {
    auto* r = new QRadioButton(text, RadioGroupStandort);
    // The id is the number of buttons so far, giving 0 and 1 here; options added later continue at
    // 2 by the same rule.
    StandortKnoepfe->addButton(r, int(StandortKnoepfe->buttons().size()));
    RadioGroupStandort->layout()->addWidget(r);
  }
  g->addWidget(RadioGroupStandort, 8, 0, 1, 4);
  RadioGroupSignaltyp = new QGroupBox("Signaltyp", PanelGrunddaten);
  RadioGroupSignaltyp->setObjectName("RadioGroupSignaltyp");
  auto* typen = new QGridLayout(RadioGroupSignaltyp);
  SignaltypKnoepfe = new QButtonGroup(this);
  TTextListe namen;
  // The button id equals the position in this list, and that id is what is read back as the signal
  // type. Three buttons go in a row, so i = 4 stands in row 1, column 1.
  SignalTypListe(namen);
  for (size_t i = 0; i < namen.size(); ++i) {
    auto* r = new QRadioButton(QString::fromStdString(namen[i]), RadioGroupSignaltyp);
    SignaltypKnoepfe->addButton(r, int(i));
    typen->addWidget(r, int(i / 3), int(i % 3));
  }
  g->addWidget(RadioGroupSignaltyp, 9, 0, 1, 4);
  EingabeLayout->addWidget(PanelGrunddaten);
  // Stays hidden until page 1 is filled, so that page 2 can use the same form without these fields
  // taking room.
  PanelGrunddaten->hide();

  BevelUnten = new QFrame(this);
  BevelUnten->setObjectName("BevelUnten");
  BevelUnten->setFrameShape(QFrame::HLine);
  haupt->addWidget(BevelUnten);
  PanelUnten = new QWidget(this);
  auto* unten = new QHBoxLayout(PanelUnten);
  FileLabelDateiInfo = new TFileLabel(PanelUnten);
  FileLabelDateiInfo->setObjectName("FileLabelDateiInfo");
  FileLabelDateiInfo->SetSeparator("\\");
  FileLabelDateiInfo->SetDirection(TFileLabelRichtung::drFromLeft);
  FileLabelDateiInfo->setEnabled(false);
  unten->addWidget(FileLabelDateiInfo, 1);
  BitBtnWeiter = Knopf(PanelUnten, "BitBtnWeiter", "Weiter >>");
  BitBtnWeiter->setDefault(true);
  BitBtnEnde = Knopf(PanelUnten, "BitBtnEnde", "Ende");
  unten->addWidget(BitBtnWeiter);
  unten->addWidget(BitBtnEnde);
  haupt->addWidget(PanelUnten);

  // Result 1 is the one the callers accept. "Ende" gives 2, and closing the window gives QDialog's
  // 0, so both count as leaving the assistant.
  connect(BitBtnWeiter, &QPushButton::clicked, this, [this] { done(1); });
  connect(BitBtnEnde, &QPushButton::clicked, this, [this] { done(2); });
  connect(StandortKnoepfe, &QButtonGroup::idClicked, this, [this] { RadioGroupStandortClick(); });
  connect(SpeedButtonPktKopieren, &QPushButton::clicked, this, [this] {
    VektorKopieren({float(Gelesen(LabeledEditVkx)), float(Gelesen(LabeledEditVky)), float(Gelesen(LabeledEditVkz))});
  });
  connect(SpeedButtonPktEinfuegen, &QPushButton::clicked, this, [this] {
    platform::gfx::Vector3 v;
    // Without a complete vector on the clipboard the fields keep their values.
    if (!VektorDa(v)) return;
    LabeledEditVkx->setText(Zahl(double(v.x)));
    LabeledEditVky->setText(Zahl(double(v.y)));
    LabeledEditVkz->setText(Zahl(double(v.z)));
  });
  // Angles go over the clipboard in radians and are shown in degrees.
  connect(SpeedButtonPhiKopieren, &QPushButton::clicked, this, [this] {
    // GetWinkel and SetWinkel do the conversion between the degrees shown and radians, so the
    // fields' plain text must not be used for copying here.
    VektorKopieren({LabeledEditVkphix->GetWinkel(), LabeledEditVkphiy->GetWinkel(), LabeledEditVkphiz->GetWinkel()});
  });
  connect(SpeedButtonPhiEinfuegen, &QPushButton::clicked, this, [this] {
    platform::gfx::Vector3 v;
    if (!VektorDa(v)) return;
    LabeledEditVkphix->SetWinkel(v.x);
    LabeledEditVkphiy->SetWinkel(v.y);
    LabeledEditVkphiz->SetWinkel(v.z);
  });
  // A position with rotation carries its angles as they were shown: degrees.
  connect(SpeedButtonAnker, &QPushButton::clicked, this, [this] {
    TPositionWinkel p;
    // Checked again at the click, because the clipboard may have changed since the button was
    // enabled.
    if (!PositionDa(p)) return;
    const float w[6] = {p.x, p.y, p.z, p.phix, p.phiy, p.phiz};
    const std::array<TLabeledEditVk*, 6> ziele{LabeledEditVkx,    LabeledEditVky,    LabeledEditVkz,
                                               LabeledEditVkphix, LabeledEditVkphiy, LabeledEditVkphiz};
    // Written as plain text rather than through SetWinkel, which would convert the angles as if
    // they were radians.
    for (size_t i = 0; i < 6; ++i) ziele[i]->setText(Zahl(double(w[i])));
  });

  FormularSkalieren(this, 0);
  StandortKnoepfe->button(0)->setChecked(true);
  // Importing at an anchor point needs a marked one; SignalassistentSeite1Fuellen enables this
  // choice when there is one.
  StandortKnoepfe->button(1)->setEnabled(false);
  SignaltypKnoepfe->button(0)->setChecked(true);
  // setChecked does not emit idClicked, so the handler is called by hand to bring the fields into
  // line with the initial choice.
  RadioGroupStandortClick();
}

// The counter belongs to the form and steps after use, so a fresh form starts at "_0" and widget
// names do not repeat within it.
std::string TFormSignalassistent::NummerAnhaengen() { return "_" + std::to_string(Namenszaehler++); }

void TFormSignalassistent::HoeheAnpassen(int hoehe) {
  // The header has a fixed height, so height() is already right before the form is shown. The
  // other parts get their size only with the layout, which is why their size hints are added
  // instead.
  const int summe = ImageInfobildoben->height() + BevelOben->sizeHint().height() + hoehe +
                    BevelUnten->sizeHint().height() + PanelUnten->sizeHint().height();
  setFixedHeight(summe);
}

void TFormSignalassistent::AnkerpunktPruefen() {
  TPositionWinkel p;
  // The position read here is thrown away; only whether it could be read counts. This runs when
  // the form is built and whenever a location is clicked, and the button needs both the free
  // location and a full position on the clipboard.
  SpeedButtonAnker->setEnabled(StandortKnoepfe->checkedId() == 0 && PositionDa(p));
}

// Coordinates can be entered only for "Individuell" (id 0); for other locations the fields and
// their copy and paste buttons are locked.
void TFormSignalassistent::RadioGroupStandortClick() {
  const bool individuell = StandortKnoepfe->checkedId() == 0;
  for (QWidget* w : std::initializer_list<QWidget*>{LabeledEditVkx, LabeledEditVky, LabeledEditVkz, LabeledEditVkphix,
                                                    LabeledEditVkphiy, LabeledEditVkphiz, SpeedButtonPktKopieren,
                                                    SpeedButtonPktEinfuegen, SpeedButtonPhiKopieren,
                                                    SpeedButtonPhiEinfuegen})
    w->setEnabled(individuell);
  AnkerpunktPruefen();
}

void TFormSignalassistent::RadioGroupOptionClick(QButtonGroup* gruppe) {
  // The position of the group is the shared index into Vorschaugruppen, Vorschaubilder and
  // Vorschaudateien, so the three lists must grow together. A group without preview pictures is
  // not listed and is ignored.
  const auto it = std::find(Vorschaugruppen.begin(), Vorschaugruppen.end(), gruppe);
  if (it == Vorschaugruppen.end()) return;
  const auto index = size_t(it - Vorschaugruppen.begin());
  QLabel* bild = Vorschaubilder[index];
  const int wahl = gruppe->checkedId();
  // With nothing selected checkedId() is -1, which ends up as an empty name and so clears the
  // picture.
  const QString datei = wahl >= 0 && wahl < Vorschaudateien[index].size() ? Vorschaudateien[index][wahl] : QString();
  QPixmap p;
  if (!datei.isEmpty() && p.load(datei)) {
    bild->setPixmap(p.scaled(kVorschau, kVorschau, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return;
  }
  // The error code variant keeps a path that cannot be examined from throwing; it then counts as
  // not being a file.
  std::error_code ec;
  // Only a file that exists but cannot be loaded is reported; a missing one or an option without
  // picture just leaves the preview empty.
  if (!datei.isEmpty() && std::filesystem::is_regular_file(datei.toStdString(), ec))
    SystemFehlerMeldung(0,
                        "Vorschau-Datei " + datei.toStdString() +
                            " konnte nicht geladen werden, evtl. liegt ein inkompatibles Format vor.",
                        2);
  // Removes the picture of the option selected before, which would otherwise stay next to the new
  // choice.
  bild->clear();
}

void SignalassistentSeite1Fuellen(TFormSignalassistent& f, const std::vector<std::string>& betriebsstellen,
                                  const std::vector<std::string>& stellwerke, const std::string& betriebsstelle,
                                  const std::string& stellwerk, const std::string& signalname,
                                  const TSignalAssistent& assistent, bool ankerMarkiert) {
  // Fills one combo box. An empty given name keeps the first list entry, "@" clears the text, and
  // another name is shown even if the list lacks it, because the boxes are editable.
  auto liste = [](QComboBox* c, const std::vector<std::string>& eintraege, const std::string& gegeben) {
    for (const std::string& e : eintraege) c->addItem(QString::fromStdString(e));
    if (!eintraege.empty()) c->setCurrentIndex(0);
    if (gegeben == "@") c->setCurrentText("");
    else if (!gegeben.empty()) c->setCurrentText(QString::fromStdString(gegeben));
  };
  liste(f.ComboBoxBetrStelle, betriebsstellen, betriebsstelle);
  liste(f.ComboBoxStw, stellwerke, stellwerk);
  f.LabeledEditVkSigName->setText(signalname == "@" ? QString() : QString::fromStdString(signalname));
  // Only the first position entry supplies locations; the break leaves later ones out.
  for (const TSignalAssistentEintrag& e : assistent) {
    if (e.Art != kArtPosition) continue;
    for (const TEintrag& option : e.Eintraege) {
      auto* r = new QRadioButton(QString::fromStdString(option.SigAssiBezeichnung), f.RadioGroupStandort);
      // Numbering goes on after the two fixed items, so the first option of the file gets id 2 and
      // the second id 3.
      f.StandortKnoepfe->addButton(r, int(f.StandortKnoepfe->buttons().size()));
      f.RadioGroupStandort->layout()->addWidget(r);
    }
    break;
  }
  f.StandortKnoepfe->button(1)->setEnabled(ankerMarkiert);
  f.PanelGrunddaten->show();
}

// Works in two passes: the first creates the widgets backwards to get the names in order, the
// second puts the panels into the layout in file order. The returned pointers belong to the form,
// not to the caller.
std::vector<TSignalassistentBlock> SignalassistentSeite2Aufbauen(TFormSignalassistent& f,
                                                                 const TSignalAssistent& assistent,
                                                                 const std::string& signaldatei,
                                                                 const std::string& datenordner) {
  std::vector<TSignalassistentBlock> bloecke;
  int hoehe = 0;
  // The blocks and their spacers are named in the order they are made: from
  // the last entry to the first, each spacer before its block.
  std::vector<const TSignalAssistentEintrag*> eintraege;
  for (const TSignalAssistentEintrag& e : assistent)
    if (e.Art != kArtPosition) eintraege.push_back(&e);
  // Sized once up front, because the loop runs backwards and writes each block by its index; the
  // reference taken inside stays valid as the vector no longer grows.
  bloecke.resize(eintraege.size());
  // Two slots per entry: the panel of entry k at 2k and its spacer at 2k + 1.
  std::vector<QWidget*> panels(eintraege.size() * 2, nullptr);
  // The test comes before the decrement, so the unsigned index runs down to 0 without wrapping.
  // With two check lists, the last entry's spacer, panel and list are numbered 0, 1 and 2, and the
  // first entry's 3, 4 and 5.
  for (size_t k = eintraege.size(); k-- > 0;) {
    const TSignalAssistentEintrag& e = *eintraege[k];
    TSignalassistentBlock& b = bloecke[k];
    b.Art = e.Art;
    auto* abstand = new QWidget(f.PanelEingabe);
    abstand->setObjectName(QString::fromStdString("Panel" + f.NummerAnhaengen()));
    abstand->setFixedHeight(kAbstand);
    auto* panel = new QWidget(f.PanelEingabe);
    panel->setObjectName(QString::fromStdString("Panel" + f.NummerAnhaengen()));
    auto* pl = new QHBoxLayout(panel);
    pl->setContentsMargins(0, 0, 0, 0);
    const size_t n = e.Eintraege.size();
    if (e.Art == kArtRadio) {
      auto* box = new QGroupBox(QString::fromStdString(e.SigAssiTitel), panel);
      box->setObjectName(QString::fromStdString("Radio" + f.NummerAnhaengen()));
      auto* bl = new QVBoxLayout(box);
      auto* gruppe = new QButtonGroup(box);
      QStringList vorschau;
      bool mitBild = false;
      for (size_t i = 0; i < n; ++i) {
        auto* r = new QRadioButton(QString::fromStdString(e.Eintraege[i].SigAssiBezeichnung), box);
        // The id is the option's index in the entry, and it is also the answer that is read back
        // later.
        gruppe->addButton(r, int(i));
        bl->addWidget(r);
        const std::string& bild = e.Eintraege[i].SigAssiBild;
        mitBild = mitBild || !bild.empty();
        // Options without a picture get an empty name rather than being skipped, so that the list
        // can be indexed by button id.
        vorschau << (bild.empty() ? QString()
                                  : QString::fromStdString(platform::resolveDataPath(bild, datenordner).string()));
      }
      // The file's default option, limited to the options there are.
      if (n > 0) gruppe->button(std::clamp(e.SigAssiVorbelegung, 0, int(n) - 1))->setChecked(true);
      pl->addWidget(box, 1);
      // A preview is set up as soon as one option has a picture; otherwise the box takes the full
      // width.
      if (mitBild) {
        auto* bild = new QLabel(panel);
        bild->setFixedSize(kVorschau, kVorschau);
        bild->setAttribute(Qt::WA_TranslucentBackground);
        pl->addWidget(bild);
        f.Vorschaugruppen.push_back(gruppe);
        f.Vorschaubilder.push_back(bild);
        f.Vorschaudateien.push_back(vorschau);
        QObject::connect(gruppe, &QButtonGroup::idClicked, &f, [&f, gruppe] { f.RadioGroupOptionClick(gruppe); });
        // Draws the picture for the default option, as checking it from code emits no idClicked.
        // The group has to be in the three lists by now, or the call would find nothing.
        f.RadioGroupOptionClick(gruppe);
      }
      b.Radio = gruppe;
    } else if (e.Art == kArtCheck) {
      auto* liste = new QListWidget(panel);
      liste->setObjectName(QString::fromStdString("Radio" + f.NummerAnhaengen()));
      liste->setFrameShape(QFrame::NoFrame);
      liste->setAutoFillBackground(true);
      QPalette p = liste->palette();
      // Gives the list the form's button colour as background in place of the usual field colour.
      p.setColor(QPalette::Base, f.palette().color(QPalette::Button));
      liste->setPalette(p);
      // Both masks are cut to the options present. With three options, a default of 13 (bits 0, 2
      // and 3) becomes 5, so items 0 and 2 start checked.
      const uint32_t an = Maske(e.SigAssiVorbelegung, n), passiv = Maske(e.SigAssiPassiv, n);
      for (size_t i = 0; i < n; ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(e.Eintraege[i].SigAssiBezeichnung), liste);
        Qt::ItemFlags flags = item->flags() | Qt::ItemIsUserCheckable;
        // A passive item can't be toggled by the user but keeps its check state, so a passive
        // default still counts in the answer. The test for 32 avoids shifting beyond the mask;
        // later items start enabled and unchecked.
        if (i < 32 && (passiv >> i) & 1u) flags &= ~Qt::ItemIsEnabled;
        item->setFlags(flags);
        item->setCheckState(i < 32 && (an >> i) & 1u ? Qt::Checked : Qt::Unchecked);
      }
      // Room for all rows, taking the first row's height for each: three options of 18 pixels give
      // 18 * 3 + 4 = 58.
      liste->setFixedHeight(liste->sizeHintForRow(0) * int(std::max<size_t>(n, 1)) + 4);
      pl->addWidget(liste);
      b.Liste = liste;
    } else {
      // Entries of other kinds end up here too and show their first option's text, or an empty
      // label if they have none.
      auto* text = new QLabel(n > 0 ? QString::fromStdString(e.Eintraege[0].SigAssiBezeichnung) : QString(), panel);
      text->setObjectName(QString::fromStdString("Label" + f.NummerAnhaengen()));
      text->setWordWrap(true);
      pl->addWidget(text);
      b.Text = text;
    }
    panels[2 * k] = panel;
    panels[2 * k + 1] = abstand;
    // The spacer is counted with its panel, since both go into the layout.
    hoehe += panel->sizeHint().height() + kAbstand;
  }
  // Adds panel and spacer of entry 0, then of entry 1 and so on, which undoes the backward
  // creation order.
  for (QWidget* w : panels)
    if (w) f.EingabeLayout->addWidget(w);
  f.EingabeLayout->addStretch();
  f.FileLabelDateiInfo->SetFileName(QString::fromStdString(signaldatei));
  // The 12 matches the input layout's margins of 6 at top and bottom. Panels of 80 and 50 pixels
  // give 80 + 10 + 50 + 10 = 150, so 162 is passed on.
  f.HoeheAnpassen(hoehe + 12);
  return bloecke;
}

// Gives one number per block in the same order, including text blocks, so an answer's position
// matches its entry once the position entries are left out.
std::vector<int32_t> SignalassistentSeite2Auslesen(const std::vector<TSignalassistentBlock>& bloecke) {
  std::vector<int32_t> antworten;
  for (const TSignalassistentBlock& b : bloecke) {
    int32_t wert = 0;
    if (b.Radio) {
      // A group without options has nothing checked and answers -1.
      wert = b.Radio->checkedId();
    } else if (b.Liste) {
      // Bit i stands for item i, so items 0 and 2 checked give 5. Items from the 33rd on have no
      // bit and are not reported. Shifting as unsigned lets item 31 use the top bit, which makes
      // the answer negative.
      for (int i = 0; i < b.Liste->count() && i < 32; ++i)
        if (b.Liste->item(i)->checkState() == Qt::Checked) wert |= int32_t(1u << i);
    }
    antworten.push_back(wert);
  }
  return antworten;
}
