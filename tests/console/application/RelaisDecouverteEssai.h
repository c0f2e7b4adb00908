#pragma once

// A real relay answering the UDP discovery: the relay program in the foreground under a root of
// its own beside the test root (so that no other test finds its declarations), removed at the
// end, given no main server, its listening node written as the relay's process tests write it,
// on one family, signalling on the given UDP port and its family's group. Started inside a network
// namespace when made from a thread that is in one. Every wait is bounded.

#include <csignal>
#include <cstdlib>
#include <filesystem>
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
      : FContexte(AContexte), FPortTcp(APortTcp), FRacine(RacineTests().string() + "-" + AContexte) {
    TypeVersion version;
    EcrireParametresEcouteEssai(SousRacine(FichierParametresRelais(AContexte, version)), version,
                                APortTcp, APortUdp, "", AIPv6, !AIPv6);
    const std::filesystem::path options = AutoriserRelaisPremierPlan();
    std::filesystem::create_directories(SousRacine(options).parent_path());
    std::filesystem::rename(options, SousRacine(options));
    // The folder functions of this program read the variable once: only the relay sees it.
    setenv("VEVEZOQOV_RACINE", FRacine.c_str(), 1);
    FRelais = std::make_unique<TProgrammeEnfantEssai>(
        kProgrammeRelais, std::vector<std::string>{"-Serveur", AContexte});
    setenv("VEVEZOQOV_RACINE", RacineTests().c_str(), 1);
    if (!FRelais->Lance())
      FErreur = "le relais n'a pas démarré";
    else if (!TTroisProcessusEssai::Attendre([&] {
               return JournalOperationsRelais(FRacine, AContexte).find(MiseEnService()) !=
                      std::string::npos;
             }))
      FErreur = "le relais ne s'est pas mis en service: " + JournalOperationsRelais(FRacine, AContexte);
  }
  ~TRelaisDecouverteEssai() {
    Arreter();
    std::error_code erreur;
    std::filesystem::remove_all(FRacine, erreur);
  }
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
  // The path of this program's root moved under the relay's.
  std::filesystem::path SousRacine(const std::filesystem::path& AChemin) const {
    return FRacine / AChemin.lexically_relative(RacineTests());
  }
  std::string MiseEnService() const {
    return "<MESSAGE>Mise en service du Vevezo sur le port " + std::to_string(FPortTcp) +
           "</MESSAGE>";
  }
  const std::string FContexte;
  const uint16_t FPortTcp;
  const std::filesystem::path FRacine;
  std::unique_ptr<TProgrammeEnfantEssai> FRelais;
  std::string FErreur;
  bool FArrete = false;
};
