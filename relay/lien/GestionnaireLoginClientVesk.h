#pragma once

// The relay's login to the product's main server, as any client of the product logs in: the
// challenge is answered with a key derived from the login and the password's digest, so the
// password never travels. After a login it opens the relay's session, reloads the user-base
// replica and announces the answer. Application thread.

#include <cstdint>

#include "CommunProduits/Communication/Interlocuteurs/FournisseurInterlocuteurPublic.h"
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"
#include "relay/lien/GestionnaireLoginClient.h"
#include "relay/lien/InfosPublicationEnCours.h"
#include "relay/utilisateurs/GestionBaseUtilisateurs.h"

// The main server's login service among its interlocutor's proxies; raises when it offers none.
IPtr<IServiceLoginVesk> ServiceLoginServeurPrincipal(IInterlocuteur& AServeur);
// Tells the main server the relay's service login: the login-manager registry's memorisation.
void MemoriserInfosLoginServiceServeurPrincipal(IInterlocuteur& AServeur, StringView AIdentService,
                                                const TypeLoginOffusque& ALogin,
                                                const TypeMotDePasseOffusque& AEmpreinteNumerique);

class TGestionnaireLoginClientVesk
    : public TImplemente<TObjetInterfacable, IGestionnaireLoginClient> {
 public:
  KZ_CLASSE(TGestionnaireLoginClientVesk, TObjetInterfacable)

  static constexpr int32_t kRoleServeurPrincipal = 8;

  // Any of the registry, the publication state and the replica manager may be null.
  TGestionnaireLoginClientVesk(IPtr<IInformationApplication> AInformationApplication,
                               IPtr<IGestionSessionsUtilisateurs> ASessions,
                               IPtr<IInfosPublicationEnCours> APublication,
                               IPtr<TGestionBaseUtilisateurs> ABaseUtilisateurs,
                               IPtr<IFournisseurInterlocuteur> AFournisseur);

  void SetGestionEvenementsLogin(const IPtr<IGestionEvenementsLogin>& AEvenements) override {
    FEvenements = AEvenements;
  }
  void SetIdentifiantsSourceConnexion(
      const TypeIdentifiantsSourceConnexion& AIdentifiants) override {
    FIdentifiantsSource = AIdentifiants;
  }
  const TypeIdentifiantsSourceConnexion& GetIdentifiantsSourceConnexion() const {
    return FIdentifiantsSource;
  }
  // AInfos must offer IInfosLoginVesk.
  TypeResultatReponseLogin SeLoguer(const IPtr<IInfosLogin>& AInfos,
                                    TypeStatutConnexion& AStatutObtenu,
                                    TypeMotDePasseOffusque& ATokenReconnexion) override;
  TGUID RetrouverJetonLogin(uint32_t AIdentServeurDonnees, TypeProduitMorvane AProduit,
                            TypeGenreApplicationVesk AGenreApplication, TypeStatutConnexion AStatut,
                            uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) override;
  // Every step guarded: an unreachable main server still clears the two-factor token, closes the
  // current session and fires the cancellation.
  void SeDeloguer() override;
  void RecupererBaseUtilisateurs() override;

 protected:
  // ServiceLoginServeurPrincipal.
  virtual IPtr<IServiceLoginVesk> GetServiceLogin(IInterlocuteur& AInterlocuteur);
  // Installs the channel secret on the last channel towards the main server.
  virtual void ChiffrerCanal(const IPtr<IInterlocuteur>& AInterlocuteur, const TBytes& ASecret);
  virtual void AnnulerChiffrementCanal(const IPtr<IInterlocuteur>& AInterlocuteur);

 private:
  void OuvrirSession(const IPtr<IInterlocuteur>& AInterlocuteur, IInfosLoginVesk& AInfos,
                     TypeStatutConnexion AStatutObtenu, const TGUID& AJeton);
  void Deloguer(const TypeIdSession& AIdSession);

  const IPtr<IInformationApplication> FInformationApplication;
  const IPtr<IGestionSessionsUtilisateurs> FSessions;
  const IPtr<IInfosPublicationEnCours> FPublication;
  const IPtr<TGestionBaseUtilisateurs> FBaseUtilisateurs;
  const IPtr<IFournisseurInterlocuteur> FFournisseur;
  IPtr<IGestionEvenementsLogin> FEvenements;
  TypeIdentifiantsSourceConnexion FIdentifiantsSource;
};
