/*
 * Turns a letter recipient and its mailing options into child elements of an XML request, and a
 * postage value into its label. The labels are resource strings, loaded at the time of the call.
 */
#include "CommunProduits/Internet/DestinataireMaileva.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

KZ_CHAINE_RESSOURCE(DestinataireMaileva, LettreGrandCompte, u"Envoi Courant J+3");
KZ_CHAINE_RESSOURCE(DestinataireMaileva, EcopliGrandCompte, u"Envoi Economique J+4");
KZ_CHAINE_RESSOURCE(DestinataireMaileva, LettreVerte, u"Lettre Verte J+3");
KZ_CHAINE_RESSOURCE(DestinataireMaileva, EcopliEconomique, u"Ecopli Economique J+4");
KZ_CHAINE_RESSOURCE(DestinataireMaileva, LettrePrioritaire, u"Lettre Verte J+3");

String LibelleAffranchissement(TypeAffranchissementMailevaMorvane AValeur) {
  // Indexed by the numeric value of the enumeration, so the order must follow its declaration:
  // AMKZ_LETTRE_VERTE is 2 and takes the third entry. A new postage needs its label at the same
  // rank, since the index is not checked against the table's size.
  static const TChaineRessource* const kLibelles[] = {
      &DestinataireMaileva_RS_LettreGrandCompte, &DestinataireMaileva_RS_EcopliGrandCompte,
      &DestinataireMaileva_RS_LettreVerte, &DestinataireMaileva_RS_EcopliEconomique,
      &DestinataireMaileva_RS_LettrePrioritaire};
  return ChargerChaine(*kLibelles[static_cast<size_t>(AValeur)]);
}

void TypeDestinataireMaileva::SaveToXMLNode(TNoeudXml ANoeudPere) const {
  using X = TXMLUtils;
  // The table holds pointers, so no text is copied, and its order is the order of the elements.
  // These elements are written even when their text is empty.
  const std::pair<StringView, const String*> textes[] = {
      {u"Civ", &Civ},          {u"Nom", &Nom},
      {u"Prenom", &Prenom},    {u"Civ2", &Civ2},
      {u"Nom2", &Nom2},        {u"Prenom2", &Prenom2},
      {u"NomEntite", &NomEntite}, {u"AdrLigne1", &AdresseLigne1},
      {u"AdrLigne2", &AdresseLigne2}, {u"AdrLigne3", &AdresseLigne3},
      {u"AdrLigne4", &AdresseLigne4}, {u"CP", &CodePostal},
      {u"Ville", &Ville}};
  for (const auto& [nom, valeur] : textes) X::AjouterNoeudTexte(ANoeudPere, nom, *valeur);
  if (!Pays.empty()) X::AjouterNoeudTexte(ANoeudPere, u"Pays", Pays);
  X::AjouterNoeudBool(ANoeudPere, u"Coul", EnCouleur);
  X::AjouterNoeudBool(ANoeudPere, u"Reduc", AvecReduction);
  X::AjouterNoeudBool(ANoeudPere, u"FPaysage", FormatPaysage);
  X::AjouterNoeudBool(ANoeudPere, u"RV", RectoVerso);
  X::AjouterNoeudBool(ANoeudPere, u"PND", PND);
  // The postage travels as its ordinal, 1 for the default AMKZ_ECOPLI_GRAND_COMPTE, so reordering
  // the enumeration would change the request.
  X::AjouterNoeudInt(ANoeudPere, u"Affranchissement", static_cast<int32_t>(Affranchissement));
  X::AjouterNoeudBool(ANoeudPere, u"AjusterAffranchissement", AjusterAffranchissement);
  X::AjouterNoeudBool(ANoeudPere, u"AjoutPageGarde", AjoutPageDeGarde);
  X::AjouterNoeudCard(ANoeudPere, u"NPages", NombrePages);
  X::AjouterNoeudTexte(ANoeudPere, u"Email", Email);
  X::AjouterNoeudBool(ANoeudPere, u"Destinataire2AAfficherEnPremier",
                      Destinataire2AAfficherEnPremier);
}
