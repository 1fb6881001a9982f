/*
 * Fills the scene's object factory with the kinds this library offers and empties it again. One
 * function calls each kind's own registration. The other overwrites the same kinds with an empty
 * entry.
 */
#include "models/RovuModellArten.h"

#include "engine3d/Rovu3DFrames.h"
#include "models/Rovu3DDEM.h"
#include "models/Rovu3DMarkerKompass.h"
#include "models/Rovu3DMarkerStrElement.h"
#include "models/Rovu3DRovu2lsDatei.h"
#include "models/Rovu3DRovuLS3Datei.h"
#include "models/Rovu3DSignalGrafik.h"
#include "models/Rovu3DXFile.h"
#include "models/Rovu3Db3dFile.h"

void ModellArtenRegistrieren() {
  Rovu3DRovuLS3DateiRegistrieren();
  Rovu2lsDateiRegistrieren();
  Rovu3DXFileRegistrieren();
  Rovu3Db3dFileRegistrieren();
  Rovu3DSignalGrafikRegistrieren();
  Rovu3DMarkerStrElementRegistrieren();
  Rovu3DDEMRegistrieren();
  Rovu3DMarkerKompassRegistrieren();
}

void ModellArtenAbmelden() {
  // A kind added to the registrations above needs its entry in this list too, or it stays
  // registered after the call.
  for (auto klasse : {TObjektKlasse::Landschaft, TObjektKlasse::Ls, TObjektKlasse::X, TObjektKlasse::B3d,
                      TObjektKlasse::Signalgrafik, TObjektKlasse::Gleismarker, TObjektKlasse::Gelaende,
                      TObjektKlasse::Kompass})
    ObjektKlasseRegistrieren(klasse, {});
}
