/*
 * Builds and examines a user's login and password secret. Creation resets the record, sets the
 * login with its digest, draws a salt, then stores the password digest and a status. That status
 * later decides whether a password counts as defined and under which options a typed one is
 * compared, so status, digest and initial password must change together.
 */
#include "relay/utilisateurs/SecretAuthentification.h"

#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Plateforme/Horloge.h"
#include "CommunProduits/Securite/Crypto/Aleatoire.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Securite/Crypto/Empreintes.h"
#include "CommunProduits/Securite/Crypto/Hachage.h"

namespace {

constexpr TCompareOptions kSansCasseNiAccents{coIgnoreCase, coIgnoreNonSpace};

}  // namespace

TypeMotDePasseOffusque AleaNouveau() {
  // 16 bytes become 32 hexadecimal digits. Both forms are wiped on leaving, after the returned
  // value has been made from them.
  TBytes octets(16);
  GenererOctetsAleatoires(octets.data(), octets.size());
  String hexa = OctetsEnHexa(octets, true);
  TEffacementEnFin effacement(octets, hexa);
  return TypeMotDePasseOffusque::Create(hexa);
}

TBytes EmpreinteEmpreinteLogin(StringView ALogin) {
  if (ALogin.empty()) return {};
  TBytes empreinte = HacherLogin(ALogin);
  // The inner digest is wiped too; the returned hash is computed before the wipe runs.
  TEffacementEnFin effacement(empreinte);
  return Sha256Octets(empreinte);
}

void InitialiserSecretAuthentification(TypeSecretAuthentification& ASecret) {
  ASecret = TypeSecretAuthentification{};
  ASecret.Login = TypeLoginOffusque::Create(u"");
  ASecret.MotDePasseInitial_ = TypeMotDePasseOffusque::Create(u"");
  ASecret.EmpreinteMotDePasse_ = TypeMotDePasseOffusque::Create(u"");
  ASecret.Alea_ = TypeMotDePasseOffusque::Create(u"");
  ASecret.DateModif_ = UTCMsEnDateTime(Horloge().UTCMs(), false);
}

// Sets the login and its digest together; assigning Login directly would leave the digest of the
// previous one.
void AffecterLogin(TypeSecretAuthentification& ASecret, const TypeLoginOffusque& ALogin) {
  ASecret.Login = ALogin;
  String login = ALogin.GetLoginEnClair();
  TEffacementEnFin effacement(login);
  ASecret.EmpreinteEmpreinteLogin = EmpreinteEmpreinteLogin(login);
}

void CalculerEmpreinteMotDePasse(TypeSecretAuthentification& ASecret,
                                 const TypeMotDePasseOffusque& AMotDePasse, bool ANormaliser) {
  // Uses the salt already in the secret, so Alea_ must be set first, and a new salt requires
  // computing the digest again.
  ASecret.EmpreinteMotDePasse_ = HacherMotDePasse(AMotDePasse, ASecret.Alea_, ANormaliser);
}

void CreerSecretAuthentification(TypeSecretAuthentification& ASecret,
                                 const TypeLoginOffusque& ALogin,
                                 const TypeMotDePasseOffusque& AMotDePasse, bool AMasquerMotDePasse,
                                 int32_t AIdent) {
  // The Ident only took part in the old salt, which made it a digest of the password.
  (void)AIdent;
  InitialiserSecretAuthentification(ASecret);
  AffecterLogin(ASecret, ALogin);
  // Must follow the reset, which empties the salt, and precede the digest, which depends on it.
  ASecret.Alea_ = AleaNouveau();
  // Any comparison option on the given password makes its digest a folded one.
  const bool sansCasse = !AMotDePasse.ModeComparaison.EstVide();
  String clair = AMotDePasse.GetMotDePasseEnClair();
  TEffacementEnFin effacement(clair);
  // An empty password is never masked: even with AMasquerMotDePasse it takes the path below and
  // stays SMDP_Initial with an empty initial password, so MotDePasseDefini answers false. Masking
  // it would give a personalised status and the answer true.
  if (AMasquerMotDePasse && !clair.empty()) {
    ASecret.StatutMDP_ = sansCasse ? SMDP_PersonnaliseProjete : SMDP_Personnalise;
    CalculerEmpreinteMotDePasse(ASecret, AMotDePasse, sansCasse);
    ASecret.MotDePasseInitial_ = TypeMotDePasseOffusque::Create(kMotDePasseMasque);
    return;
  }
  ASecret.MotDePasseInitial_ = AMotDePasse;
  ASecret.StatutMDP_ = SMDP_Initial;
  CalculerEmpreinteMotDePasse(ASecret, AMotDePasse, sansCasse);
}

bool StatutPersonnalise(const TypeSecretAuthentification& ASecret) {
  return ASecret.StatutMDP_ == SMDP_Personnalise || ASecret.StatutMDP_ == SMDP_ForcerModif ||
         ASecret.StatutMDP_ == SMDP_PersonnaliseProjete;
}

bool MotDePasseDefini(const TypeSecretAuthentification& ASecret) {
  // Settled by the status alone, since creation leaves only the mask in MotDePasseInitial_ for a
  // chosen password. The clear text is needed just for the initial status.
  if (StatutPersonnalise(ASecret)) return true;
  String initial = ASecret.MotDePasseInitial_.GetMotDePasseEnClair();
  TEffacementEnFin effacement(initial);
  return !initial.empty();
}

// Mirrors the folding used when the digest was made: an initial password carries its own options,
// a SMDP_PersonnaliseProjete one was folded and ignores case and accents, and the other statuses
// compare exactly.
TCompareOptions ModeComparaisonMotDePasse(const TypeSecretAuthentification& ASecret) {
  switch (ASecret.StatutMDP_) {
    case SMDP_Initial:
      return ASecret.MotDePasseInitial_.ModeComparaison;
    case SMDP_PersonnaliseProjete:
      return kSansCasseNiAccents;
    default:
      return {};
  }
}
