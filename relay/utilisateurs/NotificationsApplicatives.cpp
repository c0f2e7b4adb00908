/*
 * Describes the three notification tables to their TXiTableUTI base: the fields their views are
 * keyed on and the fields that refer to other tables. Each constructor hands over its class's
 * description together with the list of target tables.
 */
#include "relay/utilisateurs/NotificationsApplicatives.h"

const TypeDescriptionTableUTI& TXiNotificationApplicativeCP_Base::DescriptionTable() {
  // Built on the first call, then shared by all instances. The second list is empty because no
  // field refers to another table, which is why the constructor passes no targets.
  static const TypeDescriptionTableUTI description{
      {VueUTI({u"GenreNotifApp", u"Titre"}, false), VueUTI({u"DateCreation"}, false)}, {}};
  return description;
}

TXiNotificationApplicativeCP_Base::TXiNotificationApplicativeCP_Base()
    : TXiTableUTI(DescriptionTable(), {}) {}

const TypeDescriptionTableUTI& TXiCibleNotificationApplicative_Base::DescriptionTable() {
  // Targets: notifications, users.
  static const TypeDescriptionTableUTI description{
      {VueUTI({u"NumeroNotificationApplicative", u"NumeroUtilisateur"}, true),
       VueUTI({u"NumeroUtilisateur"}, false)},
      {ReferenceUTI(u"NumeroNotificationApplicative", 0), ReferenceUTI(u"NumeroUtilisateur", 1)}};
  return description;
}

// The order of the targets must match the numbers given to ReferenceUTI: 0 for notifications, 1
// for users.
TXiCibleNotificationApplicative_Base::TXiCibleNotificationApplicative_Base(
    TXiNotificationApplicative* ANotifications, TXiUtilisateur* AUtilisateurs)
    : TXiTableUTI(DescriptionTable(), {ANotifications, AUtilisateurs}) {}

const TypeDescriptionTableUTI& TXiContexteNotificationApplicative_Base::DescriptionTable() {
  // Targets: notifications; the object after its kind (the users).
  static const TypeDescriptionTableUTI description{
      {VueUTI({u"NumeroNotificationApplicative"}, false),
       VueUTI({u"GenreContexte", u"NumeroContexte"}, false)},
      {ReferenceUTI(u"NumeroNotificationApplicative", 0),
       ReferenceParGenreUTI(u"NumeroContexte", u"GenreContexte", false,
                            {GContexteNotif_Utilisateur})}};
  return description;
}

// The notifications stay at position 0, as the reference in DescriptionTable expects.
TXiContexteNotificationApplicative_Base::TXiContexteNotificationApplicative_Base(
    TXiNotificationApplicative* ANotifications, TXiUtilisateur* AUtilisateurs)
    : TXiTableUTI(DescriptionTable(), {ANotifications, AUtilisateurs}) {}
