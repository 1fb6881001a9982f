#pragma once
// The results of the player's run: the results window over the train's speed
// recorder, with the player's consumption beside the energy best list. The
// main window binds it as the train's end-of-run hook (TZug::FahrtEndeMelden),
// which the train calls while the run is paused.
class QWidget;
class TZug;
struct TLetzteFahrt;

// Shows the window modally, titled with the train's name and its route.
void FahrtErgebnisZeigen(TZug& zug, QWidget* eltern = nullptr);
// The results window of the main window's menu: on a recorder of its own,
// which holds a copy of the drive of `fahrt` (the player's last run) with its
// result beside the best list when that run has recorded anything, and is
// empty otherwise (for opening saved results).
void ErgebnisfensterZeigen(const TLetzteFahrt* fahrt, QWidget* eltern = nullptr);
