#pragma once
// The speed recorder on screen and on paper: its graph drawn into a bitmap,
// and the whole run printed page by page.
#include <QImage>

#include "run/Fahrtenschreiber.h"

class QPainter;
class QPrinter;

// Draws the graph over the whole bitmap and writes automatic ranges back
// into the view; with no bitmap only the recorder is prepared.
void FahrtenschreiberZeichnen(TFahrtenschreiber& schreiber, QImage* bild, TFahrtenschrParameter& ansicht);

// Paints one printed page: the graph of `seite` over the top of `bild`, the
// run's basic data below it and the legend over it. `ansicht` gives the speed
// range, the curves and the legend texts.
void FahrtenschreiberSeiteZeichnen(TFahrtenschreiber& schreiber, QImage& grafik, QImage& bild,
                                   const TDruckSeite& seite, const TFahrtenschrParameter& ansicht);

// Prints the whole run into the open print job of `maler` on `drucker`: 8 km
// a page with 500 m overlap, the speed range the automatic one of the run.
void FahrtenschreiberDrucken(TFahrtenschreiber& schreiber, QPrinter& drucker, QPainter& maler,
                             const TFahrtenschrParameter& ansicht);

// The first line below a printed graph.
std::string FahrtenschreiberDruckZeile(const TFahrtenschreiberGrunddaten& daten);
