#pragma once

// The relay's login service for administration consoles (IServiceASAuthentification and its
// asynchronous twin), published on the administration endpoint. Challenge and response: the
// password never travels. The service keeps no state between calls but its sealing key: the login
// context goes back and forth as opaque data (DonneesOpaques.h), valid ten seconds, opened only
// for the peer it was issued to. Each step asks the administration-login blacklist whether the
// caller may still try, and records the outcome of each proof.
//
// Beyond the login protocol itself:
// - a hosted request (ACasHeberge) needs hosting information saying hosted and the hosting unlock
//   answering MDSH_Vesk, else "Client non hébergé : Renseignement mot de passe obligatoire";
// - the anonymous administrator (no super administrator with a password yet) is given only to a
//   caller on the endpoint's own local socket, and never while the users are still to come from
//   the main server the relay holds an account with; a relay without such an account counts its
//   base, not loaded, as empty;
// - SeLoguer opens a session for a user article only once the caller proved its password in this
//   login (AuthentifierUtilisateur), and never for user 0.
// Thread: the application's, which serves remote calls.

#include <cstdint>
#include <functional>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Communication/Interlocuteurs/FournisseurInterlocuteurPublic.h"
#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include "CommunProduits/Securite/Droits/ServiceASAuthentification.h"
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"
#include "relay/authentification/AppelantAdministration.h"
#include "relay/authentification/BlacklistageAdminServeur.h"
#include "relay/authentification/DonneesOpaques.h"
#include "relay/utilisateurs/GestionBaseUtilisateurs.h"

// Whether this server may unlock hosted clients itself.
class IDeverrouillageHebergement : public IInterface {
 public:
  static constexpr TGUID IID{"{B36E5D0A-1C47-4F8E-9A2B-7D4E6F1C3A85}"};
  using Parent = IInterface;

  virtual bool DeverrouillageVesk() = 0;
};

// Whether this server runs hosted.
class IInformationsHebergement : public IInterface {
 public:
  static constexpr TGUID IID{"{8D2A4C61-5E3B-4A7F-B09C-1E6F2D8A4B57}"};
  using Parent = IInterface;

  virtual bool EstHeberge() = 0;
};

// Rights modes: what SeLoguer asks of a user article.
enum TypeModeDroitsAuthentification : uint8_t {
  mdaAdminBasePotentiel = 1,  // FU_AdminBasePotentiel
  mdaServeurDonnees = 2,      // assigned to this program's data server, else as 1
  mdaSuperAdministrateur = 3  // FU_SuperAdministrateur: the relay's
};

struct TypeParametresServiceASAuthentification {
  IPtr<IAppelantAdministration> Appelant;
  IPtr<IBlacklistageAdminServeur> Blacklistage;
  IPtr<IGestionSessionsUtilisateurs> Sessions;
  IPtr<TGestionBaseUtilisateurs> BaseUtilisateurs;
  // Where the main server is found (role 8, else through role 4).
  IPtr<IFournisseurInterlocuteur> Fournisseur;
  // Optional; the relay has neither.
  IPtr<IDeverrouillageHebergement> DeverrouillageHebergement;
  IPtr<IInformationsHebergement> InformationsHebergement;
  TypeModeDroitsAuthentification ModeDroits = mdaSuperAdministrateur;
  bool SuperAdministrateurACreer = false;
  // Optional: whether the relay holds an account with its main server, whose users it replicates.
  std::function<bool()> CompteServeurPrincipal;
};

class TServiceASAuthentification final
    : public TImplemente<TServiceInvocable, IServiceASAuthentification> {
 public:
  KZ_CLASSE(TServiceASAuthentification, TServiceInvocable)

  static constexpr int32_t kRoleServeurPrincipal = 8;

  TServiceASAuthentification(TListeProxiesServicesInvocables& AListe,
                             TypeParametresServiceASAuthentification AParametres);
  // For tests: the sealing under a given cipher.
  TServiceASAuthentification(TListeProxiesServicesInvocables& AListe,
                             TypeParametresServiceASAuthentification AParametres,
                             TScelleurContexteLogin AScelleur);

  TBytes AuthentificationNecessaire(bool ACasHeberge, TBytes& ADonneesOpaques) override;
  TBytes InitialiserLogin() override;
  TypeReponseIdentificationASUtilisateur IdentifierUtilisateur(
      TBytes& ADonneesOpaques, const TBytes& AEmpreinteLoginOffusquee) override;
  TBytes AuthentifierUtilisateur(TBytes& ADonneesOpaques,
                                 const TBytes& AReponseDefiAuthentification) override;
  bool SeLoguer(const TBytes& ADonneesOpaques, TypeJetonLogin& AJetonObtenu,
                String& AMessageRefus) override;
  TypeModeDeverrouillageSpecialHebergement GetModeDeverrouillageSpecialHebergement() override;
  TypeEtatBaseUtilisateurPrete BaseUtilisateursPrete() override;

 protected:
  void DeclarerProxy() override;

 private:
  // Opens the opaque data of the caller; cuts the caller and raises the refusal otherwise.
  TypeContexteLogin Ouvrir(const TBytes& ADonneesOpaques);
  [[noreturn]] void Couper();
  // A context for the caller, or no bytes (the caller refused, or cut without an identifier).
  TBytes EmettreContexte(uint32_t AUtilisateur, bool AHeberge, bool AAuthentifie);
  TXiUtilisateur* Utilisateurs();
  // Its users still to come from the main server it holds an account with: after a restart its
  // base is empty until it is linked again.
  bool UtilisateursAttendus();
  // It holds no account with a main server: no user will come to its base.
  bool AucunUtilisateurAVenir();
  bool EstSuperAdministrateurNecessaire(TXiUtilisateur& AUtilisateurs);
  String RefusSeLoguer(uint32_t AUtilisateur, bool AHeberge);
  TypeJetonLogin OuvrirSession(uint32_t AIdent);
  TypeJetonLogin DemanderJeton(IInformationApplication* AInfoApp, uint32_t AIdent);

  TypeParametresServiceASAuthentification F;
  TScelleurContexteLogin FScelleur;
};

// SeDeloguer: closes every session of the caller, then takes the key off its channel.
class TServiceASAuthentificationAsync final
    : public TImplemente<TServiceInvocable, IServiceASAuthentificationAsync> {
 public:
  KZ_CLASSE(TServiceASAuthentificationAsync, TServiceInvocable)

  TServiceASAuthentificationAsync(TListeProxiesServicesInvocables& AListe,
                                  IPtr<IAppelantAdministration> AAppelant,
                                  IPtr<IGestionSessionsUtilisateurs> ASessions)
      : TImplemente(AListe), FAppelant(std::move(AAppelant)), FSessions(std::move(ASessions)) {}

  void SeDeloguer() override;

 protected:
  void DeclarerProxy() override;

 private:
  const IPtr<IAppelantAdministration> FAppelant;
  const IPtr<IGestionSessionsUtilisateurs> FSessions;
};

// The services' descriptions with their option words (0x100 for a call without session, 0x800000
// for SeLoguer, which needs the channel keyed), for their proxies on both ends.
IPtr<IInfoServiceInvocable> DescriptionServiceASAuthentification();
IPtr<IInfoServiceInvocable> DescriptionServiceASAuthentificationAsync();

// The texts the service answers with.
extern const StringView kMessageAuthentificationInterdite;
extern const StringView kMessageClientNonHeberge;
extern const StringView kMessageDroitsInsuffisantsLogin;
extern const StringView kMessageCompteDesactive;
