#pragma once

#include <memory>
#include <vector>

#include "CommunProduits/Application/Traduction/FichierIni.h"
#include "CommunProduits/Application/Traduction/ModuleLangue.h"
#include "CommunProduits/Application/Traduction/PreferencesLinguistiques.h"
#include "CommunProduits/Systeme/Versions.h"

// One language the user may choose.
struct TypeDefinitionLangue {
  TypeLangue IdLangue = 0;
  TypeLangue IdLangueNeutre = 0;
  bool SeuleLangueDeCetteLangueNeutre = false;
  // The language's own name for itself, first letter upper-cased.
  String Description;
  bool Actif = false;  // the start-up language

  static TypeDefinitionLangue Create(TypeLangue AIdLangue, TypeLangue AIdLangueDemarrage);
};
using TypeDefinitionsLangues = std::vector<TypeDefinitionLangue>;

// One language module file and the handle that loads it. Thread: start-up, main thread.
class TModuleDeRessources {
 public:
  explicit TModuleDeRessources(StringView ANomFichier) : FNomFichier(ANomFichier) {}
  ~TModuleDeRessources();
  TModuleDeRessources(const TModuleDeRessources&) = delete;
  TModuleDeRessources& operator=(const TModuleDeRessources&) = delete;

  const String& NomFichier() const { return FNomFichier; }
  // The module loaded, 0 when the file is no module. With AAppelantProprietaire the caller owns
  // the handle, and the next call loads the file again.
  THandleModule Handle(bool AAppelantProprietaire);
  // Makes the module the resource module of every program module, each with a handle of its own.
  void AttacherATousLesModules();

 private:
  String FNomFichier;
  THandleModule FDernierHandle = 0;  // owned
};

// Where the language switching finds the program: the folder of its ".lng" file, its full path
// (the file's name and the key store's value name) and its version.
struct TEmplacementProgramme {
  String Dossier;
  String CheminProgramme;
  TypeVersion Version;

  // GetDossierBin, /proc/self/exe and the compiled version.
  static TEmplacementProgramme DuProcessus();
};

// The refresh of a module file from its update path, set by whoever provides it; true when the
// file is up to date or was replaced. Without one, a module with an update path is used as it is.
using TypeMiseAJourModule = bool (*)(const String& ANomFichier, const String& ACheminMiseAJour);
void DefinirMiseAJourModule(TypeMiseAJourModule AMiseAJour);

// The language switching: which language module the program uses, its languages, the start-up
// language. The file "<program file name>.lng" beside the program:
//   [Configuration]  CheminMiseAJour = URL prefix of the module's refresh (empty: none)
//   [Module_...]     Fichier = the module, relative to the program's folder
//                    Langues = its LANGIDs, decimal, "," between them
//                    LangueParDefaut = start-up LANGID
// Thread: created and used at start-up on the main thread, then only read.
class TChangementDeLangue {
 public:
  // Reads the ".lng" file and sets the process's languages to the start-up language (switch
  // "Locale", then the key store for the user, then for the machine, then "LangueParDefaut").
  // Raises "Module de ressource introuvable" without a usable "Module_" section, EConvertError on
  // a number that does not read.
  explicit TChangementDeLangue(const TEmplacementProgramme& AEmplacement);

  // Loads the module (refreshed, or else checked against the program's version) and attaches it
  // to the program's modules; false when none was attached.
  bool ChargerModuleDeRessources();
  // The languages the user may choose among those the dictionary loaded, sorted by description.
  void ConstruireDefinitionsLangues(const TypeListeLangues& ALanguesChargees);

  const String& NomFichierDll() const { return FNomFichierDll; }
  const String& CheminMiseAJour() const { return FCheminMiseAJour; }
  const TypeListeLangues& LanguesLng() const { return FLanguesLng; }
  TypeLangue LangueDemarrage() const { return FLangueDemarrage; }
  const TypeDefinitionsLangues& DefinitionsLangues() const { return FDefinitionsLangues; }

 private:
  TEmplacementProgramme FEmplacement;
  String FNomFichierDll;
  String FCheminMiseAJour;
  TypeListeLangues FLanguesLng;
  TypeLangue FLangueDemarrage = 0;
  TypeDefinitionsLangues FDefinitionsLangues;
};

// The process-wide object, made on first call for the running program; null when its creation
// raised (tried again at the next call).
TChangementDeLangue* GetChangementDeLangue();
void LibererChangementDeLangue();
bool ChargerModuleDeRessourcesParDefaut();
void ConstruireDefinitionsLanguesProcessus(const TypeListeLangues& ALanguesChargees);
// Empty without the process-wide object.
TypeDefinitionsLangues DefinitionsLangues();

// The start-up language of a program in the key store, under "Software\Morvane\Locales" of the
// user (ARoot false) or of the machine (ARoot true), one REG_DWORD named by the program's path.
void EnregistrerLangueDemarrage(bool ARoot, StringView AProgramme, TypeLangue ALangue);
bool LireLangueDemarrage(bool ARoot, StringView AProgramme, TypeLangue& ALangue);
// Deletes the value, then the key when it holds no value any more.
void SupprimerLangueDemarrage(bool ARoot, StringView AProgramme);
// Deletes the values of programs that no longer exist, then the key when it holds none.
void PurgerLanguesDemarrage(bool ARoot);
