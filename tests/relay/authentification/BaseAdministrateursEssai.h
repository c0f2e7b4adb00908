#pragma once

// The relay's replica manager, its pair loaded with three users of password "Secret1": "admin"
// (super administrator), "martin" (potential base administrator only) and "durand" (super
// administrator barred from connecting); and the console's side of the challenge.

#include "CommunProduits/Securite/Crypto/ChiffreurLoginMotDePasse.h"
#include "CommunProduits/Securite/Crypto/Empreintes.h"
#include "CommunProduits/Securite/Droits/ServiceASAuthentification.h"
#include "tests/relay/utilisateurs/BaseUTIEssai.h"
#include "tests/relay/utilisateurs/GestionBaseUtilisateursEssai.h"

struct TBaseAdministrateursEssai {
  static constexpr uint32_t kIdentAdmin = 501;

  TBaseAdministrateursEssai() {
    Gestion->CreerBase();
    TBaseXiUTI& base = *Gestion->GetBaseXiUTI();
    Admin = Ajouter(base, kIdentAdmin, u"admin", {FU_SuperAdministrateur});
    AdminBase = Ajouter(base, 502, u"martin", {FU_AdminBasePotentiel});
    Interdit = Ajouter(base, 503, u"durand", {FU_SuperAdministrateur}, true);
    base.SetEtatChargement(1);
  }
  // No super administrator can log in any more.
  void RetirerSuperAdministrateurs() {
    TXiUtilisateur& utilisateurs = *Gestion->GetBaseXiUTI()->Utilisateur;
    for (uint32_t numero : {Admin, Interdit}) {
      TypeUtilisateur contenu = *utilisateurs.Contenu(numero);
      contenu.FonctionsUtilisateur = {FU_AdminBasePotentiel};
      utilisateurs.ModifierArticle(numero, &contenu);
    }
  }

  static uint32_t Ajouter(TBaseXiUTI& ABase, uint32_t AIdent, const char16_t* ALogin,
                          TypeFonctionsUtilisateur AFonctions, bool AInterdit = false) {
    return AjouterUTI(ABase.Utilisateur, [&](TypeUtilisateur& u) {
      u.Ident = AIdent;
      u.Nom = ALogin;
      u.FonctionsUtilisateur = AFonctions;
      if (AInterdit) u.CaracteristiquesUtilisateur = {CU_ConnexionInterdite};
      CreerSecretAuthentification(u.SecretAuthentification, TypeLoginOffusque::Create(ALogin),
                                  TypeMotDePasseOffusque::Create(u"Secret1"), true,
                                  int32_t(AIdent));
    });
  }

  TGestionnaireInvocateursMultiples Evenements{geiAbandonner};
  IPtr<TGestionBaseUtilisateurs> Gestion = CreerGestionBaseUtilisateursEssai(Evenements);
  uint32_t Admin = 0, AdminBase = 0, Interdit = 0;
};

// The console's key: from the login as typed, the password's salted digest, and the server's
// comparison modes.
inline IPtr<IChiffreur> CleConsole(const char16_t* ALogin, const char16_t* AMotDePasse,
                                   const TypeReponseIdentificationASUtilisateur& AIdentification) {
  const TypeMotDePasseOffusque empreinte = HacherMotDePasse(
      TypeMotDePasseOffusque::Create(AMotDePasse), AIdentification.AleaPourEmpreinteMotDePasse,
      !AIdentification.ModeComparaisonMotDePasse.EstVide());
  return ChiffreurDepuisLoginEtMotDePasse(TypeLoginOffusque::Create(ALogin),
                                          AIdentification.ModeComparaisonLogin, empreinte);
}
