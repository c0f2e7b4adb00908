/*
 * Lets consoles read and change the relay's TCP and UDP communication settings, forwarding to the
 * activation object that holds them. GetInfos collects the settings, activation errors and TCP
 * state into two records without checking a right. Each setter goes through Activation(), which
 * checks the session's right before handing the object over, then makes a single change.
 */
#include "relay/administration/ServiceASConfCommunication.h"

TServiceASConfCommunication::TServiceASConfCommunication(
    TListeProxiesServicesInvocables& AListe,
    IPtr<IAccesseurLectureSessionCourante> AAccesseurSession,
    IPtr<IAdminActivationCommunication> AActivation)
    : TImplemente(AListe, std::move(AAccesseurSession)), FActivation(std::move(AActivation)) {}

void TServiceASConfCommunication::DeclarerProxy() {
  constexpr int32_t kAutorisations = 128;
  constexpr int32_t kAutorisationsLecture = 256;
  const IPtr<IInfoServiceInvocable> info =
      DecrireService<IServiceASConfCommunication>(kAutorisations);
  // Flagged apart from the rest of the service, by name, and before the proxy is created from this
  // description.
  info->ChercherMethode(u"GetInfos")->SetAutorisationsSpeciales(kAutorisationsLecture);
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceASConfCommunication>(
      info, kTypeClientTous, false));
}

// The right asked for is PeutConfigurerCommunication, not the PeutAdministrerApplicatif that
// guards the remote-administration settings. It is checked again at every change, so nothing is
// remembered from an earlier call.
IAdminActivationCommunication& TServiceASConfCommunication::Activation() {
  VerifierDroitAdministration(&IDroitAdministrationServeur::PeutConfigurerCommunication);
  return *FActivation;
}

void TServiceASConfCommunication::GetInfos(
    TypeParametresConfCommunication& AParametresConfCommunication,
    TypeEtatActivationCommunication& AEtatCommunication) {
  IAdminActivationCommunication& activation = *FActivation;
  // The whole record is replaced, so nothing the caller left in it survives. Each getter is a
  // separate call on the activation object, and the last activation errors travel beside the
  // settings they concern.
  AParametresConfCommunication = TypeParametresConfCommunication{
      .IPv6 = activation.GetIPv6(),
      .NomMachineAvecDomaine = activation.GetNomMachineAvecDomaine(),
      .PortTCP = activation.GetPortTCP(),
      .AdresseEcoute = activation.GetAdresseEcoute(),
      .ErreurActivationTCP = activation.GetErreurActivationTCP(),
      .ActiverUDP = activation.GetActiverUDP(),
      .PortUDP = activation.GetPortUDP(),
      .AdresseGroupeMulticast = activation.GetAdresseGroupeMulticast(),
      .ErreurActivationUDP = activation.GetErreurActivationUDP(),
  };
  // The state reports TCP alone; for UDP a console has the setting and the error text above.
  AEtatCommunication = TypeEtatActivationCommunication{.ActifTcp = activation.EstActif()};
}

void TServiceASConfCommunication::SetActiverUDP(bool AActiver) {
  // Needed only as an argument: the text ends with this call and the method returns nothing.
  // Activation errors are read through GetInfos.
  String message;
  Activation().ChangerActiverUDP(AActiver, message);
}

void TServiceASConfCommunication::SetPortUDP(uint16_t APortUDP) {
  String message;
  Activation().ChangerPortUDP(APortUDP, message);
}

void TServiceASConfCommunication::SetAdresseGroupeMulticast(const TBytes& AAdresse) {
  String message;
  Activation().ChangerAdresseGroupeMulticast(AAdresse, message);
}

void TServiceASConfCommunication::SetPortTCP(
    uint16_t APortTCP, const TypeContexteDepublication& AContexteDepublication) {
  // TCP port, IPv6 and listening address changes also carry the caller's AContexteDepublication,
  // passed on untouched; the UDP setters take none.
  Activation().ChangerPortTCP(APortTCP, AContexteDepublication);
}

void TServiceASConfCommunication::SetIPv6(bool AIPv6,
                                          const TypeContexteDepublication& AContexteDepublication) {
  String message;
  Activation().ChangerIPv6(AIPv6, AContexteDepublication, message);
}

void TServiceASConfCommunication::SetAdresseEcoute(
    const TBytes& AAdresseEcoute, const TypeContexteDepublication& AContexteDepublication) {
  // The address bytes are forwarded as received, an empty array included; their length is not
  // examined here.
  Activation().ChangerAdresseEcoute(AAdresseEcoute, AContexteDepublication);
}
