#pragma once
// The drawing routine of the shell's track plan: the route's plan with the
// trains that are on the track, the player's train marked apart.
#include <QImage>

#include "track/Streckenplan.h"

class TStrecke;
class TStwFahrplan;
class TZug;

// Draws into `bild`; `ansicht` gets the box shown. Without a route the
// picture stays white.
void StreckenplanMitZuegenZeichnen(QImage& bild, TStreckenplanAnsicht& ansicht, const TStrecke* strecke,
                                   const TStwFahrplan* fahrplan, const TZug* spieler);
// Colours of the train marks.
inline constexpr QRgb PlanFarbeSpieler = 0xffe00000, PlanFarbeZug = 0xff2050d0;
