/*
 * Checks that the style engine keeps hooks per control class in registration order, ignores a
 * repeated pair and removes one pair at a time.
 */
#include "CommunProduits/Affichage/Plateforme/CrochetsStyle.h"

#include <gtest/gtest.h>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

namespace {

TEST(CrochetsStyle, RegistrationsAreKeptOncePerPairAndRemovedByPair) {
  TStyleEngine& moteur = *TStyleManager::Engine();
  moteur.RegisterStyleHook(TCustomControl::Classe(), TScrollBoxStyleHook::Classe());
  moteur.RegisterStyleHook(TCustomControl::Classe(), TScrollBoxStyleHook::Classe());
  moteur.RegisterStyleHook(TCustomControl::Classe(), TToolBarStyleHook::Classe());
  EXPECT_EQ(moteur.StyleHooks(TCustomControl::Classe()),
            (std::vector{&TScrollBoxStyleHook::Classe(), &TToolBarStyleHook::Classe()}));
  EXPECT_TRUE(moteur.StyleHooks(TWinControl::Classe()).empty()) << "exactly the class";
  EXPECT_TRUE(TToolBarStyleHook::Classe().HeriteDe(TStyleHook::Classe()));
  // The engine is reached through a static accessor, so both pairs are taken out again. One
  // removal is enough for the pair registered twice, since it was stored once.
  moteur.UnRegisterStyleHook(TCustomControl::Classe(), TScrollBoxStyleHook::Classe());
  moteur.UnRegisterStyleHook(TCustomControl::Classe(), TToolBarStyleHook::Classe());
  EXPECT_TRUE(moteur.StyleHooks(TCustomControl::Classe()).empty());
}

}  // namespace
