// Rails from flat bands: each strip of a rail subset is walked from one end
// to the other; its vertices get texture coordinates running along the rail
// and every long border edge gets a flank hanging below it.
#include <cmath>
#include <vector>

#include "engine3d/Rovu3DGeometrie.h"
#include "foundation/Rovu3D3DStandardoperationen.h"
#include "foundation/RovuMeldungen.h"
#include "models/Rovu3DRovuLS3Datei.h"

namespace {

constexpr uint8_t kSchiene2D = 16, kRadlenker2D = 17;
constexpr float kLang = 0.105f;  // between the band's width and its length

struct TDreieck {
  uint16_t a, b, c;
};

class TOberbauLauf {
 public:
  TOberbauLauf(const TOberbauKategorie& k, const TRovu3DVertexArray& v, const TRovu3DIndexArray& i)
      : vNeu(v), iNeu(i), k_(k), v_(v), i_(i), benutzt_(v.size(), false) {}

  // False when a flank could not be numbered in 16 bits.
  bool Ausfuehren() {
    const size_t dreiecke = i_.size() / 3;
    for (size_t t = 0; t < dreiecke && ok_; ++t) {
      const uint16_t a = i_[t * 3], b = i_[t * 3 + 1], c = i_[t * 3 + 2];
      if (a >= v_.size() || b >= v_.size() || c >= v_.size()) continue;
      if (!benutzt_[a] && !benutzt_[b] && !benutzt_[c]) Streifen({a, b, c});
    }
    return ok_;
  }

  TRovu3DVertexArray vNeu;
  TRovu3DIndexArray iNeu;

 private:
  float Laenge(uint16_t a, uint16_t b) const { return VektorAbstand(v_[a].Position, v_[b].Position); }
  bool Lang(uint16_t a, uint16_t b) const { return Laenge(a, b) >= kLang; }
  bool LangerRand(uint16_t a, uint16_t b) const { return Lang(a, b) && RandKante(a, b, i_); }

  void Streifen(TDreieck d) {
    for (const TDreieck& r : {d, TDreieck{d.b, d.c, d.a}, TDreieck{d.c, d.a, d.b}}) {
      if (!LangerRand(r.a, r.b)) continue;
      Laufen(Anfang(r));
      return;
    }
  }

  // Back along the border edges ending at a, to the first long border edge
  // after the strip's short end.
  TDreieck Anfang(TDreieck d) const {
    const size_t grenze = 3 * i_.size() + 1;
    TRovu3DIndexArray um;
    for (size_t runde = 0; runde < grenze; ++runde) {
      if (!Lang(d.a, d.b)) return d;
      DreieckeAnVertex(d.a, d.b, d.c, i_, um);
      bool weiter = false;
      for (size_t n = 0; n + 2 < um.size() && !weiter; n += 3) {
        const uint16_t a = um[n], o = um[n + 1], v = um[n + 2];
        if (a >= v_.size() || o >= v_.size() || v >= v_.size()) continue;
        if (Lang(a, v) && RandKante(v, a, i_)) {
          d = {v, a, o};
          weiter = true;
        } else if (Lang(a, o) && RandKante(a, o, i_)) {
          d = {a, o, v};
          weiter = true;
        }
      }
      if (!weiter) return d;
    }
    return {0, 0, 0};
  }

  void UV(uint16_t k, float u, float v) {
    vNeu[k].tu = u;
    vNeu[k].tv = v;
  }

  void Laufen(TDreieck d) {
    float l = 0;
    const float m = k_.MeterProTexSchiene;
    TRovu3DIndexArray um;
    while (ok_) {
      const float laenge = Laenge(d.a, d.b);
      if (laenge < kLang) return;
      UV(d.a, k_.TexSchiene1, l / m);
      UV(d.b, k_.TexSchiene1, (l + laenge) / m);
      Flanke(d.a, d.b);
      benutzt_[d.a] = benutzt_[d.b] = benutzt_[d.c] = true;
      int32_t ecken[3];
      uint32_t position = 0;
      if (!Lang(d.c, d.b)) {
        UV(d.c, k_.TexSchiene2, (l + laenge) / m);
        if (DreieckMitKante(d.c, d.a, i_, ecken, position) && size_t(ecken[2]) < v_.size()) {
          const auto e = uint16_t(ecken[2]);
          UV(e, k_.TexSchiene2, l / m);
          Flanke(d.c, e);
          benutzt_[e] = true;
        }
      } else {
        UV(d.c, k_.TexSchiene2, l / m);
        if (DreieckMitKante(d.b, d.c, i_, ecken, position) && size_t(ecken[2]) < v_.size()) {
          const auto e = uint16_t(ecken[2]);
          UV(e, k_.TexSchiene2, (l + laenge) / m);
          Flanke(e, d.c);
          benutzt_[e] = true;
        }
      }
      l += laenge;
      DreieckeAnVertex(d.b, d.c, d.a, i_, um);
      bool weiter = false;
      for (size_t n = 0; n + 2 < um.size(); n += 3) {
        if (um[n + 1] < v_.size() && um[n + 2] < v_.size() && RandKante(um[n], um[n + 1], i_)) {
          d = {um[n], um[n + 1], um[n + 2]};
          weiter = true;
          break;
        }
      }
      if (!weiter) return;
    }
  }

  // A band of two triangles hanging below the edge p-q: the height of the
  // rail down (z is vertical) and half its width to the side.
  void Flanke(uint16_t p, uint16_t q) {
    if (vNeu.size() + 2 > 65536) {
      ok_ = false;
      return;
    }
    const platform::gfx::Vector3 P = v_[p].Position, Q = v_[q].Position;
    const float theta = std::atan2(P.y - Q.y, P.x - Q.x);
    const float w = k_.Schienenbreite / 2, h = k_.Schienenhoehe;
    const platform::gfx::Vector3 seite{-std::sin(theta), std::cos(theta), 0};
    const float mitte = (k_.TexSchiene1 + k_.TexSchiene2) / 2;
    auto fuss = [&](uint16_t ende, const platform::gfx::Vector3& oben) {
      TRovu3DVertex n;
      n.Position = {oben.x + seite.x * w, oben.y + seite.y * w, oben.z - h};
      n.Normale = seite;
      n.tu = mitte > vNeu[ende].tu ? k_.TexSchienenfuss1 : k_.TexSchienenfuss2;
      n.tv = vNeu[ende].tv;
      vNeu.push_back(n);
      return uint16_t(vNeu.size() - 1);
    };
    const uint16_t n1 = fuss(p, P);
    const uint16_t n2 = fuss(q, Q);
    iNeu.insert(iNeu.end(), {q, p, n1, q, n1, n2});
  }

  const TOberbauKategorie& k_;
  const TRovu3DVertexArray& v_;
  const TRovu3DIndexArray& i_;
  std::vector<bool> benutzt_;
  bool ok_ = true;
};

}  // namespace

void TRovu3DRovuLS3Datei::OberbauErzeugen() {
  if (!LS3) return;
  TOberbauKategorie k;
  OberbauKategorieSuchen(OberbauKategorien, "Default", k);
  for (int32_t s = 0; s < LS3->SubsetAnzahl(); ++s) {
    TRovu3DMesh* m = LS3->Meshes[size_t(s)];
    const TRovu3DMaterialLS* info = MaterialInfo(s);
    TRovu3DVertexArray v;
    TRovu3DIndexArray i;
    if (!m || !info || (info->ls3Typ != kSchiene2D && info->ls3Typ != kRadlenker2D) ||
        Tg_Rovu3DMeshes::ArraysLesen(*m, v, i) != 0)
      continue;
    Geaendert = true;
    TOberbauLauf lauf(k, v, i);
    if (!lauf.Ausfuehren()) {
      // The subset keeps what it had; nothing after it is processed.
      MeldungAusgeben("", "Oberbau: " + m->Name + " hat keine freien Vertexnummern für die Schienenflanken", 2);
      return;
    }
    MeshAufbauen(lauf.vNeu, lauf.iNeu, s);
  }
}
