#include "CommunProduits/Serialisation/BaseSerialiseur.h"

#include <cstring>

namespace {

template <class T>
T& Valeur(void* AContenu) {
  return *static_cast<T*>(AContenu);
}

template <class T>
void Ecrire(IFormatter& AFormateur, T AValeur) {
  if constexpr (std::is_same_v<T, int32_t>)
    AFormateur.EcrireEntier(AValeur);
  else if constexpr (std::is_same_v<T, char16_t>)
    AFormateur.EcrireCaractere(AValeur);
  else
    AFormateur.EcrireReel(AValeur);
}

template <class T>
T Lire(IFormatter& AFormateur) {
  if constexpr (std::is_same_v<T, int32_t>)
    return AFormateur.LireEntier();
  else if constexpr (std::is_same_v<T, char16_t>)
    return AFormateur.LireCaractere();
  else
    return AFormateur.LireReel();
}

}  // namespace

void TBaseSerialiseur::SerialiserBool(bool AMode, void* AContenu, IFormatter& AFormateur) {
  if (AMode)
    Valeur<bool>(AContenu) = AFormateur.LireBooleen();
  else
    AFormateur.EcrireBooleen(Valeur<bool>(AContenu));
}

void TBaseSerialiseur::SerialiserChar(bool AMode, void* AContenu, IFormatter& AFormateur) {
  if (AMode)
    Valeur<char16_t>(AContenu) = AFormateur.LireCaractere();
  else
    AFormateur.EcrireCaractere(Valeur<char16_t>(AContenu));
}

void TBaseSerialiseur::SerialiserInteger(bool AMode, void* AContenu, IFormatter& AFormateur) {
  if (AMode)
    Valeur<int32_t>(AContenu) = AFormateur.LireEntier();
  else
    AFormateur.EcrireEntier(Valeur<int32_t>(AContenu));
}

void TBaseSerialiseur::SerialiserWord(bool AMode, void* AContenu, IFormatter& AFormateur) {
  if (AMode)
    Valeur<uint16_t>(AContenu) = AFormateur.LireNaturel16();
  else
    AFormateur.EcrireNaturel16(Valeur<uint16_t>(AContenu));
}

void TBaseSerialiseur::SerialiserCardinal(bool AMode, void* AContenu, IFormatter& AFormateur) {
  if (AMode)
    Valeur<uint32_t>(AContenu) = AFormateur.LireCardinal();
  else
    AFormateur.EcrireCardinal(Valeur<uint32_t>(AContenu));
}

void TBaseSerialiseur::SerialiserDouble(bool AMode, void* AContenu, IFormatter& AFormateur) {
  if (AMode)
    Valeur<double>(AContenu) = AFormateur.LireReel();
  else
    AFormateur.EcrireReel(Valeur<double>(AContenu));
}

void TBaseSerialiseur::SerialiserTDateTime(bool AMode, void* AContenu, IFormatter& AFormateur) {
  if (AMode)
    Valeur<TDateTime>(AContenu) = AFormateur.LireDateHeure(false);
  else
    AFormateur.EcrireDateHeure(Valeur<TDateTime>(AContenu), false);
}

void TBaseSerialiseur::SerialiserString(bool AMode, void* AContenu, IFormatter& AFormateur) {
  if (AMode)
    Valeur<String>(AContenu) = AFormateur.LireChaine();
  else
    AFormateur.EcrireChaine(Valeur<String>(AContenu));
}

template <class T, class TForme>
void TBaseSerialiseur::SerialiserElargi(bool AMode, void* AContenu, IFormatter& AFormateur) {
  T valeur;
  if (AMode) {
    valeur = static_cast<T>(Lire<TForme>(AFormateur));
    std::memcpy(AContenu, &valeur, sizeof valeur);
  } else {
    std::memcpy(&valeur, AContenu, sizeof valeur);
    Ecrire<TForme>(AFormateur, static_cast<TForme>(valeur));
  }
}

template void TBaseSerialiseur::SerialiserElargi<int8_t, int32_t>(bool, void*, IFormatter&);
template void TBaseSerialiseur::SerialiserElargi<uint8_t, int32_t>(bool, void*, IFormatter&);
template void TBaseSerialiseur::SerialiserElargi<int16_t, int32_t>(bool, void*, IFormatter&);
template void TBaseSerialiseur::SerialiserElargi<uint16_t, int32_t>(bool, void*, IFormatter&);
template void TBaseSerialiseur::SerialiserElargi<uint8_t, char16_t>(bool, void*, IFormatter&);
template void TBaseSerialiseur::SerialiserElargi<float, double>(bool, void*, IFormatter&);
