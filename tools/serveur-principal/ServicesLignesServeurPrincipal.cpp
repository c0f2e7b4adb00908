/*
 * Makes, changes and deletes rows of the user database on request and passes each change on to the
 * replica. A call is journalled first, then the table is changed, then a command batch is sent to
 * the endpoint held by RecupBaseUtilisateurs, and last the row's number is handed back where the
 * call has an output for it. The services work through one shared TLignesServeurPrincipal, which
 * holds references only, so the endpoint, base and journal behind it must outlive them.
 */
#include "tools/serveur-principal/ServicesLignesServeurPrincipal.h"

#include <string>
#include <vector>

#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "relay/base/Commandes/CommandesArticles.h"
#include "relay/utilisateurs/SecretAuthentification.h"
#include "tools/serveur-principal/NotificationsServeurPrincipal.h"

namespace {

constexpr int32_t kCreation = TCommandeModificationArticleElementaire::kModeCreation;

// A new user of ABase with its defaults, the next Ident, and the names and functions given.
TypeUtilisateur UtilisateurPrincipal(TBaseServeurPrincipal& ABase, const String& ACivilite,
                                     const String& ANom, const String& APrenom,
                                     const TypeFonctionsUtilisateur& AFonctions) {
  // The defaults go in first because they would overwrite the fields set below. The row is only
  // prepared here: the caller completes its secret and adds it to the table.
  TXiUtilisateur& table = *ABase.Xi().Utilisateur;
  TypeUtilisateur contenu;
  table.ContenuParDefaut(&contenu);
  contenu.Ident = table.IdentSuivant();
  contenu.Civilite = ACivilite;
  contenu.Nom = ANom;
  contenu.Prenom = APrenom;
  contenu.FonctionsUtilisateur = AFonctions;
  return contenu;
}

template <class I>
IPtr<IProxyServiceInvocable> ProxyPrincipal(IPtr<IInfoServiceInvocable> AInfo) {
  return TProxyGeneriqueServiceInvocable::CreerPour<I>(std::move(AInfo), kTypeClientTous, false);
}

}  // namespace

// Creations and modifications pass through here, after the row is in the table, since the command
// names it by number. With a null target it returns without queuing anything, so that change is
// not sent later by this path.
void TLignesServeurPrincipal::Notifier(StringView ANomTable, int32_t AMode, uint32_t ANumero) {
  const TGUID cible = Services.RecupBaseUtilisateurs->Cible();
  if (cible == TGUID()) return;
  NotifierLot(Serveur, cible, Base,
              LotCommande(Base, *CreerReference<TCommandeModificationArticleElementaire>(
                                    TableNetServeurPrincipal(Base, ANomTable), AMode, ANumero)));
}

void TServiceServeurDonneesPrincipal::Creer(const String& ANomSysteme, bool ADevenirAdmin,
                                            TNumeroServeurDonnees& ANumeroCree) {
  F.Journal.Noter("CreerServeurDonnees " + EnUtf8(ANomSysteme) + (ADevenirAdmin ? " admin" : ""));
  // Zero means that no server has this name. Otherwise the number found is answered as it is and
  // no batch is sent, so repeating a call neither adds a row nor notifies the replica again.
  // ADevenirAdmin shows only in the journal line.
  uint32_t numero = F.Base.Xi().ServeurDonnees->NumeroServeurDeNomSysteme(ANomSysteme);
  if (!numero) {
    numero = F.Base.AjouterServeurDonnees(ANomSysteme);
    F.Notifier(u"ServeurDonnees", kCreation, numero);
  }
  ANumeroCree = TNumeroServeurDonnees{numero};
}

void TServiceServeurDonneesPrincipal::DeclarerProxy() {
  Publier(ProxyPrincipal<IServiceServeurDonnees>(DecrireService<IServiceServeurDonnees>(0)));
}

void TServiceUtilisateurPrincipal::Creer(const String& ACivilite, const String& ANom,
                                         const String& APrenom, const TypeLoginOffusque& ALogin,
                                         TypeFonctionsUtilisateur AFonctions,
                                         TNumeroUtilisateur& ANumeroCree) {
  F.Journal.Noter("CreerUtilisateur " + EnUtf8(ANom) +
                  " fonctions=" + std::to_string(AFonctions.Octets()[0]));
  TXiUtilisateur& table = *F.Base.Xi().Utilisateur;
  // The login is looked up by the digest of its digest, computed from the clear text. The check
  // comes before an Ident is asked for or a row built, so a refusal leaves the table and
  // ANumeroCree untouched and sends no batch; only the journal line remains.
  if (table.NumeroDepuisEmpreinteEmpreinteLogin(EmpreinteEmpreinteLogin(ALogin.GetLoginEnClair())))
    throw Exception(u"Login déjà utilisé");
  TypeUtilisateur contenu = UtilisateurPrincipal(F.Base, ACivilite, ANom, APrenom, AFonctions);
  // The secret receives the login before the row is added, so that the stored article and the
  // batch made from it both carry it.
  AffecterLogin(contenu.SecretAuthentification, ALogin);
  const uint32_t numero = table.AjouterArticle(contenu);
  F.Notifier(u"Utilisateur", kCreation, numero);
  ANumeroCree = TNumeroUtilisateur{numero};
}

void TServiceUtilisateurPrincipal::Supprimer(TNumeroUtilisateur ANumeroUtilisateur) {
  const uint32_t numero = uint32_t(ANumeroUtilisateur);
  F.Journal.Noter("SupprimerUtilisateur " + std::to_string(numero));
  // Written while the article still has its Ident.
  const std::vector<uint32_t> numeros{numero};
  const TBytes lot =
      LotCommande(F.Base, *CreerReference<TCommandeSuppressionArticles>(
                              TableNetServeurPrincipal(F.Base, u"Utilisateur"), numeros));
  // The batch is already built at this point, so the deletion cannot affect its content. Notifier
  // does not fit here, as it makes an elementary modification command from a row still in the
  // table; the target is therefore tested again below.
  F.Base.Xi().Utilisateur->Supprimer(numeros);
  if (const TGUID cible = F.Services.RecupBaseUtilisateurs->Cible(); cible != TGUID())
    NotifierLot(F.Serveur, cible, F.Base, lot);
}

void TServiceUtilisateurPrincipal::CreerPremierSuperAdministrateur(
    const String& ANom, const String& APrenom, const TypeLoginOffusque& ALogin,
    const TypeMotDePasseOffusque& AMotDePasse) {
  F.Journal.Noter("CreerPremierSuperAdministrateur " + EnUtf8(ANom) + " " + EnUtf8(APrenom));
  TXiUtilisateur& table = *F.Base.Xi().Utilisateur;
  TypeUtilisateur contenu =
      UtilisateurPrincipal(F.Base, String(), ANom, APrenom, {FU_SuperAdministrateur});
  // The secret is made with the row's Ident, so UtilisateurPrincipal must have assigned it before
  // this call.
  CreerSecretAuthentification(contenu.SecretAuthentification, ALogin, AMotDePasse, true,
                              int32_t(contenu.Ident));
  // AjouterArticle runs while the arguments are evaluated, so the row exists before Notifier
  // starts to build its batch.
  F.Notifier(u"Utilisateur", kCreation, table.AjouterArticle(contenu));
}

void TServiceUtilisateurPrincipal::DeclarerProxy() {
  Publier(ProxyPrincipal<IServiceUtilisateur>(DecrireService<IServiceUtilisateur>(0)));
}

void TServiceAffectationUtilisateurPrincipal::AffecterUtilisateurAuGroupe(
    TNumeroServeurDonnees ANumeroServeurDonnees, TNumeroUtilisateur ANumeroUtilisateur,
    TNumeroGroupeUtilisateurs ANumeroGroupe, TNumeroAffectationUtilisateur& ANumeroCreeOuModifie) {
  F.Journal.Noter("AffecterUtilisateurAuGroupe " + std::to_string(uint32_t(ANumeroServeurDonnees)) +
                  " " + std::to_string(uint32_t(ANumeroUtilisateur)) + " " +
                  std::to_string(uint32_t(ANumeroGroupe)));
  TXiAffectationUtilisateur& table = *F.Base.Xi().AffectationUtilisateur;
  TypeAffectationUtilisateur contenu;
  // Looks up the row by user and server together; zero means there is none. A found row fills
  // contenu, so changing the group alone keeps its other fields. For example, if user 5 has group
  // 3 on server 2, a call with group 7 rewrites that row and answers its existing number.
  uint32_t numero =
      table.LireAffectation(uint32_t(ANumeroUtilisateur), uint32_t(ANumeroServeurDonnees), contenu);
  contenu.NumeroGroupeUtilisateurs = uint32_t(ANumeroGroupe);
  if (numero) {
    table.ModifierArticle(numero, &contenu);
    F.Notifier(u"AffectationUtilisateur",
               TCommandeModificationArticleElementaire::kModeModification, numero);
  } else {
    // The defaults replace the whole content, including the group set above, which is why the
    // group is assigned again with the other keys.
    table.ContenuParDefaut(&contenu);
    contenu.Ident = table.IdentSuivant();
    contenu.NumeroServeurDonnees = uint32_t(ANumeroServeurDonnees);
    contenu.NumeroUtilisateur = uint32_t(ANumeroUtilisateur);
    contenu.NumeroGroupeUtilisateurs = uint32_t(ANumeroGroupe);
    numero = table.AjouterArticle(contenu);
    F.Notifier(u"AffectationUtilisateur", kCreation, numero);
  }
  ANumeroCreeOuModifie = TNumeroAffectationUtilisateur{numero};
}

void TServiceAffectationUtilisateurPrincipal::DeclarerProxy() {
  Publier(ProxyPrincipal<IServiceAffectationUtilisateur>(
      DecrireService<IServiceAffectationUtilisateur>(0)));
}

TServicesLignesServeurPrincipal::TServicesLignesServeurPrincipal(
    TInterlocuteur& AServeur, TServicesServeurPrincipal& AServices, TBaseServeurPrincipal& ABase,
    TJournalServeurPrincipal& AJournal)
    : Lignes{AServeur, AServices, ABase, AJournal} {
  // The numbers of the calls are read and answered as Idents of this base.
  AServeur.SetContexteSerialisationParent(ABase.Net().GetContexteSerialisation());
  // Lignes is built before the services, which keep a reference to it, and as the first member it
  // is destroyed after them. Copying or moving this struct would leave the services tied to the
  // Lignes of the source object.
  TListeProxiesServicesInvocables& liste = AServeur.GetListeProxies();
  ServeurDonnees = CreerServiceInvocable<TServiceServeurDonneesPrincipal>(liste, Lignes);
  Utilisateur = CreerServiceInvocable<TServiceUtilisateurPrincipal>(liste, Lignes);
  Affectation = CreerServiceInvocable<TServiceAffectationUtilisateurPrincipal>(liste, Lignes);
}
