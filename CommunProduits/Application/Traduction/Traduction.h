#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "CommunProduits/Application/Traduction/ModuleLangue.h"
#include "CommunProduits/Application/Traduction/PreferencesLinguistiques.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// The translation dictionary: every resource string's text in each language of the language
// module, answered in the first of the caller's preferred languages that the text has.

// Rewrites one text of one language; implemented by whoever customises the translations. It runs
// under the dictionary's lock and must not call the dictionary.
class IPersonnalisationTraductions : public IInterface {
 public:
  static constexpr TGUID IID{"{A35DF146-8576-4B6C-9356-0EA39E5B0831}"};
  using Parent = IInterface;

  virtual void Personnaliser(String& ATexte, TypeLangue AIdLangue) = 0;
};

// Thread: any; each operation takes the dictionary's lock.
class IDictionnaireTraductions : public IInterface {
 public:
  static constexpr TGUID IID{"{78D992CA-0BA9-4117-9B85-4B7B3A511AAF}"};
  using Parent = IInterface;

  virtual TypeListeLangues GetLangues() = 0;
  virtual TypeListeLangues GetLanguesEvaluees() = 0;
  // Adds an empty entry for an unknown key.
  virtual String GetTraductionParCle(StringView ACle) = 0;
  // Empty when no entry is bound to the pair.
  virtual String GetTraductionParRessource(THandleModule AModule, int32_t AIdRessource) = 0;
  virtual void PersonnaliserTraductions(IPersonnalisationTraductions* APersonnalisation,
                                        TypeLangue AIdLangue) = 0;
  // True when it holds entries and entries bound to resource strings.
  virtual bool EstCharge() = 0;
};

// One translatable text: one slot per language of the dictionary.
class TChaineMultilingue {
 public:
  explicit TChaineMultilingue(size_t ANombreLangues);

  bool GetTraductionDeLangue(size_t AIndiceLangue, String& AValeur) const;
  void SetTraductionDeLangue(size_t AIndiceLangue, String AValeur);
  // A single language: its text, bare. Otherwise the text of the first preferred language the
  // entry defines, else the default language's; behind the prefix when AAjouterPrefixe.
  String GetTraduction(const TypeListeLangues& ALangues, size_t AIndiceLangueParDefaut,
                       bool AAjouterPrefixe) const;
  // The preferred languages among ALangues (at most as many), else the default one.
  static TypeListeLangues LanguesEvaluees(const TypeListeLangues& ALangues,
                                          size_t AIndiceLangueParDefaut);
  // True only the first time.
  bool Referencer();
  // Applied again, a customisation starts from the loaded text.
  void PersonnaliserTraductions(IPersonnalisationTraductions& APersonnalisation,
                                size_t AIndiceLangue, TypeLangue AIdLangue);

  String Prefixe;

 private:
  std::vector<String> FTraductions;
  std::vector<bool> FDefinies;
  std::vector<String> FTraductionsInit;
  std::vector<bool> FPersonnalisees;
  bool FDejaReferencee = false;
};

// Where a dictionary takes its texts: the language module of the program, the DRC texts of its
// modules and the command line. The program's own reads the process; tests give theirs.
class ISourcesTraductions {
 public:
  virtual ~ISourcesTraductions() = default;
  // The languages of the module's CHAINES, in its order. Raises "Installation incorrecte :
  // impossible de charger le module de ressources." when no module is attached.
  virtual TypeListeLangues LanguesChaines() = 0;
  // The UTF-8 CHAINES of a language; nothing when it has none.
  virtual std::optional<std::string> Chaines(TypeLangue ALangue) = 0;
  // Each program module that has a DRC text, with that text.
  virtual std::vector<std::pair<THandleModule, String>> TextesDrc() = 0;
  virtual String LigneDeCommande() = 0;
  // The dictionary's languages, once known (the selectable languages are built from them).
  virtual void LanguesChargees(const TypeListeLangues& ALangues) = 0;
};

class TDictionnaireTraductions final
    : public TImplemente<TObjetInterfacableAtomique, IDictionnaireTraductions> {
 public:
  KZ_CLASSE(TDictionnaireTraductions, TObjetInterfacableAtomique)

  // Reads every text of every language. Raises what the sources raise, "La clé de traduction %s
  // est en doublon." for a name defined twice, and the entity decoder's exceptions.
  explicit TDictionnaireTraductions(ISourcesTraductions& ASources);
  ~TDictionnaireTraductions() override;

  TypeListeLangues GetLangues() override;
  TypeListeLangues GetLanguesEvaluees() override;
  String GetTraductionParCle(StringView ACle) override;
  String GetTraductionParRessource(THandleModule AModule, int32_t AIdRessource) override;
  void PersonnaliserTraductions(IPersonnalisationTraductions* APersonnalisation,
                                TypeLangue AIdLangue) override;
  bool EstCharge() override;

 private:
  struct TypeModuleEtIdRessource {
    THandleModule Module;
    int32_t IdRessource;
    bool operator==(const TypeModuleEtIdRessource&) const = default;
  };
  struct THachageModuleEtIdRessource {
    size_t operator()(const TypeModuleEtIdRessource& A) const {
      return std::hash<uint64_t>()(static_cast<uint64_t>(A.Module) * 0x9E3779B97F4A7C15ull ^
                                   static_cast<uint32_t>(A.IdRessource));
    }
  };

  TChaineMultilingue& ObtenirChaine(StringView ACle);
  void ChargerChaines(ISourcesTraductions& ASources, size_t AIndiceLangue);
  void AnalyserDrc(StringView ATexte, THandleModule AModule);

  std::mutex FSectionCritique;
  TypeListeLangues FLangues;
  size_t FIndiceLangueParDefaut = 0;
  std::unordered_map<String, std::unique_ptr<TChaineMultilingue>> FDictParCle;
  std::unordered_map<TypeModuleEtIdRessource, TChaineMultilingue*, THachageModuleEtIdRessource>
      FDictParModuleEtIdRessource;  // not owning
  bool FAjouterPrefixe = false;
};

// The process-wide dictionary, created once, on the main thread, at the first resource-string
// load. Null while it is being created, on another thread before, and for good after a failed
// creation. Released by the late finalisation.
class TSingletonDictionnaireTraductions {
 public:
  TSingletonDictionnaireTraductions() = delete;
  static IPtr<IDictionnaireTraductions> GetDictionnaire();
  static void Finaliser();
  // For tests: the sources of the next creation (the process's own when null, not owned), and
  // back to no attempt made.
  static void Reinitialiser(ISourcesTraductions* ASources);
};

// A resource string of a module: the dictionary's text when there is a dictionary (empty when it
// does not know the string), else the module's own text.
String ChargerChaineRessource(const TChaineRessource& AChaine, THandleModule AModule,
                              int32_t AIdRessource);
// The module's own text: the compiled French text cut to 4095 characters.
String ChargerChaineRessourceWindows(const TChaineRessource& AChaine);

// Chains the start-up check onto the deferred initialisation: without a loaded dictionary the
// program stops with "Installation incorrecte : impossible de charger le module de ressources.".
void InstallerVerificationAuDemarrage();
void VerifierDictionnaireAuDemarrage();
