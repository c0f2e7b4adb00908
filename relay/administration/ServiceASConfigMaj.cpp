/*
 * Relays a console's update requests to the low-level client taken from AClientSvcMaj at
 * construction. Every remote method obtains that client through Client(), which checks the
 * session's right first, so a request without the right stops before the update client is touched.
 * No answer is cached here: a result or an output parameter comes from the client during the call.
 * DeclarerProxy publishes the interface to consoles.
 */
#include "relay/administration/ServiceASConfigMaj.h"

// AClientSvcMaj must not be null, since it is dereferenced here. What is kept is its low-level
// client, not AClientSvcMaj itself.
TServiceASConfigMaj::TServiceASConfigMaj(TListeProxiesServicesInvocables& AListe,
                                         IPtr<IAccesseurLectureSessionCourante> AAccesseurSession,
                                         const IPtr<IClientSvcMaj>& AClientSvcMaj)
    : TImplemente(AListe, std::move(AAccesseurSession)),
      FClientBasNiveau(AClientSvcMaj->GetClientBasNiveau()) {}

void TServiceASConfigMaj::DeclarerProxy() {
  constexpr int32_t kAutorisations = 128;
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceASConfigMaj>(
      DecrireService<IServiceASConfigMaj>(kAutorisations), kTypeClientTous, false));
}

// The result of the check is not used, so a refusal can stop the caller only by an exception. A
// new remote method must go through here rather than use FClientBasNiveau directly.
IClientBasNiveauSvcMaj& TServiceASConfigMaj::Client() {
  VerifierDroitAdministration(&IDroitAdministrationServeur::PeutAdministrerApplicatif);
  return *FClientBasNiveau;
}

void TServiceASConfigMaj::GetInformations(TypeParamClientSvcMaj& AParam, bool& AConnecte,
                                          TypeVersion& AMeilleureVersion) {
  // One check serves the three reads below. They are separate calls to the client, not a single
  // snapshot.
  IClientBasNiveauSvcMaj& client = Client();
  AParam = client.GetParametres();
  AConnecte = client.EstConnecte();
  AMeilleureVersion = client.GetVersionCible();
}

void TServiceASConfigMaj::SetParam(const TypeParamClientSvcMaj& AParam) {
  Client().SetParametres(AParam);
}

void TServiceASConfigMaj::SetMeilleureVersion(const TypeVersion& AVersion) {
  Client().SetVersionCible(AVersion);
}

void TServiceASConfigMaj::ChercherDerniereVersionEx(bool AForcerInterrogation,
                                                    TypeVersion& AVersion) {
  AVersion = Client().ChercherDerniereVersion(AForcerInterrogation);
}

bool TServiceASConfigMaj::VersionDisponible(const TypeVersion& AVersion) {
  return Client().VersionDisponible(AVersion);
}

void TServiceASConfigMaj::TelechargerVersion(const TypeVersion& AVersion) {
  Client().TelechargerVersion(AVersion);
}

int32_t TServiceASConfigMaj::NombreAutresClientsDeMemeExecutable() {
  return Client().NombreAutresClientsDeMemeExecutable();
}

void TServiceASConfigMaj::InstallerVersion(const TypeVersion& AVersion) {
  Client().InstallerVersion(AVersion);
}

bool TServiceASConfigMaj::ServiceTelechargementAccessible() {
  return Client().ServiceTelechargementAccessible();
}

bool TServiceASConfigMaj::DroitDEcrireDans(const String& ACheminUnc) {
  return Client().DroitDEcrireDans(ACheminUnc);
}

String TServiceASConfigMaj::GetJournal(const String& ACategories, int32_t AIndiceJournal) {
  return Client().GetJournal(ACategories, AIndiceJournal);
}

bool TServiceASConfigMaj::ArretPossiblePourDemandeMaj(String& ARaisonRefus) {
  IClientBasNiveauSvcMaj& client = Client();
  // Cleared after the right has been checked and before the client is asked, so that text the
  // caller left in the string cannot pass for a reason of refusal.
  ARaisonRefus.clear();
  return client.ArretPossiblePourMaj(ARaisonRefus);
}

void TServiceASConfigMaj::Demarrer() { Client().Demarrer(); }

// There is no waiting loop here: the call lasts as long as Connecter does.
void TServiceASConfigMaj::AttendreConnexionServiceMaj() { Client().Connecter(); }

bool TServiceASConfigMaj::MajProgrammee(TypeProduitMorvane& AProduit,
                                        TypeGenreApplicationVesk& AGenreApp, TypeVersion& AVersion,
                                        int32_t& ANbSecondesAvantMaj,
                                        TypeNatureDelaiAvantMaj& ANatureDelai) {
  // The client fills the five output parameters. The right is checked before that, so a refused
  // call leaves them as the caller passed them.
  return Client().MajProgrammee(AProduit, AGenreApp, AVersion, ANbSecondesAvantMaj, ANatureDelai);
}
