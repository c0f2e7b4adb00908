/*
 * Puts access checks in front of the relay's connection-security object and publishes the service
 * to remote callers. Reading a mode needs a session, and changing anything needs the
 * administration right, checked before the call is forwarded. The object behind FBlackListage
 * holds the state; this class keeps none of its own.
 */
#include "relay/securite/ServiceSecuriteServeurTCP.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Communication/Services/ProxyGeneriqueServiceInvocable.h"

// Text of the journal entry written once the blacklist has been cleared.
KZ_CHAINE_RESSOURCE(ServiceSecuriteServeurTCP, DeblocageIpSuspendues,
                    u"Déblocage des IP suspendues");
KZ_CHAINE_RESSOURCE(ServiceSecuriteServeurTCP, EchecDeblocageIpSuspendues,
                    u"Echec lors du déblocage des IP suspendues (%s)");

// Methods are found by their text name, so renaming one of these in the interface means changing
// the string here too. The flags are set on the description before it is handed to the proxy that
// gets published.
void TServiceSecuriteServeurTCP::DeclarerProxy() {
  // The readers a console calls before any login: no session key exists yet.
  constexpr int32_t kSansSessionChiffreCompresse = 0x1100;
  // This is one of the two bits of 0x1100; GetNiveauSecurite gets it without the 0x1000 bit that
  // the other three readers carry.
  constexpr int32_t kSansSession = 0x100;
  IPtr<IInfoServiceInvocable> info = DecrireService<IServiceSecuriteServeurTCP>(0);
  for (const StringView methode :
       {u"GetListePostesConnectes", u"GetDatesSaturation", u"GetParametres"})
    info->ChercherMethode(methode)->SetAutorisationsSpeciales(kSansSessionChiffreCompresse);
  info->ChercherMethode(u"GetNiveauSecurite")->SetAutorisationsSpeciales(kSansSession);
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceSecuriteServeurTCP>(
      info, kTypeClientTous, false));
}

// The two mode readers check the session themselves, as they are not among the methods given
// special flags in DeclarerProxy.
bool TServiceSecuriteServeurTCP::GetModePasDeBlackListage() {
  VerifierSession();
  return FBlackListage->GetModePasDeBlackListage();
}

bool TServiceSecuriteServeurTCP::GetModeBlackListageMachine() {
  VerifierSession();
  return FBlackListage->GetModeBlackListageMachine();
}

// As in every method here that changes something, the right is checked first, so a refusal leaves
// the settings untouched.
void TServiceSecuriteServeurTCP::SetModePasDeBlackListage(bool AValeur) {
  VerifierDroitAdministrer();
  FBlackListage->SetModePasDeBlackListage(AValeur);
}

void TServiceSecuriteServeurTCP::SetModeBlackListageMachine(bool AValeur) {
  VerifierDroitAdministrer();
  FBlackListage->SetModeBlackListageMachine(AValeur);
}

void TServiceSecuriteServeurTCP::SetNiveauSecurite(int32_t ANiveauSecurite) {
  VerifierDroitAdministrer();
  FBlackListage->SetNiveauSecurite(ANiveauSecurite);
}

void TServiceSecuriteServeurTCP::SetOptionsSecurite(bool AFiltrageDesApplications,
                                                    bool AGererParInterdiction) {
  VerifierDroitAdministrer();
  FBlackListage->SetOptionsSecurite(AFiltrageDesApplications, AGererParInterdiction);
}

void TServiceSecuriteServeurTCP::SetInterdictionApplication(
    const TypeParametreInterdictionApplication& AInterdictionApplication) {
  VerifierDroitAdministrer();
  FBlackListage->SetInterdictionApplication(AInterdictionApplication);
}

void TServiceSecuriteServeurTCP::SetBlocsIpBlacklistage(
    const TypeBlocsIpBlacklistage& ABlocsIpBlacklistage) {
  VerifierDroitAdministrer();
  FBlackListage->SetBlocsIpBlacklistage(ABlocsIpBlacklistage);
}

void TServiceSecuriteServeurTCP::EffacerBlackList() {
  // Checked outside the rewrapping: a refused right reaches the console as it is.
  VerifierDroitAdministrer();
  try {
    FBlackListage->EffacerBlackList();
    // The entry is written after the clearing, so a clearing that raises leaves no trace of
    // success in the journal.
    FJournalEvenements->AjouterEvenement(
        {u"HIST", u"SECURITE"}, 0,
        ChargerChaine(ServiceSecuriteServeurTCP_RS_DeblocageIpSuspendues));
  } catch (const Exception& e) {
    // The original message takes the place of %s. Only Exception and the types derived from it are
    // rewrapped; others pass through unchanged.
    throw Exception(Format(ChargerChaine(ServiceSecuriteServeurTCP_RS_EchecDeblocageIpSuspendues),
                           {e.Message()}));
  }
}

// The one place that names the right required, given as a pointer to the method that answers for
// it. All the changing operations go through here.
void TServiceSecuriteServeurTCP::VerifierDroitAdministrer() {
  VerifierDroitAdministration(&IDroitAdministrationServeur::PeutAdministrerApplicatif);
}
