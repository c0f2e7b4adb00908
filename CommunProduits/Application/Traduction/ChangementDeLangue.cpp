/*
 * Chooses the program's language module and start-up language, attaches that module to the
 * program's modules and builds the list of languages offered to the user. The constructor reads
 * the ".lng" file, the command line and the key store, and sets the preferred languages.
 * ChargerModuleDeRessources then loads the chosen file, and ConstruireDefinitionsLangues needs the
 * languages the dictionary loaded, so it comes last. The free functions near the end work on one
 * shared object, ChangementProcessus, or directly on the key store values that the constructor
 * reads.
 */
#include "CommunProduits/Application/Traduction/ChangementDeLangue.h"

#include <unicode/uchar.h>
#include <unicode/uloc.h>
#include <unicode/utf16.h>

#include <algorithm>

#include "CommunProduits/Application/Traduction/ListeModules.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/ParametresRegionaux.h"
#include "CommunProduits/Execution/LigneDeCommande.h"
#include "CommunProduits/Objets/Comparaisons/GestionIcu.h"
#include "CommunProduits/Objets/Erreurs/ErreursWindows.h"
#include "CommunProduits/Objets/Fichiers/KzPath.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/MagasinCles.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"

KZ_CHAINE_RESSOURCE(ChangementDeLangue, ModuleIntrouvable, u"Module de ressource introuvable");

namespace {

constexpr char16_t kCleLocales[] = u"Software\\Morvane\\Locales";
constexpr char16_t kPrefixeModule[] = u"Module_";
constexpr uint32_t kErreurParametreIncorrect = 87;

TypeMiseAJourModule MiseAJourModule = nullptr;
std::unique_ptr<TChangementDeLangue> ChangementProcessus;

TypeRucheCles Ruche(bool ARoot) { return ARoot ? TypeRucheCles::HKLM : TypeRucheCles::HKCU; }

// Only the exact value "faux" forbids updates; a missing switch or another value leaves them
// allowed. The constructor and the version check both rely on this.
bool MettreAJourDllInterdite() {
  String valeur;
  return TLigneDeCommande::ValeurParam(u"MettreAJourDll", valeur) && valeur == u"faux";
}

TypeLangue LangueDeTexte(StringView ATexte) {
  return static_cast<TypeLangue>(TexteEnEntier32(ATexte));
}

// Goes from LANGID to language tag to ICU locale: 1036 gives "fr-FR", then "fr_FR".
std::string IdentifiantIcu(TypeLangue ALangue) {
  const std::string etiquette = EnUtf8(LCIDEnNomLocale(ALangue));
  char locale[ULOC_FULLNAME_CAPACITY];
  UErrorCode statut = U_ZERO_ERROR;
  uloc_forLanguageTag(etiquette.c_str(), locale, sizeof locale, nullptr, &statut);
  // A result that exactly fills the buffer has no final zero. ICU reports that as a warning, which
  // U_FAILURE does not catch, so it is tested separately before the buffer is read as a C string.
  if (U_FAILURE(statut) || statut == U_STRING_NOT_TERMINATED_WARNING)
    throw CreerExceptionErreurWindows(kPatternErreurInterne, kErreurParametreIncorrect,
                                      u"GetLocaleInfo");
  return locale;
}

// The language's name in itself: the language alone, or with its region (LOCALE_SNATIVELANGNAME
// and LOCALE_SNATIVEDISPLAYNAME); the first character upper-cased.
String NomNatif(TypeLangue ALangue, bool AAvecRegion) {
  const std::string locale = IdentifiantIcu(ALangue);
  UChar nom[256];
  UErrorCode statut = U_ZERO_ERROR;
  // The same locale is passed as subject and as display language, which makes the name come out in
  // its own language: "fr_FR" gives "français (France)" with the region and "français" without.
  const int32_t longueur =
      AAvecRegion ? uloc_getDisplayName(locale.c_str(), locale.c_str(), nom, 256, &statut)
                  : uloc_getDisplayLanguage(locale.c_str(), locale.c_str(), nom, 256, &statut);
  if (U_FAILURE(statut) || statut == U_STRING_NOT_TERMINATED_WARNING)
    throw CreerExceptionErreurWindows(kPatternErreurInterne, kErreurParametreIncorrect,
                                      u"GetLocaleInfo");
  String texte(reinterpret_cast<const char16_t*>(nom), static_cast<size_t>(longueur));
  if (texte.empty()) return texte;
  int32_t fin = 0;
  UChar32 premier;
  // Reads a whole code point and moves fin past its one or two UTF-16 units, so that a surrogate
  // pair is never split. The rest of the name is taken from fin. The empty name has already
  // returned, as there would be no unit to read.
  U16_NEXT(texte.data(), fin, static_cast<int32_t>(texte.size()), premier);
  String majuscule;
  const UChar32 haut = u_toupper(premier);
  if (U_IS_BMP(haut)) {
    majuscule += static_cast<char16_t>(haut);
  } else {
    majuscule += U16_LEAD(haut);
    majuscule += U16_TRAIL(haut);
  }
  return majuscule + texte.substr(static_cast<size_t>(fin));
}

}  // namespace

TypeDefinitionLangue TypeDefinitionLangue::Create(TypeLangue AIdLangue,
                                                  TypeLangue AIdLangueDemarrage) {
  TypeDefinitionLangue definition;
  definition.IdLangue = AIdLangue;
  definition.IdLangueNeutre = LangueNeutre(AIdLangue);
  definition.Actif = AIdLangue == AIdLangueDemarrage;
  return definition;
}

TModuleDeRessources::~TModuleDeRessources() {
  // Frees only a handle still held here. Those given away by Handle(true) have left FDernierHandle
  // and survive this object.
  if (FDernierHandle) LibererModuleLangue(FDernierHandle);
}

THandleModule TModuleDeRessources::Handle(bool AAppelantProprietaire) {
  // The file is loaded on first need. A failed load leaves 0, so the next call tries again.
  if (FDernierHandle == 0) FDernierHandle = ChargerModuleLangue(FNomFichier);
  const THandleModule handle = FDernierHandle;
  if (AAppelantProprietaire) FDernierHandle = 0;
  return handle;
}

void TModuleDeRessources::AttacherATousLesModules() {
  for (TEnregistrementModule& module : ListeModules()) {
    // A resource handle equal to the module's own handle is not a separately loaded one and must
    // not be released here.
    if (module.HandleRessources != 0 && module.HandleRessources != module.Handle)
      LibererModuleLangue(module.HandleRessources);
    // The first module takes the handle already loaded, if there is one, and each later one causes
    // a new load. With three modules and one handle in hand, the file is loaded twice more, and
    // each handle can be released on its own.
    module.HandleRessources = Handle(true);
  }
}

TEmplacementProgramme TEmplacementProgramme::DuProcessus() {
  return {GetDossierBin(true), CheminExecutable(), VersionExecutable()};
}

void DefinirMiseAJourModule(TypeMiseAJourModule AMiseAJour) { MiseAJourModule = AMiseAJour; }

TChangementDeLangue::TChangementDeLangue(const TEmplacementProgramme& AEmplacement)
    : FEmplacement(AEmplacement) {
  const String& programme = FEmplacement.CheminProgramme;
  // For "/opt/bin/outil" this gives "outil.lng". Without a slash, npos + 1 wraps to 0 and the
  // whole path is taken as the name.
  const String nomLng = programme.substr(programme.rfind(u'/') + 1) + u".lng";
  const TFichierIni lng = TFichierIni::Lire(CombinerChemin(FEmplacement.Dossier, nomLng, false));
  if (!MettreAJourDllInterdite())
    FCheminMiseAJour = lng.Valeur(u"Configuration", u"CheminMiseAJour");

  const std::vector<String> sections = lng.Sections();
  // The section count serves as the "none chosen" mark, and the loop stops as soon as choisie
  // differs from it.
  size_t choisie = sections.size();
  for (size_t i = 0; i < sections.size() && choisie == sections.size(); ++i) {
    if (!sections[i].starts_with(kPrefixeModule)) continue;
    const String fichier = CombinerChemin(FEmplacement.Dossier, lng.Valeur(i, u"Fichier"), false);
    // With an update path the first "Module_" section wins even if its file is absent, since the
    // refresh may still bring it. Otherwise the first section whose file exists is taken.
    if (!FCheminMiseAJour.empty() || FichierExiste(fichier)) {
      choisie = i;
      FNomFichierDll = fichier;
    }
  }
  if (choisie == sections.size())
    throw Exception(ChargerChaine(ChangementDeLangue_RS_ModuleIntrouvable));

  if (const String langues = lng.Valeur(choisie, u"Langues"); !langues.empty())
    for (const String& partie : DecouperChaine(langues, u",", -1, false))
      FLanguesLng.push_back(LangueDeTexte(partie));

  String locale;
  TypeLangue enregistree = 0;
  const String parDefaut = lng.Valeur(choisie, u"LangueParDefaut");
  if (TLigneDeCommande::ValeurParam(u"Locale", locale))
    FLangueDemarrage = LangueDeTexte(locale);
  else if (LireLangueDemarrage(false, programme, enregistree) ||
           LireLangueDemarrage(true, programme, enregistree))
    FLangueDemarrage = enregistree;
  else if (!parDefaut.empty())
    FLangueDemarrage = LangueDeTexte(parDefaut);

  // Zero means that no source gave a language; the preferred languages are then left as they were.
  if (FLangueDemarrage != 0) {
    TypeListeLangues langues{FLangueDemarrage};
    // The neutral language follows as a fallback, unless the start-up language is itself neutral,
    // which would list it twice.
    if (LangueNeutre(FLangueDemarrage) != FLangueDemarrage)
      langues.push_back(LangueNeutre(FLangueDemarrage));
    DefinirLanguesPreferees(langues);
  }
}

bool TChangementDeLangue::ChargerModuleDeRessources() {
  // This local object owns the loaded handle until it is attached, so an early return or an
  // exception releases it.
  TModuleDeRessources module(FNomFichierDll);
  if (!FCheminMiseAJour.empty()) {
    try {
      // The result is not tested: whether the file can be loaded is decided below.
      if (MiseAJourModule) MiseAJourModule(FNomFichierDll, FCheminMiseAJour);
    } catch (...) {
      // The module file is then used as it stands.
    }
  } else {
    // Without an update path the module must match the program's version. TypeVersion{1} is
    // accepted for any program, and the "faux" switch lifts the check. An unreadable file gets the
    // default version and goes through the same comparison.
    const std::unique_ptr<TModuleLangue> contenu = TModuleLangue::Lire(FNomFichierDll);
    const TypeVersion version = contenu ? contenu->Version() : TypeVersion();
    if (version != TypeVersion{1} &&
        TypeVersion(version, 3, true) != TypeVersion(FEmplacement.Version, 3, true) &&
        !MettreAJourDllInterdite())
      return false;
  }
  // Loading before attaching matters: a failure here leaves the modules' present resources in
  // place, where attaching would release them and store 0.
  if (module.Handle(false) == 0) return false;
  module.AttacherATousLesModules();
  return true;
}

void TChangementDeLangue::ConstruireDefinitionsLangues(const TypeListeLangues& ALanguesChargees) {
  TypeListeLangues langues;
  // Keeps a language once, and only if the dictionary has it or its neutral form. A dictionary
  // with neutral French alone thus still allows fr-CA.
  auto ajouterSiChargee = [&](TypeLangue ALangue) {
    const auto present = [&](TypeLangue L) {
      return std::find(ALanguesChargees.begin(), ALanguesChargees.end(), L) !=
             ALanguesChargees.end();
    };
    if (std::find(langues.begin(), langues.end(), ALangue) == langues.end() &&
        (present(ALangue) || present(LangueNeutre(ALangue))))
      langues.push_back(ALangue);
  };
  for (const TypeLangue langue : FLanguesLng) ajouterSiChargee(langue);
  if (FLangueDemarrage != 0) ajouterSiChargee(FLangueDemarrage);
  // The installed display languages are the user's own.
  for (const TypeLangue langue : ParametresRegionaux().LanguesUtilisateur) ajouterSiChargee(langue);

  TypeDefinitionsLangues definitions;
  for (const TypeLangue langue : langues)
    definitions.push_back(TypeDefinitionLangue::Create(langue, FLangueDemarrage));
  // This needs a second pass, because the count must see all definitions. With fr-FR, fr-CA and
  // en-US, both French entries count 2 and are described with their region, while English counts 1
  // and shows the language alone.
  for (TypeDefinitionLangue& definition : definitions) {
    definition.SeuleLangueDeCetteLangueNeutre =
        std::count_if(definitions.begin(), definitions.end(), [&](const TypeDefinitionLangue& D) {
          return D.IdLangueNeutre == definition.IdLangueNeutre;
        }) == 1;
    definition.Description =
        NomNatif(definition.IdLangue, !definition.SeuleLangueDeCetteLangueNeutre);
  }
  std::sort(definitions.begin(), definitions.end(),
            [](const TypeDefinitionLangue& A, const TypeDefinitionLangue& B) {
              // Only a strict "less than" may return true, as std::sort requires; equal
              // descriptions give false both ways.
              return ComparerChainesLocale(LOCALE_USER_DEFAULT, 0, A.Description, B.Description) ==
                     CSTR_LESS_THAN;
            });
  // The member is replaced last, so an exception while naming a language leaves the previous list
  // intact.
  FDefinitionsLangues = std::move(definitions);
}

TChangementDeLangue* GetChangementDeLangue() {
  if (!ChangementProcessus) {
    try {
      ChangementProcessus =
          std::make_unique<TChangementDeLangue>(TEmplacementProgramme::DuProcessus());
    } catch (const std::exception&) {
      return nullptr;
    }
  }
  return ChangementProcessus.get();
}

// Pointers obtained from GetChangementDeLangue are invalid after this; the next call to it builds
// a new object and reads the settings again.
void LibererChangementDeLangue() { ChangementProcessus.reset(); }

bool ChargerModuleDeRessourcesParDefaut() {
  TChangementDeLangue* changement = GetChangementDeLangue();
  return changement && changement->ChargerModuleDeRessources();
}

void ConstruireDefinitionsLanguesProcessus(const TypeListeLangues& ALanguesChargees) {
  if (TChangementDeLangue* changement = GetChangementDeLangue())
    changement->ConstruireDefinitionsLangues(ALanguesChargees);
}

// Returns a copy and, unlike ConstruireDefinitionsLanguesProcessus, does not create the object.
TypeDefinitionsLangues DefinitionsLangues() {
  return ChangementProcessus ? ChangementProcessus->DefinitionsLangues() : TypeDefinitionsLangues();
}

void EnregistrerLangueDemarrage(bool ARoot, StringView AProgramme, TypeLangue ALangue) {
  TValeurCles valeur;
  valeur.Type = TypeValeurCles::REG_DWORD;
  valeur.Nombre = ALangue;
  TMagasinCles::EcrireValeur(Ruche(ARoot), kCleLocales, AProgramme, valeur);
}

bool LireLangueDemarrage(bool ARoot, StringView AProgramme, TypeLangue& ALangue) {
  TValeurCles valeur;
  // ALangue is written only on success. A value of another type counts as absent, which lets the
  // constructor go on to the next source.
  if (TMagasinCles::LireValeur(Ruche(ARoot), kCleLocales, AProgramme, valeur) != 0 ||
      valeur.Type != TypeValeurCles::REG_DWORD)
    return false;
  ALangue = static_cast<TypeLangue>(valeur.Nombre);
  return true;
}

void SupprimerLangueDemarrage(bool ARoot, StringView AProgramme) {
  const String nom[] = {String(AProgramme)};
  TMagasinCles::SupprimerValeurs(Ruche(ARoot), kCleLocales, nom, true);
}

void PurgerLanguesDemarrage(bool ARoot) {
  std::vector<TValeurNommeeCles> valeurs;
  // If the values cannot be listed, nothing is deleted.
  if (TMagasinCles::ListerValeurs(Ruche(ARoot), kCleLocales, valeurs) != 0) return;
  std::vector<String> disparus;
  // Value names are full program paths, so a missing file marks an entry to remove. The names are
  // gathered first and deleted in one call.
  for (const auto& [nom, valeur] : valeurs)
    if (!FichierExiste(nom)) disparus.push_back(nom);
  TMagasinCles::SupprimerValeurs(Ruche(ARoot), kCleLocales, disparus, true);
}
