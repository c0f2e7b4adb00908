/*
 * Builds list columns in a single call from a name, titles and width, or from a display utility
 * that is asked for them. A Create operation first settles which grid the column belongs to, then
 * reads the page's objects, then sets the column's fields. QOVStringList carries that choice
 * between the methods, and RecupererObjets respects a grid set before it runs. The three
 * operations that take a TKzSkinListe end by adding the finished column to its grid.
 */
#include "CommunProduits/Affichage/Selection/KzInfoColonneClientGraphique.h"

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"

void TKzInfoColonneClientGraphique::PreparerPourListe(TKzSkinListe& AListe,
                                                      const TObjets& AObjets) {
  // The grid is set before the objects are read: RecupererObjets fills QOVStringList only while it
  // is null, so AListe wins over a list found in AObjets.
  QOVStringList = AListe.GetListe();
  RecupererObjets(AObjets);
}

void TKzInfoColonneClientGraphique::CreateNom(TKzSkinListe& AListe, const TObjets& AObjets,
                                              StringView ANom, int32_t ALargeur,
                                              StringView ADefaultHintCelluleTitre) {
  PreparerPourListe(AListe, AObjets);
  TAbstractInfoColonne::CreateNom(ANom, ALargeur, ADefaultHintCelluleTitre);
  // Adding comes last, so the grid never receives a column whose name and width are still unset.
  QOVStringList->AjouterColonne(this);
}

void TKzInfoColonneClientGraphique::CreateTitre(TKzSkinListe& AListe, const TObjets& AObjets,
                                                StringView ANom, StringView ATitreCourt,
                                                StringView ATitreLong, int32_t ALargeur,
                                                StringView ADefaultHintCelluleTitre,
                                                bool AToujoursVisible, TGraphic* AImage) {
  PreparerPourListe(AListe, AObjets);
  Create(ANom, ATitreCourt, ATitreLong, ALargeur, ADefaultHintCelluleTitre, AToujoursVisible,
         AImage);
  QOVStringList->AjouterColonne(this);
}

void TKzInfoColonneClientGraphique::CreateNbChr(TKzSkinListe& AListe, const TObjets& AObjets,
                                                StringView ANom, StringView ATitreCourt,
                                                StringView ATitreLong,
                                                StringView ADefaultHintCelluleTitre,
                                                int32_t ANombreDefaultChar, bool AToujoursVisible,
                                                TGraphic* AImage) {
  PreparerPourListe(AListe, AObjets);
  TAbstractInfoColonne::CreateNbChr(ANom, ATitreCourt, ATitreLong, ADefaultHintCelluleTitre,
                                    ANombreDefaultChar, AToujoursVisible, AImage);
  QOVStringList->AjouterColonne(this);
}

void TKzInfoColonneClientGraphique::CreateUtil(TVeskListe& AListe, StringView ANom,
                                               IUtilitaireAffichageColonneStr& AUtilitaireColonne,
                                               const TObjets& AObjets) {
  QOVStringList = &AListe;
  RecupererObjets(AObjets);
  Create(ANom, AUtilitaireColonne.GetTitreCourt(ANom), AUtilitaireColonne.GetTitreLong(ANom),
         AUtilitaireColonne.GetLargeur(ANom), AUtilitaireColonne.GetHint(ANom),
         AUtilitaireColonne.GetToujoursVisible(ANom), AUtilitaireColonne.GetImage(ANom));
  ChaineLargeurInitialeUC = AUtilitaireColonne.GetChaineLargeurInitiale(ANom);
}

void TKzInfoColonneClientGraphique::CreateIO(StringView ANom, const TObjets& AObjets,
                                             const TInterfaces& AInterfaces) {
  RecupererObjets(AObjets);
  RecupererInterfaces(AInterfaces);
  // The defaults go in before the name and the utility's values, which would otherwise be
  // overwritten by them.
  InitialiserDefauts();
  Nom = ANom;
  // Without a utility the column keeps its name and the defaults just set.
  if (!FUtilColStr) return;
  SetTitres(FUtilColStr->GetTitreCourt(ANom), FUtilColStr->GetTitreLong(ANom));
  Largeur = FUtilColStr->GetLargeur(ANom);
  // The utility's width is also kept as the default width, so both fields start equal.
  FLargeurDefautDPI96 = Largeur;
  FDefaultHintCelluleTitre = FUtilColStr->GetHint(ANom);
  Autorisee = true;
  FEditable = FUtilColStr->GetEditable(ANom);
  ToujoursVisible = FUtilColStr->GetToujoursVisible(ANom);
  FImage = FUtilColStr->GetImage(ANom);
  ChaineLargeurInitialeUC = FUtilColStr->GetChaineLargeurInitiale(ANom);
}

void TKzInfoColonneClientGraphique::RecupererObjets(const TObjets& AObjets) {
  TAbstractInfoColonne::RecupererObjets(AObjets);
  const auto liste = AObjets.find(&TKzSkinListe::Classe());
  // Either no list was supplied, or a grid is already set and must stay.
  if (liste == AObjets.end() || QOVStringList) return;
  if (auto* hote = dynamic_cast<TKzSkinListe*>(liste->second)) QOVStringList = hote->GetListe();
}

void TKzInfoColonneClientGraphique::RecupererInterfaces(const TInterfaces& AInterfaces) {
  const auto utilitaire = AInterfaces.find(IUtilitaireAffichageColonneStr::IID);
  // When the IID is absent, FUtilColStr stays as it was, and CreateIO tests it before use.
  if (utilitaire != AInterfaces.end())
    FUtilColStr = Supports<IUtilitaireAffichageColonneStr>(utilitaire->second);
}
