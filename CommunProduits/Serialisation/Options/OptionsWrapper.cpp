#include "CommunProduits/Serialisation/Options/OptionsWrapper.h"

#include <algorithm>

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "CommunProduits/Base/Flottants.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Ensembles/EncodageSetOf.h"
#include "CommunProduits/Objets/Modele/CycleDeVie.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/RemplacementFichier.h"
#include "CommunProduits/Plateforme/SurchargeDossiers.h"
#include "CommunProduits/Serialisation/Xml/SauvegardeurXML.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"

namespace {

constexpr uint64_t kTailleFichierOptionsMax = kTailleDocumentXmlMax;
constexpr uint32_t kModeNouveauFichierOptions = 0640;
constexpr char kMarqueUtf8[] = "\xEF\xBB\xBF";

std::vector<TypeClasseOptionsWrapper>& ClassesOptions() {
  static std::vector<TypeClasseOptionsWrapper>& classes =
      *new std::vector<TypeClasseOptionsWrapper>;
  return classes;
}

TypeProcedureInitialisation GProcedurePrecedente = nullptr;
TypeQuestionOptions GQuestion = nullptr;

void TraceParDefaut(StringView ATexte) { std::fprintf(stderr, "%s\n", EnUtf8(ATexte).c_str()); }

TypeTraceOptions GTrace = &TraceParDefaut;

String Decimal(auto AValeur) { return DepuisLatin1(std::to_string(AValeur)); }

// The names of an enumeration's values, or the decimal texts of an integer subrange's.
void NomsValeurs(const TTypeInfo& AType, TAutreInfo& AInfo) {
  AInfo.MinEnum = static_cast<int32_t>(AType.Min);
  for (int64_t valeur = AType.Min; valeur <= AType.Max; ++valeur)
    AInfo.ListeEnum.Ajouter(
        AType.NomsValeurs.empty()
            ? Decimal(valeur)
            : String(AType.NomsValeurs[static_cast<size_t>(valeur - AType.Min)]));
}

// The date part in the user's short date format (an ICU pattern).
String DateCourte(TDateTime AValeur) {
  const double jours = std::floor(AValeur.Valeur);
  // Days since 1899-12-30 to milliseconds since 1970-01-01.
  const double ms = (jours - 25569.0) * 86400000.0;
  UErrorCode statut = U_ZERO_ERROR;
  const String& motif = ParametresRegionaux().FormatDateCourte;
  icu::SimpleDateFormat format(icu::UnicodeString(motif.data(), static_cast<int32_t>(motif.size())),
                               icu::Locale::getRoot(), statut);
  if (U_FAILURE(statut)) return {};
  format.adoptTimeZone(icu::TimeZone::createTimeZone("Etc/UTC"));
  icu::UnicodeString texte;
  format.format(ms, texte);
  return String(texte.getBuffer(), static_cast<size_t>(texte.length()));
}

// Whether bit n of a set's 32 bytes is set.
bool Membre(const TypeByteSet& ASet, int ANumero) {
  return (ASet[ANumero / 8] >> (ANumero % 8)) & 1;
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Declarations

TAutreInfo& TOptionsWrapper::AjouterInfo(StringView APath, StringView ADescription) {
  FInfos.emplace_back(String(APath), std::make_unique<TAutreInfo>());
  // With two declarations of one path the first entry takes both.
  FInfosParChemin.try_emplace(MinusculesInvariantes(APath), FInfos.back().second.get());
  TAutreInfo& info = const_cast<TAutreInfo&>(*Info(APath));
  info.Description = ADescription;
  return info;
}

const TAutreInfo* TOptionsWrapper::Info(StringView APath) const {
  const auto trouve = FInfosParChemin.find(MinusculesInvariantes(APath));
  return trouve == FInfosParChemin.end() ? nullptr : trouve->second;
}

template <class T>
void TOptionsWrapper::DeclarerValeur(StringView APath, T& AVariable, T ADefaut,
                                     StringView ADescription, bool ARedeclaration) {
  FCheminsAJour = false;
  FProps.Lier(APath, AVariable, ModeLiaison(ARedeclaration));
  if (ARedeclaration) return;
  FDefauts.Lier(APath, ADefaut, TProprietes::sEcrire);
  AjouterInfo(APath, ADescription);
}

void TOptionsWrapper::DeclarerInteger(StringView APath, int32_t& AVariable, int32_t ADefaut,
                                      StringView ADescription, bool ARedeclaration) {
  DeclarerValeur(APath, AVariable, std::move(ADefaut), ADescription, ARedeclaration);
}

void TOptionsWrapper::DeclarerCardinal(StringView APath, uint32_t& AVariable, uint32_t ADefaut,
                                       StringView ADescription, bool ARedeclaration) {
  DeclarerValeur(APath, AVariable, std::move(ADefaut), ADescription, ARedeclaration);
}

void TOptionsWrapper::DeclarerInt64(StringView APath, int64_t& AVariable, int64_t ADefaut,
                                    StringView ADescription, bool ARedeclaration) {
  DeclarerValeur(APath, AVariable, std::move(ADefaut), ADescription, ARedeclaration);
}

void TOptionsWrapper::DeclarerDouble(StringView APath, double& AVariable, double ADefaut,
                                     StringView ADescription, bool ARedeclaration) {
  DeclarerValeur(APath, AVariable, std::move(ADefaut), ADescription, ARedeclaration);
}

void TOptionsWrapper::DeclarerTDateTime(StringView APath, TDateTime& AVariable, TDateTime ADefaut,
                                        StringView ADescription, bool ARedeclaration) {
  DeclarerValeur(APath, AVariable, std::move(ADefaut), ADescription, ARedeclaration);
}

void TOptionsWrapper::DeclarerString(StringView APath, String& AVariable, String ADefaut,
                                     StringView ADescription, bool ARedeclaration) {
  DeclarerValeur(APath, AVariable, std::move(ADefaut), ADescription, ARedeclaration);
}

void TOptionsWrapper::DeclarerBoolean(StringView APath, bool& AVariable, bool ADefaut,
                                      StringView ADescription, bool ARedeclaration) {
  DeclarerValeur(APath, AVariable, std::move(ADefaut), ADescription, ARedeclaration);
}

void TOptionsWrapper::DeclarerEnum(StringView APath, uint8_t& AVariable, uint8_t ADefaut,
                                   StringView ADescription, const TTypeInfo* AType,
                                   bool ARedeclaration) {
  FCheminsAJour = false;
  FProps.LierEnum(APath, AVariable, ModeLiaison(ARedeclaration));
  if (ARedeclaration) return;
  FDefauts.LierEnum(APath, ADefaut, TProprietes::sEcrire);
  TAutreInfo& info = AjouterInfo(APath, ADescription);
  if (!AType) return;
  info.StrDuType = AType->Nom;
  NomsValeurs(*AType, info);
}

void TOptionsWrapper::DeclarerSet(StringView APath, void* AVariable, const void* ADefaut,
                                  uint32_t ATaille, StringView ADescription, const TTypeInfo* AType,
                                  bool ARedeclaration) {
  FCheminsAJour = false;
  FProps.LierSet(APath, AVariable, ATaille, ModeLiaison(ARedeclaration));
  if (ARedeclaration) return;
  FDefauts.AjouterSet(APath, ADefaut, ATaille);
  TAutreInfo& info = AjouterInfo(APath, ADescription);
  if (!AType) return;
  info.StrDuType = AType->Nom;
  if (AType->Element) NomsValeurs(AType->Element(), info);
}

void TOptionsWrapper::DeclarerSetNonType(StringView APath, void* AVariable, const void* ADefaut,
                                         uint32_t ATaille, StringView ADescription,
                                         bool ARedeclaration) {
  DeclarerSet(APath, AVariable, ADefaut, ATaille, ADescription, nullptr, ARedeclaration);
}

void TOptionsWrapper::DeclarerSousOptions(StringView APath) {
  FCheminsAJour = false;
  for (TProprietes* arbre : {&FProps, &FDefauts})
    if (!arbre->ProprieteExiste(APath)) arbre->Affecter(APath, TProprietes());
}

// ------------------------------------------------------------------------------------------------
// Values

void TOptionsWrapper::Vider() {
  FCheminsAJour = false;
  FProps.Vider();
  FDefauts.Vider();
  FInfos.clear();
  FInfosParChemin.clear();
}

void TOptionsWrapper::Reinitialiser() {
  Vider();
  DeclarerOptions(false);
}

int32_t TOptionsWrapper::NbOptions() const { return static_cast<int32_t>(CheminsOptions().size()); }

const std::vector<String>& TOptionsWrapper::CheminsOptions() const {
  if (!FCheminsAJour) {
    FCheminsOptions.clear();
    for (auto e = FProps.GetEnumerator(); e.MoveNext();)
      FCheminsOptions.push_back(e.Current().PathProp);
    FCheminsAJour = true;
  }
  return FCheminsOptions;
}

TProprietes::TypeCoupleEnumere TOptionsWrapper::Option(int32_t AIndice) const {
  for (int essai = 0; essai < 2; ++essai) {
    const std::vector<String>& chemins = CheminsOptions();
    if (AIndice < 0 || static_cast<size_t>(AIndice) >= chemins.size()) break;
    const TypeValeurProp* valeur = FProps.TrouverValeur(chemins[static_cast<size_t>(AIndice)]);
    if (valeur && valeur->TypeProp() != tvProprietes)
      return {chemins[static_cast<size_t>(AIndice)], *valeur};
    // A leaf gone or turned into a level behind our back: walk the tree again.
    FCheminsAJour = false;
  }
  throw EExceptionProprieteInexistante(Format(u"Index propriété hors limites (%d)", {AIndice}));
}

String TOptionsWrapper::CheminOption(int32_t AIndice) const { return Option(AIndice).PathProp; }

String TOptionsWrapper::DescriptionOption(int32_t AIndice) const {
  const TAutreInfo* info = Info(CheminOption(AIndice));
  return info ? info->Description : String();
}

String TOptionsWrapper::TypeOption(int32_t AIndice) const {
  static constexpr const char16_t* kNomsTypes[] = {
      u"Integer", u"Cardinal",   u"Int64", u"Double", u"STRING",
      u"Boolean", u"Proprietes", u"Set",   u"Blob",   u"TDateTime"};
  const TProprietes::TypeCoupleEnumere option = Option(AIndice);
  const TAutreInfo* info = Info(option.PathProp);
  if (info && !info->StrDuType.empty()) return info->StrDuType;
  return kNomsTypes[option.ValeurProp.TypeProp()];
}

String TOptionsWrapper::ValeurOptionEnTexte(int32_t AIndice) const {
  const TProprietes::TypeCoupleEnumere option = Option(AIndice);
  const TypeValeurProp& valeur = option.ValeurProp;
  const TAutreInfo* info = Info(option.PathProp);
  const int32_t minimum = info ? info->MinEnum : 0;
  const int32_t nombreNoms = info ? info->ListeEnum.Nombre : 0;
  switch (valeur.TypeProp()) {
    case tvInteger: {
      const int64_t position = int64_t{valeur.VInteger()} - minimum;
      if (position >= 0 && position < nombreNoms)
        return info->ListeEnum.GetItem(static_cast<int32_t>(position));
      return Decimal(position);
    }
    case tvCardinal:
      return Decimal(valeur.VCardinal());
    case tvInt64:
      return Decimal(valeur.VInt64());
    case tvDouble:
      return FloatToStr(valeur.VDouble());
    case tvString:
      return valeur.VString();
    case tvBoolean:
      return valeur.VBoolean() ? u"TRUE" : u"FALSE";
    case tvProprietes:
      return u"...";
    case tvBlob:
      return u"Blob";
    case tvTDateTime:
      return DateCourte(valeur.VTDateTime());
    case tvSet: {
      if (nombreNoms == 0) {
        TypeSetOfByte ensemble;
        for (int n = 0; n < 256; ++n)
          if (Membre(valeur.VSet(), n)) ensemble.Inclure(static_cast<uint8_t>(n));
        String texte;
        TEncodageSetOf::EncoderSetOfEnCHaine(texte, ensemble);
        return texte;
      }
      String texte;
      for (int n = 0; n < 256; ++n) {
        if (!Membre(valeur.VSet(), n)) continue;
        if (!texte.empty()) texte += u", ";
        const int64_t position = int64_t{n} - minimum;
        texte += position >= 0 && position < nombreNoms
                     ? info->ListeEnum.GetItem(static_cast<int32_t>(position))
                     : Decimal(n);
      }
      return u"[" + texte + u"]";
    }
  }
  return {};
}

bool TOptionsWrapper::EstValeurParDefaut(int32_t AIndice) const {
  const TProprietes::TypeCoupleEnumere option = Option(AIndice);
  const TypeValeurProp* defaut = FDefauts.TrouverValeur(option.PathProp);
  return defaut && option.ValeurProp == *defaut;
}

void TOptionsWrapper::MarquerSecret(StringView APath) {
  if (std::find(FSecrets.begin(), FSecrets.end(), APath) == FSecrets.end())
    FSecrets.emplace_back(APath);
}

bool TOptionsWrapper::EstSecret(int32_t AIndice) const {
  const String chemin = CheminOption(AIndice);
  return std::find(FSecrets.begin(), FSecrets.end(), chemin) != FSecrets.end();
}

bool TOptionsWrapper::RestaurerDefaut(int32_t AIndice) {
  const String chemin = CheminOption(AIndice);
  FProps.Affecter(chemin, FDefauts.GetAvecException(chemin));
  return true;
}

bool TOptionsWrapper::ModifierOption(int32_t AIndice, TObject* AFiche) {
  TProprietes::TypeCoupleEnumere option = Option(AIndice);
  if (option.ValeurProp.TypeProp() == tvBoolean) {
    FProps.Affecter(option.PathProp, !option.ValeurProp.VBoolean());
    return true;
  }
  if (!FSaisie) return true;
  const String titre = Format(u"Modification de %s (%s)", {option.PathProp, TypeOption(AIndice)});
  const TAutreInfo* info = Info(option.PathProp);
  const TypeListe<String> aucunNom;
  if (option.ValeurProp.TypeProp() == tvString && EstSecret(AIndice)) {
    TypeValeurProp saisie{String()};
    if (FSaisie->SaisirValeur(saisie, titre, AFiche, aucunNom, 0) &&
        saisie.TypeProp() == tvString && !saisie.VString().empty())
      FProps.Affecter(option.PathProp, std::move(saisie));
    return true;
  }
  if (FSaisie->SaisirValeur(option.ValeurProp, titre, AFiche, info ? info->ListeEnum : aucunNom,
                            info ? info->MinEnum : 0))
    FProps.Affecter(option.PathProp, std::move(option.ValeurProp));
  return true;
}

// ------------------------------------------------------------------------------------------------
// Files and XML

String TOptionsWrapper::NomFichier() const {
  static const String dossier = DossierInterneApplication(StringView());
  return dossier + FNom + u".xml";
}

void TOptionsWrapper::Sauvegarder() {
  String fichier;
  String raison;
  try {
    const IDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"Options");
    TSauvegardeurXML::EcrireXML(FProps, document->Racine());
    fichier = NomFichier();
    uint32_t erreur = CreerDossiersPartages(fichier.substr(0, fichier.rfind(u'/')));
    if (erreur == 0) {
      TFluxMemoire texte;
      texte.Ecrire(kMarqueUtf8, sizeof kMarqueUtf8 - 1);
      TXMLUtils::SauverDocument(document, texte, true);
      // An existing file keeps its mode and group.
      erreur = RemplacerFichier(fichier, texte.Octets(), kModeNouveauFichierOptions);
    }
    if (erreur != 0) raison = Format(u"%d : %s", {erreur, TexteErreurFichier(erreur)});
  } catch (const std::exception& e) {
    raison = MessageException(e);
  }
  if (!raison.empty())
    GTrace(Format(u"Fichier d'options \"%s\" non enregistré : %s", {fichier, raison}));
}

bool TOptionsWrapper::LireFichier(StringView AFichier) {
  const String fichier = AFichier.empty() ? NomFichier() : String(AFichier);
  if (!FichierExiste(fichier)) return false;
  if (GQuestion &&
      !GQuestion(u"Voulez-vous lire le fichier xml (" + ClassName() +
                 u") d'options alors que le logiciel a été compilé en mode release\r\n"
                 u"et que le fichier xml ne contient pas forcément les options de production ?"))
    return false;
  IDocumentXml document;
  {
    uint32_t erreur = 0;
    const std::unique_ptr<TFichier> flux =
        TFichier::Ouvrir(fichier, TypeOuvertureFichier::Lecture,
                         TypePartageFichier::RefuserEcriture, erreur, 0666, false);
    String raison;
    if (!flux)
      raison = Format(u"ouverture impossible (%d : %s)", {erreur, TexteErreurFichier(erreur)});
    else if (flux->Taille() > kTailleFichierOptionsMax)
      raison = u"fichier trop volumineux";
    else
      FichierDeConfiance(*flux, raison);
    if (!raison.empty()) {
      GTrace(Format(u"Fichier d'options \"%s\" non lu : %s", {fichier, raison}));
      return false;
    }
    TBytes octets(static_cast<size_t>(flux->Taille()));
    octets.resize(flux->Lire(octets.data(), octets.size()));
    document = TDocumentXml::Charger(octets);
  }
  if (!document || !document->Racine()) {
    SupprimerFichier();
    return false;
  }
  FCheminsAJour = false;
  TSauvegardeurXML::LireXML(FProps, document->Racine());
  try {
    RedeclarerOptions();
  } catch (const EExceptionPropriete&) {
    SupprimerFichier();
    return false;
  }
  return true;
}

void TOptionsWrapper::SupprimerFichier() { std::remove(EnUtf8(NomFichier()).c_str()); }

void TOptionsWrapper::EcrireXML(const TNoeudXml& ANode) const {
  TSauvegardeurXML::EcrireXML(FProps, ANode);
}

void TOptionsWrapper::LireXML(const TNoeudXml& ANode) {
  FCheminsAJour = false;
  TSauvegardeurXML::LireXML(FProps, ANode);
  RedeclarerOptions();
}

// ------------------------------------------------------------------------------------------------
// Start-up

void RecenserClasseOptions(TypeClasseOptionsWrapper AClasse) {
  ClassesOptions().push_back(AClasse);
}

void ViderClassesOptions() { ClassesOptions().clear(); }

void LireOptionsAuDemarrage() {
  if (const TypeProcedureInitialisation precedente = std::exchange(GProcedurePrecedente, nullptr))
    precedente();
  const std::vector<TypeClasseOptionsWrapper> classes = std::exchange(ClassesOptions(), {});
  for (TypeClasseOptionsWrapper classe : classes) classe()->LireFichier();
}

void InstallerLectureOptionsAuDemarrage() {
  GProcedurePrecedente = InstallerInitialisationDifferee(&LireOptionsAuDemarrage);
}

void DefinirQuestionOptions(TypeQuestionOptions AQuestion) { GQuestion = AQuestion; }

void DefinirTraceOptions(TypeTraceOptions ATrace) { GTrace = ATrace ? ATrace : &TraceParDefaut; }

String OptionsDynamiquesEnXml(std::span<TOptionsWrapper* const> AWrappers, bool AReinitialiser) {
  const IDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"root");
  for (TOptionsWrapper* wrapper : AWrappers) {
    const TNoeudXml noeud = TXMLUtils::AjouterNoeudFils(document->Racine(), u"optionsdyn");
    TXMLUtils::AffecterAttribut(noeud, u"nom", wrapper->Nom());
    if (AReinitialiser)
      wrapper->Reinitialiser();
    else
      wrapper->RedeclarerOptions();
    wrapper->EcrireXML(noeud);
  }
  return DepuisUtf8(document->EnTexteUtf8());
}
