/*
 * Reads a relay's publication settings into copies held by the console, and sends changes straight
 * to the relay's service. The setters leave the copies alone: a new value shows only after the
 * next Actualiser. The TCP port and IPv6 setters share a loop that can question the user and call
 * again, while the UDP and multicast ones make a single call whose errors reach the caller.
 */
#include "console/application/GestionASConfCommunication.h"

#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/ServicesServeur/ErreursServeur.h"

TGestionASConfCommunication::TGestionASConfCommunication(TGestionServeurAdministre& AEntite)
    : TImplemente(false),
      FMessageChangementPort(
          u"Pour changer de port d'écoute, le relais doit désactiver puis se réactiver sur le "
          u"nouveau port."),
      FEntite(AEntite) {}

void TGestionASConfCommunication::Actualiser() {
  IPtr<IInterface> service;
  if (!FEntite.TryGetService(IServiceASConfCommunication::IID, service)) return;
  TypeParametresConfCommunication parametres;
  TypeEtatActivationCommunication etat;
  As<IServiceASConfCommunication>(service)->GetInfos(parametres, etat);
  FParametres = std::move(parametres);
  FEtatCommunication = etat;
}

template <class TDepublier>
void TGestionASConfCommunication::DepublierAvecConfirmation(TDepublier ADepublier) {
  TypeContexteDepublication contexte =
      TypeContexteDepublication::Create(MDA_ArretFonctionServeur, true, true);
  // Each refusal is asked about once; a Yes drops the only check that refuses, so the loop ends.
  while (true) {
    try {
      ADepublier(contexte);
      return;
    } catch (const EErreurArretMiseEnServiceClientsConnectes& e) {
      // Stops a service that still refuses with the check already off; without this test the same
      // question would come back at each pass.
      if (!contexte.VerifierClients) return;
      const String question = FMessageChangementPort + u"\r\n" + e.Message();
      if (ConfirmationSimple(question, String()) != mrOui) return;
      contexte.VerifierClients = false;
    } catch (const std::exception&) {
      return;
    }
  }
}

void TGestionASConfCommunication::SetPortTCP(uint16_t APortTCP) {
  // Looked up before the loop, so that a missing service raises to the caller instead of being
  // dropped with the failures of the call itself.
  const auto service = FEntite.GetService<IServiceASConfCommunication>();
  DepublierAvecConfirmation([&](const TypeContexteDepublication& AContexte) {
    service->SetPortTCP(APortTCP, AContexte);
  });
}

void TGestionASConfCommunication::SetIPv6(bool AIPv6) {
  const auto service = FEntite.GetService<IServiceASConfCommunication>();
  DepublierAvecConfirmation(
      [&](const TypeContexteDepublication& AContexte) { service->SetIPv6(AIPv6, AContexte); });
}

void TGestionASConfCommunication::SetActiverUDP(bool AActiver) {
  FEntite.GetService<IServiceASConfCommunication>()->SetActiverUDP(AActiver);
}

void TGestionASConfCommunication::SetPortUDP(uint16_t APortUDP) {
  FEntite.GetService<IServiceASConfCommunication>()->SetPortUDP(APortUDP);
}

void TGestionASConfCommunication::SetAdresseGroupeMulticast(const TBytes& AAdresse) {
  FEntite.GetService<IServiceASConfCommunication>()->SetAdresseGroupeMulticast(AAdresse);
}
