#pragma once

#include <gtest/gtest.h>

#include "CommunProduits/Serialisation/Descriptions/DeclarationService.h"
#include "tests/CommunProduits/Serialisation/OutilsFormateur.h"

// The serialiser the table gives a C++ type.
template <class T>
IPtr<ISerialisateurParametre> SerialisateurDe() {
  return ChoisirSerialisateur<T>(nullptr);
}

// The local description of a declared interface.
template <class I>
IPtr<IInfoServiceInvocable> DescriptionDe(int32_t AAutorisations = 0) {
  return CreerReference<IInfoServiceInvocable, TInfoServiceInvocableAuto>(
      KzDeclarationDe<I>::Declaration(), AAutorisations);
}

inline std::string Modes(TypeModesParametre AModes) {
  static const char* const kNoms[] = {"E", "S", "R", "R32"};
  std::string texte;
  for (uint8_t mode = mpEntrant; mode <= mpRegles32En64; ++mode)
    if (AModes.Contient(static_cast<TypeModeParametre>(mode)))
      texte += std::string(texte.empty() ? "" : ",") + kNoms[mode];
  return "{" + texte + "}";
}

// Tests that read descriptions: the library's classes registered as at start-up.
class TTestDescriptions : public TTestObjets {};
