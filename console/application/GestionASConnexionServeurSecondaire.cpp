/*
 * Drives a relay's link to its main server and keeps what was last read of it. Actualiser fills
 * the copies, EtatConnexion reduces them to a code, and ConnecterOuDeconnecter picks its direction
 * from that code. A connection or disconnection only sends the request, then asks the entity for
 * close refreshes, so the new state comes back through Actualiser. The setters likewise send their
 * value without touching the copies.
 */
#include "console/application/GestionASConnexionServeurSecondaire.h"

#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Securite/Crypto/MotDePasseOffusque.h"
#include "console/coquille/Fiche_VerificationMDP.h"

KZ_CHAINE_RESSOURCE(GestionASConnexionServeurSecondaire, Titre, u"Serveur principal");
KZ_CHAINE_RESSOURCE(GestionASConnexionServeurSecondaire, Login,
                    u"Identifiant et mot de passe avec lesquels le relais se connecte au serveur "
                    u"principal");

namespace {

void MontrerErreurConnexionServeurSecondaire(const Exception& AErreur) {
  InformationSimple(AErreur.Message(), ChargerChaine(GestionASConnexionServeurSecondaire_RS_Titre));
}

}  // namespace

TGestionASConnexionServeurSecondaire& TGestionASConnexionServeurSecondaire::Attacher(
    TGestionServeurAdministre& AEntite) {
  auto* gestion = Creer<TGestionASConnexionServeurSecondaire>(AEntite);
  try {
    AEntite.EnregistrerObjet(gestion, true, true, true);
  } catch (...) {
    // The object is not reference counted, so if registration fails nobody owns it: it is
    // destroyed here before the error goes on.
    Detruire(gestion);
    throw;
  }
  return *gestion;
}

uint8_t TGestionASConnexionServeurSecondaire::EtatConnexion() {
  // Automatic reconnection is tested first and wins: with both flags set the result is 2, not 3.
  if (FInfosEtat.ReconnexionAutomatique) return 2;
  return FInfosEtat.Connecte ? 3 : 1;
}

void TGestionASConnexionServeurSecondaire::SetPortTcp(uint16_t APortTcp) {
  const auto service = FEntite.GetService<IServiceASConnexionServeurSecondaire>();
  try {
    service->SetPortTcpServeur(APortTcp);
  } catch (const Exception& e) {
    MontrerErreurConnexionServeurSecondaire(e);
  }
}

void TGestionASConnexionServeurSecondaire::SetAdresseIp(StringView AAdresseIp) {
  const auto service = FEntite.GetService<IServiceASConnexionServeurSecondaire>();
  try {
    service->SetAdresseIpServeur(String(AAdresseIp));
  } catch (const Exception& e) {
    MontrerErreurConnexionServeurSecondaire(e);
  }
}

void TGestionASConnexionServeurSecondaire::ConnecterOuDeconnecter() {
  // State 2 goes to the disconnection, so while automatic reconnection is on the command
  // disconnects even if Connecte is false.
  if (EtatConnexion() == 1)
    Connecter();
  else
    Deconnecter();
}

void TGestionASConnexionServeurSecondaire::Actualiser() {
  IPtr<IInterface> trouve;
  if (!FEntite.TryGetService(IServiceASConnexionServeurSecondaire::IID, trouve)) return;
  const auto service = As<IServiceASConnexionServeurSecondaire>(trouve);
  // Both remote calls come before the first field is written, so an error in the second does not
  // leave a new state beside old parameters. The handler runs last and finds the fresh copies.
  TypeInfosEtatConnexionServeur etat = service->GetInfosEtatConnexionServeur();
  TypeParametresConnexion parametres = service->GetParametresConnexion();
  FInfosEtat = std::move(etat);
  FParametresConnexion = std::move(parametres);
  FInfosValides = true;
  if (FSurLecture) FSurLecture();
}

bool TGestionASConnexionServeurSecondaire::PremiereConnexionLocale() const {
  // Until a first reading has succeeded, BaseChargee holds only its initial value and proves
  // nothing about the relay, hence the test on FInfosValides.
  return FEntite.GetEstLocal() && FInfosValides && !FInfosEtat.BaseChargee;
}

void TGestionASConnexionServeurSecondaire::Connecter() {
  if (!PremiereConnexionLocale() && !FEntite.Authentifier()) return;
  const auto service = FEntite.GetService<IServiceASConnexionServeurSecondaire>();
  try {
    const String loginInitial = FLoginServeurPrincipal.ValeurOffusquee.empty()
                                    ? String()
                                    : FLoginServeurPrincipal.GetLoginEnClair();
    String login;
    String motDePasse;
    if (!SaisirLoginMotDePasse(ChargerChaine(GestionASConnexionServeurSecondaire_RS_Titre),
                               ChargerChaine(GestionASConnexionServeurSecondaire_RS_Login),
                               loginInitial, login, motDePasse))
      return;
    // Stored before the call to the relay, so that after a failed connection the dialog opens
    // again with the login just typed.
    FLoginServeurPrincipal = TypeLoginOffusque::Create(login);
    // Kept for the silent login that completes the session once the user base is ready.
    FEntite.MemoriserCredits(login, motDePasse);
    service->SeConnecterAuServeur(FLoginServeurPrincipal,
                                  TypeMotDePasseOffusque::Create(motDePasse));
    FEntite.ForcerActualisationPendant(kDureeSuiviConnexionMs, kIntervalleSuiviConnexionMs);
  } catch (const Exception& e) {
    MontrerErreurConnexionServeurSecondaire(e);
  }
}

void TGestionASConnexionServeurSecondaire::Deconnecter() {
  try {
    // Everything is inside the try here: an Exception from the service lookup is shown to the
    // user, whereas Connecter lets it through to its caller.
    if (!FEntite.Authentifier()) return;
    FEntite.GetService<IServiceASConnexionServeurSecondaireAsync>()->SeDeconnecterDuServeur();
    FEntite.ForcerActualisationPendant(kDureeSuiviConnexionMs, kIntervalleSuiviConnexionMs);
  } catch (const Exception& e) {
    MontrerErreurConnexionServeurSecondaire(e);
  }
}
