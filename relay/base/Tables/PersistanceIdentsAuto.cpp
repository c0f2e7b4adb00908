/*
 * Applies creations, changes and deletions directly to the table behind FTable and turns each
 * refusal into an exception, so a call that returns has succeeded.
 */
#include "relay/base/Tables/PersistanceIdentsAuto.h"

uint32_t TPersistanceBidonPourIdentsAuto::CreerArticle(void* AContenu) {
  const uint32_t ident = FTable->IdentSuivant();
  FTable->SetIdentContenu(AContenu, ident);
  const uint32_t numero = FTable->AjouterArticle(AContenu);
  if (numero == 0) {
    // If Ident 7 was refused, the last Ident goes back to 6.
    FTable->SetDernierIdent(ident - 1);
    throw CreationImpossible(*FTable);
  }
  return numero;
}

bool TPersistanceBidonPourIdentsAuto::ModifierArticle(uint32_t ANumero, void* AContenu) {
  if (!FTable->ModifierArticleControle(ANumero, AContenu, omcVerifierReferences))
    throw EExceptionModificationImpossible(u"Erreur : modification de l'article impossible");
  return true;
}

bool TPersistanceBidonPourIdentsAuto::SupprimerArticles(std::span<const uint32_t> ANumeros) {
  // The qualified name runs TCustomXi's own version, bypassing any override.
  if (!FTable->TCustomXi::SupprimerArticles(ANumeros))
    throw EExceptionArticleInexistant(FTable, ANumeros.empty() ? 0 : ANumeros[0]);
  return true;
}
