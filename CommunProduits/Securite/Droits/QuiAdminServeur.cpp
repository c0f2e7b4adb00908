/*
 * Answers with constants, whatever identifier the object holds.
 */
#include "CommunProduits/Securite/Droits/QuiAdminServeur.h"

String TQuiAdminServeur::GetNom(uint8_t AStyle) {
  (void)AStyle;
  return u"Admin";
}

TypeLoginOffusque TQuiAdminServeur::GetLogin() { return TypeLoginOffusque::Create(u""); }

TypeMotDePasseOffusque TQuiAdminServeur::GetMotDePasse() {
  return TypeMotDePasseOffusque::Create(u"");
}

// Null is tested first because ClasseType is called through the pointer.
bool EstQuiAdminServeur(const TObject* AObjet) {
  return AObjet && AObjet->ClasseType().HeriteDe(TQuiAdminServeur::Classe());
}
