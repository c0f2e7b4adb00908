/*
 * Checks that the two service aggregates, one for components and one for lists, hand out a fresh
 * factory at each request and that its concrete class is the expected one. Each getter goes as a
 * member pointer to VerifierFabriques, which calls it twice and compares the results.
 */
#include "console/outils/InstanciateursServicesConsole.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Controles/FicheToast.h"
#include "CommunProduits/Affichage/Selection/InstanciateurFicheCPColonne.h"
#include "CommunProduits/Affichage/Statistiques/InstanciateurStatistiquesListe.h"
#include "CommunProduits/Affichage/Widgets/InstanciateurDialogueOrthographe.h"
#include "CommunProduits/Affichage/Widgets/RechercheMenu.h"
#include "console/outils/InstanciateurHtmlDebug.h"
#include "console/outils/KzXiOverview.h"

namespace {

// Each request makes a new factory of the expected class.
template <class Classe, class Interface, class Aggregat>
void VerifierFabriques(Aggregat& AServices, IPtr<Interface> (Aggregat::*ALecture)()) {
  // Both results are held at once. Were the first released before the second call, a new object
  // could take its address and the comparison below would mean nothing.
  const IPtr<Interface> premiere = (AServices.*ALecture)();
  const IPtr<Interface> seconde = (AServices.*ALecture)();
  // A null result ends this helper only, so the getters that follow are still checked.
  ASSERT_TRUE(premiere && seconde);
  EXPECT_NE(premiere.get(), seconde.get());
  EXPECT_NE(dynamic_cast<Classe*>(premiere.get()), nullptr);
}

TEST(InstanciateursServicesConsole, EveryRequestMakesANewFactoryOfItsKind) {
  const IPtr<TInstanciateursServicesComposants> composants{
      Creer<TInstanciateursServicesComposants>()};
  using C = TInstanciateursServicesComposants;
  // Only the concrete class is spelled out; the interface and the aggregate are deduced from the
  // arguments.
  VerifierFabriques<TInstanciateurToast>(*composants, &C::GetInstanciateurToast);
  VerifierFabriques<TInstanciateurRichEditDialog>(*composants,
                                                  &C::GetInstanciateurSpellRichEditDialog);
  VerifierFabriques<TInstanciateurMemoDebugger>(*composants, &C::GetInstanciateurMemoDebugger);
  VerifierFabriques<TInstanciateurTVDebugger>(*composants, &C::GetInstanciateurTVDebugger);
  VerifierFabriques<TInstanciateurSearchPopupMenuItem>(*composants,
                                                       &C::GetInstanciateurSearchPopupMenuItem);

  const IPtr<TInstanciateursServicesListe> liste{Creer<TInstanciateursServicesListe>()};
  using L = TInstanciateursServicesListe;
  VerifierFabriques<TInstanciateurFicheCPColonne>(*liste, &L::GetInstanciateurFicheChoixColonne);
  VerifierFabriques<TInstanciateurVisualisateurTableAffXi>(*liste,
                                                           &L::GetInstanciateurVisuTableAff);
  VerifierFabriques<TInstanciateurStatistiquesListe>(*liste, &L::GetInstanciateurStatistiquesListe);
}

}  // namespace
