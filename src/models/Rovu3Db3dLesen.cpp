/*
 * Turns ".b3d" text into mesh blocks and merges those blocks into indexed geometry. TLeser goes
 * through the text line by line, keeping one open block and a marker for the part it is in, and
 * each new mesh header or the end of the text closes the open block. Closing is the point where
 * faces are checked, so blocks from B3dTextLesen hold only faces whose corners exist.
 * B3dGeometrieAufbauen relies on this when it narrows indices to 16 bits, and it computes normals
 * only then, from the complete vertex list.
 */
#include "models/Rovu3Db3dLesen.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "foundation/Mehrsprachigkeit.h"
#include "foundation/RovuMeldungen.h"
#include "foundation/RovuRunden.h"
#include "foundation/Zeichensatz.h"
#include "platform/gfx/Math.h"

namespace gfx = platform::gfx;

namespace {

bool IstLeer(char c) { return c == ' ' || c == '\t'; }

std::string_view Beschnitten(std::string_view s) {
  while (!s.empty() && IstLeer(s.front())) s.remove_prefix(1);
  while (!s.empty() && IstLeer(s.back())) s.remove_suffix(1);
  return s;
}

// Changes ASCII letters only, whatever the locale, so the bytes of multi-byte UTF-8 characters
// pass through untouched.
std::string Gross(std::string_view s) {
  std::string g(s);
  for (char& c : g) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return g;
}

// A decimal number with an optional fraction after a point; the whole token
// must be the number, and it must be finite.
std::optional<float> ZahlB3dLesen(std::string_view t) {
  // std::from_chars does not accept a leading plus, so it is removed first.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  float wert = 0;
  // The fixed format stops at an exponent: "1e5" is read up to the "e", and the end check below
  // then rejects the token. "inf" and "nan" do parse, which is why the finiteness test is needed.
  const auto [ende, fehler] = std::from_chars(t.data(), t.data() + t.size(), wert, std::chars_format::fixed);
  if (t.empty() || fehler != std::errc() || ende != t.data() + t.size() || !std::isfinite(wert)) return std::nullopt;
  return wert;
}

// A decimal integer that is not negative.
std::optional<uint32_t> Ganzzahl(std::string_view t) {
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  // Reading into 64 bits lets "-1" and 2147483648 parse and then fail the range test; numbers too
  // large even for 64 bits come back as an error.
  int64_t wert = 0;
  const auto [ende, fehler] = std::from_chars(t.data(), t.data() + t.size(), wert);
  if (t.empty() || fehler != std::errc() || ende != t.data() + t.size() || wert < 0 ||
      wert > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return uint32_t(wert);
}

// Serves for one file: Lesen moves the collected blocks out. The file name is held by reference
// and must outlive the reader.
class TLeser {
 public:
  explicit TLeser(const std::string& dateiname) : datei_(dateiname) {}

  std::vector<Tb3dMeshBlock> Lesen(std::string_view text) {
    int32_t nummer = 0;
    while (!text.empty()) {
      const size_t ende = text.find('\n');
      // Without a further line break ende is npos and substr takes the rest, so a last line
      // without a line end is still read.
      std::string_view roh = text.substr(0, ende);
      text = ende == std::string_view::npos ? std::string_view() : text.substr(ende + 1);
      ++nummer;
      // Beschnitten does not remove a carriage return; left in place, it would keep the section
      // headers from matching.
      if (!roh.empty() && roh.back() == '\r') roh.remove_suffix(1);
      // The encoding is decided for each line separately. The converted string has to stay alive
      // while ZeileLesen works on a view of it.
      const std::string zeile = IstUtf8(roh) ? std::string(roh) : Windows1252NachUtf8(roh);
      ZeileLesen(Beschnitten(zeile), nummer);
    }
    // No header follows the last block, so it is closed here.
    BlockAbschliessen();
    return std::move(bloecke_);
  }

 private:
  // Vorspann also means that no block is open; both the line reader and BlockAbschliessen test for
  // it.
  enum class Teil { Vorspann, Mesh, Textur };

  void ZeileLesen(std::string_view zeile, int32_t nummer) {
    // A header has to be the whole trimmed line, in upper or lower case.
    const std::string kopf = Gross(zeile);
    if (kopf == "[MESHBUILDER]") {
      BlockAbschliessen();
      block_ = Tb3dMeshBlock();
      teil_ = Teil::Mesh;
      return;
    }
    if (kopf == "[TEXTURE]") {
      // A texture header ahead of the first mesh header has no block to belong to, so skipping
      // continues.
      if (teil_ != Teil::Vorspann) teil_ = Teil::Textur;
      return;
    }
    if (teil_ == Teil::Vorspann) return;
    const std::vector<std::string> t = ZeileZerlegen(zeile);
    // ZeileZerlegen returns at least one token, so both command readers may use t[0] even for a
    // blank line.
    const bool gelesen = teil_ == Teil::Mesh ? MeshBefehl(t, nummer) : TexturBefehl(t);
    if (!gelesen) ZeileMelden(zeile, nummer);
  }

  // False when the line names a known command but its values cannot be read.
  bool MeshBefehl(const std::vector<std::string>& t, int32_t nummer) {
    const std::string& befehl = t[0];
    if (befehl == "VERTEX" && t.size() == 4) {
      const auto x = ZahlB3dLesen(t[1]), y = ZahlB3dLesen(t[2]), z = ZahlB3dLesen(t[3]);
      if (!x || !y || !z) return false;
      TRovu3DVertex v;
      v.Position = {*x, *y, *z};
      block_.Vertices.push_back(v);
    } else if (befehl == "FACE" && t.size() >= 4) {
      // All corners are read before a triangle is stored, so one bad number drops the whole line
      // and not just part of the fan.
      std::vector<uint32_t> ecken;
      for (size_t i = 1; i < t.size(); ++i) {
        const auto e = Ganzzahl(t[i]);
        if (!e) return false;
        ecken.push_back(*e);
      }
      // Splits the polygon into a fan around its first corner: corners 0,1,2,3 give the triangles
      // 0,1,2 and 0,2,3.
      for (size_t i = 1; i + 1 < ecken.size(); ++i) {
        block_.Faces.push_back({ecken[0], ecken[i], ecken[i + 1]});
        block_.FaceZeilen.push_back(nummer);
      }
    } else if (befehl == "COLOR" && t.size() == 4) {
      const auto r = Ganzzahl(t[1]), g = Ganzzahl(t[2]), b = Ganzzahl(t[3]);
      if (!r || !g || !b) return false;
      // The files are written for a divisor of 256: full white is 255/256.
      block_.Farbe = {float(*r) / 256.0f, float(*g) / 256.0f, float(*b) / 256.0f, 1.0f};
    }
    // Blank lines, unknown commands and commands with another count of values also arrive here and
    // count as read, so they pass without a message.
    return true;
  }

  bool TexturBefehl(const std::vector<std::string>& t) {
    const std::string& befehl = t[0];
    if (befehl == "LOAD" && t.size() == 2) {
      block_.Texturdatei = t[1];
    } else if (befehl == "COORDINATES" && t.size() == 4) {
      const auto i = Ganzzahl(t[1]);
      const auto u = ZahlB3dLesen(t[2]), v = ZahlB3dLesen(t[3]);
      if (!i || !u || !v) return false;
      // Unlike faces, texture coordinates are checked at once, so their vertex must already have
      // been read. The result is true because the message has been given here and ZeileLesen must
      // not add a second one.
      if (*i >= block_.Vertices.size()) {
        MeldungAusgeben("", B3dMeldungsText("Rovu3Db3dFile.COORDINATES", {datei_, std::to_string(*i)}), 2);
        return true;
      }
      block_.Vertices[*i].tu = *u;
      block_.Vertices[*i].tv = *v;
    } else if (befehl == "TRANSPARENT") {
      // The mode is set before the values are looked at, so the command without a colour still
      // turns transparency on and leaves the key as it was.
      block_.Texturanforderung.Transparenzmodus = kTransparenzFarbe;
      if (t.size() != 4) return true;
      const auto r = Ganzzahl(t[1]), g = Ganzzahl(t[2]), b = Ganzzahl(t[3]);
      if (!r || !g || !b) return false;
      block_.Texturanforderung.Transparenzfarbe = (*r << 16) | (*g << 8) | *b;
    }
    return true;
  }

  void ZeileMelden(std::string_view zeile, int32_t nummer) {
    MeldungAusgeben("Zeile " + std::to_string(nummer),
                    B3dMeldungsText("Rovu3Db3dFile.Line", {datei_, zeile}), 2);
  }

  // Faces are checked once the block is complete: a face may come before
  // the vertices it names.
  void BlockAbschliessen() {
    if (teil_ == Teil::Vorspann) return;
    Tb3dMeshBlock& b = block_;
    // Compacts both lists in place. behalten never passes f, so no entry is overwritten before it
    // has been read, and each face keeps its line number.
    size_t behalten = 0;
    for (size_t f = 0; f < b.Faces.size(); ++f) {
      const auto& face = b.Faces[f];
      const bool gueltig = face[0] < b.Vertices.size() && face[1] < b.Vertices.size() && face[2] < b.Vertices.size();
      if (!gueltig) {
        // One report per line, though a fan may give several triangles.
        if (f == 0 || b.FaceZeilen[f - 1] != b.FaceZeilen[f])
          MeldungAusgeben("Zeile " + std::to_string(b.FaceZeilen[f]),
                          B3dMeldungsText("Rovu3Db3dFile.Line", {datei_, "Face"}), 2);
        continue;
      }
      b.Faces[behalten] = face;
      b.FaceZeilen[behalten] = b.FaceZeilen[f];
      ++behalten;
    }
    b.Faces.resize(behalten);
    b.FaceZeilen.resize(behalten);
    bloecke_.push_back(std::move(block_));
    // The moved block is replaced by a fresh one with default values, and the marker goes back so
    // that a second call adds nothing.
    block_ = Tb3dMeshBlock();
    teil_ = Teil::Vorspann;
  }

  const std::string& datei_;
  Teil teil_ = Teil::Vorspann;
  Tb3dMeshBlock block_;
  std::vector<Tb3dMeshBlock> bloecke_;
};

int32_t Komponente8(float wert) { return RundenGanz(double(wert) * 255.0); }

// Compares in steps of 1/255 rather than as raw floats. Alpha counts too: a block without a colour
// line keeps alpha 0 and so never matches one whose colour was set, which has alpha 1.
bool GleicheFarbe(const gfx::ColorValue& a, const gfx::ColorValue& b) {
  return Komponente8(a.r) == Komponente8(b.r) && Komponente8(a.g) == Komponente8(b.g) &&
         Komponente8(a.b) == Komponente8(b.b) && Komponente8(a.a) == Komponente8(b.a);
}

// Appends the block's vertices with the block normal, and its faces last
// first, offset by the vertices already appended.
bool BlockEintragen(const Tb3dMeshBlock& block, Tb3dGeometrie& g, TRovu3DIndexArray& indizes) {
  // 16-bit indices reach 65535, so 65536 vertices fit. The test comes before anything is appended,
  // so a block that is refused leaves the geometry as it was.
  constexpr size_t kGrenze = size_t(std::numeric_limits<uint16_t>::max()) + 1;
  const size_t laufend = g.Vertices.size();
  if (laufend + block.Vertices.size() > kGrenze) return false;
  const gfx::Vector3 normale = block.Normale();
  for (TRovu3DVertex v : block.Vertices) {
    v.Normale = normale;
    g.Vertices.push_back(v);
  }
  for (auto f = block.Faces.rbegin(); f != block.Faces.rend(); ++f) {
    // Only the order of the faces is reversed; the corners within each keep their order and thus
    // their winding. With 8 vertices already present, corner 2 becomes index 10.
    for (uint32_t ecke : *f) indizes.push_back(uint16_t(laufend + ecke));
  }
  return true;
}

}  // namespace

std::string B3dMeldungsText(std::string_view schluessel, std::initializer_list<std::string_view> werte) {
  const std::string muster = Mehrsprachig.Text(schluessel);
  std::string text;
  auto wert = werte.begin();
  for (size_t i = 0; i < muster.size(); ++i) {
    const char art = i + 1 < muster.size() ? muster[i + 1] : '\0';
    // Inserted values are not scanned again, so a "%s" inside a file name stays plain text.
    // Placeholders beyond the last value are copied as they stand.
    if (muster[i] == '%' && (art == 's' || art == 'd') && wert != werte.end()) {
      text += *wert++;
      ++i;
    } else {
      text += muster[i];
    }
  }
  return text;
}

// For example "Vertex 1, 2,3 ; corner" gives VERTEX, 1, 2 and 3; the blank before the semicolon
// leaves an empty last token, which is dropped.
std::vector<std::string> ZeileZerlegen(std::string_view zeile) {
  zeile = zeile.substr(0, zeile.find(';'));
  std::vector<std::string> t;
  std::string token;
  size_t i = 0;
  while (i < zeile.size()) {
    if (zeile[i] == ' ' || zeile[i] == ',') {
      t.push_back(std::move(token));
      // A moved-from string has no guaranteed content, so it is cleared before the next token is
      // collected.
      token.clear();
      while (i < zeile.size() && (zeile[i] == ' ' || zeile[i] == ',')) ++i;
      continue;
    }
    token += zeile[i++];
  }
  t.push_back(std::move(token));
  if (t.size() > 1 && t.back().empty()) t.pop_back();
  t[0] = Gross(t[0]);
  return t;
}

std::vector<Tb3dMeshBlock> B3dTextLesen(std::string_view text, const std::string& dateiname) {
  return TLeser(dateiname).Lesen(text);
}

gfx::Vector3 Tb3dMeshBlock::Normale() const {
  const size_t n = Vertices.size();
  if (n < 3) return {};
  const gfx::Vector3 p0 = Vertices[0].Position;
  const gfx::Vector3 a = gfx::normalize(gfx::cross(Vertices[1].Position - p0, Vertices[2].Position - p0));
  // A triangle's own winding already decides the side, so the angle sum is needed only from four
  // corners on.
  if (n == 3) return a;
  double winkel = 0;
  // Adds up the signed angles, seen from the first corner, between neighbouring corners. The first
  // three corners may form a dent and give the wrong side: for (0,0), (2,1), (4,0), (2,4) a points
  // to -z, the angles are about +26.6 and -63.4 degrees, and the negative sum turns the normal to
  // +z.
  for (size_t i = 1; i + 1 < n; ++i) {
    const gfx::Vector3 u = gfx::normalize(Vertices[i].Position - p0);
    const gfx::Vector3 v = gfx::normalize(gfx::cross(a, u));
    const gfx::Vector3 d = Vertices[i + 1].Position - p0;
    winkel += std::atan2(double(gfx::dot(d, v)), double(gfx::dot(d, u)));
  }
  return winkel >= 0 ? a : -a;
}

bool B3dGeometrieAufbauen(const std::vector<Tb3dMeshBlock>& bloecke, Tb3dGeometrie& g) {
  // Marks blocks already merged into an earlier subset. With blocks of kinds A, B, A, the first
  // subset takes blocks 0 and 2 and the second takes block 1.
  std::vector<bool> entfernt(bloecke.size(), false);
  for (size_t i = 0; i < bloecke.size(); ++i) {
    if (entfernt[i]) continue;
    const Tb3dMeshBlock& erster = bloecke[i];
    Tb3dSubset subset;
    subset.Block = int32_t(i);
    subset.Farbe = erster.Farbe;
    subset.Texturdatei = erster.Texturdatei;
    // Blocks are matched by colour and texture name only; the texture request of the first block
    // serves the whole subset.
    subset.Texturanforderung = erster.Texturanforderung;
    if (!BlockEintragen(erster, g, subset.Indizes)) return false;
    for (size_t j = i + 1; j < bloecke.size(); ++j) {
      if (entfernt[j] || bloecke[j].Texturdatei != erster.Texturdatei || !GleicheFarbe(bloecke[j].Farbe, erster.Farbe))
        continue;
      if (!BlockEintragen(bloecke[j], g, subset.Indizes)) return false;
      entfernt[j] = true;
    }
    g.Subsets.push_back(std::move(subset));
  }
  return true;
}
