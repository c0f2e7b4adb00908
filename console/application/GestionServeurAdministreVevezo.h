#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "console/application/GestionServeurAdministreSignale.h"

class TAction;
class TGestionASConnexionServeurSecondaire;
class TGestionCreationSessionUtilisateur;
class TGestionOptionsDynamiques;
class TOngletAS;

// A managed server that itself connects to a main server: its user session is created after each
// login, its administrators' sessions are those of a relay, and it has a third action (nothing for
// relays). The stop action moves to group 41.
//
// Thread: main thread.
class TGestionServeurAdministreServeurSecondaire : public TGestionServeurAdministreSignale {
 public:
  KZ_CLASSE(TGestionServeurAdministreServeurSecondaire, TGestionServeurAdministreSignale)
  static constexpr uint8_t kGroupeActionArretServeurSecondaire = 41;

  TAction* GetActionServeurSecondaire() const { return FActionServeurSecondaire; }
  TGestionCreationSessionUtilisateur* GetGestionCreationSession() const {
    return FGestionCreationSession;
  }

 protected:
  TGestionServeurAdministreServeurSecondaire(
      IPtr<IFabriqueConnecteursServicesCommunication> AFabrique, StringView ANomContexte,
      IPtr<IVerrouillageAdministrationAuthentification> AVerrouillage,
      IPtr<IGestionTraitementDiffere> AGestionTraitementDiffere,
      IPtr<IInformationApplication> AInformationDeclaree, IPtr<IClientSvcMaj> AClientMiseAJour,
      StringView ANomIcone, StringView ANomIconeGrande, TypeGenreApplicationVesk AGenreApplication,
      IPtr<IAttente> AAttente, IPtr<IRefJsonObject> AInfoProtection);
  ~TGestionServeurAdministreServeurSecondaire() override;

  void EnregistrerFabriquesSessions() override;
  void AfterConstruction() override;
  void TerminerEntite() override;

  virtual void MettreAJourActionServeurSecondaire(TObject* ASender);
  virtual void ExecuterActionServeurSecondaire(TObject* ASender);

 private:
  TAction* FActionServeurSecondaire = nullptr;                            // owned
  TGestionCreationSessionUtilisateur* FGestionCreationSession = nullptr;  // owned
};

// The relay as the console administers it: its settings managers attached, its pages declared
// (seven on this machine, "ADMINISTRATIONDISTANCE" last; six at a distance), the state of its link
// to its main server, and the connect / interrupt / disconnect action.
//
// The link's state: 0 while the console holds nothing on it (not connected to the relay, or no
// connection manager), 1 inactive, 2 active but not connected or reconnecting by itself,
// 3 connected. The connected-users, publication and security pages are disabled in states 1 and
// 2. A change of state is told to the subscribers once.
//
// Thread: main thread.
class TGestionServeurAdministreVevezo : public TGestionServeurAdministreServeurSecondaire {
 public:
  KZ_CLASSE(TGestionServeurAdministreVevezo, TGestionServeurAdministreServeurSecondaire)

  TypeEtatServeurAdministre GetEtat() override;
  uint8_t GetEtatConnexionServeurPrincipal() override;
  bool ArretServiceToujoursPossible() override { return true; }
  // The relay's options editor over the libraries' options and the common products' ones.
  std::unique_ptr<TGestionOptionsDynamiques> CreerGestionOptionsDynamiques();

  const IPtr<ISessionsClientsHttp>& GetSessionsClientsHttp() const { return FSessionsClientsHttp; }
  const IPtr<IAttente>& GetAttenteVevezo() const { return FAttenteVevezo; }

  // Public for the page engine's tests and the main window's action.
  void MettreAJourActionConnexion(TObject* ASender) override;
  void ExecuterActionConnexion(TObject* ASender) override;

 protected:
  TGestionServeurAdministreVevezo(IPtr<IFabriqueConnecteursServicesCommunication> AFabrique,
                                  StringView ANomContexte,
                                  IPtr<IVerrouillageAdministrationAuthentification> AVerrouillage,
                                  IPtr<IGestionTraitementDiffere> AGestionTraitementDiffere,
                                  IPtr<IInformationApplication> AInformationDeclaree,
                                  IPtr<IClientSvcMaj> AClientMiseAJour,
                                  IPtr<ISessionsClientsHttp> ASessionsClientsHttp,
                                  IPtr<IAttente> AAttente, IPtr<IRefJsonObject> AInfoProtection);

  std::unique_ptr<TCollectionAffichage> CreerCollectionAffichage() override;
  std::array<bool, 3> GetIndicateursPublication() override;
  String GetLibelleActionService(uint8_t AGenre) override;

 private:
  // Visible, and enabled unless the link's state is 1 or 2.
  void MettreAJourOngletEtatRelais(TObject* AContexte, TObjetAffichage& AObjet,
                                   TPaireVisibilite& APaire);
  TOngletAS& AjouterOnglet(TCollectionAffichage& ACollection, StringView AID,
                           const String& ALibelle, StringView ANomImages);

  uint8_t FEtatConnexionPrecedent = 0;
  bool FDansGetEtat = false;
  TGestionASConnexionServeurSecondaire* FGestionConnexion = nullptr;  // owned by the entity
  IPtr<ISessionsClientsHttp> FSessionsClientsHttp;
  IPtr<IAttente> FAttenteVevezo;
};
