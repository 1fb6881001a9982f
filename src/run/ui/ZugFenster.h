#pragma once
// The train's windows as the main window wires them: the train-data window
// behind the train's take-over hook, and the results window at the end of
// the player's run.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "run/Bestenliste.h"

class TFormZugdaten;
class TZug;

// The hook a train calls at take-over (TZug::ZugdatenfensterZeigen): the
// window shows the picture and the two figures, and appears unless
// `ausblenden` says the user keeps it hidden.
std::function<void(const std::string&, int32_t, int32_t)> ZugdatenfensterRueckruf(
    TFormZugdaten& fenster, std::function<bool()> ausblenden);

// Shows the results window for the player's finished run, modally, with
// the train's description as caption and the run's consumption on the best
// list tab; returns the window's result (1 closed or stored, 2 discarded).
int32_t FahrtergebnisZeigen(TZug& zug, TBestenliste* bestenliste, QWidget* eltern = nullptr);
