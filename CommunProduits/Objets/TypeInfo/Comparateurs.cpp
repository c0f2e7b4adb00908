#include "CommunProduits/Objets/TypeInfo/Comparateurs.h"

#include <cstring>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Comparaisons/TypesCommuns.h"
#include "CommunProduits/Objets/Nombres/KzDouble.h"

namespace {

template <class T>
T Valeur(const void* AAdresse) {
  T valeur;
  std::memcpy(&valeur, AAdresse, sizeof(T));
  return valeur;
}

template <class T>
int Ordonner(const void* A, const void* B) {
  const T a = Valeur<T>(A);
  const T b = Valeur<T>(B);
  return a < b ? -1 : b < a ? 1 : 0;
}

int Signe(int AResultat) { return AResultat < 0 ? -1 : AResultat > 0 ? 1 : 0; }

template <size_t N>
int ComparerOctets(const void* A, const void* B) {
  int resultat = 0;
  ComparerOctetsMemoire(A, B, N, resultat);
  return resultat;
}

}  // namespace

int TComparateurEnsemble::Comparer(const void* A, const void* B) {
  int resultat = 0;
  ComparerOctetsMemoire(A, B, static_cast<size_t>(FSize), resultat);
  return resultat;
}

int TBaseComparer::ComparerAnsiChar(const void* A, const void* B) {
  return Ordonner<uint8_t>(A, B);
}
int TBaseComparer::ComparerBoolean(const void* A, const void* B) { return Ordonner<uint8_t>(A, B); }
int TBaseComparer::ComparerByte(const void* A, const void* B) { return Ordonner<uint8_t>(A, B); }
int TBaseComparer::ComparerShortInt(const void* A, const void* B) { return Ordonner<int8_t>(A, B); }
int TBaseComparer::ComparerWord(const void* A, const void* B) { return Ordonner<uint16_t>(A, B); }
int TBaseComparer::ComparerSmallInt(const void* A, const void* B) {
  return Ordonner<int16_t>(A, B);
}
int TBaseComparer::ComparerChar(const void* A, const void* B) { return Ordonner<char16_t>(A, B); }

int TBaseComparer::ComparerCardinal(const void* A, const void* B) {
  int resultat = 0;
  ComparerCardinaux(Valeur<uint32_t>(A), Valeur<uint32_t>(B), resultat);
  return resultat;
}

int TBaseComparer::ComparerInteger(const void* A, const void* B) {
  int resultat = 0;
  ComparerEntiers(Valeur<int32_t>(A), Valeur<int32_t>(B), resultat);
  return resultat;
}

int TBaseComparer::ComparerInt64(const void* A, const void* B) {
  int resultat = 0;
  ::ComparerInt64(Valeur<int64_t>(A), Valeur<int64_t>(B), resultat);
  return resultat;
}

int TBaseComparer::ComparerDate(const void* A, const void* B) { return Ordonner<double>(A, B); }

int TBaseComparer::ComparerDouble(const void* A, const void* B) {
  return ComparerDoubles(Valeur<double>(A), Valeur<double>(B));
}

int TBaseComparer::ComparerSingle(const void* A, const void* B) {
  return ComparerDoubles(Valeur<float>(A), Valeur<float>(B));
}

int TBaseComparer::ComparerTexte(const void* A, const void* B) {
  int resultat = 0;
  ComparerChainesSansCasse(*static_cast<const String*>(A), *static_cast<const String*>(B),
                           resultat);
  return Signe(resultat);
}

int TBaseComparer::ComparerTObject(const void* A, const void* B) {
  return Ordonner<uintptr_t>(A, B);
}

int TBaseComparer::ComparerTGUID(const void* A, const void* B) { return ComparerOctets<16>(A, B); }

int TBaseComparer::ComparerEnsembleDeuxOctets(const void* A, const void* B) {
  return ComparerOctets<2>(A, B);
}
int TBaseComparer::ComparerEnsembleQuatreOctets(const void* A, const void* B) {
  return ComparerOctets<4>(A, B);
}
int TBaseComparer::ComparerEnsembleCinqOctets(const void* A, const void* B) {
  return ComparerOctets<5>(A, B);
}
int TBaseComparer::ComparerEnsembleSixOctets(const void* A, const void* B) {
  return ComparerOctets<6>(A, B);
}
int TBaseComparer::ComparerEnsembleSeptOctets(const void* A, const void* B) {
  return ComparerOctets<7>(A, B);
}
int TBaseComparer::ComparerEnsembleHuitOctets(const void* A, const void* B) {
  return ComparerOctets<8>(A, B);
}
int TBaseComparer::ComparerEnsembleNeufOctets(const void* A, const void* B) {
  return ComparerOctets<9>(A, B);
}

int TBaseComparer::ComparerBlob(const void* A, const void* B) {
  int resultat = 0;
  ComparerTableauxOctets(*static_cast<const TBytes*>(A), *static_cast<const TBytes*>(B), resultat);
  return Signe(resultat);
}
