#pragma once
// A permanent-way category: the dimensions and texture values of a kind of
// track, as the generation of rails from flat bands reads them. An editing
// host keeps a list of them; the generation looks up the one named "Default".
#include <cstdint>
#include <string>
#include <vector>

struct TOberbauKategorie {
  std::string Name = "Default";
  float Spurweite = 1.435f;
  float Schienenbreite = 0.07f;
  float Schienenhoehe = 0.15f;
  float Werte4bis9[6] = {3.4f, 5.134f, 0.578f, 0.733f, 0.1f, 2.6f};
  std::string TexturSchotter = "PermanentWay\\Default\\ballast.dds";
  std::string TexturRandweg = "PermanentWay\\Default\\cess.dds";
  std::string TexturSchwellen = "PermanentWay\\Default\\sleepers.dds";
  std::string TexturSchiene = "PermanentWay\\Default\\rail.dds";
  uint8_t Byte = 1;
  float Werte2[2] = {0.3116f, 0.3506f};
  float TexSchiene1 = 0.43f;
  float TexSchiene2 = 0.566f;
  float TexSchienenfuss1 = 0.0f;
  float TexSchienenfuss2 = 1.0f;
  float Werte3[2] = {0.0f, 5.0f};
  float MeterProTexSchiene = 50.0f;
  float Wert4 = 0.733f;
};

using TOberbauKategorien = std::vector<TOberbauKategorie>;

void OberbauKategorieStandard(TOberbauKategorie& kategorie);
// The first category named exactly `name` (case-sensitive), or the defaults.
void OberbauKategorieSuchen(const TOberbauKategorien* liste, const std::string& name, TOberbauKategorie& kategorie);
