#pragma once

#include <string>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/MetaInfo.h"
#include "CommunProduits/Serialisation/Formateur.h"

// An IFormatter that records each call as one line ("EcrireEntier32 5", "DebutElementEcriture
// Objet") instead of producing a form. Reads answer zero, empty or null. Objects written through
// it are still dispatched to their format class between "Objet <meta-information name>" and
// "FinObjet", so that the forms of sub-objects show in the record; objects read give null and call
// nothing. Made with Creer and held by a TPossede, like any formatter.
class TFormateurEnregistreur : public TImplemente<TObjetInterfacable, IFormatter>,
                               private TMethodesParametreesFormateur {
 public:
  KZ_CLASSE(TFormateurEnregistreur, TObjetInterfacable)
  TFormateurEnregistreur() : TImplemente(false) {}

  std::vector<std::string> Appels;

  TFlux& GetFlux() override { return FFlux; }
  TMethodesParametreesFormateur& GetMethodesParametrees() override { return *this; }
  const TEncodage& GetEncodage() override { return TEncodage::UTF8(); }
  void SetEncodage(const TEncodage&) override { Noter("SetEncodage"); }
  IPtr<IContexteSerialisation> GetContexte() override { return FContexte; }
  void SetContexte(IPtr<IContexteSerialisation> AContexte) override { FContexte = AContexte; }

  void EcrireBooleen(bool AValeur) override { Noter("EcrireBooleen", AValeur ? "true" : "false"); }
  bool LireBooleen() override { return Lu("LireBooleen", false); }
  void EcrireEntier8(int8_t AValeur) override { Noter("EcrireEntier8", std::to_string(AValeur)); }
  int8_t LireEntier8() override { return Lu<int8_t>("LireEntier8", 0); }
  void EcrireEntier16(int16_t AValeur) override {
    Noter("EcrireEntier16", std::to_string(AValeur));
  }
  int16_t LireEntier16() override { return Lu<int16_t>("LireEntier16", 0); }
  void EcrireEntier32(int32_t AValeur) override {
    Noter("EcrireEntier32", std::to_string(AValeur));
  }
  int32_t LireEntier32() override { return Lu<int32_t>("LireEntier32", 0); }
  void EcrireEntier64(int64_t AValeur) override {
    Noter("EcrireEntier64", std::to_string(AValeur));
  }
  int64_t LireEntier64() override { return Lu<int64_t>("LireEntier64", 0); }
  void EcrireEntier(int32_t AValeur) override { Noter("EcrireEntier", std::to_string(AValeur)); }
  int32_t LireEntier() override { return Lu<int32_t>("LireEntier", 0); }
  void EcrireNaturel8(uint8_t AValeur) override {
    Noter("EcrireNaturel8", std::to_string(AValeur));
  }
  uint8_t LireNaturel8() override { return Lu<uint8_t>("LireNaturel8", 0); }
  void EcrireNaturel16(uint16_t AValeur) override {
    Noter("EcrireNaturel16", std::to_string(AValeur));
  }
  uint16_t LireNaturel16() override { return Lu<uint16_t>("LireNaturel16", 0); }
  void EcrireNaturel32(uint32_t AValeur) override {
    Noter("EcrireNaturel32", std::to_string(AValeur));
  }
  uint32_t LireNaturel32() override { return Lu<uint32_t>("LireNaturel32", 0); }
  void EcrireNaturel64(uint64_t AValeur) override {
    Noter("EcrireNaturel64", std::to_string(AValeur));
  }
  uint64_t LireNaturel64() override { return Lu<uint64_t>("LireNaturel64", 0); }
  void EcrireCardinal(uint32_t AValeur) override {
    Noter("EcrireCardinal", std::to_string(AValeur));
  }
  uint32_t LireCardinal() override { return Lu<uint32_t>("LireCardinal", 0); }
  void EcrireReelSimple(float AValeur) override {
    Noter("EcrireReelSimple", std::to_string(AValeur));
  }
  float LireReelSimple() override { return Lu<float>("LireReelSimple", 0); }
  void EcrireReel(double AValeur) override { Noter("EcrireReel", std::to_string(AValeur)); }
  double LireReel() override { return Lu<double>("LireReel", 0); }
  void EcrireDateHeure(TDateTime AValeur, bool AEstUTC) override {
    Noter("EcrireDateHeure", std::to_string(double(AValeur)) + (AEstUTC ? " UTC" : ""));
  }
  TDateTime LireDateHeure(bool) override { return Lu<TDateTime>("LireDateHeure", TDateTime(0)); }
  void EcrireCaractere(char16_t AValeur) override {
    Noter("EcrireCaractere", EnUtf8(StringView(&AValeur, 1)));
  }
  char16_t LireCaractere() override { return Lu<char16_t>("LireCaractere", 0); }
  void EcrireChaine(StringView AValeur) override { Noter("EcrireChaine", EnUtf8(AValeur)); }
  String LireChaine() override { return Lu("LireChaine", String()); }
  void EcrireClasse(const TClasse* AClasse) override {
    Noter("EcrireClasse", AClasse ? EnUtf8(AClasse->Nom) : "NIL");
  }
  const TClasse* LireClasse() override { return Lu<const TClasse*>("LireClasse", nullptr); }
  void EcrireGuid(const TGUID& AValeur) override { Noter("EcrireGuid", AValeur.TexteUtf8()); }
  TGUID LireGuid() override { return Lu("LireGuid", TGUID()); }
  void EcrireOctets(std::span<const uint8_t> AValeur) override {
    Noter("EcrireOctets", std::to_string(AValeur.size()));
  }
  TBytes LireOctets() override { return Lu("LireOctets", TBytes()); }
  void EcrireTableauEntiers(std::span<const int32_t> AValeur) override {
    Noter("EcrireTableauEntiers", std::to_string(AValeur.size()));
  }
  std::vector<int32_t> LireTableauEntiers() override {
    return Lu("LireTableauEntiers", std::vector<int32_t>());
  }
  void EcrireTableauCardinaux(std::span<const uint32_t> AValeur) override {
    Noter("EcrireTableauCardinaux", std::to_string(AValeur.size()));
  }
  std::vector<uint32_t> LireTableauCardinaux() override {
    return Lu("LireTableauCardinaux", std::vector<uint32_t>());
  }
  void EcrireTampon(const void*, size_t ATaille) override {
    Noter("EcrireTampon", std::to_string(ATaille));
  }
  void LireTampon(void*, size_t ATaille) override { Noter("LireTampon", std::to_string(ATaille)); }
  void DebutElementEcriture(StringView ANom) override {
    Noter("DebutElementEcriture", EnUtf8(ANom));
  }
  void DebutElementLecture(StringView ANom) override { Noter("DebutElementLecture", EnUtf8(ANom)); }
  void FinElementEcriture() override { Noter("FinElementEcriture"); }
  void FinElementLecture() override { Noter("FinElementLecture"); }

  void EcrireObjetInterface(IInterface* AInstance, TypeClasseFormatSerialisation AFormat) override {
    if (!AInstance) return Noter("Objet", "NIL");
    IPtr<IAvecMetaInfoClasse> avecMetaInfo = Supports<IAvecMetaInfoClasse>(AInstance);
    Noter("Objet", avecMetaInfo ? EnUtf8(avecMetaInfo->GetMetaInfoClasse()->GetNom()) : "?");
    AFormat->Serialiser(AInstance, *this);
    Noter("FinObjet");
  }
  IPtr<IInterface> LireObjetInterface(TypeClasseFormatSerialisation) override {
    return Lu<IPtr<IInterface>>("LireObjetInterface", nullptr);
  }
  void EcrireObjet(TObject* AObjet, TypeClasseFormatSerialisation AFormat) override {
    void* interface = nullptr;
    if (AObjet) AObjet->GetInterface(IInterface::IID, &interface);
    const IPtr<IInterface> instance =
        IPtr<IInterface>::Adopter(static_cast<IInterface*>(interface));
    EcrireObjetInterface(instance.get(), AFormat);
  }
  TObjetPossede LireObjet(TypeClasseFormatSerialisation) override {
    Noter("LireObjet");
    return TObjetPossede();
  }
  void ReserverCapacite(uint64_t ATaille) override {
    Noter("ReserverCapacite", std::to_string(ATaille));
  }
  // Reads are only recorded here: nothing is allocated against a budget.
  void ImputerAllocation(uint64_t) override {}

 protected:
  ~TFormateurEnregistreur() override = default;

 private:
  void EcrireValeur(const void*, OptionsValeur, const TTypeInfo& AType) override {
    Noter("EcrireValeur", EnUtf8(AType.Nom));
  }
  void LireValeur(void*, OptionsValeur, const TTypeInfo& AType) override {
    Noter("LireValeur", EnUtf8(AType.Nom));
  }

  void Noter(const char* AOperation, const std::string& AArgument = std::string()) {
    Appels.push_back(AArgument.empty() ? AOperation : std::string(AOperation) + " " + AArgument);
  }
  template <class T>
  T Lu(const char* AOperation, T AValeur) {
    Noter(AOperation);
    return AValeur;
  }

  TFluxMemoire FFlux;
  IPtr<IContexteSerialisation> FContexte;
};
