#pragma once

#include <cstdint>

#include "CommunProduits/Internet/ThreadTraitementConfigClientsHttp.h"
#include "CommunProduits/Internet/TraitementConfigClientsHttp.h"

// Detection of a PAC address on a worker; what it finds joins the configuration's PAC addresses.
class TThreadWpad final : public TThreadTraitementConfigClientsHttp {
 public:
  KZ_CLASSE(TThreadWpad, TThreadTraitementConfigClientsHttp)
  // ACible: CiblesWpad bits.
  TThreadWpad(TThreadConfigClientsHttp& AThreadConfig, uint32_t ACible);

  // Once terminated: the address found, empty when none.
  const String& Url() const { return FUrl; }

 protected:
  void Travailler() override;

 private:
  const uint32_t FCible;
  String FUrl;
};

class TTraitementWpad final : public TTraitementConfigClientsHttp {
 public:
  KZ_CLASSE(TTraitementWpad, TTraitementConfigClientsHttp)
  // Starts the worker.
  TTraitementWpad(IPtr<IReveilThread> AReveilThread, TThreadConfigClientsHttp& AThreadConfig,
                  uint32_t ACible);
  // Waits for the worker's end.
  ~TTraitementWpad() override;

  // The address found becomes the PAC address when there is none, else a known one; the proxy
  // kind stays.
  void Traiter(TypeConfigClientsHttp& AConfig) override;

 private:
  TThreadWpad* const FThread;
};
