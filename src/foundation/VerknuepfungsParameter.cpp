#include "foundation/VerknuepfungsParameter.h"

void TVerknuepfungsParameter::WerteKopieren(const TVerknuepfungsParameter& q) {
  Datei = q.Datei;
  NeueDatei = q.NeueDatei;
  LODbit = q.LODbit;
  Objektart = q.Objektart;
  sk = q.sk;
  SichtbarAb = q.SichtbarAb;
  SichtbarBis = q.SichtbarBis;
  Vorlade = q.Vorlade;
  p = q.p;
  phi = q.phi;
  BoundingR = q.BoundingR;
  Signal = q.Signal;
  Flags = q.Flags;
  Helligkeit = q.Helligkeit;
  GruppenName = q.GruppenName;
}

void TVerknuepfungsParameter::Kopieren(const TVerknuepfungsParameter& q) {
  WerteKopieren(q);
  Zustand = q.Zustand;
  if (!q.Unterverknuepfungen) return;
  if (!Unterverknuepfungen) Unterverknuepfungen = std::make_unique<std::vector<std::unique_ptr<TVerknuepfungsParameter>>>();
  for (const auto& u : *q.Unterverknuepfungen) {
    auto neu = std::make_unique<TVerknuepfungsParameter>();
    neu->WerteKopieren(*u);
    Unterverknuepfungen->push_back(std::move(neu));
  }
}
