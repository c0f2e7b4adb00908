/*
 * Keeps the users' table: its views and references, the defaults of a new user, the protection of
 * some users and the reading of their details. The supervisor's number and the protected set live
 * beside the articles and are cleared, saved and restored with them. Readers start from Contenu
 * and give an empty or false answer for an unknown number. The super-administrator queries combine
 * the role, the right to connect and a defined password.
 */
#include "relay/utilisateurs/Utilisateurs.h"

#include <algorithm>

#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "relay/utilisateurs/NomPersonne.h"

// The dotted name reaches a field inside the nested secret. Login fingerprint and the pair of last
// and first name are unique; the place views are not, as many users share a country. The three
// references allow null, so a user may have no place, and their indexes 0, 1 and 2 follow the
// order of the targets in the constructor.
const TypeDescriptionTableUTI& TXiUtilisateur_Base::DescriptionTable() {
  // Targets: countries, regions, cities.
  static const TypeDescriptionTableUTI description{
      {VueUTI({u"SecretAuthentification.EmpreinteEmpreinteLogin"}, true),
       VueUTI({u"Nom", u"Prenom"}, true), VueUTI({u"NumeroPays"}, false),
       VueUTI({u"NumeroRegion"}, false), VueUTI({u"NumeroVille"}, false)},
      {ReferenceUTI(u"NumeroPays", 0, true), ReferenceUTI(u"NumeroRegion", 1, true),
       ReferenceUTI(u"NumeroVille", 2, true)}};
  return description;
}

// The generic table keeps its targets under their common base type; the three members keep the
// same pointers with their exact types.
TXiUtilisateur_Base::TXiUtilisateur_Base(TXiPaysBU* APays, TXiRegionBU* ARegions,
                                         TXiVilleBU* AVilles)
    : TXiTableUTI(DescriptionTable(), {APays, ARegions, AVilles}),
      FPays(APays),
      FRegions(ARegions),
      FVilles(AVilles) {}

void TXiUtilisateur::InitialiserContenu(TypeUtilisateur& AContenu) {
  TXiUtilisateur_Base::InitialiserContenu(AContenu);
  InitialiserSecretAuthentification(AContenu.SecretAuthentification);
  AContenu.GestionDoubleAuthentification = TypeGestionDoubleAuthentification{};
  AContenu.Synchronise = true;
  // Replaces the whole set, so a new user starts with exactly these two functions.
  AContenu.FonctionsUtilisateur = {FU_UtilisateurBase, FU_AdminBasePotentiel};
}

void TXiUtilisateur::Vider() {
  TXiUtilisateur_Base::Vider();
  // Numbers left from the old contents could otherwise protect unrelated users added later.
  FSuperviseur = 0;
  FProteges.clear();
}

bool TXiUtilisateur::PeutModifier(uint32_t ANumero) {
  // Protection comes first: the inherited rule can refuse more but cannot allow a change to a
  // protected user.
  return !EstProtege(ANumero) && TXiUtilisateur_Base::PeutModifier(ANumero);
}

bool TXiUtilisateur::PeutSupprimer(uint32_t ANumero) {
  return !EstProtege(ANumero) && TXiUtilisateur_Base::PeutSupprimer(ANumero);
}

std::unique_ptr<TSauvegardeXi> TXiUtilisateur::Sauvegarder() const {
  // Both values travel in one structure, and CopierEtat must read it back under the same type
  // because the cast is unchecked.
  return SauvegarderAvec(TEtatUtilisateurs{FSuperviseur, FProteges});
}

void TXiUtilisateur::CopierEtat(const TSauvegardeXi& ASource) {
  TXiUtilisateur_Base::CopierEtat(ASource);
  const auto& etat = EtatSauvegarde<TEtatUtilisateurs>(ASource);
  FSuperviseur = etat.Superviseur;
  FProteges = etat.Proteges;
}

uint32_t TXiUtilisateur::NumeroDepuisEmpreinteEmpreinteLogin(const TBytes& AEmpreinte) {
  TypeUtilisateur cle;
  cle.SecretAuthentification.EmpreinteEmpreinteLogin = AEmpreinte;
  return Chercher(kVueEmpreinteLogin, cle);
}

bool TXiUtilisateur::EstAdminBasePotentiel(uint32_t ANumero) const {
  const TypeUtilisateur* utilisateur = Contenu(ANumero);
  return utilisateur && utilisateur->FonctionsUtilisateur.Contient(FU_AdminBasePotentiel);
}

TypeLoginOffusque TXiUtilisateur::GetLogin(uint32_t ANumero) const {
  const TypeUtilisateur* utilisateur = Contenu(ANumero);
  return utilisateur ? utilisateur->SecretAuthentification.Login : TypeLoginOffusque::Create(u"");
}

TypeMotDePasseOffusque TXiUtilisateur::GetEmpreinteMotDePasse(uint32_t ANumero) const {
  const TypeUtilisateur* utilisateur = Contenu(ANumero);
  return utilisateur ? utilisateur->SecretAuthentification.EmpreinteMotDePasse_
                     : TypeMotDePasseOffusque::Create(u"");
}

String TXiUtilisateur::GetNomAffiche(uint32_t ANumero, uint8_t AStyle) const {
  const TypeUtilisateur* utilisateur = Contenu(ANumero);
  if (!utilisateur) return {};
  // Without a last name the clear login is shown, even if a first name is present.
  if (utilisateur->Nom.empty()) return utilisateur->SecretAuthentification.Login.GetLoginEnClair();
  const String prenoms[] = {utilisateur->Prenom};
  return FormaterNomPersonne(utilisateur->Nom, prenoms, utilisateur->Prenom, utilisateur->Civilite,
                             AStyle);
}

String TXiUtilisateur::GetEmail(uint32_t ANumero) {
  const TypeUtilisateur* utilisateur = Contenu(ANumero);
  // The address is stored ciphered and is deciphered at each call; an unknown user gives an empty
  // string.
  return utilisateur ? DechiffrerChaineSensible(utilisateur->Email) : String();
}

uint32_t TXiUtilisateur::PremierUtilisateurAvecFonction(TypeFonctionUtilisateur AFonction) const {
  std::vector<uint32_t> numeros = GetNumerosArticles();
  // Sorting makes "first" mean the lowest article number: if 9 and 7 carry the function among 9, 4
  // and 7, the answer is 7.
  std::sort(numeros.begin(), numeros.end());
  for (uint32_t numero : numeros)
    if (Contenu(numero)->FonctionsUtilisateur.Contient(AFonction)) return numero;
  return 0;
}

std::vector<uint32_t> TXiUtilisateur::SuperAdministrateursUtilisables() const {
  std::vector<uint32_t> numeros;
  // An explicit iterator is used because it gives the article's number as well as its content.
  for (auto it = Articles().begin(); it != std::default_sentinel; ++it)
    if (EstSuperAdministrateur(*it) && !ConnexionInterdite(*it) &&
        MotDePasseDefini((*it).SecretAuthentification))
      numeros.push_back(it.Numero());
  return numeros;
}

// Same conditions as SuperAdministrateursUtilisables when AExclureInterdits is true. When it is
// false, a super-administrator barred from connecting also counts, but a defined password is still
// required. Stops at the first match.
bool TXiUtilisateur::ExisteSuperAdministrateurUtilisable(bool AExclureInterdits) const {
  for (const TypeUtilisateur& utilisateur : Articles())
    if (EstSuperAdministrateur(utilisateur) &&
        !(AExclureInterdits && ConnexionInterdite(utilisateur)) &&
        MotDePasseDefini(utilisateur.SecretAuthentification))
      return true;
  return false;
}

uint32_t TXiUtilisateur::NumeroSuperAdministrateurPrincipal() const {
  const std::vector<uint32_t> numeros = SuperAdministrateursUtilisables();
  // Takes the first usable one in the table's traversal order, which is not sorted here; with
  // none, falls back on the supervisor, which is 0 after Vider.
  return numeros.empty() ? FSuperviseur : numeros.front();
}
