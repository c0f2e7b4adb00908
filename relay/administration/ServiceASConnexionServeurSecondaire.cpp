/*
 * Lets a console read and set the main server's address and port, follow the state of the link,
 * and open or cut it. The setters write to the stored parameters, and SeConnecterAuServeur copies
 * these into the shared link information before it asks the client module to connect, so a new
 * address or port does not by itself alter a link already open. A second service holds the
 * disconnection and works on the same kinds of objects. Connecting and disconnecting both switch
 * automatic reconnection off first.
 */
#include "relay/administration/ServiceASConnexionServeurSecondaire.h"

#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "relay/lien/InfosLogin.h"

namespace {

constexpr int32_t kAutorisations = 0x80;
constexpr int32_t kAutorisationsSansSession = 0x100;

}  // namespace

// The base class is initialised before the member, so the session accessor is read from
// ACollaborateurs before the structure is moved into FCollaborateurs.
TServiceASConnexionServeurSecondaire::TServiceASConnexionServeurSecondaire(
    TListeProxiesServicesInvocables& AListe,
    TypeCollaborateursConnexionServeurSecondaire ACollaborateurs)
    : TImplemente(AListe, ACollaborateurs.AccesseurSession),
      FCollaborateurs(std::move(ACollaborateurs)) {}

void TServiceASConnexionServeurSecondaire::DeclarerProxy() {
  const IPtr<IInfoServiceInvocable> info =
      DecrireService<IServiceASConnexionServeurSecondaire>(kAutorisations);
  // These three methods get their own authorisation value in place of the general one, and this
  // must be done before the description goes to the proxy. They are looked up by text: renaming
  // one in the interface means renaming it here too, which the compiler will not point out.
  for (const StringView methode :
       {u"GetParametresConnexion", u"GetInfosEtatConnexionServeur", u"SeConnecterAuServeur"})
    info->ChercherMethode(methode)->SetAutorisationsSpeciales(kAutorisationsSansSession);
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceASConnexionServeurSecondaire>(
      info, kTypeClientTous, false));
}

// Gives the stored settings, which can differ from those of the link in use if they were changed
// after it was opened.
TypeParametresConnexion TServiceASConnexionServeurSecondaire::GetParametresConnexion() {
  return {FCollaborateurs.Parametres->GetAdresseIPServeur(),
          FCollaborateurs.Parametres->GetPortTCPServeur()};
}

TypeInfosEtatConnexionServeur TServiceASConnexionServeurSecondaire::GetInfosEtatConnexionServeur() {
  TypeInfosEtatConnexionServeur etat;
  etat.Actif = FCollaborateurs.ModuleClient->EstActif();
  // LienEtabli is asked only when an interlocutor has been found for the roles. It must hold a
  // function, since calling an empty std::function throws.
  etat.Connecte =
      GetInterlocuteurParRole(FCollaborateurs.Role, FCollaborateurs.RoleRepli) != nullptr &&
      FCollaborateurs.LienEtabli();
  etat.ReconnexionAutomatique = FCollaborateurs.Informations->ReconnexionActive();
  // Without a publication the three base fields keep the values the structure was created with.
  if (const IPtr<IInfosPublicationEnCours>& publication = FCollaborateurs.Publication) {
    etat.NomBaseOuverte = publication->GetNomBase(false);
    etat.BaseChargee = publication->BaseConnue();
    etat.IdentifiantBaseChargee = publication->GetIdentifiantBase(false);
  }
  return etat;
}

// Changes no setting, but still requires a valid session.
void TServiceASConnexionServeurSecondaire::InitialiserParametres() { VerifierSession(); }

void TServiceASConnexionServeurSecondaire::SetAdresseIpServeur(const String& AAdresseIp) {
  VerifierDroitAdministration(&IDroitAdministrationServeur::PeutAdministrerApplicatif);
  FCollaborateurs.Parametres->SetAdresseIPServeur(Rogner(AAdresseIp));
}

void TServiceASConnexionServeurSecondaire::SetPortTcpServeur(uint16_t APortTcp) {
  VerifierDroitAdministration(&IDroitAdministrationServeur::PeutAdministrerApplicatif);
  FCollaborateurs.Parametres->SetPortTCPServeur(APortTcp);
}

void TServiceASConnexionServeurSecondaire::SeConnecterAuServeur(
    const TypeLoginOffusque& ALogin, const TypeMotDePasseOffusque& AMotDePasse) {
  // Returns without an error and before anything is written, so the link information and the login
  // in use stay as they are.
  if (FCollaborateurs.ModuleClient->EstActif()) return;
  IInformationsMachineAEtats& informations = *FCollaborateurs.Informations;
  IParametresConnexionServiceNTClient& parametres = *FCollaborateurs.Parametres;
  // Switched off before the address, the port and the login are replaced one after the other, so
  // that automatic reconnection is not on while they are half changed.
  informations.SetReconnexionAutomatique(false);
  informations.SetAdresseServeur(parametres.GetAdresseIPServeur());
  informations.SetPortServeur(parametres.GetPortTCPServeur());
  // The clear password stays in the obfuscated login record only.
  informations.SetInfosLogin(TInfosLoginVesk::CreerAvecMotDePasse(
      u"", GBD_BasePubliee, u"", ALogin, AMotDePasse, ML_ModeAdministratif, ML_Standard,
      TypeStatutConnexion::DemandeInvite, DJ_Non));
  // Uses the values just placed in the link information. The cast to 16 bits keeps a port intact
  // up to 65535.
  FCollaborateurs.ModuleClient->Connecter(informations.GetAdresseServeur(),
                                          static_cast<uint16_t>(informations.GetPortServeur()));
}

TServiceASConnexionServeurSecondaireAsync::TServiceASConnexionServeurSecondaireAsync(
    TListeProxiesServicesInvocables& AListe,
    IPtr<IAccesseurLectureSessionCourante> AAccesseurSession, IPtr<IGestionClient> AModuleClient,
    IPtr<IInformationsMachineAEtats> AInformations)
    : TImplemente(AListe, std::move(AAccesseurSession)),
      FModuleClient(std::move(AModuleClient)),
      FInformations(std::move(AInformations)) {}

// Every method here keeps the general authorisation value: unlike the service above, none is
// opened to calls without a session.
void TServiceASConnexionServeurSecondaireAsync::DeclarerProxy() {
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceASConnexionServeurSecondaireAsync>(
      DecrireService<IServiceASConnexionServeurSecondaireAsync>(kAutorisations), kTypeClientTous,
      true));
}

void TServiceASConnexionServeurSecondaireAsync::SeDeconnecterDuServeur() {
  VerifierDroitAdministration(&IDroitAdministrationServeur::PeutAdministrerApplicatif);
  // Must come before the disconnection: left on, automatic reconnection could restore the link
  // that the console has just asked to cut.
  FInformations->SetReconnexionAutomatique(false);
  FModuleClient->Deconnecter();
}
