#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>

#include "CommunProduits/Affichage/Plateforme/Controles.h"

namespace {

// The fixture's two screens as Qt reads them: a key of the configuration that Qt ignores shows
// here.
TEST(Ecrans, TheTwoOffscreenScreensHaveTheirGeometryAndLogicalDpi) {
  ASSERT_EQ(QGuiApplication::screens().size(), 2);
  QScreen* ecran96 = nullptr;
  QScreen* ecran144 = nullptr;
  for (QScreen* ecran : QGuiApplication::screens()) {
    (ecran->name() == "Ecran96" ? ecran96 : ecran144) = ecran;
    EXPECT_EQ(ecran->devicePixelRatio(), 1.0) << "no Qt scaling";
  }
  ASSERT_TRUE(ecran96 && ecran144);
  EXPECT_EQ(ecran144->name().toStdString(), "Ecran144");
  EXPECT_EQ(ecran96->geometry(), QRect(0, 0, 1920, 1080));
  EXPECT_EQ(ecran96->logicalDotsPerInch(), 96.0);
  EXPECT_EQ(ecran144->geometry(), QRect(1920, 0, 1280, 800));
  EXPECT_EQ(ecran144->logicalDotsPerInch(), 144.0);
  // The layer's order: the screen at the origin first.
  EXPECT_EQ(NombreEcrans(), 2);
  EXPECT_EQ(RectangleEcran(0), (TRect{0, 0, 1920, 1080}));
  EXPECT_EQ(RectangleEcran(1), (TRect{1920, 0, 3200, 800}));
  EXPECT_EQ(EnUtf8(NomEcran(1)), "Ecran144");
}

// Only the project's fonts, Arial and Courier New standing for Liberation Sans and Mono: text
// renders alike on every machine.
TEST(Ecrans, FontsAreTheProjectsOnly) {
  // Qt lists fontconfig's generic names beside the real families.
  const QStringList generiques = {"Monospace", "Sans Serif", "Serif"};
  for (const QString& famille : QFontDatabase::families())
    EXPECT_TRUE(famille.startsWith("Liberation") || generiques.contains(famille))
        << famille.toStdString();
  EXPECT_EQ(QFontInfo(QFont("Arial")).family().toStdString(), "Liberation Sans");
  EXPECT_EQ(QFontInfo(QFont("Courier New")).family().toStdString(), "Liberation Mono");
}

TEST(Ecrans, AQtWarningFailsTheRunningTest) {
  EXPECT_NONFATAL_FAILURE(qWarning("avertissement d'essai"), "Qt: avertissement d'essai");
}

}  // namespace
