#pragma once

#include <utility>
#include <vector>

#include "CommunProduits/Plateforme/DocumentXml.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Securite/Crypto/Certificat.h"
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/TypesDelegation.h"

// Reading documents that come from outside (the local copies of identity providers' documents,
// the record texts inside binary forms received from peers): the size cap of every file read
// whole, and XML through the hardened parser (no DTD loaded, no network), refused when it declares
// a DTD, whose internal entities the parser would replace in attribute values.

inline constexpr char16_t kEspaceMetadataSaml[] = u"urn:oasis:names:tc:SAML:2.0:metadata";
inline constexpr char16_t kEspaceAssertionSaml[] = u"urn:oasis:names:tc:SAML:2.0:assertion";
inline constexpr char16_t kProtocoleSaml2[] = u"urn:oasis:names:tc:SAML:2.0:protocol";
inline constexpr char16_t kEspaceDsig[] = u"http://www.w3.org/2000/09/xmldsig#";
inline constexpr char16_t kEspaceXsi[] = u"http://www.w3.org/2001/XMLSchema-instance";
inline constexpr char16_t kEspaceFed[] = u"http://docs.oasis-open.org/wsfed/federation/200706";
inline constexpr char16_t kEspaceAuth[] = u"http://docs.oasis-open.org/wsfed/authorization/200706";
inline constexpr char16_t kEspaceAdressage[] = u"http://www.w3.org/2005/08/addressing";

// The text of a document, decoded from UTF-8 (a byte-order mark honoured); false when the file
// cannot be read or passes the cap.
bool LireDocumentFournisseur(StringView ANomFichier, String& ATexte);

// The XML document of the file, its XPath prefixes declared; raises Exception "Erreur Lecture
// Fichier XML" when the file cannot be read or parsed, or declares a DTD.
IDocumentXml ChargerDocumentFournisseur(
    StringView ANomFichier, std::initializer_list<std::pair<StringView, StringView>> AEspacesNoms);

// The certificates whose standard Base64 DER bytes are the texts of ANoeuds, in order; one that
// cannot be decoded raises, after those before it were appended.
void AjouterCertificats(const std::vector<TNoeudXml>& ANoeuds,
                        std::vector<IPtr<ICertificat>>& ACertificats);

// The document element of a record's text carried in a binary form; EDOMError with the parser's
// text when it is no XML document, or when it declares a DTD.
TNoeudXml RacineDocumentTransporte(StringView ATexte);

// Runs ALire on a provider's copy, never raising: scs_Inconnu without file name nor address,
// scs_Erreur for a missing file or when ALire raises, else scs_Contacte.
template <class F>
TypeStatutContactServeur LireCopieFournisseur(StringView ANomFichier, StringView AUrl, F ALire) {
  if (ANomFichier.empty() && AUrl.empty()) return scs_Inconnu;
  if (!FichierExiste(ANomFichier)) return scs_Erreur;
  try {
    ALire();
    return scs_Contacte;
  } catch (const Exception&) {
    return scs_Erreur;
  }
}
