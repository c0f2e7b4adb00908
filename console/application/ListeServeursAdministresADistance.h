#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Application/PersistanceParametresApplicatif.h"
#include "CommunProduits/Application/TraitementDiffere.h"

// The servers the console administers over TCP, kept in the node LISTESERVEURSADMINADISTANCE of
// its own settings file, with the node's flag ACTIVE that puts the whole console in
// remote-administration mode (the installer sets it). Main thread.
class IListeServeursAdministresADistance : public IInterface {
 public:
  static constexpr TGUID IID{"{375DB9FC-994A-450B-ABFD-84B831EA04AC}"};
  using Parent = IInterface;

  virtual bool GetActive() = 0;
  // When the value changes: sets it and writes the file.
  virtual void SetActive(bool AActive) = 0;
  // The ports refused as a server's port, given at creation.
  virtual std::vector<uint16_t> GetPortsInterdits() = 0;
};

inline constexpr char16_t kNoeudListeServeursAdminADistance[] = u"LISTESERVEURSADMINADISTANCE";

// The flag alone for now: no server is listed. The flag's element is the only one written: the
// other children of the node (the stored servers) stay as the file holds them. A file without the
// node gets it with VERSION "1", ACTIVE and an empty SERVEURS.
class TListeServeursAdministresADistance final
    : public TImplemente<TObjetInterfacable, IListeServeursAdministresADistance> {
 public:
  KZ_CLASSE(TListeServeursAdministresADistance, TObjetInterfacable)
  // Reads the flag; ATraitementDiffere may be null (the installer's and the update's modes).
  TListeServeursAdministresADistance(IPtr<IPersistanceParametresApplicatif> APersistance,
                                     IPtr<IGestionTraitementDiffere> ATraitementDiffere,
                                     std::vector<uint16_t> APortsInterdits);

  bool GetActive() override { return FActive; }
  void SetActive(bool AActive) override;
  std::vector<uint16_t> GetPortsInterdits() override { return FPortsInterdits; }

 private:
  const IPtr<IPersistanceParametresApplicatif> FPersistance;
  const IPtr<IGestionTraitementDiffere> FTraitementDiffere;
  const std::vector<uint16_t> FPortsInterdits;
  bool FActive = false;
};
