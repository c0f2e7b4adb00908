/*
 * Checks that the service identifier is a fixed function of the execution context and the machine
 * name, which is supplied by a routine.
 */
#include "relay/connexions/FournisseurIdentServiceBrx.h"

#include <gtest/gtest.h>

TEST(FournisseurIdentServiceBrx, TheContextAndTheMachineMakeOneStableIdentifier) {
  const IPtr<IContexteExecution> contexte =
      CreerReference<IContexteExecution, TContexteExecution>(0, u"ABC");
  const IPtr<TFournisseurIdentServiceBrx> fournisseur = CreerReference<TFournisseurIdentServiceBrx>(
      contexte, [] { return String(u"relais.lycee.fr"); });
  EXPECT_EQ(fournisseur->GetIdentService(), u"{C24FC232-7E26-1900-F678-B312CF11664C}");
  EXPECT_EQ(fournisseur->GetIdentService(), fournisseur->GetIdentService());
  // Same context, only the machine name differs, so the name must count in the identifier.
  const IPtr<TFournisseurIdentServiceBrx> sansDomaine =
      CreerReference<TFournisseurIdentServiceBrx>(contexte, [] { return String(u"relais"); });
  EXPECT_NE(sansDomaine->GetIdentService(), fournisseur->GetIdentService());
  // The real name depends on the host, so only its stability can be checked.
  EXPECT_EQ(NomCompletPosteMinuscules(), NomCompletPosteMinuscules());
}
