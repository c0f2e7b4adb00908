#pragma once

// The services that serveur-appels publishes and client-appels calls, declared for both sides,
// and the server's implementation. Thread: the application's.

#include <functional>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Communication/Rappels/InterfacesCallbackStatut.h"
#include "CommunProduits/Communication/Services/ServiceInvocable.h"

KZ_DECLARER_EXCEPTION_SERIALISABLE(EErreurAppels, EExceptionSerialisable);

// InstallerCle alone is declared with 0x100: it travels under the built-in key, before the
// channel has its session key. EchoCompresse's frames are deflated (0x400). Mourir ends the
// server's process in the middle of the call.
// EchouerTraduit raises a resource string, which comes out in the caller's languages.
KZ_INTERFACE_INVOCABLE(
    IServiceAppels, "{1554EACD-F848-4C69-9030-6F634A3659E7}", IInterface, (Rien, void),
    (Echo, TBytes, (Const, TBytes, AOctets)), (EchoTexte, String, (Const, String, ATexte)),
    (Echouer, void, (Const, String, AMessage)), (EchouerEtranger, void, (Const, String, AMessage)),
    (InstallerCle, void, (Const, TBytes, ACle)), (Notifier, void, (Valeur, int32_t, ANombre)),
    (Lancer, void, (Const, IPtr<ICallbackStatutOperation>, ACallback),
     (Const, IPtr<IFabriqueProgression>, AFabrique)),
    (Mourir, void), (EchouerTraduit, void), (EchoCompresse, TBytes, (Const, TBytes, AOctets)));

// A call that keeps its caller waiting: Patienter answers once a line "liberer" reached the
// server's input or the server's clock passed ADelaiMaxMs. The server serves meanwhile, and such
// waits nest.
KZ_INTERFACE_INVOCABLE(IServiceAppelLent, "{9F8A839F-D9BD-49BD-AF3A-E23E86A331C5}", IInterface,
                       (Patienter, void, (Valeur, int32_t, ADelaiMaxMs)));

// What the server tells every client it knows: Signaler(1) ... Signaler(n) for Notifier(n).
KZ_INTERFACE_INVOCABLE(INotificationAppels, "{64A7251C-72C9-4F92-870C-CB574F89CD1B}", IInterface,
                       (Signaler, void, (Valeur, int32_t, AValeur)));

inline constexpr int32_t kAutorisationsCleInterne = 0x100;
inline constexpr int32_t kAutorisationsCompression = 0x400;

// The exception classes, the service declarations (the scripted login service's too) and the
// language annex data's class, once per process, on either side, after the program's modules.
void EnregistrerServicesAppels();

// The description the server publishes: InstallerCle with 0x100, EchoCompresse with 0x400 (its
// frames deflated), the other methods without.
IPtr<IInfoServiceInvocable> DescriptionServiceAppels();

// The server's image among AClient's peers: the server declares itself, and also the other clients
// it knows, and its own image is the one it declared. Null until the server declared it.
IPtr<IInterlocuteur> ImageServeurAppels(TInterlocuteur& AClient);

// A random session key sent to the server under the built-in key, then installed on this side of
// the channel to AImage.
void InstallerCleSessionAppels(IServiceAppels& AService, const IPtr<IInterlocuteur>& AImage);

// The notification proxy of INotificationAppels on AServeur's invokers: what they are told goes to
// every client AServeur knows.
void DeclarerNotificationsAppels(TInterlocuteur& AServeur);

class TServiceAppels : public TImplemente<TServiceInvocable, IServiceAppels> {
 public:
  KZ_CLASSE(TServiceAppels, TServiceInvocable)

  // AServeur is the interlocutor whose list publishes the service: it holds the service, so it
  // outlives it. Notifier goes through its notification proxy (DeclarerNotificationsAppels).
  explicit TServiceAppels(TInterlocuteur& AServeur);

  void Rien() override {}
  TBytes Echo(const TBytes& AOctets) override { return AOctets; }
  TBytes EchoCompresse(const TBytes& AOctets) override { return AOctets; }
  String EchoTexte(const String& ATexte) override { return ATexte; }
  void Echouer(const String& AMessage) override;
  void EchouerEtranger(const String& AMessage) override;
  void InstallerCle(const TBytes& ACle) override;
  void Notifier(int32_t ANombre) override;
  void Lancer(const IPtr<ICallbackStatutOperation>& ACallback,
              const IPtr<IFabriqueProgression>& AFabrique) override;
  [[noreturn]] void Mourir() override;
  void EchouerTraduit() override;

  // The asynchronous work that Lancer left, run by the program's loop after the call's answer.
  bool TravailEnAttente() const { return !FTravaux.empty(); }
  void Travailler();

 protected:
  void DeclarerProxy() override;

 private:
  TInterlocuteur& FServeur;
  std::vector<std::function<void()>> FTravaux;
};
