#pragma once

// Recording progress displays and wait-window factories for the callback tests.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommunProduits/Communication/Rappels/InterfacesProgression.h"

namespace ProgressionsEssai {

// Records what reaches it, one line per call: "Afficher", "Masquer", "Nettoyer".
class TProgressionEssai : public TImplemente<TObjetInterfacable, IProgression> {
 public:
  KZ_CLASSE(TProgressionEssai, TObjetInterfacable)
  TProgressionEssai() : TImplemente(true) {}

  bool Interruption() override { return Interrompue; }
  void NettoyerInterruption() override { Appels.push_back("Nettoyer"); }
  void SetChangeTitre(const String&) override {}
  void SetTexteInfo(const String&) override {}
  int32_t GetValeur() override { return 0; }
  void SetValeur(int32_t) override {}
  int32_t GetValeurMin() override { return 0; }
  void SetValeurMin(int32_t) override {}
  int32_t GetValeurMax() override { return 100; }
  void SetValeurMax(int32_t) override {}
  void Avancer(int32_t) override {}
  TKzPatienceOptions GetOptions() override { return {}; }
  void SetOptions(TKzPatienceOptions) override {}
  bool GetVisible() override { return Visible; }
  TRect GetScreenRect() override { return {}; }
  void Afficher() override {
    Visible = true;
    Appels.push_back("Afficher");
  }
  void Masquer() override {
    Visible = false;
    Appels.push_back("Masquer");
  }

  bool Interrompue = false;
  bool Visible = false;
  std::vector<std::string> Appels;
};

// A wait-window factory that records each call as "Methode valeur"; with ALocale it also offers
// the interface of a factory of this process.
class TFabriqueAsyncEssai
    : public TImplemente<TObjetInterfacable, IFabriqueProgressionAsyncLocale> {
 public:
  KZ_CLASSE(TFabriqueAsyncEssai, TObjetInterfacable)
  explicit TFabriqueAsyncEssai(bool ALocale) : TImplemente(true), FLocale(ALocale) {}

  void Instancier(const TGUID& AIdentifiant, TKzPatienceOptions AOptions,
                  const String& ACaption) override {
    Identifiant = AIdentifiant;
    Appels.push_back("Instancier " + std::to_string(AOptions.Octets()[0]) + " " + EnUtf8(ACaption));
  }
  void Liberer(const TGUID& AIdentifiant) override { Noter("Liberer", AIdentifiant, ""); }
  void Afficher(const TGUID& AIdentifiant) override { Noter("Afficher", AIdentifiant, ""); }
  void Masquer(const TGUID& AIdentifiant) override { Noter("Masquer", AIdentifiant, ""); }
  void SetChangeTitre(const TGUID& AIdentifiant, const String& ATexte) override {
    Noter("SetChangeTitre", AIdentifiant, EnUtf8(ATexte));
  }
  void SetTexteInfo(const TGUID& AIdentifiant, const String& ATexte) override {
    Noter("SetTexteInfo", AIdentifiant, EnUtf8(ATexte));
  }
  void SetValeur(const TGUID& AIdentifiant, int32_t AValeur) override {
    Noter("SetValeur", AIdentifiant, std::to_string(AValeur));
  }
  void SetValeurMin(const TGUID& AIdentifiant, int32_t AValeurMin) override {
    Noter("SetValeurMin", AIdentifiant, std::to_string(AValeurMin));
  }
  void SetValeurMax(const TGUID& AIdentifiant, int32_t AValeurMax) override {
    Noter("SetValeurMax", AIdentifiant, std::to_string(AValeurMax));
  }
  void SetOptions(const TGUID& AIdentifiant, TKzPatienceOptions AOptions) override {
    Noter("SetOptions", AIdentifiant, std::to_string(AOptions.Octets()[0]));
  }
  bool Interruption(const TGUID& AIdentifiant) override {
    EXPECT_EQ(AIdentifiant, Identifiant);
    return Interrompue;
  }
  void NettoyerInterruption(const TGUID& AIdentifiant) override {
    Noter("NettoyerInterruption", AIdentifiant, "");
  }
  TRect GetScreenRect(const TGUID& AIdentifiant) override {
    EXPECT_EQ(AIdentifiant, Identifiant);
    return {1, 2, 3, 4};
  }

  TGUID Identifiant;
  bool Interrompue = false;
  String Erreur;  // raised by Liberer when set
  std::vector<std::string> Appels;

 protected:
  bool TrouverInterface(const TGUID& AIid, void** AObjet) override {
    if (!FLocale && AIid == IFabriqueProgressionAsyncLocale::IID) return false;
    return TImplemente::TrouverInterface(AIid, AObjet);
  }

 private:
  void Noter(const std::string& AMethode, const TGUID& AIdentifiant, const std::string& AValeur) {
    EXPECT_EQ(AIdentifiant, Identifiant) << AMethode;
    Appels.push_back(AValeur.empty() ? AMethode : AMethode + " " + AValeur);
    if (AMethode == "Liberer" && !Erreur.empty()) throw Exception(Erreur);
  }

  bool FLocale;
};

}  // namespace ProgressionsEssai
