/*
 * Runs the relay's client communication: the TCP connector for clients, the UDP signalling server
 * beside it, and their saved addresses and ports. The Set methods store a value and save the
 * settings, while the Changer methods wrap them in a stop and a restart so that the value takes
 * effect. Activer and Desactiver journal their outcome and tell the subscribers. A TCP failure is
 * raised to the caller, whereas a UDP failure is only reported and leaves TCP running.
 */
#include "relay/service/AdminActivationCommunication.h"

#include <exception>
#include <functional>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/TypeInfo/IdentifiantsValeurs.h"
#include "CommunProduits/ServicesServeur/ErreursServeur.h"
#include "CommunProduits/Transports/AdresseIp.h"
#include "CommunProduits/Transports/AdressesMulticast.h"
#include "relay/connexions/FournisseurIdentServiceBrx.h"
#include "relay/signalement/MessageSignalement.h"

namespace {

const std::vector<String> kCategorieHistorique{u"HIST"};

// An Exception gives its own message; any other standard exception has its what() text converted
// from UTF-8.
String MessageDe(const std::exception& AException) {
  if (const auto* e = dynamic_cast<const Exception*>(&AException)) return e->Message();
  return DepuisUtf8(AException.what());
}

// The message, then " : " and the inner exception's when it carries one.
String MessageAvecInterne(const std::exception& AException) {
  String message = MessageDe(AException);
  try {
    // Does nothing when no exception is nested. Otherwise it throws the inner one, caught just
    // below, so "A" wrapping "B" gives "A : B". Only one level is unfolded.
    std::rethrow_if_nested(AException);
  } catch (const std::exception& AInterne) {
    message += u" : " + MessageDe(AInterne);
  } catch (...) {
  }
  return message;
}

}  // namespace

// With an empty product name the label can keep a space at either end, hence the trimming.
String NomAffichageGenreApplication(TypeGenreApplicationVesk AGenre) {
  // The kind's label without a product name.
  String libelle = LibelleGenreApplication(AGenre, u"");
  while (!libelle.empty() && libelle.back() == u' ') libelle.pop_back();
  while (!libelle.empty() && libelle.front() == u' ') libelle.erase(0, 1);
  return libelle;
}

// The other members are built from FCreation, not from ACreation, which has been moved from by
// then; FCreation must therefore stay declared before them. The values set here are defaults that
// the stored settings can replace in the body.
TAdminActivationCommunication::TAdminActivationCommunication(TypeCreation ACreation)
    : TImplemente(true),
      FCreation(std::move(ACreation)),
      FAdmission(FCreation.Admission),
      FAdresseEcoute(4, 0),
      FAdresseEcouteIPv6(16, 0),
      FPortTCP(FCreation.PortTCP),
      FParamUdp(FCreation.PortUDP),
      FAbonnes(InstancierInvocateurMultiple(
          EntreeServiceInvocable<IAbonneGestionActivationCommunication>(), geiPoursuivre)) {
  FCreation.Stockage->LireParametresConnexion(FIPv6, FAdresseEcoute, FAdresseEcouteIPv6, FPortTCP,
                                              &FParamUdp);
}

TAdminActivationCommunication::~TAdminActivationCommunication() {
  try {
    // An exception leaving a destructor would end the process, so standard ones are absorbed.
    // Subscribers are not told of this stop.
    SortirDeService(true, false);
  } catch (const std::exception&) {
    // Nothing more can be done on the way out.
  }
}

IAbonneGestionActivationCommunication& TAdminActivationCommunication::Abonnes() {
  return *FAbonnes->GetInvocateurDe<IAbonneGestionActivationCommunication>();
}

void TAdminActivationCommunication::Journaliser(int32_t AStatut, const String& AMessage) {
  FCreation.Journal->AjouterEvenement(kCategorieHistorique, AStatut, AMessage);
}

// Saves the whole set of connection settings, whichever one has changed.
void TAdminActivationCommunication::Enregistrer() {
  FCreation.Stockage->EcrireParametresConnexion(FIPv6, FAdresseEcoute, FAdresseEcouteIPv6, FPortTCP,
                                                &FParamUdp);
}

bool TAdminActivationCommunication::EstActif() { return FCreation.ConnecteurClients->EstActif(); }

TBytes TAdminActivationCommunication::MessageSignalement() {
  IInformationApplication& information = *FCreation.Information;
  const TypeVersion version(information.GetVersionApplication(), 3, true);
  TypeDescriptionSignalement d;
  d.GenreProduit = IdentifiantValeur(information.GetProduit());
  d.GenreApplication = IdentifiantValeur(information.GetGenreApplication());
  d.GenreProcess = NomAffichageGenreApplication(information.GetGenreApplication());
  for (size_t i = 0; i < d.NumeroVersion.size(); ++i) d.NumeroVersion[i] = version.Numeros[i];
  d.StrVersion = information.NomEtVersion(4, 2);
  d.PaysDistribution = IdentifiantValeur(information.GetPaysDistribution());
  d.Host = NomCompletPosteMinuscules();
  // The port is fixed in the message when it is built, so a new TCP port is announced only after
  // the UDP server has been recreated, as Activer does.
  d.PortTcp = FPortTCP;
  return ConstruireMessageSignalement(d);
}

// Returns true when UDP is switched off as well, since there is nothing to start. AMessage is
// written only on failure, with the same text as FErreurUDP.
bool TAdminActivationCommunication::DemarrerUDP(String& AMessage) {
  FErreurUDP.clear();
  if (!FParamUdp.Actif()) return true;
  try {
    FServeurUdp = std::make_unique<TServeurSignalementUdp>(FParamUdp, FIPv6, MessageSignalement(),
                                                           FAdmission);
    FServeurUdp->Activer();
    return true;
  } catch (const std::exception& e) {
    // Drops the server that did not start, so that ArreterUDP later finds nothing to stop.
    FServeurUdp.reset();
    FErreurUDP = AMessage = MessageDe(e);
    return false;
  }
}

void TAdminActivationCommunication::ArreterUDP() {
  if (!FServeurUdp) return;
  FErreurUDP.clear();
  // Ownership moves to a local first, so FServeurUdp is already empty even if stopping raises.
  const std::unique_ptr<TServeurSignalementUdp> serveur = std::move(FServeurUdp);
  serveur->Desactiver();
}

void TAdminActivationCommunication::SortirDeService(bool AJournaliser, bool AConserverSessions) {
  if (!AConserverSessions) FCreation.Clients->SupprimerSessions();
  // Read before the connector is switched off; afterwards it could no longer tell whether there
  // was a stop to journal.
  const bool actif = EstActif();
  FCreation.ConnecteurClients->Activer(false);
  if (AJournaliser && actif) Journaliser(0, FCreation.Textes.Desactivation);
  ArreterUDP();
}

// Always stops what is running before starting, so it also serves as a restart. AConserverSessions
// lets the sessions survive that stop.
void TAdminActivationCommunication::Activer(bool AConserverSessions) {
  FErreurTCP.clear();
  FErreurUDP.clear();
  try {
    // The stop is not journaled here, as it is only a step of the activation.
    SortirDeService(false, AConserverSessions);
    TAdresseSocket adresse;
    adresse.Famille = FIPv6 ? kFamilleIPv6 : kFamilleIPv4;
    if (FIPv6)
      std::copy(FAdresseEcouteIPv6.begin(), FAdresseEcouteIPv6.end(), adresse.OctetsIPv6());
    else
      std::copy(FAdresseEcoute.begin(), FAdresseEcoute.end(), adresse.OctetsIPv4());
    adresse.DefinirPort(FPortTCP);
    // The connector receives its address while it is off, between the stop above and the
    // activation below.
    FCreation.ConnecteurClients->SetAdresse(adresse);
    FCreation.ConnecteurClients->Activer(true);
    Journaliser(0, Format(FCreation.Textes.Activation, {FPortTCP}));
    String erreurUdp;
    // A failed UDP start does not undo the activation: the subscribers are still told it is
    // active, and the failure is journaled afterwards with status 2.
    const bool udp = DemarrerUDP(erreurUdp);
    Abonnes().SurChangementActivation(true);
    if (!udp) Journaliser(2, Format(FCreation.Textes.EchecActivation, {erreurUdp}));
  } catch (const std::exception& e) {
    // Also reached when journaling or notifying fails after the connector has started. The error
    // is kept in FErreurTCP, journaled, then raised again.
    FErreurTCP = MessageAvecInterne(e);
    Journaliser(2, Format(FCreation.Textes.EchecActivation, {FErreurTCP}));
    throw;
  }
}

void TAdminActivationCommunication::Desactiver(const TypeContexteDepublication& AContexte) {
  try {
    // The checks come before any change, so a refusal leaves the communication running.
    if (AContexte.VerifierModeExclusif) FCreation.ConditionsArret->ControlerModeExclusif(AContexte);
    if (AContexte.VerifierClients) FCreation.ConditionsArret->ControlerClients();
    // The announcement must precede SortirDeService, which removes the sessions.
    if (AContexte.Motif != MDA_Aucun)
      FCreation.Clients->AnnoncerDeconnexionImminente(AContexte.Motif);
    SortirDeService(true, false);
    Abonnes().SurChangementActivation(false);
  } catch (const EErreurArretMiseEnServiceClientsConnectes&) {
    // Connected clients are a refusal rather than a failure, so this goes to the caller without a
    // journal entry. The clause must stay ahead of the general one, which would otherwise take it.
    throw;
  } catch (const std::exception& e) {
    Journaliser(2, Format(FCreation.Textes.EchecDesactivation, {MessageDe(e)}));
    throw;
  }
}

void TAdminActivationCommunication::DesactiverSiActif(const TypeContexteDepublication& AContexte) {
  if (EstActif()) Desactiver(AContexte);
}

void TAdminActivationCommunication::DeconnecterClientSession(const TGUID& ACleSession) {
  FCreation.Clients->DeconnecterClientSession(ACleSession);
}

String TAdminActivationCommunication::GetNomMachineAvecDomaine() {
  return NomCompletPosteMinuscules();
}

void TAdminActivationCommunication::SetActiverUDP(bool AActiver) {
  FParamUdp.SetActif(AActiver);
  Enregistrer();
}

// Applies a UDP setting with the server stopped, then starts it again. Returns true when the
// restart failed, the opposite of DemarrerUDP, with the reason in AMessage. If the change itself
// raises, the server stays stopped.
bool TAdminActivationCommunication::ChangerUDP(const std::function<void()>& AChangement,
                                               String& AMessage) {
  ArreterUDP();
  AChangement();
  return !DemarrerUDP(AMessage);
}

bool TAdminActivationCommunication::ChangerActiverUDP(bool AActiver, String& AMessage) {
  // Capturing by reference is sound here because ChangerUDP runs the function before returning.
  return ChangerUDP([&] { SetActiverUDP(AActiver); }, AMessage);
}

void TAdminActivationCommunication::SetPortUDP(uint16_t APort) {
  FParamUdp.SetPort(APort);
  Enregistrer();
}

bool TAdminActivationCommunication::ChangerPortUDP(uint16_t APort, String& AMessage) {
  return ChangerUDP([&] { SetPortUDP(APort); }, AMessage);
}

// Each family keeps its own group address, so switching IPv6 on and off loses neither.
TBytes TAdminActivationCommunication::GetAdresseGroupeMulticast() {
  return FIPv6 ? FParamUdp.AdresseMulticastIPv6() : FParamUdp.AdresseMulticastIPv4();
}

void TAdminActivationCommunication::SetAdresseGroupeMulticast(const TBytes& AAdresse) {
  if (FIPv6) {
    // Checked against the family in use before being stored, so a rejected address is never saved.
    VerifierAdresseMulticastIPv6(AAdresse);
    FParamUdp.SetAdresseMulticastIPv6(AAdresse);
  } else {
    VerifierAdresseMulticastIPv4(AAdresse);
    FParamUdp.SetAdresseMulticastIPv4(AAdresse);
  }
  Enregistrer();
}

bool TAdminActivationCommunication::ChangerAdresseGroupeMulticast(const TBytes& AAdresse,
                                                                  String& AMessage) {
  return ChangerUDP([&] { SetAdresseGroupeMulticast(AAdresse); }, AMessage);
}

void TAdminActivationCommunication::SetPortTCP(uint16_t APort) {
  // An unchanged port saves a write of the settings file.
  if (APort == FPortTCP) return;
  FPortTCP = APort;
  Enregistrer();
}

// The stop comes first because it can be refused, in which case the old port stays. The
// communication is started at the end even if it was not active before.
void TAdminActivationCommunication::ChangerPortTCP(uint16_t APort,
                                                   const TypeContexteDepublication& AContexte) {
  DesactiverSiActif(AContexte);
  SetPortTCP(APort);
  Activer(false);
}

void TAdminActivationCommunication::SetIPv6(bool AIPv6) {
  if (AIPv6 == FIPv6) return;
  FIPv6 = AIPv6;
  Enregistrer();
  // Changing family changes which of the two stored addresses is in use, so subscribers are told
  // of it as an address change.
  Abonnes().SurChangementAdresseEcoute(GetAdresseEcoute());
}

bool TAdminActivationCommunication::ChangerIPv6(bool AIPv6,
                                                const TypeContexteDepublication& AContexte,
                                                String& AMessage) {
  DesactiverSiActif(AContexte);
  // Needed even when the TCP side was inactive: the server is built with the family, so one
  // already running must be replaced.
  ArreterUDP();
  SetIPv6(AIPv6);
  // The returned result comes from this start. Activer then stops the server and starts it again
  // along with TCP.
  const bool echecUdp = !DemarrerUDP(AMessage);
  Activer(false);
  return echecUdp;
}

void TAdminActivationCommunication::SetAdresseEcoute(const TBytes& AAdresse) {
  if (FIPv6)
    VerifierTailleIPv6(AAdresse);
  else
    VerifierTailleIPv4(AAdresse);
  // A reference, so the assignment below updates the address of the family in use and leaves the
  // other alone.
  TBytes& actuelle = FIPv6 ? FAdresseEcouteIPv6 : FAdresseEcoute;
  // An identical address causes neither a save nor a notification.
  if (ComparerAdressesIp(AAdresse, actuelle) == 0) return;
  actuelle = AAdresse;
  Enregistrer();
  Abonnes().SurChangementAdresseEcoute(AAdresse);
}

void TAdminActivationCommunication::ChangerAdresseEcoute(
    const TBytes& AAdresse, const TypeContexteDepublication& AContexte) {
  // Same order as for the port: a refused stop raises before the address is touched.
  DesactiverSiActif(AContexte);
  SetAdresseEcoute(AAdresse);
  Activer(false);
}
