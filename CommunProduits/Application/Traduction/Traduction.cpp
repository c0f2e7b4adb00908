/*
 * Builds the translation dictionary and answers resource strings from it. On the main thread, the
 * first request creates it from a source object: the language module's texts are read first, then
 * the DRC text binds resource identifiers to those entries and fills in missing French. Lookups
 * then pick a text by the caller's preferred languages, under the dictionary's own lock. A
 * separate lock guards the singleton pointer. While there is no dictionary, strings fall back to
 * their compiled text, but the start-up check raises an exception if it is still missing or
 * unfilled.
 */
#include "CommunProduits/Application/Traduction/Traduction.h"

#include <algorithm>
#include <atomic>

#include "CommunProduits/Application/Traduction/AnalyseTraductions.h"
#include "CommunProduits/Application/Traduction/ChangementDeLangue.h"
#include "CommunProduits/Application/Traduction/ListeModules.h"
#include "CommunProduits/Application/UtilitaireInfoProtection.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Fichiers/ErreursFlux.h"
#include "CommunProduits/Objets/Fichiers/FluxTexte.h"
#include "CommunProduits/Objets/Modele/ClasseFinalisable.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"
#include "CommunProduits/Securite/Systeme/RestrictionsApiWindows.h"

KZ_CHAINE_RESSOURCE(Traduction, InstallationIncorrecte,
                    u"Installation incorrecte : impossible de charger le module de ressources.");
KZ_CHAINE_RESSOURCE(Traduction, CleEnDoublon, u"La clé de traduction %s est en doublon.");

namespace {

// 0x000C, neutral French: the language of the compiled texts, and the one used when no preferred
// language matches.
constexpr TypeLangue kLangueDeveloppement = 12;

std::optional<size_t> IndiceLangue(TypeLangue ALangue, const TypeListeLangues& ALangues) {
  const auto it = std::find(ALangues.begin(), ALangues.end(), ALangue);
  if (it == ALangues.end()) return std::nullopt;
  return static_cast<size_t>(it - ALangues.begin());
}

// The program's own sources: the language module attached to the program's module, the DRC text
// the build embedded, the process's command line.
class TSourcesTraductionsProcessus final : public ISourcesTraductions {
 public:
  TypeListeLangues LanguesChaines() override { return Module().LanguesChaines(); }
  std::optional<std::string> Chaines(TypeLangue ALangue) override {
    const auto octets = Module().Chaines(ALangue);
    if (!octets) return std::nullopt;
    return std::string(octets->begin(), octets->end());
  }
  std::vector<std::pair<THandleModule, String>> TextesDrc() override {
    std::vector<std::pair<THandleModule, String>> textes;
    try {
      const TRessourceTexte ressource(u"DRC");
      String texte;
      ressource.LireContenu(texte, TEncodageTexte::ANSI());
      textes.emplace_back(kHandleModuleProgramme, std::move(texte));
    } catch (const EResNotFound&) {
      // A program built without resource strings.
    }
    return textes;
  }
  String LigneDeCommande() override { return LigneDeCommandeProcessus(); }
  void LanguesChargees(const TypeListeLangues& ALangues) override {
    ConstruireDefinitionsLanguesProcessus(ALangues);
  }

 private:
  // Resolved at the first use and then shared, so the module stays alive for this object even if
  // its handle is freed. A program without a resource module gets its own handle back from
  // HandleRessources; no loaded module has that handle, hence the exception.
  const TModuleLangue& Module() {
    if (!FModule) {
      const THandleModule handle = HandleRessources(kHandleModuleProgramme);
      FModule = ModuleLangue(handle);
      if (!FModule) throw Exception(ChargerChaine(Traduction_RS_InstallationIncorrecte));
    }
    return *FModule;
  }

  std::shared_ptr<const TModuleLangue> FModule;
};

// The singleton's state: written on the main thread only, read from any thread.
std::mutex VerrouSingleton;
IPtr<IDictionnaireTraductions> Dictionnaire;  // guarded by VerrouSingleton
// Set before the attempt and left set after a failure, so creation is tried once until
// Reinitialiser clears it.
std::atomic<bool> CreationTentee = false;
std::atomic<bool> CreationEnCours = false;
ISourcesTraductions* SourcesEssai = nullptr;

// The deferred initialisation that was installed before ours, to be run ahead of the check.
TypeProcedureInitialisation ProcedurePrecedente = nullptr;

}  // namespace

// The four vectors run in parallel: index i is the language at position i of the dictionary's
// FLangues, so that list must not change once entries exist.
TChaineMultilingue::TChaineMultilingue(size_t ANombreLangues)
    : FTraductions(ANombreLangues),
      FDefinies(ANombreLangues),
      FTraductionsInit(ANombreLangues),
      FPersonnalisees(ANombreLangues) {}

bool TChaineMultilingue::GetTraductionDeLangue(size_t AIndiceLangue, String& AValeur) const {
  // AValeur is overwritten even on failure. The flag, not the text, tells whether a language is
  // defined, so an empty translation still counts as one.
  AValeur = FDefinies[AIndiceLangue] ? FTraductions[AIndiceLangue] : String();
  return FDefinies[AIndiceLangue];
}

void TChaineMultilingue::SetTraductionDeLangue(size_t AIndiceLangue, String AValeur) {
  FTraductions[AIndiceLangue] = std::move(AValeur);
  FDefinies[AIndiceLangue] = true;
}

String TChaineMultilingue::GetTraduction(const TypeListeLangues& ALangues,
                                         size_t AIndiceLangueParDefaut,
                                         bool AAjouterPrefixe) const {
  if (ALangues.size() == 1) return FTraductions[0];
  const String* texte = &FTraductions[AIndiceLangueParDefaut];
  // Kept per thread so that its storage is reused from one lookup to the next.
  thread_local TypeListeLangues preferees;
  GetLanguesPreferees(preferees);
  // A preferred language that this text does not define is passed over for the next one. With
  // languages {9, 12} and preferences 0x040C, 0x000C, the first is not listed and the second gives
  // index 1.
  for (const TypeLangue langue : preferees)
    if (const auto i = IndiceLangue(langue, ALangues); i && FDefinies[*i]) {
      texte = &FTraductions[*i];
      break;
    }
  return AAjouterPrefixe ? Prefixe + *texte : *texte;
}

TypeListeLangues TChaineMultilingue::LanguesEvaluees(const TypeListeLangues& ALangues,
                                                     size_t AIndiceLangueParDefaut) {
  if (ALangues.size() == 1) return ALangues;
  TypeListeLangues evaluees;
  // Looks only at the dictionary's languages, not at whether a given text is defined in them, so a
  // particular string may still come out in another language.
  for (const TypeLangue langue : GetLanguesPreferees())
    if (evaluees.size() < ALangues.size() && IndiceLangue(langue, ALangues))
      evaluees.push_back(langue);
  if (evaluees.empty()) evaluees.push_back(ALangues[AIndiceLangueParDefaut]);
  return evaluees;
}

bool TChaineMultilingue::Referencer() { return !std::exchange(FDejaReferencee, true); }

void TChaineMultilingue::PersonnaliserTraductions(IPersonnalisationTraductions& APersonnalisation,
                                                  size_t AIndiceLangue, TypeLangue AIdLangue) {
  if (!FDefinies[AIndiceLangue]) return;
  // The first customisation saves the loaded text; later ones restore it before rewriting, so
  // changes do not pile up.
  if (FPersonnalisees[AIndiceLangue]) {
    FTraductions[AIndiceLangue] = FTraductionsInit[AIndiceLangue];
  } else {
    FTraductionsInit[AIndiceLangue] = FTraductions[AIndiceLangue];
    FPersonnalisees[AIndiceLangue] = true;
  }
  APersonnalisation.Personnaliser(FTraductions[AIndiceLangue], AIdLangue);
}

// The order matters. FLangues must be complete before the first entry is created, since each entry
// takes its number of slots from it. The module's texts are loaded before the DRC text so that the
// latter only fills gaps in French. No lock is taken because the object is not yet published to
// other threads.
TDictionnaireTraductions::TDictionnaireTraductions(ISourcesTraductions& ASources)
    : TImplemente(true) {
  FAjouterPrefixe = ASources.LigneDeCommande().find(u"-NumerosClesTraduction") != String::npos;
  FLangues = ASources.LanguesChaines();
  // Adding the development language when the module lacks it guarantees that the dereference below
  // finds it: {9} becomes {9, 12} with default index 1.
  if (!IndiceLangue(kLangueDeveloppement, FLangues)) FLangues.push_back(kLangueDeveloppement);
  FIndiceLangueParDefaut = *IndiceLangue(kLangueDeveloppement, FLangues);
  ASources.LanguesChargees(FLangues);
  for (size_t i = 0; i < FLangues.size(); ++i) ChargerChaines(ASources, i);
  for (const auto& [module, texte] : ASources.TextesDrc()) AnalyserDrc(texte, module);
}

TDictionnaireTraductions::~TDictionnaireTraductions() { LibererChangementDeLangue(); }

TChaineMultilingue& TDictionnaireTraductions::ObtenirChaine(StringView ACle) {
  // Keys are lowered, so lookups ignore case. Each entry is allocated on its own and keeps its
  // address as the map grows, which the raw pointers in FDictParModuleEtIdRessource depend on.
  std::unique_ptr<TChaineMultilingue>& entree = FDictParCle[MinusculesInvariantes(ACle)];
  if (!entree) entree = std::make_unique<TChaineMultilingue>(FLangues.size());
  return *entree;
}

void TDictionnaireTraductions::ChargerChaines(ISourcesTraductions& ASources, size_t AIndiceLangue) {
  const std::optional<std::string> octets = ASources.Chaines(FLangues[AIndiceLangue]);
  // A language without texts leaves its slots undefined, and lookups then go on to another
  // language.
  if (!octets) return;
  AnalyserChaines(DepuisUtf8(*octets),
                  [&](const String& ACle, const String& ATexte, const String& APrefixe) {
                    // A key repeated within one language keeps its last text.
                    TChaineMultilingue& entree = ObtenirChaine(ACle);
                    // These keys name the language in use: never numbered.
                    if (ACle.find(u"_RS_SP_") == String::npos) entree.Prefixe = APrefixe;
                    entree.SetTraductionDeLangue(AIndiceLangue, ATexte);
                  });
}

void TDictionnaireTraductions::AnalyserDrc(StringView ATexte, THandleModule AModule) {
  TLecteurDrc lecteur(ATexte);
  String nom;
  int32_t identifiant = 0;
  while (lecteur.Suivante(nom, identifiant)) {
    TChaineMultilingue& entree = ObtenirChaine(nom);
    // An entry created by ChargerChaines is not yet marked, so only a second DRC definition of the
    // same name raises, even from another module.
    if (!entree.Referencer())
      throw Exception(Format(ChargerChaine(Traduction_RS_CleEnDoublon), {nom}));
    // Binds the identifier to the entry without owning it. Two names with the same identifier in
    // one module raise as well.
    if (!FDictParModuleEtIdRessource.emplace(TypeModuleEtIdRessource{AModule, identifiant}, &entree)
             .second)
      throw EListError(u"Doublons non autorisés");
    String francais;
    // French from the language module wins; the DRC value is used only when that slot is
    // undefined.
    if (!entree.GetTraductionDeLangue(FIndiceLangueParDefaut, francais))
      entree.SetTraductionDeLangue(FIndiceLangueParDefaut, String(Rogner(lecteur.LireValeur(nom))));
  }
}

TypeListeLangues TDictionnaireTraductions::GetLangues() {
  std::lock_guard verrou(FSectionCritique);
  return FLangues;
}

TypeListeLangues TDictionnaireTraductions::GetLanguesEvaluees() {
  std::lock_guard verrou(FSectionCritique);
  return TChaineMultilingue::LanguesEvaluees(FLangues, FIndiceLangueParDefaut);
}

String TDictionnaireTraductions::GetTraductionParCle(StringView ACle) {
  std::lock_guard verrou(FSectionCritique);
  // An unknown key is inserted here, so this read also changes the map and needs the lock for that
  // too. The new entry gives an empty text.
  return ObtenirChaine(ACle).GetTraduction(FLangues, FIndiceLangueParDefaut, FAjouterPrefixe);
}

String TDictionnaireTraductions::GetTraductionParRessource(THandleModule AModule,
                                                           int32_t AIdRessource) {
  std::lock_guard verrou(FSectionCritique);
  // Searched with find, so an unknown identifier adds nothing to the map.
  const auto it = FDictParModuleEtIdRessource.find({AModule, AIdRessource});
  if (it == FDictParModuleEtIdRessource.end()) return {};
  return it->second->GetTraduction(FLangues, FIndiceLangueParDefaut, FAjouterPrefixe);
}

void TDictionnaireTraductions::PersonnaliserTraductions(
    IPersonnalisationTraductions* APersonnalisation, TypeLangue AIdLangue) {
  std::lock_guard verrou(FSectionCritique);
  const auto i = IndiceLangue(AIdLangue, FLangues);
  const auto j = IndiceLangue(LangueNeutre(AIdLangue), FLangues);
  // Rewrites the language itself and its neutral, once each. With languages {9, 12}, 0x040C is not
  // listed but its neutral 12 is, so index 1 is rewritten; for 12 itself both indices are equal
  // and the second is dropped. The callback gets AIdLangue in both cases.
  for (const auto indice : {i, j != i ? j : std::nullopt})
    if (indice)
      for (auto& [cle, entree] : FDictParCle)
        entree->PersonnaliserTraductions(*APersonnalisation, *indice, AIdLangue);
}

bool TDictionnaireTraductions::EstCharge() {
  std::lock_guard verrou(FSectionCritique);
  return !FDictParCle.empty() && !FDictParModuleEtIdRessource.empty();
}

IPtr<IDictionnaireTraductions> TSingletonDictionnaireTraductions::GetDictionnaire() {
  {
    std::lock_guard verrou(VerrouSingleton);
    // The reference is copied under the lock, so the caller's dictionary survives a Finaliser
    // running at the same time.
    if (Dictionnaire) return Dictionnaire;
  }
  // Creation may itself load resource strings and come back here; it then gets null and those
  // strings take their compiled text.
  if (CreationEnCours || CreationTentee || !EstThreadPrincipal()) return nullptr;
  CreationTentee = true;
  CalculerRestrictionsApiWindows();
  CreationEnCours = true;
  IPtr<IDictionnaireTraductions> cree;
  // Runs without VerrouSingleton, because a nested call to this method locks it again and
  // std::mutex is not recursive.
  try {
    TSourcesTraductionsProcessus processus;
    ISourcesTraductions& sources = SourcesEssai ? *SourcesEssai : processus;
    cree = CreerReference<IDictionnaireTraductions, TDictionnaireTraductions>(sources);
    TClasseFinalisable::EnregistrerPourFinalisation<TSingletonDictionnaireTraductions>(
        cfFinalisationTardive);
  } catch (const std::exception&) {
    cree = nullptr;  // the process goes on without a dictionary
  }
  CreationEnCours = false;
  std::lock_guard verrou(VerrouSingleton);
  Dictionnaire = cree;
  return cree;
}

void TSingletonDictionnaireTraductions::Finaliser() {
  // Declared before the lock so that it is destroyed after it: the dictionary's destructor then
  // runs with the mutex already released.
  IPtr<IDictionnaireTraductions> libere;
  std::lock_guard verrou(VerrouSingleton);
  libere = std::move(Dictionnaire);
}

void TSingletonDictionnaireTraductions::Reinitialiser(ISourcesTraductions* ASources) {
  Finaliser();
  // Finaliser leaves this set, so a released dictionary is not built again; clearing it here is
  // what allows a new creation.
  CreationTentee = false;
  SourcesEssai = ASources;
}

String ChargerChaineRessource(const TChaineRessource& AChaine, THandleModule AModule,
                              int32_t AIdRessource) {
  // The local reference keeps the dictionary alive until the text has been returned.
  if (const IPtr<IDictionnaireTraductions> dictionnaire =
          TSingletonDictionnaireTraductions::GetDictionnaire())
    return dictionnaire->GetTraductionParRessource(AModule, AIdRessource);
  return ChargerChaineRessourceWindows(AChaine);
}

String ChargerChaineRessourceWindows(const TChaineRessource& AChaine) {
  return ChaineRessourceCompilee(AChaine);
}

void VerifierDictionnaireAuDemarrage() {
  // The pointer is cleared before the call, so the earlier procedure runs at most once, and ahead
  // of the check.
  if (const TypeProcedureInitialisation precedente = std::exchange(ProcedurePrecedente, nullptr))
    precedente();
  // Creates the dictionary now if no string has been asked for yet, so a missing module shows at
  // start-up rather than at the first text.
  const IPtr<IDictionnaireTraductions> dictionnaire =
      TSingletonDictionnaireTraductions::GetDictionnaire();
  if (!dictionnaire || !dictionnaire->EstCharge())
    throw Exception(ChargerChaine(Traduction_RS_InstallationIncorrecte));
}

void InstallerVerificationAuDemarrage() {
  ProcedurePrecedente = InstallerInitialisationDifferee(&VerifierDictionnaireAuDemarrage);
}
