/*
 * Shares a list's spare width among its shown columns, following weight and cap rules kept in a
 * table. DefinirElargissement fills the table; Elargir adds up the weights of the shown columns,
 * then hands out the width rule by rule, lowering the sum and the rest as it goes. The overload
 * for a TVeskListe wraps the list in an adapter, so the sharing itself knows only positions and
 * widths.
 */
#include "console/coquille/ElargissementColonne.h"

#include <algorithm>
#include <limits>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"

namespace {

class TColonnesVeskListe final : public IColonnesElargissables {
 public:
  explicit TColonnesVeskListe(TVeskListe& AListe) : FListe(AListe) {}

  int32_t IndiceColonneAffichee(StringView ANom) override {
    const TTableInfoColonneOrdonnee& affichees = FListe.GetColonnesAffichees();
    const TAbstractInfoColonne* colonne = affichees.GetColonneParNom(ANom);
    const int32_t indice = colonne ? affichees.IndexOf(colonne) : -1;
    // A position past the list's current column count is treated as not shown.
    return indice < FListe.GetColCount() ? indice : -1;
  }
  int32_t GetLargeur(int32_t AIndice) override { return FListe.GetColWidths(AIndice); }
  void SetLargeur(int32_t AIndice, int32_t ALargeur) override {
    FListe.SetColWidths(AIndice, ALargeur);
  }

 private:
  TVeskListe& FListe;
};

}  // namespace

void TTableElargissementsColonnes::DefinirElargissement(StringView ANomColonne,
                                                        int32_t ACoefficient, int32_t AMaximum) {
  if (ACoefficient == 0) return;
  TypeElargissementColonne regle;
  regle.Nom = String(ANomColonne);
  regle.Coeff = ACoefficient;
  regle.Maximum = AMaximum;
  // Width per unit of weight at which the cap is reached: a cap of 60 with weight 3 is full at 20,
  // so smaller values fill up first.
  regle.Priorite = AMaximum != 0 ? static_cast<double>(AMaximum) / ACoefficient
                                 : std::numeric_limits<double>::infinity();
  FColonnes.push_back(std::move(regle));
}

int32_t TTableElargissementsColonnes::Elargir(IColonnesElargissables& AColonnes,
                                              int32_t AEspaceDisponible) {
  if (FColonnes.empty()) return 0;
  int64_t somme = 0;
  bool avecMaximum = false;
  for (const TypeElargissementColonne& regle : FColonnes)
    if (AColonnes.IndiceColonneAffichee(regle.Nom) >= 0) {
      somme += regle.Coeff;
      avecMaximum = avecMaximum || regle.Maximum != 0;
    }
  if (somme == 0) return 0;
  // Capped rules first: what a cap leaves goes to the rules after it.
  if (avecMaximum)
    std::sort(FColonnes.begin(), FColonnes.end(),
              [](const TypeElargissementColonne& A, const TypeElargissementColonne& B) {
                return A.Priorite < B.Priorite;
              });
  int64_t reste = AEspaceDisponible;
  for (const TypeElargissementColonne& regle : FColonnes) {
    const int32_t indice = AColonnes.IndiceColonneAffichee(regle.Nom);
    if (indice < 0) continue;
    // Divides what is left by the weights left, so rounding loses no pixel: 100 over weights 1, 1,
    // 1 gives 33, then 67 / 2 = 33, then 34.
    int64_t part = somme != 0 ? reste * regle.Coeff / somme : reste;
    // A cap limits what is given, never what is taken back.
    if (regle.Maximum != 0 && regle.Maximum < part) part = regle.Maximum;
    AColonnes.SetLargeur(indice, static_cast<int32_t>(AColonnes.GetLargeur(indice) + part));
    somme -= regle.Coeff;
    reste -= part;
  }
  // Less than the space offered when caps stop it: 100 for a single column capped at 20 returns
  // 20.
  return static_cast<int32_t>(AEspaceDisponible - reste);
}

int32_t TTableElargissementsColonnes::Elargir(TVeskListe& AListe, int32_t AEspaceDisponible) {
  TColonnesVeskListe colonnes(AListe);
  return Elargir(colonnes, AEspaceDisponible);
}
