/*
 * Declares the records and in-memory tables for notifications, their recipients and the objects
 * they concern. A notification is stored once; target and context records point to it through
 * NumeroNotificationApplicative, so one notification can have several of each. Every record is a
 * plain struct followed by a macro that describes its fields, and a table class over it supplies
 * the views and references through a static DescriptionTable. The target and context tables take
 * the notification and user tables in their constructors, so those two must exist first.
 */
#pragma once

#include <cstdint>

#include "relay/utilisateurs/Utilisateurs.h"

// The application notifications of the users, the users each is addressed to, and the objects it
// is about.

enum TypeGenreNotificationApplicative : uint8_t {
  // Values follow the order of declaration, from 0 here to 36 for GNotifApp_VoteElecAbstention.
  // Inserting a kind in the middle would renumber all those after it, so a new kind belongs at the
  // end.
  GNotifApp_ModifCours,
  GNotifApp_Sondage,
  GNotifApp_ReservationSalle,
  GNotifApp_ConvocationVS,
  GNotifApp_DemandeDocument,
  GNotifApp_Securite,
  GNotifApp_TravauxMaintenance,
  GNotifApp_TravauxSecretariat,
  GNotifApp_DepotCorrige,
  GNotifApp_ConseilSecurite,
  GNotifApp_TravauxInformatique,
  GNotifApp_NouveauDocumentTelechargeable,
  GNotifApp_DroitsIENAValider,
  GNotifApp_DroitsCollectiviteAValider,
  GNotifApp_CommEtablissement,
  GNotifApp_AnalyseSecurite,
  GNotifApp_NouveauBilletBlog,
  GNotifApp_SynchroCloudVesk,
  GNotifApp_DossierStageDisponible,
  GNotifApp_NotifPartenaire,
  GNotifApp_RelanceActu,
  GNotifApp_Devoir,
  GNotifApp_Rencontre,
  GNotifApp_Periscolaire,
  GNotifApp_VerifSuperpositionCours,
  GNotifApp_VerifCoursPLG,
  GNotifApp_ImportExportAuto,
  GNotifApp_DeclarationDAbsence,
  GNotifApp_DocSignatureFinalise,
  GNotifApp_RendezVous,
  GNotifApp_EmargementNumerique,
  GNotifApp_VoteElecReinitMdp,
  GNotifApp_VoteElecModifCoord,
  GNotifApp_RemplVolontariat,
  GNotifApp_RemplAcceptation,
  GNotifApp_RemplRefus,
  GNotifApp_VoteElecAbstention
};
// Repeats the enumerators in the same order; a kind added to the enumeration has to be added here
// as well.
KZ_DECRIRE_ENUMERATION(
    TypeGenreNotificationApplicative, GNotifApp_ModifCours, GNotifApp_Sondage,
    GNotifApp_ReservationSalle, GNotifApp_ConvocationVS, GNotifApp_DemandeDocument,
    GNotifApp_Securite, GNotifApp_TravauxMaintenance, GNotifApp_TravauxSecretariat,
    GNotifApp_DepotCorrige, GNotifApp_ConseilSecurite, GNotifApp_TravauxInformatique,
    GNotifApp_NouveauDocumentTelechargeable, GNotifApp_DroitsIENAValider,
    GNotifApp_DroitsCollectiviteAValider, GNotifApp_CommEtablissement, GNotifApp_AnalyseSecurite,
    GNotifApp_NouveauBilletBlog, GNotifApp_SynchroCloudVesk, GNotifApp_DossierStageDisponible,
    GNotifApp_NotifPartenaire, GNotifApp_RelanceActu, GNotifApp_Devoir, GNotifApp_Rencontre,
    GNotifApp_Periscolaire, GNotifApp_VerifSuperpositionCours, GNotifApp_VerifCoursPLG,
    GNotifApp_ImportExportAuto, GNotifApp_DeclarationDAbsence, GNotifApp_DocSignatureFinalise,
    GNotifApp_RendezVous, GNotifApp_EmargementNumerique, GNotifApp_VoteElecReinitMdp,
    GNotifApp_VoteElecModifCoord, GNotifApp_RemplVolontariat, GNotifApp_RemplAcceptation,
    GNotifApp_RemplRefus, GNotifApp_VoteElecAbstention)

struct TypeNotificationApplicativeCP {
  uint32_t Ident = 0;
  TypeGenreNotificationApplicative GenreNotifApp = GNotifApp_ModifCours;
  // Kept in the encrypted string type, like Message, but unlike Message it is also a key of a
  // view.
  TypeChaineChiffree Titre;
  TypeChaineChiffree Message;
  // No view is keyed on this date, unlike DateCreation.
  TDateTime DateExpiration;
  TDateTime DateCreation;
};
// DescriptionTable names its key fields by text, so renaming a field here means changing the
// matching string there too.
KZ_DECRIRE_ENREGISTREMENT(TypeNotificationApplicativeCP, KZ_CHAMP(Ident), KZ_CHAMP(GenreNotifApp),
                          KZ_CHAMP(Titre), KZ_CHAMP(Message), KZ_CHAMP(DateExpiration),
                          KZ_CHAMP(DateCreation))

// Views, not unique: kind then title (clear text); creation date.
class TXiNotificationApplicativeCP_Base : public TXiTableUTI<TypeNotificationApplicativeCP> {
 public:
  KZ_CLASSE(TXiNotificationApplicativeCP_Base, TXiTableUTI<TypeNotificationApplicativeCP>)
  TXiNotificationApplicativeCP_Base();
  // Static because the constructor calls it to build the arguments of the base class, before the
  // object itself exists.
  static const TypeDescriptionTableUTI& DescriptionTable();
};
class TXiNotificationApplicativeCP : public TXiNotificationApplicativeCP_Base {
 public:
  KZ_CLASSE(TXiNotificationApplicativeCP, TXiNotificationApplicativeCP_Base)
};
// The type that the target and context tables accept as their notification table; it adds no data
// to its bases.
class TXiNotificationApplicative : public TXiNotificationApplicativeCP {
 public:
  KZ_CLASSE(TXiNotificationApplicative, TXiNotificationApplicativeCP)
};

// One record for each pair of notification and recipient. Notification 7 sent to users 3 and 5
// gives the records (7, 3) and (7, 5); the unique view rules out a second (7, 3).
struct TypeCibleNotificationApplicative {
  uint32_t Ident = 0;
  uint32_t NumeroNotificationApplicative = 0;
  uint32_t NumeroUtilisateur = 0;
  // Belongs to the pair, so one user's reading leaves the notification unread for the others.
  bool Lu = false;
};
KZ_DECRIRE_ENREGISTREMENT(TypeCibleNotificationApplicative, KZ_CHAMP(Ident),
                          KZ_CHAMP(NumeroNotificationApplicative), KZ_CHAMP(NumeroUtilisateur),
                          KZ_CHAMP(Lu))

// Views: notification and user (unique), user.
class TXiCibleNotificationApplicative_Base : public TXiTableUTI<TypeCibleNotificationApplicative> {
 public:
  KZ_CLASSE(TXiCibleNotificationApplicative_Base, TXiTableUTI<TypeCibleNotificationApplicative>)
  TXiCibleNotificationApplicative_Base(TXiNotificationApplicative* ANotifications,
                                       TXiUtilisateur* AUtilisateurs);
  static const TypeDescriptionTableUTI& DescriptionTable();
};
// Inherits the constructor, so it needs the same two tables in the same order.
class TXiCibleNotificationApplicative : public TXiCibleNotificationApplicative_Base {
 public:
  KZ_CLASSE(TXiCibleNotificationApplicative, TXiCibleNotificationApplicative_Base)
  using TXiCibleNotificationApplicative_Base::TXiCibleNotificationApplicative_Base;
};

// A further kind would also need its target in the list given to ReferenceParGenreUTI and its
// table in the constructor of the context table.
enum TypeGenreContexteNotifApp : uint8_t { GContexteNotif_Utilisateur };
KZ_DECRIRE_ENUMERATION(TypeGenreContexteNotifApp, GContexteNotif_Utilisateur)

struct TypeContexteNotificationApplicative {
  uint32_t Ident = 0;
  uint32_t NumeroNotificationApplicative = 0;
  // Decides which table NumeroContexte refers to, so the two fields must be set together.
  TypeGenreContexteNotifApp GenreContexte = GContexteNotif_Utilisateur;
  uint32_t NumeroContexte = 0;  // after GenreContexte
  TBytes Info;                  // stored unread
};
KZ_DECRIRE_ENREGISTREMENT(TypeContexteNotificationApplicative, KZ_CHAMP(Ident),
                          KZ_CHAMP(NumeroNotificationApplicative), KZ_CHAMP(GenreContexte),
                          KZ_CHAMP(NumeroContexte), KZ_CHAMP(Info))

// Views, not unique: notification; kind and object.
class TXiContexteNotificationApplicative_Base
    : public TXiTableUTI<TypeContexteNotificationApplicative> {
 public:
  KZ_CLASSE(TXiContexteNotificationApplicative_Base,
            TXiTableUTI<TypeContexteNotificationApplicative>)
  TXiContexteNotificationApplicative_Base(TXiNotificationApplicative* ANotifications,
                                          TXiUtilisateur* AUtilisateurs);
  static const TypeDescriptionTableUTI& DescriptionTable();
};
class TXiContexteNotificationApplicative : public TXiContexteNotificationApplicative_Base {
 public:
  KZ_CLASSE(TXiContexteNotificationApplicative, TXiContexteNotificationApplicative_Base)
  using TXiContexteNotificationApplicative_Base::TXiContexteNotificationApplicative_Base;
};
