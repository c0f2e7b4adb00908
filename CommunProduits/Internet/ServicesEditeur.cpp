#include "CommunProduits/Internet/ServicesEditeur.h"

#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Securite/Crypto/Offuscation.h"
#include "CommunProduits/Serialisation/Json/JSONUtilitaire.h"

KZ_CHAINE_RESSOURCE(ServicesEditeur, NonConfigure, u"Ce service n'est pas configuré sur ce poste.");

namespace {

constexpr size_t kLongueurCleApi = 116;
constexpr size_t kTailleMaxFichier = 65536;

// Demands exactly 116 characters, digits or capital A to F; the same key in lower case is refused.
bool EstCleApi(StringView ATexte) {
  return ATexte.size() == kLongueurCleApi &&
         std::all_of(ATexte.begin(), ATexte.end(), [](char16_t c) {
           return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
         });
}

// The file's text when it may be trusted and others cannot read it.
std::optional<std::string> LireFichierProtege() {
  uint32_t erreur = 0;
  const auto fichier = TFichier::Ouvrir(CheminSysteme(kCheminConfigServicesEditeur),
                                        TypeOuvertureFichier::Lecture, TypePartageFichier::Tout,
                                        erreur, 0666, false);
  if (!fichier) return std::nullopt;
  String raison;
  struct stat etat {};
  // The checks use the open file, so they concern the one being read even if the path is replaced
  // meanwhile. Any permission for others refuses it: 0640 passes, 0644 does not. Exactly 65536
  // bytes is still accepted.
  if (!FichierDeConfiance(*fichier, raison) || fstat(fichier->Descripteur(), &etat) != 0 ||
      (etat.st_mode & S_IRWXO) != 0 || fichier->Taille() > kTailleMaxFichier)
    return std::nullopt;
  std::string texte(static_cast<size_t>(fichier->Taille()), '\0');
  texte.resize(fichier->Lire(texte.data(), texte.size()));
  return texte;
}

// Texts only; the identifiers and the secret are held obfuscated from the start.
void LireEnregistrementsOAuth(TJson& AJson, TypeEnregistrementsOAuth& AEnregistrements) {
  TJSONUtilitaire::GetStringNative(&AJson, u"OAuthHoteSmtp", AEnregistrements.HoteSmtp);
  TJSONUtilitaire::GetStringNative(&AJson, u"OAuthHotePlateformeIdentite",
                                   AEnregistrements.HotePlateformeIdentite);
  TJSONUtilitaire::GetStringNative(&AJson, u"OAuthUrlEtendue", AEnregistrements.UrlEtendue);
  if (auto domaines = AJson.find("OAuthDomainesMinistere");
      domaines != AJson.end() && domaines->is_array())
    for (const TJson& domaine : *domaines)
      if (domaine.is_string() && !domaine.get_ref<const std::string&>().empty())
        AEnregistrements.DomainesMinistere.push_back(
            DepuisUtf8(domaine.get_ref<const std::string&>()));
  String valeur;
  const TEffacementEnFin effacement(valeur);
  if (TJSONUtilitaire::GetStringNative(&AJson, u"OAuthIdClientEditeur", valeur))
    AEnregistrements.IdClientEditeur.AffecterEnClair(valeur);
  if (TJSONUtilitaire::GetStringNative(&AJson, u"OAuthIdClientMinistere", valeur))
    AEnregistrements.IdClientMinistere.AffecterEnClair(valeur);
  if (TJSONUtilitaire::GetStringNative(&AJson, u"OAuthSecretMinistere", valeur))
    AEnregistrements.SecretMinistere.AffecterEnClair(valeur);
}

}  // namespace

String MessageServiceNonConfigure() { return ChargerChaine(ServicesEditeur_RS_NonConfigure); }

// Each member is checked on its own, so an unusable one keeps its default without affecting the
// rest.
TypeConfigServicesEditeur LireConfigServicesEditeur() {
  TypeConfigServicesEditeur config;
  try {
    std::optional<std::string> octets = LireFichierProtege();
    if (!octets) return config;
    String texte = DepuisUtf8(*octets);
    String secret;
    TBytes secretOctets;
    std::optional<TJson> json = TJSONUtilitaire::Parse(texte);
    // Declared after the buffers it refers to, so it is destroyed before them, on the early return
    // too.
    const TEffacementEnFin effacement(*octets, texte, secret, secretOctets);
    if (!json) return config;
    String cle;
    if (TJSONUtilitaire::GetStringNative(&*json, u"CleApiAssistance", cle) && EstCleApi(cle))
      config.CleApiAssistance = cle;
    // Hexadecimal text, kept as decoded bytes; if it does not decode or is empty, the field stays
    // empty and EnvoyerRequete sends nothing.
    if (TJSONUtilitaire::GetStringNative(&*json, u"SecretJetonAcces", secret) &&
        TryHexaEnOctets(secret, secretOctets) && !secretOctets.empty())
      config.SecretJetonAccesOffusque = Offusquer(secretOctets);
    if (TJSONUtilitaire::GetStringNative(&*json, u"SecretControlePasserelle", secret) &&
        !secret.empty())
      config.SecretControlePasserelleOffusque = OffusquerChaine(secret);
    LireEnregistrementsOAuth(*json, config.EnregistrementsOAuth);
    // The parsed tree holds its own copies of these secrets. Wiping them must follow the last
    // read, or LireEnregistrementsOAuth would pick up an erased OAuthSecretMinistere.
    for (const char* nom : {"SecretJetonAcces", "SecretControlePasserelle", "OAuthSecretMinistere"})
      if (auto membre = json->find(nom); membre != json->end() && membre->is_string())
        Effacer(membre->get_ref<std::string&>());
  } catch (const std::exception&) {
    // Drops whatever was already filled, so callers do not receive half-read settings.
    return {};
  }
  return config;
}
