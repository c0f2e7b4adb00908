#include "CommunProduits/Securite/Droits/SessionsAdministratives.h"

#include "CommunProduits/Securite/Droits/DroitAdministrationServeur.h"
#include "CommunProduits/Securite/Droits/QuiAdminServeur.h"

namespace {

constexpr uint8_t kCodeInstanciationAdministratif = 0;
constexpr uint8_t kDrapeauSessionExclue = 0x1;

bool SessionAdministrative(TypeGenreSession AGenre, uint8_t ACodeInstanciation) {
  return (AGenre == gsClientExecutable || AGenre == gsClientHttp) &&
         ACodeInstanciation == kCodeInstanciationAdministratif;
}

// The identity number of a session held by a server administrator whose flag 0 is clear.
bool IdentAdministrateur(ISessionUtilisateur& ASession, uint32_t& AIdent) {
  TQui* qui = ASession.GetQui();
  if (!EstQuiAdminServeur(qui) || (ASession.GetDrapeaux() & kDrapeauSessionExclue) != 0)
    return false;
  AIdent = qui->GetIdent();
  return true;
}

}  // namespace

bool TInstanciateurQuiAdministratifAS::Accepte(TypeGenreSession AGenre,
                                               const TypeIdSession& AIdSession,
                                               const void* AComplement, uint8_t ACodeInstanciation,
                                               uint32_t AIdentUtilisateur) {
  (void)AIdSession;
  (void)AComplement;
  return SessionAdministrative(AGenre, ACodeInstanciation) &&
         AIdentUtilisateur != kIdentAdministrateurAnonyme &&
         AIdentUtilisateur != kIdentSuperAdministrateurACreer;
}

TPossede<TQui> TInstanciateurQuiAdministratifAS::Instancier(
    TypeGenreSession AGenre, const TypeIdSession& AIdSession, const void* AComplement,
    uint8_t ACodeInstanciation, uint32_t AIdentUtilisateur, int32_t AValeurAssociee) {
  (void)AGenre;
  (void)AIdSession;
  (void)AComplement;
  (void)ACodeInstanciation;
  (void)AValeurAssociee;
  return CreerPossede<TQuiAdminServeur>(AIdentUtilisateur);
}

bool TInstanciateurQuiAdminServeurAnonyme::Accepte(TypeGenreSession AGenre,
                                                   const TypeIdSession& AIdSession,
                                                   const void* AComplement,
                                                   uint8_t ACodeInstanciation,
                                                   uint32_t AIdentUtilisateur) {
  (void)AIdSession;
  (void)AComplement;
  return SessionAdministrative(AGenre, ACodeInstanciation) &&
         AIdentUtilisateur == kIdentAdministrateurAnonyme;
}

TPossede<TQui> TInstanciateurQuiAdminServeurAnonyme::Instancier(
    TypeGenreSession AGenre, const TypeIdSession& AIdSession, const void* AComplement,
    uint8_t ACodeInstanciation, uint32_t AIdentUtilisateur, int32_t AValeurAssociee) {
  (void)AGenre;
  (void)AIdSession;
  (void)AComplement;
  (void)ACodeInstanciation;
  (void)AIdentUtilisateur;
  (void)AValeurAssociee;
  return CreerPossede<TQuiAdminServeur>(kIdentAdministrateurAnonyme);
}

bool TRemplisseurSessionAdministratifAS::Accepte(ISessionUtilisateur& ASession) {
  uint32_t ident;
  return IdentAdministrateur(ASession, ident) && ident != 0 &&
         ident != kIdentAdministrateurAnonyme && ident != kIdentSuperAdministrateurACreer;
}

void TRemplisseurSessionAdministratifAS::Remplir(ISessionUtilisateur& ASession) {
  ASession.AjouterExtension(IDroitAdministrationServeur::IID,
                            CreerReference<IDroitAdministrationServeur,
                                           TDroitAdministrationServeurSuperAdministrateur>());
}

bool TRemplisseurSessionAdminServeurAnonyme::Accepte(ISessionUtilisateur& ASession) {
  uint32_t ident;
  return IdentAdministrateur(ASession, ident) && ident == kIdentAdministrateurAnonyme;
}

void TRemplisseurSessionAdminServeurAnonyme::Remplir(ISessionUtilisateur& ASession) {
  ASession.AjouterExtension(
      IDroitAdministrationServeur::IID,
      CreerReference<IDroitAdministrationServeur, TDroitAdministrationServeur>(
          kDroitPeutAdministrerApplicatif));
}
