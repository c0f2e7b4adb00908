#pragma once

// A real relay answering the UDP discovery: the relay program in the foreground under the test
// root, given no main server, its listening node written as the relay's process tests write it,
// on one family, signalling on the given UDP port and its family's group. Started inside a network
// namespace when made from a thread that is in one. Every wait is bounded.

#include <csignal>
#include <memory>
#include <string>

#include "tests/Support/ProgrammeEnfantEssai.h"
#include "tests/relay/application/ParametresEcouteEssai.h"
#include "tests/relay/application/RelaisEssai.h"
#include "tests/relay/application/TroisProcessusEssai.h"

class TRelaisDecouverteEssai {
 public:
  // Check Erreur() afterwards.
  TRelaisDecouverteEssai(const std::string& AContexte, bool AIPv6, uint16_t APortTcp,
                         uint16_t APortUdp)
      : FContexte(AContexte), FPortTcp(APortTcp) {
    TypeVersion version;
    EcrireParametresEcouteEssai(FichierParametresRelais(AContexte, version), version, APortTcp,
                                APortUdp, "", AIPv6, !AIPv6);
    const std::string miseEnService = MiseEnService();
    const size_t avant = TTroisProcessusEssai::Occurrences(JournalOperationsRelais(AContexte), miseEnService);
    FRelais = std::make_unique<TProgrammeEnfantEssai>(
        kProgrammeRelais, std::vector<std::string>{"-Serveur", AContexte});
    if (!FRelais->Lance())
      FErreur = "le relais n'a pas démarré";
    else if (!TTroisProcessusEssai::Attendre([&] {
               return TTroisProcessusEssai::Occurrences(JournalOperationsRelais(AContexte), miseEnService) > avant;
             }))
      FErreur = "le relais ne s'est pas mis en service: " + JournalOperationsRelais(AContexte);
  }
  ~TRelaisDecouverteEssai() { Arreter(); }
  TRelaisDecouverteEssai(const TRelaisDecouverteEssai&) = delete;
  TRelaisDecouverteEssai& operator=(const TRelaisDecouverteEssai&) = delete;

  const std::string& Erreur() const { return FErreur; }
  uint16_t GetPortTcp() const { return FPortTcp; }

  // SIGTERM, then the end waited for; true once it ended.
  bool Arreter() {
    if (!FRelais || FArrete) return FArrete;
    FRelais->Signaler(SIGTERM);
    FArrete = FRelais->AttendreFin(TTroisProcessusEssai::kDelaiMs).has_value();
    return FArrete;
  }

 private:
  std::string MiseEnService() const {
    return "<MESSAGE>Mise en service du Vevezo sur le port " + std::to_string(FPortTcp) +
           "</MESSAGE>";
  }
  const std::string FContexte;
  const uint16_t FPortTcp;
  std::unique_ptr<TProgrammeEnfantEssai> FRelais;
  std::string FErreur;
  bool FArrete = false;
};
