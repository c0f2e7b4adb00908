/*
 * Checks which invoker class the factory returns for an exchange number, and what it hands on to
 * it. Number 0 gives a service invoker and the non-zero number 9 a callback invoker; both carry
 * the factory's client type and the target's identifier. Notification invokers come from a
 * separate function that takes its own client type.
 */
#include "CommunProduits/Communication/Interlocuteurs/FabriqueInvocateursInterlocuteurs.h"

#include "CommunProduits/Communication/Interlocuteurs/InvocateurCallbackInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateurNotificationInterlocuteur.h"
#include "CommunProduits/Communication/Interlocuteurs/InvocateurServiceInterlocuteur.h"
#include "tests/CommunProduits/Communication/Interlocuteurs/InvocateursEssai.h"

namespace {

using namespace InterlocuteursEssai;

using FabriqueInvocateurs = Invocateurs;

// Goes from the interface to the common invoker class, then tests for T; the result is null when
// the invoker is of another class. The first cast is unchecked, so the argument must derive from
// TInvocateurInterlocuteur.
template <class T>
T* Objet(const IPtr<IInvocateurService>& AInvocateur) {
  return dynamic_cast<T*>(static_cast<TInvocateurInterlocuteur*>(AInvocateur.get()));
}

TEST_F(FabriqueInvocateurs, AnExchangeNumberGivesACallbackInvokerAndZeroAServiceInvoker) {
  // The scripted wait reports success at once; the test only creates invokers and sends nothing.
  IPtr<IAttente> attente = AttenteScriptee([](IConditionFinDAttente&, int64_t) { return true; });
  auto fabrique =
      CreerReference<IFabriqueInvocateursInterlocuteurs, TFabriqueInvocateursInterlocuteurs>(
          128u, attente, nullptr);
  const TGUID idB = B->GetIdentifiant();

  const IPtr<IInvocateurService> service = fabrique->Instancier(IA(), idB, 0, 0x100);
  auto* invocateurService = Objet<TInvocateurServiceInterlocuteur>(service);
  ASSERT_TRUE(invocateurService);
  EXPECT_EQ(invocateurService->GetIdCible(), idB);
  EXPECT_EQ(invocateurService->GetInterlocuteur().get(), static_cast<IInterlocuteur*>(A.get()));
  EXPECT_EQ(service->TypeDeClient(), 128u);

  const IPtr<IInvocateurService> rappel = fabrique->Instancier(IA(), idB, 9, 0x100);
  auto* invocateurRappel = Objet<TInvocateurCallbackInterlocuteur>(rappel);
  ASSERT_TRUE(invocateurRappel);
  EXPECT_EQ(invocateurRappel->GetIdCible(), idB);
  EXPECT_EQ(invocateurRappel->GetNumeroEchange(), 9);
  // The caller's 0x100 is kept and the callback invoker adds 0x81000, which gives 0x81100.
  EXPECT_EQ(invocateurRappel->GetAutorisations(), 0x81100);
  EXPECT_EQ(rappel->TypeDeClient(), 128u);
  EXPECT_EQ(IdCibleContexte(*rappel->GetContexteSerialisation()), idB);

  const IPtr<IInvocateurService> notification = InstancierInvocateurNotification(IA(), 512u);
  EXPECT_TRUE(Objet<TInvocateurNotificationInterlocuteur>(notification));
  EXPECT_EQ(notification->TypeDeClient(), 512u);
}

}  // namespace
