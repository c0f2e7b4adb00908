#include "CommunProduits/Serialisation/Proprietes/Proprietes.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"
#include "CommunProduits/Objets/Nombres/KzDouble.h"

KZ_CHAINE_RESSOURCE(Proprietes, SeparateurMalPlace, u"Séparateur \"%s\" mal placé dans \"%s\"");
KZ_CHAINE_RESSOURCE(Proprietes, ProprieteNonTrouvee, u"Propriété non trouvée : %s");
KZ_CHAINE_RESSOURCE(Proprietes, IndexHorsLimites, u"Index propriété hors limites (%d)");

namespace {

constexpr char16_t kSeparateur = u'.';

// The root collation at secondary strength: case ignored, accents kept, whatever the user's
// locale. Shared: comparing is thread-safe on an opened collator.
const UCollator* Collateur() {
  static const UCollator* collateur = [] {
    UErrorCode statut = U_ZERO_ERROR;
    UCollator* c = ucol_open("", &statut);
    if (U_FAILURE(statut)) throw Exception(u"Erreur dans le composant ICU (ucol_open)");
    ucol_setStrength(c, UCOL_SECONDARY);
    return c;
  }();
  return collateur;
}

int Comparer(StringView A, StringView B) {
  return ucol_strcoll(Collateur(), A.data(), static_cast<int32_t>(A.size()), B.data(),
                      static_cast<int32_t>(B.size()));
}

// Head and rest of a path at its first separator.
void DecouperChemin(StringView AChemin, StringView& ATete, StringView& AReste) {
  const size_t position = AChemin.find(kSeparateur);
  if (position == StringView::npos) {
    ATete = AChemin;
    AReste = {};
    return;
  }
  if (position == 0)
    throw EExceptionProprietePathInvalide(
        Format(ChargerChaine(Proprietes_RS_SeparateurMalPlace), {StringView(u"."), AChemin}));
  ATete = AChemin.substr(0, position);
  AReste = AChemin.substr(position + 1);
}

[[noreturn]] void ErreurDoublon() {
  throw EListError(u"La liste de chaînes n'autorise pas les doublons");
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Values

TValeurPropriete::TValeurPropriete(TProprietes AValeur)
    : FValeur(std::make_unique<TProprietes>(std::move(AValeur))) {}

TValeurPropriete TValeurPropriete::Set(const void* ASet, uint32_t ATaille) {
  TypeByteSet octets{};
  std::memcpy(octets.data(), ASet, std::min<size_t>(ATaille, octets.size()));
  TValeurPropriete valeur;
  valeur.FValeur = octets;
  return valeur;
}

TValeurPropriete TValeurPropriete::Blob(std::span<const uint8_t> AOctets) {
  TValeurPropriete valeur;
  valeur.FValeur = TBytes(AOctets.begin(), AOctets.end());
  return valeur;
}

TValeurPropriete::TValeurPropriete(const TValeurPropriete& AAutre) : FValeur(int32_t{0}) {
  *this = AAutre;
}

TValeurPropriete::TValeurPropriete(TValeurPropriete&& AAutre) noexcept = default;

TValeurPropriete& TValeurPropriete::operator=(const TValeurPropriete& AAutre) {
  if (this == &AAutre) return *this;
  if (AAutre.TypeProp() == tvProprietes)
    FValeur = std::make_unique<TProprietes>(AAutre.VProprietes());
  else
    std::visit(
        [this](const auto& AValeur) {
          using T = std::decay_t<decltype(AValeur)>;
          if constexpr (!std::is_same_v<T, std::unique_ptr<TProprietes>>)
            FValeur.template emplace<T>(AValeur);
        },
        AAutre.FValeur);
  return *this;
}

TValeurPropriete& TValeurPropriete::operator=(TValeurPropriete&& AAutre) noexcept = default;

TValeurPropriete::~TValeurPropriete() = default;

void TValeurPropriete::VerifierType(TypeTypeProp AType) const {
  if (TypeProp() != AType)
    throw EExceptionProprieteTypeMismatch(
        Format(u"Type mismatch : %d attendu %d trouvé", {int32_t(AType), int32_t(TypeProp())}));
}

const TProprietes& TValeurPropriete::VProprietes() const {
  return *Lire<std::unique_ptr<TProprietes>>(tvProprietes);
}

TProprietes& TValeurPropriete::VProprietes() {
  VerifierType(tvProprietes);
  return *std::get<std::unique_ptr<TProprietes>>(FValeur);
}

TypeByteSet TValeurPropriete::Charge() const {
  TypeByteSet charge{};
  const auto copier = [&charge](const auto& AValeur) {
    std::memcpy(charge.data(), &AValeur, sizeof AValeur);
  };
  switch (TypeProp()) {
    case tvInteger:
      copier(std::get<int32_t>(FValeur));
      break;
    case tvCardinal:
      copier(std::get<uint32_t>(FValeur));
      break;
    case tvInt64:
      copier(std::get<int64_t>(FValeur));
      break;
    case tvDouble:
      copier(std::get<double>(FValeur));
      break;
    case tvTDateTime:
      copier(std::get<TDateTime>(FValeur).Valeur);
      break;
    case tvBoolean:
      charge[0] = std::get<bool>(FValeur) ? 1 : 0;
      break;
    case tvSet:
      charge = std::get<TypeByteSet>(FValeur);
      break;
    default:
      break;
  }
  return charge;
}

bool operator==(const TValeurPropriete& A, const TValeurPropriete& B) {
  if (A.TypeProp() != B.TypeProp()) return false;
  switch (A.TypeProp()) {
    case tvDouble:
      return MemeValeur(A.VDouble(), B.VDouble());
    case tvString:
      return ComparerChainesLocale(LOCALE_USER_DEFAULT, 0, A.VString(), B.VString()) == CSTR_EQUAL;
    case tvProprietes:
      return &A.VProprietes() == &B.VProprietes();
    case tvTDateTime:
      return A.VTDateTime().Valeur == B.VTDateTime().Valeur;
    case tvInteger:
      return A.VInteger() == B.VInteger();
    case tvCardinal:
      return A.VCardinal() == B.VCardinal();
    case tvInt64:
      return A.VInt64() == B.VInt64();
    case tvBoolean:
      return A.VBoolean() == B.VBoolean();
    case tvSet:
      return A.VSet() == B.VSet();
    case tvBlob:
      return A.VBlob() == B.VBlob();
  }
  return false;
}

// ------------------------------------------------------------------------------------------------
// Trees

TProprietes::TProprietes() = default;
TProprietes::TProprietes(const TProprietes& AAutre) : FProps(AAutre.FProps) {}
// Moving a map keeps its nodes where they are, so the ranks stay valid.
TProprietes::TProprietes(TProprietes&& AAutre) noexcept = default;

TProprietes& TProprietes::operator=(const TProprietes& AAutre) {
  if (this != &AAutre) {
    FProps = AAutre.FProps;
    FParNumero.clear();
  }
  return *this;
}

TProprietes& TProprietes::operator=(TProprietes&& AAutre) noexcept = default;

// Nested levels are released level by level, without recursion, whatever their depth.
TProprietes::~TProprietes() { Vider(); }

void TProprietes::Vider() {
  std::vector<std::unique_ptr<TProprietes>> aLiberer;
  const auto detacher = [&aLiberer](TProprietes& ANiveau) {
    for (auto& [nom, valeur] : ANiveau.FProps)
      if (valeur.TypeProp() == tvProprietes)
        aLiberer.push_back(std::make_unique<TProprietes>(std::move(valeur.VProprietes())));
    ANiveau.FProps.clear();
    ANiveau.FParNumero.clear();
  };
  detacher(*this);
  while (!aLiberer.empty()) {
    std::unique_ptr<TProprietes> niveau = std::move(aLiberer.back());
    aLiberer.pop_back();
    detacher(*niveau);
  }
}

bool TProprietes::TOrdreNoms::operator()(StringView A, StringView B) const {
  return Comparer(A, B) < 0;
}

TProprietes::TEntrees::iterator TProprietes::Chercher(StringView ANom, bool& ATrouve) {
  const auto position = FProps.lower_bound(ANom);
  ATrouve = position != FProps.end() && Comparer(position->first, ANom) == 0;
  return position;
}

TProprietes::TEntrees::const_iterator TProprietes::Chercher(StringView ANom, bool& ATrouve) const {
  return const_cast<TProprietes*>(this)->Chercher(ANom, ATrouve);
}

int32_t TProprietes::NombreNiveaux(StringView APathProp) {
  if (!APathProp.empty() && APathProp.back() == kSeparateur) APathProp.remove_suffix(1);
  return 1 + static_cast<int32_t>(std::count(APathProp.begin(), APathProp.end(), kSeparateur));
}

void TProprietes::SetValeur(StringView APathProp, TypeValeurProp AValeur, bool AModifiable) {
  if (NombreNiveaux(APathProp) > kProfondeurArbresMax)
    throw EExceptionProprietePathInvalide(
        Format(u"Path invalide : plus de %d niveaux", {int32_t{kProfondeurArbresMax}}));
  TProprietes* niveau = this;
  StringView chemin = APathProp;
  for (;;) {
    StringView tete;
    StringView reste;
    DecouperChemin(chemin, tete, reste);
    bool trouve;
    auto position = niveau->Chercher(tete, trouve);
    if (reste.empty()) {
      if (trouve && AModifiable) {
        position->second = std::move(AValeur);
      } else if (trouve) {
        ErreurDoublon();
      } else {
        niveau->FProps.emplace_hint(position, String(tete), std::move(AValeur));
        niveau->FParNumero.clear();
      }
      return;
    }
    if (!trouve) {
      position = niveau->FProps.emplace_hint(position, String(tete), TypeValeurProp(TProprietes()));
      niveau->FParNumero.clear();
    } else if (position->second.TypeProp() != tvProprietes) {
      throw EExceptionProprietePathInvalide(
          Format(u"Path invalide : sous-propriete de type %d et non %d (tvProprietes)",
                 {int32_t(position->second.TypeProp()), int32_t(tvProprietes)}));
    }
    niveau = &position->second.VProprietes();
    chemin = reste;
  }
}

const TProprietes::TypeValeurProp* TProprietes::TrouverValeur(StringView APathProp) const {
  const TProprietes* niveau = this;
  StringView chemin = APathProp;
  for (;;) {
    StringView tete;
    StringView reste;
    DecouperChemin(chemin, tete, reste);
    bool trouve;
    const auto position = niveau->Chercher(tete, trouve);
    if (!trouve) return nullptr;
    const TypeValeurProp& valeur = position->second;
    if (reste.empty()) return &valeur;
    if (valeur.TypeProp() != tvProprietes)
      throw EExceptionProprietePathInvalide(
          Format(u"Path invalide : sous-propriété de type %d et non %d (tvProprietes)",
                 {int32_t(valeur.TypeProp()), int32_t(tvProprietes)}));
    niveau = &valeur.VProprietes();
    chemin = reste;
  }
}

bool TProprietes::ProprieteExiste(StringView APathProp) const {
  const TProprietes* niveau = this;
  StringView chemin = APathProp;
  for (;;) {
    StringView tete;
    StringView reste;
    DecouperChemin(chemin, tete, reste);
    bool trouve;
    const auto position = niveau->Chercher(tete, trouve);
    if (!trouve) return false;
    if (reste.empty()) return true;
    const TypeValeurProp& valeur = position->second;
    if (valeur.TypeProp() != tvProprietes) return false;
    niveau = &valeur.VProprietes();
    chemin = reste;
  }
}

TProprietes::TypeValeurProp TProprietes::GetAvecException(StringView APathProp) const {
  const TypeValeurProp* valeur = TrouverValeur(APathProp);
  if (!valeur)
    throw EExceptionProprieteInexistante(
        Format(ChargerChaine(Proprietes_RS_ProprieteNonTrouvee), {APathProp}));
  return *valeur;
}

bool TProprietes::GetSet(StringView APathProp, void* ASet, uint32_t ATaille) const {
  const TypeValeurProp* valeur = TrouverValeur(APathProp);
  if (!valeur) return false;
  const TypeByteSet charge = valeur->Charge();
  std::memcpy(ASet, charge.data(), std::min<size_t>(ATaille, charge.size()));
  return true;
}

template <class T, class R>
void TProprietes::LierValeur(StringView APathProp, T& AVal, TypeSensLiaison AMode,
                             R (TValeurPropriete::*ALire)() const) {
  if (AMode == sEcrire) return Ajouter(APathProp, AVal);
  if (const TypeValeurProp* valeur = TrouverValeur(APathProp)) AVal = (valeur->*ALire)();
}

void TProprietes::Lier(StringView APathProp, int32_t& AVal, TypeSensLiaison AMode) {
  LierValeur(APathProp, AVal, AMode, &TValeurPropriete::VInteger);
}

void TProprietes::Lier(StringView APathProp, uint32_t& AVal, TypeSensLiaison AMode) {
  LierValeur(APathProp, AVal, AMode, &TValeurPropriete::VCardinal);
}

void TProprietes::Lier(StringView APathProp, int64_t& AVal, TypeSensLiaison AMode) {
  LierValeur(APathProp, AVal, AMode, &TValeurPropriete::VInt64);
}

void TProprietes::Lier(StringView APathProp, double& AVal, TypeSensLiaison AMode) {
  LierValeur(APathProp, AVal, AMode, &TValeurPropriete::VDouble);
}

void TProprietes::Lier(StringView APathProp, TDateTime& AVal, TypeSensLiaison AMode) {
  LierValeur(APathProp, AVal, AMode, &TValeurPropriete::VTDateTime);
}

void TProprietes::Lier(StringView APathProp, String& AVal, TypeSensLiaison AMode) {
  LierValeur(APathProp, AVal, AMode, &TValeurPropriete::VString);
}

void TProprietes::Lier(StringView APathProp, bool& AVal, TypeSensLiaison AMode) {
  LierValeur(APathProp, AVal, AMode, &TValeurPropriete::VBoolean);
}

void TProprietes::LierEnum(StringView APathProp, uint8_t& AVal, TypeSensLiaison AMode) {
  if (AMode == sEcrire) return Ajouter(APathProp, int32_t{AVal});
  if (const TypeValeurProp* valeur = TrouverValeur(APathProp)) AVal = valeur->Charge()[0];
}

void TProprietes::LierSet(StringView APathProp, void* AVal, uint32_t ATaille,
                          TypeSensLiaison AMode) {
  if (AMode == sEcrire) return AjouterSet(APathProp, AVal, ATaille);
  GetSet(APathProp, AVal, ATaille);
}

const TProprietes::TEntree& TProprietes::EntreeNumero(int32_t ANumero) const {
  if (ANumero < 0 || ANumero >= NbProprietes())
    throw EExceptionProprieteInexistante(
        Format(ChargerChaine(Proprietes_RS_IndexHorsLimites), {ANumero}));
  if (FParNumero.size() != FProps.size()) {
    FParNumero.clear();
    FParNumero.reserve(FProps.size());
    for (const TEntree& entree : FProps) FParNumero.push_back(&entree);
  }
  return *FParNumero[static_cast<size_t>(ANumero)];
}

void TProprietes::GetPropNumero(int32_t ANumero, String& ANom, TypeValeurProp& AValeur) const {
  const TEntree& entree = EntreeNumero(ANumero);
  ANom = entree.first;
  AValeur = entree.second;
}

const String& TProprietes::NomNumero(int32_t ANumero) const {
  return EntreeNumero(ANumero).first;
}

const TProprietes::TypeValeurProp& TProprietes::ValeurNumero(int32_t ANumero) const {
  return EntreeNumero(ANumero).second;
}

// ------------------------------------------------------------------------------------------------
// Enumeration

TProprietes::TEnumerateurProprietes::TEnumerateurProprietes(const TProprietes& AProps,
                                                            String APrefixe)
    : FProps(&AProps), FPrefixe(std::move(APrefixe)) {}

bool TProprietes::TEnumerateurProprietes::MoveNext() {
  if (FFils) {
    if (FFils->MoveNext()) return true;
    FFils.reset();
  }
  while (FIndice < FProps->NbProprietes() - 1) {
    ++FIndice;
    const TEntree& entree = FProps->EntreeNumero(FIndice);
    if (entree.second.TypeProp() != tvProprietes) return true;
    const String prefixe = FPrefixe.empty() ? entree.first : FPrefixe + u"." + entree.first;
    FFils = std::make_unique<TEnumerateurProprietes>(entree.second.VProprietes(), prefixe);
    if (FFils->MoveNext()) return true;
    FFils.reset();
  }
  return false;
}

TProprietes::TypeCoupleEnumere TProprietes::TEnumerateurProprietes::Current() const {
  if (FFils) return FFils->Current();
  const TEntree& entree = FProps->EntreeNumero(FIndice);
  return {FPrefixe.empty() ? entree.first : FPrefixe + u"." + entree.first, entree.second};
}
