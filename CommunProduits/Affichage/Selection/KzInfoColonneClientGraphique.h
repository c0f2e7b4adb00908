#pragma once

#include <cstdint>
#include <map>
#include <unordered_map>

#include "CommunProduits/Affichage/Listes/ColonnesListe.h"
#include "CommunProduits/Affichage/Listes/UtilitairesAffichageColonne.h"

class TKzSkinListe;

// The base of the console pages' columns: named constructors that build a column in one call
// (the first three also add it to their list, which then owns it), the objects a page hands to
// all its columns (by class; only the list is read here) and an optional display utility giving
// titles, width, hint and flags. A derived column's constructor calls one of the Create
// operations as its last step, so that an exception frees the partly built column. Main thread.
class TKzInfoColonneClientGraphique : public TAbstractInfoColonne {
 public:
  KZ_CLASSE(TKzInfoColonneClientGraphique, TAbstractInfoColonne)
  using TObjets = std::unordered_map<const TClasse*, TObject*>;
  using TInterfaces = std::map<TGUID, IPtr<IInterface>>;

  void CreateNom(TKzSkinListe& AListe, const TObjets& AObjets, StringView ANom, int32_t ALargeur,
                 StringView ADefaultHintCelluleTitre);
  void CreateTitre(TKzSkinListe& AListe, const TObjets& AObjets, StringView ANom,
                   StringView ATitreCourt, StringView ATitreLong, int32_t ALargeur,
                   StringView ADefaultHintCelluleTitre, bool AToujoursVisible, TGraphic* AImage);
  void CreateNbChr(TKzSkinListe& AListe, const TObjets& AObjets, StringView ANom,
                   StringView ATitreCourt, StringView ATitreLong,
                   StringView ADefaultHintCelluleTitre, int32_t ANombreDefaultChar,
                   bool AToujoursVisible, TGraphic* AImage);
  // Not added to AListe; the utility is asked, not kept.
  void CreateUtil(TVeskListe& AListe, StringView ANom,
                  IUtilitaireAffichageColonneStr& AUtilitaireColonne, const TObjets& AObjets);
  // Not added to a list; its grid is the list found in AObjets, if any.
  void CreateIO(StringView ANom, const TObjets& AObjets, const TInterfaces& AInterfaces);

  // A grid already set is kept.
  void RecupererObjets(const TObjets& AObjets) override;
  virtual void RecupererInterfaces(const TInterfaces& AInterfaces);

  IUtilitaireAffichageColonneStr* GetUtilColStr() const { return FUtilColStr.get(); }

 private:
  // The common steps of the three list constructors: the grid first, then the objects.
  void PreparerPourListe(TKzSkinListe& AListe, const TObjets& AObjets);

  IPtr<IUtilitaireAffichageColonneStr> FUtilColStr;
};

// A second base of the pages' columns, the same in every respect.
class TKzInfoColonneSuppressionDefinirColonnesAEradiquer : public TKzInfoColonneClientGraphique {
 public:
  KZ_CLASSE(TKzInfoColonneSuppressionDefinirColonnesAEradiquer, TKzInfoColonneClientGraphique)
};
