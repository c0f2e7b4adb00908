#pragma once

// A login service that answers from a script, and the check of what a caller gets from it: the
// two ends of the authentication interface, in one process or in two (tools/appels).

#include <string>

#include "CommunProduits/Securite/Droits/ServiceASAuthentification.h"
#include "CommunProduits/Securite/Droits/SessionUtilisateur.h"

namespace AuthentificationScriptee {

inline const TypeJetonLogin kJeton{"{A1B2C3D4-0001-0002-0003-000405060708}"};
inline constexpr uint32_t kIdent = 42;
// The opaque data for which SeLoguer lacks the rights.
inline const TBytes kDonneesSansDroits{0xDD};

inline TBytes Alea() {
  TBytes alea;
  for (uint8_t i = 0; i < 20; ++i) alea.push_back(static_cast<uint8_t>(0x40 + i));
  return alea;
}

// Base: TObjetInterfacable in one process, TServiceInvocable behind a connection.
template <class Base>
class TServiceScripte : public TImplemente<Base, IServiceASAuthentification> {
 public:
  using TImplemente<Base, IServiceASAuthentification>::TImplemente;

  TBytes AuthentificationNecessaire(bool ACasHeberge, TBytes& ADonneesOpaques) override {
    ADonneesOpaques = {0x0D, 0x0A};
    return {static_cast<uint8_t>(ACasHeberge ? 1 : 0)};
  }
  TBytes InitialiserLogin() override { return {0x11, 0x22, 0x33}; }
  // Refuses an empty fingerprint; appends the fingerprint's length to the opaque data.
  TypeReponseIdentificationASUtilisateur IdentifierUtilisateur(
      TBytes& ADonneesOpaques, const TBytes& AEmpreinteLoginOffusquee) override {
    if (AEmpreinteLoginOffusquee.empty()) throw ESAEchecAuthentification(u"");
    ADonneesOpaques.push_back(static_cast<uint8_t>(AEmpreinteLoginOffusquee.size()));
    TypeReponseIdentificationASUtilisateur reponse;
    reponse.ModeComparaisonLogin = {coIgnoreCase};
    reponse.AleaPourEmpreinteMotDePasse.ValeurOffusquee = Alea();
    return reponse;
  }
  // Refuses an empty answer; the secret is the answer itself.
  TBytes AuthentifierUtilisateur(TBytes& ADonneesOpaques,
                                 const TBytes& AReponseDefiAuthentification) override {
    if (AReponseDefiAuthentification.empty()) throw ESANonAutorise();
    ADonneesOpaques = {0xAD};
    TypeReponseAuthentificationASUtilisateur reponse;
    reponse.IdentUtilisateur = kIdent;
    reponse.NecessiteCreationSuperAdministrateur = true;
    reponse.SecretChiffrement = AReponseDefiAuthentification;
    return ReponseAuthentificationEnOctets(reponse);
  }
  bool SeLoguer(const TBytes& ADonneesOpaques, TypeJetonLogin& AJetonObtenu,
                String& AMessageRefus) override {
    if (ADonneesOpaques == kDonneesSansDroits)
      throw EExceptionDroitsInsuffisants(u"Droits insuffisants");
    if (ADonneesOpaques.empty()) {
      AMessageRefus = u"Connexion refusée";
      return false;
    }
    AJetonObtenu = kJeton;
    AMessageRefus.clear();
    return true;
  }
  TypeModeDeverrouillageSpecialHebergement GetModeDeverrouillageSpecialHebergement() override {
    return MDSH_Academie;
  }
  TypeEtatBaseUtilisateurPrete BaseUtilisateursPrete() override { return EBUP_EnAttente; }
};

// The exception's message when ALancer raises E, else a text saying what it did.
template <class E, class F>
std::string MessageDe(F ALancer) {
  try {
    ALancer();
  } catch (const E& e) {
    return EnUtf8(e.Message());
  } catch (const std::exception& e) {
    return "autre exception: " + EnUtf8(MessageException(e));
  }
  return "aucune exception";
}

// Calls every operation as a console would; empty when every answer is the script's, else the
// first that is not.
inline std::string Verifier(IServiceASAuthentification& AService) {
  TBytes donnees{1};
  if (AService.AuthentificationNecessaire(true, donnees) != TBytes{1} ||
      donnees != TBytes{0x0D, 0x0A})
    return "AuthentificationNecessaire";
  if (AService.InitialiserLogin() != TBytes{0x11, 0x22, 0x33}) return "InitialiserLogin";
  donnees = {7};
  const TypeReponseIdentificationASUtilisateur identification =
      AService.IdentifierUtilisateur(donnees, TBytes(5, 0xEE));
  if (donnees != TBytes{7, 5} ||
      identification.ModeComparaisonLogin != TCompareOptions{coIgnoreCase} ||
      !identification.ModeComparaisonMotDePasse.EstVide() ||
      identification.AleaPourEmpreinteMotDePasse.ValeurOffusquee != Alea() ||
      !identification.AleaPourEmpreinteMotDePasse.ModeComparaison.EstVide())
    return "IdentifierUtilisateur";
  TypeReponseAuthentificationASUtilisateur authentification;
  if (!LireReponseAuthentification(AService.AuthentifierUtilisateur(donnees, {9, 8}),
                                   authentification) ||
      donnees != TBytes{0xAD} || authentification.IdentUtilisateur != kIdent ||
      !authentification.NecessiteCreationSuperAdministrateur ||
      authentification.SecretChiffrement != TBytes{9, 8})
    return "AuthentifierUtilisateur";
  TypeJetonLogin jeton{};
  String refus = u"avant";
  if (!AService.SeLoguer({1}, jeton, refus) || jeton != kJeton || !refus.empty()) return "SeLoguer";
  if (AService.SeLoguer({}, jeton, refus) || refus != u"Connexion refusée")
    return "SeLoguer refusé";
  if (AService.GetModeDeverrouillageSpecialHebergement() != MDSH_Academie)
    return "GetModeDeverrouillageSpecialHebergement";
  if (AService.BaseUtilisateursPrete() != EBUP_EnAttente) return "BaseUtilisateursPrete";

  const std::string echec =
      MessageDe<ESAEchecAuthentification>([&] { AService.IdentifierUtilisateur(donnees, {}); });
  if (echec != "Identifiant ou mot de passe incorrect") return "ESAEchecAuthentification: " + echec;
  const std::string nonAutorise =
      MessageDe<ESANonAutorise>([&] { AService.AuthentifierUtilisateur(donnees, {}); });
  if (nonAutorise != "Vos droits sont insuffisants.") return "ESANonAutorise: " + nonAutorise;
  const std::string droits = MessageDe<EExceptionDroitsInsuffisants>(
      [&] { AService.SeLoguer(kDonneesSansDroits, jeton, refus); });
  if (droits != "Droits insuffisants") return "EExceptionDroitsInsuffisants: " + droits;
  return std::string();
}

}  // namespace AuthentificationScriptee
