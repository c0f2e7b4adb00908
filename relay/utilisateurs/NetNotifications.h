/*
 * Describes the stored form of notifications, of the users they target and of the contexts
 * attached to them, with one converter class for each. Targets and contexts are separate records
 * that name their notification by Ident, so one notification can have several of either. The
 * converters turn those Idents into article numbers on reading and back on writing, while titles
 * and messages are held in an encrypted-string type when stored.
 */
#pragma once

#include "relay/base/Fichier/ChainesChiffrees.h"
#include "relay/utilisateurs/NetXiBaseUtilisateurs.h"

// Stored application notifications, their targets and contexts. Notifications stored before
// [8,0,6] have the same fields and are read by the same class.
struct TypeNetNotificationApplicative {
  uint32_t Ident = 0;
  TypeGenreNotificationApplicative GenreNotifApp = GNotifApp_ModifCours;
  // Stored in the encrypted-string type, unlike the dates and the kind beside it; the converter
  // produces the plain in-memory text.
  TypeNetChaineChiffree Titre;
  TypeNetChaineChiffree Message;
  TDateTime DateExpiration;
  TDateTime DateCreation;
};
// The fields appear in declaration order, and because older notifications are read through this
// same description, a change here would affect them too.
KZ_DECRIRE_ENREGISTREMENT(TypeNetNotificationApplicative, KZ_CHAMP(Ident), KZ_CHAMP(GenreNotifApp),
                          KZ_CHAMP(Titre), KZ_CHAMP(Message), KZ_CHAMP(DateExpiration),
                          KZ_CHAMP(DateCreation))

struct TypeNetCibleNotificationApplicative {
  uint32_t Ident = 0;
  // An Ident in the NotificationApplicative table. Together with IdentUtilisateur it makes this
  // record a link between one notification and one user.
  uint32_t IdentNotificationApplicative = 0;
  uint32_t IdentUtilisateur = 0;
  // Kept per target and not on the notification, so that one user's flag does not affect
  // another's.
  bool Lu = false;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetCibleNotificationApplicative, KZ_CHAMP(Ident),
                          KZ_CHAMP(IdentNotificationApplicative), KZ_CHAMP(IdentUtilisateur),
                          KZ_CHAMP(Lu))

struct TypeNetContexteNotificationApplicative {
  uint32_t Ident = 0;
  uint32_t IdentNotificationApplicative = 0;
  TypeGenreContexteNotifApp GenreContexte = GContexteNotif_Utilisateur;
  // Which table this Ident belongs to depends on GenreContexte; 0 is written when the kind has no
  // table.
  uint32_t IdentContexte = 0;
  // Raw bytes that the converter copies in both directions without looking inside them.
  TBytes Info;
};
KZ_DECRIRE_ENREGISTREMENT(TypeNetContexteNotificationApplicative, KZ_CHAMP(Ident),
                          KZ_CHAMP(IdentNotificationApplicative), KZ_CHAMP(GenreContexte),
                          KZ_CHAMP(IdentContexte), KZ_CHAMP(Info))

class TNetNotificationApplicativeUTI
    : public TNetXiBaseUtilisateursType<TypeNotificationApplicativeCP,
                                        TypeNetNotificationApplicative> {
 public:
  KZ_CLASSE(TNetNotificationApplicativeUTI, TNetXiBaseUtilisateurs)
  using TNetXiBaseUtilisateursType::TNetXiBaseUtilisateursType;

 protected:
  // Involves no table look-up, so the definition leaves the error parameter unnamed.
  void ConvertirDepuisNet(IPtr<IResultat>& AErreur, const TypeNetNotificationApplicative& ANet,
                          TypeNotificationApplicativeCP& AContenu) override;
  void ConvertirVersNet(IPtr<IResultat>& AErreur, const TypeNotificationApplicativeCP& AContenu,
                        TypeNetNotificationApplicative& ANet) override;
};

// Needs both the notification table and the user table: each direction makes two look-ups, one in
// each.
class TNetCibleNotificationApplicative
    : public TNetXiBaseUtilisateursType<TypeCibleNotificationApplicative,
                                        TypeNetCibleNotificationApplicative> {
 public:
  KZ_CLASSE(TNetCibleNotificationApplicative, TNetXiBaseUtilisateurs)
  using TNetXiBaseUtilisateursType::TNetXiBaseUtilisateursType;

 protected:
  // A stored pair of Idents becomes a pair of article numbers, which are valid only for the tables
  // currently loaded.
  void ConvertirDepuisNet(IPtr<IResultat>& AErreur, const TypeNetCibleNotificationApplicative& ANet,
                          TypeCibleNotificationApplicative& AContenu) override;
  void ConvertirVersNet(IPtr<IResultat>& AErreur, const TypeCibleNotificationApplicative& AContenu,
                        TypeNetCibleNotificationApplicative& ANet) override;
};

// The context is a user for GContexteNotif_Utilisateur, the only kind.
class TNetContexteNotificationApplicative
    : public TNetXiBaseUtilisateursType<TypeContexteNotificationApplicative,
                                        TypeNetContexteNotificationApplicative> {
 public:
  KZ_CLASSE(TNetContexteNotificationApplicative, TNetXiBaseUtilisateurs)
  using TNetXiBaseUtilisateursType::TNetXiBaseUtilisateursType;

 protected:
  // Reports through AErreur in two ways: by the look-ups, and by ErreurGenreSansTable when the
  // kind is not a user.
  void ConvertirDepuisNet(IPtr<IResultat>& AErreur,
                          const TypeNetContexteNotificationApplicative& ANet,
                          TypeContexteNotificationApplicative& AContenu) override;
  // Applies the same test on the kind as reading does, so that a context that can be written can
  // also be read.
  void ConvertirVersNet(IPtr<IResultat>& AErreur,
                        const TypeContexteNotificationApplicative& AContenu,
                        TypeNetContexteNotificationApplicative& ANet) override;
};
