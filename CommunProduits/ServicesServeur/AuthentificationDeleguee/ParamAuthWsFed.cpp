/*
 * Writes a WS-Federation delegation's record as child elements of an XML node and reads it back.
 * The short form leaves out the login address and the claims; the reader therefore leaves those
 * two alone when their elements are absent, whereas other missing texts and flags fall back to
 * empty or false.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ParamAuthWsFed.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

KZ_CHAINE_RESSOURCE(ParamAuthWsFed, EntierIncorrect, u"'%s' n'est pas une valeur entière correcte");

void EcrireParamAuthWsFed(TNoeudXml ANoeud, const TypeParamAuthWsFed& AParam, bool AComplet) {
  TXMLUtils::AjouterNoeudInt(ANoeud, u"Version", 1);
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"URLMetadataServeur", AParam.URLMetadataServeur);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"RechercheParIdentite", AParam.RechercheParIdentite);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"LoginDirect", AParam.LoginDirect);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"AccesInvite", AParam.AccesInviteSansWsFed);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"LoginDirectToutLeTemps", AParam.DirectToutLeTemps);
  TXMLUtils::AjouterNoeudBool(ANoeud, u"LoginDirectPasDeReponse", AParam.DirectPasDeReponse);
  TNoeudXml correspondances = TXMLUtils::AjouterNoeudFils(ANoeud, u"Correspondances");
  // The position in the array is the number stored in Type: auwfPrenom, for instance, is written
  // as 2. Reordering the enumeration would therefore change the meaning of records already stored.
  // Data with no claim URI are not written.
  for (size_t type = 0; type < AParam.NamespacesAttributs.size(); ++type) {
    if (AParam.NamespacesAttributs[type].empty()) continue;
    TNoeudXml attribut = TXMLUtils::AjouterNoeudTexte(correspondances, u"Attribut",
                                                      AParam.NamespacesAttributs[type]);
    attribut.SetAttribut(u"Type", Format(u"%d", {type}));
  }
  EcrireFiltresCategories(ANoeud, AParam.FiltresGroupes, false);
  if (!AComplet) return;
  TXMLUtils::AjouterNoeudTexte(ANoeud, u"UrlLogin", AParam.UrlLogin);
  for (const TypeClaim& claim : AParam.Claims) {
    TNoeudXml element = TXMLUtils::AjouterNoeudFils(ANoeud, u"Claim");
    TXMLUtils::AjouterNoeudTexte(element, u"Uri", claim.Uri);
    TXMLUtils::AjouterNoeudTexte(element, u"Description", claim.Description);
  }
}

void LireParamAuthWsFed(const TNoeudXml& ANoeud, TypeParamAuthWsFed& AParam) {
  AParam.URLMetadataServeur = TXMLUtils::ValeurTexte(ANoeud, u"URLMetadataServeur", u"");
  AParam.FEmpreinteSHA1Chiffrement = TXMLUtils::ValeurTexte(ANoeud, u"EmpreinteSHA1", u"");
  AParam.RechercheParIdentite = TXMLUtils::ValeurBool(ANoeud, u"RechercheParIdentite", false);
  AParam.LoginDirect = TXMLUtils::ValeurBool(ANoeud, u"LoginDirect", false);
  AParam.AccesInviteSansWsFed = TXMLUtils::ValeurBool(ANoeud, u"AccesInvite", false);
  AParam.DirectToutLeTemps = TXMLUtils::ValeurBool(ANoeud, u"LoginDirectToutLeTemps", false);
  AParam.DirectPasDeReponse = TXMLUtils::ValeurBool(ANoeud, u"LoginDirectPasDeReponse", false);
  AParam.FEntityId = TXMLUtils::ValeurTexte(ANoeud, u"EntityId", u"");
  for (const TNoeudXml& attribut : SelectionnerNoeuds(ANoeud, u"Correspondances/Attribut")) {
    const String texteType = attribut.Attribut(u"Type");
    int32_t type;
    // Parsed before the range test: abc raises, while 9 is a valid number that the next test
    // skips.
    if (!TryTexteEnEntier32(texteType, type))
      throw EConvertError(Format(ChargerChaine(ParamAuthWsFed_RS_EntierIncorrect), {texteType}));
    // Guards the array index: only 0 to 5 exist.
    if (type < 0 || type > auwfGroupe) continue;
    // A datum with no Attribut element keeps the value it had in AParam.
    AParam.NamespacesAttributs[static_cast<size_t>(type)] =
        TXMLUtils::ValeurTexte(attribut, u"", u"");
  }
  AParam.FiltresGroupes = LireFiltresCategories(ANoeud);
  // Tested for presence first, so a short record keeps the address already in AParam, while an
  // element present but empty clears it.
  if (NoeudExiste(ANoeud, u"UrlLogin"))
    AParam.UrlLogin = TXMLUtils::ValeurTexte(ANoeud, u"UrlLogin", u"");
  const std::vector<TNoeudXml> claims = SelectionnerNoeuds(ANoeud, u"Claim");
  // No Claim element means the record does not carry them, so the earlier list stays; with at
  // least one, the list is replaced whole rather than extended.
  if (claims.empty()) return;
  AParam.Claims.clear();
  for (const TNoeudXml& claim : claims)
    AParam.Claims.push_back({TXMLUtils::ValeurTexte(claim, u"Uri", u""),
                             TXMLUtils::ValeurTexte(claim, u"Description", u"")});
}
