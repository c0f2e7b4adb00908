#pragma once

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Affichage/Plateforme/Qt/HoteFenetre.h"

// Keys injected as the toolkit gives them to a control's window: a press and its release.
inline void EnvoyerTouche(TWinControl& AControle, int ACle,
                          Qt::KeyboardModifiers AModificateurs = {}, const QString& ATexte = {}) {
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent evenement(type, ACle, AModificateurs, ATexte);
    QCoreApplication::sendEvent(AControle.Hote(), &evenement);
  }
}

// Each character typed as its own key (letters and digits with their key, the rest without).
inline void Taper(TWinControl& AControle, const QString& ATexte) {
  for (const QChar caractere : ATexte) {
    const QChar majuscule = caractere.toUpper();
    int cle = 0;
    if (majuscule >= u'A' && majuscule <= u'Z') cle = Qt::Key_A + (majuscule.unicode() - u'A');
    if (caractere >= u'0' && caractere <= u'9') cle = Qt::Key_0 + (caractere.unicode() - u'0');
    EnvoyerTouche(AControle, cle, {}, QString(caractere));
  }
}
