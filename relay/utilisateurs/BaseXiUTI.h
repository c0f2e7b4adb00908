/*
 * Gives typed access to every table and query object of the user database through plain pointers.
 * The four overridden steps build tables, kind associations, queries and display queries
 * separately, and the base class declares them, so it can run them without knowing this class. All
 * the pointers start null. Other code, such as the administrative rights, goes straight through
 * them once it has the base, so the steps must have run before the base is handed out.
 */
#pragma once

#include <cstdint>

#include "relay/utilisateurs/AffectationsUtilisateurs.h"
#include "relay/utilisateurs/BaseXiAvecSession.h"
#include "relay/utilisateurs/Expediteurs.h"
#include "relay/utilisateurs/FamillesBU.h"
#include "relay/utilisateurs/NotificationsApplicatives.h"
#include "relay/utilisateurs/RequetesVisuUtilisateur.h"

// The in-memory user database: its 22 tables, the tables its kinds point to, and its query
// objects, all owned through the base's registrations. Made by CreerBaseXi; thread: its creator's.
class TBaseXiUTI : public TBaseXiAvecSession {
 public:
  KZ_CLASSE(TBaseXiUTI, TBaseXiAvecSession)

  // APremiereOption is kept unread; ASecondeOption goes to the groups table and chooses how the
  // supervisor's assignment is found (ArticlesInitiauxUTI.h).
  TBaseXiUTI(uint32_t ANumeroBase, IPtr<IAccesseurLectureSessionCourante> AAccesseurSession,
             IPtr<INotifieurEventImpactantSession> ANotifieur, uint8_t APremiereOption,
             bool ASecondeOption);

  void CreerTables() override;
  void AssocierGenres() override;
  void CreerRequetes() override;
  void CreerRequetesAffichage() override;

  // These initialisers run after the base class constructor has finished. A pointer filled during
  // that constructor would be set back to null here, so filling has to wait until the object is
  // fully built. The pointers do not own their targets, and deleting through one would destroy an
  // object that the registrations still hold.
  TRequetesUtilisateur* RequetesUtilisateur = nullptr;
  TRequetesVisuFamilleBU* RequetesVisuFamilleBU = nullptr;
  TRequetesVisuServeurDonnees* RequetesVisuServeurDonnees = nullptr;
  TRequetesVisuServeurSecondaire* RequetesVisuServeurSecondaire = nullptr;
  TRequetesVisuUtilisateur* RequetesVisuUtilisateur = nullptr;
  TXiAffectationUtilisateur* AffectationUtilisateur = nullptr;
  TXiCibleNotificationApplicative* CibleNotificationApplicative = nullptr;
  TXiCompteExpediteur* CompteExpediteur = nullptr;
  TXiContexteNotificationApplicative* ContexteNotificationApplicative = nullptr;
  TXiFamilleBU* FamilleBU = nullptr;
  TXiGroupeUtilisateurs* GroupeUtilisateurs = nullptr;
  TXiIdSourceIdentifiant* IdSourceIdentifiant = nullptr;
  TXiInformationsExpediteur* InformationsExpediteur = nullptr;
  TXiModeleAffectationUtilisateur* ModeleAffectationUtilisateur = nullptr;
  TXiModeleServeurDonnees* ModeleServeurDonnees = nullptr;
  TXiNotificationApplicative* NotificationApplicative = nullptr;
  TXiPaysBU* PaysBU = nullptr;
  TXiPolitiqueSecurite* PolitiqueSecurite = nullptr;
  TXiRegionBU* RegionBU = nullptr;
  TXiRelationFamilleBU* RelationFamilleBU = nullptr;
  TXiServeurDonnees* ServeurDonnees = nullptr;
  TXiServeurSecondaire* ServeurSecondaire = nullptr;
  TXiSourceConnexionConnue* SourceConnexionConnue = nullptr;
  TXiSousFamilleBU* SousFamilleBU = nullptr;
  // EstAdminBasePotentiel is asked through this pointer after a null test on the base alone.
  TXiUtilisateur* Utilisateur = nullptr;
  TXiUtilisateurServeurDonnees* UtilisateurServeurDonnees = nullptr;
  TXiVilleBU* VilleBU = nullptr;
};
