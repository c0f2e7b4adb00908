#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include "CommunProduits/Base/Geometrie.h"

// A left-button event at a screen point sent to AHote as the toolkit gives it: the press, a move
// with the button held, or the release.
inline void EnvoyerSourisBoutonGauche(QWidget& AHote, QEvent::Type AType, TPoint AEcran) {
  const QPoint global(AEcran.X, AEcran.Y);
  QMouseEvent evenement(AType, QPointF(AHote.mapFromGlobal(global)), QPointF(global),
                        AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                        AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                        Qt::NoModifier);
  QCoreApplication::sendEvent(&AHote, &evenement);
}
