#pragma once

#include <cstdint>

#include "CommunProduits/Application/ContexteExecution.h"
#include "CommunProduits/Application/InformationApplication.h"

// How many instances of an application may run: each instance holds one of N slots named after
// the application. A slot is an flock on "instance-<MD5 of its name>.lock" in the machine's
// runtime folder ("Global") or in the user's ("Local"); the system frees it when its holder ends.

class IGestionInstancesApplication : public IInterface {
 public:
  static constexpr TGUID IID{"{F8D63F24-72CB-4558-9E87-E9A09D0FEA02}"};
  using Parent = IInterface;

  virtual String GetNomInstance() = 0;
  virtual uint32_t GetMessageInstance() = 0;
  // Holds the first free slot of 1 to N; false when all are taken.
  virtual bool AcquerirInstance(int32_t ANombreMax) = 0;
  // AcquerirInstance; on refusal, the message for the user and, when asked, a notice to the
  // running instances of this session.
  virtual bool VerifierInstanceUnique(int32_t ANombreMax, String& AMessage, bool ADiffuser) = 0;
  // Whether one of the slots 1 to N is taken (this process's own included); holds nothing.
  virtual bool InstanceEnCours(int32_t ANombreMax) = 0;
};

class TGestionInstancesApplication
    : public TImplemente<TObjetInterfacable, IGestionInstancesApplication> {
 public:
  KZ_CLASSE(TGestionInstancesApplication, TObjetInterfacable)
  TGestionInstancesApplication(IInformationApplication& AInformation, bool AGlobal,
                               int32_t ANombreNumeros, StringView ASuffixe);
  TGestionInstancesApplication(IInformationApplication& AInformation, IContexteExecution& AContexte,
                               bool AGlobal, int32_t ANombreNumeros, StringView ASuffixe);
  ~TGestionInstancesApplication() override;

  String GetNomInstance() override { return FNomInstance; }
  uint32_t GetMessageInstance() override { return FMessageInstance; }
  bool AcquerirInstance(int32_t ANombreMax) override;
  bool VerifierInstanceUnique(int32_t ANombreMax, String& AMessage, bool ADiffuser) override;
  bool InstanceEnCours(int32_t ANombreMax) override;

  // The lock file of a slot name.
  String FichierVerrou(StringView ANomCreneau) const;

 private:
  TGestionInstancesApplication(bool AGlobal, StringView AMilieu, StringView ASuffixe);
  // The descriptor holding the slot, or -1 when it is taken.
  int EssayerCreneau(StringView ANomCreneau) const;
  String NomCreneau(int32_t ARang) const;

  bool FGlobal;
  String FNomInstance;
  uint32_t FMessageInstance = 0;
  int FVerrou = -1;
};
