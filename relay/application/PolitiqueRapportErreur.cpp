/*
 * Reads and writes one flag held as an attribute in the application settings file. Reading reloads
 * the file at each call, while writing changes the tree already in memory and saves it. An absent
 * element means that automatic sending is off.
 */
#include "relay/application/PolitiqueRapportErreur.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"

KZ_CHAINE_RESSOURCE(PolitiqueRapportErreur, BooleenIncorrect,
                    u"'%s' n'est pas une valeur booléenne");

namespace {

constexpr StringView kElement = u"TypeParamRapportErreur";
constexpr StringView kAttribut = u"ActiveAuto";

TNoeudXml Element(IPersistanceParametresApplicatif& AFichier) {
  const TNoeudXml racine = AFichier.GetNodeRoot();
  return racine ? racine.SelectionnerPremier(kElement) : TNoeudXml();
}

}  // namespace

bool TStockagePolitiqueRapportErreur::GetEnvoiAutomatique() {
  // Reloaded each time, so a change made to the file by another program is seen without a restart.
  FFichier->LireFichier();
  const TNoeudXml element = Element(*FFichier);
  if (!element) return false;
  const String texte = element.Attribut(kAttribut);
  try {
    return TexteEnBooleen(texte);
  } catch (const EConvertError&) {
    // Raised again with the same type but a message that quotes the attribute's text, so the bad
    // value can be found in the file.
    throw EConvertError(Format(ChargerChaine(PolitiqueRapportErreur_RS_BooleenIncorrect), {texte}));
  }
}

void TStockagePolitiqueRapportErreur::SetEnvoiAutomatique(bool AActiveAuto) {
  TNoeudXml element = Element(*FFichier);
  // The element is added only when it is missing, so repeated calls change the same one.
  if (!element) element = FFichier->GetNodeRoot().AjouterElement(kElement);
  element.SetAttribut(kAttribut, AActiveAuto ? u"True" : u"False");
  FFichier->EcrireFichier();
}
