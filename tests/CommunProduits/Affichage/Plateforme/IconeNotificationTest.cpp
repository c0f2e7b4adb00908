#include "CommunProduits/Affichage/Plateforme/IconeNotification.h"

#include <gtest/gtest.h>

namespace {

TEST(IconeNotificationTest, WithoutATrayTheIconStaysHiddenAndItsBalloonIsNothing) {
  ASSERT_FALSE(TrayDisponible()) << "the offscreen desktop has no tray";
  auto* icone = CreerComposant<TTrayIcon>(nullptr);
  icone->SetHint(u"Console");
  icone->SetVisible(true);
  EXPECT_FALSE(icone->GetVisible());
  icone->BalloonTitle = u"Titre";
  icone->BalloonHint = u"Texte";
  icone->BalloonFlags = bfInfo;
  icone->ShowBalloonHint();
  Detruire(icone);
}

}  // namespace
