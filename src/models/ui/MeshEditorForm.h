#pragma once
// The mesh-subset editor ("Mesh-Subset-Editor"): one subset's vertices,
// triangles, letters and text fields as grids, its render-flag preset, its
// colours and kind, and its two textures; and the routines that move a
// subset's arrays into the grids and back.
#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "engine3d/Rovu3DMeshes.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QLabel;
class TFrameD3DColor;
class TImageDirectX;
class TStringGridVk;

class TFormMeshEditor : public QDialog {
 public:
  explicit TFormMeshEditor(QWidget* eltern = nullptr);

  TStringGridVk* StringGridVertices;  // x, y, z, xn, yn, zn, TexU, TexV, TexU2, TexV2
  TStringGridVk* StringGridIndizes;   // the three corners of a triangle
  TStringGridVk* StringGridBuchstaben;
  TStringGridVk* StringGridSchriftfelder;
  QComboBox* ComboBoxVoreinstellung;  // "Individuell", then the presets
  QComboBox* ComboBoxVoreinstellung2;  // "-", then the presets
  QLineEdit* EditName;
  TFrameD3DColor* FrameDiffus;
  TFrameD3DColor* FrameUmgebung;
  TFrameD3DColor* FrameLeuchten;
  QLineEdit* EditZwangshelligkeit;
  QSpinBox* SpinEditLs3Typ;
  QSpinBox* SpinEditGFTyp;
  QLineEdit* EditGruppe;
  std::array<QCheckBox*, 3> CheckBoxBeleuchtung{};
  QLineEdit* EditZBias;
  QLineEdit* EditZZoom;
  QCheckBox* CheckBoxDoppeltRendern;
  QLineEdit* EditNachtumschaltung;
  QSpinBox* SpinEditNachtEinstellung;
  std::array<QLineEdit*, 2> EditTextur{};  // file name, "-" for none
  std::array<QSpinBox*, 2> SpinEditTransparenz{};
  std::array<QLineEdit*, 2> EditTransparenzfarbe{};
  std::array<QSpinBox*, 2> SpinEditMipMaps{};
  std::array<QLineEdit*, 2> EditMeterProTex{};
  // Previews of the two textures (below the data folder) and their choice,
  // which may convert a picture into a ".dds" texture.
  std::array<TImageDirectX*, 2> ImageTextur{};
  std::array<QPushButton*, 2> ButtonTextur{};
  std::array<QLabel*, 2> LabelTexturGroesse{};
  void TexturVorschau(size_t stufe);
  void TexturWaehlen(size_t stufe);
  // The picture file the user chooses (relative to the data folder); empty when cancelled.
  std::function<std::string()> BildWaehlen;
  // "SHADEMODE", "DESTBLEND", "SRCBLEND" and the states of the texture
  // stages (rows 1-3: stages 0-2; columns as kStufenSpalten), as numbers.
  std::array<QSpinBox*, 3> SpinEditZustand{};
  TStringGridVk* StringGridTexturStufen;
  QSpinBox* SpinEditAlphaRef;
  QCheckBox* CheckBoxAlphaBlend;
  QPushButton* ButtonOK;
};

void MeshEditorRenderFlagsFuellen(TFormMeshEditor& f);
// The render states of a subset into the editor's controls and back; of
// stage 2 only "COLOROP", "COLORARG1" and "COLORARG2" are taken back.
void MeshEditorZustaendeFuellen(TFormMeshEditor& f, const TMeshRenderFlags& flags);
void MeshEditorZustaendeAuslesen(const TFormMeshEditor& f, TMeshRenderFlags& flags);
void MeshEditorFuellen(TFormMeshEditor& f, const TRovu3DVertexArray& vertices, const TRovu3DIndexArray& indizes,
                       const TSchriftfeldArray& schriftfelder, const TBuchstabenArray& buchstaben);
// Rebuilds the arrays from the rows whose first cell is not empty. A
// triangle corner that is no vertex of the grid is refused: false, with a
// message naming the row, and the arrays are left as they were.
bool MeshEditorAuslesen(const TFormMeshEditor& f, TRovu3DVertexArray& vertices, TRovu3DIndexArray& indizes,
                        TSchriftfeldArray& schriftfelder, TBuchstabenArray& buchstaben, std::string& fehler);
void MeshEditorNurLesen(TFormMeshEditor& f, bool nurLesen);
