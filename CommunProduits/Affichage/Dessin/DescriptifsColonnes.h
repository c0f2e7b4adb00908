#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Affichage/Dessin/DescripteursGlyphes.h"

class TGraphic;

// A list column as its owner declares it, and the super-columns that group such columns: plain
// values that the lists turn into their column objects.
struct TypeDescriptifColonne {
  String Nom;
  String LibelleCourt;
  String LibelleLong;
  String Hint;
  bool Visible = false;
  bool ToujoursVisible = false;
  bool Fixe = false;
  bool Cachee = false;
  bool Cumulable = false;
  bool Cumulee = false;
  bool AvecImgPaletteCouleur = false;
  bool FixedRight = false;
  // Generated: the names and labels of added sub-columns are joined to this one's.
  bool EstAutogen = false;
  // Not owned.
  TGraphic* Image = nullptr;
  TypeInfoChar InfoPlimFont = TypeInfoChar::Empty();
  TColor Couleur = clNone;
  int32_t Rang = 0;
  int32_t IndexSurcolonne = 0;
  std::vector<TypeDescriptifColonne> Souscolonnes;

  static TypeDescriptifColonne Create(StringView ANom, StringView ALibelleCourt,
                                      StringView ALibelleLong, StringView AHint, bool AVisible,
                                      bool AToujoursVisible, bool AFixe, int32_t ARang,
                                      int32_t AIndexSurcolonne);
  // Named "Surcol_<index>" after its first sub-column, whose flags and rank it takes.
  static TypeDescriptifColonne CreateSurcol(StringView ALibelle,
                                            const TypeDescriptifColonne& APremiereSouscolonne);
  // Hints always join as "A / B" (an empty one leaves the separator); the flags are or-ed, so a
  // sub-column can show a super-column but never hide it.
  void AjouterSouscolonne(const TypeDescriptifColonne& ASouscolonne);
};

class TUtilitaireDescriptifColonne {
 public:
  TUtilitaireDescriptifColonne() = delete;

  // Display order: columns fixed at the right last, then by rank, visible ones first.
  static void Trier(std::vector<TypeDescriptifColonne>& ADescriptifs);
};
