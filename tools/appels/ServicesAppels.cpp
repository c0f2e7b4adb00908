/*
 * Registers the service interfaces that both ends use, lets a client find the server and key its
 * channel, and carries out the server's test service. Registration comes first at either end,
 * before its services or connection are made. The client sends the key through the service, whose
 * method works out the channel from the caller's itinerary, then sets it on its own side. Launched
 * work is only queued during the call; the server's loop runs it later.
 */
#include "tools/appels/ServicesAppels.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <stdexcept>

#include "CommunProduits/Application/Traduction/GestionDonneesAnnexesPreferencesLinguistiques.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Communication/Connecteurs/ClesCanaux.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Rappels/EnregistrementRappels.h"
#include "CommunProduits/Securite/Droits/ServiceASAuthentification.h"

KZ_CHAINE_RESSOURCE(ServicesAppels, EchecTraduit, u"Le service a échoué à dessein.");

void EnregistrerServicesAppels() {
  // The static's initializer runs once, even with several threads calling, so repeated calls cost
  // nothing and register nothing twice.
  static const bool enregistre = [] {
    EnregistrerClassesRappels();
    EExceptionSerialisable::DeclarerMetaInfoClasse<EErreurAppels>();
    TRegistreServicesInvocables::Enregistrer<IServiceAppels>();
    TRegistreServicesInvocables::Enregistrer<INotificationAppels>();
    TRegistreServicesInvocables::Enregistrer<IServiceAppelLent>();
    TRegistreServicesInvocables::Enregistrer<IServiceASAuthentification>();
    EnregistrerGestionDonneesAnnexesPreferencesLinguistiques();
    return true;
  }();
  (void)enregistre;
}

IPtr<IInfoServiceInvocable> DescriptionServiceAppels() {
  auto info = CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
      KzDeclarationDe<IServiceAppels>::Declaration(), 0);
  // Methods are looked up by name, so renaming one in the interface means changing the string
  // here.
  info->ChercherMethode(u"InstallerCle")->SetAutorisationsSpeciales(kAutorisationsCleInterne);
  info->ChercherMethode(u"EchoCompresse")->SetAutorisationsSpeciales(kAutorisationsCompression);
  return info;
}

// Takes the first image declared by the very interlocutor it stands for, passing over images that
// another one declared; null while there is none, which lets a caller poll with it.
IPtr<IInterlocuteur> ImageServeurAppels(TInterlocuteur& AClient) {
  for (const IPtr<IInterlocuteur>& interlocuteur : AClient.GetInterlocuteursAccessibles())
    if (interlocuteur->EstImage() &&
        interlocuteur->GetIdInterlocuteurDeclarant() == interlocuteur->GetIdInterlocuteurOrig())
      return interlocuteur;
  return nullptr;
}

// Makes a fresh 32-byte key, keeping the low 8 bits of one random draw per byte. The server is
// called first: if that call raises, this side does not set the key.
void InstallerCleSessionAppels(IServiceAppels& AService, const IPtr<IInterlocuteur>& AImage) {
  std::random_device aleatoire;
  TBytes cle(32);
  for (uint8_t& octet : cle) octet = static_cast<uint8_t>(aleatoire());
  AService.InstallerCle(cle);
  DefinirCleCanalOuErreur(AImage, cle);
}

void DeclarerNotificationsAppels(TInterlocuteur& AServeur) {
  const IPtr<IProxyServiceInvocable> proxy =
      TProxyGeneriqueServiceInvocable::CreerPour<INotificationAppels>(
          CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
              KzDeclarationDe<INotificationAppels>::Declaration(), 0),
          kTypeClientTous, true);
  proxy->SetInvocateur(InstancierInvocateurNotification(
      IPtr<IInterlocuteur>(static_cast<IInterlocuteur*>(&AServeur)), kTypeClientTous));
  // Notifier gets its invoker from this same manager.
  AServeur.GetGestionnaireInvocateursMultiples().AjouterProxy(proxy, apiInvocateurDelencheProxy);
}

TServiceAppels::TServiceAppels(TInterlocuteur& AServeur)
    : TImplemente(AServeur.GetListeProxies()), FServeur(AServeur) {}

void TServiceAppels::DeclarerProxy() {
  Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceAppels>(DescriptionServiceAppels(),
                                                                     kTypeClientTous, false));
}

void TServiceAppels::Echouer(const String& AMessage) { throw EErreurAppels(AMessage); }

// Raises a standard exception, outside the registered EErreurAppels class that the two other
// failures use.
void TServiceAppels::EchouerEtranger(const String& AMessage) {
  throw std::out_of_range(EnUtf8(AMessage));
}

void TServiceAppels::EchouerTraduit() {
  throw EErreurAppels(ChargerChaine(ServicesAppels_RS_EchecTraduit));
}

void TServiceAppels::InstallerCle(const TBytes& ACle) {
  // The caller's own channel, the first of its itinerary: its owner is the interlocutor just after
  // it, a relay the caller came through, or this one when the channel ends here. The library finds
  // the last channel of an itinerary: it is given the itinerary cut after that owner.
  const TGUID appelant = FServeur.GetIdSourceRequeteEnCours();
  TypeItineraire itineraire = FServeur.GetItineraire(appelant);
  const auto canal = std::ranges::find_if(
      itineraire, [](const TypeInfoEtapeItineraire& AEtape) { return !AEtape.EstInterlocuteur; });
  // With the channel at index 1 of six steps, the cut falls at 1 + 3 = 4 and steps 0 to 3 stay.
  // The minimum stops it at the end: of three steps, 1 + 2 = 3 and nothing goes, nor does anything
  // when no channel was found.
  itineraire.erase(canal + std::min<std::ptrdiff_t>(3, itineraire.end() - canal), itineraire.end());
  TGUID proprietaire;
  if (!IdentifierCanalAChiffrer(FServeur.GetIdentifiant(), itineraire, proprietaire))
    throw Exception(u"Le canal de communication à chiffrer n'a pas pu être identifié.");
  FServeur.EnvoyerCleCanal(FServeur.GetIdentifiant(), appelant, proprietaire, ACle);
}

void TServiceAppels::Notifier(int32_t ANombre) {
  const IPtr<INotificationAppels> tous = FServeur.GetGestionnaireInvocateursMultiples()
                                             .GetInvocateur<INotificationAppels>()
                                             ->GetInvocateurDe<INotificationAppels>();
  // The numbers sent run from 1 to ANombre, in order; 0 or less sends nothing.
  for (int32_t i = 1; i <= ANombre; ++i) tous->Signaler(i);
}

void TServiceAppels::Lancer(const IPtr<ICallbackStatutOperation>& ACallback,
                            const IPtr<IFabriqueProgression>& AFabrique) {
  // The work is done after the answer, as an asynchronous service does it: the callback and the
  // factory are proxies of the caller's objects, released when the work ends.
  FTravaux.push_back([ACallback, AFabrique] {
    // Either argument may be null. The gauge, when there is one, reaches 100 before success is
    // signalled.
    if (AFabrique) {
      const IPtr<IProgression> jauge = AFabrique->Creer({}, u"Travail");
      jauge->SetValeurMin(0);
      jauge->SetValeurMax(100);
      jauge->SetValeur(100);
    }
    if (ACallback) ACallback->SignalerSucces();
  });
}

void TServiceAppels::Mourir() {
  // The server dies with the call unanswered, as a killed process does.
  kill(getpid(), SIGKILL);
  // 137 is 128 + 9, the status a shell reports for a process ended by SIGKILL.
  _exit(137);
}

void TServiceAppels::Travailler() {
  std::vector<std::function<void()>> travaux;
  // The swap empties FTravaux before the jobs run: one that leads to another Lancer adds to the
  // next round instead of altering the list being walked. The end of the batch releases the
  // captured callbacks and factories.
  travaux.swap(FTravaux);
  for (const std::function<void()>& travail : travaux) travail();
}
