#include "CommunProduits/Serialisation/CustomFormateur.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <cstring>
#include <optional>
#include <string>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Modele/Instanciateur.h"
#include "CommunProduits/Objets/Modele/SingletonMetaInfo.h"

KZ_CHAINE_RESSOURCE(CustomFormateur, ErreurEcriture, u"Erreur d'écriture dans le flux");
KZ_CHAINE_RESSOURCE(CustomFormateur, ErreurLecture, u"Erreur de lecture du flux");
KZ_CHAINE_RESSOURCE(CustomFormateur, TailleElements,
                    u"Les éléments de plus de %d Go ne sont pas gérés.");
KZ_CHAINE_RESSOURCE(CustomFormateur, EcritureImpossible,
                    u"%s.Write () ne sait pas écrire une donnée de type %s");
KZ_CHAINE_RESSOURCE(CustomFormateur, LectureImpossible,
                    u"%s.Read () ne sait pas lire une donnée de type %s");

namespace {

// The registry's lock around one lookup-and-use sequence.
class TSectionMetaInfo {
 public:
  TSectionMetaInfo() { TSingletonMetaInfo::EntrerSectionCritique(); }
  ~TSectionMetaInfo() { TSingletonMetaInfo::SortirSectionCritique(); }
  TSectionMetaInfo(const TSectionMetaInfo&) = delete;
  TSectionMetaInfo& operator=(const TSectionMetaInfo&) = delete;
};

String NomElement(const TTypeInfo& AElement, int64_t AOrdinal) {
  if (!AElement.NomsValeurs.empty())
    return String(AElement.NomsValeurs[static_cast<size_t>(AOrdinal - AElement.Min)]);
  return DepuisLatin1(std::to_string(AOrdinal));
}

bool MemeNom(StringView A, StringView B) {
  UErrorCode erreur = U_ZERO_ERROR;
  return A.size() == B.size() &&
         u_strCaseCompare(A.data(), static_cast<int32_t>(A.size()), B.data(),
                          static_cast<int32_t>(B.size()), U_FOLD_CASE_DEFAULT, &erreur) == 0 &&
         U_SUCCESS(erreur);
}

// The ordinal of an element name, without regard to case.
std::optional<int64_t> ChercherElement(const TTypeInfo& AElement, StringView ANom) {
  for (int64_t ordinal = AElement.Min; ordinal <= AElement.Max; ++ordinal)
    if (MemeNom(NomElement(AElement, ordinal), ANom)) return ordinal;
  return std::nullopt;
}

template <class T>
T Charger(const void* AValeur) {
  T valeur;
  std::memcpy(&valeur, AValeur, sizeof valeur);
  return valeur;
}

template <class T>
void Stocker(void* AValeur, T AContenu) {
  std::memcpy(AValeur, &AContenu, sizeof AContenu);
}

}  // namespace

void ErreurEcritureFlux() { throw Exception(ChargerChaine(CustomFormateur_RS_ErreurEcriture)); }
void ErreurLectureFlux() { throw Exception(ChargerChaine(CustomFormateur_RS_ErreurLecture)); }
void ErreurTailleElements(int AGigaOctets) {
  throw Exception(Format(ChargerChaine(CustomFormateur_RS_TailleElements), {AGigaOctets}));
}

int64_t LireOrdinal(const void* AValeur, uint32_t ATaille) {
  switch (ATaille) {
    case 1:
      return Charger<uint8_t>(AValeur);
    case 2:
      return Charger<uint16_t>(AValeur);
    default:
      return Charger<uint32_t>(AValeur);
  }
}

void EcrireOrdinal(void* AValeur, uint32_t ATaille, int64_t AOrdinal) {
  switch (ATaille) {
    case 1:
      return Stocker(AValeur, static_cast<uint8_t>(AOrdinal));
    case 2:
      return Stocker(AValeur, static_cast<uint16_t>(AOrdinal));
    default:
      return Stocker(AValeur, static_cast<uint32_t>(AOrdinal));
  }
}

bool EnsembleHorsBornes(const uint8_t* AOctets, uint32_t ATaille, const TTypeInfo& AElement) {
  const int64_t base = AElement.Min - AElement.Min % 8;
  for (uint32_t j = 0; j < ATaille; ++j)
    for (int b = 0; b < 8; ++b) {
      const int64_t ordinal = base + 8 * int64_t(j) + b;
      if ((AOctets[j] >> b & 1) && (ordinal < AElement.Min || ordinal > AElement.Max)) return true;
    }
  return false;
}

void TMethodesParametreesCustomFormateur::EcrireValeur(const void* AValeur, OptionsValeur AOptions,
                                                       const TTypeInfo& AType) {
  FFormateur.EcrireValeur(AValeur, AOptions, AType);
}

void TMethodesParametreesCustomFormateur::LireValeur(void* AValeur, OptionsValeur AOptions,
                                                     const TTypeInfo& AType) {
  FFormateur.LireValeur(AValeur, AOptions, AType);
}

TCustomFormateur::TCustomFormateur(const TEncodage& AEncodage, TFluxFormateur AFlux)
    : TImplemente(false),
      FFluxPossede(std::move(AFlux.Possede)),
      FFlux(AFlux.Flux),
      FEncodage(&AEncodage) {}

TCustomFormateur::TCustomFormateur(const TEncodage& AEncodage)
    : TCustomFormateur(AEncodage, std::make_unique<TFluxMemoire>()) {}

TCustomFormateur::~TCustomFormateur() = default;

void TCustomFormateur::ErreurEcritureGenre(const TTypeInfo& AType) {
  throw Exception(Format(ChargerChaine(CustomFormateur_RS_EcritureImpossible),
                         {ClassName(), NomGenre(AType.Genre)}));
}

void TCustomFormateur::ErreurLectureGenre(const TTypeInfo& AType) {
  throw Exception(Format(ChargerChaine(CustomFormateur_RS_LectureImpossible),
                         {ClassName(), NomGenre(AType.Genre)}));
}

void TCustomFormateur::EcrireValeur(const void* AValeur, OptionsValeur AOptions,
                                    const TTypeInfo& AType) {
  (void)AOptions;
  switch (AType.Genre) {
    case TypeGenre::tkInteger:
      switch (AType.Taille) {
        case 1:
          return AType.Signe ? EcrireEntier8(Charger<int8_t>(AValeur))
                             : EcrireNaturel8(Charger<uint8_t>(AValeur));
        case 2:
          return AType.Signe ? EcrireEntier16(Charger<int16_t>(AValeur))
                             : EcrireNaturel16(Charger<uint16_t>(AValeur));
        case 4:
          return AType.Signe ? EcrireEntier32(Charger<int32_t>(AValeur))
                             : EcrireNaturel32(Charger<uint32_t>(AValeur));
      }
      break;
    case TypeGenre::tkInt64:
      return AType.Min != 0 ? EcrireEntier64(Charger<int64_t>(AValeur))
                            : EcrireNaturel64(Charger<uint64_t>(AValeur));
    case TypeGenre::tkEnumeration: {
      const int64_t ordinal = LireOrdinal(AValeur, AType.Taille);
      if (ordinal < AType.Min || ordinal > AType.Max)
        throw ERangeError(ChargerChaine(CustomFormateur_RS_ErreurEcriture));
      return EcrireChaine(NomElement(AType, ordinal));
    }
    case TypeGenre::tkFloat:
      if (AType.Taille == 4) return EcrireReelSimple(Charger<float>(AValeur));
      if (AType.Taille == 8) return EcrireReel(Charger<double>(AValeur));
      return;
    case TypeGenre::tkSet:
      return EcrireEnsembleParNoms(AValeur, AType);
    case TypeGenre::tkClassRef:
      return EcrireClasse(*static_cast<const TClasse* const*>(AValeur));
    case TypeGenre::tkUString:
      return EcrireChaine(*static_cast<const String*>(AValeur));
    default:
      break;
  }
  ErreurEcritureGenre(AType);
}

void TCustomFormateur::LireValeur(void* AValeur, OptionsValeur AOptions, const TTypeInfo& AType) {
  switch (AType.Genre) {
    case TypeGenre::tkInteger:
      switch (AType.Taille) {
        case 1:
          return AType.Signe ? Stocker(AValeur, LireEntier8()) : Stocker(AValeur, LireNaturel8());
        case 2:
          return AType.Signe ? Stocker(AValeur, LireEntier16()) : Stocker(AValeur, LireNaturel16());
        case 4:
          return AType.Signe ? Stocker(AValeur, LireEntier32()) : Stocker(AValeur, LireNaturel32());
      }
      break;
    case TypeGenre::tkInt64:
      return AType.Min != 0 ? Stocker(AValeur, LireEntier64()) : Stocker(AValeur, LireNaturel64());
    case TypeGenre::tkEnumeration: {
      const std::optional<int64_t> ordinal = ChercherElement(AType, LireChaine());
      if (!ordinal && !Contient(AOptions, OptionsValeur::Tolerant))
        throw ERangeError(ChargerChaine(CustomFormateur_RS_ErreurLecture));
      return EcrireOrdinal(AValeur, AType.Taille, ordinal.value_or(AType.Min));
    }
    case TypeGenre::tkFloat:
      if (AType.Taille == 4) return Stocker(AValeur, LireReelSimple());
      if (AType.Taille == 8) return Stocker(AValeur, LireReel());
      return;
    case TypeGenre::tkSet:
      return LireEnsembleParNoms(AValeur, AOptions, AType);
    case TypeGenre::tkClassRef:
      *static_cast<const TClasse**>(AValeur) = LireClasse();
      return;
    case TypeGenre::tkUString:
      *static_cast<String*>(AValeur) = LireChaine();
      return;
    default:
      break;
  }
  ErreurLectureGenre(AType);
}

void TCustomFormateur::EcrireEnsembleParNoms(const void* AValeur, const TTypeInfo& AType) {
  const TTypeInfo& element = AType.Element();
  const auto* octets = static_cast<const uint8_t*>(AValeur);
  if (EnsembleHorsBornes(octets, AType.Taille, element))
    throw ERangeError(ChargerChaine(CustomFormateur_RS_ErreurEcriture));
  const int64_t base = element.Min - element.Min % 8;
  auto contient = [&](int64_t AOrdinal) {
    const int64_t bit = AOrdinal - base;
    return (octets[bit / 8] >> (bit % 8) & 1) != 0;
  };
  int32_t nombre = 0;
  for (int64_t ordinal = element.Min; ordinal <= element.Max; ++ordinal)
    nombre += contient(ordinal);
  EcrireEntier(nombre);
  for (int64_t ordinal = element.Min; ordinal <= element.Max; ++ordinal)
    if (contient(ordinal)) EcrireChaine(NomElement(element, ordinal));
}

void TCustomFormateur::LireEnsembleParNoms(void* AValeur, OptionsValeur AOptions,
                                           const TTypeInfo& AType) {
  const TTypeInfo& element = AType.Element();
  auto* octets = static_cast<uint8_t*>(AValeur);
  const int32_t nombre = LireEntier();
  std::memset(octets, 0, AType.Taille);
  const int64_t base = element.Min - element.Min % 8;
  for (int32_t i = 0; i < nombre; ++i) {
    const std::optional<int64_t> ordinal = ChercherElement(element, LireChaine());
    if (ordinal) {
      const int64_t bit = *ordinal - base;
      octets[bit / 8] = static_cast<uint8_t>(octets[bit / 8] | 1u << (bit % 8));
    } else if (!Contient(AOptions, OptionsValeur::Tolerant)) {
      throw ERangeError(ChargerChaine(CustomFormateur_RS_ErreurLecture));
    }
  }
}

void TCustomFormateur::EcrireMetaInfo(IMetaInfo* AMetaInfo) {
  const String nom = AMetaInfo ? AMetaInfo->GetNom() : String(u"NIL");
  DebutElementEcriture(u"NomMetaInfo");
  try {
    EcrireChaine(nom);
  } catch (...) {
    FinElementEcriture();
    throw;
  }
  FinElementEcriture();
}

IPtr<IMetaInfo> TCustomFormateur::LireMetaInfo() {
  DebutElementLecture(u"NomMetaInfo");
  const String nom = LireChaine();
  FinElementLecture();
  if (nom == u"NIL") return nullptr;
  IPtr<IMetaInfo> metaInfo = TSingletonMetaInfo::GetMetaInfoParNom(nom);
  if (!metaInfo)
    throw Exception(
        Format(u"Les méta-informations de nom \"%s\" sont incomplètes ou manquantes.", {nom}));
  return metaInfo;
}

void TCustomFormateur::EcrireClasse(const TClasse* AClasse) {
  TSectionMetaInfo section;
  EcrireMetaInfo(TSingletonMetaInfo::GetMetaInfoClasse(AClasse).get());
}

const TClasse* TCustomFormateur::LireClasse() {
  TSectionMetaInfo section;
  IPtr<IMetaInfo> metaInfo = LireMetaInfo();
  if (!metaInfo) return nullptr;
  IPtr<IMetaInfoClasse> metaInfoClasse = Supports<IMetaInfoClasse>(metaInfo);
  if (!metaInfoClasse)
    throw Exception(Format(u"Le type %s n'est pas une classe", {metaInfo->GetNom()}));
  return metaInfoClasse->GetClasse();
}

void TCustomFormateur::EcrireTableauEntiers(std::span<const int32_t> AValeur) {
  if (AValeur.size() > INT32_MAX) ErreurTailleElements(2);
  EcrireEntier(static_cast<int32_t>(AValeur.size()));
  for (int32_t valeur : AValeur) EcrireEntier(valeur);
}

std::vector<int32_t> TCustomFormateur::LireTableauEntiers() {
  const int32_t nombre = LireEntier();
  VerifierNombreElements(nombre, sizeof(int32_t));
  TCustomFormateur::ImputerAllocation(uint64_t(nombre) * sizeof(int32_t));
  std::vector<int32_t> valeurs(static_cast<size_t>(nombre));
  for (int32_t& valeur : valeurs) valeur = LireEntier();
  return valeurs;
}

void TCustomFormateur::EcrireTableauCardinaux(std::span<const uint32_t> AValeur) {
  if (AValeur.size() > INT32_MAX) ErreurTailleElements(2);
  EcrireEntier(static_cast<int32_t>(AValeur.size()));
  for (uint32_t valeur : AValeur) EcrireCardinal(valeur);
}

std::vector<uint32_t> TCustomFormateur::LireTableauCardinaux() {
  const int32_t nombre = LireEntier();
  VerifierNombreElements(nombre, sizeof(uint32_t));
  TCustomFormateur::ImputerAllocation(uint64_t(nombre) * sizeof(uint32_t));
  std::vector<uint32_t> valeurs(static_cast<size_t>(nombre));
  for (uint32_t& valeur : valeurs) valeur = LireCardinal();
  return valeurs;
}

void TCustomFormateur::RenouvelerBudget(uint64_t ATaille) {
  const uint64_t budget = kFacteurBudgetLecture * FFlux->Taille() + kMargeBudgetLecture;
  if (FImpute > budget || ATaille > budget - FImpute) ErreurLectureFlux();
  FBudgetRestant = budget - FImpute;
}

void TCustomFormateur::VerifierNombreElements(int64_t ANombre, uint64_t AOctetsParElement) {
  if (ANombre < 0) throw ERangeError(ChargerChaine(CustomFormateur_RS_ErreurLecture));
  if (static_cast<uint64_t>(ANombre) * AOctetsParElement > FFlux->OctetsRestants())
    ErreurLectureFlux();
}

void TCustomFormateur::EcrireObjetInterface(IInterface* AInstance,
                                            TypeClasseFormatSerialisation AFormat) {
  DebutElementEcriture(u"Objet");
  try {
    if (AInstance) {
      IPtr<IAvecMetaInfoClasse> avecMetaInfo = Supports<IAvecMetaInfoClasse>(AInstance);
      if (!avecMetaInfo) throw Exception(u"L'interface ne supporte pas IAvecMetaInfoClasse");
      {
        TSectionMetaInfo section;
        EcrireMetaInfo(avecMetaInfo->GetMetaInfoClasse().get());
      }
      AFormat->Serialiser(AInstance, *this);
    } else {
      EcrireMetaInfo(nullptr);
    }
  } catch (...) {
    FinElementEcriture();
    throw;
  }
  FinElementEcriture();
}

void TCustomFormateur::EcrireObjet(TObject* AObjet, TypeClasseFormatSerialisation AFormat) {
  if (!AObjet) return EcrireObjetInterface(nullptr, AFormat);
  void* interface = nullptr;
  if (!AObjet->GetInterface(IInterface::IID, &interface))
    throw Exception(Format(u"La classe %s n'implémente pas IInterface", {AObjet->ClassName()}));
  const IPtr<IInterface> instance = IPtr<IInterface>::Adopter(static_cast<IInterface*>(interface));
  EcrireObjetInterface(instance.get(), AFormat);
}

TObjetPossede TCustomFormateur::LireNouvelObjet(TypeClasseFormatSerialisation AFormat) {
  DebutElementLecture(u"Objet");
  struct TNiveau {
    int& Profondeur;
    ~TNiveau() { --Profondeur; }
  } niveau{++FProfondeurObjets};
  if (FProfondeurObjets > kProfondeurObjetsMax) ErreurLectureFlux();

  TObjetPossede objet;
  {
    TSectionMetaInfo section;
    if (IPtr<IMetaInfo> metaInfo = LireMetaInfo()) {
      IPtr<IInstanciateur> instanciateur = Supports<IInstanciateur>(metaInfo);
      if (!instanciateur)
        throw Exception(Format(u"Pas d'instanciateur pour les méta-informations de nom %s",
                               {metaInfo->GetNom()}));
      objet = TObjetPossede(instanciateur->Instancier());
    }
  }
  // An object's size is known once it is made: the budget is passed by one object at most.
  if (objet) TCustomFormateur::ImputerAllocation(objet->ClasseType().TailleInstance);
  if (objet) {
    void* interface = nullptr;
    if (!objet->GetInterface(IInterface::IID, &interface))
      throw Exception(u"On ne sait desérialiser que des objets interfaçables");
    const IPtr<IInterface> instance =
        IPtr<IInterface>::Adopter(static_cast<IInterface*>(interface));
    AFormat->Deserialiser(instance.get(), *this);
  }
  FinElementLecture();
  return objet;
}

TObjetPossede TCustomFormateur::LireObjet(TypeClasseFormatSerialisation AFormat) {
  return LireNouvelObjet(AFormat);
}

IPtr<IInterface> TCustomFormateur::LireObjetInterface(TypeClasseFormatSerialisation AFormat) {
  TObjetPossede objet = LireNouvelObjet(AFormat);
  if (!objet) return nullptr;
  void* interface = nullptr;
  objet->GetInterface(IInterface::IID, &interface);
  IPtr<IInterface> instance = IPtr<IInterface>::Adopter(static_cast<IInterface*>(interface));
  if (!objet.ParReference()) FObjetsSansCompteur.push_back(std::move(objet));
  return instance;
}

void TCustomFormateur::ReserverCapacite(uint64_t ATaille) {
  FFlux->ReserverCapacite(FFlux->Position() + ATaille);
}
