#pragma once

// A user session reduced to what identities and fillers use: the identity it owns, its state
// flags and its extensions.

#include "CommunProduits/Objets/Modele/DictionnaireExtensions.h"
#include "CommunProduits/Objets/Modele/Possede.h"
#include "CommunProduits/Securite/Droits/Qui.h"
#include "CommunProduits/Securite/Droits/SessionUtilisateur.h"

class TSessionUtilisateurEssai final : public TImplemente<TObjetInterfacable, ISessionUtilisateur> {
 public:
  KZ_CLASSE(TSessionUtilisateurEssai, TObjetInterfacable)

  TSessionUtilisateurEssai(TPossede<TQui> AQui, uint8_t ADrapeaux)
      : TImplemente(true), FQui(std::move(AQui)), FDrapeaux(ADrapeaux) {}

  TQui* GetQui() override { return FQui.get(); }
  uint8_t GetDrapeaux() override { return FDrapeaux; }
  void AjouterExtension(const TGUID& AGuid, const IPtr<IInterface>& AExtension) override {
    Extensions.AjouterExtension(AGuid, AExtension);
  }

  TDictionnaireExtensions Extensions;

 private:
  TPossede<TQui> FQui;
  const uint8_t FDrapeaux;
};
