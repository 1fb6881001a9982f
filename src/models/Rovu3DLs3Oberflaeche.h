#pragma once
// The windows of the landscape object's editing operations live in the
// user-interface library; it registers itself here, so that the object can
// show its property dialog and subset editor without knowing the toolkit.
#include <cstdint>
#include <vector>

class TRovu3DObjekt;
class TRovu3DRovuLS3Datei;

class TLs3Oberflaeche {
 public:
  virtual ~TLs3Oberflaeche() = default;
  // The landscape-file dialog (subset -1) or the subset editor of `subset`;
  // `objekte` are the 3D objects of the links in link order. The modal result.
  virtual int32_t EigenschaftenZeigen(TRovu3DRovuLS3Datei& objekt, int32_t subset,
                                      const std::vector<TRovu3DObjekt*>& objekte, bool nurLesen) = 0;
};

// None until a user interface registers; without one nothing is shown (2).
TLs3Oberflaeche*& Ls3Oberflaeche();
