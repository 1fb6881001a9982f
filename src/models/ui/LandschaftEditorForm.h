#pragma once
// The landscape editor ("Landschafts-Editor"): opens a landscape file with
// neighbours as references, shows it from above (solid or as wireframe),
// lists its subsets, links, anchor points, animations and sounds, and runs
// the edits on the marked subsets: move, turn, scale, shear, delete, merge,
// snapping to a neighbour, permanent-way generation, the property dialog
// and the subset editor. Saving writes the file and its companion.
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "models/RovuLandschaftBearbeitung.h"

class QAction;
class QPainter;
class QLabel;
class QListWidget;
class QTreeWidget;

// The top view: every triangle of every open file, in its subset's colour,
// the marked subsets outlined.
class TLandschaftAnsicht : public QWidget {
 public:
  TLandschaftAnsicht(TLandschaftBearbeitung& host, QWidget* eltern);
  // Fits the view to the open files, or to subsets of file 0 with `rand` metres around them.
  void Einpassen();
  void Einpassen(const std::vector<int32_t>& subsets, float rand);
  // The picture point of a world position.
  QPointF Bildpunkt(const platform::gfx::Vector3& welt) const;
  bool Drahtgitter = false;
  // The numbers of the marked subsets' vertices over the picture.
  bool VertexNummern = false;
  // The world point (x, y) under a picture point.
  platform::gfx::Vector3 Weltpunkt(const QPointF& bild) const;
  // The topmost triangle of file 0 under a world point: subset and triangle, or false.
  bool DreieckSuchen(const platform::gfx::Vector3& welt, int32_t& subset, int32_t& dreieck) const;
  // A click on the picture: the world point and whether Ctrl was held.
  std::function<void(const platform::gfx::Vector3&, bool)> Angeklickt;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  // The landscape object's own overlays, drawn through the central object
  // with a projection from above that matches the picture.
  void UeberlagerungenZeichnen(QPainter& maler);
  TLandschaftBearbeitung& host_;
  float minX_ = 0, minY_ = 0, massstab_ = 1;
};

class TFormLandschaftEditor : public QMainWindow {
 public:
  explicit TFormLandschaftEditor(QWidget* eltern = nullptr);
  ~TFormLandschaftEditor() override;

  // Opens `datei` (relative to the data folder); false when it cannot be read.
  bool DateiOeffnen(const std::string& datei);
  // Fills the lists from the open files.
  void Auffrischen();
  // The subsets ticked in the list (of file 0).
  std::vector<int32_t> MarkierteSubsets() const;
  void SubsetMarkieren(int32_t subset, bool an);

  TLandschaftBearbeitung Host;
  TLandschaftAnsicht* Ansicht;
  QTreeWidget* TreeViewSubsets;
  QListWidget* ListBoxVerknuepfungen;
  QListWidget* ListBoxAnker;
  QLabel* LabelStatus;
  QAction *ActionOeffnen, *ActionSpeichern, *ActionSpeichernUnter, *ActionNachbar, *ActionEigenschaften,
      *ActionSubsetBearbeiten, *ActionVerschieben, *ActionDrehen, *ActionSkalieren, *ActionScheren,
      *ActionDreieckeLoeschen, *ActionSubsetLoeschen, *ActionZusammenfuehren, *ActionFangen, *ActionOberbau,
      *ActionDrahtgitter, *ActionAnkerTexte, *ActionVertexNummern, *ActionSchliessen, *ActionVerbundenMarkieren,
      *ActionDreieckeAbtrennen, *ActionDreieckeUmdrehen, *ActionDreieckeVerschieben, *ActionDreieckTeilen,
      *ActionTexturKoordinaten, *ActionVertexVerschieben, *ActionAnkerHinzufuegen;
  // The triangle clicked last and where: the start of "Verbundene markieren"
  // and the point "Dreieck teilen" inserts.
  int32_t KlickSubset = -1, KlickDreieck = -1;
  platform::gfx::Vector3 KlickPunkt{};
  // A click on the view marks the triangle under it (Ctrl: adds or removes it).
  void DreieckAnklicken(const platform::gfx::Vector3& welt, bool dazu);
  // The clicked point on the clicked triangle's plane (world), and the
  // triangle's corner nearest to it; false without a clicked triangle.
  bool Klickstelle(platform::gfx::Vector3& punkt, platform::gfx::Vector3& ecke) const;

  // How the editor asks: a file (relative to the data folder; empty when
  // cancelled), three numbers (false when cancelled). Tests answer them.
  std::function<std::string(const QString& titel, bool speichern)> DateiFragen;
  std::function<bool(const QString& titel, const QStringList& namen, std::array<double, 3>& werte)> WerteFragen;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  QAction* Aktion(const char* name, const QString& text);
  // Applies `aendern` to every marked subset's arrays and rebuilds it.
  void Umformen(const std::function<void(TRovu3DVertex&)>& aendern);
  void Fertig(const QString& was);
  // "Landschafts-Editor" and the open file's name.
  void TitelSetzen();
  // Widens the left pane so that the subset names are seen whole.
  void SubsetlisteBreitenAnpassen();
  class QSplitter* teiler_ = nullptr;
};
