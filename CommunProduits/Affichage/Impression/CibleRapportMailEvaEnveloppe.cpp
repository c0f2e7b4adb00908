/*
 * Assembles the XML envelope of one letter in a document made afresh for the call, keeps no state
 * between calls, and returns the text as raw bytes that the caller can store or transmit without
 * knowing the XML classes.
 */
#include "CommunProduits/Affichage/Impression/CibleRapportMailEvaEnveloppe.h"

#include <string>

#include "CommunProduits/Application/Diagnostics/HorodatageDiagnostics.h"
#include "CommunProduits/Plateforme/DocumentXml.h"

std::vector<uint8_t> EnveloppeMaileva(StringView AIdentifiant, uint32_t ANumero, StringView ANom,
                                      StringView AUtilisateur,
                                      const TypeDestinataireMaileva& ADestinataire,
                                      StringView APdfBase64) {
  const IDocumentXml document = TDocumentXml::NouveauAvecRacine(u"ObjMaileva");
  TNoeudXml racine = document->Racine();
  racine.SetAttribut(u"Version", u"1.0");
  racine.SetAttribut(u"IDPliProduit", AIdentifiant);
  racine.SetAttribut(u"IDLettreEnvoyee", DepuisUtf8(std::to_string(ANumero)));
  racine.SetAttribut(u"NomLettre", ANom);
  racine.SetAttribut(u"DateTimeEnvoi", DateHeureLocale(u"dd/mm/yyyy hh:nn:ss:zzz"));
  racine.SetAttribut(u"Utilisateur", AUtilisateur);
  ADestinataire.SaveToXMLNode(racine.AjouterElement(u"Destinataire"));
  racine.AjouterElement(u"PDF").AjouterTexte(APdfBase64);
  // Held in a named local because begin() and end() below must belong to the same string.
  const std::string texte = document->EnTexteUtf8();
  return {texte.begin(), texte.end()};
}
