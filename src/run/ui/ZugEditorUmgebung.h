#pragma once
// What the train editor and the wizard work on besides the train: the
// route the timetable editor loaded (none when no route is loaded), its
// signal boxes with their routes, the timetable's start time (the default
// departure of new entries), the timetable's group names, and the data
// folder the editor resolves the train's files against.
#include <string>
#include <vector>

class QTreeWidget;
class QWidget;
class TStrecke;
class TStwStellwerk;
class TStwStellwerksVerwaltung;
class TZug;
class TZugBaumKnoten;
class TZugverbandBaum;

struct TZugEditorUmgebung {
  TStrecke* Strecke = nullptr;
  TStwStellwerksVerwaltung* Stellwerke = nullptr;
  double Startzeit = 0;
  std::vector<std::string> Gruppen;
  std::string Datenordner;
};

// One top node per signal box that has routes (carrying the box), one
// child per route name (without data).
void FahrstrassenBaumFuellen(QTreeWidget& baum, const TStwStellwerksVerwaltung* stellwerke);
// The route name of a selected route node; empty for a box or no node.
std::string GewaehlteFahrstrasse(const QTreeWidget& baum);

// The settings dialog of a composition node: the vehicle dialog (the
// vehicle file, loaded from `datenordner` for its lists) or the group dialog.
// True when OK took the values back into the node.
bool EintragEinstellungen(TZugBaumKnoten& knoten, const std::string& datenordner, QWidget* eltern = nullptr);

// "Zugverband laden..." of the editor and the wizard: the composition file
// `datei` into the train and the tree. A file that cannot be read leaves both
// as they were, and one read only in part shows what was read; either is said
// in a box with the file and the reason.
void ZugverbandLadenZeigen(TZug& zug, const std::string& datenordner, const std::string& datei,
                           TZugverbandBaum& baum, QWidget* eltern);
