#include "CommunProduits/Securite/Droits/SessionsAdministratives.h"

#include "CommunProduits/Securite/Droits/QuiAdminServeur.h"

namespace {

constexpr uint8_t kCodeInstanciationAdministratif = 0;
constexpr uint8_t kDrapeauSessionExclue = 0x1;

bool IdentReserve(uint32_t AIdent) {
  return AIdent == kIdentAdministrateurAnonyme || AIdent == kIdentSuperAdministrateurACreer;
}

}  // namespace

bool TInstanciateurQuiAdminServeur::Accepte(TypeGenreSession AGenre,
                                            const TypeIdSession& AIdSession,
                                            const void* AComplement, uint8_t ACodeInstanciation,
                                            uint32_t AIdentUtilisateur) {
  (void)AIdSession;
  (void)AComplement;
  return (AGenre == gsClientExecutable || AGenre == gsClientHttp) &&
         ACodeInstanciation == kCodeInstanciationAdministratif && AccepteIdent(AIdentUtilisateur);
}

TPossede<TQui> TInstanciateurQuiAdminServeur::Instancier(
    TypeGenreSession AGenre, const TypeIdSession& AIdSession, const void* AComplement,
    uint8_t ACodeInstanciation, uint32_t AIdentUtilisateur, int32_t AValeurAssociee) {
  (void)AGenre;
  (void)AIdSession;
  (void)AComplement;
  (void)ACodeInstanciation;
  (void)AValeurAssociee;
  return CreerPossede<TQuiAdminServeur>(IdentInstancie(AIdentUtilisateur));
}

bool TInstanciateurQuiAdministratifAS::AccepteIdent(uint32_t AIdentUtilisateur) {
  return !IdentReserve(AIdentUtilisateur);
}

bool TInstanciateurQuiAdminServeurAnonyme::AccepteIdent(uint32_t AIdentUtilisateur) {
  return AIdentUtilisateur == kIdentAdministrateurAnonyme;
}

uint32_t TInstanciateurQuiAdminServeurAnonyme::IdentInstancie(uint32_t AIdentUtilisateur) {
  (void)AIdentUtilisateur;
  return kIdentAdministrateurAnonyme;
}

bool TRemplisseurSessionAdminServeur::Accepte(ISessionUtilisateur& ASession) {
  TQui* qui = ASession.GetQui();
  return EstQuiAdminServeur(qui) && (ASession.GetDrapeaux() & kDrapeauSessionExclue) == 0 &&
         AccepteIdent(qui->GetIdent());
}

void TRemplisseurSessionAdminServeur::Remplir(ISessionUtilisateur& ASession) {
  ASession.AjouterExtension(IDroitAdministrationServeur::IID, CreerDroit());
}

bool TRemplisseurSessionAdministratifAS::AccepteIdent(uint32_t AIdent) {
  return AIdent != 0 && !IdentReserve(AIdent);
}

IPtr<IDroitAdministrationServeur> TRemplisseurSessionAdministratifAS::CreerDroit() {
  return CreerReference<IDroitAdministrationServeur,
                        TDroitAdministrationServeurSuperAdministrateur>();
}

bool TRemplisseurSessionAdminServeurAnonyme::AccepteIdent(uint32_t AIdent) {
  return AIdent == kIdentAdministrateurAnonyme;
}

IPtr<IDroitAdministrationServeur> TRemplisseurSessionAdminServeurAnonyme::CreerDroit() {
  return CreerReference<IDroitAdministrationServeur, TDroitAdministrationServeur>(
      kDroitPeutAdministrerApplicatif);
}
