#pragma once
// The editor panels of the cab picture's display elements: the base data
// every element has ("Instrumenten-Grunddaten"), the indicator's points,
// digits and picture coupling ("Leuchtmelder") and the gauge's support points
// ("Zeigerinstrument"). Points and lengths are shown in pixels of a reference
// picture of 1024 × 768.
#include <QStringList>
#include <functional>

#include "cab/RovuInstrument.h"
#include "vehicle/ui/KomponentenFrame.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class TFrameD3DColor;

inline constexpr float FstReferenzBreite = 1024.0f;
inline constexpr float FstReferenzHoehe = 768.0f;

// A panel of a display element: "Übernehmen" takes every panel of the
// element back through the element, and the element forgets the panel when
// it goes.
class TInstrumentFrame : public TKomponentenFrame, public TInstrumentEditorSeite {
 public:
  TInstrumentFrame(TInstrument& element, QWidget* eltern);
  ~TInstrumentFrame() override;
  void Uebernehmen() override;
  void WerteUebernehmen() override { TKomponentenFrame::WerteUebernehmen(); }

 protected:
  TInstrument& element_;
};

class TFrameRovuInstrument : public TInstrumentFrame {
 public:
  // `andere`: the names of the graphic's other elements.
  TFrameRovuInstrument(TInstrument& element, const QStringList& andere, QWidget* eltern = nullptr);

  void Fuellen() override;
  void TexturlisteAnzeigen() override;
  void TexturenZeigen(int zeile);
  // The texture dialog for texture `i`; true when it was left with "OK".
  bool TexturBearbeiten(int i);

  QListWidget* ListeTexturen;
  QPushButton *ButtonTexturNeu, *ButtonTexturLoeschen, *ButtonTexturBearbeiten, *ButtonTexturHoch, *ButtonTexturRunter;
  QListWidget* ListeUeberdeckend;
  TFrameD3DColor* Dunkelfarbe;
  // Opens the texture dialog; a test replaces it.
  std::function<bool(int)> Dialog;
};

class TFrameRovuMelder : public TInstrumentFrame {
 public:
  TFrameRovuMelder(TMelderBasis& melder, QWidget* eltern = nullptr);

  TLabeledEditVk *EditBreite, *EditHoehe, *EditVerschiebenX, *EditVerschiebenY;
  QPushButton *ButtonAbmessungen, *ButtonVerschieben;
  QCheckBox* CheckKoppeln;
  // The digit font: its file, and the generator that makes one from an installed face.
  TLabeledEditVk* EditSchriftDatei;
  QPushButton *ButtonSchriftAuswaehlen, *ButtonFont, *ButtonGenerieren;
  QCheckBox *CheckGenerator, *CheckFett, *CheckKursiv, *CheckFest;
  QLabel* LabelSchriftprobe;  // "Schriftprobe: 0,123456789"
  TLabeledEditVk* EditSchriftgroesse;
  QString Schriftname = QStringLiteral("DejaVu Sans");
  // The file dialog for the font file and the font choice (tests answer them).
  std::function<QString()> SchriftWaehlen;
  std::function<QString()> FontWaehlen;
  TFrameD3DColor* Schriftfarbe;

 private:
  TMelderBasis& melder_;
};

class TFrameRovuZeigerinstrument : public TInstrumentFrame {
 public:
  TFrameRovuZeigerinstrument(TZeigerinstrumentBasis& zeiger, QWidget* eltern = nullptr);

  void Fuellen() override;

  QTableWidget* GridStuetzpunkte;  // x, y, Winkel, Wert, Länge, Breite, Farbe
  QPushButton *ButtonZeileNeu, *ButtonZeileLoeschen, *ButtonZeileHoch, *ButtonZeileRunter, *ButtonSortieren;
  TLabeledEditVk* EditSkalieren;
  QPushButton *ButtonMal, *ButtonDurch;

  void WerteUebernehmen() override;

 private:
  TZeigerinstrumentBasis& zeiger_;
  // What each row showed, so untouched rows keep their exact values.
  std::vector<std::pair<QStringList, size_t>> gezeigt_;
};
