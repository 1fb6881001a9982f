#pragma once
// The general routines of the program in one include: tolerant parsing, the
// folders and file names, speed comparisons, enumeration texts, plug-in
// library information and small numeric helpers.
#include "foundation/RovuAufzaehlungen.h"
#include "foundation/RovuEreignisTexte.h"
#include "foundation/RovuDllInfo.h"
#include "foundation/RovuGeschwindigkeit.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuVerzeichnisse.h"
#include "foundation/RovuZahlen.h"
