#pragma once

// Subscribers of a test notification interface that record, in one shared journal, who was called
// with what.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInvocateursMultiples.h"
#include "CommunProduits/Communication/ModuleCommunication.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "tests/Support/Support.h"

namespace InvocateursEssai {

KZ_INTERFACE_INVOCABLE(INotificationMultiple, "{8C2D4E6F-1A3B-4C5D-9E8F-0A1B2C3D4E5F}", IInterface,
                       (Signaler, void, (Valeur, int32_t, AValeur), (Const, String, ATexte)));

class TAbonneEssai : public TImplemente<TObjetInterfacable, INotificationMultiple> {
 public:
  KZ_CLASSE(TAbonneEssai, TObjetInterfacable)

  TAbonneEssai(std::vector<std::string>& AJournal, std::string ANom)
      : TImplemente(true), FJournal(AJournal), FNom(std::move(ANom)) {}

  void Signaler(int32_t AValeur, const String& ATexte) override {
    FJournal.push_back(FNom + ":" + std::to_string(AValeur) + EnUtf8(ATexte));
    if (Pendant) Pendant();
  }

  std::function<void()> Pendant;

 private:
  std::vector<std::string>& FJournal;
  std::string FNom;
};

}  // namespace InvocateursEssai
