/*
 * Builds list column descriptors, groups them under super-columns and puts them in display order.
 * A super-column starts as a summary of its first sub-column and takes in each further one, so the
 * first is given at creation and the rest are added after it. Sub-columns are stored as copies, so
 * later changes to the originals do not reach the group.
 */
#include "CommunProduits/Affichage/Dessin/DescriptifsColonnes.h"

#include <algorithm>

#include "CommunProduits/Base/Format.h"

namespace {

String Joindre(StringView A, StringView B) { return Format(u"%s / %s", {A, B}); }

}  // namespace

TypeDescriptifColonne TypeDescriptifColonne::Create(StringView ANom, StringView ALibelleCourt,
                                                    StringView ALibelleLong, StringView AHint,
                                                    bool AVisible, bool AToujoursVisible,
                                                    bool AFixe, int32_t ARang,
                                                    int32_t AIndexSurcolonne) {
  TypeDescriptifColonne colonne;
  colonne.Nom = ANom;
  colonne.LibelleCourt = ALibelleCourt;
  colonne.LibelleLong = ALibelleLong;
  colonne.Hint = AHint;
  colonne.Visible = AVisible;
  colonne.ToujoursVisible = AToujoursVisible;
  colonne.Fixe = AFixe;
  colonne.Rang = ARang;
  colonne.IndexSurcolonne = AIndexSurcolonne;
  return colonne;
}

TypeDescriptifColonne TypeDescriptifColonne::CreateSurcol(
    StringView ALibelle, const TypeDescriptifColonne& APremiereSouscolonne) {
  // EstAutogen stays false here; it has to be set before further sub-columns are added if their
  // names and labels are to be joined.
  TypeDescriptifColonne surcolonne;
  surcolonne.Nom = Format(u"Surcol_%d", {APremiereSouscolonne.IndexSurcolonne});
  surcolonne.LibelleCourt = ALibelle;
  surcolonne.LibelleLong = ALibelle;
  surcolonne.Hint = APremiereSouscolonne.Hint;
  surcolonne.Visible = APremiereSouscolonne.Visible;
  surcolonne.ToujoursVisible = APremiereSouscolonne.ToujoursVisible;
  surcolonne.Fixe = APremiereSouscolonne.Fixe;
  surcolonne.Cumulable = APremiereSouscolonne.Cumulable;
  surcolonne.Cumulee = APremiereSouscolonne.Cumulee;
  surcolonne.Rang = APremiereSouscolonne.Rang;
  surcolonne.IndexSurcolonne = APremiereSouscolonne.IndexSurcolonne;
  surcolonne.Souscolonnes = {APremiereSouscolonne};
  return surcolonne;
}

void TypeDescriptifColonne::AjouterSouscolonne(const TypeDescriptifColonne& ASouscolonne) {
  if (EstAutogen) {
    Nom = Joindre(Nom, ASouscolonne.Nom);
    LibelleCourt = Joindre(LibelleCourt, ASouscolonne.LibelleCourt);
    LibelleLong = Joindre(LibelleLong, ASouscolonne.LibelleLong);
  }
  Hint = Joindre(Hint, ASouscolonne.Hint);
  // Rang and IndexSurcolonne are left alone, so the group keeps the rank of its first sub-column.
  Visible = Visible || ASouscolonne.Visible;
  ToujoursVisible = ToujoursVisible || ASouscolonne.ToujoursVisible;
  Fixe = Fixe || ASouscolonne.Fixe;
  Cumulable = Cumulable || ASouscolonne.Cumulable;
  Cumulee = Cumulee || ASouscolonne.Cumulee;
  Souscolonnes.push_back(ASouscolonne);
}

void TUtilitaireDescriptifColonne::Trier(std::vector<TypeDescriptifColonne>& ADescriptifs) {
  // std::sort is not stable: columns equal on all three keys may come out in any order. Ranks 2
  // visible, 1 hidden and 1 visible come out as 1 visible, 1 hidden, 2 visible.
  std::sort(ADescriptifs.begin(), ADescriptifs.end(),
            [](const TypeDescriptifColonne& A, const TypeDescriptifColonne& B) {
              if (A.FixedRight != B.FixedRight) return B.FixedRight;
              if (A.Rang != B.Rang) return A.Rang < B.Rang;
              return A.Visible && !B.Visible;
            });
}
