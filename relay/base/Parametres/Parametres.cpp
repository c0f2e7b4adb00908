/*
 * Gives the typed parameters their shared serialisation, their per-type value routines and their
 * type registration. A parameter writes its name, its release flag and then its value through a
 * virtual call, which the class template hands to the routines of its kind; reading takes the same
 * path in the same order. Registration declares the class, value type and interface of each kind,
 * and LierMetaInfos joins class and value type both ways. In that pair the class side holds a
 * counted reference, while the value type side holds a bare pointer that must be cleared when the
 * class side goes.
 */
#include "relay/base/Parametres/Parametres.h"

#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"

namespace {

// On a parameter class's meta-information; clears the value type's back link when it goes.
class TAvecMetaInfoTypeDonnee : public TImplemente<TObjetInterfacable, IAvecMetaInfoTypeDonnee> {
 public:
  KZ_CLASSE(TAvecMetaInfoTypeDonnee, TObjetInterfacable)

  explicit TAvecMetaInfoTypeDonnee(IPtr<IMetaInfo> AMetaInfo)
      : TImplemente(true), FMetaInfo(std::move(AMetaInfo)) {}
  ~TAvecMetaInfoTypeDonnee() override {
    // The value type's side keeps only a bare pointer to the class's meta-information, so it is
    // nulled here; otherwise GetClasseParametre could return a pointer to a destroyed object. A
    // value type without a link gives null and there is nothing to clear.
    if (IPtr<IAvecClasseParametre> lien = Supports<IAvecClasseParametre>(FMetaInfo))
      lien->SetClasseParametre(nullptr);
  }

  IPtr<IMetaInfo> GetMetaInfoTypeDonnee() override { return FMetaInfo; }
  void SetMetaInfoTypeDonnee(IPtr<IMetaInfo> AMetaInfo) override {
    FMetaInfo = std::move(AMetaInfo);
  }

 private:
  // Counted, so the value type's meta-information lives at least as long as this link and the
  // destructor can still reach it.
  IPtr<IMetaInfo> FMetaInfo;
};

// On a value type's meta-information; the class's meta-information is not counted (it holds the
// value type's, which holds this).
class TAvecClasseParametre : public TImplemente<TObjetInterfacable, IAvecClasseParametre> {
 public:
  KZ_CLASSE(TAvecClasseParametre, TObjetInterfacable)

  explicit TAvecClasseParametre(IMetaInfoClasse* AMetaInfo)
      : TImplemente(true), FMetaInfo(AMetaInfo) {}

  IMetaInfoClasse* GetClasseParametre() override { return FMetaInfo; }
  void SetClasseParametre(IMetaInfoClasse* AMetaInfo) override { FMetaInfo = AMetaInfo; }
  // Empty, so the class given to the constructor stays linked when a later class of the same value
  // type is declared.
  void SignalerClasseParametre(const TClasse&) override {}

 private:
  // A counted reference here would close a cycle and keep both meta-informations alive for good.
  // It is null once the class side has gone, so a caller of GetClasseParametre has to test it.
  IMetaInfoClasse* FMetaInfo;
};

template <class TMethodes>
void DeclarerParametre() {
  // Declaring the class also declares the value type, through LierMetaInfos. For TMethodesInteger
  // this gives "TParametreInteger" with the value type "INTEGER", and the next line adds
  // "IParametreInteger".
  TParametre<TMethodes>::DeclarerMetaInfoClasse();
  TSingletonMetaInfo::GetMetaInfo(IParametre<TMethodes>::IID, TMethodes::NomInterface);
}

}  // namespace

// Deserialiser has to read in exactly this order, since no element names are written here to tell
// the three fields apart.
void TCustomParametre::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  AFormateur.EcrireChaine(FNom);
  AFormateur.EcrireBooleen(FLibererValeur);
  SerialiserValeur(AFormateur, AFormat);
}

void TCustomParametre::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  FNom = AFormateur.LireChaine();
  FLibererValeur = AFormateur.LireBooleen();
  // The value is assigned directly, without the emptying that SetValeur does first. If this read
  // throws, the name and the flag have already been replaced.
  DeserialiserValeur(AFormateur, AFormat);
}

void TCustomParametre::SerialiserPourTrace(IFormatter& AFormateur,
                                           TypeClasseFormatSerialisation AFormat) {
  // Unlike the plain form, each field is wrapped in a named element, and each DebutElementEcriture
  // needs its FinElementEcriture before the next one starts.
  AFormateur.DebutElementEcriture(u"Nom");
  AFormateur.EcrireChaine(FNom);
  AFormateur.FinElementEcriture();
  AFormateur.DebutElementEcriture(u"LibererValeur");
  AFormateur.EcrireBooleen(FLibererValeur);
  AFormateur.FinElementEcriture();
  AFormateur.DebutElementEcriture(u"Valeur");
  SerialiserValeur(AFormateur, AFormat);
  AFormateur.FinElementEcriture();
}

IPtr<IMetaInfoClasse> TCustomParametre::LierMetaInfos(IPtr<IMetaInfoClasse> AMetaInfoClasse,
                                                      const TClasse& AClasse,
                                                      IPtr<IMetaInfo> (*ADeclarerTypeDonnee)()) {
  // GetMetaInfoClasse comes through here on each call, so a class that is already linked is
  // returned as it is; without this test, each call would add another delegate.
  if (Supports<IAvecMetaInfoTypeDonnee>(AMetaInfoClasse)) return AMetaInfoClasse;
  // Called only once the test above has failed, so the value type is not looked up again for a
  // class already linked.
  IPtr<IMetaInfo> typeDonnee = ADeclarerTypeDonnee();
  const auto avecType = CreerReference<IAvecConteneur, TAvecMetaInfoTypeDonnee>(typeDonnee);
  AMetaInfoClasse->AjouterInterfaceDeleguee(IAvecMetaInfoTypeDonnee::IID, avecType.get());
  // A link already present means that another parameter class claimed this value type first; the
  // newcomer is only reported and the back link keeps its first target. The newcomer still has its
  // own link to the value type, added just above.
  if (IPtr<IAvecClasseParametre> lien = Supports<IAvecClasseParametre>(typeDonnee)) {
    lien->SignalerClasseParametre(AClasse);
  } else {
    // The first class for this value type becomes its back link, passed as a bare pointer so that
    // the reference count of the class's meta-information does not change.
    const auto avecClasse =
        CreerReference<IAvecConteneur, TAvecClasseParametre>(AMetaInfoClasse.get());
    typeDonnee->AjouterInterfaceDeleguee(IAvecClasseParametre::IID, avecClasse.get());
  }
  return AMetaInfoClasse;
}

void TMethodesBooleen::Serialiser(const bool& AValeur, IFormatter& AFormateur,
                                  TypeClasseFormatSerialisation) {
  AFormateur.EcrireBooleen(AValeur);
}
bool TMethodesBooleen::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  return AFormateur.LireBooleen();
}

void TMethodesByte::Serialiser(const uint8_t& AValeur, IFormatter& AFormateur,
                               TypeClasseFormatSerialisation) {
  AFormateur.EcrireEntier32(AValeur);
}
uint8_t TMethodesByte::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  // The mask keeps the low 8 bits, so an out-of-range number wraps instead of raising an error:
  // 300 is read as 44 and -1 as 255.
  return static_cast<uint8_t>(AFormateur.LireEntier32() & 0xFF);
}

void TMethodesBytes::Serialiser(const TBytes& AValeur, IFormatter& AFormateur,
                                TypeClasseFormatSerialisation) {
  AFormateur.EcrireOctets(AValeur);
}
TBytes TMethodesBytes::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  return AFormateur.LireOctets();
}

void TMethodesCardinal::Serialiser(const uint32_t& AValeur, IFormatter& AFormateur,
                                   TypeClasseFormatSerialisation) {
  // Uses the unsigned pair of formatter calls, so values above 2147483647 do not pass through a
  // signed integer as a byte's value does.
  AFormateur.EcrireCardinal(AValeur);
}
uint32_t TMethodesCardinal::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  return AFormateur.LireCardinal();
}

void TMethodesDateTime::Serialiser(const TDateTime& AValeur, IFormatter& AFormateur,
                                   TypeClasseFormatSerialisation) {
  // The false given here must stay the same as the one given to LireDateHeure, or the two sides
  // would no longer use the same form.
  AFormateur.EcrireDateHeure(AValeur, false);
}
TDateTime TMethodesDateTime::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  return AFormateur.LireDateHeure(false);
}

void TMethodesDomaine_::Serialiser(const TypeDomaine& AValeur, IFormatter& AFormateur,
                                   TypeClasseFormatSerialisation) {
  // The domain chooses its own layout, so the requested format has no effect on it.
  AValeur.Serialiser(AFormateur);
}
TypeDomaine TMethodesDomaine_::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  TypeDomaine valeur;
  valeur.Deserialiser(AFormateur);
  return valeur;
}

void TMethodesDouble::Serialiser(const double& AValeur, IFormatter& AFormateur,
                                 TypeClasseFormatSerialisation) {
  AFormateur.EcrireReel(AValeur);
}
double TMethodesDouble::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  return AFormateur.LireReel();
}

void TMethodesInt64::Serialiser(const int64_t& AValeur, IFormatter& AFormateur,
                                TypeClasseFormatSerialisation) {
  AFormateur.EcrireEntier64(AValeur);
}
int64_t TMethodesInt64::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  return AFormateur.LireEntier64();
}

void TMethodesInteger::Serialiser(const int32_t& AValeur, IFormatter& AFormateur,
                                  TypeClasseFormatSerialisation) {
  AFormateur.EcrireEntier32(AValeur);
}
int32_t TMethodesInteger::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  return AFormateur.LireEntier32();
}

void TMethodesIntegerDynArray::Serialiser(const std::vector<int32_t>& AValeur,
                                          IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  AFormateur.EcrireTableauEntiers(AValeur);
}
std::vector<int32_t> TMethodesIntegerDynArray::Deserialiser(IFormatter& AFormateur,
                                                            TypeClasseFormatSerialisation) {
  return AFormateur.LireTableauEntiers();
}

void TMethodesString::Serialiser(const String& AValeur, IFormatter& AFormateur,
                                 TypeClasseFormatSerialisation) {
  AFormateur.EcrireChaine(AValeur);
}
String TMethodesString::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) {
  return AFormateur.LireChaine();
}

int8_t TMethodesString::Comparer(const String& AValeur1, const String& AValeur2, uint8_t AMode) {
  // Identical strings are settled without a locale comparison. Strings that differ only in case
  // get past this test and still compare as 0 below, so 0 does not mean that they are identical.
  if (AValeur1 == AValeur2) return 0;
  // The comparison yields 1, 2 or 3 for less, equal or greater, and CSTR_EQUAL is 2, so the
  // subtraction gives -1, 0 or 1. For "a" and "B" that is 1 - 2 = -1, which mode 1 turns into 1.
  const auto resultat = static_cast<int8_t>(
      ComparerChainesLocale(LOCALE_USER_DEFAULT, NORM_IGNORECASE, AValeur1, AValeur2) - CSTR_EQUAL);
  // Any mode other than 1 keeps the ascending order.
  return AMode == 1 ? static_cast<int8_t>(-resultat) : resultat;
}

void EnregistrerMetaInfoParametres() {
  // The two link interfaces are declared before the kinds, because declaring a kind attaches them
  // to its meta-information.
  TSingletonMetaInfo::GetMetaInfo(IAvecMetaInfoTypeDonnee::IID, u"IAvecMetaInfoTypeDonnee");
  TSingletonMetaInfo::GetMetaInfo(IAvecClasseParametre::IID, u"IAvecClasseParametre");
  // A kind left out of this list would have its class declared only when something first asks for
  // its meta-information, and its interface would not be declared here at all. A new kind
  // therefore needs its own line.
  DeclarerParametre<TMethodesBooleen>();
  DeclarerParametre<TMethodesByte>();
  DeclarerParametre<TMethodesBytes>();
  DeclarerParametre<TMethodesCardinal>();
  DeclarerParametre<TMethodesDateTime>();
  DeclarerParametre<TMethodesDomaine_>();
  DeclarerParametre<TMethodesDouble>();
  DeclarerParametre<TMethodesInt64>();
  DeclarerParametre<TMethodesInteger>();
  DeclarerParametre<TMethodesIntegerDynArray>();
  DeclarerParametre<TMethodesString>();
}
