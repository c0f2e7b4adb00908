/*
 * Builds a user database through the relay's engine, fills it and serialises it on request. The
 * constructor instantiates the Xi and Net halves together, installs the secret, then adds its
 * rows, using the same methods callers use afterwards. Every addition follows one pattern: the
 * table's defaults, the next ident, the fields, then the insertion. Image writes whatever the
 * database holds when it is called, so rows added later need a new call.
 */
#include "tools/serveur-principal/BaseServeurPrincipal.h"

#include <string>

#include "CommunProduits/Application/InformationApplication.h"
#include "relay/base/Fichier/SecretChiffrement.h"
#include "relay/utilisateurs/ImageBaseUTI.h"
#include "relay/utilisateurs/SecretAuthentification.h"

TBaseServeurPrincipal::TBaseServeurPrincipal(uint32_t AUtilisateurs, bool AAvecMonoServeur) {
  TypeExtensionsBaseAvecSession extensions;
  extensions.InformationApplication =
      CreerReference<IInformationApplication, TInformationApplicationCommuneVesk>(
          TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_ServeurDonnees,
          TypeVersion{2, 5}, TypePlateforme::win64, TypePaysDistribution::FRANCE);
  extensions.FGestionChiffrementAsymSecretNetBase = FEchangeur;
  FInstanciateur = CreerReference<TInstanciateurBaseUTI>(extensions, uint8_t{0});
  FInstanciateur->Instancier(0, FXi, FNet);
  Xi().RestreindreReferencements();
  // The secret has to be in place before the first user: AjouterUtilisateur writes the address and
  // the e-mail through this cipher.
  Xi().Chiffreur()->SetGestionSecret(
      TGestionSecretChiffrementSymetrique::CreerNouveau(FEchangeur, 0));
  Net().DefinirProduit(TypeProduitMorvane::PKW_QOV, 0);
  Net().NouvelleBase(nullptr, true);
  if (AAvecMonoServeur) AjouterServeurDonnees(u"MonoServeur");
  TXiGroupeUtilisateurs* groupes = Xi().GroupeUtilisateurs;
  TypeGroupeUtilisateurs groupe;
  groupes->ContenuParDefaut(&groupe);
  groupe.Ident = groupes->IdentSuivant();
  groupe.Nom = u"Administrateurs";
  groupe.Autorisations = GA_Admin;
  groupe.OrigineCreation = OCGU_Admin;
  groupes->AjouterArticle(groupe);
  // Numbering starts at 1 and includes the bound: 2 gives "utilisateur1" with "login1" and
  // "utilisateur2" with "login2", while 0 adds no user.
  for (uint32_t i = 1; i <= AUtilisateurs; ++i) {
    const String n = DepuisUtf8(std::to_string(i));
    AjouterUtilisateur(u"utilisateur" + n, u"login" + n);
  }
}

TBaseServeurPrincipal::~TBaseServeurPrincipal() {
  // Net is emptied before Xi, and both while the instantiator and the exchanger they were set up
  // with still exist.
  FNet.Vider();
  FXi.Vider();
}

uint32_t TBaseServeurPrincipal::AjouterServeurDonnees(StringView ANomSysteme) {
  TXiServeurDonnees* table = Xi().ServeurDonnees;
  TypeServeurDonnees contenu;
  table->ContenuParDefaut(&contenu);
  contenu.Ident = table->IdentSuivant();
  contenu.NomSysteme = String(ANomSysteme);
  return table->AjouterArticle(contenu);
}

namespace {

// A new user of the table: its defaults, the next ident, ANom and the functions given.
TypeUtilisateur NouvelUtilisateur(TXiUtilisateur& ATable, StringView ANom,
                                  const TypeFonctionsUtilisateur& AFonctions) {
  TypeUtilisateur contenu;
  ATable.ContenuParDefaut(&contenu);
  // The ident is set here, before anything is inserted, so that a caller can already use it to
  // build the rest of the row.
  contenu.Ident = ATable.IdentSuivant();
  contenu.Nom = String(ANom);
  contenu.FonctionsUtilisateur = AFonctions;
  return contenu;
}

}  // namespace

uint32_t TBaseServeurPrincipal::AjouterUtilisateur(StringView ANom, StringView ALogin) {
  TXiUtilisateur* table = Xi().Utilisateur;
  TypeUtilisateur contenu = NouvelUtilisateur(*table, ANom, {FU_UtilisateurBase});
  AffecterLogin(contenu.SecretAuthentification, TypeLoginOffusque::Create(ALogin));
  // A field under each of the secret's two ciphers.
  contenu.Adresse1.DepuisTexte(String(u"1 rue ") + String(ANom), *Xi().Chiffreur(), false);
  contenu.Email.DepuisTexte(String(ALogin) + u"@exemple.fr", *Xi().Chiffreur(), false);
  return table->AjouterArticle(contenu);
}

uint32_t TBaseServeurPrincipal::AjouterSuperAdministrateur(StringView ALogin,
                                                           StringView AMotDePasse) {
  TXiUtilisateur* table = Xi().Utilisateur;
  TypeUtilisateur contenu = NouvelUtilisateur(*table, ALogin, {FU_SuperAdministrateur});
  // The secret is created with the row's ident, so this must follow NouvelUtilisateur, and the
  // ident must not change between here and the insertion. The login also serves as the user's
  // name.
  CreerSecretAuthentification(
      contenu.SecretAuthentification, TypeLoginOffusque::Create(String(ALogin)),
      TypeMotDePasseOffusque::Create(String(AMotDePasse)), true, int32_t(contenu.Ident));
  return table->AjouterArticle(contenu);
}

TBytes TBaseServeurPrincipal::Image() {
  TFluxMemoire flux;
  EcrireImageBaseUTI(Net(), flux);
  return flux.Octets();
}
