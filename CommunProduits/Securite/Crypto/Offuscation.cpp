#include "CommunProduits/Securite/Crypto/Offuscation.h"

#include <atomic>
#include <string>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Objets/Comparaisons/ComparaisonLocale.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"

namespace {

constexpr size_t kTailleGraine = 4;
constexpr size_t kTailleBloc = 16;
constexpr size_t kTailleTable = 146;

TypeConstantesOffuscation Constantes = kConstantesOffuscationParDefaut;
std::atomic<ISourceOctetsAleatoires*> SourceGraines{nullptr};

class TFluxCle {
 public:
  TFluxCle(const uint8_t* AGraine, const TypeConstantesOffuscation& AConstantes)
      : FW0(AConstantes.W[0]),
        FW1(AConstantes.W[1]),
        FW2(AConstantes.W[2]),
        FW3(AConstantes.W[3]),
        FC0(AConstantes.C0),
        FC1(AConstantes.C1) {
    for (size_t i = 0; i < kTailleGraine; ++i) {
      const uint16_t b = AGraine[i];
      FW0 = static_cast<uint16_t>(b + Pas(FW0, FW2, FC0));
      FW1 = static_cast<uint16_t>(b + Pas(FW0, FW3, FC0));
      FW2 = static_cast<uint16_t>(b + Pas(FW1, FW2, FC0));
      FW3 = static_cast<uint16_t>(b + Pas(FW1, FW3, FC0));
    }
    for (uint16_t& mot : FTable) mot = Pas(FW0, FW2, FC0);
  }

  // XOR of ATaille bytes with the keystream, from its start.
  void Masquer(uint8_t* AOctets, size_t ATaille) {
    for (size_t i = 0; i < ATaille; i += 2) {
      const uint16_t mot = Mot();
      AOctets[i] ^= static_cast<uint8_t>(mot);
      if (i + 1 < ATaille) AOctets[i + 1] ^= static_cast<uint8_t>(mot >> 8);
    }
  }

 private:
  static uint16_t Pas(uint16_t& x, uint16_t& y, uint16_t& c) {
    const uint16_t s = static_cast<uint16_t>(x + y + c);
    ++c;
    x = y;
    y = static_cast<uint16_t>(s << 8 | s >> 8);
    return y;
  }

  uint16_t Mot() {
    const uint16_t k = Pas(FW1, FW3, FC1) % kTailleTable;
    const uint16_t mot = FTable[k];
    FTable[k] = Pas(FW0, FW2, FC0);
    return mot;
  }

  uint16_t FW0, FW1, FW2, FW3, FC0, FC1;
  uint16_t FTable[kTailleTable];
};

ISourceOctetsAleatoires& Source() {
  ISourceOctetsAleatoires* source = SourceGraines.load();
  return source ? *source : SourceOctetsSysteme();
}

}  // namespace

void DefinirConstantesOffuscation(const TypeConstantesOffuscation& AConstantes) {
  Constantes = AConstantes;
}

ISourceOctetsAleatoires* DefinirSourceGrainesOffuscation(ISourceOctetsAleatoires* ASource) {
  return SourceGraines.exchange(ASource);
}

TBytes Offusquer(const TBytes& AValeur) {
  const size_t longueur = (AValeur.size() | (kTailleBloc - 1)) + 1;
  const uint8_t bourrage = static_cast<uint8_t>(longueur - AValeur.size());
  TBytes offusque(kTailleGraine + longueur, bourrage);
  Source().Remplir(offusque.data(), kTailleGraine);
  std::copy(AValeur.begin(), AValeur.end(), offusque.begin() + kTailleGraine);
  TFluxCle(offusque.data(), Constantes).Masquer(offusque.data() + kTailleGraine, longueur);
  return offusque;
}

TBytes OffusquerChaine(StringView ATexte) {
  std::string utf8 = EnUtf8(ATexte);
  TBytes valeur(utf8.begin(), utf8.end());
  TEffacementEnFin effacement(utf8, valeur);
  return Offusquer(valeur);
}

bool EssayerDesoffusquer(const TBytes& AOffusque, TBytes& AValeur) {
  AValeur.clear();
  if (AOffusque.size() <= kTailleGraine) return false;
  const size_t longueur = AOffusque.size() - kTailleGraine;
  if (longueur % kTailleBloc != 0) return false;
  TBytes clair(AOffusque.begin() + kTailleGraine, AOffusque.end());
  TFluxCle(AOffusque.data(), Constantes).Masquer(clair.data(), longueur);
  const uint8_t bourrage = clair.back();
  bool valide = bourrage != 0 && bourrage <= kTailleBloc;
  for (size_t i = longueur - (valide ? bourrage : 0); i < longueur; ++i)
    valide = valide && clair[i] == bourrage;
  if (!valide) {
    Effacer(clair);
    return false;
  }
  // Shrinking keeps the storage: no copy of the revealed value is left behind.
  clair.resize(longueur - bourrage);
  AValeur = std::move(clair);
  return true;
}

TBytes Desoffusquer(const TBytes& AOffusque) {
  TBytes valeur;
  if (!EssayerDesoffusquer(AOffusque, valeur)) throw Exception(kMessageErreurDesoffuscation);
  return valeur;
}

bool EssayerDesoffusquerChaine(const TBytes& AOffusque, String& ATexte) {
  ATexte.clear();
  TBytes valeur;
  if (!EssayerDesoffusquer(AOffusque, valeur)) return false;
  TEffacementEnFin effacement(valeur);
  ATexte =
      DepuisUtf8(std::string_view(reinterpret_cast<const char*>(valeur.data()), valeur.size()));
  return true;
}

String DesoffusquerChaine(const TBytes& AOffusque) {
  String texte;
  if (!EssayerDesoffusquerChaine(AOffusque, texte)) throw Exception(kMessageErreurDesoffuscation);
  return texte;
}

int ComparerOffusques(const TBytes& A, const TBytes& B, TCompareOptions AMode) {
  if (&A == &B || A == B) return 0;
  String a = DesoffusquerChaine(A);
  TEffacementEnFin effacementA(a);
  String b = DesoffusquerChaine(B);
  TEffacementEnFin effacementB(b);
  uint32_t options = 0;
  if (AMode.Contient(coIgnoreCase)) options |= NORM_IGNORECASE;
  if (AMode.Contient(coIgnoreNonSpace)) options |= NORM_IGNORENONSPACE;
  return ComparerChainesLocale(LOCALE_USER_DEFAULT, options, a, b) - CSTR_EQUAL;
}

uint32_t CompacterModeComparaison(TCompareOptions AMode) {
  return (AMode.Contient(coIgnoreCase) ? 1u : 0u) | (AMode.Contient(coIgnoreNonSpace) ? 2u : 0u);
}

TCompareOptions DecompacterModeComparaison(uint32_t AValeur) {
  TCompareOptions mode;
  if (AValeur & 1) mode.Inclure(coIgnoreCase);
  if (AValeur & 2) mode.Inclure(coIgnoreNonSpace);
  return mode;
}
