#pragma once

// What the OAuth tests share: the console's forms on a clock the test moves, the deployment file
// holding the gateway's control secret under the test root, an HTTP session, a wait that needs no
// loop, a tracer whose lines are kept, and the authorization server and the gateway as scripted
// peers.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CommunProduits/Application/Diagnostics/Traceur.h"
#include "CommunProduits/Http/ClientHttp.h"
#include "CommunProduits/Internet/ServicesEditeur.h"
#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "console/messagerie/FicheLancementAuthNavigateur.h"
#include "tests/Support/Affichage/HorlogeBoucleEssai.h"
#include "tests/Support/AttenteEssai.h"
#include "tests/console/coquille/FichesConsoleEssai.h"
#include "tests/console/messagerie/PairOAuthEssai.h"

inline constexpr const char* kSecretPasserelleEssai = "secret-passerelle-essai";

class TOAuthEssai : public TFichesConsoleEssai, public THorlogeBoucleEssai {
 protected:
  TOAuthEssai() {
    std::filesystem::create_directories(Config().parent_path());
    EcrireConfig(std::string(R"({"SecretControlePasserelle":")") + kSecretPasserelleEssai + "\"}");
    FTraceur.SetOnTraceChangeEvent(
        [this](TCustomTraceur&, StringView ALigne) { Traces.emplace_back(ALigne); });
  }
  ~TOAuthEssai() override { std::filesystem::remove(Config()); }

  static std::filesystem::path Config() {
    return EnUtf8(CheminSysteme(kCheminConfigServicesEditeur));
  }
  static void EcrireConfig(const std::string& ATexte) {
    std::filesystem::remove(Config());
    std::ofstream(Config()) << ATexte;
    std::filesystem::permissions(Config(), std::filesystem::perms(0640));
  }
  // Steps that each move the clock by AMs, the launch form's timer firing when due.
  void Ticks(int ANombre, int64_t AMs) {
    for (int i = 0; i < ANombre; ++i) Plus([this, AMs] { Attendre(AMs); });
  }
  // Whether any trace line holds one of ATextes.
  bool TracesContiennent(const std::vector<std::string>& ATextes) const {
    return std::any_of(Traces.begin(), Traces.end(), [&](const String& ALigne) {
      const std::string ligne = EnUtf8(ALigne);
      return std::any_of(ATextes.begin(), ATextes.end(), [&](const std::string& ATexte) {
        return ligne.find(ATexte) != std::string::npos;
      });
    });
  }

  TSessionClientsHttp FSession{TypeInfoCreationSessionClientsHttp{}};
  IPtr<IAttente> FAttente = CreerReference<IAttente, TAttenteEssai>();
  TCustomTraceur FTraceur{u""};
  std::vector<String> Traces;
  TPairOAuthEssai FServeur;
  TPairOAuthEssai FPasserelle;
};
