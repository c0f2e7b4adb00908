/*
 * Routes logins to interchangeable handlers, each registered under the identifier of the
 * login-information interface it understands. Loguer picks the handler, runs the login and keeps
 * two results: the handler in use, to which logout, token search and user-base retrieval are then
 * forwarded, and token-based information for a login again. Handlers must therefore be registered
 * before the first login, and a login attempted before any forwarded call.
 */
#include "relay/lien/ManagerGestionnairesLoginClient.h"

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"

namespace {

// The attribute matters to ChoisirGestionnaire, which ends on this call without returning a value.
[[noreturn]] void LeverPasDeGestionnaire(StringView ANomClasse) {
  throw Exception(Format(u"Pas de gestionnaire login pour \"%s\"", {String(ANomClasse)}));
}

// Only the answer is wanted: a successful QueryInterface adds a reference, released at once so
// that the information object does not leak.
bool OffreInterface(IInfosLogin& AInfos, const TGUID& AGuid) {
  void* interface = nullptr;
  if (AInfos.QueryInterface(AGuid, &interface) != S_OK) return false;
  static_cast<IInterface*>(interface)->_Release();
  return true;
}

}  // namespace

TManagerGestionnairesLoginClient::TManagerGestionnairesLoginClient(
    TypeMemorisationInfosLoginService AMemorisation, IPtr<IFournisseurInterlocuteur> AFournisseur)
    : TImplemente(true),
      FEvenements(CreerReference<IGestionEvenementsLogin, TGestionEvenementsLogin>()),
      FFournisseur(AFournisseur
                       ? std::move(AFournisseur)
                       : CreerReference<IFournisseurInterlocuteur, TFournisseurInterlocuteurPublic>(
                             kRoleRepli)),
      FMemorisation(std::move(AMemorisation)) {}

// The duplicate test comes before any change, so a refused handler leaves the list as it was. The
// handler is used directly and must not be null.
void TManagerGestionnairesLoginClient::AjouterGestionnaire(
    const TGUID& AGuid, const IPtr<IGestionnaireLoginClient>& AGestionnaire) {
  for (const auto& [guid, gestionnaire] : FGestionnaires)
    if (guid == AGuid) throw EListError(u"Doublons non autorisés");
  FGestionnaires.emplace_back(AGuid, AGestionnaire);
  AGestionnaire->SetGestionEvenementsLogin(FEvenements);
  AGestionnaire->SetIdentifiantsSourceConnexion(FIdentifiantsSource);
}

// Forgets the current handler too: until the next login, the forwarded calls raise instead of
// reaching a removed handler. The information for a login again is kept.
void TManagerGestionnairesLoginClient::Vider() {
  FGestionnaireEnCours = nullptr;
  FGestionnaires.clear();
}

// Takes the first match in order of registration: information that offers two registered
// interfaces goes to the handler added first. With no match, the exception names the object's
// class when it has one.
IPtr<IGestionnaireLoginClient> TManagerGestionnairesLoginClient::ChoisirGestionnaire(
    const IPtr<IInfosLogin>& AInfos) {
  // Without information (a login again before any login was allowed in) there is no class name.
  if (!AInfos) LeverPasDeGestionnaire(u"");
  for (const auto& [guid, gestionnaire] : FGestionnaires)
    if (OffreInterface(*AInfos, guid)) return gestionnaire;
  const auto* objet = dynamic_cast<const TObject*>(AInfos.get());
  LeverPasDeGestionnaire(objet ? objet->ClassName() : String());
}

TypeResultatReponseLogin TManagerGestionnairesLoginClient::Loguer(const IPtr<IInfosLogin>& AInfos,
                                                                  bool ARelogin) {
  IPtr<IGestionnaireLoginClient> gestionnaire = ChoisirGestionnaire(AInfos);
  // Set before the login, so even a refused one leaves its handler current. A login again may go
  // through another handler, made for tokens, and must not replace the one that logout needs.
  if (!ARelogin) FGestionnaireEnCours = gestionnaire;
  // Starts as refused: a handler that leaves the status alone is not taken for a success.
  TypeStatutConnexion statutObtenu = TypeStatutConnexion::NonAutorise;
  TypeMotDePasseOffusque token;
  const TypeResultatReponseLogin resultat = gestionnaire->SeLoguer(AInfos, statutObtenu, token);
  // Only an authorised login replaces the kept information, so a later refusal does not lose the
  // last valid token.
  if (EstStatutAutorise(statutObtenu))
    FInfosRelogin = CreerReference<IInfosLogin, TInfosLoginParToken>(*AInfos, statutObtenu, token);
  return resultat;
}

IGestionnaireLoginClient& TManagerGestionnairesLoginClient::GestionnaireEnCours() {
  if (!FGestionnaireEnCours) LeverPasDeGestionnaire(u"");
  return *FGestionnaireEnCours;
}

void TManagerGestionnairesLoginClient::SeDeloguer() { GestionnaireEnCours().SeDeloguer(); }

TGUID TManagerGestionnairesLoginClient::RetrouverJetonLogin(
    uint32_t AIdentServeurDonnees, TypeProduitMorvane AProduit,
    TypeGenreApplicationVesk AGenreApplication, TypeStatutConnexion AStatut,
    uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) {
  return GestionnaireEnCours().RetrouverJetonLogin(AIdentServeurDonnees, AProduit,
                                                   AGenreApplication, AStatut, AGenreUtilisateur,
                                                   AIdentUtilisateur);
}

void TManagerGestionnairesLoginClient::RecupererBaseUtilisateurs() {
  GestionnaireEnCours().RecupererBaseUtilisateurs();
}

// The server is looked up at each call, because the connection may have changed since the last
// one. Exceptions pass through: the state machine counts them as refusals of the service login.
void TManagerGestionnairesLoginClient::MemoriserInfosLoginService(
    StringView AIdentService, const TypeLoginOffusque& ALogin,
    const TypeMotDePasseOffusque& AEmpreinteNumerique) {
  const IPtr<IInterlocuteur> serveur = FFournisseur->GetInterlocuteur(kRoleServeurPrincipal);
  FMemorisation(*serveur, AIdentService, ALogin, AEmpreinteNumerique);
}
