#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "CommunProduits/Serialisation/ObjetSerialisable.h"

// A named report that a verification of the database may fill; concrete reports bring their
// content up to date in Actualiser.
class TRapportVerification : public TObjetSerialisable {
 public:
  KZ_OBJET_SERIALISABLE(TRapportVerification, TObjetSerialisable)

  explicit TRapportVerification(String ANom)
      : TObjetSerialisable(TCreationVirtuelle{true}), FNom(std::move(ANom)) {}
  explicit TRapportVerification(TCreationVirtuelle ACreation) : TObjetSerialisable(ACreation) {}

  const String& Nom() const { return FNom; }
  virtual void Actualiser() {}

 private:
  String FNom;
};

// The flag of the options telling that reports are attached.
inline constexpr uint8_t kOptionVerificationAvecRapports = 8;

// The options of one verification of the database and its reports, found by name.
class IOptionsVerification : public IInterface {
 public:
  static constexpr TGUID IID{"{54D36AA6-CA43-401D-A86B-3360684C3DB6}"};
  using Parent = IInterface;

  virtual uint8_t GetOptions() = 0;
  virtual bool GetIndicateur() = 0;
  virtual void SetIndicateur(bool AIndicateur) = 0;
  virtual std::vector<TRapportVerification*> GetRapports() = 0;
  // Null unless kOptionVerificationAvecRapports is set; then the report of that exact name, and
  // EListError "Élément introuvable" when there is none.
  virtual TRapportVerification* GetRapport(StringView ANom) = 0;
};

// Lives as long as its references. The reports are not owned: they belong to whoever made them
// and must outlive the options.
class TImplOptionsVerification : public TImplemente<TObjetInterfacable, IOptionsVerification> {
 public:
  KZ_CLASSE(TImplOptionsVerification, TObjetInterfacable)

  // Reports given add kOptionVerificationAvecRapports; two of one name raise EListError
  // "Doublons non autorisés".
  TImplOptionsVerification(uint8_t AOptions, std::vector<TRapportVerification*> ARapports);

  uint8_t GetOptions() override { return FOptions; }
  bool GetIndicateur() override { return FIndicateur; }
  void SetIndicateur(bool AIndicateur) override { FIndicateur = AIndicateur; }
  std::vector<TRapportVerification*> GetRapports() override { return FRapports; }
  TRapportVerification* GetRapport(StringView ANom) override;

 private:
  uint8_t FOptions;
  bool FIndicateur = false;
  std::vector<TRapportVerification*> FRapports;
  std::map<String, TRapportVerification*, std::less<>> FRapportsParNom;
};

IPtr<IOptionsVerification> CreerOptionsVerification(uint8_t AOptions,
                                                    std::vector<TRapportVerification*> ARapports);
