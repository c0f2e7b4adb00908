#pragma once

#include <gtest/gtest.h>

#include <type_traits>

#include "relay/base/Fichier/SecretChiffrement.h"
#include "relay/utilisateurs/BaseXiUTI.h"
#include "tests/Support/EchangeurSecretEssai.h"
#include "tests/relay/base/EssaiNetBase.h"

// A new article: the table's default content with the next Ident, then AModifier; the number, 0
// when a view refused it.
template <class TTable, class F>
uint32_t AjouterUTI(TTable* ATable, F AModifier) {
  std::remove_cvref_t<decltype(*ATable->Contenu(0))> contenu;
  ATable->ContenuParDefaut(&contenu);
  contenu.Ident = ATable->IdentSuivant();
  AModifier(contenu);
  return ATable->AjouterArticle(contenu);
}

// Under the base's writing cipher, as in memory.
inline TypeChaineChiffree ChiffreeUTI(TXiClientServeur_* ATable, StringView ATexte) {
  TypeChaineChiffree chaine;
  ATable->ChiffrerChaine(chaine, ATexte);
  return chaine;
}

// The user database as the relay builds it (options 2 and true), its references restricted and
// its cipher given a secret, so that ciphered fields can be written and compared.
class TEssaiBaseUTI : public TEssaiNetBase {
 protected:
  TEssaiBaseUTI() {
    Base->RestreindreReferencements();
    const auto echangeur = CreerReference<TEchangeurSecretEssai>();
    const TBytes bloc = TGestionSecretChiffrementSymetrique::CreerNouveau(echangeur, 0)
                            ->ConstruireBloc(0, 2, false);
    Base->Chiffreur()->SetGestionSecret(
        TGestionSecretChiffrementSymetrique::CreerDepuisBloc(echangeur, bloc, 0, nullptr));
  }

  TPossede<TBaseXiUTI> Base = CreerBaseXi<TBaseXiUTI>(0u, nullptr, nullptr, uint8_t{2}, true);
};
