/*
 * Publishes the endpoint's TCP settings as an invocable service and forwards each call to the
 * endpoint, keeping no settings of its own. Changes reach it through Gestion(), which checks the
 * session's right first; the read uses the endpoint reference directly.
 */
#include "relay/administration/ServiceASAdministrationDistance.h"

TServiceASAdministrationDistance::TServiceASAdministrationDistance(
    TListeProxiesServicesInvocables& AListe,
    IPtr<IAccesseurLectureSessionCourante> AAccesseurSession,
    IGestionAdministrationADistance& AGestion)
    : TImplemente(AListe, std::move(AAccesseurSession)), FGestion(AGestion) {}

void TServiceASAdministrationDistance::DeclarerProxy() {
  constexpr int32_t kAutorisations = 128;
  constexpr int32_t kAutorisationsLecture = 256;
  const IPtr<IInfoServiceInvocable> info =
      DecrireService<IServiceASAdministrationDistance>(kAutorisations);
  // The method is found by its name as text, so a rename in the interface must be repeated here.
  // Its flag is set before Publier, so the proxy is created from the finished description.
  info->ChercherMethode(u"GetParametresAdministration")
      ->SetAutorisationsSpeciales(kAutorisationsLecture);
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceASAdministrationDistance>(
      info, kTypeClientTous, false));
}

// Each changing method must obtain the endpoint here rather than from FGestion, or it would run
// without the check. No result is tested, so a refusal can stop the change only by raising.
IGestionAdministrationADistance& TServiceASAdministrationDistance::Gestion() {
  VerifierDroitAdministration(&IDroitAdministrationServeur::PeutAdministrerApplicatif);
  return FGestion;
}

void TServiceASAdministrationDistance::InitialiserParametres() {
  Gestion().InitialiserParametres();
}

void TServiceASAdministrationDistance::GetParametresAdministration(
    TypeParametresAdministrationDistance& AAdministrationDistance, TypeBlocsIp& ABlocsIpAutorisees,
    String& AMessage) {
  FGestion.GetParametresAdministration(AAdministrationDistance, ABlocsIpAutorisees, AMessage);
}

void TServiceASAdministrationDistance::SetParametresAdministration(bool AActiver,
                                                                   uint16_t APortTCP) {
  Gestion().SetParametresAdministration(AActiver, APortTCP);
}

void TServiceASAdministrationDistance::AffecterBlocsIpAutorisees(
    const TypeBlocsIp& ABlocsIpAutorisees) {
  Gestion().AffecterBlocsIpAutorisees(ABlocsIpAutorisees);
}
