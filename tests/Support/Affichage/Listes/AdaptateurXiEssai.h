#pragma once

#include <vector>

#include "CommunProduits/Affichage/Listes/XiTableAffListe.h"
#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"

// An Xi table of named rows that is its own list adapter, with every tree field, for the tests
// of the adapter and of the grid over it.
struct TypeLigneEssai {
  String nom;
  String ville;
  int32_t montant = 0;
  uint32_t parent = 0;
  bool cumul = false;
  bool deployable = true;
  bool deploye = false;
  bool visible = false;
  int32_t rang = 0;
  uint32_t cle = 0;
};
KZ_DECRIRE_ENREGISTREMENT(TypeLigneEssai, KZ_CHAMP(nom), KZ_CHAMP(ville), KZ_CHAMP(montant),
                          KZ_CHAMP(parent), KZ_CHAMP(cumul), KZ_CHAMP(deployable),
                          KZ_CHAMP(deploye), KZ_CHAMP(visible), KZ_CHAMP(rang), KZ_CHAMP(cle))

// The locale's order as a signed result (it answers CSTR_LESS_THAN, CSTR_EQUAL, CSTR_GREATER_THAN).
inline int ComparerTextes(StringView A, StringView B) {
  return ComparerChainesLocale(0, 0, A, B) - 2;
}

// Columns 0 name, 1 town, 2 amount; the default order (-2) is the name.
class TAdaptateurEssai final : public TXiTableAffListe<TypeLigneEssai> {
 public:
  bool ComparerColonneT(const TypeLigneEssai& A, const TypeLigneEssai& B, int32_t ACol,
                        int& AResult) override {
    switch (ACol) {
      case -2:
      case 0:
        AResult = ComparerTextes(A.nom, B.nom);
        return true;
      case 1:
        AResult = ComparerTextes(A.ville, B.ville);
        return true;
      case 2:
        AResult = (A.montant > B.montant) - (A.montant < B.montant);
        return true;
      default:
        return false;
    }
  }
  std::vector<uint32_t> Affiches() {
    std::vector<uint32_t> numeros;
    for (int32_t r = 1; r <= GetNombreLignes(); ++r) numeros.push_back(GetNumeroDuRang(r));
    return numeros;
  }
  struct TAnnonce {
    std::vector<uint32_t> Numeros;
    int32_t High, Kind;
  };
  std::vector<TAnnonce> Annonces;
  void Noter(const uint32_t* ANumeros, int32_t AHigh, int32_t AKind) {
    const size_t nombre = AKind == mlVidage ? Vides : static_cast<size_t>(AHigh + 1);
    Annonces.push_back({{ANumeros, ANumeros + nombre}, AHigh, AKind});
  }
  size_t Vides = 0;
  // The articles deployed, in order.
  std::vector<uint32_t> Deployes;
  void ApresDeploiement(uint32_t ANumero, const void*, bool ADeploye) override {
    if (ADeploye) Deployes.push_back(ANumero);
  }
  // Cumul rows at their depth (1 for a root) of NiveauMax, deployed as their field says, with
  // OptionsCumul.
  int32_t NiveauMax = 3;
  TypeOptionsCumul OptionsCumul;
  TypeGestionFlecheSansFils GestionFlecheSansFils = gfssInvisible;
  void RemplirInfosCumul(TypeInfoCumul& AInfos, uint32_t ANumero, const void* AArticle) override {
    AInfos.FEstDeploye = static_cast<const TypeLigneEssai*>(AArticle)->deploye;
    AInfos.FLevel = 1;
    for (uint32_t pere = GetPere(ANumero); pere != 0 && AInfos.FLevel < 100; pere = GetPere(pere))
      ++AInfos.FLevel;
    AInfos.FLevelMax = NiveauMax;
    AInfos.OptionsCumul = OptionsCumul;
    AInfos.GestionFlecheSansFils = GestionFlecheSansFils;
    AInfos.CustomColIndex = -1;
    AInfos.Initialized = true;
    AInfos.NumeroArticle = ANumero;
  }

 protected:
  ~TAdaptateurEssai() override = default;
};

// An adapter with every tree field.
inline TAdaptateurEssai* TableArborescente() {
  TAdaptateurEssai* table = Creer<TAdaptateurEssai>();
  table->DeclarerChampsArborescence(u"parent", u"cumul", u"deployable", u"deploye", u"rang",
                                    u"visible");
  return table;
}
