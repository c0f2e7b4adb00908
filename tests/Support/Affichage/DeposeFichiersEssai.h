/*
 * Plays a drag by sending the toolkit's events straight to the control's host widget, with no real
 * mouse. The events go in the order a real drag has, and each answer is read right after its event
 * returns, as delivery is immediate.
 */
#pragma once

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <vector>

#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"

// What the window's host answered to a drag of addresses from another program.
struct TReponsesDepot {
  bool EntreeAcceptee = false;
  Qt::DropAction ActionSurvol = Qt::IgnoreAction;
  bool DepotAccepte = false;
};

// A drag of AAdresses entering AControle's window at (20, 20), moving to (30, 30), then dropped
// there, or leaving with AQuitter.
inline TReponsesDepot GlisserAdresses(TWinControl& AControle, const std::vector<QUrl>& AAdresses,
                                      bool AQuitter = false) {
  QMimeData donnees;
  // The events keep only a pointer to this data, so it must live until the last one is sent.
  donnees.setUrls(QList<QUrl>(AAdresses.begin(), AAdresses.end()));
  QWidget* hote = AControle.Hote();
  TReponsesDepot reponses;
  QDragEnterEvent entree(QPoint(20, 20), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &donnees,
                         Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(hote, &entree);
  reponses.EntreeAcceptee = entree.isAccepted();
  QDragMoveEvent survol(QPoint(30, 30), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &donnees,
                        Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(hote, &survol);
  // The event carries an action even when refused, so a refusal is reported as IgnoreAction.
  reponses.ActionSurvol = survol.isAccepted() ? survol.dropAction() : Qt::IgnoreAction;
  if (AQuitter) {
    QDragLeaveEvent sortie;
    QCoreApplication::sendEvent(hote, &sortie);
    // No drop is sent on this path, so DepotAccepte stays false.
    return reponses;
  }
  QDropEvent depot(QPointF(30, 30), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &donnees,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(hote, &depot);
  reponses.DepotAccepte = depot.isAccepted();
  return reponses;
}
