#pragma once

// The stand-in main server's login service: the server side of the challenge that the relay answers
// without sending its password. Each step hands out new opaque data, random bytes that name the
// login's state here, so a step cannot be replayed or skipped. Thread: the application's.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"
#include "tools/serveur-principal/ServicesServeurPrincipal.h"

// An account: its password, or a service login's fingerprint, which stands for the password's
// digest.
struct TUtilisateurLoginPrincipal {
  String Login;
  String MotDePasse;
  String Alea;
  uint8_t Genre = 0;
  uint32_t Ident = 0;
  TypeMotDePasseOffusque Empreinte;
};

class TServiceLoginServeurPrincipal : public TImplemente<TServiceInvocable, IServiceLoginVesk> {
 public:
  KZ_CLASSE(TServiceLoginServeurPrincipal, TServiceInvocable)
  TServiceLoginServeurPrincipal(TListeProxiesServicesInvocables& AListe,
                                TJournalServeurPrincipal& AJournal)
      : TImplemente(AListe), FJournal(AJournal) {}

  TBytes InitialiserLogin(TypeGenreApplicationVesk AGenreClient, TypeProduitMorvane AGenreProduit,
                          TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin,
                          const String& AGUIDService, TypeGenreBaseDemandee AGenreBaseDemandee,
                          const String& AIdentifiantBase, uint32_t AIdentServeurDonnees,
                          const String& AContexte) override;
  TypeReponseIdentificationUtilisateurLoginVesk IdentifierUtilisateur(
      TBytes& ADonneesOpaques, const TBytes& AEmpreinteLoginOffusquee) override;
  TBytes AuthentifierUtilisateur(TBytes& ADonneesOpaques,
                                 const TBytes& AReponseDefiAuthentification) override;
  TypeResultatReponseLogin SeLoguer(
      TypeStatutConnexion AStatutDemande, TypeDemandeJeton ADemanderJeton,
      const TypeMotDePasseOffusque& AJetonRelogin,
      const TypeMotDePasseOffusque& AIdentifiantSystemeSourceConnexion,
      const std::vector<TypeMotDePasseOffusque>& AAnciensIdentifiantsSystemeSourceConnexion,
      const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth, const TBytes& ADonneesOpaques,
      TypeMotDePasseOffusque& ATokenReconnexion, TypeStatutConnexion& AStatutObtenu,
      bool& ARetrogradeEnConsult, TGUID& AJetonObtenu,
      TypeInfosIHMSecurisationCompte& AInfosIHMSecurisationCompte) override;
  void SeDeloguer(const TGUID& AIdSession) override;
  void GetJetonLogin(TypeGenreSession AGenreSession, TypeProduitMorvane AGenreProduit,
                     TypeGenreApplicationVesk AGenreApplication, const TypeVersion& AVersion,
                     TypeStatutConnexion AStatutDemande, TypeStatutConnexion AStatut,
                     uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                     TypeProtocoleLogin AProtocole, TypeModeDeLogin AModeLogin,
                     bool AAttribuerNouveauJeton, bool ACreerSession, const String& ANomEspace,
                     const String& AIdentifiantReconnexion, TGUID& AJeton) override;
  TGUID RetrouverJetonLogin(uint32_t AIdentServeurDonnees, TypeProduitMorvane AGenreProduit,
                            TypeGenreApplicationVesk AGenreApplication, TypeStatutConnexion AStatut,
                            uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) override;
  void MemoriserInfosLoginService(const String& AIdentService, const TypeLoginOffusque& ALogin,
                                  const TypeMotDePasseOffusque& AEmpreinteNumerique) override;

  // A deque: logins in progress point at its accounts.
  std::deque<TUtilisateurLoginPrincipal> Utilisateurs;
  TCompareOptions ModeComparaisonLogin{coIgnoreCase};
  TCompareOptions ModeComparaisonMotDePasse;
  // Scripted answers.
  bool InitialisationVide = false;
  bool ReponseIndechiffrable = false;
  TypeResultatReponseLogin ResultatSeLoguer = RRL_LoginOk;
  // Ciphers the caller's channel with a new secret and returns it; without it (no channel, in
  // memory) the secret is only drawn.
  std::function<TBytes()> ChiffrerCanalAppelant;
  // A stored service login becomes an account, of the genre and ident of the one that logged in.
  std::vector<TBytes> OctetsRecus;
  // Told of each login that succeeds, with the caller's kind and the session's token, and of each
  // logout.
  std::function<void(const TUtilisateurLoginPrincipal&, TypeGenreApplicationVesk, const TGUID&)>
      SurLogin;
  std::function<void(const TGUID&)> SurDelogue;

 protected:
  void DeclarerProxy() override;

 private:
  enum class TypeEtape : uint8_t { Initialise, Identifie, Authentifie };
  struct TypeEtatLogin {
    TypeEtape Etape = TypeEtape::Initialise;
    const TUtilisateurLoginPrincipal* Utilisateur = nullptr;
    TBytes Alea;
    TypeGenreApplicationVesk GenreClient{};
  };

  // The state that ADonneesOpaques names, taken out; raises for unknown data or another step.
  TypeEtatLogin Prendre(const TBytes& ADonneesOpaques, TypeEtape AEtape);
  TBytes Confier(TypeEtatLogin AEtat);

  TJournalServeurPrincipal& FJournal;
  std::map<TBytes, TypeEtatLogin> FEtats;
  const TUtilisateurLoginPrincipal* FDernierLogue = nullptr;
};
