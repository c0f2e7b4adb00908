#pragma once

#include <cstdint>
#include <set>
#include <span>

#include "CommunProduits/Internet/InterfacesEMail.h"
#include "CommunProduits/Serialisation/Resultats.h"

// The outcome of a batch of mails: counts, the addresses that failed and the summary shown to the
// user. An error exactly when a failure was counted.
class TResultatEnvoiCourriersHtml : public TImplemente<TResultat, IResultatEnvoiCourriersHtml> {
 public:
  KZ_OBJET_SERIALISABLE(TResultatEnvoiCourriersHtml, TResultat)
  TResultatEnvoiCourriersHtml() = default;
  explicit TResultatEnvoiCourriersHtml(TCreationVirtuelle) {}

  void AjouterEnvoi() { ++FNombreEnvoyes; }
  // A non-empty message becomes an error under this result.
  void AjouterEchec(StringView AMessage, std::span<const String> AAdresses);
  // Every mail went out with a copy for keeping.
  void SetAvecCopies(bool AValeur) { FAvecCopies = AValeur; }

  int32_t GetNombreEnvoyes() override { return FNombreEnvoyes; }
  int32_t GetNombreEchecs() override { return FNombreEchecs; }
  std::vector<String> GetDestinatairesEnErreur() override {
    return {FDestinatairesEnErreur.begin(), FDestinatairesEnErreur.end()};
  }

  String GetMessage() override;
  bool EstErreur() override { return FNombreEchecs != 0; }

 private:
  int32_t FNombreEnvoyes = 0;
  int32_t FNombreEchecs = 0;
  std::set<String> FDestinatairesEnErreur;
  bool FAvecCopies = false;
};
