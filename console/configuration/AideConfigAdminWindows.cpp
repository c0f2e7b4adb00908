#include "console/configuration/AideConfigAdminWindows.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Internet/SessionsClientsHttp.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/CodesSortie.h"
#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Plateforme/Json.h"
#include "CommunProduits/Plateforme/Processus.h"
#include "console/configuration/ConfigAdminSysteme.h"

namespace {

constexpr size_t kSortieAideMax = 64 * 1024;
constexpr int64_t kVerificationFinAideMs = 1000;
// pkexec's own ends: the prompt dismissed, not authorised (or no agent).
constexpr uint32_t kPkexecRefuse = 126;
constexpr uint32_t kPkexecNonAutorise = 127;

void EcrireLigne(uint8_t AGenre, StringView ATexte) {
  const std::string ligne = LigneMessageAideConfigAdmin(AGenre, ATexte) + "\n";
  std::fwrite(ligne.data(), 1, ligne.size(), stdout);
  std::fflush(stdout);
}

class TSortieJson final : public ISortieConfigAdmin {
 public:
  void Afficher(StringView ATexte) override { EcrireLigne(kGenreMessageErreur, ATexte); }
  void Differer(StringView ATexte, uint8_t AGenre) override { EcrireLigne(AGenre, ATexte); }
};

class TConditionFinAide final : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
 public:
  KZ_CLASSE(TConditionFinAide, TObjetInterfacable)
  explicit TConditionFinAide(std::shared_ptr<std::atomic<bool>> AFini)
      : TImplemente(true), FFini(std::move(AFini)) {}
  bool EstAtteinte(bool, bool) override { return FFini->load(); }

 private:
  std::shared_ptr<std::atomic<bool>> FFini;
};

}  // namespace

std::string LigneMessageAideConfigAdmin(uint8_t AGenre, StringView ATexte) {
  nlohmann::ordered_json ligne;
  ligne["genre"] = AGenre;
  ligne["texte"] = EnUtf8(ATexte);
  return JsonEnTexte(ligne);
}

std::vector<TypeMessageAideConfigAdmin> LireMessagesAideConfigAdmin(std::string_view ASortie) {
  std::vector<TypeMessageAideConfigAdmin> messages;
  while (!ASortie.empty()) {
    const size_t fin = ASortie.find('\n');
    const std::string_view ligne = ASortie.substr(0, fin);
    ASortie.remove_prefix(fin == std::string_view::npos ? ASortie.size() : fin + 1);
    nlohmann::ordered_json document;
    if (!AnalyserJson(ligne, document) || !document.is_object()) continue;
    const auto genre = document.find("genre");
    const auto texte = document.find("texte");
    if (genre == document.end() || !genre->is_number_unsigned() || genre->get<uint64_t>() > 255 ||
        texte == document.end() || !texte->is_string())
      continue;
    messages.push_back({static_cast<uint8_t>(genre->get<uint64_t>()),
                        DepuisUtf8(texte->get_ref<const std::string&>())});
  }
  return messages;
}

TApplicationAideConfigAdminWindows::TApplicationAideConfigAdminWindows(
    const IPtr<IInformationApplication>& AInformation, StringView AParametres)
    : TApplicationVeskConsole(AInformation, {}, false), FParametres(AParametres) {}

void TApplicationAideConfigAdminWindows::Executer() {
  TypeParamConfigAdminWindows parametres;
  try {
    // Under pkexec a folder override would let the asking user steer root's work.
    if (std::getenv("PKEXEC_UID") != nullptr && !RacineSysteme().empty())
      throw Exception(u"Paramètre incorrect");
    parametres = TexteEnParamConfigAdminWindows(FParametres);
  } catch (const std::exception& e) {
    EcrireLigne(kGenreMessageInformation, MessageException(e));
    DefinirCodeSortieProcessus(kCodeParametreIncorrect);
    return;
  }
  IPtr<IConfigClientsHttp> configuration;
  TSortieJson sortie;
  try {
    if (parametres.ChangerConfigHttpSysteme) {
      const IPtr<IInformationApplication> information = GetInformationApplication(false);
      const IPtr<IDossierSpecial> dossierSpecial = GetDossierSpecial(false);
      configuration = CreerReference<IConfigClientsHttp, TSessionsClientsHttp>(
          *information, *dossierSpecial, false);
    }
  } catch (const std::exception& e) {
    EcrireLigne(kGenreMessageInformation, MessageException(e));
    DefinirCodeSortieProcessus(kCodeEchecEtape);
    return;
  }
  IPtr<IAttente> attente;
  TSingletonDictionnaireExtensions::TryGet(attente);
  TConfigAdminSysteme systeme(sortie, attente);
  if (!systeme.ExecuterTravaux(parametres, configuration))
    DefinirCodeSortieProcessus(kCodeEchecEtape);
}

void TApplicationAideConfigAdminWindows::SurEchecInitialisation(StringView, StringView AMessage) {
  EcrireLigne(kGenreMessageInformation, AMessage);
  DefinirCodeSortieProcessus(kCodeEchecEtape);
}

void TApplicationAideConfigAdminWindows::SurEchecExecution(StringView, StringView AMessage) {
  EcrireLigne(kGenreMessageInformation, AMessage);
  DefinirCodeSortieProcessus(kCodeEchecEtape);
}

void TApplicationAideConfigAdminWindows::SurEchecFinalisation(StringView, StringView AMessage) {
  EcrireLigne(kGenreMessageInformation, AMessage);
  DefinirCodeSortieProcessus(kCodeEchecEtape);
}

TypeResultatAideConfigAdmin ExecuterAideConfigAdmin(const TypeParamConfigAdminWindows& AParametres,
                                                    const IPtr<IAttente>& AAttente,
                                                    StringView AExecutable) {
  const std::vector<String> arguments{
      u"pkexec", AExecutable.empty() ? CheminExecutable() : String(AExecutable),
      u"CONFIG_ADMIN_WINDOWS", ParamConfigAdminWindowsEnTexte(AParametres), kArgumentSansFenetre};
  TSortiesProcessus sorties;
  int erreur = 0;
  if (!AAttente) {
    erreur = ExecuterProcessusCapture(u"pkexec", arguments, true, kSortieAideMax, sorties);
  } else {
    auto fini = std::make_shared<std::atomic<bool>>(false);
    IAttente* attente = AAttente.get();
    std::thread travail([&, fini, attente] {
      erreur = ExecuterProcessusCapture(u"pkexec", arguments, true, kSortieAideMax, sorties);
      fini->store(true);
      attente->Reveiller(nullptr);
    });
    try {
      AAttente->Attendre(CreerReference<IConditionFinDAttente, TConditionFinAide>(fini),
                         kVerificationFinAideMs);
    } catch (...) {
      travail.join();
      throw;
    }
    travail.join();
  }
  TypeResultatAideConfigAdmin resultat;
  if (erreur != 0 || !sorties.Fin.Terminee) return resultat;
  resultat.CodeSortie = static_cast<int32_t>(sorties.Fin.CodeSortie);
  resultat.Messages = LireMessagesAideConfigAdmin(sorties.Sortie);
  resultat.Eleve =
      sorties.Fin.CodeSortie != kPkexecRefuse && sorties.Fin.CodeSortie != kPkexecNonAutorise;
  return resultat;
}
