/*
 * Turns a command line into a one-way call on a replica's endpoint. Appliquer finds the target,
 * prepares the data, then calls a method of a notification interface on the proxy built by
 * Notifieur. That proxy writes the parameters and hands them to TInvocateurNotificationCible,
 * which passes them to the serving endpoint as a request addressed to the target. A user change is
 * first stored in the database and then sent as a command batch, whereas a server state is only
 * sent.
 */
#include "tools/serveur-principal/NotificationsServeurPrincipal.h"

#include <sstream>

#include "CommunProduits/Communication/Interlocuteurs/MessagesInterlocuteur.h"
#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"
#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Serialisation/Descriptions/DeclarationService.h"
#include "relay/base/Commandes/CommandesArticles.h"
#include "relay/base/Fichier/NetDatabaseFormatter.h"
#include "relay/base/NotificationsCommandes.h"
#include "relay/base/Tables/NetXi.h"
#include "relay/utilisateurs/SecretAuthentification.h"

namespace {

// Sends each call, one way, from AServeur to one endpoint, its parameters written in AContexte.
class TInvocateurNotificationCible : public TImplemente<TObjetInterfacable, IInvocateurService> {
 public:
  KZ_CLASSE(TInvocateurNotificationCible, TObjetInterfacable)
  TInvocateurNotificationCible(TInterlocuteur& AServeur, const TGUID& ACible,
                               IPtr<IContexteSerialisation> AContexte)
      : TImplemente(true), FServeur(AServeur), FCible(ACible), FContexte(std::move(AContexte)) {}
  uint32_t TypeDeClient() override { return kTypeClientTous; }
  // Matches Invoquer, which returns no bytes: a notification method has no result to wait for.
  bool EstSansReponse() override { return true; }
  IPtr<IContexteSerialisation> GetContexteSerialisation() override { return FContexte; }
  TBytes Invoquer(const TGUID& AGuidService, int32_t ANumero, TBytes ABlocParametres,
                  int32_t AAutorisations, bool) override {
    // Computed once because the request and its annex data must be built from the same flags. The
    // caller's own flags are kept and the two notification flags added.
    const int32_t autorisations = AAutorisations | kMessageNotification | kMessageVenuDUnCanal;
    FServeur.TraiterRequete(FServeur.GetIdentifiant(), FCible, 0, autorisations, AGuidService,
                            ANumero, std::move(ABlocParametres),
                            FServeur.ConstruireDonneesAnnexes(autorisations));
    return {};
  }

 private:
  TInterlocuteur& FServeur;
  TGUID FCible;
  IPtr<IContexteSerialisation> FContexte;
};

// The I of a notification proxy towards ACible.
template <class I>
IPtr<I> Notifieur(TInterlocuteur& AServeur, const TGUID& ACible, TBaseServeurPrincipal& ABase) {
  const IPtr<IProxyServiceInvocable> proxy = TProxyGeneriqueServiceInvocable::CreerPour<I>(
      CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
          KzDeclarationDe<I>::Declaration(), 0),
      kTypeClientTous, true);
  proxy->SetInvocateur(CreerReference<IInvocateurService, TInvocateurNotificationCible>(
      AServeur, ACible, ABase.Net().GetContexteSerialisation()));
  return Supports<I>(proxy);
}

}  // namespace

TNetXi& TableNetServeurPrincipal(TBaseServeurPrincipal& ABase, StringView ANomTable) {
  // Casting to a reference raises std::bad_cast when the named table is of another kind, instead
  // of yielding a null pointer.
  return dynamic_cast<TNetXi&>(*ABase.Net().NetDonneeParNom(String(ANomTable)));
}

TBytes LotCommande(TBaseServeurPrincipal& ABase, TCommandeModification& ACommande) {
  TFluxMemoire flux;
  const auto formateur = TNetDatabaseFormatter::Format().Creer(flux, &ABase.Net(), nullptr);
  // The formatter returns its error as an object, null on success; it is turned into an exception
  // here so that a partly written batch is never returned.
  if (const IPtr<IResultat> erreur = formateur->EcrireCommande(ACommande))
    throw Exception(erreur->GetMessage());
  return flux.Octets();
}

void NotifierLot(TInterlocuteur& AServeur, const TGUID& ACible, TBaseServeurPrincipal& ABase,
                 const TBytes& ALot) {
  // The second argument identifies the endpoint attached to the database, which is not taken from
  // AServeur, the endpoint that sends.
  Notifieur<INotifieurCSCommandesModifications>(AServeur, ACible, ABase)
      ->SurNotificationCommandes(ALot, ABase.Net().GetInterlocuteur()->GetIdentifiant());
}

bool TNotificationsServeurPrincipal::Appliquer(const std::string& ACommande) {
  std::istringstream lecture(ACommande);
  std::string nom, premier, second;
  // Words are split on white space, so neither a name nor a login can contain a space. A missing
  // word leaves its string empty.
  lecture >> nom >> premier >> second;
  // Nothing is sent before a replica named its endpoint.
  const TGUID cible = FServices.RecupBaseUtilisateurs->Cible();
  if (cible == TGUID()) return false;
  if (nom == "modifier-utilisateur") {
    std::string motDePasse;
    lecture >> motDePasse;
    TXiUtilisateur& table = *FBase.Xi().Utilisateur;
    // The table is searched by a fingerprint of the login's fingerprint, not by the login in
    // clear; number 0 means that no user matches.
    const uint32_t numero =
        table.NumeroDepuisEmpreinteEmpreinteLogin(EmpreinteEmpreinteLogin(DepuisUtf8(premier)));
    TypeUtilisateur contenu;
    // The whole record is read first, so that the fields not changed below are written back as
    // they were.
    if (!numero || !table.LireArticle(numero, contenu)) return false;
    contenu.Nom = DepuisUtf8(second);
    // The secret is made from the login, the new password and the record's Ident, so it has to
    // follow the reading of contenu.
    CreerSecretAuthentification(
        contenu.SecretAuthentification, TypeLoginOffusque::Create(DepuisUtf8(premier)),
        TypeMotDePasseOffusque::Create(DepuisUtf8(motDePasse)), true, int32_t(contenu.Ident));
    // Stored before the batch is made: the command below receives the table and the number, not
    // the new content.
    table.ModifierArticle(numero, &contenu);
    NotifierLot(FServeur, cible, FBase,
                LotCommande(FBase, *CreerReference<TCommandeModificationArticleElementaire>(
                                       TableNetServeurPrincipal(FBase, u"Utilisateur"),
                                       TCommandeModificationArticleElementaire::kModeModification,
                                       numero)));
  } else if (nom == "etat-serveur") {
    TXiServeurDonnees& table = *FBase.Xi().ServeurDonnees;
    const uint32_t numero = table.NumeroServeurDeNomSysteme(u"MonoServeur");
    const auto etat = static_cast<TypeEtatServeur>(std::stoi(premier));
    TBytes utilisePar;
    // Text that is not hexadecimal is refused before anything is sent. For example, "0aff" gives
    // the two bytes 0x0a and 0xff.
    if (!TryHexaEnOctets(DepuisUtf8(second), utilisePar)) return false;
    Notifieur<INotifieurCSModificationDonneesRAMUTI>(FServeur, cible, FBase)
        ->SurModificationEtatServeurDonnees(TNumeroServeurDonnees{numero}, etat, utilisePar);
  } else {
    return false;
  }
  return true;
}
