#pragma once
// The lettering picture at the top of the main window.
#include <QImage>

// 800 x 69 pixels, painted pixel by pixel from the program's own colour
// ramp, with the program's name written over it.
QImage SchriftzugBild();
