#pragma once

// The JSON journal "EvenementsTcp" of the client connections: the listening service's activation,
// each channel opened, closed or in error, each client interlocutor that connects or disconnects
// with what it declared about itself, and each step of the clients' logins. The switch
// "TracesConnexionsTCP" of the settings node "Journaux" keeps its state across restarts.
// Thread: the application's; the journal's own thread writes the lines.

#include <cstdint>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Communication/AbonneCommunication.h"
#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "CommunProduits/ServicesServeur/GestionSessionsUtilisateurs.h"
#include "CommunProduits/ServicesServeur/ReponsesLogin.h"
#include "relay/connexions/AbonneInterlocuteurDelegue.h"
#include "relay/journaux/Journal.h"

class ITraceurEvenementsTcp : public IInterface {
 public:
  static constexpr TGUID IID{"{57B398AB-3B0B-4BEC-926A-325B2D809EFD}"};
  using Parent = IInterface;

  virtual bool EstActif() = 0;
  // Both save the switch at once.
  virtual void Activer() = 0;
  virtual void Desactiver() = 0;
};

// ";", then "MAJ;" for bit 0 and "SAV;" for bit 1 of a client's options.
String TexteOptionsClient(uint8_t AOptions);

class TTraceurEvenementsTcp final : public TImplemente<TObjetInterfacable, ITraceurEvenementsTcp> {
 public:
  KZ_CLASSE(TTraceurEvenementsTcp, TObjetInterfacable)

  // Subscribes to the communication services of AAbonnesCommunication and to AInterlocuteur,
  // whose connected interlocutors with a role of AMasqueRoles (or none) are traced. The journal
  // lives in ARepertoire.
  TTraceurEvenementsTcp(IPtr<IInvocateurMultipleInterface> AAbonnesCommunication,
                        IPtr<IInterlocuteur> AInterlocuteur,
                        IPtr<IGestionSessionsUtilisateurs> ASessions,
                        IPtr<IInformationApplication> AInformation, StringView ARepertoire,
                        IPtr<IPersistanceParametresApplicatif> AParametres, int32_t AMasqueRoles);
  ~TTraceurEvenementsTcp() override;

  bool EstActif() override { return FJournal->EstActif(); }
  void Activer() override;
  void Desactiver() override;

  // The login events, with their sources' parameters. All but the first write nothing while the
  // journal is inactive and never raise.
  void SurInitialisationLogin(const TGUID& AIdInterlocuteur, const TGUID& AIdPasserelle,
                              const String& ANomCanal, const String& ANomServiceLogin,
                              const String& AContexte);
  void SurReponseIdentification(const String& ANomCanal, const TGUID& AIdInterlocuteur,
                                bool AConnexionDirecte, uint8_t AGenreUtilisateur,
                                uint32_t AIdentUtilisateur, const String& AStrIdentite,
                                TypeResultatReponseLogin AResultat);
  void SurReponseAuthentification(const String& ANomCanal, const TGUID& AIdInterlocuteur,
                                  bool AConnexionDirecte, TypeResultatReponseLogin AResultat);
  // Not written for a session the registry refuses to look up (the application's own).
  void SurReponseLogin(const TGUID& AIdInterlocuteurLogin, const TGUID& AIdSession,
                       uint8_t AGenreUtilisateur, TypeStatutConnexion AStatutObtenu,
                       TypeResultatReponseLogin AResultat);
  void SurAnnulationLogin(const TGUID& AIdSession);
  void SurAbsencePasserelle(const TGUID& AIdPasserelle);
  void SurSessionReloginAbsente(const TGUID& AIdInterlocuteurLogin, const TGUID& AIdSession);

 private:
  class TDelegueAbonneCommunication;
  using TDelegueAbonneInterlocuteur = TAbonneInterlocuteurDelegue<TTraceurEvenementsTcp>;

  void ChargerParametres();
  void SauverParametres();
  IPtr<IJournalObject> Entree(StringView AEvenement);
  // Runs AEcrire while the journal is active; drops whatever it raises.
  template <class F>
  void TracerLogin(F&& AEcrire);

  void SurOuvertureCanal(uint64_t ACanal, const String& ADescription);
  void SurFermetureCanal(uint64_t ACanal);
  void SurErreurCanal(uint64_t ACanal, const String& AMessage,
                      TypeGraviteErreurCommunication AGravite);
  void SurConnexion(const IPtr<IInterlocuteur>& AInterlocuteur);
  void SurDeconnexion(const IPtr<IInterlocuteur>& AInterlocuteur);
  void SurTrace(const String& AMessage);
  bool EstTrace(IInterlocuteur& AInterlocuteur);
  int32_t NombreInterlocuteursConnectes();

  const IPtr<IInvocateurMultipleInterface> FAbonnesCommunication;
  const IPtr<IInterlocuteur> FInterlocuteur;
  const IPtr<IGestionSessionsUtilisateurs> FSessions;
  const IPtr<IPersistanceParametresApplicatif> FParametres;
  const int32_t FMasqueRoles;
  IPtr<IJournal> FJournal;
  IPtr<IInterface> FDelegueInterlocuteur;
  IPtr<IInterface> FDelegueCommunication;
};
