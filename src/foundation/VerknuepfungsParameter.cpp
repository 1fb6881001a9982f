/*
 * Copies link descriptions and frees the trees they form. Destroying a link destroys its sub-links
 * recursively, while Freigeben lets them live on; copying reaches one level down and no further.
 */
#include "foundation/VerknuepfungsParameter.h"

TVerknuepfungsParameter::~TVerknuepfungsParameter() {
  if (!Unterverknuepfungen) return;
  for (auto it = Unterverknuepfungen->rbegin(); it != Unterverknuepfungen->rend(); ++it) delete *it;
}

void TVerknuepfungsParameter::Freigeben() {
  // With the container gone, the destructor run by the next line finds no sub-links to delete.
  Unterverknuepfungen.reset();
  delete this;
}

void TVerknuepfungsParameter::WerteKopieren(const TVerknuepfungsParameter& q) {
  if (&q == this) return;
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
  // Copying onto itself would append to the very list the loop below walks.
  if (&q == this) return;
  WerteKopieren(q);
  Zustand = q.Zustand.load();
  // Sub-links already present stay, so copying twice appends them twice.
  if (!q.Unterverknuepfungen || q.Unterverknuepfungen->empty()) return;
  if (!Unterverknuepfungen) Unterverknuepfungen = std::make_unique<TListe>();
  // Reserved first, so no append below can fail after a copy was made.
  Unterverknuepfungen->reserve(Unterverknuepfungen->size() + q.Unterverknuepfungen->size());
  for (const TVerknuepfungsParameter* u : *q.Unterverknuepfungen) {
    auto neu = std::make_unique<TVerknuepfungsParameter>();
    neu->WerteKopieren(*u);
    Unterverknuepfungen->push_back(neu.release());
  }
}
