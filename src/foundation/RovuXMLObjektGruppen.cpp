// Readers and writers of the attribute groups many data-file kinds share.
#include <algorithm>

#include "foundation/RovuMeldungen.h"
#include "foundation/RovuParsen.h"
#include "foundation/RovuRenderFlagsXML.h"
#include "foundation/RovuWertLesen.h"
#include "foundation/RovuXMLIntern.h"
#include "foundation/RovuXMLObjekt.h"

using namespace RovuXMLIntern;

namespace {

// Keeps all 32 bits and only changes how the top one counts: 0x80000001 becomes -2147483647.
int32_t Vorzeichenbehaftet(uint32_t wert) { return static_cast<int32_t>(wert); }

// Writes render states: nothing for 0, unless the reader's standard for the
// state is another value, for then a missing one would read as that.
struct ZustandXMLObjektGruppen {
  // Held by reference, so the object must outlive this helper; the helpers here are locals of one
  // writing call.
  TRovuXMLObjekt& o;
  // True means the state is settled, with an explicit "0" written as text because the number
  // writers of TRovuXML leave a 0 out. False means the caller still has to write, which covers two
  // cases: a value other than 0, and a 0 whose standard is 0 as well. With value 0 and standard 2,
  // "0" is written; with both 0, the caller's number writer gets the 0.
  bool Null(const char* name, uint32_t wert, uint32_t standard) const {
    if (wert != 0 || standard == 0) return false;
    o.SchreibeString(name, "0");
    return true;
  }
  // Unsigned values.
  void Ohne(const char* name, uint32_t wert, uint32_t standard) const {
    // Widened to 64 bits, so a value with the top bit set stays positive: 0xFFFFFFFF is passed on
    // as 4294967295, not as -1.
    if (!Null(name, wert, standard)) o.SchreibeInt64(name, wert);
  }
  // Signed values (the arguments, whose flags use the top bit).
  void Mit(const char* name, uint32_t wert, uint32_t standard) const {
    // The same bits as a signed number: 0x80000000 is passed on as -2147483648.
    if (!Null(name, wert, standard)) o.SchreibeInteger(name, Vorzeichenbehaftet(wert));
  }
  // The bools reach Null as 0 or 1, so a false is written out just when the standard is true.
  void Schalter(const char* name, bool wert, bool standard) const {
    if (!Null(name, wert, standard)) o.SchreibeBoolean(name, wert);
  }
};

// Writes one texture stage as attributes of the element that is open at the time.
// TexturStufeSchreiben and the free RenderFlagsSchreiben share it and differ only in the standard
// they pass. Each name must match one in TexturStufeLesen, or the state is lost on reading back.
void RenderFlagsWerte(TRovuXMLObjekt& o, const TTexturStufe& s, const TTexturStufe& standard) {
  const ZustandXMLObjektGruppen z{o};
  z.Ohne("MINFILTER", s.MINFILTER, standard.MINFILTER);
  z.Ohne("MAGFILTER", s.MAGFILTER, standard.MAGFILTER);
  z.Ohne("COLOROP", s.COLOROP, standard.COLOROP);
  z.Mit("COLORARG1", s.COLORARG1, standard.COLORARG1);
  z.Mit("COLORARG2", s.COLORARG2, standard.COLORARG2);
  z.Mit("COLORARG0", s.COLORARG0, standard.COLORARG0);
  z.Ohne("ALPHAOP", s.ALPHAOP, standard.ALPHAOP);
  z.Mit("ALPHAARG1", s.ALPHAARG1, standard.ALPHAARG1);
  z.Mit("ALPHAARG2", s.ALPHAARG2, standard.ALPHAARG2);
  z.Mit("ALPHAARG0", s.ALPHAARG0, standard.ALPHAARG0);
  z.Mit("RESULTARG", s.RESULTARG, standard.RESULTARG);
}

// Shared by the vectors of three and four components. One call takes one attribute and leaves the
// other components untouched, so a component the file lacks keeps the value the caller's vector
// had before.
template <typename V>
bool KomponenteLesen(const TParse& item, V& v, bool mitW) {
  // The length check comes before Name[0] is looked at, so an empty name is turned down here too.
  if (IstKnoten(item) || item.Name.size() != 1) return false;
  switch (item.Name[0]) {
    case 'X': v.x = ReadSingle(item.Wert); return true;
    case 'Y': v.y = ReadSingle(item.Wert); return true;
    case 'Z': v.z = ReadSingle(item.Wert); return true;
    default: break;
  }
  // Settled at compile time: for a vector type without w the block is discarded, and v.w need not
  // compile there.
  if constexpr (requires { v.w; }) {
    if (mitW && item.Name[0] == 'W') {
      v.w = ReadSingle(item.Wert);
      return true;
    }
  }
  return false;
}

}  // namespace

// The result says whether the item was recognised; child nodes and unknown names give false and
// change nothing in the entry.
bool TRovuXMLObjekt::EreignisAttributeLesen(const TParse& item, TEreignis& ereignis) {
  if (IstKnoten(item)) return false;
  const TXMLText n = item.Name;
  if (n == "Er") ereignis.Er = ReadInteger(item.Wert);
  else if (n == "Beschr") ereignis.Beschr = item.Wert;
  else if (n == "Wert") ereignis.Wert = ReadSingle(item.Wert);
  else return false;
  // Reached only through one of the three matching branches above.
  return true;
}

// False tells the element writer that no child elements followed, so the element can end in "/>".
bool TRovuXMLObjekt::EreignisAttributeSchreiben(const TEreignis& ereignis) {
  SchreibeInteger("Er", ereignis.Er);
  SchreibeString("Beschr", ereignis.Beschr);
  SchreibeSingle("Wert", ereignis.Wert);
  return false;
}

// Reads one event element and appends it to the list. The attributes are read first and the entry
// is corrected afterwards, since their order in the file is open and the file name may be filled
// in only once both number and text are known.
bool TRovuXMLObjekt::EreignisLesen(TEreignisArray& liste) {
  // Room for two at once: an element with events mostly has one or two,
  // and growing from one to two would allocate and move the list again.
  if (liste.capacity() < 2) liste.reserve(2);
  // Read in place at the list's end (the entry's attributes touch nothing
  // else of the list); dropped again when it has no number.
  TEreignis& ereignis = liste.emplace_back();
  // The entry goes in as the untyped data pointer, and the handler casts it back; both sides must
  // name the same type.
  KnotenLesen(&ereignis,
              [this](const TParse& p, void* d) { return EreignisAttributeLesen(p, *static_cast<TEreignis*>(d)); });
  // Level crossings name their module file; without a text it is this file.
  if ((ereignis.Er == 27 || ereignis.Er == 1000027) && ereignis.Beschr.empty()) ereignis.Beschr = Info.Dateiname;
  if (ereignis.Er == 0) {
    // Ends the life of the entry `ereignis` refers to, so nothing below may touch it again in this
    // branch.
    liste.pop_back();
    XMLWertAblehnen(Text("Rovu3StreckenElement.ParserEreignisNull", "Ereignis-Eintrag ohne Ereignis-Nummer") +
                    "; er wird nicht gelesen");
    // True although nothing was kept: the element was recognised and dealt with.
    return true;
  }
  // The number is replaced in memory, so an event read as 3045 is written back as 31.
  if (ereignis.Er == 3045) ereignis.Er = 31;
  return true;
}

// The result tells the enclosing element whether it got children; an empty list writes nothing and
// gives false.
bool TRovuXMLObjekt::EreignisseSchreiben(const TEreignisArray& liste) {
  for (const TEreignis& e : liste) {
    // The entry reaches the handler through the capture, which is why the data pointer is null.
    KnotenSchreiben("Ereignis", nullptr, [this, &e](void*) { return EreignisAttributeSchreiben(e); });
  }
  return !liste.empty();
}

// The first three values are read as integers, while UTM_Zone2 is kept as text.
bool TRovuXMLObjekt::UTMLesen(const TParse& item, TUTMInfo& utm) {
  if (IstKnoten(item)) return false;
  const TXMLText n = item.Name;
  if (n == "UTM_WE") utm.UTM_WE = ReadInteger(item.Wert);
  else if (n == "UTM_NS") utm.UTM_NS = ReadInteger(item.Wert);
  else if (n == "UTM_Zone") utm.UTM_Zone = ReadInteger(item.Wert);
  else if (n == "UTM_Zone2") utm.UTM_Zone2 = item.Wert;
  else return false;
  return true;
}

bool TRovuXMLObjekt::UTMSchreiben(const TUTMInfo& utm) {
  SchreibeInteger("UTM_WE", utm.UTM_WE);
  SchreibeInteger("UTM_NS", utm.UTM_NS);
  SchreibeInteger("UTM_Zone", utm.UTM_Zone);
  SchreibeString("UTM_Zone2", utm.UTM_Zone2);
  return false;
}

// The chain of names only picks the target field; the value is then read in one place for all
// eleven.
bool TRovuXMLObjekt::TexturStufeLesen(const TParse& item, TTexturStufe& s) {
  if (IstKnoten(item)) return false;
  uint32_t* feld = nullptr;
  const TXMLText n = item.Name;
  if (n == "MINFILTER") feld = &s.MINFILTER;
  else if (n == "MAGFILTER") feld = &s.MAGFILTER;
  else if (n == "COLOROP") feld = &s.COLOROP;
  else if (n == "COLORARG1") feld = &s.COLORARG1;
  else if (n == "COLORARG2") feld = &s.COLORARG2;
  else if (n == "COLORARG0") feld = &s.COLORARG0;
  else if (n == "ALPHAOP") feld = &s.ALPHAOP;
  else if (n == "ALPHAARG1") feld = &s.ALPHAARG1;
  else if (n == "ALPHAARG2") feld = &s.ALPHAARG2;
  else if (n == "ALPHAARG0") feld = &s.ALPHAARG0;
  else if (n == "RESULTARG") feld = &s.RESULTARG;
  else return false;
  // `feld` is set here, as an unknown name has already returned.
  Wort32Lesen(item, *feld);
  return true;
}

// Measured against a freshly constructed stage: a state that is 0 there but has another default is
// written as "0" and so survives reading back.
bool TRovuXMLObjekt::TexturStufeSchreiben(const TTexturStufe& s) {
  RenderFlagsWerte(*this, s, TTexturStufe{});
  return false;
}

// Child nodes are the texture stages, attributes the states of the whole block; the two sets of
// names are kept apart by the node test.
bool TRovuXMLObjekt::RenderFlagsLesen(const TParse& item, TMeshRenderFlags& f) {
  const TXMLText n = item.Name;
  if (IstKnoten(item)) {
    // Index into TexturStufen: "SubSetTexFlags" is 0, "SubSetTexFlags3" is 2. The writer's table
    // `namen` uses the same order, and both must change together.
    size_t stufe = 0;
    if (n == "SubSetTexFlags") stufe = 0;
    else if (n == "SubSetTexFlags2") stufe = 1;
    else if (n == "SubSetTexFlags3") stufe = 2;
    else return false;
    KnotenLesen(&f.TexturStufen[stufe],
                [this](const TParse& p, void* d) { return TexturStufeLesen(p, *static_cast<TTexturStufe*>(d)); });
    return true;
  }
  if (n == "SHADEMODE") Wort32Lesen(item, f.SHADEMODE);
  else if (n == "DESTBLEND") Wort32Lesen(item, f.DESTBLEND);
  else if (n == "SRCBLEND") Wort32Lesen(item, f.SRCBLEND);
  else if (n == "ALPHABLENDENABLE") f.ALPHABLENDENABLE = ReadBoolean(item.Wert, f.ALPHABLENDENABLE);
  else if (n == "ALPHATESTENABLE") f.ALPHATESTENABLE = ReadBoolean(item.Wert, f.ALPHATESTENABLE);
  else if (n == "ALPHAREF") ByteLesen(item, f.ALPHAREF);
  else if (n == "TexVoreinstellung") ByteLesen(item, f.TexVoreinstellung);
  else return false;
  return true;
}

bool TRovuXMLObjekt::RenderFlagsSchreiben(const TMeshRenderFlags& f) {
  // The leading :: is needed, for inside the class the member of the same name hides the free
  // function.
  return ::RenderFlagsSchreiben(*this, f, TMeshRenderFlags{});
}

// The result follows the children: false with a preset, which is written as a single attribute,
// true otherwise, as the three stage elements follow.
bool RenderFlagsSchreiben(TRovuXMLObjekt& o, const TMeshRenderFlags& f, const TMeshRenderFlags& standard) {
  if (f.TexVoreinstellung != 0) {
    // The preset stands for the whole block.
    o.SchreibeInteger("TexVoreinstellung", f.TexVoreinstellung);
    // Leaves before any single state or stage is written, so with a preset set their values in `f`
    // do not reach the file.
    return false;
  }
  const ZustandXMLObjektGruppen zustand{o};
  zustand.Ohne("SHADEMODE", f.SHADEMODE, standard.SHADEMODE);
  zustand.Ohne("DESTBLEND", f.DESTBLEND, standard.DESTBLEND);
  zustand.Ohne("SRCBLEND", f.SRCBLEND, standard.SRCBLEND);
  zustand.Schalter("ALPHABLENDENABLE", f.ALPHABLENDENABLE, standard.ALPHABLENDENABLE);
  zustand.Schalter("ALPHATESTENABLE", f.ALPHATESTENABLE, standard.ALPHATESTENABLE);
  zustand.Mit("ALPHAREF", f.ALPHAREF, standard.ALPHAREF);
  static const char* const namen[3] = {"SubSetTexFlags", "SubSetTexFlags2", "SubSetTexFlags3"};
  for (size_t i = 0; i < 3; ++i) {
    const TTexturStufe& stufe = f.TexturStufen[i];
    const TTexturStufe& vorgabe = standard.TexturStufen[i];
    o.KnotenSchreiben(namen[i], nullptr, [&o, &stufe, &vorgabe](void*) {
      RenderFlagsWerte(o, stufe, vorgabe);
      return false;
    });
  }
  return true;
}

// Version "A.0" carries the file name in the attribute TexturDatei and takes it as it stands;
// other versions have a child node Datei, whose bare name gets this file's directory.
bool TRovuXMLObjekt::TexturLesen(const TParse& item, TTexturDateiAngaben& t) {
  const TXMLText n = item.Name;
  // Info.Version must have been read before the first texture, or the wrong layout is chosen.
  const bool alteVersion = Info.Version == "A.0";
  if (IstKnoten(item)) {
    if (alteVersion || n != "Datei") return false;
    // Only the name is taken over from this temporary; NurInfo is read and dropped.
    TDatei datei;
    KnotenLesen(&datei, [this](const TParse& p, void* d) { return DateiLesen(p, *static_cast<TDatei*>(d)); });
    t.Dateiname = datei.Dateiname;
    PfadErgaenzen(t.Dateiname, DateiVerzeichnis());
    return true;
  }
  if (n == "TransparentModus") ByteLesen(item, t.TransparentModus);
  else if (n == "TransparentFarbe") t.TransparentFarbe = ReadFarbe(item.Wert);
  else if (n == "AnzahlMipMapLevel") {
    // A negative count of levels is taken as 0, "all levels".
    if (IntegerGelesen(item.Wert, t.AnzahlMipMapLevel) && t.AnzahlMipMapLevel < 0) {
      BereichAblehnen(item, "0", std::to_string(INT32_MAX), "es gilt 0");
      t.AnzahlMipMapLevel = 0;
    }
  }
  else if (n == "TexturDatei" && alteVersion) t.Dateiname = item.Wert;
  else return false;
  return true;
}

bool TRovuXMLObjekt::TexturSchreiben(const TTexturDateiAngaben& t) {
  SchreibeInteger("TransparentModus", t.TransparentModus);
  SchreibeFarbe("TransparentFarbe", t.TransparentFarbe);
  SchreibeInteger("AnzahlMipMapLevel", t.AnzahlMipMapLevel);
  // A copy, so shortening the path leaves the caller's name whole.
  TDatei datei{t.Dateiname, false};
  PfadKuerzen(datei, DateiVerzeichnis());
  KnotenSchreiben("Datei", nullptr, [this, &datei](void*) { return DateiSchreiben(datei); });
  return true;
}

bool TRovuXMLObjekt::VektorLesen(const TParse& item, platform::gfx::Vector3& v) {
  return KomponenteLesen(item, v, false);
}

// Components equal to 0 are left out by the number writers, so the vector read into should start
// at zero.
bool TRovuXMLObjekt::VektorSchreiben(const platform::gfx::Vector3& v) {
  SchreibeSingle("X", v.x);
  SchreibeSingle("Y", v.y);
  SchreibeSingle("Z", v.z);
  return false;
}

// Keeps more decimals than VektorSchreiben: 0.123456 stays as it is instead of becoming 0.1235.
bool TRovuXMLObjekt::VektorSchreibenGenau(const platform::gfx::Vector3& v) {
  SchreibeSingleGenau("X", v.x);
  SchreibeSingleGenau("Y", v.y);
  SchreibeSingleGenau("Z", v.z);
  return false;
}

bool TRovuXMLObjekt::Vektor4Lesen(const TParse& item, platform::gfx::Vector4& v) {
  return KomponenteLesen(item, v, true);
}

bool TRovuXMLObjekt::Vektor4Schreiben(const platform::gfx::Vector4& v) {
  SchreibeSingleGenau("X", v.x);
  SchreibeSingleGenau("Y", v.y);
  SchreibeSingleGenau("Z", v.z);
  SchreibeSingleGenau("W", v.w);
  return false;
}

bool TRovuXMLObjekt::DateiLesen(const TParse& item, TDatei& datei) {
  if (IstKnoten(item)) return false;
  const TXMLText n = item.Name;
  if (n == "Dateiname") datei.Dateiname = item.Wert;
  else if (n == "NurInfo") datei.NurInfo = ReadBoolean(item.Wert, datei.NurInfo);
  else return false;
  return true;
}

// A NurInfo of false is left out, as the writer of booleans writes only true.
bool TRovuXMLObjekt::DateiSchreiben(const TDatei& datei) {
  SchreibeString("Dateiname", datei.Dateiname);
  SchreibeBoolean("NurInfo", datei.NurInfo);
  return false;
}
