#pragma once
// The results of the player's run: the results window over the train's speed
// recorder, with the player's consumption beside the energy best list. The
// main window binds it as the train's end-of-run hook (TZug::FahrtEndeMelden),
// which the train calls while the run is paused.
class QWidget;
class TZug;

// Shows the window modally, titled with the train's name and its route.
void FahrtErgebnisZeigen(TZug& zug, QWidget* eltern = nullptr);
