/*
 * Answers questions about a logged-in administrative user from the manager's current table set,
 * and creates that identity for the sessions it accepts. The getters go through Base(), which
 * refreshes the cached table set and article number together; with no table set they give an empty
 * or false answer. The session side first asks Accepte, whose criteria Instancier does not test
 * again.
 */
#include "relay/utilisateurs/QuiUTI.h"

#include <cassert>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"
#include "CommunProduits/Securite/Droits/QuiAdminServeur.h"

KZ_CHAINE_RESSOURCE(QuiUTI, TestNonPertinent, u"Test non pertinent");

namespace {

constexpr uint8_t kCodeInstanciationAdministratif = 0;

}  // namespace

TBaseXiUTI* TQuiUTI::Base() {
  assert(EstThreadPrincipal());
  const uint64_t generation = FGestion->Generation();
  // FEnCache is tested as well because FGeneration starts at 0, which alone could pass for a
  // current generation. A missing table set is cached like any other: FBase stays null until the
  // generation changes or the cache is reset.
  if (!FEnCache || generation != FGeneration) {
    FBase = FGestion->GetBaseXiUTI();
    // The number belongs to this table set only, so it is looked up again from the Ident, the
    // lasting key, whenever the set is fetched.
    FNumero = FBase ? FBase->Utilisateur->NumeroArticleParIdent(FIdent) : 0;
    FGeneration = generation;
    FEnCache = true;
  }
  return FBase;
}

uint32_t TQuiUTI::GetNumero() {
  // Called for its effect on FNumero, which may be out of date until Base() has run.
  Base();
  return FNumero;
}

void TQuiUTI::Reinitialiser() {
  TQui::Reinitialiser();
  FBase = nullptr;
  FNumero = 0;
  // Clearing this flag is enough to force a new fetch, so FGeneration can keep its old value.
  FEnCache = false;
}

String TQuiUTI::GetNom(uint8_t AStyle) {
  TBaseXiUTI* base = Base();
  return base ? base->Utilisateur->GetNomAffiche(FNumero, AStyle) : String();
}

TypeLoginOffusque TQuiUTI::GetLogin() {
  TBaseXiUTI* base = Base();
  return base ? base->Utilisateur->GetLogin(FNumero) : TypeLoginOffusque::Create(u"");
}

TypeMotDePasseOffusque TQuiUTI::GetMotDePasse() {
  TBaseXiUTI* base = Base();
  return base ? base->Utilisateur->GetEmpreinteMotDePasse(FNumero)
              : TypeMotDePasseOffusque::Create(u"");
}

String TQuiUTI::GetEmail() {
  TBaseXiUTI* base = Base();
  return base ? base->Utilisateur->GetEmail(FNumero) : String();
}

bool TQuiUTI::EstSuperAdministrateur() {
  TBaseXiUTI* base = Base();
  if (!base) return false;
  // Contenu gives null when the user has no article in this table set; such a user is not a super
  // administrator.
  const TypeUtilisateur* utilisateur = base->Utilisateur->Contenu(FNumero);
  return utilisateur && TXiUtilisateur::EstSuperAdministrateur(*utilisateur);
}

String TQuiUTI::GetIdentifiantCAS() {
  TBaseXiUTI* base = Base();
  if (!base) return String();
  // Two steps: the number of the user's SI_Cas source, then its content. Either may be missing,
  // and both cases end in an empty text.
  const uint32_t numero = base->IdSourceIdentifiant->NumeroIdSource(FNumero, SI_Cas);
  const TypeIdSourceIdentifiant* source =
      numero ? base->IdSourceIdentifiant->Contenu(numero) : nullptr;
  return source ? source->Identifiant.GetLoginEnClair() : String();
}

bool TQuiUTI::EstAdministrateurServeurUnique() {
  TBaseXiUTI* base = Base();
  if (!base) return false;
  // Tested before NumeroServeurMonoServeur is used, as the question concerns that one server.
  if (!base->ServeurDonnees->GestionMonoServeur)
    throw Exception(ChargerChaine(QuiUTI_RS_TestNonPertinent));
  return base->AffectationUtilisateur->EstAdministrateurServeur(
      FNumero, base->ServeurDonnees->NumeroServeurMonoServeur);
}

TQuiUTI* CommeQuiUTI(TQui* AQui) {
  // The class test comes before the cast, which checks nothing itself; a null AQui stops at the
  // first operand.
  return AQui && AQui->ClasseType().HeriteDe(TQuiUTI::Classe()) ? static_cast<TQuiUTI*>(AQui)
                                                                : nullptr;
}

bool TInstanciateurQuiAdministratif::Accepte(TypeGenreSession AGenre,
                                             const TypeIdSession& AIdSession,
                                             const void* AComplement, uint8_t ACodeInstanciation,
                                             uint32_t AIdentUtilisateur) {
  (void)AIdSession;
  (void)AComplement;
  // All four conditions must hold; for instance a gsClientHttp session with code 1 is refused
  // whatever its user.
  return (AGenre == gsClientExecutable || AGenre == gsClientHttp) &&
         ACodeInstanciation == kCodeInstanciationAdministratif &&
         AIdentUtilisateur != kIdentAdministrateurAnonyme &&
         AIdentUtilisateur != kIdentSuperAdministrateurACreer;
}

TPossede<TQui> TInstanciateurQuiAdministratif::Instancier(
    TypeGenreSession AGenre, const TypeIdSession& AIdSession, const void* AComplement,
    uint8_t ACodeInstanciation, uint32_t AIdentUtilisateur, int32_t AValeurAssociee) {
  (void)AGenre;
  (void)AIdSession;
  (void)AComplement;
  (void)ACodeInstanciation;
  (void)AValeurAssociee;
  // Only the Ident is handed over: the article number is searched at the first question, so a user
  // unknown to the table set still gets an identity, with number 0.
  return CreerPossede<TQuiUTI>(FGestion, AIdentUtilisateur);
}
