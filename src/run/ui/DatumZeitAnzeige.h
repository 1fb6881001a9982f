#pragma once
// Date-time values (days since 1899-12-30) as the texts the windows and
// print-outs show: "dd.mm.yyyy" and "hh:nn:ss".
#include <QDateTime>
#include <string>

QDateTime DatumZeitAusTagen(double tage);
std::string AnzeigeDatum(double tage);
std::string AnzeigeZeit(double tage);
std::string AnzeigeDatumZeit(double tage);
