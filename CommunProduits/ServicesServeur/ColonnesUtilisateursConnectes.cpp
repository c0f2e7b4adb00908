/*
 * Turns a column of connected users into its stored name, captions and default width, and a stored
 * name back into a column. Names come from the enumeration's type information, captions and widths
 * from a static table indexed by the enumeration's value, so both have to keep the columns in the
 * same order. The image lookup stands apart: Initialiser fills the list that GetNomImage searches,
 * so it has to run first.
 */
#include "CommunProduits/ServicesServeur/ColonnesUtilisateursConnectes.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Objets/Texte/Casse.h"

KZ_CHAINE_RESSOURCE(ColonnesUtilisateursConnectes, Poste, u"Poste");
KZ_CHAINE_RESSOURCE(ColonnesUtilisateursConnectes, Utilisateur, u"Utilisateur");
KZ_CHAINE_RESSOURCE(ColonnesUtilisateursConnectes, Base, u"Base");
KZ_CHAINE_RESSOURCE(ColonnesUtilisateursConnectes, Mode, u"Mode");
KZ_CHAINE_RESSOURCE(ColonnesUtilisateursConnectes, Etat, u"État");
KZ_CHAINE_RESSOURCE(ColonnesUtilisateursConnectes, Duree, u"Durée");
KZ_CHAINE_RESSOURCE(ColonnesUtilisateursConnectes, Appli, u"Appli.");
KZ_CHAINE_RESSOURCE(ColonnesUtilisateursConnectes, ApplicationConnectee,
                    u"Application connectée");

namespace {

using C = TypeColonneUtilisateurConnecte;

// Points to the resources rather than to loaded texts, so a caption is loaded at each call and not
// when the table is built.
struct TColonne {
  const TChaineRessource* Libelle;
  const TChaineRessource* LibelleLong;
  int32_t Largeur;
};

constexpr int32_t kLargeurAutre = 80;

const TColonne* Colonne(C AColonne) {
  // Rows follow the declaration order of the enumeration: TCUC_Base is 2 and gets the third row,
  // 170 wide. A column added to the enumeration needs its row at the same place, or the later ones
  // take their neighbour's caption and width.
  static const TColonne kColonnes[] = {
      {&ColonnesUtilisateursConnectes_RS_Poste, &ColonnesUtilisateursConnectes_RS_Poste, 130},
      {&ColonnesUtilisateursConnectes_RS_Utilisateur,
       &ColonnesUtilisateursConnectes_RS_Utilisateur, 150},
      {&ColonnesUtilisateursConnectes_RS_Base, &ColonnesUtilisateursConnectes_RS_Base, 170},
      {&ColonnesUtilisateursConnectes_RS_Mode, &ColonnesUtilisateursConnectes_RS_Mode, 70},
      {&ColonnesUtilisateursConnectes_RS_Etat, &ColonnesUtilisateursConnectes_RS_Etat, 150},
      {&ColonnesUtilisateursConnectes_RS_Duree, &ColonnesUtilisateursConnectes_RS_Duree, 55},
      {&ColonnesUtilisateursConnectes_RS_Appli,
       &ColonnesUtilisateursConnectes_RS_ApplicationConnectee, 85}};
  const auto indice = static_cast<size_t>(AColonne);
  // A value past the last row, such as 7, gives null, which the callers turn into an empty text or
  // the fallback width.
  return indice < std::size(kColonnes) ? &kColonnes[indice] : nullptr;
}

}  // namespace

TypeColonneUtilisateurConnecte ColonneUtilisateurConnecteDeNom(StringView ANom) {
  const TTypeInfo& info = TypeInfoDe<C>();
  const String nom = MajusculesInvariantes(ANom);
  for (size_t i = 0; i < info.NomsValeurs.size(); ++i)
    if (MajusculesInvariantes(info.NomsValeurs[i]) == nom)
      return static_cast<C>(info.Min + static_cast<int64_t>(i));
  return C::TCUC_Poste;
}

String NomColonneUtilisateurConnecte(TypeColonneUtilisateurConnecte AColonne) {
  const TTypeInfo& info = TypeInfoDe<C>();
  // A value below Min becomes a huge unsigned number, so the single test on the next line rejects
  // both ends of the range.
  const auto indice = static_cast<size_t>(static_cast<int64_t>(AColonne) - info.Min);
  return indice < info.NomsValeurs.size() ? String(info.NomsValeurs[indice]) : String();
}

String Libelle(TypeColonneUtilisateurConnecte AColonne) {
  const TColonne* colonne = Colonne(AColonne);
  return colonne ? ChargerChaine(*colonne->Libelle) : String();
}

String LibelleLong(TypeColonneUtilisateurConnecte AColonne) {
  const TColonne* colonne = Colonne(AColonne);
  return colonne ? ChargerChaine(*colonne->LibelleLong) : String();
}

int32_t LargeurParDefaut(TypeColonneUtilisateurConnecte AColonne) {
  const TColonne* colonne = Colonne(AColonne);
  return colonne ? colonne->Largeur : kLargeurAutre;
}

void TGestionColonneApplicationBRX::Initialiser() {
  using P = TypeProduitMorvane;
  using G = TypeGenreApplicationVesk;
  // The assignment replaces the whole list, so a second call adds no duplicates. A pair that is
  // not listed, such as PKW_VORNETPRIM with GAI_Vevezo, has no image.
  FImages = {{P::PKW_QOV, G::GAI_Client, u"IconeClientQOV"},
             {P::PKW_VORNET, G::GAI_Client, u"IconeClientVT"},
             {P::PKW_QOV, G::GAI_Vevezo, u"IconeVevezoQOV"},
             {P::PKW_VORNET, G::GAI_Vevezo, u"IconeVevezoVT"},
             {P::PKW_QOV, G::GAI_ServeurHttp, u"IconeVTNet"},
             {P::PKW_VORNET, G::GAI_ServeurHttp, u"IconeVTNet"},
             {P::PKW_VORNETPRIM, G::GAI_Client, u"IconeClientVTPrim"}};
}

String TGestionColonneApplicationBRX::GetNomImage(TypeProduitMorvane AProduit,
                                                  TypeGenreApplicationVesk AGenre) {
  for (const TypeImagesApplications& image : FImages)
    if (image.Produit == AProduit && image.Genre == AGenre) return image.Image;
  return {};
}
