/*
 * Builds a live socket client for the relay tests. The constructor activates the connector, polls
 * until the relay's image is reachable, then loads that image's proxies into the client's own
 * invoker manager, so each incoming notice ends as a text line in Notices. The destructor undoes
 * this in reverse, unloading the proxies before it closes the interlocutor. Tests compare the
 * recorded lines, which keep the order of arrival.
 */
#pragma once

// A product client connected to a relay over TCP, which hears the relay's disconnection notices
// through the relay's notification proxies.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Communication/Connecteurs/ConnecteurClientSocket.h"
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"
#include "CommunProduits/Communication/Intermediaires/InterlocuteurServiceCommunication.h"
#include "relay/utilisateurs/InterfacesServeurPrincipal.h"

class TNoticesDeconnexionEssai final : public TImplemente<TObjetInterfacable, INotifCSDeconnexion> {
 public:
  KZ_CLASSE(TNoticesDeconnexionEssai, TObjetInterfacable)
  TNoticesDeconnexionEssai() : TImplemente(true) {}
  // std::to_string promotes the uint8_t to int, so mode 3 is recorded as "imminente 3" and not as
  // a control character.
  void SurDeconnexionImminente(uint8_t AMode) override {
    Lignes.push_back("imminente " + std::to_string(AMode));
  }
  void SurNotificationBlacklistage(uint8_t AMode, int64_t ADelai) override {
    Lignes.push_back("blacklistage " + std::to_string(AMode) + " " + std::to_string(ADelai));
  }
  std::vector<std::string> Lignes;
};

class TClientRelaisEssai {
 public:
  using TypeAttendre = std::function<void(const std::function<bool()>& AAtteinte)>;

  // Connected, the relay's image found and its proxies loaded, each waited for with AAttendre.
  // AVersion: the client's, of the relay's vintage.
  TClientRelaisEssai(const IPtr<IAttente>& AAttente, const TAdresseSocket& AAdresse,
                     const TypeAttendre& AAttendre, const TypeVersion& AVersion = {2026, 2, 6}) {
    const auto information = CreerReference<IInformationApplication, TInformationApplication>(
        u"QOV", TypeProduitMorvane::PKW_QOV, TypeGenreApplicationVesk::GAI_Client,
        AVersion, TypePlateforme::win64, TypePaysDistribution::FRANCE,
        kSourceEnvironnementAucune);
    Interlocuteur = CreerReference<TInterlocuteurServiceCommunication>(
        1,
        CreerReference<IConnecteurServiceCommunication, TConnecteurClientSocket>(
            AAttente, AAdresse,
            CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
                2, AAttente, nullptr),
            17),
        TUtilitaireInfoProtection::ConstruireInfoStd(*information), false, nullptr, nullptr);
    Interlocuteur->ActiverConnecteur(true);
    // The condition stores the image as it polls, so the field holds the result of the last poll.
    // It stays null if the wait gives up, and the proxies are then not loaded.
    AAttendre([&] { return (FImageRelais = ImageRelais()) != nullptr; });
    if (!FImageRelais) return;
    // The subscriber goes in before the proxies are loaded, so that a notice arriving straight
    // after the loading already has a recipient.
    FParent.GetInvocateur<INotifCSDeconnexion>()->Ajouter(
        IPtr<IInterface>(Notices->CommeInterface()));
    FImageRelais->ChargerProxies(&FParent);
  }
  ~TClientRelaisEssai() {
    if (FImageRelais) FImageRelais->DechargerProxies(&FParent);
    Interlocuteur->Fermer();
  }
  TClientRelaisEssai(const TClientRelaisEssai&) = delete;
  TClientRelaisEssai& operator=(const TClientRelaisEssai&) = delete;

  // Tells whether the constructor found the relay; it stays true after a later loss of the
  // connection, unlike Connecte(), which searches again.
  bool Pret() const { return FImageRelais != nullptr; }
  // Whether the relay is still reachable.
  bool Connecte() { return ImageRelais() != nullptr; }

  const IPtr<TNoticesDeconnexionEssai> Notices = CreerReference<TNoticesDeconnexionEssai>();
  IPtr<TInterlocuteurServiceCommunication> Interlocuteur;

 private:
  // Returns the first image whose declaring id equals its original id, that is, one that speaks
  // for itself and was not declared by another interlocutor; null if there is none.
  IPtr<IInterlocuteur> ImageRelais() {
    for (const IPtr<IInterlocuteur>& image : Interlocuteur->GetInterlocuteursAccessibles())
      if (image->EstImage() && image->GetIdInterlocuteurDeclarant() == image->GetIdInterlocuteurOrig())
        return image;
    return nullptr;
  }

  TGestionnaireInvocateursMultiplesCS FParent;
  IPtr<IInterlocuteur> FImageRelais;
};
