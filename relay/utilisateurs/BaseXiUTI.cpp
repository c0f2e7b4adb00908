/*
 * Assembles the user database's table set: its tables, the genres that lead to them, and the query
 * objects built over them. The constructor stores the options, CreerTables fills the table
 * pointers, and the three other methods use those pointers, so they must run after it. Tables and
 * queries link to each other by plain pointers within this one set.
 */
#include "relay/utilisateurs/BaseXiUTI.h"

TBaseXiUTI::TBaseXiUTI(uint32_t ANumeroBase,
                       IPtr<IAccesseurLectureSessionCourante> AAccesseurSession,
                       IPtr<INotifieurEventImpactantSession> ANotifieur, uint8_t APremiereOption,
                       bool ASecondeOption)
    : TBaseXiAvecSession(ANumeroBase, std::move(AAccesseurSession), std::move(ANotifieur),
                         u"Base Xi UTI") {
  // These members belong to the parent class, so they are assigned in the body rather than in the
  // initialiser list. CreerTables reads SecondeOption for the groups table, so the options must be
  // set by then.
  PremiereOption = APremiereOption;
  SecondeOption = ASecondeOption;
}

// The order follows the references: a table is created after the ones its constructor receives,
// otherwise it would be given a pointer not yet set. For example VilleBU comes before Utilisateur,
// which comes before AffectationUtilisateur.
void TBaseXiUTI::CreerTables() {
  CompteExpediteur = AjouterTable(CreerTableXi<TXiCompteExpediteur>());
  FamilleBU = AjouterTable(CreerTableXi<TXiFamilleBU>());
  GroupeUtilisateurs = AjouterTable(CreerTableXi<TXiGroupeUtilisateurs>(SecondeOption));
  ModeleServeurDonnees = AjouterTable(CreerTableXi<TXiModeleServeurDonnees>());
  NotificationApplicative = AjouterTable(CreerTableXi<TXiNotificationApplicative>());
  PaysBU = AjouterTable(CreerTableXi<TXiPaysBU>());
  PolitiqueSecurite = AjouterTable(CreerTableXi<TXiPolitiqueSecurite>());
  RegionBU = AjouterTable(CreerTableXi<TXiRegionBU>());
  ServeurDonnees = AjouterTable(CreerTableXi<TXiServeurDonnees>());
  ServeurSecondaire = AjouterTable(CreerTableXi<TXiServeurSecondaire>(ServeurDonnees));
  SousFamilleBU = AjouterTable(CreerTableXi<TXiSousFamilleBU>(FamilleBU));
  UtilisateurServeurDonnees =
      AjouterTable(CreerTableXi<TXiUtilisateurServeurDonnees>(ServeurDonnees));
  VilleBU = AjouterTable(CreerTableXi<TXiVilleBU>());
  Utilisateur = AjouterTable(CreerTableXi<TXiUtilisateur>(PaysBU, RegionBU, VilleBU));
  // The arguments follow the reference positions in the table's description: 0 groups, 1 data
  // servers, 2 users. The same goes for the models' assignments below.
  AffectationUtilisateur = AjouterTable(
      CreerTableXi<TXiAffectationUtilisateur>(GroupeUtilisateurs, ServeurDonnees, Utilisateur));
  CibleNotificationApplicative = AjouterTable(
      CreerTableXi<TXiCibleNotificationApplicative>(NotificationApplicative, Utilisateur));
  ContexteNotificationApplicative = AjouterTable(
      CreerTableXi<TXiContexteNotificationApplicative>(NotificationApplicative, Utilisateur));
  IdSourceIdentifiant = AjouterTable(CreerTableXi<TXiIdSourceIdentifiant>(Utilisateur));
  InformationsExpediteur = AjouterTable(CreerTableXi<TXiInformationsExpediteur>(
      CompteExpediteur, ServeurDonnees, Utilisateur, UtilisateurServeurDonnees));
  ModeleAffectationUtilisateur = AjouterTable(CreerTableXi<TXiModeleAffectationUtilisateur>(
      GroupeUtilisateurs, ModeleServeurDonnees, Utilisateur));
  RelationFamilleBU = AjouterTable(CreerTableXi<TXiRelationFamilleBU>(FamilleBU, GroupeUtilisateurs,
                                                                      SousFamilleBU, Utilisateur));
  SourceConnexionConnue = AjouterTable(CreerTableXi<TXiSourceConnexionConnue>(Utilisateur));
}

// Several genres may lead to one table: three of the five added here designate Utilisateur.
// GU_ServeurDonnees leads to the users known by a data server, not to the servers' table.
void TBaseXiUTI::AssocierGenres() {
  TBaseXiAvecSession::AssocierGenres();
  AssocGenres().Associer(GContexteNotif_Utilisateur, Utilisateur);
  AssocGenres().Associer(GFBU_GroupeUtilisateurs, GroupeUtilisateurs);
  AssocGenres().Associer(GFBU_Utilisateur, Utilisateur);
  AssocGenres().Associer(GU_ServeurDonnees, UtilisateurServeurDonnees);
  AssocGenres().Associer(GU_BaseUti, Utilisateur);
}

void TBaseXiUTI::CreerRequetes() {
  TBaseXiAvecSession::CreerRequetes();
  // The object keeps these four pointers without owning the tables, so it must not be used once
  // they are gone.
  RequetesUtilisateur = AjouterRequetes(CreerPossede<TRequetesUtilisateur>(
      Utilisateur, GroupeUtilisateurs, AffectationUtilisateur, ServeurDonnees));
}

// Display queries have their own step, separate from the rights queries, and likewise take tables
// already created.
void TBaseXiUTI::CreerRequetesAffichage() {
  TBaseXiAvecSession::CreerRequetesAffichage();
  RequetesVisuFamilleBU = AjouterRequetes(
      CreerPossede<TRequetesVisuFamilleBU>(FamilleBU, SousFamilleBU, RelationFamilleBU));
  RequetesVisuServeurDonnees =
      AjouterRequetes(CreerPossede<TRequetesVisuServeurDonnees>(ServeurDonnees));
  RequetesVisuServeurSecondaire = AjouterRequetes(
      CreerPossede<TRequetesVisuServeurSecondaire>(ServeurDonnees, ServeurSecondaire));
  RequetesVisuUtilisateur = AjouterRequetes(CreerPossede<TRequetesVisuUtilisateur>(
      Utilisateur, VilleBU, RegionBU, PaysBU, IdSourceIdentifiant));
}
