#pragma once

// The registry of the relay's client login managers: chooses the manager that understands a login
// information, remembers the one in use, and keeps what a login again by token needs. Application
// thread.

#include <functional>
#include <utility>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/FournisseurInterlocuteurPublic.h"
#include "relay/lien/GestionnaireLoginClient.h"

// Tells the main server the service login (its identifier, login and fingerprint).
using TypeMemorisationInfosLoginService = std::function<void(
    IInterlocuteur& AServeur, StringView AIdentService, const TypeLoginOffusque& ALogin,
    const TypeMotDePasseOffusque& AEmpreinteNumerique)>;

class IManagerGestionnairesLoginClient : public IInterface {
 public:
  static constexpr TGUID IID{"{FEC9EDAE-4A0E-4225-8832-9454670BB96C}"};
  using Parent = IInterface;

  virtual IPtr<IGestionEvenementsLogin> GetGestionEvenementsLogin() = 0;
  // A GUID already present raises "Doublons non autorisés".
  virtual void AjouterGestionnaire(const TGUID& AGuid,
                                   const IPtr<IGestionnaireLoginClient>& AGestionnaire) = 0;
  virtual void Vider() = 0;
  // The first manager, in the order of addition, whose GUID the information offers; none raises
  // "Pas de gestionnaire login pour "<class name>"".
  virtual TypeResultatReponseLogin SeLoguer(const IPtr<IInfosLogin>& AInfos) = 0;
  // With the information kept by the last login that was allowed in.
  virtual TypeResultatReponseLogin SeReloguer() = 0;
  // These three need a manager in use (a SeLoguer first); without one they raise as above.
  virtual void SeDeloguer() = 0;
  virtual TGUID RetrouverJetonLogin(uint32_t AIdentServeurDonnees, TypeProduitMorvane AProduit,
                                    TypeGenreApplicationVesk AGenreApplication,
                                    TypeStatutConnexion AStatut, uint8_t AGenreUtilisateur,
                                    uint32_t AIdentUtilisateur) = 0;
  virtual void RecupererBaseUtilisateurs() = 0;
  // To the main server (the interlocutor of role 8) directly; none raises.
  virtual void MemoriserInfosLoginService(StringView AIdentService, const TypeLoginOffusque& ALogin,
                                          const TypeMotDePasseOffusque& AEmpreinteNumerique) = 0;
};

class TManagerGestionnairesLoginClient final
    : public TImplemente<TObjetInterfacable, IManagerGestionnairesLoginClient> {
 public:
  KZ_CLASSE(TManagerGestionnairesLoginClient, TObjetInterfacable)

  static constexpr int32_t kRoleServeurPrincipal = 8;
  static constexpr int32_t kRoleRepli = 4;

  // AMemorisation: the call of the main server's login service; AFournisseur: the interlocutor
  // provider (fallback role 4 unless a test gives its own).
  explicit TManagerGestionnairesLoginClient(TypeMemorisationInfosLoginService AMemorisation,
                                            IPtr<IFournisseurInterlocuteur> AFournisseur = nullptr);

  IPtr<IGestionEvenementsLogin> GetGestionEvenementsLogin() override { return FEvenements; }
  void AjouterGestionnaire(const TGUID& AGuid,
                           const IPtr<IGestionnaireLoginClient>& AGestionnaire) override;
  void Vider() override;
  TypeResultatReponseLogin SeLoguer(const IPtr<IInfosLogin>& AInfos) override {
    return Loguer(AInfos, false);
  }
  TypeResultatReponseLogin SeReloguer() override { return Loguer(FInfosRelogin, true); }
  void SeDeloguer() override;
  TGUID RetrouverJetonLogin(uint32_t AIdentServeurDonnees, TypeProduitMorvane AProduit,
                            TypeGenreApplicationVesk AGenreApplication, TypeStatutConnexion AStatut,
                            uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) override;
  void RecupererBaseUtilisateurs() override;
  void MemoriserInfosLoginService(StringView AIdentService, const TypeLoginOffusque& ALogin,
                                  const TypeMotDePasseOffusque& AEmpreinteNumerique) override;

 private:
  TypeResultatReponseLogin Loguer(const IPtr<IInfosLogin>& AInfos, bool ARelogin);
  IPtr<IGestionnaireLoginClient> ChoisirGestionnaire(const IPtr<IInfosLogin>& AInfos);
  IGestionnaireLoginClient& GestionnaireEnCours();

  std::vector<std::pair<TGUID, IPtr<IGestionnaireLoginClient>>> FGestionnaires;
  const IPtr<IGestionEvenementsLogin> FEvenements;
  const IPtr<IFournisseurInterlocuteur> FFournisseur;
  const TypeMemorisationInfosLoginService FMemorisation;
  IPtr<IGestionnaireLoginClient> FGestionnaireEnCours;
  TypeIdentifiantsSourceConnexion FIdentifiantsSource;
  IPtr<IInfosLogin> FInfosRelogin;
};
