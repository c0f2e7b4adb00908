#pragma once

// The base of the connection state machines: what they share with the program (their information
// object), where they report network events, and their application disconnection handler.
// Application thread.

#include <cstdint>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Securite/Droits/ModeDeconnexionApplicatif.h"
#include "relay/connexions/NotifieursMessagesServeur.h"
#include "relay/lien/InformationsMachineAEtats.h"

class IGestionDeconnexionApplicatif : public IInterface {
 public:
  static constexpr TGUID IID{"{0C43B79B-5126-47E0-9DD0-6815B91E8C85}"};
  using Parent = IInterface;

  // ACouper drops the connection first.
  virtual void Deconnecter(TypeModeDeconnexionApplicatif AMode, int64_t ADelaiMs, bool ACouper,
                           StringView ATexte1, StringView ATexte2) = 0;
};

class IMachineAEtatsBase : public IInterface {
 public:
  static constexpr TGUID IID{"{7DA79816-BBA1-4AD1-83C8-FE1783554405}"};
  using Parent = IInterface;

  virtual IPtr<IInformationsMachineAEtats> GetInformations() = 0;
  // To the machine's application disconnection handler.
  virtual void DeconnecterApplicatif(TypeModeDeconnexionApplicatif AMode, int64_t ADelaiMs,
                                     bool ACouper, StringView ATexte1, StringView ATexte2) = 0;
  virtual void LibererEtats() = 0;
};

// Is: IMachineAEtatsBase or one derived from it first, then the machine's other interfaces.
template <class... Is>
class TMachineAEtatsBase : public TImplemente<TObjetInterfacable, Is...> {
 public:
  // ANotifieur may be null: the events then go nowhere.
  TMachineAEtatsBase(IPtr<IInformationApplication> AInformationApplication,
                     IPtr<IInformationsMachineAEtats> AInformations,
                     IPtr<IGestionMessagesEvenementsReseau> ANotifieur)
      : TImplemente<TObjetInterfacable, Is...>(true),
        FInformationApplication(std::move(AInformationApplication)),
        FInformations(std::move(AInformations)),
        FNotifieur(std::move(ANotifieur)) {}

  IPtr<IInformationsMachineAEtats> GetInformations() override { return FInformations; }
  void DeconnecterApplicatif(TypeModeDeconnexionApplicatif AMode, int64_t ADelaiMs, bool ACouper,
                             StringView ATexte1, StringView ATexte2) override {
    if (FGestionDeconnexion)
      FGestionDeconnexion->Deconnecter(AMode, ADelaiMs, ACouper, ATexte1, ATexte2);
  }
  void LibererEtats() override {}

 protected:
  void SignalerEvenementReseau(const TypeInfosMessageReseau& AInfos) {
    if (FNotifieur) FNotifieur->SignalerEvenementReseau(AInfos);
  }

  const IPtr<IInformationApplication> FInformationApplication;
  const IPtr<IInformationsMachineAEtats> FInformations;
  const IPtr<IGestionMessagesEvenementsReseau> FNotifieur;
  // Set by the descendant's constructor.
  IPtr<IGestionDeconnexionApplicatif> FGestionDeconnexion;
};
